#include "messaging/hl7_files.h"

#include <filesystem>
#include <thread>

#include "framework/thread_pool.h"
#include "messaging/common_server.h"
#include "framework/thread_report.h"
#include "messaging/hl7_spr_create.h"
#include "platform/sys_exceptions.h"
#include "util/encoders.h"
#include "util/safe_file_writer.h"
#include "util/string_utils.h"

namespace qv {

namespace {

namespace fs = std::filesystem;

bool FileExists(const std::string& path) {
  std::error_code ec;
  return !path.empty() && fs::is_regular_file(path, ec);
}

std::string DigestOf(const std::string& path) {
  if (!FileExists(path)) return {};
  try {
    return MD5Hex(FileToString(path));
  } catch (const std::exception&) {
    return {};  // unreadable: as good as gone
  }
}

// One "IFILEMANAGER" call to "DEFAULT"; answers the rows' columns.
std::vector<std::vector<std::string>> CallFileManager(const std::string& procedure, const std::string& fileName) {
  THL7SPRCreate call;
  Ref<ISPR> spr;
  call.NewCall("Z01", "IFILEMANAGER", procedure, spr);
  if (!fileName.empty()) call.AddParameter("Filename", fileName);
  std::string reply;
  call.SendTo(daDOZ_A, "DEFAULT", reply);
  return call.ResultRows();
}

}  // namespace

// ---- THL7Files ----

THL7Files::THL7Files(Ref<IFramework> framework) : framework_(std::move(framework)), files_(framework_) {}

Ref<IFramework> THL7Files::Framework() const { return framework_ ? framework_ : MessagingFramework(); }

TVirtualFile THL7Files::GetItem(int index) {
  std::lock_guard<std::recursive_mutex> g(lock_);
  return files_.Item(index);
}

bool THL7Files::SameDigest(const std::string& name, const std::string& digest) {
  std::lock_guard<std::recursive_mutex> g(lock_);
  return files_.FindOrAdd(name).Digest == digest;
}

int THL7Files::Count() {
  std::lock_guard<std::recursive_mutex> g(lock_);
  return files_.Count();
}

void THL7Files::ListNames(std::vector<std::string>& names) {
  std::lock_guard<std::recursive_mutex> g(lock_);
  for (int i = 0; i < files_.Count(); ++i) names.push_back(files_.Name(i));
}

void THL7Files::ReadFile(const std::string& name, std::string& contents) {
  Assert(!name.empty(), "No virtual file name");
  std::string path;
  {
    std::lock_guard<std::recursive_mutex> g(lock_);
    const int i = files_.IndexOf(name);
    if (i < 0) return;
    path = files_.Item(i).LocalPath;
  }
  if (FileExists(path)) contents = FileToString(path);
}

void THL7Files::Reload() {
  std::lock_guard<std::recursive_mutex> g(lock_);
  LoadList();
}

void THL7Files::LoadList() {
  files_ = TVirtualFileList(Framework());
  files_.LoadWithBuiltIns();
}

int THL7Files::IndexOf(const std::string& name) {
  std::lock_guard<std::recursive_mutex> g(lock_);
  return files_.IndexOf(name);
}

void THL7Files::SetFile(const std::string& name, const std::string& localPath, const std::string& digest) {
  std::lock_guard<std::recursive_mutex> g(lock_);
  Assert(TVirtualFileList::IsVirtualName(name), "Passing real filename as virtual filename");
  TVirtualFile& f = files_.Add(name);
  f.LocalPath = localPath;
  f.Digest = digest;
}

bool THL7Files::LocalFileExists(const std::string& name) {
  std::string path;
  {
    std::lock_guard<std::recursive_mutex> g(lock_);
    const int i = files_.IndexOf(name);
    if (i < 0) return false;
    path = files_.Item(i).LocalPath;
  }
  return FileExists(path);
}

void THL7Files::RefreshDigests() {
  for (int i = 0; i < Count(); ++i) {
    std::string name, path;
    {
      std::lock_guard<std::recursive_mutex> g(lock_);
      if (i >= files_.Count()) break;
      name = files_.Item(i).Name;
      path = files_.Item(i).LocalPath;
    }
    const std::string digest = DigestOf(path);
    if (SameDigest(name, digest)) continue;
    std::lock_guard<std::recursive_mutex> g(lock_);
    files_.FindOrAdd(name).Digest = digest;
    files_.Save();
  }
}

// ---- TClientHL7Files ----

void TClientHL7Files::UpdateFiles() {
  if (busy_.exchange(true)) return;
  struct TIdle {
    std::atomic<bool>& busy;
    ~TIdle() { busy = false; }
  } idle{busy_};
  UpdateFromServer();
}

void TClientHL7Files::UpdateFromServer() {
  RefreshDigests();
  const std::string folder = Framework()->GetMainDirectory() + "FILES/";
  for (const auto& row : CallFileManager("CURRENTFILES", "")) {
    const std::string name = row.empty() ? std::string() : row[0];
    const std::string digest = row.size() > 1 ? row[1] : std::string();
    if (SameDigest(name, digest)) continue;  // also refuses a name that could be a real path
    std::string contents;
    const auto loaded = CallFileManager("LOADFILE", name);
    if (loaded.size() == 1 && !loaded[0].empty()) contents = Base64Decode(loaded[0][0]);
    ThreadShowText("Updating Virtual File \"" + name + "\"", 0);
    if (contents.empty() || MD5Hex(contents) != digest) continue;
    // Programs and libraries too go into FILES, never beside the program.
    const std::string target = folder + name;
    std::lock_guard<std::recursive_mutex> g(Lock());
    try {
      fs::create_directories(folder);
      WriteFileSafely(target, contents);
      Files().FindOrAdd(name).LocalPath = target;
    } catch (const std::exception& e) {
      ThreadLogMessage(2, "Failed to save file: " + name, e.what());
      ThreadLogException(e);
    }
  }
  std::lock_guard<std::recursive_mutex> g(Lock());
  Files().Save();
}

void TClientHL7Files::QueueUpdate() {
  // The run is claimed here, so that a second request before it starts
  // finds it busy too.
  if (busy_.exchange(true)) return;
  Ref<TClientHL7Files> self(this);
  auto job = MakeRef<TFileUpdateObject>([self] {
    struct TIdle {
      std::atomic<bool>& busy;
      ~TIdle() { busy = false; }
    } idle{self->busy_};
    self->UpdateFromServer();
  });
  bool queued = false;
  try {
    queued = GetThreadPool()->AddJob(job);
  } catch (const std::exception&) {
    // no pool (shut down): nothing is updated
  }
  if (!queued) busy_ = false;
}

void TFileUpdateObject::Execute(TMclThread*) {
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  run_();
  ThreadShowGlyph("Virtual Files Updated", 24, 0);
}

}  // namespace qv
