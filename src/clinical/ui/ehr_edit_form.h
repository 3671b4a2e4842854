// "EHR Editor": the modal form in which a user enters or updates a
// patient's history (past medical and surgical, family and social history,
// allergies, medication, smoking, alcohol, height and weight, and for a
// referral the providers). On OK it writes everything into one message of
// the history archetype, a referral (REF^I12) or a result (ORU^R01).
//
//   std::string text;
//   if (EditEHR(text, pid, "REF")) Send(text);
//   EditEHRFromREF(CreateREFHandler(old)->GetREF(), text);
//   EditEHRFromText(result, text, "ORU");
#pragma once

#include <QDialog>
#include <QLineEdit>
#include <functional>
#include <string>

#include "config/status_client.h"
#include "editing/editing_model.h"
#include "forms/archetype_hl7_reader.h"
#include "framework/ui/typed_work.h"
#include "hl7/hl7_msg_intf.h"

class QAction;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QTabWidget;

namespace qv {

class TfrAllergyList;
class TfrFamilyHistoryList;
class TfrMedicationList;
class TfrPRDList;
class TfrPastHistoryList;
class THL7RichText;

// A number edit of the history form: whole numbers (or decimals where
// allowed) up to a maximum; blank only where allowed, else blank reads 0.
class TEHRSpinEdit : public QLineEdit {
 public:
  TEHRSpinEdit(QWidget* parent, const char* name, bool allowBlank, bool decimals, double maximum);
  // The whole-number value; 0 when blank.
  int Value() const;
  void SetValue(int value) { setText(QString::number(value)); }
  bool AllowBlank;

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;

 private:
  double maximum_;
};

class TfrmEHREdit : public QDialog {
  Q_OBJECT

 public:
  explicit TfrmEHREdit(QWidget* parent = nullptr);
  ~TfrmEHREdit() override;

  // "REF" or "ORU"; set before the form is shown.
  std::string Kind = "REF";
  std::string ExistingMessageText;
  Ref<IMESSAGE_REF> ReferralSource;
  Ref<IPID> PID;
  // The message built on OK.
  std::string BuiltText;
  // The Tag of the list that last reported focus; 0 for none.
  int LastList = 0;
  bool EditingExisting = false;
  Ref<IHL7CE> NilKnownCE;
  Ref<IArchetypedMessageReader> Reader;
  THL7EditingModel HL7Model;

  // The loading of the first showing; runs once.
  void Prepare();
  void LoadFromREF();
  void LoadFromMessageText();
  void LoadSections();
  void UpdateSmokingControls();
  void UpdateAlcoholControls();
  void UpdateNilKnown();
  // The Insert key: an empty item in the last list.
  void InsertItem();
  // A status event; 33 reports the list that has the focus.
  void StatusChanged(int eventType, int value);
  void BuildMessage();
  void WriteHistoryOBX();
  // OK: false (with the message) for a referral without providers.
  bool Confirm();

  // What OK shows when a referral has no providers; tests put their own.
  std::function<void(const std::string& Text)> ShowMessage;

  QTabWidget* pcEHR;
  QWidget* tsMedicalHistory;
  QWidget* tsMedications;
  QWidget* tsFamilyHistory;
  QWidget* tsPatientData;
  QWidget* tsProviders;
  TfrPastHistoryList* frPMH;
  TfrPastHistoryList* frPSH;
  TfrAllergyList* Allergies;
  QCheckBox* cbNillKnownAllergies;
  QTabWidget* pcMedication;
  TfrMedicationList* edMedicationCurrent;
  TfrMedicationList* edMedicationPast;
  TfrFamilyHistoryList* frFamilyHistory;
  THL7RichText* edSocialHistory;
  TfrPRDList* edProviders;

  QCheckBox* cbEverSmoked;
  QLabel* lblCigsCurrent;
  TEHRSpinEdit* edCigsCurrent;
  QComboBox* cbCigsCurrentUnits;
  QLabel* lblCigsTimeCeased;
  TEHRSpinEdit* edCigsTimeCeased;
  QComboBox* cbCigsTimeCeasedUnits;
  QLabel* lblCigsLifetime;
  TEHRSpinEdit* edCigsLifetime;
  QComboBox* cbCigsLifetimeUnits;

  QCheckBox* cbAlcohol;
  QLabel* lblAlcIntake;
  TEHRSpinEdit* edAlcIntake;
  QComboBox* cbAlcIntakeUnits;
  QLabel* lblAlcCeased;
  TEHRSpinEdit* edAlcCeased;
  QComboBox* cbAlcCeasedUnits;
  QLabel* lblAlcYears;
  TEHRSpinEdit* edAlcYears;
  QLabel* lblAlcAverageIntake;
  TEHRSpinEdit* edAlcAverageIntake;
  QComboBox* cbAlcAverageIntakeUnits;

  QLabel* lblHeight;
  TEHRSpinEdit* edHeight;
  QComboBox* cbHeightUnits;
  QLabel* lblWeight;
  TEHRSpinEdit* edWeight;
  QComboBox* cbWeightUnits;

  QAction* actOK;
  QAction* actCancel;
  QPushButton* btnOK;
  QPushButton* btnCancel;
  TStatusClient StatusClient1;

 protected:
  void showEvent(QShowEvent* event) override;
  // Esc and the close box ask before typed work is thrown away.
  void reject() override;

 private:
  // A line that the message cannot carry (text without a code, a provider
  // not found) named for the user; empty when every line can be stored.
  std::string UnstorableLine();
  QWidget* BuildMedicalHistoryPage();
  QWidget* BuildMedicationsPage();
  QWidget* BuildFamilyHistoryPage();
  QWidget* BuildPatientDataPage();
  QWidget* BuildProvidersPage();
  bool prepared_ = false;
  bool shownOnce_ = false;
  // "Ever Smoked?" and "Ever Drank?" were answered: clicked, or loaded.
  bool smokingAnswered_ = false;
  bool drinkingAnswered_ = false;
  TTypedWork work_;
};

// The form for a new history of the patient (may be none), kind "REF" or
// "ORU"; true and the message text on OK.
bool EditEHR(std::string& text, const Ref<IPID>& pid, const std::string& kind);
// The form over an existing referral, written again as a referral.
bool EditEHRFromREF(const Ref<IMESSAGE_REF>& referral, std::string& text);
// The form over an existing result or referral text.
bool EditEHRFromText(const std::string& existing, std::string& text, const std::string& kind);

}  // namespace qv
