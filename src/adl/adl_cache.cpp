/*
 * Keeps parsed archetypes in order of arrival, up to a capacity, and answers requests by id from
 * that list. Locate fetches a missing one over HTTP, has it parsed, checks its id and then adds
 * it; files and folders go through the same Add. One shared manager is made on first use, and a
 * static object registers a function that leads archetypes to it when they look for one another.
 */
#include "adl/adl_cache.h"

#include <algorithm>
#include <filesystem>
#include <stdexcept>

#include "adl/adl_factory.h"
#include "framework/framework.h"
#include "platform/text_case.h"
#include "util/exception_factory.h"
#include "util/http_get.h"
#include "util/exceptions.h"

namespace qv {
namespace {

// A fetched archetype larger than this is refused instead of filling memory.
constexpr int64_t kMaxArchetypeBytes = int64_t{16} << 20;

// Drops exceptions, so that a log that is not available does not stop the loading that wanted to
// report something.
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

// A missing store and a failing read both give an empty address, so making the manager does not
// fail; Fetch reports the lack once an archetype is needed.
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

Ref<IArchetype> LocateThroughManager(const std::string& id) {
  Ref<IArchetype> a;
  GetADLManager()->Locate(id, a);
  return a;
}

// Registers a function without making the manager, so the repository setting is read at the first
// GetADLManager call and not here, during static initialisation.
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
  // Trimming drops from the front, by age and not by useCount: at capacity 20 the 21st archetype
  // pushes out the first. A capacity of 0 keeps nothing, not even the new record, and the test of
  // Count against 0 ends the loop for a negative one.
  at = Count() - 1;
  while (Count() > capacity_ && Count() > 0) records_.erase(records_.begin());
  return at;
}

void TADLManager::Delete(int index) {
  if (index < 0 || index >= Count()) throw std::out_of_range("List index out of bounds (" + std::to_string(index) + ")");
  records_.erase(records_.begin() + index);
}

// The base address has to end with its own separator, as none is added before the id. An HTTP
// error leaves as EADLNotAvailableError, the type LocateArchetype catches.
std::string TADLManager::Fetch(const std::string& id) {
  if (baseAddress_.empty())
    ExceptionFactory().RaiseError<EADLNotAvailableError>(this, "No archetype repository address is set");
  // The id comes from archetype text: it is encoded so that it stays one
  // path segment of the repository's address.
  const std::string url = baseAddress_ + UrlEncode(id) + ".adl";
  THttpOptions options;
  options.ConnectTimeoutSeconds = connectTimeout_;
  options.TimeoutSeconds = totalTimeout_;
  options.MaxBodyBytes = kMaxArchetypeBytes;
  try {
    return HttpGet(url, options);
  } catch (const EHttpError& e) {
    // A refused redirect says where it led.
    const bool redirect = e.Status >= 300 && e.Status <= 399;
    // A status of 404 reads "HTTP status 404"; a redirect such as 302, or a failure without a
    // status, uses the error's own message.
    const std::string why =
        e.Status > 0 && !redirect ? "HTTP status " + std::to_string(e.Status) : std::string(e.what());
    ExceptionFactory().RaiseError<EADLNotAvailableError>(this, "Fetching archetype \"" + id + "\" failed: " + why);
  }
}

// Returns true or throws. The output is emptied first, so it holds nothing after an exception.
// useCount counts answers from the cache, so a freshly fetched record starts at 0.
bool TADLManager::Locate(const std::string& id, Ref<IArchetype>& archetype) {
  archetype = Ref<IArchetype>();
  int at = IndexOf(id);
  if (at >= 0) {
    TADLrecord& r = GetRecord(at);
    archetype = r.archetype;
    ++r.useCount;
    return true;
  }
  // The fetched text is data: it is only parsed, and taken only when it is
  // the archetype asked for.
  Ref<IArchetype> fetched = LoadADLText(Fetch(id), "Autodetect");
  if (fetched->GetArchetypeID() != id)
    ExceptionFactory().RaiseError<EADLNotAvailableError>(
        this, "Fetching archetype \"" + id + "\" failed: the repository answered archetype \"" +
                  fetched->GetArchetypeID() + "\"");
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
  // With the error code, a folder that cannot be opened counts as empty and gives 0.
  for (const auto& e : std::filesystem::directory_iterator(folder, ec)) {
    if (!e.is_regular_file(ec)) continue;
    std::string name = e.path().filename().string();
    if (name.size() > 4 && SameText(name.substr(name.size() - 4), ".adl")) names.push_back(name);
  }
  // The order of loading matters: of two files with the same id the first stays cached, and the
  // oldest records go once the capacity is passed.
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
