/*
 * Runs a modal data entry dialog over an archetype editor box and turns the confirmed entry into
 * an HL7 message. Both entry functions follow one path: create the form, hand it the model and the
 * listed archetypes, send set-up commands to the root panel, restore and fit the window, then run
 * it. On OK the root panel validates first; after acceptance a result builder collects the panels'
 * values, details from the params are laid over them, and the build writes into the params'
 * holder. A timer keeps the OK action in step with the controller's modified flag.
 */
#include "forms/ui/archetyped_editor_form.h"

#include <QAction>
#include <QApplication>
#include <QScreen>
#include <QScrollBar>
#include <QStatusBar>
#include <QVBoxLayout>
#include <algorithm>

#include "config/framework_config.h"
#include "editing/ui/data_type_dialog.h"
#include "forms/ui/container_panels.h"
#include "framework/framework.h"
#include "framework/ui/eb_buttons.h"
#include "framework/ui/placed_window.h"
#include "gello/bindings/ocl_patient.h"
#include "hl7/hl7_copy.h"
#include "hl7/hl7_routines.h"
#include "platform/ui/qt_text.h"

namespace qv {

TfrmArchetypedEditor::TfrmArchetypedEditor(QWidget* parent) : QDialog(parent) {
  setObjectName("frmArchetypedEditor");
  setWindowTitle("Data Entry");
  setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowSystemMenuHint);
  setSizeGripEnabled(true);
  resize(640, 480);

  box_ = new TQvArchetypeEditorBox(this);
  box_->setObjectName("QvArchetypeEditorBox");
  box_->setBackgroundRole(QPalette::Base);
  // The frame controller's focus colour: the desktop's tool-tip paper.
  box_->GetController()->SetFocusColour(QApplication::palette().color(QPalette::ToolTipBase));

  actOK_ = new QAction("&OK", this);
  actOK_->setObjectName("actOK");
  actCancel_ = new QAction("&Cancel", this);
  actCancel_->setObjectName("actCancel");
  connect(actOK_, &QAction::triggered, this, [this] { OKExecute(); });
  connect(actCancel_, &QAction::triggered, this, [this] { CancelExecute(); });

  memHelp_ = new QPlainTextEdit(this);
  memHelp_->setObjectName("memHelp");
  memHelp_->setReadOnly(true);
  memHelp_->setFixedHeight(60);

  auto* bar = new QStatusBar(this);
  bar->setObjectName("StatusBar");
  bar->setSizeGripEnabled(false);
  statusPane_ = new QLabel(bar);
  statusPane_->setObjectName("RzStatusPane1");
  bar->addWidget(statusPane_, 1);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(box_, 1);
  layout->addWidget(memHelp_);
  // The bar's buttons run the actions, which close only a modal form.
  buttons_ = AddOKCancelBar(this, layout, [this] { actOK_->trigger(); });
  buttons_->OnCancelButtonClick = [this](TebButtons*) { actCancel_->trigger(); };
  buttons_->setFixedHeight(41);
  buttons_->btnOKButton()->setText(actOK_->text());
  buttons_->btnCancel()->setText(actCancel_->text());
  // The bar's button is not created from the action, so its enabled state is copied over whenever
  // the action changes; UpdateActions then needs to touch the action alone.
  connect(actOK_, &QAction::changed, this, [this] { buttons_->btnOKButton()->setEnabled(actOK_->isEnabled()); });
  layout->addWidget(bar);

  errorHandler_.Caption = "Validation";
  errorHandler_.OKCaption = "OK";
  errorHandler_.CancelCaption = "Cancel";
  errorHandler_.ProceedCaption = "Proceed";

  // The callback is in place before the client goes active, so a status text cannot arrive without
  // a receiver.
  statusClient_.OnNewStatusText = [this](TObject*, const std::string& text, int32_t panel) {
    NewStatusText(text, panel);
  };
  statusClient_.SetActive(true);

  // What the actions' update did at idle time.
  update_ = new QTimer(this);
  update_->setInterval(100);
  connect(update_, &QTimer::timeout, this, [this] { UpdateActions(); });
  update_->start();
  // Sets the state at once, so that OK does not stand enabled until the first tick 100 ms later.
  UpdateActions();
}

TfrmArchetypedEditor::~TfrmArchetypedEditor() {
  // Stops the status texts before members and child widgets go, since the callback writes to
  // statusPane_ and memHelp_.
  statusClient_.SetActive(false);
  SavePlacement(GetFramework()->GetStore(), *this);
}

void TfrmArchetypedEditor::SetModel(const Ref<IOCLModel>& model) { box_->GetController()->SetOCLModel(model); }

void TfrmArchetypedEditor::AddCollection(const Ref<IArchetypeCollection>& collection) {
  collections_.push_back(collection);
}

// Example: a root panel 300 high with a minimum of 500 wants max(500, 450) = 500, and a screen of
// 1080 allows 1030, so 500 stands. On a screen of 480 the limit of 430 wins over the minimum.
void TfrmArchetypedEditor::FitHeight(int screenHeight, int minimum) {
  const int wanted = std::max(minimum, box_->GetRootPanel()->height() + 150);
  resize(width(), std::min(screenHeight - 50, wanted));
}

// A window that is already wide enough keeps its width. The wanted width adds the vertical scroll
// bar and both frame edges to the root's minimum, so the widest row still fits when the bar
// appears.
void TfrmArchetypedEditor::FitWidth(int screenWidth) {
  TRootArchetypePanel* root = box_->GetRootPanel();
  root->SyncControls();
  const int wanted = root->minimumWidth() + box_->verticalScrollBar()->sizeHint().width() + 2 * box_->frameWidth();
  if (wanted > width()) resize(std::min(screenWidth, wanted), height());
}

void TfrmArchetypedEditor::showEvent(QShowEvent* event) {
  // The modified flag may have changed since the last tick, so OK is brought up to date before the
  // form appears.
  UpdateActions();
  QDialog::showEvent(event);
}

void TfrmArchetypedEditor::UpdateActions() { actOK_->setEnabled(box_->GetController()->GetModified()); }

void TfrmArchetypedEditor::OKExecute() {
  // Findings of an earlier attempt are dropped first, or they would be counted again with the new
  // ones.
  errorHandler_.Clear();
  box_->GetRootPanel()->Command(pcValidate, "", 0, "", &errorHandler_);
  // The handler shows what it found; the form stays open unless the user
  // proceeds past warnings.
  if (!errorHandler_.CheckErrors()) return;
  if (Modal) accept();
}

void TfrmArchetypedEditor::CancelExecute() {
  if (Modal) reject();
}

// Panels 26 and 32 share the status line and 28 fills the help memo; texts for other panel numbers
// are dropped.
void TfrmArchetypedEditor::NewStatusText(const std::string& text, int32_t panel) {
  if (panel == 26 || panel == 32) statusPane_->setText(ToQString(text));
  else if (panel == 28) memHelp_->setPlainText(ToQString(text));
}

namespace {

// Without a primary screen 768 is assumed, so FitHeight still gets a workable number.
int ScreenHeight() {
  QScreen* screen = QGuiApplication::primaryScreen();
  return screen ? screen->size().height() : 768;
}

// Takes the available width, which leaves out docked bars, while the height above is the full
// screen and FitHeight keeps 50 back from it.
int ScreenWidth() {
  QScreen* screen = QGuiApplication::primaryScreen();
  return screen ? screen->availableGeometry().width() : 1024;
}

// What both entry points do before the form is shown: the model, the
// archetypes of the params' list that the collection holds, the frame
// controller and the host's command.
Ref<IOCLModel> Prepare(TfrmArchetypedEditor& form, const Ref<IArchetypedEditingParams>& params) {
  // Has to be set before exec(): with the flag off, neither the OK nor the Cancel action would end
  // the modal loop.
  form.Modal = true;
  // The result may be null, which PatientPID tests for.
  Ref<IOCLModel> model = Supports<IOCLModel>(params->GetEMR());
  form.SetModel(model);
  return model;
}

void AddListed(TfrmArchetypedEditor& form, const Ref<IArchetypedEditingParams>& params,
               const Ref<IArchetypeCollection>& collection) {
  form.AddCollection(collection);
  if (!collection) return;
  // Archetypes are added in the order of the params' list; an id that the collection does not hold
  // is skipped without a message.
  for (const std::string& id : params->GetLines()) {
    const int index = collection->IndexOfID(id);
    if (index >= 0) form.QvArchetypeEditorBox()->AddArchetype(collection, index);
  }
}

// Answers null at the first missing link (model, patient or PID), so callers can fetch and test in
// one condition.
Ref<IPID> PatientPID(const Ref<IOCLModel>& model) {
  if (!model || !model->HasPatient()) return nullptr;
  Ref<IOCLPatient> patient = model->GetPatient();
  return patient ? patient->GetPID() : nullptr;
}

bool HasText(const Ref<IHL7CE>& ce) { return ce && !ce->GetText().empty(); }

}  // namespace

// Cancel returns before a builder exists, which is what leaves the holder untouched. After OK the
// panels write first, then the PID and report type are set on the builder's model and so win over
// earlier content. Build comes last because it carries the finished model into the holder, which
// the params must supply, as it is dereferenced without a test.
bool EditArchetypedResult(const Ref<IArchetypedEditingParams>& params) {
  TfrmArchetypedEditor form(QApplication::activeWindow());
  const Ref<IOCLModel> model = Prepare(form, params);
  const Ref<IArchetypeCollection> collection = params->GetArchetypes();
  AddListed(form, params, collection);
  TRootArchetypePanel* root = form.QvArchetypeEditorBox()->GetRootPanel();
  root->Command(pcFrameController, "", 0, "");
  if (!params->GetFlag()) root->Command(pcHostCommand, "GLIF", 0, "");
  root->Command(pcText, "CLEAR_TOOLS", 0, "");
  RestorePlacement(GetFramework()->GetStore(), form);
  // The fit follows the restore, so the height worked out for these archetypes wins over whatever
  // height the restore set.
  form.FitHeight(ScreenHeight(), 0);
  form.FitWidth(ScreenWidth());
  if (form.exec() != QDialog::Accepted) return false;

  Ref<THL7ResultBuilder> builder = MakeRef<THL7ResultBuilder>(collection, 0, 4);
  builder->SetUseFullPath(GetFrameworkConfig()->GetArchetypeConfig()->GetUseFullPath());
  form.QvArchetypeEditorBox()->WriteHL7(*builder, "");
  if (Ref<IPID> pid = PatientPID(model)) builder->GetModel().SetPID(pid);
  if (HasText(params->GetReportType())) builder->GetModel().GetOBR()->SetUniversal_Service_ID(params->GetReportType());
  builder->Build(*params->GetMessage());
  return true;
}

bool EditArchetypedObservations(const Ref<IArchetypedEditingParams>& params) {
  TfrmArchetypedEditor form(QApplication::activeWindow());
  const Ref<IOCLModel> model = Prepare(form, params);
  const Ref<IHL7CE> report = params->GetReportType();
  if (HasText(report)) {
    std::string caption = "Creating " + report->GetText();
    if (Ref<IPID> pid = PatientPID(model))
      if (pid->GetPatient_NameCount() > 0 && !pid->GetPatient_Name(0)->GetFamilyName().empty())
        caption += " for " + XPNToDisplayText(pid->GetPatient_Name(0));
    form.setWindowTitle(ToQString(caption));
  }
  const Ref<IArchetypeCollection> collection = params->GetArchetypes();
  AddListed(form, params, collection);
  TQvArchetypeEditorBox* box = form.QvArchetypeEditorBox();
  TRootArchetypePanel* root = box->GetRootPanel();
  root->Command(pcFrameController, "", 0, "");
  root->Command(pcHostCommand, "GLIF", 0, "");
  root->Command(pcText, "CLEAR_TOOLS", 0, "");
  if (Ref<IOCLSequence> values = params->GetValues()) {
    root->Command(pcSetBusy, "", 0, "");
    for (int i = 0; i < values->Count(); ++i)
      box->LoadObservation(Supports<IOCLObservation>(values->Element(i)), false);
    // Existing data may be confirmed as it stands.
    box->GetController()->SetModified(true);
  }
  // Comes after the loop above, so the recalculation sees the loaded observations.
  root->Command(pcRecalculate, "FORCECALCULATE", 0, "");
  RestorePlacement(GetFramework()->GetStore(), form);
  form.FitHeight(ScreenHeight(), 500);
  form.FitWidth(ScreenWidth());
  if (form.exec() != QDialog::Accepted) return false;

  Ref<THL7ResultBuilder> builder = MakeRef<THL7ResultBuilder>(collection, 0, 4);
  builder->SetUseFullPath(false);
  box->WriteHL7(*builder, "");
  THL7EditingModel& m = builder->GetModel();
  if (Ref<IOBR> obr = params->GetOrderOBR()) {
    // The order's OBR takes the place of the model's own, so it has to come before the setters
    // below; put in later, it would discard the service ID, filler number, provider and status
    // they write. The placer number is then blanked, so the result does not carry the order's.
    m.SetOBR(obr);
    m.GetOBR()->GetPlacer_Order_No()->SetEntityIdentifier("");
  }
  if (Ref<IPID> pid = PatientPID(model)) m.SetPID(pid);
  if (HasText(report)) m.GetOBR()->SetUniversal_Service_ID(report);
  if (!params->GetOrderCode().empty()) m.GetOrderNumbers()->SetCode(params->GetOrderCode());
  // HL7 has a filler order number and an ordering provider in both ORC and OBR, so these two
  // blocks write both segments and keep them in agreement.
  if (!params->GetFillerOrderNumber().empty()) {
    m.GetOBR()->GetFiller_Order_No()->SetEntityIdentifier(params->GetFillerOrderNumber());
    m.GetORC()->GetFiller_Order_Number()->SetEntityIdentifier(params->GetFillerOrderNumber());
  }
  if (Ref<IHL7XCN> provider = params->GetOrderingProvider()) {
    m.GetORC()->SetOrdering_Provider(provider);
    m.GetOBR()->SetOrdering_Provider(0, provider);
  }
  if (Ref<IHL7XCNList> copies = params->GetCopiesTo()) CopyXCNList(copies, m.GetOBR()->GetResult_Copies_To_List());
  if (!params->GetServiceSection().empty()) m.GetOBR()->SetDiagnostic_Serv_Sect_ID(params->GetServiceSection());
  if (Ref<IHL7XCN> interpreter = params->GetInterpreter())
    m.GetOBR()->GetPrincipal_Result_Interpreter()->SetName(interpreter);
  // Set without a test for empty, unlike the optional fields around it: the params' status
  // replaces the model's in either case.
  m.GetOBR()->SetResult_Status(params->GetResultStatus());
  if (!params->GetObservationDate().empty()) m.GetOBR()->SetObservation_Date(params->GetObservationDate());
  THL7ComboBase& holder = *params->GetMessage();
  builder->Build(holder);
  // Works on the built message, after the panels have put their own statuses into the OBX
  // segments. Segments of other kinds are passed over, and with "C" the panels' statuses stand.
  if (params->GetResultStatus() != "C") {
    THL7MsgTranslator& message = holder.GetHL7Decoder();
    for (int i = 0; i < message.GetSegmentCount(); ++i)
      if (Ref<IOBX> obx = Supports<IOBX>(message.GetSegment(i))) obx->SetObserv_Results_Status("F");
  }
  return true;
}

}  // namespace qv
