/*
 * Keeps temporary documents in the TEMP folder, deletes them at the end and passes their paths to
 * a registered viewer. Each written name goes both into memory, for the destructor, and into a
 * locked list file, for a later start to clean up after a crash. A lock that can be taken marks a
 * list as abandoned. Viewer makers collect in a static registry and are run once, when the shared
 * manager is created.
 */
#include "report/pdf_manager.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <stdexcept>
#include <utility>

#include "config/framework_config.h"
#include "framework/framework.h"
#include "framework/registrar.h"
#include "platform/text_case.h"
#include "util/safe_file_writer.h"

namespace qv {

namespace fs = std::filesystem;

namespace {

constexpr const char* kListPrefix = ".pdf-written-";
constexpr const char* kListSuffix = ".list";

// A bare file name: nothing that reaches outside the folder.
bool IsPlainName(const std::string& name) {
  // The explicit length 3 keeps the zero byte in the set; built from the bare literal, the string
  // would end before it.
  return !name.empty() && name != "." && name != ".." && name.find_first_of(std::string("/\\\0", 3)) == std::string::npos;
}

void CheckName(const std::string& name) {
  if (!IsPlainName(name)) throw std::invalid_argument("Invalid temporary file name: \"" + name + "\"");
}

bool IsListName(const std::string& name) {
  const std::string prefix = kListPrefix, suffix = kListSuffix;
  // The strict comparison demands at least one character between prefix and suffix.
  return name.size() > prefix.size() + suffix.size() && name.compare(0, prefix.size(), prefix) == 0 &&
         name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0;
}

struct TMaker {
  std::string Name;
  std::function<Ref<IPDFViewer>()> Make;
};

std::mutex& MakersLock() {
  // A function-local static is built on first use, so registrations made during static
  // initialisation elsewhere find it ready.
  static std::mutex lock;
  return lock;
}

std::vector<TMaker>& Makers() {
  static std::vector<TMaker> makers;
  return makers;
}

std::atomic<int32_t> g_creationLock{clFree};
std::atomic<bool> g_made{false};
Ref<IPDFViewManager> g_manager;
std::atomic<int32_t> g_listCounter{0};

}  // namespace

TPDFViewManager::TPDFViewManager(const std::string& MainDirectory, Ref<IHTMLConfig> Config)
    : tempFolder_(MainDirectory + "TEMP/"), config_(std::move(Config)) {
  fs::create_directories(tempFolder_);
  // Runs before the own list is opened: a dead process with the same id may have left a list of
  // that very name, and O_TRUNC would wipe its entries unread.
  RemoveLeftovers();
  listName_ = tempFolder_ + kListPrefix + std::to_string(getpid()) + "-" + std::to_string(++g_listCounter) + kListSuffix;
  // O_CLOEXEC matters for the lock: a started program that inherited the descriptor would keep it
  // held after this process ends. On failure the manager works on without a list.
  listFd_ = ::open(listName_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (listFd_ >= 0 && ::flock(listFd_, LOCK_EX | LOCK_NB) != 0) {
    ::close(listFd_);
    listFd_ = -1;
  }
}

TPDFViewManager::~TPDFViewManager() {
  std::error_code ec;
  // Documents go before the list, so an interrupted clean-up can still be finished by the next
  // manager.
  for (const std::string& name : written_) fs::remove(tempFolder_ + name, ec);
  if (listFd_ >= 0) {
    fs::remove(listName_, ec);
    ::close(listFd_);
  }
}

void TPDFViewManager::RemoveLeftovers() {
  std::error_code ec;
  for (fs::directory_iterator it(tempFolder_, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (!IsListName(name) || !it->is_regular_file(ec)) continue;
    const int fd = ::open(it->path().c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) continue;
    // A list whose lock can be had belongs to a process that has ended.
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
      std::ifstream in(it->path());
      // Kept apart from ec, which the loop condition tests; a failed deletion would otherwise end
      // the scan.
      std::error_code removed;
      for (std::string line; std::getline(in, line);)
        if (IsPlainName(line) && !IsListName(line)) fs::remove(tempFolder_ + line, removed);
      fs::remove(it->path(), removed);
    }
    ::close(fd);
  }
}

// The pointer refers into written_ and holds only until the next name is added.
const std::string* TPDFViewManager::Written(const std::string& Name) const {
  for (const std::string& n : written_)
    if (SameText(n, Name)) return &n;
  return nullptr;
}

void TPDFViewManager::RecordName(const std::string& Name) {
  written_.push_back(Name);
  if (listFd_ < 0) return;
  const std::string line = Name + "\n";
  // Best effort: the list only helps the next start to tidy up.
  if (::write(listFd_, line.data(), line.size()) < 0) return;
}

void TPDFViewManager::SaveText(const std::string& Name, const std::string& Text, std::string& Path) {
  CheckName(Name);
  // A name written before in another case is that file.
  if (const std::string* written = Written(Name)) {
    // The new text is not compared with the old, so different content needs a different name.
    Path = tempFolder_ + *written;
    return;
  }
  Path = tempFolder_ + Name;
  TSafeWriteOptions owner;
  owner.mode = 0600;
  WriteFileSafely(Path, Text, owner);
  // Recorded only after a successful write; if writing throws, a later call with this name tries
  // again.
  RecordName(Name);
}

void TPDFViewManager::SaveStream(const std::string& Name, const TMemoryStream& Stream, std::string& Path) {
  SaveText(Name, Stream.Bytes, Path);
}

void TPDFViewManager::RegisterViewer(const std::string& Name, const Ref<IPDFViewer>& Viewer) {
  if (!Viewer || !Viewer->IsAvailable()) return;
  const std::string key = AsciiUpper(Name);
  for (TViewer& v : viewers_)
    if (v.Name == key) {
      // Replacing in place keeps the order, and with it the first viewer that ShowPDF falls back
      // on.
      v.Viewer = Viewer;
      return;
    }
  viewers_.push_back({key, Viewer});
}

void TPDFViewManager::DeleteTempFile(const std::string& Name) {
  CheckName(Name);
  std::error_code ec;
  // A missing file is no error, but a failed removal throws.
  if (fs::exists(tempFolder_ + Name, ec)) fs::remove(tempFolder_ + Name);
}

void TPDFViewManager::ShowPDF(void* Panel, const std::string& FilePath) {
  if (viewers_.empty()) return;
  Ref<IHTMLConfig> config = config_ ? config_ : GetFrameworkConfig()->GetHTMLConfig();
  const std::string wanted = AsciiUpper(config->GetPDFViewerImplementer());
  Ref<IPDFViewer> viewer = viewers_.front().Viewer;
  for (const TViewer& v : viewers_)
    if (v.Name == wanted) viewer = v.Viewer;
  viewer->ShowFile(Panel, FilePath);
}

Ref<IPDFViewManager> GetPDFViewManager() {
  if (!g_made.load()) {
    TCreationLockGuard guard(g_creationLock);
    if (!g_made.load()) {
      auto manager = MakeRef<TPDFViewManager>(GetFramework()->GetMainDirectory());
      std::vector<TMaker> makers;
      {
        std::lock_guard<std::mutex> lock(MakersLock());
        // Makers run on a copy, outside the lock, so one that registers another maker does not
        // deadlock.
        makers = Makers();
      }
      for (const TMaker& m : makers) manager->RegisterViewer(m.Name, m.Make());
      g_manager = manager;
      // Set last, so a caller that skips the lock finds the manager complete with its viewers. If
      // creation throws, the flag stays false and the next call starts afresh.
      g_made.store(true);
    }
  }
  return g_manager;
}

TPDFViewerRegistration::TPDFViewerRegistration(const std::string& Name, std::function<Ref<IPDFViewer>()> Maker) {
  std::lock_guard<std::mutex> lock(MakersLock());
  Makers().push_back({Name, std::move(Maker)});
}

}  // namespace qv
