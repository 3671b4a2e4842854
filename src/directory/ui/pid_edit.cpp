/*
 * Edits an HL7 patient segment (PID) in a tabbed dialog and in a compact frame for embedding. In
 * both, controls are bound to a field path of an editing model: Load fills the controls from the
 * patient, Save writes them back, and AfterLoad hooks adjust what is shown. The dialog takes a
 * text snapshot of the patient in LoadModel, which must follow SetPID, and later compares against
 * it to tell real edits from changes made by its own tidying. Callers receive the edited patient
 * after the dialog was accepted. The compact frame switches between a locked state, showing a
 * known patient, and an unlocked one for typing, and reaches the patient search or the full editor
 * from its surname field.
 */
#include "directory/ui/pid_edit.h"

#include <QAction>
#include <QApplication>
#include <QFocusEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QStyle>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <memory>

#include "directory/pid_cleaner.h"
#include "directory/ui/guarded_action.h"
#include "directory/ui/postcode_completion.h"
#include "directory/ui/upper_case_edit.h"
#include "editing/model_services.h"
#include "editing/ui/cx_editor.h"
#include "editing/ui/edit_xcn.h"
#include "editing/ui/dln_editor.h"
#include "editing/ui/hl7_combos.h"
#include "editing/ui/hl7_date_edit.h"
#include "editing/ui/hl7_edits.h"
#include "editing/ui/xad_editor.h"
#include "editing/ui/xpn_editor.h"
#include "editing/ui/xtn_editor.h"
#include "framework/busy_cursor.h"
#include "framework/ui/form_client_ui.h"
#include "framework/ui/typed_work.h"
#include "framework/user_dialogs.h"
#include "hl7/hl7_combo_base.h"
#include "hl7/hl7_copy.h"
#include "hl7/hl7_datetime.h"
#include "hl7/hl7_validity.h"
#include "platform/sys_exceptions.h"
#include "platform/ui/qt_text.h"
#include "util/string_utils.h"

namespace qv {

namespace {

// The first name of the kind in the list, appended when there is none.
Ref<IHL7XPN> NameOfType(const Ref<IHL7XPNList>& list, const char* code) {
  // The code must match exactly, and the first match wins when a list holds several names of one
  // kind.
  for (int i = 0, n = list->Count(); i < n; ++i)
    if (list->Item(i)->GetNameTypeCode() == code) return list->Item(i);
  // Asking for the index one past the end makes the list grow, so a call on a patient without this
  // kind changes the record. The new entry carries nothing but its type code until a caller fills
  // it.
  Ref<IHL7XPN> added = list->Item(list->Count());
  added->SetNameTypeCode(code);
  return added;
}

// Prunes the seven repeating lists of the patient. The live record and the copy in RecordText go
// through this same function, so pruning the record does not by itself look like a change by the
// user. A list added here is covered in both places.
void RemoveEmptyEntriesOf(const Ref<IPID>& pid) {
  pid->GetPatient_Name_List()->RemoveEmpty();
  pid->GetPatient_Alias_List()->RemoveEmpty();
  pid->GetPhone_Number_Home_List()->RemoveEmpty();
  pid->GetPhone_Number_Business_List()->RemoveEmpty();
  pid->GetInternal_ID_List()->RemoveEmpty();
  pid->GetAlternate_ID_List()->RemoveEmpty();
  pid->GetPatient_Address_List()->RemoveEmpty();
}

// The patient as HL7 text without the empty entries, on a copy: reading a
// list through the controls adds empty entries that are no change.
std::string RecordText(const Ref<IPID>& pid) {
  // The message is a scratch container that starts without segments, so the copied PID is its
  // segment 0. It must live until the text has been read from it.
  THL7ComboBase message;
  Ref<IInterface> copy;
  message.GetHL7Decoder().AddSegmentFrom("PID", pid, copy);
  // Pruning has to come before the text is read and must touch the copy alone; the patient passed
  // in keeps its entries, which controls may still be showing.
  RemoveEmptyEntriesOf(As<IPID>(copy));
  return message.GetHL7Message().GetSegmentText(0);
}

// A birth date, of any precision from the year on, later than today:
// compared with today at its own precision, so "2029" is later in 2026.
bool IsLaterThanNow(const std::string& date) {
  // A time after the first eight characters is ignored. Plain string comparison works because
  // year, month and day stand in that order at fixed width: on 15 June 2026 "202607" is compared
  // with "202606" and is later, while "2026" equals "2026" and is not. Fewer than four characters
  // give no year, so they never count as later.
  const size_t digits = std::min<size_t>(date.size(), 8);
  if (digits < 4) return false;
  return date.substr(0, digits) > FormatDateTimeWith("yyyymmdd", Now(), TDateFormatSettings{}).substr(0, digits);
}

// A birth date after today, 100 years earlier; others unchanged.
std::string HundredYearsBack(const std::string& date) {
  // In 2026 "20290315" becomes "19290315": the year 2029 loses 100 and the rest of the text,
  // month, day and time, is appended untouched.
  if (!IsLaterThanNow(date)) return date;
  try {
    const int year = std::stoi(date.substr(0, 4)) - 100;
    if (year < 0) return date;
    std::string text = std::to_string(year);
    // Pads the year to four digits so that the month and day keep their positions.
    text.insert(0, 4 - std::min<size_t>(4, text.size()), '0');
    return text + date.substr(4);
  } catch (const std::exception&) {
    // Letters sort after digits, so text such as "abcd" passes the comparison above as later than
    // today. stoi throws on it and the text is returned as it came.
    return date;
  }
}

}  // namespace

// ---- TFrmPIDEdit ----

namespace {

// A table's code as the integer of its "CODEFIELD", -1 when it is none.
long CodeNumber(const std::string& code) {
  // Nine digits at most keep the value below 2147483647, so stol cannot overflow even where long
  // has 32 bits. A sign, a blank or a letter makes the code no number; leading zeros are accepted,
  // so "007" gives 7.
  if (code.empty() || code.size() > 9 || code.find_first_not_of("0123456789") != std::string::npos) return -1;
  return std::stol(code);
}

// Both bounds are included. A code that is no number arrives as -1 and so fails for any low bound
// from 0 up. The bounds are captured by value, because the filter outlives this call inside a
// combo box.
std::function<bool(const std::string&)> CodeIn(long low, long high) {
  return [low, high](const std::string& code) {
    const long n = CodeNumber(code);
    return n >= low && n <= high;
  };
}

}  // namespace

// Returns the control with its own type, so that it can be created, bound and stored in one
// statement. The path names a field, such as "Sex", or a part of one, such as
// "Patients_Legal_Name.GivenName".
template <class T>
T* TFrmPIDEdit::Bind(T* control, const char* path) {
  control->SetHL7Model(&HL7EditingModel1);
  control->SetHL7Segment(sPID);
  control->SetHL7Fieldname(path);
  return control;
}

// Builds the six pages, then the buttons, then the connections and checks. The order matters in
// places: Tab follows the order of creation, and the event filters can be installed only on
// controls that exist.
TFrmPIDEdit::TFrmPIDEdit(QWidget* parent) : QDialog(parent) {
  setObjectName("FrmPIDEdit");
  setWindowTitle("Patient Details");
  setMinimumSize(616, 452);
  HL7EditingModel1.ErrorHandler = &RzErrorHandler;
  RzErrorHandler.OKCaption = "OK";
  RzErrorHandler.CancelCaption = "Cancel";
  RzErrorHandler.ProceedCaption = "Proceed";
  ConnectFormClient(FrmClient1, this, "Edit Patient Details", [this] { CloseRequested(); });
  // Kept in a member so that the question can be replaced; CloseRequested expects a QMessageBox
  // button as the answer.
  confirm = AskYesNoCancel;

  PageControl = new QTabWidget(this);
  auto* summary = new QWidget;
  auto* names = new QWidget;
  auto* addresses = new QWidget;
  auto* identifiers = new QWidget;
  auto* contact = new QWidget;
  auto* demographics = new QWidget;

  edTitle = Bind(new THL7STComboBox(summary), "Patients_Legal_Name.Prefix");
  edTitle->addItems({"", "Dr.", "Mr.", "Mrs.", "Ms.", "Prof.", "Assoc Prof."});
  FirstNameEdit = Bind(new THL7Edit(summary), "Patients_Legal_Name.GivenName");
  MiddleNameEdit = Bind(new THL7Edit(summary), "Patients_Legal_Name.MiddleName");
  SurnameEdit = Bind(new THL7Edit(summary), "Patients_Legal_Name.FamilyName");
  UpperCaseAsTyped(SurnameEdit);
  HL7Edit1 = Bind(new THL7Edit(summary), "Primary_Alias.GivenName");
  SexLookupComboBox = Bind(new THL7LookupComboBox(summary), "Sex");
  SexLookupComboBox->SetHL7Table(1);
  DOBHL7DateEdit = Bind(new THL7DateEdit(summary), "Date_Of_Birth");
  DOBHL7DateEdit->HL7MinimumMask = "YYYYMMDD";
  AddressEdit = Bind(new THL7Edit(summary), "Home_Address.StreetAddress");
  CityEdit = Bind(new THL7Edit(summary), "Home_Address.City");
  StateComboBox = Bind(new THL7Edit(summary), "Home_Address.State");
  PostcodeEdit = Bind(new THL7Edit(summary), "Home_Address.PostCode");
  PostcodeEdit->setMaxLength(4);
  // These four merely display the home address. A mouse press on one is caught in eventFilter and
  // leads to the Addresses page, where the address list is edited.
  for (THL7Edit* e : {AddressEdit, CityEdit, StateComboBox, PostcodeEdit}) {
    e->setReadOnly(true);
    e->installEventFilter(this);
  }
  // Made in reading order, which Tab follows: the area code before its number.
  HomePhoneAreaCodeDBEdit = Bind(new THL7Edit(summary), "Phone_Home_AreaCode");
  HomePhoneDBEdit = Bind(new THL7Edit(summary), "Phone_Home");
  WorkPhoneAreaCodeDBEdit = Bind(new THL7Edit(summary), "Phone_Work_AreaCode");
  WorkPhoneDBEdit = Bind(new THL7Edit(summary), "Phone_Work");
  HomePhoneDBEdit->setMaxLength(9);
  WorkPhoneDBEdit->setMaxLength(9);
  MobileDBEdit = Bind(new THL7Edit(summary), "Phone_Mobile");
  MobileDBEdit->setMaxLength(12);
  EmailEdit = Bind(new THL7Edit(summary), "Email_Address");
  MedicareEdit = Bind(new THL7Edit(summary), "Medicare_Number");
  lbMedicareInvalid = new QLabel("Invalid", summary);
  lbMedicareInvalid->setVisible(false);
  DVAEdit = Bind(new THL7Edit(summary), "Veterans_DVA_Number");
  DVAEdit->setMaxLength(12);
  auto* form = new QFormLayout(summary);
  form->addRow("Title", edTitle);
  form->addRow("First Name", FirstNameEdit);
  form->addRow("Middle Name", MiddleNameEdit);
  form->addRow("Surname", SurnameEdit);
  form->addRow("&Known As", HL7Edit1);
  form->addRow("Sex", SexLookupComboBox);
  form->addRow("Date of Birth", DOBHL7DateEdit);
  form->addRow("Address", AddressEdit);
  form->addRow("City", CityEdit);
  form->addRow("State", StateComboBox);
  form->addRow("Postcode", PostcodeEdit);
  auto* home = new QHBoxLayout;
  home->addWidget(HomePhoneAreaCodeDBEdit);
  home->addWidget(HomePhoneDBEdit, 1);
  form->addRow("Home Phone", home);
  auto* work = new QHBoxLayout;
  work->addWidget(WorkPhoneAreaCodeDBEdit);
  work->addWidget(WorkPhoneDBEdit, 1);
  form->addRow("Work Phone", work);
  form->addRow("Mobile", MobileDBEdit);
  form->addRow("EMail", EmailEdit);
  auto* medicare = new QHBoxLayout;
  medicare->addWidget(MedicareEdit, 1);
  medicare->addWidget(lbMedicareInvalid);
  form->addRow("Medica&re No.", medicare);
  form->addRow("D&VA No.", DVAEdit);

  LegalNameRzButtonEdit = Bind(new THL7ButtonEdit(names), "Patients_Legal_Name.DisplayOnly");
  LegalNameRzButtonEdit->setReadOnly(true);
  FraXPNList1 = new TFraXPNList(names);
  FraXPNList1->SetHL7Model(&HL7EditingModel1);
  FraXPNList1->SetHL7Segment(sPID);
  FraXPNList1->SetHL7Fieldname("Patient_Alias_List");
  auto* namesForm = new QFormLayout(names);
  namesForm->addRow("Legal Name", LegalNameRzButtonEdit);
  namesForm->addRow("Aliases", FraXPNList1);
  edMother = Bind(new TEditXPN(names), "Mothers_Maiden_Name");
  edMother->setObjectName("edMother");
  namesForm->addRow("Mother's Maiden Name", edMother);

  FraXADList = new TFraXADList(addresses);
  FraXADList->SetHL7Model(&HL7EditingModel1);
  FraXADList->SetHL7Segment(sPID);
  FraXADList->SetHL7Fieldname("Patient_Address_List");
  (new QVBoxLayout(addresses))->addWidget(FraXADList);

  FraInternalCXList = new TFraCXList(identifiers);
  FraInternalCXList->SetHL7Model(&HL7EditingModel1);
  FraInternalCXList->SetHL7Segment(sPID);
  FraInternalCXList->SetHL7Fieldname("Internal_ID_List");
  TCXTypes kinds;
  for (TCXType kind : {cxOtherQvPatientID, cxQuorvane, cxPension, cxMedicare, cxUnitRecord, cxProviderNumber, cxHCCard,
                       cxExternal, cxNATA, cxOtherSurgeryReference, cxSafetyNet, cxHomeQvPatientID, cxWorkersComp,
                       cxDVA})
    kinds.set(kind);
  FraInternalCXList->SetAvailableCXTypes(kinds);
  (new QVBoxLayout(identifiers))->addWidget(FraInternalCXList);

  FraHomeXTNList = new TFraXTNList(contact);
  FraHomeXTNList->SetHL7Model(&HL7EditingModel1);
  FraHomeXTNList->SetHL7Segment(sPID);
  FraHomeXTNList->SetHL7Fieldname("Phone_Number_Home_List");
  // The two sets overlap: vacation, emergency, e-mail and other are offered for home and business
  // alike. Phone, fax and mobile have a separate kind for each side, while beeper and X.400 are
  // offered for business alone.
  TXTNTypes homeKinds, workKinds;
  for (TXTNType kind : {xtVacationPhone, xtEmergencyPhone, xtEMail, xtHomeMobile, xtHomeFax, xtHomePhone, xtOther})
    homeKinds.set(kind);
  for (TXTNType kind :
       {xtVacationPhone, xtWorkFax, xtEmergencyPhone, xtX400, xtWorkPhone, xtEMail, xtBeeper, xtOther, xtWorkMobile})
    workKinds.set(kind);
  FraHomeXTNList->SetAvailableXTNItems(homeKinds);
  FraBusinessXTNList = new TFraXTNList(contact);
  FraBusinessXTNList->SetHL7Model(&HL7EditingModel1);
  FraBusinessXTNList->SetHL7Segment(sPID);
  FraBusinessXTNList->SetHL7Fieldname("Phone_Number_Business_List");
  FraBusinessXTNList->SetAvailableXTNItems(workKinds);
  auto* contactLayout = new QVBoxLayout(contact);
  contactLayout->addWidget(new QLabel("Home", contact));
  contactLayout->addWidget(FraHomeXTNList);
  contactLayout->addWidget(new QLabel("Business", contact));
  contactLayout->addWidget(FraBusinessXTNList);

  PrimaryLanguageHL7LookupComboBox = Bind(new THL7LookupComboBox(demographics), "Primary_Language.Identifier");
  // The filter is in place before SetHL7Table assigns the table. Here codes 10 to 99 pass, so "9"
  // and "100" are left out.
  PrimaryLanguageHL7LookupComboBox->CodeFilter = CodeIn(10, 99);
  PrimaryLanguageHL7LookupComboBox->SetHL7Table(296);
  ReligionLookupComboBox = new THL7LookupComboBox(demographics);
  ReligionLookupComboBox->setObjectName("ReligionLookupComboBox");
  ReligionLookupComboBox->CodeFilter = [](const std::string& code) {
    const long n = CodeNumber(code);
    return (n >= 0 && n < 10) || n == 213;
  };
  ReligionLookupComboBox->SetHL7Table(6);
  ReligionLookupComboBox->hide();
  EthnicGroupLookupComboBox = new THL7LookupComboBox(demographics);
  EthnicGroupLookupComboBox->setObjectName("EthnicGroupLookupComboBox");
  EthnicGroupLookupComboBox->CodeFilter = CodeIn(100, 9999);
  EthnicGroupLookupComboBox->SetHL7Table(189);
  EthnicGroupLookupComboBox->hide();
  NationalityHL7LookupComboBox = Bind(new THL7LookupComboBox(demographics), "Nationality.Identifier");
  NationalityHL7LookupComboBox->SetHL7Table(212);
  BirthPlaceRzDBButtonEdit = Bind(new THL7Edit(demographics), "Birth_Place");
  DriversLicenseButtonEdit = Bind(new THL7ButtonEdit(demographics), "Drivers_License_Number.LicenseNumber");
  // The text is for display; the licence is changed through the button, or Ctrl+Enter, which opens
  // EditDriversLicense.
  DriversLicenseButtonEdit->setReadOnly(true);
  MultipleBirthRzDBCheckBox = Bind(new THL7CheckBox(demographics), "Multiple_Birth_Indicator");
  MultipleBirthRzDBCheckBox->setText("&Multipe Birth");
  BirthOrderRzSpinEdit = Bind(new THL7SpinEdit(demographics), "Birth_Order");
  DeceasedRzDBCheckBox = Bind(new THL7CheckBox(demographics), "Patient_Death_Indicator");
  DeceasedRzDBCheckBox->setText("Decea&sed");
  hl7dfDateofDeath = Bind(new THL7DateEdit(demographics), "Patient_Death_Date");
  auto* demo = new QFormLayout(demographics);
  demo->addRow("Primary Language", PrimaryLanguageHL7LookupComboBox);
  demo->addRow("Nationality", NationalityHL7LookupComboBox);
  demo->addRow("Birth Place", BirthPlaceRzDBButtonEdit);
  demo->addRow("Driver's License", DriversLicenseButtonEdit);
  demo->addRow(MultipleBirthRzDBCheckBox);
  auto* orderLabel = new QLabel("Birth &Order", demographics);
  demo->addRow(orderLabel, BirthOrderRzSpinEdit);
  demo->addRow(DeceasedRzDBCheckBox);
  auto* deathLabel = new QLabel("Date of Deat&h", demographics);
  demo->addRow(deathLabel, hl7dfDateofDeath);

  PageControl->addTab(summary, "Summary");
  PageControl->addTab(names, "Names");
  PageControl->addTab(addresses, "Addresses");
  PageControl->addTab(identifiers, "Identifiers");
  PageControl->addTab(contact, "Contact");
  PageControl->addTab(demographics, "Demographics");

  // Left to right as they stand, so that Tab meets them in that order.
  btnClean = new QPushButton("Auto Fix", this);
  btnApply = new QPushButton("&Apply", this);
  btnOK = new QPushButton("&OK", this);
  btnCancel = new QPushButton("&Cancel", this);
  btnOK->setDefault(true);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(btnClean);
  buttons->addStretch();
  buttons->addWidget(btnApply);
  buttons->addWidget(btnOK);
  buttons->addWidget(btnCancel);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(PageControl, 1);
  layout->addLayout(buttons);

  connect(btnOK, &QPushButton::clicked, this, [this] { RunGuarded([this] { actOK(); }); });
  // Calls the base class directly, so Cancel closes without a question. The overridden reject(),
  // which Escape reaches, asks first when the patient was changed.
  connect(btnCancel, &QPushButton::clicked, this, [this] { QDialog::reject(); });
  connect(btnApply, &QPushButton::clicked, this, [this] { RunGuarded([this] { ApplyAction(); }); });
  connect(btnClean, &QPushButton::clicked, this, [this] { RunGuarded([this] { actClean(); }); });
  // textChanged also fires when a load sets the text, unlike textEdited, so the label follows
  // loaded numbers as well as typed ones.
  connect(MedicareEdit, &QLineEdit::textChanged, this, [this] { UpdateMedicareLabel(); });
  connect(DVAEdit, &QLineEdit::textChanged, this, [this] { UpdateMedicareLabel(); });
  connect(LegalNameRzButtonEdit->Button(), &QAction::triggered, this,
          [this] { RunGuarded([this] { EditLegalName(); }); });
  connect(DriversLicenseButtonEdit->Button(), &QAction::triggered, this,
          [this] { RunGuarded([this] { EditDriversLicense(); }); });
  auto showDeath = [this, deathLabel] {
    hl7dfDateofDeath->setVisible(DeceasedRzDBCheckBox->isChecked());
    deathLabel->setVisible(DeceasedRzDBCheckBox->isChecked());
  };
  auto showOrder = [this, orderLabel] {
    const bool multiple = MultipleBirthRzDBCheckBox->isChecked();
    // Sets the order to 1 when the row is about to appear and the record has no order yet; an
    // existing order is kept. isHidden() tells whether the spin box itself was hidden, whereas
    // isVisible() would also be false while another page is in front. Box and record are both
    // written, so they agree without waiting for a save.
    if (multiple && BirthOrderRzSpinEdit->isHidden() && HL7EditingModel1.GetPID()->GetBirth_Order().empty()) {
      BirthOrderRzSpinEdit->setValue(1);
      HL7EditingModel1.GetPID()->SetBirth_Order("1");
    }
    BirthOrderRzSpinEdit->setVisible(multiple);
    orderLabel->setVisible(multiple);
  };
  connect(DeceasedRzDBCheckBox, &QCheckBox::toggled, this, showDeath);
  connect(MultipleBirthRzDBCheckBox, &QCheckBox::toggled, this, showOrder);
  // toggled fires only when a check box changes its state, so a load that leaves a box as it was
  // would not set up the dependent rows. Running both functions after a load covers that case.
  HL7EditingModel1.AfterLoad = [this, showDeath, showOrder](THL7EditingModelBase&) {
    showDeath();
    showOrder();
    UpdateMedicareLabel();
    UpdateActions();
  };
  for (THL7Edit* e : {FirstNameEdit, MiddleNameEdit, SurnameEdit, HL7Edit1}) e->installEventFilter(this);
  // findChildren returns the button edits that exist at this moment, so this line has to stay
  // after the building of the pages. eventFilter gives them Ctrl+Enter.
  for (THL7ButtonEdit* e : findChildren<THL7ButtonEdit*>()) e->installEventFilter(this);
  // Apply follows the change counter, which every bound control's write
  // moves: checked when idle, as an action's state would be.
  auto* idle = new QTimer(this);
  connect(idle, &QTimer::timeout, this, [this] { UpdateActions(); });
  idle->start(200);

  FirstNameEdit->HL7Validate = [](QObject*, TRzErrorHandler* h, const std::string& text) {
    if (text.empty()) h->AddError("First name is blank", TRzErrorKind::Warning);
  };
  // A surname made of blanks counts as missing.
  SurnameEdit->HL7Validate = [](QObject*, TRzErrorHandler* h, const std::string& text) {
    if (Trim(text).empty()) h->AddError("You must enter a Surname", TRzErrorKind::Validation);
  };
  // An empty number is accepted; a number that is present has to be valid.
  MedicareEdit->HL7Validate = [](QObject*, TRzErrorHandler* h, const std::string& text) {
    if (!text.empty() && !IsValidMedicareNumber(text))
      h->AddError("Medicare Number \"" + text + "\" is invalid", TRzErrorKind::Validation);
  };

  // The signal arrives when the new page is already in front, so a failed check is answered by
  // switching back to previousTab_, the last page that was accepted.
  connect(PageControl, &QTabWidget::currentChanged, this, [this](int index) {
    if (index == previousTab_) return;
    // Stays false when TabChanging leaves by an exception that RunGuarded handles, so an error
    // counts as a refusal to change the page.
    bool ok = false;
    RunGuarded([this, &ok] { ok = TabChanging(); });
    if (!ok) {
      // Going back must not emit currentChanged and enter this slot again from within itself.
      const QSignalBlocker quiet(PageControl);
      PageControl->setCurrentIndex(previousTab_);
      return;
    }
    previousTab_ = index;
    // Names are tidied once the user changed the patient, not by a look
    // at another page.
    RunGuarded([this] {
      Housekeeping([this] {
        // RecordChanged saves the controls into the model. Loading first gives them the current
        // lists, so that this save does not write back entries a frame read earlier. The last Load
        // shows the lists as they are after the pruning.
        HL7EditingModel1.Load();
        if (RecordChanged()) ApplyAction();
        RemoveEmptyEntries();
        HL7EditingModel1.Load();
      });
    });
  });
  FrmClient1.Loaded();
}

TFrmPIDEdit::~TFrmPIDEdit() = default;

// The order counts. Load runs AfterLoad, which may write a birth order of "1" into the record;
// because the counter is cleared and the snapshot taken afterwards, that default is not mistaken
// for an edit. Until loaded_ is set, RecordChanged answers false.
void TFrmPIDEdit::LoadModel() {
  HL7EditingModel1.Load();
  HL7EditingModel1.ChangeCount = 0;
  loadedRecord_ = RecordText(HL7EditingModel1.GetPID());
  loaded_ = true;
  UpdateActions();
}

// More than a query: it saves the controls into the model first, so text still standing in an edit
// is counted. A surname changed from SMITH to SMYTH and back gives the same text as the snapshot
// and is no change.
bool TFrmPIDEdit::RecordChanged() {
  if (!loaded_) return false;
  const int32_t count = HL7EditingModel1.ChangeCount;
  try {
    HL7EditingModel1.Save();
  } catch (const std::exception&) {
    return true;  // what could not be written is work all the same
  }
  const bool changed = RecordText(HL7EditingModel1.GetPID()) != loadedRecord_;
  // The save above may have moved the counter although nothing differs; putting the old value back
  // keeps Apply from lighting up. When the text does differ, the moved counter stands.
  if (!changed) HL7EditingModel1.ChangeCount = count;
  return changed;
}

// Runs work that may rewrite the record without the user having changed anything. The counter is
// restored when the record's pruned text is the same before and after; otherwise the new count
// stays and Apply becomes available. An exception from the work passes straight through, without
// the restore.
void TFrmPIDEdit::Housekeeping(const std::function<void()>& work) {
  const int32_t count = HL7EditingModel1.ChangeCount;
  const std::string before = RecordText(HL7EditingModel1.GetPID());
  work();
  if (RecordText(HL7EditingModel1.GetPID()) == before) HL7EditingModel1.ChangeCount = count;
  UpdateActions();
}

// Qt comes here on Escape and when the window is closed. The question depends on RecordChanged,
// and the dialog is rejected only if AskBeforeDiscarding returns true. The callback it receives
// saves through actOK, which closes the dialog as accepted.
void TFrmPIDEdit::reject() {
  if (AskBeforeDiscarding(*this, RecordChanged(), [this] { RunGuarded([this] { actOK(); }); })) QDialog::reject();
}

void TFrmPIDEdit::UpdateActions() {
  btnApply->setEnabled(HL7EditingModel1.ChangeCount > 0);
  Ref<IPID> pid = HL7EditingModel1.GetPID();
  // Auto Fix is offered when at least one of the three lists has a second entry: one address, one
  // home phone and one business phone hide it, another home phone brings it up.
  btnClean->setVisible(pid->GetPatient_AddressCount() > 1 || pid->GetPhone_Number_HomeCount() > 1 ||
                       pid->GetPhone_Number_BusinessCount() > 1);
}

void TFrmPIDEdit::UpdateMedicareLabel() {
  const std::string text = Trim(FromQString(MedicareEdit->text()));
  // Judged at exactly ten characters, so the label stays hidden while the number is being typed:
  // nine digits show nothing, the tenth triggers the check. Other lengths are left to the
  // validation of MedicareEdit.
  lbMedicareInvalid->setVisible(text.size() == 10 && !IsValidMedicareNumber(text));
}

// The edits have written themselves; saving the whole model here would let
// the alias list frame write back the list it loaded before the "Known As".
void TFrmPIDEdit::ApplyAction() {
  Ref<IPID> pid = HL7EditingModel1.GetPID();
  Ref<IHL7XPN> legal = NameOfType(pid->GetPatient_Name_List(), "L");
  // Copied as strings before FixNames runs, because the fixer may rewrite the entry they come
  // from.
  const std::string legalFamily = legal->GetFamilyName(), title = legal->GetPrefix();
  Ref<IHL7XPN> alias = NameOfType(pid->GetPatient_Alias_List(), "A");
  // The alias takes the legal surname as long as "Known As" has a given name: with the legal
  // surname SMITH and "Bob", the alias is SMITH, Bob. Once "Known As" is blank, the alias surname
  // is emptied too, so no surname stays behind without a given name.
  alias->SetFamilyName(Trim(alias->GetGivenName()).empty() ? std::string() : legalFamily);
  // The legal name is looked up again after this call instead of reusing the reference from above,
  // so the title is put back on the entry that is in the list now.
  HL7EditingModel1.FixNames();
  // A title chosen from this editor's own list stays as chosen: the name
  // fixer knows no "Assoc Prof." and would erase it.
  if (!title.empty() && edTitle->findText(ToQString(title)) >= 0)
    NameOfType(pid->GetPatient_Name_List(), "L")->SetPrefix(title);
  HL7EditingModel1.Load();
}

void TFrmPIDEdit::RemoveEmptyEntries() { RemoveEmptyEntriesOf(HL7EditingModel1.GetPID()); }

bool TFrmPIDEdit::TabChanging() {
  // An error here leaves by an exception, before anything is pruned or saved, so a page that fails
  // its checks is not tidied. That is also why the function has no path that returns false.
  HL7EditingModel1.Validate(true);
  Housekeeping([this] {
    RemoveEmptyEntries();
    HL7EditingModel1.Save();
  });
  return true;
}

// ApplyAction comes first so that the check sees the tidied names. A failed check throws and
// accept() is not reached; otherwise accept() leads to done(), which applies and checks once more.
void TFrmPIDEdit::actOK() {
  ApplyAction();
  HL7EditingModel1.Validate(true);
  accept();
}

void TFrmPIDEdit::CloseRequested() {
  if (FrmClient1.OnBringToFront) FrmClient1.OnBringToFront();
  switch (confirm(this, "Save?")) {
    case QMessageBox::Yes:
      actOK();
      break;
    case QMessageBox::No:
      // The question has been answered already, so the base class is called; the overridden
      // reject() could ask a second time.
      QDialog::reject();
      break;
    default:
      // Any other answer, such as Cancel, stops the requested close by an exception, so the caller
      // does not carry on as if the form had gone.
      throw EAbort();
  }
}

// accept() and reject() both end here. A rejected form skips the checks, so it can be left with
// invalid data; any other result has to pass them. Returning without calling the base class leaves
// the dialog open.
void TFrmPIDEdit::done(int result) {
  if (result != QDialog::Rejected) {
    try {
      ApplyAction();
      RemoveEmptyEntries();
      HL7EditingModel1.Validate(true);
    } catch (const EAbort&) {
      return;  // an error keeps the form open
    }
  }
  QDialog::done(result);
}

// Saving first lets the cleaner work on what is typed at the moment, and loading afterwards shows
// its result. Without that Load, the next save could write the old values back.
void TFrmPIDEdit::actClean() {
  Ref<IInterface> hourglass = BusyCursor();
  HL7EditingModel1.Save();
  GetPIDCleaner()->Clean(HL7EditingModel1.GetPID(), nullptr);
  HL7EditingModel1.Load();
}

// Works on the entry inside the patient, which is created when there is no legal name yet. An
// accepted edit needs a Load for the other controls to show it.
void TFrmPIDEdit::EditLegalName() {
  if (TFrmXPNEdit::EditXPN(NameOfType(HL7EditingModel1.GetPID()->GetPatient_Name_List(), "L"), false))
    HL7EditingModel1.Load();
}

void TFrmPIDEdit::EditDriversLicense() {
  if (TFrmDLNEdit::EditDLN(this, HL7EditingModel1.GetPID()->GetDrivers_License_Number())) HL7EditingModel1.Load();
}

bool TFrmPIDEdit::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    auto* edit = dynamic_cast<THL7ButtonEdit*>(watched);
    if (edit && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
        (key->modifiers() & Qt::ControlModifier)) {
      // Ctrl+Enter stands in for a click on the button. The key is consumed, so it cannot go on to
      // the dialog's default button, OK, and close the form.
      edit->Button()->trigger();
      return true;
    }
  }
  if (event->type() == QEvent::MouseButtonPress &&
      (watched == AddressEdit || watched == CityEdit || watched == StateComboBox || watched == PostcodeEdit)) {
    // Page 2 is "Addresses", counted from 0 in the order of the addTab calls; inserting a page
    // before it requires a new number here. The switch goes through the same checks as a click on
    // the tab, so an error brings the old page back.
    PageControl->setCurrentIndex(2);
    return true;
  }
  // Leaving a name the user changed tidies the names; a name only walked
  // through stays as it is.
  if (event->type() == QEvent::FocusOut &&
      (watched == FirstNameEdit || watched == MiddleNameEdit || watched == SurnameEdit || watched == HL7Edit1)) {
    auto* edit = static_cast<THL7Edit*>(watched);
    // ApplyAction reads the names from the model, not from the edits, so the edit has to be
    // written before it runs.
    edit->Save();
    if (edit->ChangedSinceLoad()) RunGuarded([this] { ApplyAction(); });
  }
  return QDialog::eventFilter(watched, event);
}

namespace {

// The form on a copy of the patient; none when it was not accepted.
std::unique_ptr<TFrmPIDEdit> RunEditor(QWidget* owner, const Ref<IPID>& pid) {
  // Returns the form itself and not just a result, because the callers still need the patient held
  // in its model. A rejected form is destroyed here and the callers get null.
  std::unique_ptr<TFrmPIDEdit> form;
  {
    // The inner block ends the busy cursor before exec(), so it covers the building and loading
    // but not the time the user spends in the form.
    Ref<IInterface> hourglass = BusyCursor();
    form = std::make_unique<TFrmPIDEdit>(owner);
    form->HL7EditingModel1.SetPID(pid);
    form->LoadModel();
  }
  if (form->exec() != QDialog::Accepted) form.reset();
  return form;
}

}  // namespace

// Gives the edited patient to the model through SetPID. When the form is not accepted, the model
// is left alone and the result is false.
bool TFrmPIDEdit::ShowPIDEditor(QWidget* owner, THL7EditingModel& model) {
  std::unique_ptr<TFrmPIDEdit> form = RunEditor(owner, model.GetPID());
  if (!form) return false;
  model.SetPID(form->HL7EditingModel1.GetPID());
  return true;
}

// Copies the result into the given object instead of replacing it, so others who hold the same
// patient see the edit. The patient must not be null.
bool TFrmPIDEdit::EditPID(QWidget* owner, const Ref<IPID>& pid) {
  Assert(static_cast<bool>(pid), "No patient to edit");
  std::unique_ptr<TFrmPIDEdit> form = RunEditor(owner, pid);
  if (!form) return false;
  CopyPID(form->HL7EditingModel1.GetPID(), pid);
  return true;
}

// ---- TfraSmallPIDEditor ----

template <class T>
T* TfraSmallPIDEditor::Bind(T* control, const char* path) {
  control->SetHL7Model(&PIDFrameModel);
  control->SetHL7Segment(sPID);
  control->SetHL7Fieldname(path);
  return control;
}

TfraSmallPIDEditor::TfraSmallPIDEditor(QWidget* parent) : QWidget(parent) {
  setObjectName("fraSmallPIDEditor");
  PIDFrameModel.ErrorHandler = &RzErrorHandler;
  edSurname = Bind(new THL7ButtonEdit(this), "Patients_Legal_Name.FamilyName");
  UpperCaseAsTyped(edSurname);
  // The surname edit carries two buttons: its own for the search and this one for the full editor.
  // SetLocked shows one of them at a time.
  AltButton = edSurname->addAction(style()->standardIcon(QStyle::SP_FileDialogDetailedView), QLineEdit::TrailingPosition);
  AltButton->setToolTip("Patient Details");
  edFirstname = Bind(new THL7Edit(this), "Patients_Legal_Name.GivenName");
  edMiddlename = Bind(new THL7Edit(this), "Patients_Legal_Name.MiddleName");
  edDOB = Bind(new THL7DateEdit(this), "Date_Of_Birth");
  edMedicare = Bind(new THL7Edit(this), "Medicare_Number");
  edStreet = Bind(new THL7Edit(this), "Home_Address.StreetAddress");
  edCity = Bind(new THL7Edit(this), "Home_Address.City");
  UpperCaseAsTyped(edCity);
  edState = Bind(new THL7STComboBox(this), "Home_Address.State");
  edState->addItems({"ACT", "NSW", "NT", "QLD", "SA", "TAS", "VIC", "WA"});
  edPostcode = Bind(new THL7Edit(this), "Home_Address.PostCode");
  auto* form = new QFormLayout(this);
  form->addRow("Surname", edSurname);
  form->addRow("First Name", edFirstname);
  form->addRow("Middle Name", edMiddlename);
  form->addRow("DOB", edDOB);
  form->addRow("Medicare", edMedicare);
  form->addRow("Street", edStreet);
  form->addRow("City", edCity);
  form->addRow("State", edState);
  form->addRow("Postcode", edPostcode);

  connect(edSurname->Button(), &QAction::triggered, this, [this] { RunGuarded([this] { SearchAction(); }); });
  connect(AltButton, &QAction::triggered, this, [this] { RunGuarded([this] { AlternateAction(); }); });
  // textEdited reports typing by the user, not text set by a load. The first key typed into a
  // locked surname starts another patient: the fields open and the old patient's values go. From
  // then on locked_ is false, so further keys do not wipe what has been entered meanwhile.
  connect(edSurname, &QLineEdit::textEdited, this, [this] {
    if (!locked_) return;
    Unlock();
    ClearOtherFields();
  });
  connect(edStreet, &QLineEdit::textEdited, this, [this] { streetEdited_ = true; });
  connect(edFirstname, &QLineEdit::textEdited, this, [this] { firstnameEdited_ = true; });
  // With city and postcode known the postcode takes the focus.
  postcodes_ = std::make_unique<TPostcodeCompletion>(TPostcodeFields{edCity, edState, edPostcode, edPostcode});
  connect(edCity, &QLineEdit::textEdited, this, [this] { postcodes_->CityTyped(); });
  connect(edCity->addAction(style()->standardIcon(QStyle::SP_FileDialogContentsView), QLineEdit::TrailingPosition),
          &QAction::triggered, this, [this] { RunGuarded([this] { CitySearch(); }); });
  connect(edState, &QComboBox::activated, this, [this] { RunGuarded([this] { StateExit(); }); });
  for (QWidget* w : {static_cast<QWidget*>(edDOB), static_cast<QWidget*>(edMedicare),
                     static_cast<QWidget*>(edFirstname), static_cast<QWidget*>(edStreet),
                     static_cast<QWidget*>(edSurname), static_cast<QWidget*>(edCity), static_cast<QWidget*>(edState)})
    w->installEventFilter(this);

  edSurname->HL7Validate = [](QObject*, TRzErrorHandler* h, const std::string& text) {
    if (Trim(text).empty()) h->AddError("You Must supply a surname", TRzErrorKind::Validation);
  };
  // Ignores the text passed in and asks the control for its HL7 form, the year-first order that
  // IsLaterThanNow can compare. A missing date gives a warning, a later one a validation error.
  edDOB->HL7Validate = [this](QObject*, TRzErrorHandler* h, const std::string&) {
    const std::string date = edDOB->GetHL7Value();
    if (date.empty())
      h->AddError("Supply DOB if relevant", TRzErrorKind::Warning);
    else if (IsLaterThanNow(date))
      h->AddError("DOB is incorrect", TRzErrorKind::Validation);
  };
  edMedicare->HL7Validate = [](QObject*, TRzErrorHandler* h, const std::string& text) {
    if (!Trim(text).empty() && !IsValidMedicareNumber(text))
      h->AddError("Medicare number is invalid", TRzErrorKind::Validation);
  };
  edPostcode->HL7Validate = [](QObject*, TRzErrorHandler* h, const std::string& text) {
    if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos)
      h->AddError("You should enter a valid postcode", TRzErrorKind::Warning);
  };
  // Covers a save while the date still has the focus, when the correction on leaving the field has
  // not run yet.
  PIDFrameModel.BeforeSave = [this](THL7EditingModelBase&) {
    const std::string date = edDOB->GetHL7Value();
    if (!date.empty() && IsLaterThanNow(date)) edDOB->SetHL7Value(HundredYearsBack(date));
  };
  // A freshly loaded patient has no typed text, so the flags are cleared and leaving a field does
  // not tidy it. A surname in the record means a known patient and locks the fields; without one
  // they stay open for typing.
  PIDFrameModel.AfterLoad = [this](THL7EditingModelBase&) {
    streetEdited_ = firstnameEdited_ = false;
    SetLocked(!Trim(FromQString(edSurname->text())).empty());
  };
  SetLocked(false);
}

TfraSmallPIDEditor::~TfraSmallPIDEditor() = default;

// The frame's controls stay bound to its own model, which is connected to the given one here. The
// pointer is also kept because AlternateAction opens the full editor through it; while it is null,
// that action does nothing.
void TfraSmallPIDEditor::SetHL7Model(THL7EditingModel* model) {
  model_ = model;
  PIDFrameModel.SetServerModel(model);
}

// The surname is left out of the list because typing into it is the way out of the locked state.
// Locked edits leave the Tab order but can still be clicked, for instance to copy a value. A combo
// box has no read-only mode, so the state is disabled instead. The event fires on each call, even
// if the state was the same before.
void TfraSmallPIDEditor::SetLocked(bool locked) {
  locked_ = locked;
  for (QLineEdit* e : {static_cast<QLineEdit*>(edFirstname), static_cast<QLineEdit*>(edMiddlename),
                       static_cast<QLineEdit*>(edDOB), static_cast<QLineEdit*>(edMedicare),
                       static_cast<QLineEdit*>(edStreet), static_cast<QLineEdit*>(edCity),
                       static_cast<QLineEdit*>(edPostcode)}) {
    e->setReadOnly(locked);
    e->setFocusPolicy(locked ? Qt::ClickFocus : Qt::StrongFocus);
  }
  edState->setEnabled(!locked);
  edSurname->Button()->setVisible(locked);
  AltButton->setVisible(!locked);
  const auto& event = locked ? OnFieldsLocked : OnFieldsUnlocked;
  if (event) event();
}

void TfraSmallPIDEditor::Lock() { SetLocked(true); }
void TfraSmallPIDEditor::Unlock() { SetLocked(false); }

void TfraSmallPIDEditor::ClearOtherFields() {
  for (QLineEdit* e : {static_cast<QLineEdit*>(edFirstname), static_cast<QLineEdit*>(edMiddlename),
                       static_cast<QLineEdit*>(edDOB), static_cast<QLineEdit*>(edMedicare),
                       static_cast<QLineEdit*>(edStreet), static_cast<QLineEdit*>(edCity),
                       static_cast<QLineEdit*>(edPostcode)})
  {
    e->clear();
    // clear() counts as a change by the program, so Changed is set by hand before the save. The
    // empty values have to reach the model, or the previous patient's data would stay in the
    // record under the new surname.
    if (auto* bound = dynamic_cast<THL7BoundControl*>(e)) {
      bound->Changed = true;
      bound->Save();
    }
  }
  edState->setCurrentIndex(0);
  edState->Save();
  if (OnFieldsCleared) OnFieldsCleared();
}

// An accepted search replaces the patient and locks the fields. A cancelled one unlocks them and
// leaves their contents, so the user can go on by hand.
void TfraSmallPIDEditor::SearchAction() {
  if (PatientLookup.Execute(FromQString(edSurname->text()), "Partial")) {
    // A proxy may not clear segments; its server model holds the patient.
    THL7EditingModelBase* holder = PIDFrameModel.IsProxy() ? PIDFrameModel.GetServerModel() : &PIDFrameModel;
    // Cleared before the copy so that nothing of the previous patient is left over in the segment.
    holder->ClearSegment("PID");
    CopyPID(PatientLookup.GetPID(), holder->GetPID());
    PIDFrameModel.Load();
    // AfterLoad has already locked the fields if there is a surname; this call also covers a
    // patient found without one.
    Lock();
  } else {
    Unlock();
  }
}

// The save comes first so that the full editor starts with what was typed here. If the editor is
// not accepted, nothing is sent and the frame is not reloaded; otherwise the patient goes out as
// an HL7 A28 message and the fields show the edited values.
void TfraSmallPIDEditor::AlternateAction() {
  if (!model_) return;
  PIDFrameModel.Save();
  if (!model_->EditPID()) return;
  Ref<IInterface> hourglass = BusyCursor();
  model_->SendPatientA28();
  PIDFrameModel.Load();
}

// Runs when the date loses the focus: before 2045, "20450312" turns into "19450312". The value is
// set by the program, so Changed is set by hand for the save to write it.
void TfraSmallPIDEditor::FixFutureBirthDate() {
  const std::string date = edDOB->GetHL7Value();
  if (date.empty() || !IsLaterThanNow(date)) return;
  edDOB->SetHL7Value(HundredYearsBack(date));
  edDOB->Changed = true;
  edDOB->Save();
}

void TfraSmallPIDEditor::CitySearch() { postcodes_->CitySearch(); }
void TfraSmallPIDEditor::CityExit() { postcodes_->CityExit(); }
void TfraSmallPIDEditor::StateExit() { postcodes_->StateExit(); }

bool TfraSmallPIDEditor::eventFilter(QObject* watched, QEvent* event) {
  // Only noted, not consumed: the edit still has to receive its focus event. The matching CityExit
  // follows when the focus leaves.
  if (event->type() == QEvent::FocusIn && watched == edCity) postcodes_->CityEntered();
  if (event->type() == QEvent::KeyPress && watched == edCity && static_cast<QKeyEvent*>(event)->key() == Qt::Key_F2) {
    RunGuarded([this] { CitySearch(); });
    return true;
  }
  if (event->type() == QEvent::KeyPress && watched == edSurname) {
    auto* key = static_cast<QKeyEvent*>(event);
    if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && (key->modifiers() & Qt::ControlModifier)) {
      // Ctrl+Enter does what the button visible at the moment would do: the search while locked,
      // the full editor while unlocked.
      RunGuarded([this] { locked_ ? SearchAction() : AlternateAction(); });
      return true;
    }
  }
  // From here on the code deals with a field being left. None of these steps consumes the event,
  // so the control still handles its own loss of focus.
  if (event->type() != QEvent::FocusOut) return QWidget::eventFilter(watched, event);
  if (watched == edDOB) RunGuarded([this] { FixFutureBirthDate(); });
  if (watched == edCity) RunGuarded([this] { CityExit(); });
  if (watched == edState) RunGuarded([this] { StateExit(); });
  if (watched == edMedicare) {
    const std::string text = Trim(FromQString(edMedicare->text()));
    if (!text.empty() && !IsValidMedicareNumber(text)) ShowInformationBox("Medicare number is invalid");
  }
  // Only a name the user typed is tidied; one walked through stays as loaded.
  if (watched == edFirstname && firstnameEdited_) {
    firstnameEdited_ = false;
    const std::string text = Trim(FromQString(edFirstname->text()));
    // Only a first letter from a to z leads to a correction: "john" goes through ProperCase, while
    // "DeShawn" keeps the capitals the user chose.
    if (!text.empty() && text[0] >= 'a' && text[0] <= 'z') {
      edFirstname->setText(ToQString(ProperCase(text)));
      edFirstname->Save();
    }
  }
  if (watched == edStreet && streetEdited_) {
    // Unlike the first name, a typed street is capitalized whatever its first letter is. setText
    // does not fire textEdited, so this change does not mark the field as typed again.
    edStreet->setText(ToQString(CapitalizeWords(FromQString(edStreet->text()))));
    edStreet->Save();
    streetEdited_ = false;
  }
  return QWidget::eventFilter(watched, event);
}

}  // namespace qv
