/*
 * Runs a wizard dialog whose pages are registered by class name and created when first shown.
 * TWizardItemList decides which page comes next and keeps the history, TWizardItem owns the frame
 * of one page, and TfrmWizardContainer supplies the window, the buttons and the reporting of
 * errors. A button click goes from the container to GoNext or GoBack, which hides the current page
 * and shows the target through GoToPage. Pages steer this through the shared controller, above all
 * with NextPageKey. Index -1 stands for the null page, shown when there is no page to go to.
 */
#include "config_ui/wizard.h"
#include "config_ui/page_action.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>
#include <stdexcept>

#include "framework/registrar.h"
#include "platform/class_registry.h"
#include "platform/sys_exceptions.h"
#include "platform/text_case.h"
#include "platform/ui/qt_text.h"

namespace qv {
namespace {

struct WizardClass {
  std::string name;
  TWizardFrameFactory factory;
};
// The vector lives inside the function so that it exists on first use. Registrations run during
// static initialisation, where the order between source files is not fixed.
std::vector<WizardClass>& WizardClasses() {
  static std::vector<WizardClass> classes;
  return classes;
}
const bool kNull = (RegisterWizardFrameClass("TfraNullWizard", [] { return new TfraNullWizard; }), true);
const TClassRegistration<TWizardItemList> kClass("TWizardItemList");
const bool kRegistered =
    (Registrar().RegisterImplementation("IEditWizard", "TWizardItemList", "ANY", ckInterfacedObject), true);

}  // namespace

void RegisterWizardFrameClass(const std::string& className, TWizardFrameFactory factory) {
  // The first registration of a name wins, and a later one is ignored. EnsureCreated relies on
  // this: its loop does not stop at a match, so a second entry would create a second frame.
  for (const auto& c : WizardClasses())
    if (SameText(c.name, className)) return;
  WizardClasses().push_back({className, std::move(factory)});
}

// Page items.

void TWizardItem::Attach(QWidget* panel, TWizardController* controller, TObject* server) {
  // Only stores the pointers. It has to run before the first Show, because EnsureCreated takes the
  // parent, the controller and the server from here.
  hostPanel_ = panel;
  controller_ = controller;
  server_ = server;
}

void TWizardItem::EnsureCreated() {
  if (frame_) return;
  QWidget* frame = nullptr;
  for (const auto& c : WizardClasses())
    if (SameText(c.name, FrameClassName)) frame = c.factory();
  Assert(frame != nullptr, "Class " + FrameClassName + " not found");
  frame_ = frame;
  frame->setParent(hostPanel_);
  // Centres the frame across the panel: 300 in 400 wide starts at x = 50, and a frame wider than
  // the panel starts at 0.
  frame->move(std::max(0, (hostPanel_->width() - frame->width()) / 2), frame->y());
  frame->hide();
  editor_ = dynamic_cast<IWizardEditor*>(frame);
  if (!editor_) throw std::runtime_error("IWizardEditor interface not supported by " + FrameClassName);
  editor_->SetEditedFramework(Framework);
  editor_->SetController(controller_);
  editor_->SetServer(server_);
}

IWizardEditor* TWizardItem::Editor() {
  EnsureCreated();
  return editor_;
}

void TWizardItem::Show() {
  EnsureCreated();
  editor_->Enter();
  frame_->show();
}

void TWizardItem::Hide() {
  if (!frame_ || !editor_) return;
  // Leave comes before hide, so a page that throws there stays visible, and GoNext or GoBack stops
  // before the index changes.
  editor_->Leave();
  frame_->hide();
}

// Forgets the editor first, since it points into the frame being deleted. A later Show then
// creates a new frame.
void TWizardItem::Release() {
  editor_ = nullptr;
  delete frame_.data();
  frame_ = nullptr;
}

// The wizard.

TWizardItemList::TWizardItemList() : TWizardItemList(Ref<IFramework>()) {}

TWizardItemList::TWizardItemList(Ref<IFramework> framework) : framework_(std::move(framework)) {
  nullPage_ = std::make_unique<TWizardItem>();
  nullPage_->FrameClassName = "TfraNullWizard";
  nullPage_->Framework = Framework();
}

TWizardItemList::~TWizardItemList() = default;

void TWizardItemList::AddPage(const std::string& frameClassName, const std::string& pageKey) {
  auto item = std::make_unique<TWizardItem>();
  item->FrameClassName = frameClassName;
  item->PageKey = pageKey;
  item->Framework = Framework();
  pages_.push_back(std::move(item));
}

std::function<int(TfrmWizardContainer&)>& TWizardItemList::ExecHook() {
  static std::function<int(TfrmWizardContainer&)> hook;
  return hook;
}

IWizardEditor* TWizardItemList::CurrentEditor() {
  return currentIndex_ < 0 ? nullPage_->Editor() : pages_[currentIndex_]->Editor();
}

void TWizardItemList::GoToPage(int index) {
  if (index < 0 || index > static_cast<int>(pages_.size()) - 1) {
    nullPage_->Show();
    currentIndex_ = -1;
    return;
  }
  TWizardItem& page = *pages_[index];
  page.Attach(hostPanel_, controller_, server_);
  page.Show();
  // Done after Show, so Previous ends up disabled on the first page whatever that page's Enter did
  // to the button.
  if (index == 0) controller_->PreviousButton->setEnabled(false);
  currentIndex_ = index;
  // The key serves one move only. Clearing it after Show also drops a key set in Enter.
  controller_->NextPageKey.clear();
  history_.push_back(index);
}

void TWizardItemList::GoNext() {
  if (currentIndex_ != -1) pages_[currentIndex_]->Hide();
  int target = currentIndex_ + 1;
  // Read after Hide, so the page can still choose its successor in Leave. Without a key the next
  // index is taken; -2 means that no page with the key has been found, as -1 already stands for
  // the null page.
  if (!controller_->NextPageKey.empty()) {
    target = -2;
    for (size_t i = 0; i < pages_.size() && target == -2; ++i)
      if (SameText(pages_[i]->PageKey, controller_->NextPageKey)) target = static_cast<int>(i);
    if (target == -2) {
      // The page that was left is shown again, so the dialog is never blank.
      controller_->NextPageKey.clear();
      if (currentIndex_ != -1) pages_[currentIndex_]->Show();
      throw std::runtime_error("Non Existant Page requested");
    }
  }
  if (currentIndex_ == -1) nullPage_->Frame() ? nullPage_->Frame()->hide() : void();
  GoToPage(target);
  CurrentEditor()->FocusFirstControl();
}

void TWizardItemList::GoBack() {
  // The abort is silent, because Guarded swallows EAbort.
  if (currentIndex_ <= 0) throw EAbort();
  pages_[currentIndex_]->Hide();
  // The history ends with the current page, so the target is the entry before it. Both are
  // removed, because GoToPage adds the target again: from 0, 3, 4 the target is 3, the history
  // shrinks to 0 and then becomes 0, 3.
  const int target = history_.size() >= 2 ? history_[history_.size() - 2] : 0;
  history_.resize(history_.size() >= 2 ? history_.size() - 2 : 0);
  GoToPage(target);
  CurrentEditor()->FocusFirstControl();
}

void TWizardItemList::Help() { CurrentEditor()->ShowHelp(); }

bool TWizardItemList::Execute(const std::string& caption, TObject* server) {
  server_ = server;
  currentIndex_ = -1;
  history_.clear();
  TfrmWizardContainer dialog(*this, caption);
  dialog_ = &dialog;
  hostPanel_ = dialog.HostPanel();
  controller_ = &dialog.Controller();
  // GoToPage attaches only the numbered pages, so the null page gets its panel here, before it can
  // be shown.
  nullPage_->Attach(hostPanel_, controller_, server_);
  int result = QDialog::Rejected;
  try {
    GoToPage(0);
    // A hook, when set, takes the place of the modal loop and supplies the dialog result.
    result = ExecHook() ? ExecHook()(dialog) : dialog.exec();
  } catch (...) {
    nullPage_->Release();
    for (auto& p : pages_) p->Release();
    dialog_ = nullptr;
    throw;
  }
  // The frames are deleted while the dialog and its panel still exist. Until then a page keeps its
  // frame, and with it the user's entries, when the user moves back and forth.
  nullPage_->Release();
  for (auto& p : pages_) p->Release();
  dialog_ = nullptr;
  controller_ = nullptr;
  if (result == QDialog::Accepted) return true;
  if (result == QDialog::Rejected) return false;
  throw std::runtime_error("Unhandled exit strategy in TWizardItemList");
}

// The container.

TfrmWizardContainer::TfrmWizardContainer(TWizardItemList& wizard, const std::string& caption)
    : wizard_(wizard) {
  setObjectName("frmWizardContainer");
  setWindowTitle(ToQString(caption));
  setFixedSize(400, 271);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  panel_ = new QWidget(this);
  layout->addWidget(panel_, 1);
  auto* bar = new QWidget(this);
  bar->setFixedHeight(41);
  auto* row = new QHBoxLayout(bar);
  auto* help = new QPushButton("Help", bar);
  auto* previous = new QPushButton("&Previous", bar);
  auto* next = new QPushButton("&Next", bar);
  auto* cancel = new QPushButton("&Cancel", bar);
  row->addWidget(help);
  row->addStretch();
  row->addWidget(previous);
  row->addWidget(next);
  row->addWidget(cancel);
  layout->addWidget(bar);
  controller_.HelpButton = help;
  controller_.PreviousButton = previous;
  controller_.NextButton = next;
  QObject::connect(next, &QPushButton::clicked, this, [this] { Move(true); });
  QObject::connect(previous, &QPushButton::clicked, this, [this] { Move(false); });
  QObject::connect(help, &QPushButton::clicked, this, [this] { Guarded([this] { wizard_.Help(); }); });
  // Cancel is the user's own choice to drop what the pages hold.
  QObject::connect(cancel, &QPushButton::clicked, this, [this] { done(QDialog::Rejected); });
}

void TfrmWizardContainer::Move(bool forward) {
  // Runs while the mark of the page being left still stands. Mark then starts afresh for the page
  // now shown, and typed_ carries the earlier input on to reject.
  NoteTyped();
  Guarded([this, forward] { forward ? wizard_.GoNext() : wizard_.GoBack(); });
  work_.Mark(*panel_);
}

// Qt sends Escape and the window's close button through reject(), so these ask before input is
// lost. The Cancel button calls done() directly and skips the question.
void TfrmWizardContainer::reject() {
  // Nothing is stored before the final page: Yes keeps the wizard open.
  if (AskBeforeDiscarding(*this, typed_ || work_.Changed(*panel_), nullptr)) QDialog::reject();
}

// Keeps exceptions from leaving a Qt slot or event handler, which Qt does not support.
void TfrmWizardContainer::Guarded(const std::function<void()>& action) {
  try {
    action();
  } catch (const EAbort&) {
    // Silent: the page has told the user already.
  } catch (const std::exception& e) {
    message(this, TMessageKind::Error, e.what());
  }
}

void TfrmWizardContainer::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Execute opens the first page without setting a focus, so it is set here; GoNext and GoBack do
  // it for later pages.
  Guarded([this] { wizard_.CurrentEditor()->FocusFirstControl(); });
  NoteTyped();
  work_.Mark(*panel_);
}

// The null page.

TfraNullWizard::TfraNullWizard(QWidget* parent) : QWidget(parent) {
  setObjectName("fraNullWizard");
  resize(400, 230);
  auto* layout = new QVBoxLayout(this);
  auto* label = new QLabel("No Wizard Available!", this);
  label->setObjectName("lblNoWizard");
  layout->addWidget(label);
  exit_ = new QPushButton("E&xit", this);
  layout->addWidget(exit_);
  QObject::connect(exit_, &QPushButton::clicked, this, GuardedSlot(this, [this] {
    // Climbs to the nearest enclosing dialog, as the frame sits inside the host panel. Rejected
    // makes Execute return false.
    for (QWidget* w = parentWidget(); w; w = w->parentWidget())
      if (auto* d = qobject_cast<QDialog*>(w)) {
        d->done(QDialog::Rejected);
        return;
      }
  }));
}

void TfraNullWizard::ShowHelp() { message(this, TMessageKind::Information, "The developer has stuffed up!"); }

void TfraNullWizard::SetController(TWizardController* controller) {
  if (controller->NextButton) controller->NextButton->setEnabled(false);
  if (controller->PreviousButton) controller->PreviousButton->setEnabled(false);
}

}  // namespace qv
