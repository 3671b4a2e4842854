/*
 * Edits or shows one staff record in a modal form. Bound controls read and write the record
 * through HL7EditingModel1, while hooks on the model and fields add defaults, checks and the parts
 * that are not bound. OK validates, looks for conflicts by provider number or name, saves, sends
 * the update and reads the record back by its key. NewEntry must be set before the first load and
 * ViewOnly before the form is shown, because BeforeLoad and showEvent act on them; ShowSTFEditor
 * and ShowSTFViewer keep that order.
 */
#include "directory/ui/stf_edit.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QAction>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QStyle>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <charconv>
#include <optional>
#include <utility>

#include "config/framework_config.h"
#include "directory/mfn_create.h"
#include "directory/ui/guarded_action.h"
#include "directory/ui/postcode_completion.h"
#include "directory/ui/upper_case_edit.h"
#include "editing/ui/cx_editor.h"
#include "editing/ui/dln_editor.h"
#include "editing/ui/hl7_combos.h"
#include "editing/ui/hl7_date_edit.h"
#include "editing/ui/hl7_edits.h"
#include "editing/ui/xtn_editor.h"
#include "terminology/ui/ce_fragment.h"
#include "framework/busy_cursor.h"
#include "framework/framework.h"
#include "framework/ui/typed_work.h"
#include "framework/ui/ui_services.h"
#include "hl7/hl7_copy.h"
#include "hl7/hl7_routines.h"
#include "hl7/hl7_services.h"
#include "hl7/hl7_validity.h"
#include "hl7/staff_cache.h"
#include "report/ui/label_print.h"
#include "platform/text_case.h"
#include "platform/ui/qt_text.h"
#include "util/exception_factory.h"
#include "util/string_utils.h"

namespace qv {

namespace {

// The staff member's numeric identifier; none when the text is no whole
// number ("-5" is one).
std::optional<int32_t> KeyNumber(const std::string& text) {
  // from_chars accepts no leading blank or plus sign and reports overflow as an error, and the end
  // test refuses anything left over. "42" gives 42; "42a", " 42" and "99999999999" give none.
  // Callers therefore trim first.
  int32_t value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
  return value;
}

// actOK treats -1 as "no key", so a text that is no number ends in its error instead of a lookup.
int32_t KeyOf(const std::string& text) { return KeyNumber(text).value_or(-1); }

}  // namespace

// Returned by reference, so another function can take the place of the message box. Any answer but
// Ignore counts as mrOk, on which CheckProviderNumber empties the number.
std::function<int32_t(const std::string&)>& TFrmSTFEdit::DifferentIdentifierQuestion() {
  static std::function<int32_t(const std::string&)> question = [](const std::string& text) {
    return QMessageBox::warning(QApplication::activeWindow(), "Warning", ToQString(text),
                                QMessageBox::Ok | QMessageBox::Ignore) == QMessageBox::Ignore
               ? int32_t{mrIgnore}
               : int32_t{mrOk};
  };
  return question;
}

// Ties a control to one field of the STF segment by its path. Any control type with these three
// setters will do.
template <class T>
T* TFrmSTFEdit::Bind(T* control, const char* path) {
  control->SetHL7Model(&HL7EditingModel1);
  control->SetHL7Segment(sSTF);
  control->SetHL7Fieldname(path);
  return control;
}

TFrmSTFEdit::TFrmSTFEdit(QWidget* parent) : QDialog(parent) {
  setObjectName("frmSTFEdit");
  setWindowTitle("STF Editor");
  setMinimumSize(500, 450);
  // The model and CheckProviderNumber report into this one handler, which is why the latter clears
  // it before adding its own error.
  HL7EditingModel1.ErrorHandler = &RzErrorHandler;
  RzErrorHandler.OKCaption = "OK";
  RzErrorHandler.CancelCaption = "Cancel";
  RzErrorHandler.ProceedCaption = "Proceed";
  StaffLookup.MultiSelect = false;
  StaffLookup.ShowAddButton = false;
  StaffLookup.ShowInactiveCheckbox = true;
  StaffLookup.UseCentralStaffServer = false;
  StaffPreview.SetFormCaption("Staff Identifier Conflict");
  StaffPreview.SetFormText({"The Staff Identifier entered is already in use by the entry shown below.", "",
                            "Does the entry below match the person for which you are entering data?"});
  // With mbNo as the cancel button, Escape in the preview gives mrNo as well, so
  // CheckProviderNumber can assert that the answer is Yes or No.
  StaffPreview.SetVisibleButtons(MsgDlgButtons({mbYes, mbNo}));
  StaffPreview.SetDefaultButton(mbYes);
  StaffPreview.SetCancelButton(mbNo);

  PageControl = new QTabWidget(this);
  // The pages have no parent yet; addTab below gives them, with their controls, to the tab widget.
  auto* summary = new QWidget;
  auto* contact = new QWidget;
  auto* identifiers = new QWidget;
  auto* output = new QWidget;

  // Made in reading order, which Tab follows.
  edTitle = Bind(new THL7STComboBox(summary), "Staff_Name.Prefix");
  edTitle->addItems({"", "Dr.", "Mr.", "Mrs.", "Ms.", "Prof.", "Assoc Prof."});
  // Sorting leaves the empty choice at the top, since an empty text sorts before any other.
  edTitle->model()->sort(0);
  edFirstName = Bind(new THL7Edit(summary), "Staff_Name.GivenName");
  edMiddleName = Bind(new THL7Edit(summary), "Staff_Name.MiddleName");
  edFamilyName = Bind(new THL7Edit(summary), "Staff_Name.FamilyName");
  edDegree = Bind(new THL7Edit(summary), "Staff_Name.Degree");
  HL7DateEdit1 = Bind(new THL7DateEdit(summary), "Date_Time_of_Birth");
  HL7DateEdit1->HL7MinimumMask = "YYYYMMDD";
  edSex = Bind(new THL7LookupComboBox(summary), "Sex");
  edSex->SetHL7Table(1);
  edProviderNumber = Bind(new THL7Edit(summary), "Australian_Provider_No");
  edQvNumber = Bind(new THL7Edit(summary), "Quorvane_ID");
  edPrimaryKey = Bind(new THL7Edit(summary), "Primary_Key_Value_STF.Identifier");
  edPracticename = Bind(new THL7Edit(summary), "Practice_Address.OtherDesignation");
  edStreet = Bind(new THL7Edit(summary), "Practice_Address.StreetAddress");
  edCity = Bind(new THL7Edit(summary), "Practice_Address.City");
  edState = Bind(new THL7STComboBox(summary), "Practice_Address.State");
  edState->addItems({"", "ACT", "VIC", "NSW", "QLD", "TAS", "NT", "WA", "SA"});
  edState->model()->sort(0);
  edPostCode = Bind(new THL7Edit(summary), "Practice_Address.PostCode");
  edAreaCode = Bind(new THL7Edit(summary), "Phone_Work_Area_Code");
  edWorkPhone = Bind(new THL7Edit(summary), "Phone_Work");
  edFaxAreaCode = Bind(new THL7Edit(summary), "Fax_Number_Area_Code");
  edFax = Bind(new THL7Edit(summary), "Fax_Number");
  edEMail = Bind(new THL7Edit(summary), "Email_Address");
  edMobile = Bind(new THL7Edit(summary), "Phone_Mobile");
  edBeeper = Bind(new THL7Edit(summary), "Beeper");
  cbActive = Bind(new THL7CheckBox(summary), "Active_Inactive_Flag");
  cbActive->setText("&Active");
  cbActive->HL7CheckedValue = "A";
  cbActive->HL7UncheckedValue = "I";
  // The key is shown but not typed, because KeyAfterUpdate and PrepareOutputTab use it to address
  // the stored record.
  for (THL7Edit* e : {edQvNumber, edPrimaryKey}) {
    e->setReadOnly(true);
    e->setFocusPolicy(Qt::NoFocus);
  }
  // A stored title or state the fixed list lacks ("DR", "Vic") is shown as
  // the record's own entry: a non-editable combo would otherwise save it
  // as empty when any other field is edited.
  for (THL7STComboBox* combo : {edTitle, edState})
    combo->HL7Load = [combo, listed = combo->count()](QObject*, THL7EditingModelBase*, std::string& text) {
      // An entry added for an earlier record goes first, so the list does not grow from load to
      // load. The state list has 9 fixed entries: "Vic" is added at index 9 and removed again by
      // the next load.
      const QSignalBlocker quiet(combo);
      while (combo->count() > listed) combo->removeItem(listed);
      // findText compares exactly and with case, so "Vic" does not match "VIC" and gets an entry
      // of its own. An empty or unassigned field adds none.
      if (!text.empty() && text != kHL7FieldUnassigned && combo->findText(ToQString(text)) < 0)
        combo->addItem(ToQString(text));
    };
  for (THL7Edit* e : {edFirstName, edMiddleName, edFamilyName, edCity, edProviderNumber}) UpperCaseAsTyped(e);
  for (QComboBox* c : {static_cast<QComboBox*>(edState)}) c->setEditable(false);
  lbQvNumber = new QLabel("Quorvane Number", summary);
  lbPrimaryKey = new QLabel("Primary Key Value", summary);

  auto* form = new QFormLayout(summary);
  form->addRow("Title", edTitle);
  form->addRow("First Name", edFirstName);
  form->addRow("Middle Name", edMiddleName);
  form->addRow("Surname", edFamilyName);
  form->addRow("Degree", edDegree);
  form->addRow("Date of Birth", HL7DateEdit1);
  form->addRow("Sex", edSex);
  form->addRow("&HIC Provider Number", edProviderNumber);
  form->addRow(lbQvNumber, edQvNumber);
  form->addRow(lbPrimaryKey, edPrimaryKey);
  form->addRow("Practice Name", edPracticename);
  form->addRow("Street", edStreet);
  form->addRow("City", edCity);
  form->addRow("State", edState);
  form->addRow("Postcode", edPostCode);
  auto* phone = new QHBoxLayout;
  phone->addWidget(edAreaCode);
  phone->addWidget(edWorkPhone, 1);
  form->addRow("Work Phone", phone);
  auto* fax = new QHBoxLayout;
  fax->addWidget(edFaxAreaCode);
  fax->addWidget(edFax, 1);
  form->addRow("Fax", fax);
  form->addRow("EMail", edEMail);
  form->addRow("Mobile", edMobile);
  form->addRow("Beeper", edBeeper);
  form->addRow("", cbActive);

  FraXTNList1 = new TFraXTNList(contact);
  FraXTNList1->SetHL7Model(&HL7EditingModel1);
  FraXTNList1->SetHL7Segment(sSTF);
  FraXTNList1->SetHL7Fieldname("Phone_List");
  (new QVBoxLayout(contact))->addWidget(FraXTNList1);
  FraCXList1 = new TFraCXList(identifiers);
  FraCXList1->SetHL7Model(&HL7EditingModel1);
  FraCXList1->SetHL7Segment(sSTF);
  FraCXList1->SetHL7Fieldname("Staff_ID_Code_List");
  TCXTypes kinds;
  for (TCXType kind : {cxQuorvane, cxExternal, cxProviderNumber, cxPKIFacilityKey, cxPKIKeyName}) kinds.set(kind);
  FraCXList1->SetAvailableCXTypes(kinds);
  (new QVBoxLayout(identifiers))->addWidget(FraCXList1);

  auto* other = new QWidget;
  // The job title is not bound to a field: AfterLoad and AfterSave carry it. A choice must
  // therefore be noted and counted here, or UpdateActions would not see it. activated is emitted
  // for the user's choices only, so SelectText in AfterLoad does not count as one.
  edJobTitle = new TCESnomedFragmentCombo(other);
  edJobTitle->CodeSet = "Providers";
  connect(edJobTitle, &QComboBox::activated, this, [this] {
    jobTitleChanged_ = true;
    ++HL7EditingModel1.ChangeCount;
  });
  edEmployStatus = Bind(new THL7LookupComboBox(other), "Employment_Status");
  edEmployStatus->SetHL7Table(66);
  edJobCode = Bind(new THL7LookupComboBox(other), "Job_Code_Class.JobClass");
  edJobCode->SetHL7Table(328);
  edJobClass = Bind(new THL7LookupComboBox(other), "Job_Code_Class.JobCode");
  edJobClass->SetHL7Table(3271);
  edmaritalStatus = Bind(new THL7LookupComboBox(other), "Marital_Status");
  edmaritalStatus->SetHL7Table(2);
  edContactMethod = Bind(new THL7LookupComboBox(other), "Preferred_Method_of_Contact");
  edContactMethod->SetHL7Table(185);
  DriversLicenseButtonEdit = Bind(new THL7ButtonEdit(other), "Drivers_License_Staff.LicenseNumber");
  DBEdit6 = Bind(new THL7DateEdit(other), "Drivers_License_Staff.ExpirationDate");
  RzDBCheckBox2 = Bind(new THL7CheckBox(other), "Copy_Auto_Ins");
  RzDBCheckBox2->setText("Copy of Auto Insurance held on file");
  RzDBCheckBox3 = Bind(new THL7CheckBox(other), "Additional_Insured_on_Auto");
  RzDBCheckBox3->setText("Practice named as additional insured on staff member's insurance");
  // Read-only and not bound: AfterLoad and ChooseBackupPerson fill it with the text of the
  // record's first backup person.
  edBackupPerson = new QLineEdit(other);
  edBackupPerson->setReadOnly(true);
  auto* otherForm = new QFormLayout(other);
  otherForm->addRow("Job Title", edJobTitle);
  otherForm->addRow("Employment Status", edEmployStatus);
  otherForm->addRow("Job Code", edJobCode);
  otherForm->addRow("Job Class", edJobClass);
  otherForm->addRow("Marital Status", edmaritalStatus);
  otherForm->addRow("Preferred Contact", edContactMethod);
  otherForm->addRow("Driver's License", DriversLicenseButtonEdit);
  otherForm->addRow("License Expires", DBEdit6);
  otherForm->addRow(RzDBCheckBox2);
  otherForm->addRow(RzDBCheckBox3);
  otherForm->addRow("Backup Person", edBackupPerson);
  connect(DriversLicenseButtonEdit->Button(), &QAction::triggered, this,
          [this] { RunGuarded([this] { EditDriversLicense(); }); });
  connect(edBackupPerson->addAction(style()->standardIcon(QStyle::SP_FileDialogContentsView),
                                    QLineEdit::TrailingPosition),
          &QAction::triggered, this, [this] { RunGuarded([this] { ChooseBackupPerson(); }); });

  cbPrint = new QCheckBox("Print", output);
  cbLabelPrint = new QCheckBox("Print Labels", output);
  cbFax = new QCheckBox("Fax", output);
  cbxPrinter = new QComboBox(output);
  cbxLabelPrinter = new QComboBox(output);
  auto* out = new QFormLayout(output);
  out->addRow(cbPrint);
  out->addRow("Print to", cbxPrinter);
  out->addRow(cbLabelPrint);
  out->addRow("Print to", cbxLabelPrinter);
  out->addRow(cbFax);

  PageControl->addTab(summary, "Summary");
  PageControl->addTab(contact, "Contact");
  PageControl->addTab(identifiers, "Identifiers");
  PageControl->addTab(other, "Other");
  PageControl->addTab(output, "Output");

  btnLoadDemographics = new QPushButton("Load Demographics", this);
  btnLoadDemographics->setToolTip("Load demographics from existing user");
  btnOK = new QPushButton("&OK", this);
  btnOK->setDefault(true);
  btnCancel = new QPushButton("Cancel", this);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(btnLoadDemographics);
  buttons->addStretch();
  buttons->addWidget(btnOK);
  buttons->addWidget(btnCancel);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(PageControl, 1);
  layout->addLayout(buttons);

  connect(btnOK, &QPushButton::clicked, this, [this] { RunGuarded([this] { actOK(); }); });
  connect(btnCancel, &QPushButton::clicked, this, [this] { reject(); });
  connect(btnLoadDemographics, &QPushButton::clicked, this, [this] { RunGuarded([this] { LoadDemographics(); }); });
  // clicked, and activated for the lists below, come only from the user. PrepareOutputTab can thus
  // set boxes and lists from the stored options without marking them as changed.
  for (QCheckBox* box : {cbPrint, cbLabelPrint, cbFax})
    connect(box, &QCheckBox::clicked, this, [this] {
      outputChanged_ = true;
      cbxPrinter->setEnabled(cbPrint->isChecked());
      cbxLabelPrinter->setEnabled(cbLabelPrint->isChecked());
      UpdateActions();
    });
  for (QComboBox* combo : {cbxPrinter, cbxLabelPrinter})
    connect(combo, &QComboBox::activated, this, [this] {
      outputChanged_ = true;
      UpdateActions();
    });
  // textEdited reports typing but not setText, so a number put in or emptied by code does not call
  // for a new check by itself.
  connect(edProviderNumber, &QLineEdit::textEdited, this, [this] { providerChecked_ = false; });
  // The widget has already switched when this runs, so refusing the change means switching back.
  // Signals are blocked for that, or the switch back would run this handler again.
  connect(PageControl, &QTabWidget::currentChanged, this, [this](int index) {
    if (index != previousTab_ && !TabChanging()) {
      const QSignalBlocker quiet(PageControl);
      PageControl->setCurrentIndex(previousTab_);
      return;
    }
    previousTab_ = index;
    // Rows left empty in the phone and identifier lists are dropped before the load, so the page
    // shown lists only what remains.
    HL7EditingModel1.GetSTF()->GetPhone_List()->RemoveEmpty();
    HL7EditingModel1.GetSTF()->GetStaff_ID_Code_List()->RemoveEmpty();
    HL7EditingModel1.Load();
  });
  for (QWidget* w : {static_cast<QWidget*>(edProviderNumber), static_cast<QWidget*>(edCity),
                     static_cast<QWidget*>(edState), static_cast<QWidget*>(edStreet)})
    w->installEventFilter(this);
  // Made after the four controls it works on. The handlers for city and state and the event filter
  // pass their events on to it.
  postcodes_ = std::make_unique<TPostcodeCompletion>(TPostcodeFields{edCity, edState, edPostCode, edAreaCode});
  connect(edCity, &QLineEdit::textEdited, this, [this] { postcodes_->CityTyped(); });
  connect(edCity->addAction(style()->standardIcon(QStyle::SP_FileDialogContentsView), QLineEdit::TrailingPosition),
          &QAction::triggered, this, [this] { RunGuarded([this] { CitySearch(); }); });
  connect(edState, &QComboBox::activated, this, [this] { RunGuarded([this] { StateExit(); }); });

  // Validation of the model's "VALIDATE".
  edProviderNumber->HL7Validate = [](QObject*, TRzErrorHandler* h, const std::string& text) {
    if (Trim(text).empty())
      h->AddError("No Provider number specified", TRzErrorKind::Warning);
    else if (!IsValidProviderNumber(Trim(text)))
      h->AddError("Provider number is invalid", TRzErrorKind::Critical);
  };
  // The text is not trimmed here, unlike the provider number and surname: "4000" passes, while an
  // empty text or "40 00" is refused.
  edPostCode->HL7Validate = [](QObject*, TRzErrorHandler* h, const std::string& text) {
    if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos)
      h->AddError("You must enter a postcode", TRzErrorKind::Validation);
  };
  edFirstName->HL7Validate = [](QObject*, TRzErrorHandler* h, const std::string& text) {
    if (text.empty()) h->AddError("First name is blank", TRzErrorKind::Warning);
  };
  edFamilyName->HL7Validate = [](QObject*, TRzErrorHandler* h, const std::string& text) {
    if (Trim(text).empty()) h->AddError("You must enter a Surname", TRzErrorKind::Validation);
  };
  // The text passed in is ignored; the box itself is asked.
  cbActive->HL7Validate = [this](QObject*, TRzErrorHandler* h, const std::string&) {
    if (!cbActive->isChecked()) h->AddError("Entry is marked as inactive", TRzErrorKind::Warning);
  };
  // Keeps the number the record came with. Looking that one up could find the very record being
  // edited and present it as a conflict, so CheckProviderNumber skips it while it is unchanged.
  edProviderNumber->HL7Load = [this](QObject*, THL7EditingModelBase*, std::string& text) {
    loadedProviderNumber_ = text;
    providerChecked_ = false;
  };
  // Runs before the controls read the record, so the Active box of a new entry shows the flag set
  // here. wasActive_ is what EventCode later compares with the flag to be sent.
  HL7EditingModel1.BeforeLoad = [this](THL7EditingModelBase& model) {
    Ref<ISTF> stf = model.GetSTF();
    if (NewEntry) stf->SetActive_Inactive_Flag("A");
    wasActive_ = stf->GetActive_Inactive_Flag() == "A";
  };
  // Fills the parts that are not bound. The count is tested before element 0 is read, so a record
  // without a backup person gives an empty box. The Output page is prepared on the first load
  // only, because a change of tab loads again and would undo choices not yet stored.
  HL7EditingModel1.AfterLoad = [this](THL7EditingModelBase& model) {
    Ref<ISTF> stf = model.GetSTF();
    edBackupPerson->setText(stf->GetBackup_Person_IDCount() > 0 ? ToQString(stf->GetBackup_Person_ID(0)->GetText())
                                                                  : QString());
    edJobTitle->SelectText(stf->GetJob_Title());
    jobTitleChanged_ = false;
    if (!outputLoaded_) PrepareOutputTab();
  };
  // A job title the code set lacks stays unless the user chose another.
  HL7EditingModel1.AfterSave = [this](THL7EditingModelBase& model) {
    if (jobTitleChanged_ || edJobTitle->currentIndex() >= 0) model.GetSTF()->SetJob_Title(edJobTitle->SelectedText());
  };

  // No signal of the surname field is tied to UpdateActions, so the OK button is brought up to
  // date five times a second.
  auto* idle = new QTimer(this);
  connect(idle, &QTimer::timeout, this, [this] { UpdateActions(); });
  idle->start(200);
}

TFrmSTFEdit::~TFrmSTFEdit() = default;

// The form works on the caller's model instead of a record of its own. Call this before the form
// is shown, because showEvent locks the controls only if ViewOnly is set by then.
void TFrmSTFEdit::BindAsViewer(THL7EditingModel& server) {
  HL7EditingModel1.SetServerModel(&server);
  HL7EditingModel1.Load();
  ViewOnly = true;
}

// The count is cleared after the load, so only what happens from here on counts as a change and
// enables OK.
void TFrmSTFEdit::LoadModel() {
  HL7EditingModel1.Load();
  HL7EditingModel1.ChangeCount = 0;
  UpdateActions();
}

void TFrmSTFEdit::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // A new entry has no number or key of the directory to show yet, so these fields and their
  // labels are hidden. NameDuplicateCheck shows them again when it takes over a stored record.
  if (NewEntry) {
    for (QWidget* w : {static_cast<QWidget*>(edQvNumber), static_cast<QWidget*>(edPrimaryKey),
                       static_cast<QWidget*>(lbQvNumber), static_cast<QWidget*>(lbPrimaryKey)})
      w->setVisible(false);
    HL7EditingModel1.GetSTF()->SetActive_Inactive_Flag("A");
    // Signals are blocked so that ticking the box in code does not pass for an edit.
    const QSignalBlocker quiet(cbActive);
    cbActive->setChecked(true);
  }
  if (ViewOnly) {
    // Choices, boxes, lists and search buttons write through the proxy into
    // the caller's record as typing would: a viewer refuses them all.
    for (QLineEdit* e : findChildren<QLineEdit*>()) {
      // Read-only stops typing but not the buttons inside the field, such as the city search, so
      // their actions are disabled too. findChildren also reaches fields nested in the list
      // editors.
      e->setReadOnly(true);
      for (QAction* action : e->actions()) action->setEnabled(false);
    }
    for (QComboBox* combo : findChildren<QComboBox*>()) combo->setEnabled(false);
    for (QCheckBox* box : findChildren<QCheckBox*>()) box->setEnabled(false);
    FraXTNList1->setEnabled(false);
    FraCXList1->setEnabled(false);
    btnLoadDemographics->setVisible(false);
  }
  PageControl->setCurrentIndex(0);
  UpdateActions();
  // Comes last, so that what the steps above put into the controls is not taken for the user's
  // work when reject compares.
  work_.Mark(*this);
}

// The Cancel button, Escape and the window's close button all arrive here. The question gets actOK
// as its way to save, and the form stays open when it returns false. A viewer never reports
// unsaved work.
void TFrmSTFEdit::reject() {
  if (AskBeforeDiscarding(*this, !ViewOnly && work_.Changed(*this), [this] { RunGuarded([this] { actOK(); }); })) QDialog::reject();
}

// With no counted change, only changed output options enable OK. With one, a surname that is not
// blank is needed, unless output options changed as well. In a viewer OK merely closes the form,
// so it stays enabled.
void TFrmSTFEdit::UpdateActions() {
  if (ViewOnly) {
    btnOK->setEnabled(true);
    return;
  }
  if (HL7EditingModel1.ChangeCount == 0)
    btnOK->setEnabled(outputChanged_);
  else
    btnOK->setEnabled(!Trim(FromQString(edFamilyName->text())).empty() || outputChanged_);
}

bool TFrmSTFEdit::eventFilter(QObject* watched, QEvent* event) {
  if (!ViewOnly && event->type() == QEvent::FocusIn && watched == edCity) postcodes_->CityEntered();
  // F2 in the city field does the same as its search button. Returning true consumes the key, so
  // the field does not see it.
  if (!ViewOnly && event->type() == QEvent::KeyPress && watched == edCity &&
      static_cast<QKeyEvent*>(event)->key() == Qt::Key_F2) {
    RunGuarded([this] { CitySearch(); });
    return true;
  }
  if (event->type() == QEvent::FocusIn && watched == edState) stateEntered_ = true;
  if (!ViewOnly && event->type() == QEvent::FocusOut) {
    if (watched == edCity) RunGuarded([this] { CityExit(); });
    // The city's exit may move the focus on past the state while Tab
    // brings it there: a state the focus never reached was not left.
    if (watched == edState && std::exchange(stateEntered_, false)) RunGuarded([this] { StateExit(); });
    if (watched == edStreet) StreetExit();
  }
  // Leaving the number for another control of the form checks it. A
  // message opened while the focus moves would itself take the focus from
  // the field and check it again: the check runs once the move is over.
  const auto reason = event->type() == QEvent::FocusOut ? static_cast<QFocusEvent*>(event)->reason() : Qt::OtherFocusReason;
  // Going to another window or opening a popup does not count as leaving the field.
  // checkingProvider_ shuts out the focus loss caused by the check's own messages.
  if (watched == edProviderNumber && event->type() == QEvent::FocusOut && !ViewOnly &&
      reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason && !checkingProvider_) {
    // Someone heading for Cancel is not bothered with a check. The lambda keeps the value of
    // providerChecks_: if it was 3 when queued and a change of tab has made it 4, this check is
    // out of date and does nothing. With the form as context, the timer is dropped if the form is
    // destroyed first.
    if (QApplication::focusWidget() != btnCancel && !providerChecked_)
      QTimer::singleShot(0, this, [this, checks = providerChecks_] {
        // A change of tab or OK may have checked it meanwhile.
        if (checks != providerChecks_ || checkingProvider_ || providerChecked_ || !isVisible() ||
            QApplication::focusWidget() == btnCancel)
          return;
        checkingProvider_ = true;
        // Starts as true, so the focus is forced back only when the check itself said no.
        bool ok = true;
        RunGuarded([this, &ok] { ok = CheckProviderNumber(); });
        checkingProvider_ = false;
        if (!ok) edProviderNumber->setFocus();
      });
  }
  return QDialog::eventFilter(watched, event);
}

// A number checked since the last typing needs no second look. ok starts as true, so only an
// explicit refusal by the check keeps the user on the old tab.
bool TFrmSTFEdit::TabChanging() {
  if (ViewOnly || providerChecked_) return true;
  bool ok = true;
  RunGuarded([this, &ok] { ok = CheckProviderNumber(); });
  return ok;
}

// Returns false when the user must stay with the number. The counter goes up before anything else,
// even for an empty text, so a check still waiting in the event queue finds itself overtaken.
bool TFrmSTFEdit::CheckProviderNumber() {
  ++providerChecks_;
  const std::string text = Trim(FromQString(edProviderNumber->text()));
  if (text.empty()) return true;
  if (!IsValidProviderNumber(text)) {
    RzErrorHandler.Clear();
    RzErrorHandler.AddError("Provider number is invalid", TRzErrorKind::Critical);
    edProviderNumber->setFocus();
    edProviderNumber->selectAll();
    RzErrorHandler.ShowErrors();
    return false;
  }
  // The record's own number is not a conflict. providerChecked_ stays as it is, since nothing was
  // looked up.
  if (text == loadedProviderNumber_) return true;
  // Set before the preview opens, because its window takes the focus and must not start another
  // check. Typing in the field clears it again.
  providerChecked_ = true;
  int32_t answer = mrNone;
  if (!StaffPreview.PreviewByProviderNumber(text, answer)) return true;
  if (answer == mrYes) {
    ReplaceRecord(StaffPreview.FoundSTF());
    NewEntry = true;
    return true;
  }
  Assert(answer == mrNo, "Unexpected staff preview answer");
  // On Ignore the number stays and providerChecked_ remains set, so the question does not come
  // back until the number is edited.
  if (DifferentIdentifierQuestion()("Please enter a different Staff Identifier.") == mrIgnore) return true;
  // Save carries the emptied field into the record. With the loaded number forgotten as well,
  // typing that former number again leads to a lookup.
  edProviderNumber->setText("");
  edProviderNumber->Save();
  loadedProviderNumber_.clear();
  edProviderNumber->setFocus();
  NewEntry = false;
  return false;
}

// The load runs the hook of the provider number field, which clears providerChecked_ and takes the
// new record's number as the loaded one; a later check then ends at that comparison. The count is
// set after the load, so it ends at 1 and the replacement counts as an unsaved change.
void TFrmSTFEdit::ReplaceRecord(const Ref<ISTF>& stf) {
  HL7EditingModel1.SetSTF(stf);
  HL7EditingModel1.Load();
  HL7EditingModel1.ChangeCount = 1;
}

// Looks for the same person by surname and given name, filtered by postcode. It applies only to a
// record with neither a provider number nor a primary key: a number has its own check, and a key
// means the record is already stored.
void TFrmSTFEdit::NameDuplicateCheck() {
  if (!Trim(FromQString(edProviderNumber->text())).empty() || nameChecked_ ||
      !HL7EditingModel1.GetSTF()->GetPrimary_Key_Value_STF()->GetIdentifier().empty())
    return;
  // Set before the search, so it runs at most once per form. If the user says it is someone else,
  // the next OK is not held up by the same question.
  nameChecked_ = true;
  int32_t answer = mrNone;
  if (!StaffPreview.PreviewByName(FromQString(edFamilyName->text()), FromQString(edFirstName->text()), answer,
                                  FromQString(edPostCode->text())))
    return;
  if (answer != mrYes) return;
  ReplaceRecord(StaffPreview.FoundSTF());
  NewEntry = false;
  for (QWidget* w : {static_cast<QWidget*>(edQvNumber), static_cast<QWidget*>(edPrimaryKey),
                     static_cast<QWidget*>(lbQvNumber), static_cast<QWidget*>(lbPrimaryKey)})
    w->setVisible(true);
  // The user sees the record found before saving it.
  throw EAbort();
}

// Picks the event sent with the update: 1 for a new entry, 4 when an active record became
// inactive, 3 when an inactive one became active, 0 for other changes. A new entry comes first, so
// it gives 1 whatever its flag. wasActive_ holds the state found by the last load: from "A" to "I"
// gives 4, from "I" to "A" gives 3.
int TFrmSTFEdit::EventCode() {
  const std::string flag = HL7EditingModel1.GetSTF()->GetActive_Inactive_Flag();
  if (NewEntry) return 1;
  if (wasActive_) return flag == "I" ? 4 : 0;
  return flag != "I" ? 3 : 0;
}

// Finds the key under which to read the record back. Events 3 and 4 concern a stored record, so
// its own key is used and must be a whole number, or an error is raised. For 0 and 1 the key comes
// from the reply.
int32_t TFrmSTFEdit::KeyAfterUpdate(int event, THL7ComboBase& reply) {
  if (event == 3 || event == 4) {
    const std::string key = HL7EditingModel1.GetSTF()->GetPrimary_Key_Value_STF()->GetIdentifier();
    const std::optional<int32_t> value = KeyNumber(Trim(key));
    if (!value)
      ExceptionFactory().RaiseError<EHL7ParameterError>(nullptr, "'" + key + "' is not a valid integer value");
    return *value;
  }
  THL7MsgTranslator& t = reply.GetHL7Decoder();
  // Starts at 1, past the message's first segment. The first MFI decides, even when its identifier
  // is no number and gives -1; a reply without an MFI gives -1 too.
  for (int32_t i = 1, n = t.GetSegmentCount(); i < n; ++i)
    if (SameText(t.GetSegmentName(i), "MFI"))
      return KeyOf(Trim(As<IMFI>(t.GetSegment(i))->GetMaster_File_Identifier()->GetIdentifier()));
  return -1;
}

// The order matters: every step that can stop the save or replace the record comes before Save,
// and nothing is sent until Save has moved the controls into the record. Each failure leaves by an
// exception, so accept is reached only once the updated record has been read back.
void TFrmSTFEdit::actOK() {
  if (ViewOnly) {
    accept();
    return;
  }
  // Makes a number check still waiting in the event queue out of date, so that it does not open
  // its messages on top of this run.
  ++providerChecks_;
  HL7EditingModel1.Validate(true);
  if (!providerChecked_ && !CheckProviderNumber()) throw EAbort();
  NameDuplicateCheck();

  HL7EditingModel1.Save();
  Ref<ISTF> stf = HL7EditingModel1.GetSTF();
  // Set after Save, on the record itself, so the address and name types go out with these codes
  // whatever the controls held.
  stf->GetOffice_Home_Address(0)->SetAddressType("O");
  stf->GetStaff_Name()->SetNameTypeCode("L");
  stf->GetStaff_ID_Code_List()->RemoveEmpty();
  stf->GetPhone_List()->RemoveEmpty();

  // Read after Save, so that it sees the flag the Active box has just written.
  const int event = EventCode();
  TMFNCreate mfn;
  mfn.SendDoctorUpdate(stf, GetHomeFacilityHD(), MessageKind, event);
  int32_t key = KeyAfterUpdate(event, mfn);
  if (key != -1) {
    // Output options are stored under the record's key, which for a new entry is known only from
    // the reply.
    if (outputChanged_) StoreOutputOptions(key);
    TMFQCreate query;
    const int32_t at = query.QueryStaffByPrimaryKey(std::to_string(key), MessageKind);
    if (at >= 0)
      HL7EditingModel1.SetSTF(query.GetSTF(at));
    else
      key = -1;
  }
  // Reached when the reply gave no usable key or the lookup by key found nothing. The update has
  // already been sent by then, but the form stays open with its record.
  if (key == -1)
    ExceptionFactory().RaiseError<EHL7FailedMethod>(nullptr, "Failed to retrieve updated STF record - no key returned");
  accept();
}

// Needs the record's key, so it is called from AfterLoad. printerManager_ and providerPrint_, when
// set, stand in for the program's own objects.
void TFrmSTFEdit::PrepareOutputTab() {
  outputLoaded_ = true;
  cbxPrinter->clear();
  cbxLabelPrinter->clear();
  // The printer manager's named setups and the label layouts, not the
  // system's printers: a provider's copies go where a setup says.
  Ref<IPrinterManager> manager = printerManager_ ? printerManager_ : GetPrinterManager();
  for (const auto& [name, setup] : manager->PrintSetupNames())
    cbxPrinter->addItem(ToQString(name), ToQString(setup->IdentityText()));
  std::vector<std::string> layouts;
  {
    // The controller writes the layout names into the list given as its target. It is gone at the
    // end of the block, while the names remain for the lists below.
    TebLabelListController labels(nullptr, GetFrameworkConfig()->GetPrinterLabels(), manager);
    labels.SetTarget(&layouts);
    for (const std::string& layout : layouts) cbxLabelPrinter->addItem(ToQString(layout));
  }
  cbxPrinter->setCurrentIndex(cbxPrinter->count() > 0 ? 0 : -1);
  cbxLabelPrinter->setCurrentIndex(cbxLabelPrinter->count() > 0 ? 0 : -1);
  // A record without a numeric key has no stored options, so the first entries stay selected and
  // the boxes are left as they are.
  if (const std::optional<int32_t> number =
          KeyNumber(Trim(HL7EditingModel1.GetSTF()->GetPrimary_Key_Value_STF()->GetIdentifier()))) {
    const int32_t key = *number;
    Ref<IProviderPrint> print = providerPrint_ ? providerPrint_ : GetFrameworkConfig()->GetProviderPrint();
    const std::string setup = print->GetPrinterSetup(key);
    // Only a setup text with at least two commas is looked up, by the identity text kept as item
    // data: "A,B,C" is searched for, "A" is not. Without a match the first setup stays selected.
    if (std::count(setup.begin(), setup.end(), ',') >= 2) {
      const int at = cbxPrinter->findData(ToQString(setup));
      if (at >= 0) cbxPrinter->setCurrentIndex(at);
    }
    const int label = cbxLabelPrinter->findText(ToQString(print->GetLabelPrinterSetup(key)), Qt::MatchExactly);
    if (label >= 0) cbxLabelPrinter->setCurrentIndex(label);
    cbPrint->setChecked(print->GetPrint(key));
    cbLabelPrint->setChecked(print->GetLabelPrint(key));
    cbFax->setChecked(print->GetFax(key));
  }
  // A printer can be chosen only while its box is ticked. The click handler repeats this, since
  // setChecked does not run it.
  cbxPrinter->setEnabled(cbPrint->isChecked());
  cbxLabelPrinter->setEnabled(cbLabelPrint->isChecked());
  outputChanged_ = false;
}

// The setups are stored even when their box is not ticked, so the choice is there when printing is
// turned on later. An empty list stores an empty text.
void TFrmSTFEdit::StoreOutputOptions(int32_t key) {
  Ref<IProviderPrint> print = providerPrint_ ? providerPrint_ : GetFrameworkConfig()->GetProviderPrint();
  print->SetPrint(key, cbPrint->isChecked());
  print->SetLabelPrint(key, cbLabelPrint->isChecked());
  print->SetFax(key, cbFax->isChecked());
  print->SetPrinterSetup(key, FromQString(cbxPrinter->currentData().toString()));
  print->SetLabelPrinterSetup(key, FromQString(cbxLabelPrinter->currentText()));
}

void TFrmSTFEdit::CitySearch() { postcodes_->CitySearch(); }
void TFrmSTFEdit::CityExit() { postcodes_->CityExit(); }
void TFrmSTFEdit::StateExit() { postcodes_->StateExit(); }

// Tidies a street only if it was changed after the load, so merely passing through the field
// leaves a stored address as it is. Save then hands the new spelling to the model, as setText is
// not typing.
void TFrmSTFEdit::StreetExit() {
  if (!edStreet->ChangedSinceLoad()) return;
  const QString capitalised = ToQString(CapitalizeWords(FromQString(edStreet->text())));
  if (capitalised == edStreet->text()) return;
  edStreet->setText(capitalised);
  edStreet->Save();
}

void TFrmSTFEdit::ChooseBackupPerson() {
  Ref<IHL7CE> backup = HL7EditingModel1.GetSTF()->GetBackup_Person_ID(0);
  if (StaffLookup.Execute("", stName)) {
    Ref<IHL7XCN> xcn = StaffLookup.GetXCN();
    backup->SetIdentifier(xcn->GetIDNumber());
    backup->SetText(XCNToDisplayText(xcn, false, false, false, false, false));
  } else {
    backup->SetIdentifier("");
    backup->SetText("");
  }
  // The backup person is written straight into the record, past the bound controls. The change
  // must therefore be counted here, and the box filled by hand, as AfterLoad does it only on a
  // load.
  HL7EditingModel1.ChangeCount += 2;
  edBackupPerson->setText(ToQString(backup->GetText()));
}

void TFrmSTFEdit::EditDriversLicense() {
  // The licence editor works on the record's own field, so the bound licence controls must be
  // loaded again to show the result.
  if (TFrmDLNEdit::EditDLN(this, HL7EditingModel1.GetSTF()->GetDrivers_License_Staff())) HL7EditingModel1.Load();
}

// Copies addresses and phones from another staff member and leaves the name and identifiers alone,
// so colleagues at one practice need not be typed twice. If the search is cancelled, nothing
// changes.
void TFrmSTFEdit::LoadDemographics() {
  if (!StaffLookup.Execute("", stName)) return;
  Ref<ISTF> chosen = StaffLookup.GetSTF();
  Ref<ISTF> stf = HL7EditingModel1.GetSTF();
  CopyXADList(chosen->GetOffice_Home_Address_List(), stf->GetOffice_Home_Address_List());
  CopyXTNList(chosen->GetPhone_List(), stf->GetPhone_List());
  Ref<IHL7JCC> from = chosen->GetJob_Code_Class(), to = stf->GetJob_Code_Class();
  // The job code and class are only filled in where empty; what the record already has is kept.
  if (to->GetJobCode().empty()) to->SetJobCode(from->GetJobCode());
  if (to->GetJobClass().empty()) to->SetJobClass(from->GetJobClass());
  HL7EditingModel1.Load();
}

// The form is built inside the block so that the busy cursor ends before exec waits for the user.
// NewEntry is set before LoadModel, because the BeforeLoad hook reads it.
bool ShowSTFEditor(QWidget* owner, THL7EditingModel& model, THL7MessageType messageKind, bool isNew) {
  std::unique_ptr<TFrmSTFEdit> form;
  {
    Ref<IInterface> hourglass = BusyCursor();
    form = std::make_unique<TFrmSTFEdit>(owner);
    form->NewEntry = isNew;
    form->HL7EditingModel1.SetSTF(model.GetSTF());
    form->MessageKind = messageKind;
    form->LoadModel();
  }
  if (form->exec() != QDialog::Accepted) return false;
  // After OK the form holds the record read back from the directory, not the one handed in. The
  // caller's model and the staff cache both get that one; on Cancel neither is touched here.
  model.SetSTF(form->HL7EditingModel1.GetSTF());
  GetSTFCache()->Add(model.GetSTF());
  return true;
}

// The form shares the caller's model, so there is nothing to hand back. True means only that the
// viewer was closed with OK.
bool ShowSTFViewer(QWidget* owner, THL7EditingModel& model) {
  TFrmSTFEdit form(owner);
  form.NewEntry = false;
  form.BindAsViewer(model);
  return form.exec() == QDialog::Accepted;
}

}  // namespace qv
