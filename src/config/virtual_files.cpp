#include "config/virtual_files.h"

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <mutex>

#include "platform/sys_exceptions.h"
#include "platform/text_case.h"
#include "util/string_utils.h"

namespace qv {
namespace {

const char* const kSection = "VIRTUAL_FILES";

class TNoFileManager : public TebInterfacedObject, public IFileManager {
 public:
  void UpdateFiles() override {}
  TVirtualFile GetItem(int) override { throw std::out_of_range("No virtual files"); }
  bool SameDigest(const std::string&, const std::string&) override { return false; }
  int Count() override { return 0; }
  void ListNames(std::vector<std::string>&) override {}
  void ReadFile(const std::string&, std::string&) override {}
  void Reload() override {}
  int IndexOf(const std::string&) override { return -1; }
  void SetFile(const std::string&, const std::string&, const std::string&) override {}
  void QueueUpdate() override {}
  void LoadList() override {}
  bool LocalFileExists(const std::string&) override { return false; }
};

std::mutex g_managerLock;
Ref<IFileManager>& InstalledManager() {
  static Ref<IFileManager> manager;
  return manager;
}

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

bool IFileManager::FindFile(const std::string& name, TVirtualFile& entry) {
  TVirtualFileList files;
  files.Load();
  const int i = files.IndexOf(name);
  if (i < 0) return false;
  entry = files.Item(i);
  return true;
}

void UpdateFilesInBackground() {
  static std::atomic<bool> queued{false};
  if (queued.exchange(true)) return;
  GetFileManager()->QueueUpdate();
}

TVirtualFileList::TVirtualFileList(Ref<IFramework> framework) : framework_(std::move(framework)) {}

Ref<IFramework> TVirtualFileList::Framework() const { return framework_ ? framework_ : GetFramework(); }

const std::vector<std::string>& TVirtualFileList::BuiltInNames() {
  static const std::vector<std::string> names{"AUSPATH",  "aussie.adm", "CLINICAL",  "medical.adm",
                                              "NEHTAPATH", "PKI_DLL",   "RADIOLOGY", "Roget.adt"};
  return names;
}

bool TVirtualFileList::IsVirtualName(const std::string& name) {
  return !name.empty() && name.find('/') == std::string::npos && name.find('\\') == std::string::npos &&
         name.find("..") == std::string::npos && !std::filesystem::path(name).is_absolute();
}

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

void TVirtualFileList::LoadWithBuiltIns() {
  Load();
  for (const std::string& name : BuiltInNames())
    if (IndexOf(name) < 0) Add(name);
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

TVirtualFile& TVirtualFileList::FindOrAdd(const std::string& name) {
  Assert(IsVirtualName(name), "Passing real filename as virtual filename");
  const int i = IndexOf(name);
  return i >= 0 ? Item(i) : Add(name);
}

void TVirtualFileList::Delete(int index) { files_.erase(files_.begin() + index); }

int TVirtualFileList::IndexOf(const std::string& name) const {
  for (size_t i = 0; i < files_.size(); ++i)
    if (SameText(files_[i].Name, name)) return static_cast<int>(i);
  return -1;
}

}  // namespace qv
