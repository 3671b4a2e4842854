/*
 * Builds the dialog that shows one archetype, or the data read from an HL7 message, as a form in
 * an editor box, and runs it modally. Both entry functions keep one order: construct the form on
 * the stack, give the box's controller its model, load the box, send commands to its root panel,
 * widen the window, then call exec. While the dialog is shown, a status client feeds text into the
 * read-only memo below the box.
 */
#include "app/archetype_preview_form.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QScreen>
#include <QScrollBar>
#include <algorithm>
#include <QVBoxLayout>

#include "forms/archetype_hl7_reader.h"
#include "forms/ui/container_panels.h"
#include "forms/ui/qv_archetype_editor_box.h"
#include "framework/framework.h"
#include "framework/ui/eb_buttons.h"
#include "gello/bindings/ocl_model.h"
#include "hl7/hl7_combo_base.h"
#include "platform/ui/qt_text.h"

namespace qv {

TfrmArchetypePreview::TfrmArchetypePreview(QWidget* parent) : QDialog(parent) {
  setObjectName("frmArchetypePreview");
  setWindowTitle("Preview Archetype");
  resize(800, 600);

  box_ = new TQvArchetypeEditorBox(this);
  box_->setObjectName("QvArchetypeEditorBox1");
  memHelp_ = new QPlainTextEdit(this);
  memHelp_->setObjectName("memHelp");
  memHelp_->setReadOnly(true);
  memHelp_->setFixedHeight(60);

  auto* pane = new QWidget(this);
  auto* row = new QHBoxLayout(pane);
  row->setContentsMargins(8, 0, 0, 0);
  addArchetype_ = new QPushButton("Add Archetype", pane);
  addArchetype_->setObjectName("btnAddArchetype");
  validate_ = new QPushButton("Validate", pane);
  validate_->setObjectName("btnValidate");
  useFullPath_ = new QCheckBox("Use Full Path", pane);
  useFullPath_->setObjectName("cbUseFullPath");
  useRPSegments_ = new QCheckBox("Use RP Segments", pane);
  useRPSegments_->setObjectName("cbUseRPSegments");
  buttons_ = new TebButtons(pane);
  buttons_->setObjectName("ebButtons1");
  buttons_->setFixedHeight(41);
  buttons_->SetOKButton(true);
  buttons_->OnOKButtonClick = [this](TebButtons*) { accept(); };
  for (QWidget* w : std::initializer_list<QWidget*>{addArchetype_, validate_, useFullPath_, useRPSegments_})
    row->addWidget(w);
  row->addWidget(buttons_, 1);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(box_, 1);
  layout->addWidget(memHelp_);
  layout->addWidget(pane);

  // Texts for panels other than 28 are dropped. The lambda writes through this into memHelp_, so
  // it must not run once the widgets are gone.
  statusClient_.OnNewStatusText = [this](TObject*, const std::string& text, int32_t panel) {
    if (panel == 28) memHelp_->setPlainText(ToQString(text));
  };
}

// The QDialog base deletes the child widgets after this body has run, so the client is deactivated
// while memHelp_ still exists for its callback.
TfrmArchetypePreview::~TfrmArchetypePreview() { statusClient_.SetActive(false); }

void TfrmArchetypePreview::showEvent(QShowEvent* event) {
  // Only OK is offered: the preview writes nothing.
  buttons_->SetCancelButton(false);
  buttons_->SetAddButton(false);
  buttons_->SetDeleteButton(false);
  for (QWidget* w : std::initializer_list<QWidget*>{addArchetype_, validate_, useFullPath_, useRPSegments_})
    w->hide();
  // Activation waits for the show, which comes after the entry functions have loaded and sized the
  // form.
  statusClient_.SetActive(true);
  QDialog::showEvent(event);
}

namespace {

// As wide as the form's rows need (a long unit, range or order name), as far
// as the screen allows; past that the form scrolls sideways.
void FitToRows(TfrmArchetypePreview& form) {
  TQvArchetypeEditorBox* box = form.QvArchetypeEditorBox1();
  TRootArchetypePanel* root = box->GetRootPanel();
  root->SyncControls();
  // The minimum width is read only after SyncControls; the scroll bar and both frame edges are
  // added because they take width from the rows.
  const int wanted = root->minimumWidth() + box->verticalScrollBar()->sizeHint().width() + 2 * box->frameWidth();
  int most = wanted;
  if (QScreen* screen = form.screen()) most = screen->availableGeometry().width() - 40;
  // The window only grows, and only in width. Wanted 1200 on a 1024-wide screen gives most = 984,
  // so an 800-wide form becomes 984; wanted 700 leaves it at 800. The inner max keeps a form
  // already wider than the limit from shrinking.
  if (wanted > form.width()) form.resize(std::min(wanted, std::max(most, form.width())), form.height());
}

}  // namespace

void PreviewArchetype(const Ref<IArchetypeCollection>& collection, int index, const Ref<IOCLModel>& model) {
  TfrmArchetypePreview form(QApplication::activeWindow());
  TQvArchetypeEditorBox* box = form.QvArchetypeEditorBox1();
  box->GetController()->SetOCLModel(model);
  box->AddArchetype(collection, index);
  box->GetRootPanel()->Command(pcFrameController, "", 0, "");
  box->GetRootPanel()->Command(pcHostCommand, "GLIF", 0, "");
  FitToRows(form);
  form.exec();
}

void PreviewMessage(const std::string& messageText) {
  THL7ComboBase message;
  message.SetMessageText(messageText);
  Ref<IArchetypedMessageReader> reader = CreateArchetypedMessageReader();
  reader->ReadTranslator(message.GetHL7Decoder());
  TfrmArchetypePreview form(QApplication::activeWindow());
  TQvArchetypeEditorBox* box = form.QvArchetypeEditorBox1();
  box->GetController()->SetOCLModel(MakeRef<TOCLModel>());
  // The structure text is only logged, so a std::exception raised while making or logging it is
  // swallowed and the preview still opens.
  try {
    GetFramework()->GetLog()->LogMessage(3, "Reader Structure", reader->GetStructureText());
  } catch (const std::exception&) {
  }
  box->LoadFromReader(reader);
  box->GetRootPanel()->Command(pcFrameController, "", 0, "");
  FitToRows(form);
  form.exec();
}

}  // namespace qv
