// The patient record editors: "Patient Details", the full form with the
// names, addresses, identifiers, contacts and demographics of one PID and
// its "Auto Fix" of duplicates; and TfraSmallPIDEditor, the compact frame
// of surname, names, birth date, Medicare number and home address that
// forms embed and that fills itself from the patient look-up.
//
//   if (TFrmPIDEdit::ShowPIDEditor(owner, model)) model.SendPatientA28();
#pragma once

#include <QDialog>
#include <QWidget>
#include <functional>
#include <memory>
#include <string>

#include "directory/ui/patient_lookup.h"
#include "directory/ui/postcode_completion.h"
#include "editing/editing_model.h"
#include "framework/error_handler.h"
#include "framework/form_manager.h"

class QCheckBox;
class QLabel;
class QPushButton;
class QTabWidget;

namespace qv {

class THL7ButtonEdit;
class THL7CheckBox;
class THL7DateEdit;
class THL7Edit;
class THL7LookupComboBox;
class THL7SpinEdit;
class THL7STComboBox;
class TFraCXList;
class TFraXADList;
class TFraXPNList;
class TFraXTNList;
class TEditXPN;

class TFrmPIDEdit : public QDialog {
 public:
  explicit TFrmPIDEdit(QWidget* parent = nullptr);
  ~TFrmPIDEdit() override;

  // The editor on a copy of the model's patient; on OK the copy replaces it.
  static bool ShowPIDEditor(QWidget* owner, THL7EditingModel& model);
  // The same on a patient given directly; on OK the form's copy goes into it.
  static bool EditPID(QWidget* owner, const Ref<IPID>& pid);

  THL7EditingModel HL7EditingModel1;
  TRzErrorHandler RzErrorHandler;
  // Announces the form as "Edit Patient Details" to the form manager.
  TFrmClient FrmClient1;
  // The Yes/No/Cancel question; a message box unless a test replaces it.
  std::function<int(QWidget* parent, const std::string& text)> confirm;

  // Loads the form's model and resets its change counter.
  void LoadModel();
  // The "Known As" alias takes the legal family name (or loses it when it
  // has no given name); every name is tidied and the form reloaded.
  void ApplyAction();
  // Drops the empty entries of every list of the patient.
  void RemoveEmptyEntries();
  void actOK();
  // The duplicate cleaner over the patient.
  void actClean();
  void UpdateActions();
  // "Invalid" beside the Medicare number.
  void UpdateMedicareLabel();
  // The form manager asks the form to close: "Save?" Yes closes with OK,
  // No cancels, Cancel refuses the close (a silent abort).
  void CloseRequested();
  // Whether the patient differs from the one loaded, after the controls
  // wrote what they hold; the empty entries reading adds do not count.
  bool RecordChanged();

  QTabWidget* PageControl;
  THL7STComboBox* edTitle;
  THL7Edit* FirstNameEdit;
  THL7Edit* MiddleNameEdit;
  THL7Edit* SurnameEdit;
  THL7Edit* HL7Edit1;
  THL7LookupComboBox* SexLookupComboBox;
  THL7DateEdit* DOBHL7DateEdit;
  THL7Edit* AddressEdit;
  THL7Edit* CityEdit;
  THL7Edit* StateComboBox;
  THL7Edit* PostcodeEdit;
  THL7Edit* HomePhoneDBEdit;
  THL7Edit* HomePhoneAreaCodeDBEdit;
  THL7Edit* WorkPhoneDBEdit;
  THL7Edit* WorkPhoneAreaCodeDBEdit;
  THL7Edit* MobileDBEdit;
  THL7Edit* EmailEdit;
  THL7Edit* MedicareEdit;
  QLabel* lbMedicareInvalid;
  THL7Edit* DVAEdit;
  THL7ButtonEdit* LegalNameRzButtonEdit;
  TFraXPNList* FraXPNList1;
  TEditXPN* edMother;
  TFraXADList* FraXADList;
  TFraCXList* FraInternalCXList;
  TFraXTNList* FraHomeXTNList;
  TFraXTNList* FraBusinessXTNList;
  THL7LookupComboBox* PrimaryLanguageHL7LookupComboBox;
  // Kept hidden, as the Demographics page has them.
  THL7LookupComboBox* ReligionLookupComboBox;
  THL7LookupComboBox* EthnicGroupLookupComboBox;
  THL7LookupComboBox* NationalityHL7LookupComboBox;
  THL7Edit* BirthPlaceRzDBButtonEdit;
  THL7ButtonEdit* DriversLicenseButtonEdit;
  THL7CheckBox* MultipleBirthRzDBCheckBox;
  THL7SpinEdit* BirthOrderRzSpinEdit;
  THL7CheckBox* DeceasedRzDBCheckBox;
  THL7DateEdit* hl7dfDateofDeath;
  QPushButton* btnOK;
  QPushButton* btnCancel;
  QPushButton* btnApply;
  QPushButton* btnClean;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void done(int result) override;
  // Esc and the close box ask before typed work is dropped; Cancel does not.
  void reject() override;

 private:
  template <class T>
  T* Bind(T* control, const char* path);
  bool TabChanging();
  void EditLegalName();
  void EditDriversLicense();
  // Runs the form's own saving and reloading; when the patient comes out
  // as it went in, the change counter stays as it was.
  void Housekeeping(const std::function<void()>& work);

  int previousTab_ = 0;
  bool loaded_ = false;
  std::string loadedRecord_;
};

class TfraSmallPIDEditor : public QWidget {
 public:
  explicit TfraSmallPIDEditor(QWidget* parent = nullptr);
  ~TfraSmallPIDEditor() override;

  // The model edited; the frame's model becomes its proxy.
  void SetHL7Model(THL7EditingModel* model);
  THL7EditingModel* HL7Model() const { return model_; }

  THL7EditingModel PIDFrameModel;
  TRzErrorHandler RzErrorHandler;
  THL7PatientLookup PatientLookup;

  std::function<void()> OnFieldsCleared, OnFieldsUnlocked, OnFieldsLocked;

  void Lock();
  void Unlock();
  bool IsLocked() const { return locked_; }
  // The patient look-up on the surname; a choice fills and locks the frame.
  void SearchAction();
  // The full editor on the model; on OK the patient is registered.
  void AlternateAction();
  // A birth date later than now moves back 100 years.
  void FixFutureBirthDate();

  THL7ButtonEdit* edSurname;
  QAction* AltButton;
  THL7Edit* edFirstname;
  THL7Edit* edMiddlename;
  THL7DateEdit* edDOB;
  THL7Edit* edMedicare;
  THL7Edit* edStreet;
  THL7Edit* edCity;
  THL7STComboBox* edState;
  THL7Edit* edPostcode;

  // City, state and postcode completed as in the staff editor; the
  // framework's postcode service unless one is set.
  void SetPostCodes(Ref<IPostCode> postCodes) { postcodes_->SetPostCodes(std::move(postCodes)); }
  void CitySearch();
  void CityExit();
  void StateExit();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  template <class T>
  T* Bind(T* control, const char* path);
  void SetLocked(bool locked);
  void ClearOtherFields();

  THL7EditingModel* model_ = nullptr;
  bool locked_ = false;
  bool streetEdited_ = false;
  bool firstnameEdited_ = false;
  std::unique_ptr<TPostcodeCompletion> postcodes_;
};

}  // namespace qv
