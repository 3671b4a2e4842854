#include "config_ui/config_editor.h"
#include "config_ui/page_action.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QListWidget>
#include <QPushButton>
#include <QScrollArea>
#include <QStyle>
#include <QScrollBar>
#include <QTabWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <stdexcept>

#include "framework/app_identity.h"
#include "framework/registrar.h"
#include "framework/ui/placed_window.h"
#include "platform/class_registry.h"
#include "platform/sys_exceptions.h"
#include "platform/text_case.h"
#include "platform/ui/qt_text.h"
#include "security/login.h"
#include "util/exception_factory.h"
#include "util/string_utils.h"

namespace qv {
namespace {

const TClassRegistration<TConfigItemList> kClass("TConfigItemList");
const bool kRegistered =
    (Registrar().RegisterImplementation("IEditConfig", "TConfigItemList", "ANY", ckInterfacedObject), true);

struct FrameClass {
  std::string name;
  TFrameFactory factory;
};
std::vector<FrameClass>& FrameClasses() {
  static std::vector<FrameClass> classes;
  return classes;
}

}  // namespace

void RegisterConfigFrameClass(const std::string& className, TFrameFactory factory) {
  for (const auto& c : FrameClasses())
    if (SameText(c.name, className)) return;
  FrameClasses().push_back({className, std::move(factory)});
}

QWidget* CreateConfigFrame(const std::string& className) {
  for (const auto& c : FrameClasses())
    if (SameText(c.name, className)) return c.factory();
  return nullptr;
}

// Controller.

void TConfigController::AddModifiedFrame(QWidget* frame) {
  if (std::find(modified_.begin(), modified_.end(), frame) == modified_.end()) modified_.push_back(frame);
  UpdateApplyButton();
}

void TConfigController::RemoveModifiedFrame(QWidget* frame) {
  modified_.erase(std::remove(modified_.begin(), modified_.end(), frame), modified_.end());
  UpdateApplyButton();
}

void TConfigController::ClearModifiedFrames() {
  modified_.clear();
  UpdateApplyButton();
}

void TConfigController::UpdateApplyButton() {
  if (ApplyButton) ApplyButton->setEnabled(!modified_.empty());
}

// Page items.

void TConfigItem::AttachPage(QWidget* panel, TConfigController* controller) {
  hostPanel_ = panel;
  controller_ = controller;
}


void TConfigItem::EnsurePageCreated() {
  if (frame_) return;
  Assert(hostPanel_ != nullptr && controller_ != nullptr, "A page needs its panel and controller");
  QWidget* frame = CreateConfigFrame(FrameClassName);
  Assert(frame != nullptr, "Class " + FrameClassName + " not found");
  frame_ = frame;
  // The page keeps at least its own size and is centred in the room the
  // panel has; where that is less, scroll bars reach the rest.
  if (!hostPanel_->layout()) {
    auto* layout = new QVBoxLayout(hostPanel_);
    layout->setContentsMargins(0, 0, 0, 0);
  }
  scroll_ = new QScrollArea(hostPanel_);
  scroll_->setObjectName("sbPage");
  scroll_->setFrameShape(QFrame::NoFrame);
  scroll_->setWidgetResizable(true);
  scroll_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
  // A page laid out by hand keeps its design size.
  const QSize least = frame->layout() ? frame->minimumSizeHint() : frame->size();
  frame->setMinimumSize(least.expandedTo(frame->minimumSize()));
  scroll_->setWidget(frame);
  hostPanel_->layout()->addWidget(scroll_);
  scroll_->hide();
  created_ = true;
  editor_ = dynamic_cast<IConfigEditor*>(frame);
  if (!editor_) throw std::runtime_error("IConfigEditor interface not supported by " + FrameClassName);
  editor_->SetEditedFramework(Framework);
  editor_->SetController(controller_);
  editor_->SetData(Data);
}

IConfigEditor* TConfigItem::Editor() {
  EnsurePageCreated();
  return editor_;
}

void TConfigItem::ShowPage() {
  const bool first = !frame_;
  EnsurePageCreated();
  editor_->Activate();
  frame_->show();
  if (scroll_) scroll_->show();
  // What the page shows from the settings is nothing typed.
  if (first) work_.Mark(*frame_);
}

void TConfigItem::HidePage() {
  if (!frame_ || !editor_) return;
  editor_->Deactivate();
  if (scroll_) scroll_->hide();
}

void TConfigItem::SaveIfCreated() {
  if (!created_ || !editor_) return;
  editor_->Save();
  work_.Mark(*frame_);
}

void TConfigItem::ReleasePage() {
  editor_ = nullptr;
  delete frame_.data();
  frame_ = nullptr;
  delete scroll_.data();
  scroll_ = nullptr;
  created_ = false;
}

// The registry.

void TConfigItemList::RegisterPage(const std::string& frameClassName, const std::string& caption,
                                   int32_t requiredRights, TObject* data) {
  for (const auto& i : items_)
    if (SameText(i->FrameClassName, frameClassName)) return;
  auto item = std::make_unique<TConfigItem>();
  item->FrameClassName = frameClassName;
  item->Caption = caption;
  item->RequiredRights = requiredRights;
  item->Data = data;
  item->Framework = Framework();
  items_.push_back(std::move(item));
}

std::vector<std::string> TConfigItemList::GetFrames() {
  std::vector<std::string> names;
  for (const auto& i : items_) names.push_back(i->FrameClassName);
  return names;
}

int32_t TConfigItemList::UserRights() const {
  try {
    Ref<IebLoginService> login = Supports<IebLoginService>(Framework()->GetLogin());
    if (login && login->IsLoggedIn()) return login->GetUserLevel();
  } catch (const std::exception&) {
    // No login service: nobody is logged in.
  }
  return 0;
}

bool TConfigItemList::Offered(const TConfigItem& item) const {
  return (UserRights() & item.RequiredRights) == item.RequiredRights;
}

std::function<int(QDialog&)>& TConfigItemList::ExecHook() {
  static std::function<int(QDialog&)> hook;
  return hook;
}

int TConfigItemList::Run(QDialog& dialog) {
  const int result = ExecHook() ? ExecHook()(dialog) : dialog.exec();
  if (result != QDialog::Accepted && result != QDialog::Rejected)
    throw std::runtime_error("Unhandled exit strategy in TConfigItemList");
  return result;
}

bool TConfigItemList::EditAllPages() {
  TVarnConfigEditForm form(*this);
  if (UsePosition) form.move(Left, Top);
  form.setWindowTitle(ToQString(ConfigEditorCaption(Framework())));
  form.Populate();
  return Run(form) == QDialog::Accepted;
}

bool TConfigItemList::EditPage(const std::string& frameClassName) {
  TConfigItem* found = nullptr;
  for (const auto& i : items_)
    if (!found && SameText(i->FrameClassName, frameClassName)) found = i.get();
  if (!found) ExceptionFactory().RaiseError<EHL7Exception>(this, "Cannot find Config Class");
  TSingleConfigEditForm form(*this, *found);
  form.setWindowTitle(ToQString(found->Caption));
  if (UsePosition) {
    form.setWindowTitle("Edit Property");
    form.move(Left, Top);
  }
  form.Populate();
  return Run(form) == QDialog::Accepted;
}

namespace {

bool EditOne(const std::string& frameClassName, const std::string& caption, TObject* data,
             const Ref<IFramework>& framework, QWidget* anchor) {
  Ref<TConfigItemList> registry = MakeRef<TConfigItemList>(framework);
  registry->RegisterPage(frameClassName, caption, 0, data);
  if (anchor) {
    const QPoint p = anchor->mapToGlobal(anchor->pos());
    registry->UsePosition = true;
    registry->Left = p.x() - 30;
    registry->Top = p.y() - 30;
  }
  TConfigEditForm form(*registry);
  if (registry->UsePosition) {
    form.setWindowTitle("Edit Property");
    form.move(registry->Left, registry->Top);
  }
  form.Populate();
  return registry->Run(form) == QDialog::Accepted;
}

}  // namespace

bool EditConfigItem(const std::string& frameClassName, const std::string& caption, TObject* data,
                    const Ref<IFramework>& framework) {
  return EditOne(frameClassName, caption, data, framework, nullptr);
}

bool EditConfigItemAt(const std::string& frameClassName, const std::string& caption, TObject* data,
                      const Ref<IFramework>& framework, QWidget* anchor) {
  return EditOne(frameClassName, caption, data, framework, anchor);
}

std::string ConfigEditorCaption(const Ref<IFramework>& framework) {
  std::string display;
  {
    Ref<ISync> sync = framework->GetSync();
    TebReadLock<ISync> lock(*sync);
    display = Trim(framework->GetGlobalStorage()->ReadString("SERVER", "DISPLAYNAME", ""));
  }
  // The program's own name is in the window's title already: the kind of
  // installation is what tells one editor from another.
  const std::string kind = framework->IsClientFramework() ? "Client" : "Server";
  return "Configuration Editor" + (display.empty() ? std::string() : " - " + display) + " (" + kind + ")";
}

// Dialogs.

TConfigDialogBase::TConfigDialogBase(TConfigItemList& registry, QWidget* parent)
    : QDialog(parent), registry_(registry) {
  panel_ = new QWidget(this);
  panel_->setObjectName("pnlPage");
  auto* ok = new QPushButton("OK", this);
  auto* cancel = new QPushButton("Cancel", this);
  auto* help = new QPushButton("Help", this);
  auto* apply = new QPushButton("Apply", this);
  ok->setObjectName("btnOK");
  cancel->setObjectName("btnCancel");
  help->setObjectName("btnHelp");
  apply->setObjectName("btnApply");
  ok->setDefault(true);
  controller_.OKButton = ok;
  controller_.CancelButton = cancel;
  controller_.HelpButton = help;
  controller_.ApplyButton = apply;
  QObject::connect(ok, &QPushButton::clicked, this, GuardedSlot(this, [this] { ClickOK(); }));
  QObject::connect(cancel, &QPushButton::clicked, this, GuardedSlot(this, [this] { ClickCancel(); }));
  QObject::connect(help, &QPushButton::clicked, this, GuardedSlot(this, [this] { ClickHelp(); }));
  QObject::connect(apply, &QPushButton::clicked, this, GuardedSlot(this, [this] { ClickApply(); }));
}

TConfigDialogBase::~TConfigDialogBase() {
  for (TConfigItem* item : listed_) item->ReleasePage();
}

void TConfigDialogBase::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_F1) {
    ClickHelp();
    event->accept();
    return;
  }
  if (event->key() == Qt::Key_Escape) {
    reject();
    event->accept();
    return;
  }
  QDialog::keyPressEvent(event);
}

bool TConfigDialogBase::Changed() const {
  if (!controller_.ModifiedFrames().empty()) return true;
  return std::any_of(listed_.begin(), listed_.end(), [](const TConfigItem* item) { return item->Typed(); });
}

void TConfigDialogBase::reject() {
  if (cancelling_) {
    QDialog::reject();
    return;
  }
  if (AskBeforeDiscarding(*this, Changed(), [this] { ClickOK(); })) ClickCancel();
}

bool TConfigDialogBase::DeactivateCurrent() {
  if (!current_) return true;
  try {
    current_->Editor()->Deactivate();
    return true;
  } catch (const EAbort& e) {
    if (!silentAbortQuiet_) message(this, TMessageKind::Error, e.what());
  } catch (const std::exception& e) {
    message(this, TMessageKind::Error, e.what());
  }
  return false;
}

bool TConfigDialogBase::SaveAll() {
  // A page that cannot save keeps the dialog open with its message.
  try {
    for (TConfigItem* item : listed_) item->SaveIfCreated();
    return true;
  } catch (const EAbort&) {
  } catch (const std::exception& e) {
    message(this, TMessageKind::Error, e.what());
  }
  return false;
}

void TConfigDialogBase::ClickOK() {
  if (!DeactivateCurrent() || !SaveAll()) return;
  accept();
  try {
    GetFramework()->GetGlobalStorage()->UpdateFile();
  } catch (const std::exception& e) {
    message(this, TMessageKind::Error, e.what());
  }
}

void TConfigDialogBase::ClickApply() {
  if (!DeactivateCurrent() || !SaveAll()) return;
  controller_.ClearModifiedFrames();
}

void TConfigDialogBase::ClickCancel() {
  for (TConfigItem* item : listed_) {
    if (!item->Created()) continue;
    try {
      item->Editor()->Cancel();
    } catch (const std::exception&) {
      // The dialog closes with Cancel whatever a page says.
    }
  }
  cancelling_ = true;
  reject();
  cancelling_ = false;
}

// A page wider than the room the editor gives it widens the editor, as far
// as the screen allows, rather than cutting its controls or scrolling
// sideways. The room is known once the editor is shown.
void TConfigDialogBase::FitCurrentPage() {
  QWidget* frame = current_ ? current_->Frame() : nullptr;
  if (!isVisible() || !frame || !frame->parentWidget()) return;
  auto* area = qobject_cast<QScrollArea*>(frame->parentWidget()->parentWidget());
  if (!area) return;
  const bool tall = frame->minimumHeight() > area->height();
  const int bar = tall ? style()->pixelMetric(QStyle::PM_ScrollBarExtent) : 0;
  const int need = frame->minimumWidth() + bar - area->width();
  if (need > 0) {
    resize(width() + need, height());
    KeepOnScreen(*this);
  }
}

void TConfigDialogBase::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  FitCurrentPage();
}

void TConfigDialogBase::ClickHelp() {
  if (!current_) return;
  try {
    current_->Editor()->ShowHelp();
  } catch (const std::exception& e) {
    message(this, TMessageKind::Error, e.what());
  }
}

namespace {

QHBoxLayout* ButtonRow(TConfigController& c) {
  auto* row = new QHBoxLayout;
  row->addStretch();
  row->addWidget(c.OKButton);
  row->addWidget(c.CancelButton);
  row->addWidget(c.HelpButton);
  row->addWidget(c.ApplyButton);
  return row;
}

}  // namespace

TVarnConfigEditForm::TVarnConfigEditForm(TConfigItemList& registry, QWidget* parent)
    : TConfigDialogBase(registry, parent) {
  setObjectName("VarnConfigEditForm");
  // The design size; smaller, the page scrolls.
  resize(498, 473);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(8, 8, 8, 8);
  auto* row = new QHBoxLayout;
  list_ = new QListWidget(this);
  list_->setObjectName("lbPages");
  list_->setMinimumWidth(130);
  list_->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
  list_->setSortingEnabled(true);
  row->addWidget(list_);
  row->addWidget(panel_, 1);
  layout->addLayout(row, 1);
  layout->addLayout(ButtonRow(controller_));
  QObject::connect(list_, &QListWidget::currentRowChanged, this, GuardedSlot(this, [this](int r) { Selected(r); }));
}

void TVarnConfigEditForm::Populate() {
  if (registry_.Items().empty()) return;
  QSignalBlocker block(list_);
  for (const auto& item : registry_.Items()) {
    if (!registry_.Offered(*item)) continue;
    auto* entry = new QListWidgetItem(ToQString(item->Caption));
    entry->setData(Qt::UserRole, QVariant::fromValue<qulonglong>(reinterpret_cast<quintptr>(item.get())));
    list_->addItem(entry);
    item->AttachPage(panel_, &controller_);
    listed_.push_back(item.get());
  }
  // Every caption reads whole.
  const int captions = list_->sizeHintForColumn(0) + 2 * list_->frameWidth() + 8;
  list_->setFixedWidth(std::max(130, captions + list_->verticalScrollBar()->sizeHint().width()));
  if (list_->count() == 0) return;
  list_->setCurrentRow(0);
  currentIndex_ = 0;
  current_ = reinterpret_cast<TConfigItem*>(list_->item(0)->data(Qt::UserRole).value<qulonglong>());
  try {
    current_->ShowPage();
  } catch (const std::exception& e) {
    message(this, TMessageKind::Error, e.what());
  }
  list_->setFocus();
}

void TVarnConfigEditForm::Selected(int row) {
  if (row == currentIndex_ || row < 0) return;
  try {
    if (current_) current_->HidePage();
  } catch (const std::exception& e) {
    message(this, TMessageKind::Information, e.what());
    QSignalBlocker block(list_);
    list_->setCurrentRow(currentIndex_);
    return;
  }
  currentIndex_ = row;
  current_ = reinterpret_cast<TConfigItem*>(list_->item(row)->data(Qt::UserRole).value<qulonglong>());
  try {
    current_->ShowPage();
  } catch (const std::exception& e) {
    message(this, TMessageKind::Error, e.what());
  }
  FitCurrentPage();
  controller_.OKButton->setEnabled(true);
  controller_.CancelButton->setEnabled(true);
}

TConfigEditForm::TConfigEditForm(TConfigItemList& registry, QWidget* parent) : TConfigDialogBase(registry, parent) {
  setObjectName("ConfigEditForm");
  setWindowTitle("Configuration Editor");
  resize(357, 437);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(8, 8, 8, 8);
  tabs_ = new QTabWidget(this);
  panel_->hide();
  layout->addWidget(tabs_, 1);
  layout->addLayout(ButtonRow(controller_));
  controller_.HelpButton->setEnabled(true);
}

void TConfigEditForm::Populate() {
  tabs_->clear();
  if (registry_.Items().empty()) return;
  for (const auto& item : registry_.Items()) {
    if (!registry_.Offered(*item)) continue;
    auto* page = new QWidget;
    tabs_->addTab(page, ToQString(item->Caption));
    item->AttachPage(page, &controller_);
    listed_.push_back(item.get());
  }
  if (listed_.empty()) return;
  current_ = listed_[0];
  try {
    current_->ShowPage();
  } catch (const std::exception& e) {
    message(this, TMessageKind::Error, e.what());
  }
  QObject::connect(tabs_, &QTabWidget::currentChanged, this, GuardedSlot(this, [this](int index) {
    if (index < 0 || index >= static_cast<int>(listed_.size()) || listed_[index] == current_) return;
    try {
      current_->HidePage();
    } catch (const std::exception& e) {
      QSignalBlocker block(tabs_);
      tabs_->setCurrentIndex(static_cast<int>(std::find(listed_.begin(), listed_.end(), current_) - listed_.begin()));
      message(this, TMessageKind::Error, e.what());
      return;
    }
    current_ = listed_[index];
    try {
      current_->ShowPage();
    } catch (const std::exception& e) {
      message(this, TMessageKind::Error, e.what());
    }
    FitCurrentPage();
    controller_.OKButton->setEnabled(true);
    controller_.CancelButton->setEnabled(true);
  }));
}

TSingleConfigEditForm::TSingleConfigEditForm(TConfigItemList& registry, TConfigItem& item, QWidget* parent)
    : TConfigDialogBase(registry, parent), item_(item) {
  setObjectName("SingleConfigEditForm");
  resize(356, 432);
  silentAbortQuiet_ = false;
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(8, 8, 8, 8);
  layout->addWidget(panel_, 1);
  layout->addLayout(ButtonRow(controller_));
  controller_.HelpButton->setEnabled(true);
}

void TSingleConfigEditForm::Populate() {
  if (!registry_.Offered(item_)) return;
  item_.AttachPage(panel_, &controller_);
  listed_.push_back(&item_);
  current_ = &item_;
  try {
    current_->ShowPage();
  } catch (const std::exception& e) {
    message(this, TMessageKind::Error, e.what());
  }
}

}  // namespace qv
