/*
 * Shows an archetype as an HTML page in a dialog, with a line of tools for hiding one element by
 * its id and for reloading the view. The active model and the page both receive the archetype,
 * then the page is attached to the viewer and a reload displays it. Toggling edits the style
 * attribute in the page's own document and reloads the viewer. Links raised by the viewer are
 * listed in the memo.
 */
#include "forms/ui/archetyped_html_form.h"

#include <QAction>
#include <QApplication>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QMenuBar>
#include <QPushButton>
#include <QVBoxLayout>

#include "framework/framework.h"
#include "framework/ui/placed_window.h"
#include "platform/ui/qt_text.h"
#include "report/ui/html_view.h"

namespace qv {

// The page is built from activeModel_, which works because the class declares activeModel_ before
// page_; members are initialised in declaration order, so swapping the two would hand the page an
// unset pointer.
TfrmArchetypedHTML::TfrmArchetypedHTML(QWidget* parent)
    : QDialog(parent),
      activeModel_(new TQvLocalActiveModel(this)),
      page_(MakeRef<TArchetypeHTMLPage>(activeModel_)),
      viewer_(new THtmlView(this)),
      edID_(new QLineEdit(this)),
      memo_(new QPlainTextEdit(this)),
      actCancel_(new QAction("&Cancel", this)) {
  setObjectName("frmArchetypedHTML");
  setWindowTitle("Preview as HTML");
  auto* layout = new QVBoxLayout(this);
  auto* menu = new QMenuBar(this);
  QMenu* file = menu->addMenu("File");
  QAction* exit = file->addAction("Exit without saving");
  connect(exit, &QAction::triggered, actCancel_, &QAction::trigger);
  connect(actCancel_, &QAction::triggered, this, &QDialog::reject);
  layout->setMenuBar(menu);
  viewer_->setObjectName("HTMLViewer");
  layout->addWidget(viewer_, 1);
  memo_->setObjectName("RzMemo1");
  memo_->setReadOnly(true);
  memo_->setMaximumHeight(80);
  layout->addWidget(memo_);
  auto* bar = new QHBoxLayout;
  edID_->setObjectName("edID");
  bar->addWidget(edID_);
  auto* toggle = new QPushButton("Toggle ID Visibility", this);
  toggle->setObjectName("RzButton1");
  auto* reload = new QPushButton("Reload HTML", this);
  reload->setObjectName("RzButton2");
  bar->addWidget(toggle);
  bar->addWidget(reload);
  auto* buttons = new QDialogButtonBox(this);
  buttons->setObjectName("RzDialogButtons1");
  buttons->addButton("OK", QDialogButtonBox::AcceptRole);
  buttons->addButton("Cancel", QDialogButtonBox::RejectRole);
  buttons->addButton("&Help", QDialogButtonBox::HelpRole);
  bar->addWidget(buttons);
  layout->addLayout(bar);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  connect(toggle, &QPushButton::clicked, this, &TfrmArchetypedHTML::ToggleIDVisibility);
  connect(reload, &QPushButton::clicked, this, &TfrmArchetypedHTML::ReloadHTML);
  connect(viewer_, &THtmlView::LinkAction, this,
          [this](const QString& link) { memo_->appendPlainText("Link: " + link); });
  viewer_->SetPage(page_);
  // Tab as the window reads: the page, the memo, the id line and its
  // buttons.
  setTabOrder(viewer_, memo_);
  setTabOrder(memo_, edID_);
  setTabOrder(edID_, toggle);
  resize(800, 600);
  RestorePlacement(GetFramework()->GetStore(), *this);
}

TfrmArchetypedHTML::~TfrmArchetypedHTML() {
  SavePlacement(GetFramework()->GetStore(), *this);
  // The viewer's controls go before the page that maps them.
  viewer_->SetPage(nullptr);
}

void TfrmArchetypedHTML::ShowArchetype(const Ref<IArchetypeCollection>& Collection, int32_t Index) {
  // The page was built on this model, so both must get the same collection and index. The reload
  // waits until the page has its archetype and its viewer.
  activeModel_->SetCollection(Collection, Index);
  page_->ShowArchetype(Collection, Index);
  page_->AttachViewer(viewer_);
  viewer_->Reload();
}

void TfrmArchetypedHTML::ToggleIDVisibility() {
  TXMLNode* root = page_->Document().GetRoot();
  TXMLNode* node = nullptr;
  // Without a document, or with an id that matches no element, the click does nothing.
  if (!root || !root->FindByID(FromQString(edID_->text()), node) || !node) return;
  const std::string style = node->GetAttribute("style");
  // Hidden means exactly this text without a blank, the form that the hiding branch below writes.
  const bool hidden = style.find("display:none") != std::string::npos;
  if (hidden) {
    std::string shown = style;
    const size_t at = shown.find("display:none");
    // Cuts the 12 characters of "display:none" and a semicolon straight after them.
    // "display:none;color:red" loses 13 and leaves "color:red"; a bare "display:none" loses 12,
    // and the emptied attribute is then removed altogether.
    shown.erase(at, shown.size() > at + 12 && shown[at + 12] == ';' ? 13 : 12);
    if (shown.empty())
      node->Attributes()->Remove("style");
    else
      node->SetAttribute("style", shown);
  } else {
    // Put in front with its own semicolon, so the old style stays whole behind it and the branch
    // above can restore it.
    node->SetAttribute("style", "display:none;" + style);
  }
  viewer_->Reload();
}

void TfrmArchetypedHTML::ReloadHTML() { viewer_->Reload(); }

bool ShowArchetypedHTML(const Ref<IArchetypeCollection>& Collection, int32_t Index, THL7ComboBase*) {
  TfrmArchetypedHTML form(QApplication::activeWindow());
  form.ShowArchetype(Collection, Index);
  return form.exec() == QDialog::Accepted;
}

}  // namespace qv
