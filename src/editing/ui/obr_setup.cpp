/*
 * Builds and runs the dialog that edits a report's header, then decides the result status the
 * report leaves with. ORUSetup is the way in: it hands the caller's segments to the form's own
 * model, calls Prepare, runs the form, and on acceptance saves the controls and passes the
 * segments back. Approval runs through it all: rights and configuration tick the box, which names
 * the OK button and chooses the status. Window and toolbar positions are restored by the
 * constructor and saved by the destructor. The initializer at the end installs this dialog and the
 * order list as model hooks.
 */
#include "editing/ui/obr_setup.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMainWindow>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>
#include <vector>

#include "editing/ui/edit_xcn.h"
#include "editing/ui/hl7_combos.h"
#include "editing/ui/hl7_date_edit.h"
#include "editing/ui/hl7_edits.h"
#include "editing/ui/manage_order_numbers.h"
#include "editing/ui/xcn_list.h"
#include "config/framework_config.h"
#include "framework/ui/form_client_ui.h"
#include "framework/framework.h"
#include "framework/hl7_registrar_link.h"
#include "framework/mem_ini_file.h"
#include "framework/services.h"
#include "framework/ui/auto_cursor.h"
#include "framework/ui/placed_window.h"
#include "hl7/hl7_datetime.h"
#include "hl7/hl7_routines.h"
#include "hl7/hl7_validity.h"
#include "hl7/staff_cache.h"
#include "platform/text_case.h"
#include "platform/ui/qt_text.h"
#include "security/login.h"
#include "util/string_utils.h"

namespace qv {
namespace {

constexpr int kActivatedEvent = 18;
// How often the enabled state of the actions is brought up to date.
constexpr int kActionUpdateMs = 250;
constexpr int kMinute = 4;
constexpr const char* kToolbarSectionPrefix = "ORU-TOOLBARS";

TSmallPIDEditorMaker& PIDEditorMaker() {
  static TSmallPIDEditorMaker maker;
  return maker;
}

// The stand-in patient editor: the first name's family and given names and
// the date of birth.
QWidget* StandInPIDEditor(QWidget* parent, THL7EditingModel& model) {
  auto* frame = new QWidget(parent);
  frame->setObjectName("fraSmallPIDEditor");
  auto* form = new QFormLayout(frame);
  form->setContentsMargins(0, 0, 0, 0);
  // Control and widget are two base pointers to the same object: the first takes the HL7 binding,
  // the second the name and the form row.
  auto add = [&](THL7BoundControl* control, QWidget* widget, const char* name, const char* caption,
                 const char* path) {
    widget->setObjectName(name);
    control->SetHL7Model(&model);
    control->SetHL7Segment(sPID);
    control->SetHL7Fieldname(path);
    form->addRow(caption, widget);
  };
  auto* family = new THL7Edit(frame);
  add(family, family, "edFamilyName", "&Family Name", "Patients_Legal_Name.FamilyName");
  auto* given = new THL7Edit(frame);
  add(given, given, "edGivenName", "&Given Name", "Patients_Legal_Name.GivenName");
  auto* birth = new THL7DateEdit(frame);
  add(birth, birth, "edDateOfBirth", "&Date of Birth", "Date_Of_Birth");
  return frame;
}

// Gives an empty reference when asking for the store throws. The destructor calls this too, and an
// exception leaving a destructor would end the program.
Ref<IebStore> PlacementStore() {
  try {
    return GetFramework()->GetStore();
  } catch (const std::exception&) {
    return {};
  }
}

// Upper-casing makes the comparison ignore case. The answer only decides how severe a missing
// addressee is.
bool IsTarnwick() { return AsciiUpper(GetHL7RegistrarLink()->GetApplicationName()) == "TARNWICK"; }

std::string ProviderText(const Ref<IHL7XCN>& xcn) { return XCNToDisplayText(xcn, false, true, false, false, false); }

// Without a handler the message is dropped, so the validators can call this without testing for
// one.
void AddError(TRzErrorHandler* handler, TRzErrorKind kind, const std::string& text) {
  if (handler) handler->AddError(text, kind);
}

// The indicator beside the addressee: image (state) of a small list; 0
// paints nothing.
class TOnlinePanel : public QLabel {
 public:
  // The state is asked for through the callback at each paint and not stored here, so the dialog
  // changes its own value and calls update() to refresh the dot.
  TOnlinePanel(QWidget* parent, std::function<int()> state) : QLabel(parent), state_(std::move(state)) {
    setFixedSize(20, 20);
  }
  std::function<void()> OnClick;

 protected:
  void paintEvent(QPaintEvent*) override {
    const int state = state_();
    if (state == 0) return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // State 1 is green and any other non-zero state is red, so 3 shows red.
    p.setBrush(state == 1 ? QColor(0, 160, 0) : QColor(200, 0, 0));
    p.drawEllipse(QRect(2, 1, 16, 16));
  }
  void mousePressEvent(QMouseEvent*) override {
    if (OnClick) OnClick();
  }

 private:
  std::function<int()> state_;
};

}  // namespace

namespace {
TAddImagesAction& AddImagesAction() {
  static TAddImagesAction action;
  return action;
}
}  // namespace

void SetAddImagesAction(TAddImagesAction action) { AddImagesAction() = std::move(action); }

// Dialogs already built keep the editor they have; only later ones use the new maker.
void SetSmallPIDEditorMaker(TSmallPIDEditorMaker maker) { PIDEditorMaker() = std::move(maker); }

QWidget* NewSmallPIDEditor(QWidget* parent, THL7EditingModel& model) {
  const TSmallPIDEditorMaker& maker = PIDEditorMaker();
  return maker ? maker(parent, model) : StandInPIDEditor(parent, model);
}

std::function<Ref<IebUserRights>()> TfrmOBRSetup::UserRightsSource = CurrentUserRights;

// The order of building matters. The model gets its error handler first, then the controls are
// made and bound. The load callback, the timer and the saved positions come last, because they
// touch controls and a toolbar host that must exist by then.
TfrmOBRSetup::TfrmOBRSetup(QWidget* parent) : QDialog(parent), Config(GetEditingConfig()) {
  setObjectName("frmOBRSetup");
  setWindowTitle("Report Details");
  setMinimumSize(640, 410);
  setMaximumSize(1000, 492);
  resize(793, 440);
  QFont tahoma = font();
  tahoma.setFamily("Tahoma");
  setFont(tahoma);
  UserRights = UserRightsSource;

  RzErrorHandler.Caption = "Validation Error";
  HL7Model.ErrorHandler = &RzErrorHandler;
  ConnectFormClient(FrmClient1, this, "Editing Report", [this] { CloseRequested(); });
  confirm = AskYesNoCancel;

  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(8, 8, 8, 8);
  auto* header = new QWidget(this);
  auto* columns = new QHBoxLayout(header);
  columns->setContentsMargins(0, 0, 0, 0);
  // Controls bound here share HL7Model; the segment picks PID, PV1 or OBR and the path names the
  // field inside it.
  auto bind = [this](THL7BoundControl* control, QWidget* widget, const char* name, THL7SegmentType segment,
                     const char* path) {
    widget->setObjectName(name);
    control->SetHL7Model(&HL7Model);
    control->SetHL7Segment(segment);
    control->SetHL7Fieldname(path);
  };

  // Patient details.
  auto* patient = new QGroupBox(" Patient Details ", header);
  auto* patientForm = new QFormLayout(patient);
  fraPIDEditor = NewSmallPIDEditor(patient, HL7Model);
  patientForm->addRow(fraPIDEditor);
  cbPatientClass = new THL7LookupComboBox(patient);
  bind(cbPatientClass, cbPatientClass, "cbPatientClass", sPV1, "Patient_Class");
  cbPatientClass->AllowBlankItem = true;
  // The number selects the HL7 table the items come from: 4 for the patient class, 1 for the sex
  // and 74 for the clinical area.
  cbPatientClass->SetHL7Table(4);
  patientForm->addRow("Patient &Class", cbPatientClass);
  cbSex = new THL7LookupComboBox(patient);
  bind(cbSex, cbSex, "cbSex", sPID, "Sex");
  cbSex->AllowBlankItem = true;
  cbSex->SetHL7Table(1);
  patientForm->addRow("Sex", cbSex);
  columns->addWidget(patient);

  // Addressing details.
  const bool showIDs = GetFrameworkConfig()->GetGeneralConfig()->GetShowProviderIDInXCNInORUSetup();
  auto* addressing = new QGroupBox(" Addressing Details ", header);
  auto* addressForm = new QFormLayout(addressing);
  auto* addressee = new QWidget(addressing);
  auto* addresseeRow = new QHBoxLayout(addressee);
  addresseeRow->setContentsMargins(0, 0, 0, 0);
  edAddressedTo = new TEditXCN(addressee);
  edAddressedTo->setObjectName("edAddressedTo");
  edAddressedTo->SetHL7Model(&HL7Model);
  edAddressedTo->SetHL7Segment(sOBR);
  edAddressedTo->SetHL7Fieldname("Ordering_Provider");
  edAddressedTo->setToolTip("Use alter button to change");
  edAddressedTo->XCNEditOptions = {xLookupSTF, xLookupXCN, xAddSTF, xAddXCN, xEdit, xClear};
  edAddressedTo->ShowOtherDesignation = true;
  edAddressedTo->ShowProviderID = showIDs;
  edAddressedTo->OnXCNChanged = [this] { UpdateOnlineState(); };
  btnAddressedTo = new TXCNEditButton(addressee);
  btnAddressedTo->SetHL7XCNEdit(edAddressedTo);
  // The panel class is local to this source, so the header holds it as a QLabel and the cast below
  // is needed to reach OnClick.
  pnlOnline = new TOnlinePanel(addressee, [this] { return onlineState_; });
  pnlOnline->setObjectName("pnlOnline");
  static_cast<TOnlinePanel*>(pnlOnline)->OnClick = [this] { edAddressedTo->setFocus(); };
  addresseeRow->addWidget(edAddressedTo, 1);
  addresseeRow->addWidget(btnAddressedTo);
  addresseeRow->addWidget(pnlOnline);
  addressForm->addRow("&Addressed to", addressee);
  lstCopiesTo = new TFraXCNList(addressing);
  lstCopiesTo->setObjectName("lstCopiesTo");
  lstCopiesTo->SetHL7Model(&HL7Model);
  lstCopiesTo->SetHL7Segment(sOBR);
  lstCopiesTo->SetHL7Fieldname("Result_Copies_To_List");
  lstCopiesTo->SetSorted(true);
  lstCopiesTo->SetEditorButtons(ebSimple);
  lstCopiesTo->ShowOtherDesignation = true;
  lstCopiesTo->ShowProviderID = showIDs;
  addressForm->addRow("C&opies to", lstCopiesTo);
  columns->addWidget(addressing);

  // Report details.
  auto* report = new QGroupBox(" Report Details ", header);
  auto* reportForm = new QFormLayout(report);
  edPerformedDate = new THL7DateEdit(report);
  bind(edPerformedDate, edPerformedDate, "edPerformedDate", sOBR, "Observation_Date");
  edPerformedDate->HL7MaximumMask = "YYYYMMDDHHMM";
  reportForm->addRow("&Performed Date", edPerformedDate);
  edOrderNumber = new THL7ButtonEdit(report);
  bind(edOrderNumber, edOrderNumber, "edOrderNumber", sOBR, "Placer_Order_No.EntityIdentifier");
  // The number cannot be typed in; the edit's button runs OrderNumberAction instead.
  edOrderNumber->setReadOnly(true);
  connect(edOrderNumber->Button(), &QAction::triggered, this, Guarded(this, [this] { OrderNumberAction(); }));
  reportForm->addRow("Request Order &Number", edOrderNumber);
  cbFrom = new THL7XCNComboBox(report);
  bind(cbFrom, cbFrom, "cbFrom", sOBR, "Principle_Result_Interpeter_Name");
  cbFrom->Sorted = true;
  cbFrom->ShowProviderID = true;
  cbFrom->ShowOtherDesignation = true;
  cbFrom->SetHL7XCNSource(xcncbxPractice);
  reportForm->addRow("&From", cbFrom);
  edRequestDate = new THL7DateEdit(report);
  bind(edRequestDate, edRequestDate, "edRequestDate", sOBR, "Request_Date");
  edRequestDate->HL7MaximumMask = "YYYYMMDDHHMM";
  reportForm->addRow("Re&quest Date", edRequestDate);
  cbReportTitle = new THL7CEComboBox(report);
  bind(cbReportTitle, cbReportTitle, "cbReportTitle", sOBR, "Universal_Service_ID");
  cbReportTitle->UseAlternateName = true;
  cbReportTitle->Sorted = true;
  cbReportTitle->SetAllowEdit(false);
  cbReportTitle->SetCESource(cecbxQvCode);
  reportForm->addRow("Report T&itle", cbReportTitle);
  cbClinicalArea = new THL7LookupComboBox(report);
  bind(cbClinicalArea, cbClinicalArea, "cbClinicalArea", sOBR, "Diagnostic_Serv_Sect_ID");
  cbClinicalArea->AllowBlankItem = true;
  cbClinicalArea->SetHL7Table(74);
  reportForm->addRow("&Clinical Area", cbClinicalArea);
  edReportedDate = new THL7DateEdit(report);
  bind(edReportedDate, edReportedDate, "edReportedDate", sOBR, "Result_Status_Date");
  edReportedDate->HL7MaximumMask = "YYYYMMDDHHNN";
  reportForm->addRow("&Reported Date and Time", edReportedDate);
  cbConfidential = new THL7CheckBox(report);
  bind(cbConfidential, cbConfidential, "cbConfidential", sPV1, "VIP_Indicator");
  cbConfidential->setText("Confidential &Report");
  cbConfidential->HL7CheckedValue = "V1";
  cbConfidential->HL7UncheckedValue = "N";
  reportForm->addRow(cbConfidential);
  cbForApproval = new QCheckBox("For Approval before delivered", report);
  cbForApproval->setObjectName("cbForApproval");
  reportForm->addRow(cbForApproval);
  columns->addWidget(report);

  BuildToolbarHost(header);
  outer->addWidget(host_, 1);

  cbEditable = new QCheckBox("Editable", this);
  cbEditable->setObjectName("cbEditable");
  pnlBody = new QWidget(this);
  pnlBody->setObjectName("pnlBody");
  pnlBody->setMinimumHeight(40);
  outer->addWidget(cbEditable);
  outer->addWidget(pnlBody);

  auto* buttons = new QHBoxLayout;
  btnEHR = new QPushButton("&EHR", this);
  btnEHR->setObjectName("btnEHR");
  // Decided here from the default configuration; ORUSetup decides again once it has the caller's.
  btnEHR->setVisible(Config && Config->GetAllowEHREdit());
  // Made in the order they read, left to right: Tab meets them so.
  btnAddImages = new QPushButton("Add &Images", this);
  btnAddImages->setObjectName("btnAddImages");
  // Visibility is settled once: an action installed while the dialog is open does not bring the
  // button up.
  btnAddImages->setVisible(static_cast<bool>(AddImagesAction()));
  btnOK = new QPushButton("&OK", this);
  btnOK->setObjectName("btnOK");
  btnOK->setDefault(true);
  btnCancel = new QPushButton("&Cancel", this);
  btnCancel->setObjectName("btnCancel");
  buttons->addWidget(btnEHR);
  buttons->addWidget(btnAddImages);
  buttons->addStretch(1);
  buttons->addWidget(btnOK);
  buttons->addWidget(btnCancel);
  outer->addLayout(buttons);
  connect(btnEHR, &QPushButton::clicked, this, Guarded(this, [this] { EHRAction(); }));
  // The action is copied before the call, so replacing the installed one while it runs does not
  // destroy the function being executed.
  connect(btnAddImages, &QPushButton::clicked, this, Guarded(this, [this] {
            if (TAddImagesAction add = AddImagesAction()) add(HL7Model);
          }));
  connect(btnOK, &QPushButton::clicked, this, Guarded(this, [this] { AcceptAction(); }));
  connect(btnCancel, &QPushButton::clicked, this, [this] { CancelAction(); });

  // Validation.
  edAddressedTo->HL7Validate = [this](QObject*, TRzErrorHandler* handler, const std::string& text) {
    if (text.empty()) {
      AddError(handler, IsTarnwick() ? TRzErrorKind::Validation : TRzErrorKind::Warning,
               "The report is not addressed to anyone");
      return;
    }
    Ref<IHL7XCN> xcn = edAddressedTo->GetXCN();
    if (xcn && !IsAnyProviderNumber(xcn->GetIDNumber()))
      AddError(handler, TRzErrorKind::Validation, "The ordering provider identifier is invalid: " + ProviderText(xcn));
  };
  lstCopiesTo->HL7Validate = [this](QObject*, TRzErrorHandler* handler) {
    Ref<IHL7XCNList> list(lstCopiesTo->List());
    // Each rejected recipient gets its own message, so three recipients with two bad identifiers
    // give two errors. An empty list gives none.
    for (int32_t i = 0; i < list->Count(); ++i) {
      Ref<IHL7XCN> xcn = list->Item(i);
      if (!IsAnyProviderNumber(xcn->GetIDNumber()))
        AddError(handler, TRzErrorKind::Validation,
                 "The ordering provider identifier is invalid: " +
                     XCNToDisplayText(xcn, false, false, false, false, false));
    }
  };
  edPerformedDate->HL7Validate = [](QObject*, TRzErrorHandler* handler, const std::string& text) {
    if (text.empty()) AddError(handler, TRzErrorKind::Validation, "You must specify the date of this report");
  };
  auto requestDate = [](QObject*, TRzErrorHandler* handler, const std::string& text) {
    if (text.empty()) AddError(handler, TRzErrorKind::Warning, "Ideally specify the request date");
  };
  edRequestDate->HL7Validate = requestDate;
  edReportedDate->HL7Validate = requestDate;
  cbFrom->HL7Validate = [this](QObject*, TRzErrorHandler* handler, const std::string& text) {
    // Empty text counts as no author, whatever the combo still holds. An author without a family
    // name is refused as well.
    Ref<IHL7XCN> author = text.empty() ? nullptr : cbFrom->GetXCN();
    if (!author || author->GetFamilyName().empty() || author->GetFamilyName() == "user")
      AddError(handler, TRzErrorKind::Validation, "You should specify the actual author of this report");
  };
  cbReportTitle->HL7Validate = [](QObject*, TRzErrorHandler* handler, const std::string& text) {
    if (text.empty()) AddError(handler, TRzErrorKind::Validation, "You must supply a report title");
  };

  // A new title: the window's name, and the approval it needs.
  // Connected after the combo's own handler, so that the title it wrote is
  // the one checked.
  connect(cbReportTitle, &QComboBox::activated, this, [this] {
    // Until Prepare has finished, a title change leaves the window name and the approval box
    // alone; Prepare sets the name itself.
    if (!prepared_) return;
    const std::string title = FromQString(cbReportTitle->currentText());
    if (!title.empty()) FrmClient1.SetDisplayName(title);
    EnforceApproval();
    UpdateOKCaption();
  });
  // Qt emits clicked for the user's clicks but not for setChecked, so the tick EnforceApproval
  // puts back does not run this again. A user without the release right who clears the box sees it
  // ticked again at once.
  connect(cbForApproval, &QCheckBox::clicked, this, [this] {
    EnforceApproval();
    UpdateOKCaption();
  });

  // Set once every control exists: the patient editor loads the model while
  // it is being built.
  HL7Model.AfterLoad = [this](THL7EditingModelBase&) {
    UpdateOnlineState();
    UpdateOrderNumberButton();
  };
  // The order-number button follows the patient details as they are typed.
  auto* actionUpdate = new QTimer(this);
  actionUpdate->setInterval(kActionUpdateMs);
  // Polling four times a second spares the patient editor, which may be an installed one, from
  // having to signal its edits.
  connect(actionUpdate, &QTimer::timeout, this, [this] { UpdateOrderNumberButton(); });
  actionUpdate->start();

  RestorePlacement(PlacementStore(), *this);
  LoadToolbarPositions();
  FrmClient1.Loaded();
}

// The child widgets are still alive in this body, since the QWidget base deletes them later, so
// the toolbar can still be asked for its place.
TfrmOBRSetup::~TfrmOBRSetup() {
  SaveToolbarPositions();
  SavePlacement(PlacementStore(), *this);
  // RzErrorHandler is declared after HL7Model and is therefore destroyed before it. Clearing the
  // pointer keeps the model from holding a dead handler during its own destruction.
  HL7Model.ErrorHandler = nullptr;
}

void TfrmOBRSetup::BuildToolbarHost(QWidget* header) {
  // The toolbar docks in a window of its own inside the dialog, so that
  // its dock area is a real one the user may change.
  host_ = new QMainWindow(this);
  host_->setObjectName("pnlHost");
  // A QMainWindow is a top-level window by default, even with a parent; these flags turn it into
  // an embedded child.
  host_->setWindowFlags(Qt::Widget);
  host_->setCentralWidget(header);
  tbEditOptions = new QToolBar("Edit Options", host_);
  tbEditOptions->setObjectName("tbEditOptions");
  host_->addToolBar(Qt::RightToolBarArea, tbEditOptions);
  // Stays hidden unless LoadToolbarPositions finds a stored "Visible" value of 1.
  tbEditOptions->hide();
}

std::string TfrmOBRSetup::ToolbarFileName() {
  return (std::filesystem::path(GetFramework()->GetMainDirectory()) / "Toolbar.ini").string();
}

namespace {

struct TDockName {
  Qt::ToolBarArea area;
  const char* name;
};
// One table serves both directions: loading maps the stored name to an area, saving maps the area
// back to its name.
constexpr TDockName kDocks[] = {{Qt::TopToolBarArea, "Top"},
                                {Qt::BottomToolBarArea, "Bottom"},
                                {Qt::LeftToolBarArea, "Left"},
                                {Qt::RightToolBarArea, "Right"}};

}  // namespace

void TfrmOBRSetup::LoadToolbarPositions() {
  try {
    TSafeMemIniFile ini(ToolbarFileName());
    // The two parts join without a separator, giving "ORU-TOOLBARStbEditOptions". Renaming the
    // toolbar object would therefore lose the positions already stored.
    const std::string section = std::string(kToolbarSectionPrefix) + FromQString(tbEditOptions->objectName());
    const std::string dock = ini.ReadString(section, "Dock", "");
    // Calling addToolBar for a toolbar the window already has moves it. A missing or unknown name
    // matches no entry and leaves the toolbar on the right.
    for (const TDockName& d : kDocks)
      if (SameText(dock, d.name)) host_->addToolBar(d.area, tbEditOptions);
    const std::string visible = ini.ReadString(section, "Visible", "");
    // Empty means nothing was stored, so the present state stays; a stored value other than 1
    // hides the toolbar.
    if (!visible.empty()) tbEditOptions->setVisible(visible == "1");
  } catch (const std::exception&) {
    // A file that cannot be read keeps the designed positions.
  }
}

void TfrmOBRSetup::SaveToolbarPositions() {
  try {
    TSafeMemIniFile ini(ToolbarFileName());
    const std::string section = std::string(kToolbarSectionPrefix) + FromQString(tbEditOptions->objectName());
    const Qt::ToolBarArea area = host_->toolBarArea(tbEditOptions);
    for (const TDockName& d : kDocks)
      if (d.area == area) ini.WriteString(section, "Dock", d.name);
    // isVisibleTo asks whether the toolbar would show if its host did. When the destructor runs
    // the dialog is normally closed, and isVisible would then answer false even for a toolbar the
    // user had on.
    ini.WriteString(section, "Visible", tbEditOptions->isVisibleTo(host_) ? "1" : "0");
    ini.UpdateFile();
  } catch (const std::exception&) {
    // Positions that cannot be written do not keep the dialog open.
  }
}

// Either right is enough: the general one, or the one for this report's title. Without a rights
// source or a rights object the answer is no, so the report is held. The title is read from the
// model, so the answer can change when another title is picked.
bool TfrmOBRSetup::MayRelease() {
  Ref<IebUserRights> rights = UserRights ? UserRights() : nullptr;
  if (!rights) return false;
  return rights->CanSend_Medical_Reports() || rights->CanSendOutReport(HL7Model.GetOBR()->GetUniversal_Service_ID());
}

// Only asks and changes nothing, whereas EnforceApproval sets the tick. Any one of the three
// reasons is enough to hold the report.
bool TfrmOBRSetup::HeldForApproval() {
  return cbForApproval->isChecked() || (Config && Config->GetNotForRelease()) || !MayRelease();
}

// Sets the tick but does not clear it, so moving from a title that needs approval to one that does
// not leaves the box ticked.
void TfrmOBRSetup::EnforceApproval() {
  if ((Config && Config->GetNotForRelease()) || !MayRelease()) cbForApproval->setChecked(true);
}

void TfrmOBRSetup::UpdateOKCaption() { btnOK->setText(HeldForApproval() ? "&Save" : "&Send"); }

// An addressee whose identifier is empty or "0000000Y" gets state 3 without the staff cache being
// asked. Otherwise a cache status of 0 gives 1 and any other gives 3. The closing update() makes
// the panel repaint and read the new state.
void TfrmOBRSetup::UpdateOnlineState() {
  Ref<IHL7XCN> xcn = edAddressedTo->GetXCN();
  if (!xcn || edAddressedTo->Text().empty())
    onlineState_ = 0;
  else if (xcn->GetIDNumber().empty() || xcn->GetIDNumber() == "0000000Y")
    onlineState_ = 3;
  else
    onlineState_ = GetSTFCache()->GetRoutableStatus(xcn->GetIDNumber()) == 0 ? 1 : 3;
  pnlOnline->update();
}

// Keeps a complete author unless the family name is "User" in whatever case. Otherwise the
// identifier comes from the logged-in user or from the configured default, as the configuration
// says. The two do not back each other up: with the logged-in user chosen, a non-medical user
// leaves the identifier empty and the default is not tried.
void TfrmOBRSetup::PreselectAuthor() {
  Ref<IHL7XCN> author = cbFrom->GetXCN();
  if (author && IsCompleteXCN(author) && !SameText(author->GetFamilyName(), "User")) return;
  std::string id;
  if (Config && Config->GetUseLoggedInUser()) {
    // The non-medical placeholder is no author.
    Ref<IebUserRights> rights = UserRights ? UserRights() : nullptr;
    if (rights && !rights->isNonMedicalUser())
      if (Ref<IHL7XCN> own = rights->CurrentXCN()) id = own->GetIDNumber();
  } else if (Config) {
    id = Config->GetDefaultSendingXCN();
  }
  if (CheckProviderNumber(id)) cbFrom->SelectByID(id);
}

// The segments and merge values must already be in the model. The author and the addressee are
// looked at after Load, and the indicator and OK caption are worked out from the result.
void TfrmOBRSetup::Prepare() {
  Ref<IHL7CE> title = HL7Model.GetOBR()->GetUniversal_Service_ID();
  if (!title->GetText().empty() && !title->GetIdentifier().empty()) cbReportTitle->SetCE(title);
  HL7Model.Load();
  const std::string text = FromQString(cbReportTitle->currentText());
  if (!text.empty()) FrmClient1.SetDisplayName(text);
  lstCopiesTo->SetEditorButtons(ebSimple);
  Ref<IOBR> obr = HL7Model.GetOBR();
  const auto& merged = HL7Model.GetMergeValues();
  auto value = [&](const char* name) {
    auto it = merged.find(name);
    return it == merged.end() ? std::string() : it->second;
  };
  // The merge values supply an addressee only where the report has none, so a provider already in
  // the OBR wins. A missing DOC_GIVEN reads as empty, and the lookup text is then the family name
  // with a trailing space.
  if (obr->GetOrdering_Provider(0)->GetIDNumber().empty() && !value("DOC_FAMILY").empty())
    edAddressedTo->LookupProviderByText(RemoveChars(value("DOC_FAMILY"), ".,") + " " + value("DOC_GIVEN"));
  PreselectAuthor();
  UpdateOnlineState();
  UpdateOKCaption();
  // Set last, so that the title handler takes effect only once loading and preselection are over.
  prepared_ = true;
}

void TfrmOBRSetup::UpdateOrderNumberButton() {
  edOrderNumber->Button()->setEnabled(HL7Model.HasPatientDetails());
}

// Spontaneous show events come from the window system, for example on a restore after minimising.
// Skipping them keeps the earlier baseline, so what was typed before still counts as a change in
// reject.
void TfrmOBRSetup::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  UpdateOKCaption();
  // Loaded and prepared: what it holds now is nothing typed.
  if (!event->spontaneous()) work_.Mark(*this);
}

void TfrmOBRSetup::changeEvent(QEvent* event) {
  QDialog::changeEvent(event);
  // ActivationChange arrives both when the window gains and when it loses activation;
  // isActiveWindow lets only the gain through.
  if (event->type() == QEvent::ActivationChange && isActiveWindow()) {
    GetFramework()->GetStatusManager()->SignalEvent(kActivatedEvent, std::string(), 0, 0);
    UpdateOKCaption();
  }
}

// Messages of an earlier attempt are cleared so that this one starts from none. The status date is
// set to the current time on each attempt, and accept is reached only if Validate does not throw.
void TfrmOBRSetup::AcceptAction() {
  RzErrorHandler.Clear();
  HL7Model.GetOBR()->SetResult_Status_Date(NowAsHL7TS(kMinute, true));
  HL7Model.Validate(true);
  accept();
}

// Cancel is the user's own choice to drop the report's changes.
void TfrmOBRSetup::CancelAction() { QDialog::reject(); }

// CancelAction names QDialog::reject directly and so bypasses this override and its question.
// AcceptAction is passed along as the way to keep the changes instead.
void TfrmOBRSetup::reject() {
  if (AskBeforeDiscarding(*this, work_.Changed(*this), Guarded(this, [this] { AcceptAction(); })))
    QDialog::reject();
}

void TfrmOBRSetup::CloseRequested() {
  if (FrmClient1.OnBringToFront) FrmClient1.OnBringToFront();
  switch (confirm(this, "Save this report?")) {
    case QMessageBox::Yes:
      AcceptAction();
      break;
    case QMessageBox::No:
      CancelAction();
      break;
    default:
      // Any answer but Yes or No ends here. Throwing keeps the caller from carrying on as though
      // the window had closed.
      throw EAbort();
  }
}

void TfrmOBRSetup::EHRAction() {
  if (!HL7Model.HasPatientDetails()) {
    if (message) message(this, TMessageKind::Information, "Enter Patient details first");
    return;
  }
  // The reference keeps the hourglass until the method returns, also when it leaves by an
  // exception.
  Ref<IInterface> busy = HourglassCursor();
  Ref<IEHRObject> ehr = HL7Model.GetEHRData();
  std::string text;
  // The text starts empty and is saved only after EditPastHistory returned true; a report without
  // EHR data does nothing here.
  if (ehr && ehr->EditPastHistory(text)) ehr->SaveEditedMessage(text);
}

void TfrmOBRSetup::OrderNumberAction() {
  // Saving first puts what the controls hold into the model before the orders are dealt with.
  HL7Model.Save();
  HL7Model.MarkOrdersComplete();
}

// The flag is cleared before anything else, so a cancelled dialog returns false with forApproval
// false as well. The caller's segments are set only after acceptance.
bool TfrmOBRSetup::ORUSetup(THL7EditingModel& model, bool& forApproval, bool saveOnly) {
  forApproval = false;
  Ref<IInterface> busy = HourglassCursor();
  TfrmOBRSetup form;
  // The model's own configuration replaces the one the constructor took, so the EHR button,
  // already shown or hidden by the old one, is decided again.
  if (model.EditingConfig()) form.Config = model.EditingConfig();
  form.btnEHR->setVisible(form.Config && form.Config->GetAllowEHREdit());
  // Read before the dialog runs, because the status is rewritten at the end and the old one
  // decides between "C" and a first status.
  const std::string oldStatus = model.GetOBR()->GetResult_Status();
  form.HL7Model.SetPID(model.GetPID());
  form.HL7Model.SetOBR(model.GetOBR());
  form.HL7Model.SetPV1(model.GetPV1());
  form.HL7Model.SetORC(model.GetORC());
  form.HL7Model.SetEHRData(model.GetEHRData());
  form.HL7Model.AssignImages(model.GetImages());
  // The orders picked before stay picked; Cancel puts the ticks back.
  Ref<IOrderNumberList> orders = model.GetOrderNumbers();
  // The list is shared by reference, so ticks made in the dialog land in the caller's orders at
  // once. That is why the marks are recorded by position before it runs.
  form.HL7Model.SetOrderNumbers(orders);
  std::vector<bool> ticks;
  for (int32_t i = 0; i < orders->Count(); ++i) ticks.push_back(orders->Item(i).Marked);
  for (const auto& [name, text] : model.GetMergeValues()) form.HL7Model.SetMergeValue(name, text);

  // The report body is not edited here.
  form.pnlBody->hide();
  form.cbEditable->hide();
  // The constructor's minimum height is also 410, so this fixes the height and leaves only the
  // width adjustable. On a screen 1080 high the move below puts the top at (1080 - 410) / 2 = 335.
  form.setMaximumHeight(410);
  form.resize(form.width(), std::min(form.height(), 410));
  if (QScreen* screen = QGuiApplication::primaryScreen())
    form.move(form.x(), (screen->size().height() - form.height()) / 2);

  form.HL7Model.Load();
  const bool notForRelease = form.Config && form.Config->GetNotForRelease();
  // A report with status "R" opens with the box ticked, and a user who may release it can clear
  // the tick. Without that right, or under a not-for-release configuration, the box is ticked and
  // disabled.
  if (form.HL7Model.GetOBR()->GetResult_Status() == "R")
    form.cbForApproval->setChecked(true);
  else
    form.cbForApproval->setChecked(notForRelease || !form.MayRelease());
  form.cbForApproval->setEnabled(!notForRelease && form.MayRelease());
  form.saveOnly_ = saveOnly;
  if (!saveOnly) form.btnOK->setText("Send");
  form.Prepare();
  // Drops the hourglass before the dialog starts waiting for the user.
  busy = nullptr;
  if (RunDataTypeDialog(form) != QDialog::Accepted) {
    // The second bound covers a list that grew while the dialog was open: orders beyond the
    // recorded ticks are left as they are.
    for (int32_t i = 0; i < orders->Count() && i < static_cast<int32_t>(ticks.size()); ++i)
      orders->Item(i).Marked = ticks[static_cast<size_t>(i)];
    return false;
  }

  // Must come before the segments are handed back, so that they carry the last values of the
  // controls.
  form.HL7Model.Save();
  model.SetPID(form.HL7Model.GetPID());
  model.SetOBR(form.HL7Model.GetOBR());
  model.SetPV1(form.HL7Model.GetPV1());
  model.SetORC(form.HL7Model.GetORC());
  model.SetEHRData(form.HL7Model.GetEHRData());
  model.AssignImages(form.HL7Model.GetImages());
  Ref<IOBR> obr = model.GetOBR();
  if (!form.cbForApproval->isChecked() && !notForRelease) {
    // With the box clear, a report that came in with any status leaves as "C", so an old "F"
    // becomes "C". One without a status leaves as "F" when it is to be sent and stays empty when
    // only saved.
    obr->SetResult_Status(!oldStatus.empty() ? "C" : saveOnly ? "" : "F");
  } else {
    // Status "R" and forApproval are set together, so the caller's flag agrees with the status in
    // the OBR.
    obr->SetResult_Status("R");
    forApproval = true;
  }
  model.SetOrderNumbers(form.HL7Model.GetOrderNumbers());
  return true;
}

namespace {

// The initializer runs when the library loads. Starting from the dialogs already registered keeps
// the hooks that are not set here.
const bool installed = [] {
  TModelDialogs dialogs = GetModelDialogs();
  // The hook is told whether to send, ORUSetup whether only to save, so the flag is negated: send
  // true becomes saveOnly false.
  dialogs.ReportSetup = [](THL7EditingModel& model, bool send, bool& forApproval) {
    return TfrmOBRSetup::ORUSetup(model, forApproval, !send);
  };
  dialogs.SelectOrders = [](IOrderNumberList& orders) { return TfrmManageOrderNumbers::SelectOrdersToComplete(orders); };
  SetModelDialogs(dialogs);
  return true;
}();

}  // namespace
}  // namespace qv
