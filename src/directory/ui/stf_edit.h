// "STF Editor": one provider (an STF segment) edited and saved to the staff
// directory as a master-file update. The provider number and the name are
// checked against the central directory for duplicates first; after the
// update the stored record is read back by its key, the provider's output
// preferences are kept under "PROVIDER" and the key, and the record goes to
// the staff cache. The editing model opens it through its dialog hooks,
// which this library installs.
//
//   if (ShowSTFEditor(owner, model, mtORU_W, true)) Use(model.GetSTF());
#pragma once

#include <QDialog>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "config/output_config.h"
#include "directory/ui/postcode_completion.h"
#include "directory/ui/staff_lookup.h"
#include "directory/ui/staff_preview.h"
#include "editing/editing_model.h"
#include "framework/ui/typed_work.h"
#include "framework/error_handler.h"
#include "report/ui/printer_manager.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;

namespace qv {

class THL7ButtonEdit;
class THL7CheckBox;
class THL7DateEdit;
class THL7Edit;
class THL7LookupComboBox;
class THL7STComboBox;
class TFraCXList;
class TFraXTNList;
class TCESnomedFragmentCombo;

class TFrmSTFEdit : public QDialog {
 public:
  // Esc, the close box and Cancel ask before changes are thrown away.
  void reject() override;
  explicit TFrmSTFEdit(QWidget* parent = nullptr);
  ~TFrmSTFEdit() override;

  THL7EditingModel HL7EditingModel1;
  TRzErrorHandler RzErrorHandler;
  THL7StaffLookup StaffLookup;
  THL7StaffPreview StaffPreview;

  bool NewEntry = false;
  bool ViewOnly = false;
  THL7MessageType MessageKind = mtORU_W;

  // Binds the form's model as a proxy of another (the viewer).
  void BindAsViewer(THL7EditingModel& server);
  // Loads the form's model, with the state a load sets.
  void LoadModel();

  // Save: validation, the duplicate checks, the update, the read-back;
  // closes with OK. Aborts (EAbort) where the user is to act.
  void actOK();
  // The provider-number check; false when it aborted.
  bool CheckProviderNumber();
  // Whether a tab change may go ahead (the provider number is checked
  // first while it is being edited).
  bool TabChanging();
  // The master-file event of a save: 0 MUP, 1 MAD, 3 MAC, 4 MDC.
  int EventCode();
  void UpdateActions();
  bool OutputOptionsChanged() const { return outputChanged_; }

  // Where the output preferences go; the configuration's by default.
  void SetProviderPrint(Ref<IProviderPrint> print) { providerPrint_ = std::move(print); }
  // The printer manager whose setups the Output tab lists; the process's by default.
  void SetPrinterManager(Ref<IPrinterManager> manager) { printerManager_ = std::move(manager); }
  // The postcode service of the city, state and postcode completion; the
  // framework's by default.
  void SetPostCodes(Ref<IPostCode> postCodes) { postcodes_->SetPostCodes(std::move(postCodes)); }
  // The staff look-up for the backup person: the chosen provider into
  // the first STF-14, nothing chosen empties it.
  void ChooseBackupPerson();
  // The driver's licence editor on STF-22.
  void EditDriversLicense();
  // The cities matching the typed text in the pick list "Choose city".
  void CitySearch();
  // Leaving the city, the state and the street.
  void CityExit();
  void StateExit();
  void StreetExit();
  // The warning "Please enter a different Staff Identifier." with OK and
  // Ignore: answers mrOk or mrIgnore. Tests replace it.
  static std::function<int32_t(const std::string&)>& DifferentIdentifierQuestion();

  QTabWidget* PageControl;
  THL7STComboBox* edTitle;
  THL7Edit* edFirstName;
  THL7Edit* edMiddleName;
  THL7Edit* edFamilyName;
  THL7Edit* edDegree;
  THL7DateEdit* HL7DateEdit1;
  THL7LookupComboBox* edSex;
  THL7Edit* edWorkPhone;
  THL7Edit* edAreaCode;
  THL7Edit* edFax;
  THL7Edit* edFaxAreaCode;
  THL7Edit* edEMail;
  THL7Edit* edMobile;
  THL7Edit* edBeeper;
  THL7Edit* edPracticename;
  THL7Edit* edStreet;
  THL7Edit* edCity;
  THL7STComboBox* edState;
  THL7Edit* edPostCode;
  THL7CheckBox* cbActive;
  THL7Edit* edProviderNumber;
  THL7Edit* edQvNumber;
  THL7Edit* edPrimaryKey;
  QLabel* lbQvNumber;
  QLabel* lbPrimaryKey;
  TCESnomedFragmentCombo* edJobTitle;
  THL7LookupComboBox* edEmployStatus;
  THL7LookupComboBox* edJobCode;
  THL7LookupComboBox* edJobClass;
  THL7LookupComboBox* edmaritalStatus;
  THL7LookupComboBox* edContactMethod;
  THL7ButtonEdit* DriversLicenseButtonEdit;
  THL7DateEdit* DBEdit6;
  THL7CheckBox* RzDBCheckBox2;
  THL7CheckBox* RzDBCheckBox3;
  QLineEdit* edBackupPerson;
  TFraXTNList* FraXTNList1;
  TFraCXList* FraCXList1;
  QCheckBox* cbPrint;
  QCheckBox* cbLabelPrint;
  QCheckBox* cbFax;
  QComboBox* cbxPrinter;
  QComboBox* cbxLabelPrinter;
  QPushButton* btnOK;
  QPushButton* btnCancel;
  QPushButton* btnLoadDemographics;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  template <class T>
  T* Bind(T* control, const char* path);
  void NameDuplicateCheck();
  void ReplaceRecord(const Ref<ISTF>& stf);
  void PrepareOutputTab();
  void StoreOutputOptions(int32_t key);
  void LoadDemographics();
  int32_t KeyAfterUpdate(int event, THL7ComboBase& reply);


  Ref<IProviderPrint> providerPrint_;
  Ref<IPrinterManager> printerManager_;
  std::unique_ptr<TPostcodeCompletion> postcodes_;
  bool jobTitleChanged_ = false;
  std::string loadedProviderNumber_;
  bool providerChecked_ = true;
  TTypedWork work_;  // what the fields held when the editor showed
  bool checkingProvider_ = false;  // its messages are open
  bool stateEntered_ = false;      // the state list has had the focus since it last lost it
  int providerChecks_ = 0;         // checks and saves begun, to skip a check a later one made
  bool nameChecked_ = false;
  bool wasActive_ = false;
  bool outputChanged_ = false;
  bool outputLoaded_ = false;
  int previousTab_ = 0;
};

// The editor on a copy of the model's STF; on OK the record goes back into
// the model and to the staff cache.
bool ShowSTFEditor(QWidget* owner, THL7EditingModel& model, THL7MessageType messageKind, bool isNew);
// The record of the model, read only.
bool ShowSTFViewer(QWidget* owner, THL7EditingModel& model);

}  // namespace qv
