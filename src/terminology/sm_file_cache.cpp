/*
 * Keeps server replies as files named by digest, with an index of the names in memory. A
 * question's QRD becomes a key through SMFileKeyOfQRD, Lookup reads the file and Store writes it.
 * The first Lookup compares the server's release with the recorded one and empties the cache when
 * they differ. The index and the folder share one lock, held shared for reading and exclusively
 * for changes.
 */
#include "terminology/sm_file_cache.h"

#include <cstdlib>
#include <fstream>

#include "config/auto_upgrade.h"
#include "gello/values/gello_terminology.h"
#include "framework/machine_info.h"
#include "platform/text_case.h"
#include "terminology/mfq_snomed.h"
#include "util/encoders.h"
#include "util/safe_file_writer.h"

namespace fs = std::filesystem;

namespace qv {

namespace {

// No reply of a terminology server comes near this; a bigger file is no
// reply of ours.
constexpr std::uintmax_t kLargestReply = 64u << 20;

// Upper-case digits do not count, because the index is searched by lower-case names.
bool IsDigest(const std::string& Key) {
  if (Key.size() != 32) return false;
  for (char c : Key)
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  return true;
}

// A key is a digest, so its file stays in the folder; any other key (a
// search's key may carry its "parent of" entries) is named by its digest.
std::string FileNameOf(const std::string& Key) { return (IsDigest(Key) ? Key : MD5Hex(Key)) + ".smc"; }

// Text changes only on success. A file that is too large, missing or shorter than its reported
// size counts as a miss.
bool ReadReply(const fs::path& File, std::string& Text) {
  std::error_code ec;
  const std::uintmax_t size = fs::file_size(File, ec);
  if (ec || size > kLargestReply) return false;
  std::ifstream in(File, std::ios::binary);
  if (!in) return false;
  std::string text(static_cast<size_t>(size), '\0');
  in.read(text.data(), static_cast<std::streamsize>(size));
  if (static_cast<std::uintmax_t>(in.gcount()) != size) return false;
  Text = std::move(text);
  return true;
}

std::mutex g_lock;
bool g_chosen = false;  // once set, even nil stays
Ref<ISMFileCache> g_cache;

}  // namespace

// The lock is held while the folder is scanned, so only one default cache is made. If that raises,
// g_chosen stays false and the next call tries again.
Ref<ISMFileCache> GetSMFileCache() {
  std::lock_guard<std::mutex> g(g_lock);
  if (!g_chosen) {
    Ref<IFramework> framework = GetFramework();
    Ref<TSMFileCache> cache = MakeRef<TSMFileCache>(framework);
    cache->SetFolder(DefaultSMCacheFolder(*framework).string());
    g_cache = cache;
    g_chosen = true;
  }
  return g_cache;
}

// Setting nil switches the file cache off for good, since GetSMFileCache then makes no default.
Ref<ISMFileCache> SetSMFileCache(const Ref<ISMFileCache>& Cache) {
  std::lock_guard<std::mutex> g(g_lock);
  Ref<ISMFileCache> old = g_cache;
  g_cache = Cache;
  g_chosen = true;
  return old;
}

// Adds to the query's key a coding system other than "SNOMEDCT" and the identifiers after the
// first. Key K with "CTV3_ID" and a further X becomes the digest of "K|CTV3_ID~X", so one code
// under two schemes has two files.
std::string SMFileKeyOfQRD(const Ref<IQRD>& QRD) {
  const std::string key = MakeRef<TsmQuery>(QRD)->Key();
  std::string more;
  const int n = QRD->GetWhat_Subject_FilterCount();
  if (n > 0) {
    const std::string system = QRD->GetWhat_Subject_Filter(0)->GetNameOfCodingSystem();
    if (!system.empty() && system != "SNOMEDCT") more += "|" + system;
  }
  for (int i = 1; i < n; ++i) more += "~" + QRD->GetWhat_Subject_Filter(i)->GetIdentifier();
  return more.empty() ? key : MD5Hex(key + more);
}

fs::path DefaultSMCacheFolder(IFramework& Framework) {
  const std::string main = Framework.GetMainDirectory();
  if (!IsRemovableDrive(main.empty() ? "." : main)) return fs::path(main) / "cache" / "snomed";
  // Not the shared temporary folder: other users could read or plant replies there.
  fs::path base;
  if (const char* xdg = std::getenv("XDG_CACHE_HOME"); xdg && *xdg == '/')
    base = xdg;
  else if (const char* home = std::getenv("HOME"); home && *home)
    base = fs::path(home) / ".cache";
  else
    throw std::runtime_error("No folder for the terminology cache: HOME is not set");
  const fs::path folder = base / "QvADLEdit" / "snomed";
  EnsureUserOnlyFolder(base / "QvADLEdit");
  EnsureUserOnlyFolder(folder);
  return folder;
}

TSMFileCache::TSMFileCache(Ref<IFramework> Framework) : framework_(std::move(Framework)) {}

Ref<IFramework> TSMFileCache::Framework() { return framework_ ? framework_ : GetFramework(); }

std::string TSMFileCache::Folder() {
  std::shared_lock<std::shared_mutex> g(lock_);
  return folder_.string();
}

void TSMFileCache::SetFolder(const std::string& Path) {
  std::unique_lock<std::shared_mutex> g(lock_);
  // Normalised to end in a separator: "/a/./b" becomes "/a/b/".
  fs::path folder = fs::path(Path).lexically_normal();
  if (folder.has_filename()) folder /= "";
  fs::create_directories(folder);  // raises when it cannot be made
  std::map<std::string, std::string> files;
  for (const fs::directory_entry& e : fs::directory_iterator(folder)) {
    // Indexed by lower-case name but opened by the real one, so "AB.SMC" is still found where file
    // names are case-sensitive.
    const std::string name = e.path().filename().string();
    if (e.is_regular_file() && SameText(e.path().extension().string(), ".smc")) files.emplace(AsciiLower(name), name);
  }
  // Replaced only after a complete scan, so a failure leaves the former folder and index in use.
  folder_ = std::move(folder);
  files_ = std::move(files);
}

void TSMFileCache::Store(const std::string& Key, const std::string& Text) {
  const std::string name = FileNameOf(Key);
  {
    std::shared_lock<std::shared_mutex> g(lock_);
    if (files_.count(name)) return;
  }
  // Another thread may have stored the same key between the two locks; the file is then written
  // again and the index entry stays. The name is indexed only after the write has succeeded.
  std::unique_lock<std::shared_mutex> g(lock_);
  WriteFileSafely(folder_ / name, Text);
  files_.emplace(name, name);
}

// Must be called without lock_, which Clear takes. The version question must also stay uncached: a
// Lookup from within it would wait for versionLock_, held by this same thread.
void TSMFileCache::CheckVersion() {
  std::lock_guard<std::mutex> once(versionLock_);
  if (versionKnown_) return;
  Ref<IFramework> framework = Framework();
  try {
    std::string server;
    {
      TMFQSnomed request;
      request.QueryVersion("DEFAULT", server);
    }
    // Set once the server has answered, so a failing request is tried again at the next Lookup
    // while a storage error is not.
    versionKnown_ = true;
    Ref<ISync> sync = framework->GetSync();
    Ref<IebGlobalStorage> storage = framework->GetGlobalStorage();
    std::string recorded;
    {
      TebReadLock<ISync> g(*sync);
      recorded = storage->ReadString("SNOMED-CT", "VERSION", "UNKNOWN");
    }
    // Replies of another release, newer or older, are not this server's answers.
    if (server == "UNKNOWN" || server == recorded) return;
    // Cleared before the new release is recorded: if the process ends in between, the old record
    // makes the next one clear again.
    Clear();
    TebWriteLock<ISync> g(*sync);
    storage->WriteString("SNOMED-CT", "VERSION", server);
    storage->UpdateFile();
  } catch (const std::exception& e) {
    framework->GetLog()->LogException(e);
  }
}

void TSMFileCache::Clear() {
  std::unique_lock<std::shared_mutex> g(lock_);
  while (!files_.empty()) {
    auto last = std::prev(files_.end());
    std::error_code ec;
    fs::remove(folder_ / last->second, ec);
    files_.erase(last);
  }
}

bool TSMFileCache::Lookup(const std::string& Key, std::string& Text) {
  if (!versionKnown_) CheckVersion();
  const std::string name = FileNameOf(Key);
  // Held during the read as well, so that Clear cannot remove the file halfway through.
  std::shared_lock<std::shared_mutex> g(lock_);
  auto it = files_.find(name);
  return it != files_.end() && ReadReply(folder_ / it->second, Text);
}

bool TSMFileCache::LookupQRD(const Ref<IQRD>& QRD, std::string& Text, std::string& Key) {
  // Key is filled on a miss too, so the caller can store the server's reply under it.
  Key = SMFileKeyOfQRD(QRD);
  Text.clear();
  return Lookup(Key, Text);
}

}  // namespace qv
