// "Register Practice": the request that registers a general practice with
// the messaging network, an archetyped result ("CEN-GPQ-GPPracticeRegistration")
// carrying the practice's details, its site configuration and its providers.
// The dialog collects and checks them and builds the message text; it can
// also load an earlier request to change it (the request then goes out
// with OBR-25 "C").
//
//   std::string text;
//   if (TFRegisterPractice::RegisterPractice(text)) ... // the request's HL7 text
#pragma once

#include <QDialog>
#include <string>

#include "editing/editing_model.h"
#include "framework/error_handler.h"
#include "framework/ui/typed_work.h"

class QAction;
class QComboBox;
class QPushButton;
class QTabWidget;

namespace qv {

class THL7ButtonEdit;
class THL7CEComboBox;
class THL7DateEdit;
class THL7Edit;
class THL7MsgTranslator;
class THL7RichText;
class TFraXADList;
class TFraXTNList;
class TfrRegisterProviderList;

// The name of the division coded at0040 in the division list.
extern const char* const kDivisionAt0040Name;
// Where the registration service's provider identifier is kept (global
// settings); the division identity of PV1-9 and OBR-16 carries it.
inline constexpr const char* kRegistrationSection = "PRACTICE_REGISTRATION";
inline constexpr const char* kRegistrationProviderIDKey = "PROVIDER_ID";

class TFRegisterPractice : public QDialog {
 public:
  explicit TFRegisterPractice(QWidget* Parent = nullptr);
  // Saves the placement and the user's settings.
  ~TFRegisterPractice() override;

  // A new request: true and its text on OK.
  static bool RegisterPractice(std::string& Text, QWidget* Parent = nullptr);
  // The request the translator holds, changed: true and its text on OK. A
  // provider group that is not laid out as this dialog writes it raises
  // EAssertionFailed before anything shows.
  static bool RegisterPracticeFromTranslator(THL7MsgTranslator& Translator, std::string& Text,
                                             QWidget* Parent = nullptr);

  // The request's segments into the model, its observations into the controls.
  void LoadFromTranslator(THL7MsgTranslator& Translator);
  // The checks of OK; true when the request may be built.
  bool ValidateRegistration();
  // The request into the model, then its whole text (BuiltText).
  void BuildRegistration();
  const std::string& BuiltText() const { return FText; }
  bool EditingExisting() const { return FEditingExisting; }

  THL7EditingModel HL7EditingModel1;
  TRzErrorHandler RzErrorHandler1;

  QTabWidget* pcPages;
  QWidget* tsPracticeDetails;
  QWidget* tsProviders;
  QWidget* tsInstallDetails;
  TFraXTNList* edPhone;
  TFraXADList* edAddress;
  TfrRegisterProviderList* edProviders;
  THL7CEComboBox* edDivision;
  THL7Edit* edContactname;
  THL7RichText* edNotes;
  THL7Edit* edPracticeName;
  THL7Edit* edPracticeManager;
  THL7Edit* edITSupport;
  QComboBox* edClinicalSoftware;
  THL7CEComboBox* edOS;
  THL7ButtonEdit* edLocationCertificate;
  THL7DateEdit* edInstalldate;
  THL7CEComboBox* edInternetConnection;
  THL7CEComboBox* edDownloadFormat;
  QAction* actOK;
  QAction* actCancel;
  QPushButton* btnOK;
  QPushButton* btnCancel;

  // Esc and the close box: asks first when something was typed.
  void reject() override;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void BuildPages();
  void PrepareMessage();
  void OK();
  void LookUpLocationCertificate();
  void LoadObservation(const Ref<IOBX>& OBX);
  bool FEditingExisting = false;
  std::string FText;
  TTypedWork work_;
  bool marked_ = false;
};

}  // namespace qv
