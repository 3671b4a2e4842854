#include "config_ui/utility_files_page.h"

#include <QFileDialog>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>
#include <filesystem>
#include <mutex>

#include "config_ui/page_action.h"
#include "framework/ui/auto_cursor.h"
#include "platform/text_case.h"
#include "platform/ui/qt_text.h"
#include "util/encoders.h"
#include "util/string_utils.h"

namespace qv {
namespace {

const char* const kSection = "VIRTUAL_FILES";

const bool kFrameClass =
    (RegisterConfigFrameClass("TfraVirtualFileManager", [] { return new TfraVirtualFileManager; }), true);

class TNoFileManager : public TebInterfacedObject, public IFileManager {
 public:
  void UpdateFromServer() override {}
  void ReloadList() override {}
};

std::mutex g_managerLock;
Ref<IFileManager>& InstalledManager() {
  static Ref<IFileManager> manager;
  return manager;
}

std::string FileDigest(const std::string& path) { return MD5Hex(FileToString(path)); }

}  // namespace

Ref<IFileManager> GetFileManager() {
  std::lock_guard<std::mutex> guard(g_managerLock);
  Ref<IFileManager>& m = InstalledManager();
  if (!m) m = MakeRef<TNoFileManager>();
  return m;
}

Ref<IFileManager> SetFileManager(Ref<IFileManager> manager) {
  std::lock_guard<std::mutex> guard(g_managerLock);
  Ref<IFileManager> old = std::move(InstalledManager());
  InstalledManager() = std::move(manager);
  return old;
}

// The list.

TVirtualFileList::TVirtualFileList(Ref<IFramework> framework) : framework_(std::move(framework)) {}

Ref<IFramework> TVirtualFileList::Framework() const { return framework_ ? framework_ : GetFramework(); }

void TVirtualFileList::Load() {
  std::vector<std::string> lines;
  {
    Ref<IFramework> fw = Framework();
    Ref<ISync> sync = fw->GetSync();
    TebReadLock<ISync> lock(*sync);
    fw->GetGlobalStorage()->ReadSectionValues(kSection, lines);
  }
  files_.clear();
  for (const std::string& line : lines) {
    const size_t eq = line.find('=');
    const std::string name = line.substr(0, eq);
    if (name.empty() || IndexOf(name) >= 0) continue;
    const std::string value = eq == std::string::npos ? std::string() : line.substr(eq + 1);
    const size_t bar = value.find('|');
    TVirtualFile& f = Add(name);
    f.LocalPath = Trim(value.substr(0, bar));
    f.Digest = bar == std::string::npos ? std::string() : Trim(value.substr(bar + 1));
  }
}

void TVirtualFileList::Save() {
  Ref<IFramework> fw = Framework();
  Ref<ISync> sync = fw->GetSync();
  TebWriteLock<ISync> lock(*sync);
  Ref<IebGlobalStorage> storage = fw->GetGlobalStorage();
  storage->EraseSection(kSection);
  for (const TVirtualFile& f : files_) storage->WriteString(kSection, f.Name, f.LocalPath + "|" + f.Digest);
  storage->UpdateFile();
}

TVirtualFile& TVirtualFileList::Add(const std::string& name) {
  if (IndexOf(name) >= 0) throw std::runtime_error("Duplicate Value:" + name);
  auto at = std::find_if(files_.begin(), files_.end(),
                         [&](const TVirtualFile& f) { return CompareText(f.Name, name) > 0; });
  return *files_.insert(at, TVirtualFile{name, {}, {}});
}

void TVirtualFileList::Delete(int index) { files_.erase(files_.begin() + index); }

int TVirtualFileList::IndexOf(const std::string& name) const {
  for (size_t i = 0; i < files_.size(); ++i)
    if (SameText(files_[i].Name, name)) return static_cast<int>(i);
  return -1;
}

// The page.

TfraVirtualFileManager::TfraVirtualFileManager(QWidget* parent)
    : TConfigPage(parent), files_(std::make_unique<TVirtualFileList>()) {
  setObjectName("fraVirtualFileManager");
  resize(330, 330);
  auto* layout = new QVBoxLayout(this);
  list_ = new QListWidget(this);
  list_->setObjectName("lbVirtualFiles");
  layout->addWidget(list_, 1);
  auto* row = new QHBoxLayout;
  auto* add = new QPushButton("&Add", this);
  edit_ = new QPushButton("&Edit", this);
  delete_ = new QPushButton("&Delete", this);
  auto* refresh = new QPushButton("&Refresh", this);
  for (QPushButton* b : {add, edit_, delete_, refresh}) row->addWidget(b);
  layout->addLayout(row);
  QObject::connect(add, &QPushButton::clicked, this, PageActionSlot(this, &TfraVirtualFileManager::Add));
  QObject::connect(edit_, &QPushButton::clicked, this, PageActionSlot(this, &TfraVirtualFileManager::Edit));
  QObject::connect(delete_, &QPushButton::clicked, this, PageActionSlot(this, &TfraVirtualFileManager::Delete));
  QObject::connect(refresh, &QPushButton::clicked, this, PageActionSlot(this, &TfraVirtualFileManager::Refresh));
  QObject::connect(list_, &QListWidget::currentRowChanged, this, GuardedSlot(this, [this] { SelectionChanged(); }));
  chooseFile = [this] { return FromQString(QFileDialog::getOpenFileName(this)); };
  askName = [](std::string& name) { return InputQueryDialog("Select Virtual Filename", "Name", name); };
  SelectionChanged();
}

void TfraVirtualFileManager::RegisterConfigPage(const Ref<IFramework>& framework) {
  Ref<IFramework> fw = framework ? framework : GetFramework();
  As<IEditConfigPages>(fw->GetEditConfig())->RegisterPage("TfraVirtualFileManager", "Utility Files", 0, nullptr);
}

std::string TfraVirtualFileManager::RowText(const TVirtualFile& file) {
  std::error_code ec;
  const bool exists = !file.LocalPath.empty() && std::filesystem::exists(file.LocalPath, ec);
  return (exists ? "" : "Missing! - ") + file.Name + " (" + file.LocalPath + ")";
}

void TfraVirtualFileManager::Show(int select) {
  QSignalBlocker block(list_);
  list_->clear();
  for (int i = 0; i < files_->Count(); ++i) list_->addItem(ToQString(RowText(files_->Item(i))));
  list_->setCurrentRow(std::min(select, files_->Count() - 1));
  list_->update();
  SelectionChanged();
}

void TfraVirtualFileManager::SelectionChanged() {
  const bool selected = list_->currentRow() >= 0;
  edit_->setEnabled(selected);
  delete_->setEnabled(selected);
}

void TfraVirtualFileManager::Load() {
  files_->Load();
  Show(-1);
}

void TfraVirtualFileManager::Store() {
  files_->Save();
  GetFileManager()->ReloadList();
}

void TfraVirtualFileManager::Add() {
  const std::string path = chooseFile();
  if (path.empty()) return;
  std::string name = std::filesystem::path(path).filename().string();
  if (!askName(name) || files_->IndexOf(name) >= 0) return;
  // A name the section could not give back (keys end at "=") is ignored too.
  if (Trim(name).empty() || name.find('=') != std::string::npos) return;
  const std::string digest = FileDigest(path);  // a file that cannot be read adds nothing
  TVirtualFile& f = files_->Add(name);
  f.Digest = digest;
  f.LocalPath = path;
  Show(files_->IndexOf(name));
  SetModified(true);
}

void TfraVirtualFileManager::Edit() {
  const int row = list_->currentRow();
  if (row < 0) return;
  const std::string path = chooseFile();
  if (path.empty()) return;
  const std::string digest = FileDigest(path);
  TVirtualFile& f = files_->Item(row);
  f.Digest = digest;
  f.LocalPath = path;
  Show(row);
  SetModified(true);
}

void TfraVirtualFileManager::Delete() {
  const int row = list_->currentRow();
  if (row < 0) return;
  files_->Delete(row);
  Show(row);
  SetModified(true);
}

void TfraVirtualFileManager::Refresh() {
  Ref<IInterface> busy = HourglassCursor();
  GetFileManager()->UpdateFromServer();
  files_->Load();
  Show(list_->currentRow());
  SetModified(false);
}

}  // namespace qv
