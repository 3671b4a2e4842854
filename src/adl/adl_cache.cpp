#include "adl/adl_cache.h"

#include <curl/curl.h>

#include <algorithm>
#include <filesystem>
#include <mutex>
#include <stdexcept>

#include "adl/adl_factory.h"
#include "framework/framework.h"
#include "platform/text_case.h"
#include "util/exception_factory.h"
#include "util/exceptions.h"

namespace qv {
namespace {

// A fetched archetype larger than this is refused instead of filling memory.
constexpr size_t kMaxArchetypeBytes = 16u << 20;

void FrameworkLog(int32_t level, const std::string& caption, const std::string& text) {
  try {
    GetFramework()->GetLog()->LogMessage(level, caption, text);
  } catch (const std::exception&) {
  }
}

TADLLogSink& LogSink() {
  static TADLLogSink sink = FrameworkLog;
  return sink;
}

std::string ReadBaseAddress() {
  try {
    auto fw = GetFramework();
    auto store = fw->GetStore();
    if (!store) return "";
    TebReadLock<IebStore> lock(*store);
    return fw->GetGlobalStorage()->ReadString("ARCHETYPE_SETUP", "ARCHETYPE_REPOSITORY_URL", "");
  } catch (const std::exception&) {
    return "";
  }
}

size_t Collect(char* data, size_t size, size_t count, void* user) {
  auto* body = static_cast<std::string*>(user);
  const size_t n = size * count;
  if (body->size() + n > kMaxArchetypeBytes) return 0;  // ends the transfer with an error
  body->append(data, n);
  return n;
}

Ref<IArchetype> LocateThroughManager(const std::string& id) {
  Ref<IArchetype> a;
  GetADLManager()->Locate(id, a);
  return a;
}

struct TLocatorInstaller {
  TLocatorInstaller() { SetArchetypeLocator(LocateThroughManager); }
} installLocator;

}  // namespace

void SetADLManagerLog(TADLLogSink sink) { LogSink() = sink ? std::move(sink) : TADLLogSink(FrameworkLog); }

TADLManager::TADLManager() : baseAddress_(ReadBaseAddress()) {}
TADLManager::~TADLManager() = default;

TADLrecord& TADLManager::GetRecord(int index) { return *records_.at(static_cast<size_t>(index)).second; }

int TADLManager::IndexOf(const std::string& id) const {
  for (size_t i = 0; i < records_.size(); ++i)
    if (records_[i].first == id) return static_cast<int>(i);
  return -1;
}

int TADLManager::Add(Ref<IArchetype> archetype, const std::string& fileName) {
  const std::string id = archetype->GetArchetypeID();
  int at = IndexOf(id);
  if (at >= 0) return at;
  auto r = std::make_unique<TADLrecord>();
  r->archetype = std::move(archetype);
  r->fileName = fileName;
  records_.emplace_back(id, std::move(r));
  at = Count() - 1;
  while (Count() > capacity_ && Count() > 0) records_.erase(records_.begin());
  return at;
}

void TADLManager::Delete(int index) {
  if (index < 0 || index >= Count()) throw std::out_of_range("List index out of bounds (" + std::to_string(index) + ")");
  records_.erase(records_.begin() + index);
}

std::string TADLManager::Fetch(const std::string& id) {
  if (baseAddress_.empty()) ExceptionFactory().RaiseError<EADLNotAvailableError>(this, "No archetype repository address is set");
  static std::once_flag init;
  std::call_once(init, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
  std::unique_ptr<CURL, void (*)(CURL*)> curl(curl_easy_init(), curl_easy_cleanup);
  if (!curl) ExceptionFactory().RaiseError<EADLNotAvailableError>(this, "Cannot start an HTTP request");
  // The id comes from archetype text: it is encoded so that it stays one
  // path segment of the repository's address.
  std::unique_ptr<char, void (*)(void*)> escaped(curl_easy_escape(curl.get(), id.c_str(), static_cast<int>(id.size())),
                                                 curl_free);
  if (!escaped) ExceptionFactory().RaiseError<EADLNotAvailableError>(this, "Cannot encode the archetype id");
  const std::string url = baseAddress_ + escaped.get() + ".adl";
  std::string body;
  char error[CURL_ERROR_SIZE] = {};
  curl_easy_setopt(curl.get(), CURLOPT_URL, url.c_str());
  curl_easy_setopt(curl.get(), CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(curl.get(), CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(curl.get(), CURLOPT_CONNECTTIMEOUT, connectTimeout_);
  curl_easy_setopt(curl.get(), CURLOPT_TIMEOUT, totalTimeout_);
  curl_easy_setopt(curl.get(), CURLOPT_WRITEFUNCTION, Collect);
  curl_easy_setopt(curl.get(), CURLOPT_WRITEDATA, &body);
  curl_easy_setopt(curl.get(), CURLOPT_ERRORBUFFER, error);
  CURLcode rc = curl_easy_perform(curl.get());
  if (rc != CURLE_OK)
    ExceptionFactory().RaiseError<EADLNotAvailableError>(this, "Fetching archetype \"" + id + "\" failed: " + (error[0] ? error : curl_easy_strerror(rc)));
  long status = 0;
  curl_easy_getinfo(curl.get(), CURLINFO_RESPONSE_CODE, &status);
  if (status >= 400)
    ExceptionFactory().RaiseError<EADLNotAvailableError>(this, "Fetching archetype \"" + id + "\" failed: HTTP status " + std::to_string(status));
  return body;
}

bool TADLManager::Locate(const std::string& id, Ref<IArchetype>& archetype) {
  archetype = Ref<IArchetype>();
  int at = IndexOf(id);
  if (at >= 0) {
    TADLrecord& r = GetRecord(at);
    archetype = r.archetype;
    ++r.useCount;
    return true;
  }
  // The fetched text is data: it is only parsed.
  Ref<IArchetype> fetched = LoadADLText(Fetch(id), "Autodetect");
  Add(fetched, id + ".adl");
  archetype = fetched;
  return true;
}

void TADLManager::LoadFile(const std::string& fileName, Ref<IArchetype>& archetype) {
  archetype = Ref<IArchetype>();
  for (auto& [id, r] : records_)
    if (SameText(r->fileName, fileName)) {
      archetype = r->archetype;
      return;
    }
  Ref<IArchetype> loaded = LoadADLFile(fileName, "Autodetect");
  Add(loaded, std::filesystem::path(fileName).filename().string());
  archetype = loaded;
}

int TADLManager::LoadFolder(const std::string& folder, std::vector<std::pair<std::string, std::string>>& list) {
  std::vector<std::string> names;
  std::error_code ec;
  for (const auto& e : std::filesystem::directory_iterator(folder, ec)) {
    if (!e.is_regular_file(ec)) continue;
    std::string name = e.path().filename().string();
    if (name.size() > 4 && SameText(name.substr(name.size() - 4), ".adl")) names.push_back(name);
  }
  std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) { return CompareText(a, b) < 0; });
  std::string dir = folder;
  if (!dir.empty() && dir.back() != '/') dir += '/';
  for (const std::string& name : names) {
    try {
      Ref<IArchetype> a;
      LoadFile(dir + name, a);
      auto it = std::find_if(list.begin(), list.end(), [&](const auto& p) { return SameText(p.first, name); });
      if (it == list.end()) list.emplace_back(name, a->GetArchetypeID());
      else it->second = a->GetArchetypeID();
    } catch (const std::exception& e) {
      LogSink()(2, "Error loading archetype", name);
      LogSink()(2, ClassNameOf(typeid(e)), e.what());
    }
  }
  return static_cast<int>(names.size());
}

Ref<TADLManager> GetADLManager() {
  static Ref<TADLManager> manager = MakeRef<TADLManager>();
  return manager;
}

}  // namespace qv
