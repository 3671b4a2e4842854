/*
 * Builds a laboratory or imaging order in a modal dialog and turns it into the text of one ORM^O01
 * message. Controls bound to HL7Model carry the patient, visit and doctors; the unbound check
 * boxes and dialog records reach the same model through WriteOrderDetails, hooked to its
 * BeforeSave. The chosen tests live in requests_, and the list widget is only a view of it,
 * rebuilt by ShowRequests, while showingRequest_ stops the view and the editors from answering
 * each other. On OK the order is Validate, BuildOrder, accept: the model is saved, judged, then
 * copied once per test into order_.
 */
#include "clinical/ui/enter_lab_order.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QResizeEvent>
#include <QTabBar>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>

#include "clinical/ui/hl7_request_selector.h"
#include "directory/ui/pid_edit.h"
#include "editing/ui/edit_xcn.h"
#include "editing/ui/hl7_combos.h"
#include "editing/ui/hl7_date_edit.h"
#include "editing/ui/hl7_edits.h"
#include "editing/ui/xcn_list.h"
#include "framework/framework.h"
#include "framework/ui/placed_window.h"
#include "hl7/comma_text.h"
#include "framework/ui/screen_fit.h"
#include "hl7/hl7_copy.h"
#include "hl7/hl7_lookup_tables.h"
#include "hl7/hl7_registrar.h"
#include "hl7/hl7_values.h"
#include "hl7types/hl7_obr_orders.h"
#include "messaging/hl7_spr_create.h"
#include "platform/text_case.h"
#include "platform/ui/qt_text.h"
#include "security/hl7_security.h"
#include "util/string_utils.h"

namespace qv {
namespace {

constexpr int kMinute = 4;
constexpr int kDay = 2;
constexpr const char* kFormName = "frmEnterLabOrder";
// Venous blood in HL7 table 0070, the table that cbTestSource loads, so the code can be selected
// there. Prepare puts it in as the starting source for new tests.
constexpr const char* kDefaultSource = "BLDV";
// The form name is part of the key under which the tab is stored. With another name the tab a user
// left open would no longer be found.
const TebComponentName kTabSetting{"tcRequests", std::string(kFormName)};

// A missing framework or store gives an empty Ref instead of an exception, so the form still opens
// without its remembered tab. Test the result before using it.
Ref<IebStore> Store() {
  try {
    return GetFramework()->GetStore();
  } catch (const std::exception&) {
    return {};
  }
}

// The tab's list: "Path", "Common", "Clinical", "X-Ray"; any other the
// most used.
TCurrentRequestType TypeOfTab(int tab) {
  switch (tab) {
    case 0: return rtLaboratory;
    case 1: return rtMRU;
    case 2: return rtClinical;
    case 3: return rtRadiology;
    default: return rtMRU;
  }
}

// The number is qualified with the facility's three identifying parts, so that equal numbers from
// two facilities stay distinct. The facility must not be null: Validate passes an empty one and
// BuildOrder loads it first when it is missing.
void SetEI(const Ref<IHL7EI>& ei, const std::string& id, const Ref<IHL7HD>& facility) {
  ei->SetEntityIdentifier(id);
  ei->SetNameSpaceID(facility->GetNameSpaceID());
  ei->SetUniversalID(facility->GetUniversalID());
  ei->SetUniversalIDType(facility->GetUniversalIDType());
}

// Identifier, text and system are all written, blank or not, so none of the three can survive from
// an earlier code.
void SetCE(const Ref<IHL7CE>& ce, const std::string& id, const std::string& text, const std::string& system) {
  CopyCE(nullptr, ce);
  ce->SetIdentifier(id);
  ce->SetText(text);
  ce->SetNameOfCodingSystem(system);
}

// Judges the first name repetition only, and needs both parts: family "Smith" with given " " is
// false, since blanks are trimmed before the test.
bool PatientHasName(const Ref<IPID>& pid) {
  if (pid->GetPatient_NameCount() == 0) return false;
  const Ref<IHL7XPN> name = pid->GetPatient_Name(0);
  return name && !Trim(name->GetFamilyName()).empty() && !Trim(name->GetGivenName()).empty();
}

// The check boxes that open a dialog when ticked.
bool EditUrgent(TfrmEnterLabOrder& f) { return TfrmUrgentdialog::Execute(&f, f.Urgent); }
bool EditSmear(TfrmEnterLabOrder& f) { return TfrmCervicalSmearDialog::Execute(&f, f.CervicalSmear); }
bool EditPregnancy(TfrmEnterLabOrder& f) { return TfrmPregnantDialog::Execute(&f, f.Pregnancy); }
bool EditSpecimen(TfrmEnterLabOrder& f) { return TfrmSpecimenTakenDialog::Execute(&f, f.Specimen); }
bool EditCaution(TfrmEnterLabOrder& f) { return TfrmCautionDialog::Execute(&f, f.Caution); }

// The lists stay within what the form's scrolled part shows at once, so
// that all of a list and its scroll bar can be seen on a small screen.
class TFitToViewport : public QObject {
 public:
  // The viewport is the parent and so owns the filter, which ends with it. The views are plain
  // pointers that are not owned and must live as long as resize events can arrive.
  TFitToViewport(QWidget* viewport, std::vector<QWidget*> views) : QObject(viewport), views_(std::move(views)) {
    viewport->installEventFilter(this);
  }
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Resize) {
      // A viewport 400 high leaves 392 for each list. A list whose minimum hint is larger keeps
      // that minimum, so that a very small window cannot squeeze it to nothing.
      const int room = static_cast<QResizeEvent*>(event)->size().height() - 8;
      for (QWidget* view : views_) view->setMaximumHeight(std::max(view->minimumSizeHint().height(), room));
    }
    // The event is only watched: returning true would keep the viewport from handling its own
    // resize.
    return false;
  }

 private:
  std::vector<QWidget*> views_;
};

}  // namespace

// A caller may pass its own request data; with none the shared GetRequestData() is used. The
// parameter has been moved from after this, so the body must use data_.
TfrmEnterLabOrder::TfrmEnterLabOrder(QWidget* parent, Ref<IHL7Requestdata> data)
    : QDialog(parent), data_(data ? std::move(data) : GetRequestData()) {
  setObjectName(kFormName);
  setWindowTitle("Select Items to Order");
  // The size for a user with no stored placement; RestorePlacement at the end of the constructor
  // comes later and can replace it.
  resize(980, 640);
  RzErrorHandler.Caption = "Validation Error";
  HL7Model.ErrorHandler = &RzErrorHandler;
  // The check boxes with dialogs, height, weight and the other unbound fields have no path into
  // the model of their own. This hook writes them as part of a save, so they are in place when
  // BuildOrder copies the model's OBR.
  HL7Model.BeforeSave = [this](THL7EditingModelBase&) { WriteOrderDetails(); };
  requests_.KeepDeleted = false;
  // Gives the request list a way to ask for text without knowing about widgets. False means the
  // user cancelled, and value is then not an answer; an accepted text is trimmed and may still be
  // empty.
  requests_.AskText = [this](const std::string& caption, const std::string& prompt, std::string& value) {
    bool ok = false;
    const QString text = QInputDialog::getText(this, ToQString(caption), ToQString(prompt), QLineEdit::Normal,
                                               QString(), &ok);
    value = Trim(FromQString(text));
    return ok;
  };
  requests_.ShowError = [this](const std::string& text) {
    if (message) message(this, TMessageKind::Error, text);
  };

  // Each bound control is passed twice, once as the HL7 control that gets its model, segment and
  // field, once as the widget that gets its object name.
  auto bind = [this](THL7BoundControl* control, QWidget* widget, const char* name, THL7SegmentType segment,
                     const char* path) {
    widget->setObjectName(name);
    control->SetHL7Model(&HL7Model);
    control->SetHL7Segment(segment);
    control->SetHL7Fieldname(path);
  };
  auto check = [this](const char* name, const char* caption) {
    auto* box = new QCheckBox(caption, this);
    box->setObjectName(name);
    return box;
  };
  // A ticked box stands for the first value and an unticked one for the second, so the field holds
  // a code in both states: "Confidential" gives "V1" or "N", not blank.
  auto boundCheck = [&](const char* name, const char* caption, THL7SegmentType segment, const char* path,
                        const char* on, const char* off) {
    auto* box = new THL7CheckBox(this);
    bind(box, box, name, segment, path);
    box->setText(caption);
    box->HL7CheckedValue = on;
    box->HL7UncheckedValue = off;
    return box;
  };

  // The form is taller than a small screen: its fields scroll, the buttons
  // stay in view.
  auto* page = new QWidget;
  page->setObjectName("pnlOrder");
  auto* outer = new QVBoxLayout(page);
  auto* columns = new QHBoxLayout;
  outer->addLayout(columns, 1);

  // The patient, the doctors and the order's details.
  auto* left = new QVBoxLayout;
  columns->addLayout(left, 1);
  auto* patient = new QGroupBox(" Patient ", this);
  auto* patientForm = new QFormLayout(patient);
  fraPIDEditor = new TfraSmallPIDEditor(patient);
  fraPIDEditor->setObjectName("fraSmallPIDEditor");
  fraPIDEditor->SetHL7Model(&HL7Model);
  patientForm->addRow(fraPIDEditor);
  cbSex = new THL7LookupComboBox(patient);
  bind(cbSex, cbSex, "cbSex", sPID, "Sex");
  cbSex->SetHL7Table(1);
  patientForm->addRow("Sex", cbSex);
  cbPatientClass = new THL7LookupComboBox(patient);
  bind(cbPatientClass, cbPatientClass, "cbPatientClass", sPV1, "Patient_Class");
  cbPatientClass->SetHL7Table(4);
  patientForm->addRow("Patient &Class", cbPatientClass);
  cbInpatient = boundCheck("cbInpatient", "Inpatient...", sPV1, "Patient_Class", "I", "O");
  cbConfidential = boundCheck("cbConfidential", "Confidential", sPV1, "VIP_Indicator", "V1", "N");
  patientForm->addRow(cbInpatient);
  patientForm->addRow(cbConfidential);
  left->addWidget(patient);

  auto* doctors = new QGroupBox(" Doctors ", this);
  auto* doctorForm = new QFormLayout(doctors);
  auto* requestedBy = new QWidget(doctors);
  auto* requestedRow = new QHBoxLayout(requestedBy);
  requestedRow->setContentsMargins(0, 0, 0, 0);
  edRequestedBy = new TEditXCN(requestedBy);
  edRequestedBy->setObjectName("edRequestedBy");
  edRequestedBy->SetHL7Model(&HL7Model);
  edRequestedBy->SetHL7Segment(sORC);
  edRequestedBy->SetHL7Fieldname("Ordering_Provider");
  btnRequestedBy = new TXCNEditButton(requestedBy);
  btnRequestedBy->SetHL7XCNEdit(edRequestedBy);
  requestedRow->addWidget(edRequestedBy, 1);
  requestedRow->addWidget(btnRequestedBy);
  doctorForm->addRow("Requested by:", requestedBy);
  lstCopiesTo = new TFraXCNList(doctors);
  lstCopiesTo->setObjectName("lstCopiesTo");
  lstCopiesTo->SetHL7Model(&HL7Model);
  lstCopiesTo->SetHL7Segment(sOBR);
  lstCopiesTo->SetHL7Fieldname("Result_Copies_To_List");
  doctorForm->addRow("Copies to", lstCopiesTo);
  left->addWidget(doctors);

  auto* details = new QGroupBox(" Order ", this);
  auto* detailGrid = new QGridLayout(details);
  edLabNumber = new QLineEdit(details);
  edLabNumber->setObjectName("edLabNumber");
  cbFinancialClass = new THL7LookupComboBox(details);
  cbFinancialClass->setObjectName("cbFinancialClass");
  cbFinancialClass->AllowBlank = true;
  cbFinancialClass->LoadTable("64");
  edHeight = NewWholeNumberEdit(details, 300);
  edHeight->setObjectName("edHeight");
  edWeight = NewWholeNumberEdit(details, 300);
  edWeight->setObjectName("edWeight");
  edOrderDate = new THL7DateEdit(details);
  edOrderDate->setObjectName("edOrderDate");
  edOrderDate->HL7MinimumMask = "YYYYMMDD";
  detailGrid->addWidget(new QLabel("Lab Number", details), 0, 0);
  detailGrid->addWidget(edLabNumber, 0, 1);
  detailGrid->addWidget(new QLabel("Financial class", details), 0, 2);
  detailGrid->addWidget(cbFinancialClass, 0, 3);
  detailGrid->addWidget(new QLabel("Height (cm)", details), 1, 0);
  detailGrid->addWidget(edHeight, 1, 1);
  detailGrid->addWidget(new QLabel("Weight (kg)", details), 1, 2);
  detailGrid->addWidget(edWeight, 1, 3);
  detailGrid->addWidget(new QLabel("Order date", details), 2, 0);
  detailGrid->addWidget(edOrderDate, 2, 1);
  // Fields are found by their name as text, so the spelling has to match the segment's own:
  // "Priorty" here is the same field that BuildOrder sets with SetPriorty.
  cbUrgent = boundCheck("cbUrgent", "Urgent ...", sOBR, "Priorty", "S", "R");
  cbSpecimenTaken = boundCheck("cbSpecimenTaken", "Specimen taken ...", sOBR, "Specimen_Action_Code", "O", "L");
  cbCervicalSmear = check("cbCervicalSmear", "Cervical smear ...");
  cbPregnant = check("cbPregnant", "Patient pregnant ...");
  // Made in the order they are laid out, so that Tab reads them row by row.
  cbCaution = check("cbCaution", "Caution ...");
  cbFasting = check("cbFasting", "Fasting");
  cbRadiotherapy = check("cbRadiotherapy", "Radiotherapy");
  cbHormoneTherapy = check("cbHormoneTherapy", "Hormone therapy");
  const QCheckBox* boxes[] = {cbUrgent, cbSpecimenTaken, cbCervicalSmear, cbPregnant,
                              cbCaution, cbFasting, cbRadiotherapy, cbHormoneTherapy};
  // Two boxes to a row from row 3, each two columns wide. Index 5, cbFasting, lands in row 3 + 5 /
  // 2 = 5 and column (5 % 2) * 2 = 2. The 8 must follow the length of the array.
  for (int i = 0; i < 8; ++i) detailGrid->addWidget(const_cast<QCheckBox*>(boxes[i]), 3 + i / 2, (i % 2) * 2, 1, 2);
  left->addWidget(details);

  // The tests: the selector, the requested ones and the selected one's
  // date, specimen and site.
  auto* right = new QVBoxLayout;
  columns->addLayout(right, 1);
  edSearch = new TebSelectionEdit(this);
  edSearch->setObjectName("edSearch");
  edSearch->setProperty("qvNotWork", true);
  tcRequests = new QTabBar(this);
  tcRequests->setObjectName("tcRequests");
  // The order of the captions fixes the indexes that TypeOfTab translates and that are stored
  // between sessions. A tab put in the middle would need a change there and would shift the
  // remembered ones.
  for (const char* tab : {"Path", "Common", "Clinical", "X-Ray"}) tcRequests->addTab(tab);
  lbSelector = new THL7RequestSelector(this, data_);
  lbSelector->setObjectName("lbSelector");
  // Searching and browsing the lists is no work to keep.
  lbSelector->setProperty("qvNotWork", true);
  edSearch->SetSelectionBox(lbSelector);
  auto* searchRow = new QHBoxLayout;
  searchRow->addWidget(new QLabel("Search", this));
  searchRow->addWidget(edSearch, 1);
  right->addLayout(searchRow);
  right->addWidget(tcRequests);
  right->addWidget(lbSelector, 2);
  lblNoRequests = new QLabel(
      "No requests to choose from: the laboratory's request codes come from the messaging server, and none has "
      "been had from it yet.",
      this);
  lblNoRequests->setObjectName("lblNoRequests");
  lblNoRequests->setWordWrap(true);
  right->addWidget(lblNoRequests);
  actAdd = new QAction("Add", this);
  actAdd->setObjectName("actAdd");
  actRemove = new QAction("Remove", this);
  actRemove->setObjectName("actRemove");
  auto* moves = new QHBoxLayout;
  for (QAction* action : {actAdd, actRemove}) {
    auto* button = new QToolButton(this);
    // Drops the three letters "act" from the action's name, so actAdd gives btnAdd. Action names
    // here must keep a prefix of that length.
    button->setObjectName(QString("btn") + action->objectName().mid(3));
    button->setDefaultAction(action);
    moves->addWidget(button);
  }
  lblCount = new QLabel(this);
  lblCount->setObjectName("lblCount");
  moves->addStretch(1);
  moves->addWidget(lblCount);
  right->addLayout(moves);
  lbRequested = new QListWidget(this);
  lbRequested->setObjectName("lbRequested");
  right->addWidget(lbRequested, 1);
  auto* testForm = new QFormLayout;
  edTestDate = new THL7DateEdit(this);
  edTestDate->setObjectName("edTestDate");
  edTestDate->HL7MaximumMask = "YYYYMMDDHHMM";
  cbTestSource = new THL7LookupComboBox(this);
  cbTestSource->setObjectName("cbTestSource");
  cbTestSource->AllowBlank = true;
  cbTestSource->LoadTable("70");
  cbTestSite = new THL7LookupComboBox(this);
  cbTestSite->setObjectName("cbTestSite");
  cbTestSite->AllowBlank = true;
  cbTestSite->LoadTable("163");
  testForm->addRow("Test date", edTestDate);
  testForm->addRow("Specimen source", cbTestSource);
  testForm->addRow("Body site", cbTestSite);
  right->addLayout(testForm);

  memNotes = new THL7RichText(this);
  bind(memNotes, memNotes, "memNotes", sOBX, "Freetext_value");
  memNotes->setMaximumHeight(120);
  outer->addWidget(new QLabel("Clinical notes:", this));
  outer->addWidget(memNotes);

  auto* buttons = new QHBoxLayout;
  btnOK = new QPushButton("&OK", this);
  btnOK->setObjectName("btnOK");
  btnOK->setDefault(true);
  btnCancel = new QPushButton("&Cancel", this);
  btnCancel->setObjectName("btnCancel");
  buttons->addStretch(1);
  buttons->addWidget(btnOK);
  buttons->addWidget(btnCancel);
  auto* form = new QVBoxLayout(this);
  QScrollArea* scrolled = InScrollArea(page, this);
  // Not leaked: the filter hands itself to the viewport as its child. It is made after both lists
  // exist, since it takes their pointers.
  new TFitToViewport(scrolled->viewport(), {lbSelector, lbRequested});
  form->addWidget(scrolled, 1);
  form->addLayout(buttons);

  // Events.
  lbSelector->OnRequestMade = [this](QObject*, TCurrentRequestType, const Ref<IRequestItem>& item) { AddTest(item); };
  connect(tcRequests, &QTabBar::currentChanged, this, [this](int tab) { lbSelector->SetDisplayedType(TypeOfTab(tab)); });
  connect(lbSelector->VST()->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] { UpdateActions(); });
  // Refilling the list resets the model, which clears the selection without a selectionChanged
  // signal. Without this connection Add could stay enabled with nothing selected.
  connect(lbSelector->VST()->model(), &QAbstractItemModel::modelReset, this, [this] { UpdateActions(); });
  const auto explainEmpty = [this] { lblNoRequests->setVisible(lbSelector->VST()->model()->rowCount() == 0); };
  connect(lbSelector->VST()->model(), &QAbstractItemModel::modelReset, this, explainEmpty);
  connect(lbSelector->VST()->model(), &QAbstractItemModel::rowsInserted, this, explainEmpty);
  connect(lbSelector->VST()->model(), &QAbstractItemModel::rowsRemoved, this, explainEmpty);
  // The signals report changes only, so the label needs one call for the state the list is in now.
  explainEmpty();
  connect(actAdd, &QAction::triggered, this, Guarded(this, [this] { AddSelected(); }));
  connect(actRemove, &QAction::triggered, this, Guarded(this, [this] { RemoveSelected(); }));
  connect(lbRequested, &QListWidget::itemDoubleClicked, this, Guarded(this, [this] { RemoveSelected(); }));
  connect(lbRequested, &QListWidget::currentRowChanged, this, [this] { RequestSelected(); });
  // textChanged also fires when the code sets the date, which is why TestDateChanged checks
  // showingRequest_.
  connect(edTestDate, &QLineEdit::textChanged, this, [this] { TestDateChanged(); });
  connect(cbTestSource, &QComboBox::currentIndexChanged, this, [this] { TestSourceChanged(); });
  connect(cbTestSite, &QComboBox::currentIndexChanged, this, [this] { TestSiteChanged(); });
  connect(fraPIDEditor->edSurname, &QLineEdit::textChanged, this, [this] { UpdateActions(); });
  connect(fraPIDEditor->edFirstname, &QLineEdit::textChanged, this, [this] { UpdateActions(); });
  // textEdited fires for the user's typing only, so the red mark left by Validate goes at the
  // first correction and not when the code fills a field.
  connect(edLabNumber, &QLineEdit::textEdited, this, [this] { MarkInvalid(edLabNumber, false); });
  connect(edOrderDate, &QLineEdit::textEdited, this, [this] { MarkInvalid(edOrderDate, false); });
  connect(edTestDate, &QLineEdit::textEdited, this, [this] { MarkInvalid(edTestDate, false); });
  const std::pair<QCheckBox*, bool (*)(TfrmEnterLabOrder&)> dialogs[] = {{cbUrgent, EditUrgent},
                                                                         {cbCervicalSmear, EditSmear},
                                                                         {cbPregnant, EditPregnancy},
                                                                         {cbSpecimenTaken, EditSpecimen},
                                                                         {cbCaution, EditCaution}};
  // clicked, unlike toggled, is not sent by setChecked. Values loaded into the bound boxes
  // therefore open no dialog, and neither does DetailsClicked when it takes a tick back.
  for (const auto& [box, edit] : dialogs)
    connect(box, &QCheckBox::clicked, this, Guarded(this, [this, box = box, edit = edit] { DetailsClicked(box, edit); }));
  connect(btnOK, &QPushButton::clicked, this, Guarded(this, [this] { OKAction(); }));
  // Cancel is the user's own choice to drop the order.
  connect(btnCancel, &QPushButton::clicked, this, [this] { QDialog::reject(); });

  // The tab remembered, the first when none is.
  int tab = 0;
  // The stored tab is a convenience, so a store that is missing or fails leaves the first tab and
  // the form opens all the same. A negative stored value is raised to 0.
  if (Ref<IebStore> store = Store()) {
    try {
      TebReadLock<IebStore> lock(*store);
      tab = std::max(0, store->GetFormStorage()->ReadComponentInteger(kTabSetting));
    } catch (const std::exception&) {
      tab = 0;
    }
  }
  // A stored index past the last tab, such as 7 with four tabs, falls back to 0.
  tcRequests->setCurrentIndex(tab < tcRequests->count() ? tab : 0);
  // Needed beside the currentChanged connection: when the remembered tab is the one already
  // current, setCurrentIndex sends no signal and the selector would never be told its type.
  lbSelector->SetDisplayedType(TypeOfTab(tcRequests->currentIndex()));
  RestorePlacement(Store(), *this);
  UpdateActions();
}

// What needs living widgets, the tab index and the placement, is saved first; after that each
// callback into the form is cut. An exception must not leave a destructor, so the store's failures
// are caught.
TfrmEnterLabOrder::~TfrmEnterLabOrder() {
  if (Ref<IebStore> store = Store()) {
    try {
      TebWriteLock<IebStore> lock(*store);
      store->GetFormStorage()->WriteComponentInteger(kTabSetting, tcRequests->currentIndex());
    } catch (const std::exception&) {
      // A tab that cannot be kept does not keep the form open.
    }
  }
  SavePlacement(Store(), *this);
  lbSelector->OnRequestMade = nullptr;
  // The children die after the request list: none may call back into it.
  for (QObject* child : findChildren<QObject*>()) QObject::disconnect(child, nullptr, this, nullptr);
  // Both hooks point into this form, one to its method and one to its error handler, so they are
  // dropped before the members are destroyed.
  HL7Model.BeforeSave = nullptr;
  HL7Model.ErrorHandler = nullptr;
}

void TfrmEnterLabOrder::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // The flag is set in Prepare and not here, so two showings before the event loop runs would
  // queue two calls. Prepare's own test makes the second one do nothing.
  if (prepared_) return;
  lstCopiesTo->SetEditorButtons(ebSimple);
  // After the window is up: the first showing must not wait on the lists.
  QMetaObject::invokeMethod(this, [this] { Prepare(); }, Qt::QueuedConnection);
}

void TfrmEnterLabOrder::Prepare() {
  if (prepared_) return;
  prepared_ = true;
  HL7Model.Load();
  lbSelector->LoadLists();
  // Time counts in days here, so 2.0 / 24.0 is two hours: opened at 10:00, the proposed time is
  // 12:00. With whole numbers 2 / 24 would be 0.
  Urgent.Wanted = Now() + 2.0 / 24.0;
  {
    Ref<IHL7Registrar> registrar = GetHL7Registrar();
    THL7RegistrarLock lock(registrar);
    // The home facility is copied while the registrar is locked, so that Validate and BuildOrder
    // can use facility_ later without holding the lock.
    facility_ = MakeRef<TDefaultHD>();
    CopyHD(registrar->GetHomeFacilityHD(), facility_);
  }
  // Test date and source are filled before any test is chosen, and AddTest copies them into each
  // test that is added.
  edTestDate->SetHL7Value(NowAsHL7TS(kMinute, false));
  cbTestSource->SetSelectedCode(kDefaultSource);
  edOrderDate->SetHL7Value(NowAsHL7TS(kDay, false));
  UpdateActions();
  // Comes last, so that the defaults just filled in belong to the marked state. Marked earlier, an
  // untouched form would ask before closing.
  work_.Mark(*this);
}

// Reached by Esc and the close box. The Cancel button calls QDialog::reject directly and so passes
// by the question.
void TfrmEnterLabOrder::reject() {
  if (AskBeforeDiscarding(*this, work_.Changed(*this), [this] { OKAction(); })) QDialog::reject();
}

// ---- requested tests

void TfrmEnterLabOrder::AddTest(const Ref<IRequestItem>& item) {
  // The new test takes the date and source shown in the editors; a blank editor leaves the item's
  // own value. When Add returns a negative index nothing was added, and neither item nor view is
  // touched.
  const std::string date = edTestDate->GetHL7Value();
  const int at = requests_.Add(item);
  if (at < 0) return;
  if (!date.empty()) item->SetRequestDate(date);
  const std::string source = cbTestSource->GetSelectedCode();
  if (!source.empty()) item->SetSpecimenSource(source);
  ShowRequests();
}

void TfrmEnterLabOrder::AddSelected() {
  if (lbSelector->GetSelectedIndex() >= 0) lbSelector->ChooseSelected();
}

void TfrmEnterLabOrder::RemoveSelected() {
  const int at = SelectedRequest();
  if (at < 0) return;
  requests_.Delete(at);
  ShowRequests();
  // The one before it (none for the first), the first past the end.
  const int next = at - 1 < requests_.Count() ? at - 1 : 0;
  // Runs after ShowRequests has released its flag, so a change of row here does load the newly
  // selected test into the editors. Removing row 2 of three selects row 1; removing row 0 gives
  // -1, no selection, which disables Remove.
  lbRequested->setCurrentRow(next);
  UpdateActions();
}

void TfrmEnterLabOrder::ShowRequests() {
  // Clearing and refilling the list moves its current row and so calls RequestSelected. The flag
  // keeps those passing rows from overwriting the date, source and site in the editors.
  TFlagScope quiet(showingRequest_);
  // Read before clear(), which resets the current row to -1. The row is restored by number, and
  // only if the shorter list still has it.
  const int selected = lbRequested->currentRow();
  lbRequested->clear();
  for (int i = 0; i < requests_.Count(); ++i) {
    const Ref<IRequestItem> item = requests_.Item(i);
    lbRequested->addItem(ToQString(item->GetDescription() + (item->GetDeleted() ? " (Cancelled)" : "")));
  }
  if (selected >= 0 && selected < lbRequested->count()) lbRequested->setCurrentRow(selected);
  lblCount->setText(QString::number(requests_.Count()));
  UpdateActions();
}

// Turns the view's row into an index of requests_, or -1. The check against Count matters while
// the two differ, as between a Delete and the ShowRequests after it.
int TfrmEnterLabOrder::SelectedRequest() const {
  const int row = lbRequested->currentRow();
  return row >= 0 && row < requests_.Count() ? row : -1;
}

// The buttons are updated even while showingRequest_ is set; only the loading of the editors is
// held back.
void TfrmEnterLabOrder::RequestSelected() {
  UpdateActions();
  if (showingRequest_) return;
  const int at = SelectedRequest();
  if (at < 0) return;
  // Filling the editors fires their change signals. Without the flag they would write straight
  // back to the test, replacing a date that has a time zone with the stripped one shown here.
  TFlagScope quiet(showingRequest_);
  const Ref<IRequestItem> item = requests_.Item(at);
  try {
    // The editor shows local time without a zone, and BuildOrder puts the zone on again. A date
    // that cannot be read leaves the editor blank but the test unchanged.
    edTestDate->SetHL7Value(StripTimeZone(item->GetRequestDate()));
  } catch (const std::exception&) {
    edTestDate->clear();
  }
  cbTestSource->SetSelectedCode(item->GetSpecimenSource());
  cbTestSite->SetSelectedCode(item->GetSide());
}

void TfrmEnterLabOrder::TestDateChanged() {
  if (showingRequest_) return;
  const std::string date = edTestDate->GetHL7Value();
  // A blank value is not written, so clearing the editor does not clear the test's date. Validate
  // checks the field's text for that reason.
  if (date.empty()) return;
  // The list's stamp follows the editor even with no test selected, while of the tests already
  // requested only the selected one changes its date.
  requests_.Stamp = date;
  if (const int at = SelectedRequest(); at >= 0) requests_.Item(at)->SetRequestDate(date);
}

// Unlike the date, a blank choice is written too, so a user can take the source off a test again.
// TestSiteChanged works the same way.
void TfrmEnterLabOrder::TestSourceChanged() {
  if (showingRequest_) return;
  if (const int at = SelectedRequest(); at >= 0) requests_.Item(at)->SetSpecimenSource(cbTestSource->GetSelectedCode());
}

void TfrmEnterLabOrder::TestSiteChanged() {
  if (showingRequest_) return;
  if (const int at = SelectedRequest(); at >= 0) requests_.Item(at)->SetSide(cbTestSite->GetSelectedCode());
}

// OK needs a surname, a first name and at least one test. The names are read from the edits and
// not from the model, which does not have them until a save; whatever changes one of these inputs
// must lead back here.
void TfrmEnterLabOrder::UpdateActions() {
  actAdd->setEnabled(lbSelector->GetSelectedIndex() >= 0);
  actRemove->setEnabled(SelectedRequest() >= 0);
  const bool named = !Trim(FromQString(fraPIDEditor->edSurname->text())).empty() &&
                     !Trim(FromQString(fraPIDEditor->edFirstname->text())).empty();
  btnOK->setEnabled(named && requests_.Count() > 0);
}

// ---- the check boxes with a dialog

void TfrmEnterLabOrder::DetailsClicked(QCheckBox* box, bool (*edit)(TfrmEnterLabOrder&)) {
  // Unticking opens nothing and leaves the typed details in the form's record, where
  // WriteOrderDetails ignores them while the box is off. A dialog that is not confirmed takes the
  // tick back.
  if (!box->isChecked()) return;
  if (!edit(*this)) box->setChecked(false);
}

// ---- the order

void TfrmEnterLabOrder::MarkInvalid(QWidget* edit, bool invalid) {
  // An empty style sheet gives the edit its normal look again, so the same call sets and clears
  // the mark.
  edit->setStyleSheet(invalid ? "background-color: #ff8080;" : "");
}

// One press of OK can run this twice, through the saves in Validate and BuildOrder. Lists are
// therefore emptied and refilled, since adding to them would send an entry twice.
void TfrmEnterLabOrder::WriteOrderDetails() {
  Ref<IOBR> obr = HL7Model.GetOBR();
  Ref<IOBROrders> orders = As<IOBROrders>(HL7Model.GetOBRExtension());
  // BeginUpdate and EndUpdate must stay paired: the catch closes the update before passing the
  // exception on, and the normal path closes it after the block.
  orders->BeginUpdate();
  try {
    orders->SetCervicalSmear(cbCervicalSmear->isChecked());
    if (cbCervicalSmear->isChecked()) {
      orders->SetSmearSite(CervicalSmear.Site);
      orders->SetSmearAppearance(CervicalSmear.Appearance);
      orders->SetIUCD(CervicalSmear.IUCD);
      orders->SetAbnormalBleeding(CervicalSmear.AbnormalBleeding);
      orders->SetPostNatal(CervicalSmear.PostNatal);
      orders->SetPostMenopausal(CervicalSmear.PostMenopausal);
    }
    orders->SetPregnant(cbPregnant->isChecked());
    if (cbPregnant->isChecked()) {
      // A blank age is no age; a typed 0 is written.
      if (Pregnancy.GestationalAge) orders->SetGestationalAge(*Pregnancy.GestationalAge);
      orders->SetLNMP(Pregnancy.LNMP);
    }
    orders->SetFasting(cbFasting->isChecked());
    orders->SetRadiotherapy(cbRadiotherapy->isChecked());
    orders->SetHormonalTherapy(cbHormoneTherapy->isChecked());
    const int weight = WholeNumberOf(edWeight), height = WholeNumberOf(edHeight);
    // Nothing typed reads as 0 and is written as blank, which also removes an earlier value: 72
    // becomes "72", 0 becomes "".
    orders->SetWeight(weight > 0 ? std::to_string(weight) : std::string());
    orders->SetHeight(height > 0 ? std::to_string(height) : std::string());
    // The cautions, from nothing each time, as whole items: an other
    // concern typed as "Hepatitis" is kept beside "Hepatitis B", which the
    // extension's substring test would take for it.
    std::vector<std::string> cautions;
    // Skips blanks and repeats, so an other concern typed as "HIV" while HIV is ticked is listed
    // once. The order of the calls is the order in the text.
    auto caution = [&cautions](bool on, const std::string& name) {
      if (!on || name.empty()) return;
      for (const std::string& c : cautions)
        if (SameText(c, name)) return;
      cautions.push_back(name);
    };
    if (cbCaution->isChecked()) {
      caution(Caution.HIV, "HIV");
      caution(Caution.HepatitisB, "Hepatitis B");
      caution(Caution.HepatitisC, "Hepatitis C");
      caution(Caution.Other, Caution.OtherText);
    }
    // Written whether or not the box is ticked, so that a caution from an earlier save does not
    // remain after the user unticks it.
    obr->GetDanger_Code()->SetText(WriteCommaText(cautions));
  } catch (...) {
    orders->EndUpdate();
    throw;
  }
  orders->EndUpdate();

  Ref<IHL7CM_OBR15> specimen = obr->GetSpecimen_Source();
  Ref<IHL7CEList> transport = obr->GetTransport_Logistic_List();
  // Deletes from the end, so the indexes still to come do not shift: with three entries it removes
  // 2, 1, 0. Counting upwards would skip entries.
  for (int i = transport->Count() - 1; i >= 0; --i) transport->Delete(i);
  obr->SetNo_Sample_Containers("");
  CopyCE(nullptr, specimen->GetSpecimenSourceName());
  CopyCE(nullptr, specimen->GetBodySite());
  if (cbSpecimenTaken->isChecked()) {
    // Zero containers means none were given, and the field then stays blank and does not say "0".
    if (Specimen.Containers != 0) obr->SetNo_Sample_Containers(std::to_string(Specimen.Containers));
    if (!Specimen.SourceCode.empty())
      SetCE(specimen->GetSpecimenSourceName(), Specimen.SourceCode, Specimen.SourceText, "HL7");
    if (!Specimen.BodySiteCode.empty())
      SetCE(specimen->GetBodySite(), Specimen.BodySiteCode, Specimen.BodySiteText, "HL7");
    if (!Specimen.Transport.empty()) obr->GetTransport_Logistic(0)->SetText(Specimen.Transport);
  }

  Ref<IHL7XTNList> callbacks = obr->GetOrder_Callback_Phone_No_List();
  for (int i = callbacks->Count() - 1; i >= 0; --i) callbacks->Delete(i);
  if (cbUrgent->isChecked()) {
    const std::string wanted =
        Urgent.ByTime ? "Wanted by: " + FormatDateTimeWith("", Urgent.Wanted, UserDateFormatSettings()) : "";
    // Phone and fax each get an entry of their own type, and the wanted time goes as text into
    // each one used. Without a time limit the text is left alone.
    auto callback = [&](TXTNType type, const std::string& number) {
      Ref<IHL7XTN> xtn = callbacks->ItemOfType(type);
      xtn->SetPhoneNumber(number);
      if (Urgent.ByTime) xtn->SetAnyText(wanted);
    };
    if (Urgent.Phone && !Urgent.PhoneNumber.empty()) callback(xtWorkPhone, Urgent.PhoneNumber);
    if (Urgent.Fax && !Urgent.FaxNumber.empty()) callback(xtWorkFax, Urgent.FaxNumber);
  }
}

bool TfrmEnterLabOrder::Validate() {
  // The bound controls' values reach the model before it is judged.
  HL7Model.Save();
  // Messages of an earlier try are dropped here. The checks below do not stop at the first problem
  // but add to one list, which CheckErrors judges at the end, so the user sees them together.
  RzErrorHandler.Clear();
  const std::string labNumber = Trim(FromQString(edLabNumber->text()));
  if (labNumber.empty()) {
    RzErrorHandler.AddError("Lab Number must be specified", TRzErrorKind::Critical);
    MarkInvalid(edLabNumber, true);
  }
  const Ref<IHL7XCN> doctor = edRequestedBy->GetXCN();
  if (!doctor || Trim(edRequestedBy->Text()).empty())
    RzErrorHandler.AddError("Ordering Provider should be specified", TRzErrorKind::Warning);
  if (requests_.Count() == 0) RzErrorHandler.AddError("Nothing Requested", TRzErrorKind::Validation);
  // Looks at the model and not at the edits, which is why the save has to come first.
  if (!PatientHasName(HL7Model.GetPID()))
    RzErrorHandler.AddError("Patient name is not specified", TRzErrorKind::Validation);
  if (!edOrderDate->ValidateDate(RzErrorHandler)) MarkInvalid(edOrderDate, true);
  // An unreadable test date would go out as the date the field held before.
  if (!edTestDate->ValidateDate(RzErrorHandler)) MarkInvalid(edTestDate, true);
  // A blank number was reported above and is not looked up. The form may have no facility yet, and
  // SetEI reads it without a null check, so an empty one stands in.
  if (!labNumber.empty()) {
    Ref<TDefaultEI> order = MakeRef<TDefaultEI>();
    SetEI(order, AsciiUpper(labNumber), facility_ ? facility_ : Ref<IHL7HD>(MakeRef<TDefaultHD>()));
    THL7SPRCreate call;
    if (call.OrderNumberExists(order, "DEFAULT"))
      RzErrorHandler.AddError("Order Number already exists", TRzErrorKind::Warning);
  }
  return RzErrorHandler.CheckErrors();
}

void TfrmEnterLabOrder::OKAction() {
  // A failed check leaves the form open with its entries and marks. accept comes last, so an
  // exception from BuildOrder also keeps the form from closing as if the order were made.
  if (!Validate()) return;
  BuildOrder();
  accept();
}

void TfrmEnterLabOrder::BuildOrder() {
  HL7Model.Save();
  Ref<IPID> modelPID = HL7Model.GetPID();
  // Identifiers left blank in the editor are taken out before the PID is copied, or they would go
  // out as empty repetitions.
  modelPID->GetInternal_ID_List()->RemoveEmpty();
  // Prepare normally loads the facility. This covers an order built before the form was ever
  // shown, since the order numbers below need it.
  if (!facility_) {
    Ref<IHL7Registrar> registrar = GetHL7Registrar();
    THL7RegistrarLock lock(registrar);
    facility_ = MakeRef<TDefaultHD>();
    CopyHD(registrar->GetHomeFacilityHD(), facility_);
  }

  // Starting from an empty message lets the order be built again without doubling segments. They
  // are added in sending order, for two tests: MSH, PID, PV1, ORC, OBR, OBX, ORC, OBR.
  order_.Clear();
  Ref<IMSH> msh = As<IMSH>(order_.AddSegment("MSH"));
  CopyHD(HL7Model.GetMSH()->GetReceiving_Facility(), msh->GetReceiving_Facility());
  Ref<IHL7CM_MSH9> type = msh->GetMessage_Type();
  type->SetMessageType("ORM");
  type->SetTriggerEvent("O01");
  type->SetMessageStructureID("ORM_O01");
  CopyPID(modelPID, As<IPID>(order_.AddSegment("PID")));
  Ref<IPV1> pv1 = As<IPV1>(order_.AddSegment("PV1"));
  CopyPV1(HL7Model.GetPV1(), pv1);
  const std::string financialClass = cbFinancialClass->GetSelectedCode();
  if (!financialClass.empty()) pv1->GetFinancial_Class(0)->SetFinancialClass(financialClass);

  // Set before the loop, which reads the prefix back as the placer group number, so the tests of
  // this order are tied together by one number.
  if (!requests_.KeepDeleted) requests_.SetNumberPrefix(GetHL7Registrar()->NextOrderNumber());
  const std::string now = NowAsHL7TS(kMinute, true);
  Ref<IORC> modelORC = HL7Model.GetORC();
  // Done once on the model's provider, before the loop copies it into each ORC and from there into
  // the OBR.
  FixXCN(modelORC->GetOrdering_Provider(), "L", false);
  const std::string labNumber = Trim(FromQString(edLabNumber->text()));
  const std::string priority = cbUrgent->isChecked() ? "S" : "R";
  std::string orderDate = edOrderDate->GetHL7Value();
  // A blank order date is allowed and becomes today, so the OBR always gets a requested date.
  if (orderDate.empty()) orderDate = NowAsHL7TS(kDay, true);

  for (int i = 0; i < requests_.Count(); ++i) {
    const Ref<IRequestItem> test = requests_.Item(i);
    Ref<IORC> orc = As<IORC>(order_.AddSegment("ORC"));
    Ref<IOBR> obr = As<IOBR>(order_.AddSegment("OBR"));
    // The clinical notes belong to the whole order, so they go out once, as the OBX after the
    // first OBR; further tests carry no copy.
    if (i == 0) {
      Ref<IOBX> obx = As<IOBX>(order_.AddSegment("OBX"));
      CopyOBX(HL7Model.GetOBX(), obx);
      obx->SetSet_ID("1");
      obx->SetValue_Type("FT");
      SetCE(obx->GetObservation_Identifier(), "11492-6", "History and Physical Notes", "LN");
      obx->SetObserv_Results_Status("F");
      obx->SetDate_Of_Observation(now);
    }
    // The copy comes before the setters below: it brings what all tests share, and copying later
    // would overwrite this test's control code, numbers and dates.
    CopyORC(modelORC, orc);
    orc->SetOrder_Control(test->GetDeleted() ? "CA" : "NW");
    SetEI(orc->GetPlacer_Order_Number(), test->GetRequestNumber(), facility_);
    SetEI(orc->GetFiller_Order_Number(), labNumber, facility_);
    SetEI(orc->GetPlacer_Group_Number(), requests_.NumberPrefix(), facility_);
    orc->SetDate_Of_Transaction(now);
    // The test's own date, with the local zone added, goes into the ORC; the date of the whole
    // order goes into the OBR below.
    orc->SetOrder_Effective_Date(AddLocalTimeZone(test->GetRequestDate()));

    CopyOBR(HL7Model.GetOBR(), obr);
    // Numbered from 1 across the message, so the test at index 0 is "1".
    obr->SetSet_ID(std::to_string(i + 1));
    // Both numbers are copied from the ORC and not built again, so that the ORC and OBR of a test
    // cannot disagree.
    CopyEI(orc->GetPlacer_Order_Number(), obr->GetPlacer_Order_No());
    CopyEI(orc->GetFiller_Order_Number(), obr->GetFiller_Order_No());
    SetCE(obr->GetUniversal_Service_ID(), test->GetCode(), test->GetDescription(), test->GetCodingSystem());
    obr->SetPriorty(priority);
    // Priority and date are each written in two places of the OBR, its own field and the first
    // quantity/timing entry, and the two must be kept the same.
    obr->GetQuantity_Timing(0)->SetPriority(priority);
    obr->SetRequested_Date(orderDate);
    obr->GetQuantity_Timing(0)->SetStartDate(orderDate);
    Ref<IHL7CM_OBR15> specimen = obr->GetSpecimen_Source();
    // A source chosen for this test takes the place of the identifier copied from the form's
    // specimen details; with none chosen, that one stays.
    if (const std::string source = test->GetSpecimenSource(); !source.empty()) {
      specimen->GetSpecimenSourceName()->SetIdentifier(source);
      specimen->GetSpecimenSourceName()->SetNameOfCodingSystem("HL70070");
    }
    if (const std::string site = test->GetSide(); !site.empty()) {
      std::string text, system;
      // The test keeps only the code of its site; the wording and coding system come from table
      // 163, the one cbTestSite was loaded from.
      GetHL7LookupTables()->FindCode("163", site, text, system);
      SetCE(specimen->GetSiteModifier(), site, text, system);
    }
    CopyXCN(orc->GetOrdering_Provider(), obr->GetOrdering_Provider(0));
  }
  // Taken once the last segment is complete: later changes to order_ would not show in the stored
  // text.
  messageText_ = order_.GetMessageText();
}

// Runs the form modally over the active window. On cancel, or when no message was built, it
// returns false and leaves result as the caller had it.
bool EnterLabOrder(std::string& result) {
  TfrmEnterLabOrder form(QApplication::activeWindow());
  form.HL7Model.Load();
  if (RunDataTypeDialog(form) != QDialog::Accepted || form.MessageText().empty()) return false;
  result = form.MessageText();
  return true;
}

}  // namespace qv
