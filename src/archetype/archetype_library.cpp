/*
 * Holds archetype collections as entries, the latest added first, and finds, imports, indexes and
 * refreshes them, with a cache folder behind them. Every collection enters through Add, which
 * compares sets of identifiers to see whether it is new and versions to see whether it replaces an
 * entry. Lookups hand out deep copies, and an identifier not held is fetched from a server and
 * added on the way. An entry can drop its model and read its file again later, while its
 * identifiers and infos stay in memory. The helpers Add, RemoveEntry, Touch and TrimLoaded take no
 * lock themselves and rely on their callers holding lock_.
 */
#include "archetype/archetype_library.h"

#include <algorithm>
#include <atomic>
#include <charconv>
#include <mutex>
#include <system_error>

#include "archetype/embedded_archetypes.h"
#include "archetype/archetype.h"
#include "archetype/description.h"
#include "framework/file_list.h"
#include "framework/framework.h"
#include "framework/registrar.h"
#include "framework/busy_cursor.h"
#include "archetype/archetype_setup.h"
#include "hl7/hl7_values.h"
#include "platform/app_paths.h"
#include "platform/sys_exceptions.h"
#include "platform/text_case.h"
#include "util/encoders.h"
#include "util/http_get.h"
#include "util/string_utils.h"
#include "xml/xml_doc.h"

namespace qv {

namespace {

namespace fs = std::filesystem;

// The whole text must be one number that fits an int: "12" gives 12, while "", "12a", " 12" and
// "+12" all give 0, as does a value out of range.
int IntOr0(std::string_view text) {
  int value = 0;
  const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  return (text.empty() || ec != std::errc() || ptr != text.data() + text.size()) ? 0 : value;
}

std::string Upper(std::string_view text) { return AsciiUpper(text); }

// The identifier with the part from its last full stop on replaced.
std::string WithExtension(const std::string& id, const std::string& extension) {
  // Only the last part goes: "x.y.v2" with ".xml" becomes "x.y.xml". An identifier without a full
  // stop just gets the extension appended.
  const size_t dot = id.rfind('.');
  return (dot == std::string::npos ? id : id.substr(0, dot)) + extension;
}

// Called from catch blocks, so a failure to log must not escape: it would end a folder load at its
// first bad file, or keep FetchByID from trying its second source.
void LogException(const std::exception& e) {
  try {
    GetFramework()->GetLog()->LogException(e);
  } catch (const std::exception&) {
    // Without a log there is nowhere to write it.
  }
}

void LogText(int level, std::string_view caption, std::string_view text) {
  try {
    GetFramework()->GetLog()->LogMessage(level, caption, text);
  } catch (const std::exception&) {
  }
}

// Status texts are optional; without a status manager the work goes on.
void ShowStatus(const std::string& text) {
  try {
    GetFramework()->GetStatusManager()->ShowText(text, 0);
  } catch (const std::exception&) {
  }
}

// The longest a fetch from the repository may take, redirects included.
constexpr long kFetchSeconds = 30;

// What a server answers for an identifier is taken only when it holds that
// archetype: another one would be cached under the wrong name.
void CheckHoldsArchetype(IArchetypeCollection& collection, const std::string& id) {
  for (int i = 0; i < collection.GetCount(); ++i)
    if (SameText(collection.GetArchetype(i)->GetArchetypeID(), id)) return;
  std::string answered;
  // Builds the quoted list for the message: two archetypes A and B read as "A", "B" with a comma
  // between them.
  for (int i = 0; i < collection.GetCount(); ++i)
    answered += (i ? ", \"" : "\"") + collection.GetArchetype(i)->GetArchetypeID() + "\"";
  throw std::runtime_error("The archetype repository answered " + (answered.empty() ? "no archetype" : answered) +
                           " for \"" + id + "\"");
}

Ref<IArchetypeCollection> NewCollection() { return Ref<IArchetypeCollection>(new TArchetypeCollection); }

// Sorting makes two collections comparable whatever the order of their archetypes. Duplicates stay
// in and the comparison is exact, so identifiers that differ only in case make different sets.
std::vector<std::string> SortedIDs(const Ref<IArchetypeCollection>& collection) {
  std::vector<std::string> ids;
  for (int i = 0; i < collection->GetCount(); ++i) ids.push_back(collection->GetArchetype(i)->GetArchetypeID());
  std::sort(ids.begin(), ids.end());
  return ids;
}

// ---- infos

class TQvArchetypeInfo : public TebInterfacedObject, public IQvArchetypeInfo {
 public:
  // Made from a loaded archetype: everything is copied out, so the info stays usable after the
  // model is unloaded. The file name stays empty here.
  explicit TQvArchetypeInfo(TArchetype& archetype) {
    TDescription& d = *archetype.GetDescription();
    id_ = archetype.GetArchetypeID();
    version_ = d.GetVersion();
    // The revision is text in the description; one that is not a plain number, such as "3b",
    // counts as 0.
    revision_ = IntOr0(d.GetRevision());
    for (int i = 0; i < d.GetKeywords().Count(); ++i) keywords_.push_back(d.GetKeywords().Get(i));
    purpose_ = d.GetEnglishDescription()->GetDisplayText();
    service_ = d.GetUniversalServiceID()->AsCE();
  }
  // Made from an index element: it has the file name but neither keywords nor a service
  // identifier. TQvIndexList files the keywords in its own lists.
  TQvArchetypeInfo(const TXMLNode& element, std::string fileName) : fileName_(std::move(fileName)) {
    id_ = element.GetAttribute("archetypeID");
    version_ = IntOr0(element.GetAttribute("version"));
    revision_ = IntOr0(element.GetAttribute("revision"));
    purpose_ = element.GetAttribute("purpose");
  }

  const std::vector<std::string>& GetKeywords() override { return keywords_; }
  std::string GetArchetypeID() override { return id_; }
  std::string GetFileName() override { return fileName_; }
  std::string GetPurpose() override { return purpose_; }
  int GetRevision() override { return revision_; }
  Ref<IHL7CE> GetUniversalServiceID() override { return service_; }
  int GetVersion() override { return version_; }
  void SetUniversalServiceID(const Ref<IHL7CE>& value) override { service_ = value; }

 private:
  std::string id_, fileName_, purpose_;
  int version_ = 0, revision_ = 0;
  std::vector<std::string> keywords_;
  Ref<IHL7CE> service_;
};

// An info without a service identifier gives an empty text, which is how GetReportArchetypes
// leaves it out.
std::string ServiceText(const Ref<IQvArchetypeInfo>& info) {
  const Ref<IHL7CE> ce = info->GetUniversalServiceID();
  return ce ? ce->GetText() : std::string();
}

// ---- entries

// Reads an entry's file again once it was unloaded.
using TCollectionLoader = std::function<Ref<IArchetypeCollection>(const std::string& fileName)>;

class TQvCachedArchetype : public TebInterfacedObject, public IQvCachedArchetype {
 public:
  explicit TQvCachedArchetype(TCollectionLoader load) : load_(std::move(load)) {}
  // The identifiers are those recorded by the last SetCollection or SetIDs; reading them does not
  // bring an unloaded file back.
  const std::vector<std::string>& GetIDs() override { return ids_; }
  bool SameArchetypeSet(const Ref<IArchetypeCollection>& collection) override {
    Assert(bool(collection), "Assertion failure");
    return SortedIDs(collection) == ids_;
  }
  int GetInfoCount() override { return static_cast<int>(infos_.size()); }
  Ref<IQvArchetypeInfo> GetInfoByID(const std::string& id) override {
    const auto it = infos_.find(id);
    return it == infos_.end() ? Ref<IQvArchetypeInfo>() : it->second;
  }
  Ref<IQvArchetypeInfo> GetInfoAt(int index) override {
    auto it = infos_.begin();
    // Infos are in the order of their identifiers, and index must lie below GetInfoCount. That
    // count can be smaller than the number of identifiers, since duplicates share one info.
    std::advance(it, index);
    return it->second;
  }
  std::string GetFileName() override { return fileName_; }
  Ref<IArchetypeCollection> GetCollection() override {
    // After Unload the file is read again on the next request. Identifiers and infos are not
    // rebuilt then; they keep what SetCollection recorded.
    if (!collection_) {
      Assert(!fileName_.empty(), "no file name");
      collection_ = load_(fileName_);
    }
    return collection_;
  }
  void SetIDs(const std::vector<std::string>& ids) override { ids_ = ids; }
  void SetCollection(const Ref<IArchetypeCollection>& collection) override {
    // The name must be set before the collection gets here, because it is the only way back to the
    // model after Unload. Add therefore saves to the cache before it makes the entry.
    Assert(!collection->GetFileName().empty(), "Archetypes must have a filename");
    collection_ = collection;
    fileName_ = collection->GetFileName();
    ids_ = SortedIDs(collection);
    infos_.clear();
    for (int i = 0; i < collection->GetCount(); ++i) {
      TArchetype& a = *collection->GetArchetype(i);
      // Keyed by the exact identifier; when two archetypes share one, the later info replaces the
      // earlier.
      infos_[a.GetArchetypeID()] = Ref<IQvArchetypeInfo>(new TQvArchetypeInfo(a));
    }
  }
  void Unload() override { collection_ = nullptr; }
  bool IsLoaded() override { return bool(collection_); }

 private:
  TCollectionLoader load_;
  std::vector<std::string> ids_;
  std::string fileName_;
  Ref<IArchetypeCollection> collection_;
  std::map<std::string, Ref<IQvArchetypeInfo>> infos_;
};

// ---- index

class TQvIndexList : public TebInterfacedObject, public IQvIndexList {
 public:
  Ref<IQvArchetypeInfo> GetInfoAt(int index) override { return infos_.at(static_cast<size_t>(index)); }
  void ListIDs(std::vector<std::string>& ids) override {
    for (const auto& info : infos_) ids.push_back(info->GetArchetypeID());
  }
  int GetCount() override { return static_cast<int>(infos_.size()); }
  // Adds each file name once, in index order, and does not repeat names the caller's list already
  // holds. Identifiers are compared exactly, case included.
  void FileNamesOfIDs(const std::vector<std::string>& ids, std::vector<std::string>& fileNames) override {
    for (const auto& info : infos_) {
      if (std::find(ids.begin(), ids.end(), info->GetArchetypeID()) == ids.end()) continue;
      if (std::find(fileNames.begin(), fileNames.end(), info->GetFileName()) == fileNames.end())
        fileNames.push_back(info->GetFileName());
    }
  }
  const TIndexList& GetKeywordEntry(int position) override { return keywordEntries_.at(static_cast<size_t>(position)); }

  void LoadFromDoc(TXMLDoc& document) override {
    TXMLNode* root = document.GetRoot();
    if (root == nullptr || root->Children() == nullptr) return;
    for (TXMLNode* file : root->Children()->ElementList()) {
      if (file->Name() != "fileItem" || file->Children() == nullptr) continue;
      const std::string fileName = file->GetAttribute("filename");
      for (TXMLNode* archetype : file->Children()->ElementList()) {
        if (archetype->Name() != "archetype") continue;
        // Taken before the info is appended, so it is the index the info is about to get; the
        // keyword entries refer to the info by this number.
        const int position = static_cast<int>(infos_.size());
        infos_.push_back(Ref<IQvArchetypeInfo>(new TQvArchetypeInfo(*archetype, fileName)));
        if (archetype->Children() == nullptr) continue;
        // Keywords are filed in upper case to match the upper-cased text in Search.
        for (TXMLNode* keyword : archetype->Children()->ElementList())
          if (keyword->Name() == "keyword") AddKeyword(Upper(keyword->AsString()), {fileName, position});
      }
    }
  }

  // Adds to both lists and answers the total number of positions, those passed in included. An
  // empty text lists every archetype. Otherwise a keyword must begin with the text, while an
  // identifier may hold it anywhere: "blo" finds the keyword "BLOOD", and also an identifier with
  // "blo" in its middle.
  int Search(const std::string& text, std::vector<int>& positions, std::vector<std::string>& keywords) override {
    // A large index from a server must not take quadratic time.
    std::vector<bool> listed(static_cast<size_t>(GetCount()));
    // Positions the caller already has are marked first so that they are not added again; those
    // outside the index are skipped, as they have no place in the table.
    for (const int p : positions)
      if (p >= 0 && p < GetCount()) listed[static_cast<size_t>(p)] = true;
    const auto add = [&](int position) {
      if (listed[static_cast<size_t>(position)]) return;
      listed[static_cast<size_t>(position)] = true;
      positions.push_back(position);
    };
    if (text.empty()) {
      for (int i = 0; i < GetCount(); ++i) add(i);
      return static_cast<int>(positions.size());
    }
    const std::string wanted = Upper(text);
    int first = -1, last = -1;
    FindPrefixRange(keywords_, wanted, first, last);
    // With no matching keyword both bounds are -1, and it is the test k >= 0 that keeps the loop
    // from running with k = -1.
    for (int k = first; k >= 0 && k <= last; ++k) {
      keywords.push_back(keywords_[static_cast<size_t>(k)]);
      for (const TIndexListItem& item : keywordEntries_[static_cast<size_t>(k)]) add(item.Position);
    }
    for (int i = 0; i < GetCount(); ++i)
      if (Upper(infos_[static_cast<size_t>(i)]->GetArchetypeID()).find(wanted) != std::string::npos) add(i);
    return static_cast<int>(positions.size());
  }

 private:
  void AddKeyword(const std::string& keyword, TIndexListItem item) {
    const auto it = std::lower_bound(keywords_.begin(), keywords_.end(), keyword);
    // The position is worked out before inserting, because the insertion may invalidate the
    // iterator. Both vectors grow at the same place, so keywords_[n] always belongs to
    // keywordEntries_[n].
    const size_t at = static_cast<size_t>(it - keywords_.begin());
    if (it == keywords_.end() || *it != keyword) {
      keywords_.insert(it, keyword);
      keywordEntries_.insert(keywordEntries_.begin() + static_cast<std::ptrdiff_t>(at), TIndexList{});
    }
    keywordEntries_[at].push_back(std::move(item));
  }

  std::vector<Ref<IQvArchetypeInfo>> infos_;
  std::vector<std::string> keywords_;  // sorted, upper case, each once
  std::vector<TIndexList> keywordEntries_;
};

class TReportArchetypes : public TebInterfacedObject, public IReportArchetypes {
 public:
  Ref<IQvArchetypeInfo> GetInfoAt(int index) override { return infos_.at(static_cast<size_t>(index)); }
  // Info and name are added together and so share an index. The index answered holds only until
  // Sort reorders the list.
  int Add(const Ref<IQvArchetypeInfo>& info) override {
    infos_.push_back(info);
    names_.push_back(ServiceText(info));
    return static_cast<int>(infos_.size()) - 1;
  }
  int GetCount() override { return static_cast<int>(infos_.size()); }
  const std::vector<std::string>& GetNames() override { return names_; }
  void Sort() override {
    // Infos with equal service texts keep the order they were added in. The names are then rebuilt
    // from the infos to bring the two lists back in step.
    std::stable_sort(infos_.begin(), infos_.end(),
                     [](const auto& a, const auto& b) { return ServiceText(a) < ServiceText(b); });
    names_.clear();
    for (const auto& info : infos_) names_.push_back(ServiceText(info));
  }

 private:
  std::vector<Ref<IQvArchetypeInfo>> infos_;
  std::vector<std::string> names_;
};

}  // namespace

// In a sorted list the matches lie side by side, so the scan stops at the first miss after a hit.
// For "AB", "BLOOD", "BLOT", "C" and the prefix "BLO" the range is 1 to 2. No match leaves both
// bounds at -1, and an empty prefix takes in the whole list.
void FindPrefixRange(const std::vector<std::string>& sorted, const std::string& prefix, int& first, int& last) {
  Assert(std::is_sorted(sorted.begin(), sorted.end()), "Stringlist must be sorted!");
  first = -1;
  last = -1;
  for (size_t i = 0; i < sorted.size(); ++i) {
    if (sorted[i].compare(0, prefix.size(), prefix) == 0) {
      if (first < 0) first = static_cast<int>(i);
      last = static_cast<int>(i);
    } else if (first >= 0) {
      break;
    }
  }
}

// One set for the process, made on the first call and handed out by reference so that the program
// can put its own functions in. Until then the server lookup and both converters throw: FetchByID
// logs that as a failed source, and ImportADLFolder counts the file as refused.
TArchetypeLibrarySources& ArchetypeLibrarySources() {
  static TArchetypeLibrarySources sources = [] {
    TArchetypeLibrarySources s;
    s.DefaultServer = []() -> std::pair<std::string, int> {
      throw std::runtime_error("No messaging server is configured");
    };
    s.ConvertADL = [](const std::string&, const std::string& name) -> Ref<IArchetypeCollection> {
      throw std::runtime_error("Reading openEHR ADL is not available in this build: " + name);
    };
    s.ConvertADLFile = [](const fs::path& file) -> Ref<IArchetypeCollection> {
      throw std::runtime_error("Reading openEHR ADL is not available in this build: " + file.string());
    };
    return s;
  }();
  return sources;
}

// ---- the library

TQvADLManager::TQvADLManager(fs::path cacheFolder)
    : cacheFolder_(std::move(cacheFolder)), sources_(ArchetypeLibrarySources()) {}

TQvADLManager::~TQvADLManager() = default;

namespace {

// Whether anything, a dangling link included, stands at the name.
bool NameTaken(const fs::path& name) {
  // The link itself is looked at, not its target. A status that cannot be determined is not "not
  // found", so such a name also counts as taken.
  std::error_code ec;
  return fs::symlink_status(name, ec).type() != fs::file_type::not_found;
}

bool IsPlainFile(const fs::path& name) {
  std::error_code ec;
  return fs::is_regular_file(fs::symlink_status(name, ec));
}

}  // namespace

// A plain file in the cache folder itself: never a link, which could lead
// out of it.
bool TQvADLManager::IsCacheFile(const std::string& fileName) const {
  if (fileName.empty() || !IsPlainFile(fileName)) return false;
  std::error_code ec;
  // Compares the folders as they exist on disk, so different spellings of one path agree. Only
  // direct children count: a file in a subfolder of the cache is not a cache file. Any error
  // answers false, which leaves the file alone in RemoveEntry.
  const bool inside = fs::equivalent(fs::absolute(fs::path(fileName), ec).parent_path(), cacheFolder_, ec);
  return inside && !ec;
}

void TQvADLManager::RemoveEntry(int index) {
  const Ref<IQvCachedArchetype> entry = entries_.at(static_cast<size_t>(index));
  // Only files the library wrote itself are deleted: a collection that came
  // from a folder of the user's stays where it is.
  const std::string fileName = entry->GetFileName();
  // A file that cannot be deleted does not stop the removal; the entry goes all the same.
  std::error_code ec;
  if (IsCacheFile(fileName) && fs::exists(fileName, ec)) fs::remove(fileName, ec);
  entries_.erase(entries_.begin() + index);
}

void TQvADLManager::SaveToCache(const Ref<IArchetypeCollection>& collection) {
  fs::create_directories(cacheFolder_);
  std::string name = collection->GetFileName();
  // A collection without a name, such as the copy FindByID files after a fetch, gets a fresh GUID
  // as its cache name.
  if (name.empty()) name = NewGuidText() + ".xml";
  // Only the last part of the name is used and its extension replaced: "docs/bp.adl" goes to
  // "bp.xml" in the cache folder.
  fs::path target = cacheFolder_ / fs::path(name).filename().replace_extension(".xml");
  // Two collections whose files share a name (from different folders) get
  // cache files of their own.
  // Whatever is not the collection's own plain file keeps its name (a link
  // there is never written through).
  std::error_code ec;
  // True when the collection was read from this very cache file, which may then be overwritten in
  // place.
  const bool own = !collection->GetFileName().empty() && IsPlainFile(target) &&
                   fs::equivalent(target, collection->GetFileName(), ec);
  if (!own && NameTaken(target)) {
    // Numbering starts at 2: with "bp.xml" taken, "bp-2.xml" is tried, then "bp-3.xml", until a
    // free name turns up.
    const std::string stem = target.stem().string();
    for (int n = 2; NameTaken(target); ++n) target = cacheFolder_ / (stem + "-" + std::to_string(n) + ".xml");
  }
  collection->SaveToFile(target.string());
  collection->SetFileName(target.string());
}

// Answers 0 when the collection became the first entry, and -1 when the library already holds the
// same identifiers and nothing offered is newer. Sharing only some identifiers with an entry is
// not a match, so such a collection gets an entry of its own. The save flag matters only for a new
// set; a newer version of a known set is written whenever writes is true.
int TQvADLManager::Add(const Ref<IArchetypeCollection>& collection, bool save, bool writes) {
  int found = -1;
  for (size_t i = 0; i < entries_.size() && found < 0; ++i)
    if (entries_[i]->SameArchetypeSet(collection)) found = static_cast<int>(i);
  const auto insertNew = [&] {
    // An entry imported from an ADL file is read through the ADL reader
    // again: the file is not archetype XML. (The entry may outlive the
    // library: it keeps its own copy of the reader.)
    Ref<IQvCachedArchetype> entry(new TQvCachedArchetype([convert = sources_.ConvertADLFile](const std::string& fileName) {
      if (SameText(fs::path(fileName).extension().string(), ".adl")) {
        Ref<IArchetypeCollection> converted = convert(fileName);
        converted->SetFileName(fileName);
        return converted;
      }
      Ref<IArchetypeCollection> loaded = NewCollection();
      loaded->LoadFromFile(fileName);
      return loaded;
    }));
    entry->SetCollection(collection);
    entries_.insert(entries_.begin(), entry);
  };
  if (found < 0) {
    // Saving comes first because it gives the collection the cache path, which the entry then
    // records as the file to read again.
    if (save && writes) SaveToCache(collection);
    insertNew();
    return 0;
  }
  const Ref<IArchetypeCollection> old = entries_[static_cast<size_t>(found)]->GetCollection();
  bool newer = false;
  // One newer archetype is enough to replace the whole entry, even when the others in the
  // collection are unchanged.
  for (int i = 0; i < collection->GetCount() && !newer; ++i) {
    TArchetype& candidate = *collection->GetArchetype(i);
    if (TArchetype* current = old->FindArchetype(candidate.GetArchetypeID())) newer = candidate.IsNewerThan(*current);
  }
  if (!newer) return -1;
  if (!writes) {
    // Both files stay as they are; the library holds the newer.
    entries_.erase(entries_.begin() + found);
    insertNew();
    return 0;
  }
  // Copied out now, since RemoveEntry drops the entry that holds it.
  const std::string fileName = entries_[static_cast<size_t>(found)]->GetFileName();
  if (IsCacheFile(fileName)) {
    collection->SetFileName(fileName);
    // The order matters: RemoveEntry deletes the old cache file, so saving under the same name
    // first would lose the new one.
    RemoveEntry(found);
    collection->SaveToFile(fileName);
  } else {
    // The older file is the user's: the newer collection goes to the cache.
    RemoveEntry(found);
    // Taking the old entry's name makes SaveToCache derive the cache name from it: a replaced
    // "docs/bp.xml" is cached as "bp.xml", or as "bp-2.xml" if that is taken.
    collection->SetFileName(fileName);
    SaveToCache(collection);
  }
  insertNew();
  return 0;
}

// Callers get a deep copy they can change without touching the library. An unloaded entry is read
// again for it, and the copy has no file name.
Ref<IArchetypeCollection> TQvADLManager::CopyOf(const Ref<IQvCachedArchetype>& entry) {
  return entry->GetCollection()->CopyTo(nullptr);
}

Ref<IArchetypeCollection> TQvADLManager::GetCollection(int index) { return CopyOf(GetCachedEntry(index)); }

// The text is parsed before the library is touched, so a bad one throws and changes nothing.
// Without save, a new set needs a file name that is not empty, because its entry requires one.
int TQvADLManager::AddCollectionFromXML(const std::string& xml, const std::string& fileName, bool save) {
  std::lock_guard guard(lock_.Native());
  Ref<IArchetypeCollection> collection = NewCollection();
  collection->LoadFromString(xml, fileName);
  collection->SetFileName(fileName);
  return AddCollection(collection, save);
}

int TQvADLManager::AddCollection(const Ref<IArchetypeCollection>& collection, bool save) {
  // FindByID and AddCollectionFromXML arrive here already holding the lock, so it has to be one
  // the same thread can take again.
  std::lock_guard guard(lock_.Native());
  const int result = Add(collection, save);
  TrimLoaded();
  return result;
}

// Searches the recorded identifiers ignoring case, so no file is loaded for it. When several
// entries know the identifier, the latest added wins.
int TQvADLManager::IndexOfArchetypeID(const std::string& id) {
  for (size_t i = 0; i < entries_.size(); ++i)
    for (const std::string& known : entries_[i]->GetIDs())
      if (SameText(known, id)) return static_cast<int>(i);
  return -1;
}

// Only counts the use; unloading is left to TrimLoaded, which runs after collections are added or
// the capacity changes.
void TQvADLManager::Touch(const std::string& fileName) {
  for (auto& [name, count] : usage_)
    if (name == fileName) {
      ++count;
      return;
    }
  usage_.emplace_back(fileName, 1);
}

int TQvADLManager::UseCount(const std::string& fileName) const {
  for (const auto& [name, count] : usage_)
    if (name == fileName) return count;
  return 0;
}

// The entry stays in the library with its identifiers and infos; just its model is dropped.
void TQvADLManager::UnloadByFileName(const std::string& fileName) {
  for (auto it = entries_.rbegin(); it != entries_.rend(); ++it)
    if ((*it)->GetFileName() == fileName) {
      (*it)->Unload();
      return;
    }
}

void TQvADLManager::TrimLoaded() {
  // Puts the least used first, ties in their present order. With capacity 2 and counts A 3, B 1, C
  // 1 the order becomes B, C, A, so B is unloaded and its count forgotten; its next use starts
  // again at 1. Files that were never counted are not considered here.
  std::stable_sort(usage_.begin(), usage_.end(), [](const auto& a, const auto& b) { return a.second < b.second; });
  while (static_cast<int>(usage_.size()) > capacity_) {
    const std::string name = usage_.front().first;
    usage_.erase(usage_.begin());
    UnloadByFileName(name);
  }
}

Ref<IArchetypeCollection> TQvADLManager::FindByID(const std::string& id) {
  std::lock_guard guard(lock_.Native());
  const int index = IndexOfArchetypeID(id);
  if (index >= 0) {
    const Ref<IQvCachedArchetype> entry = entries_[static_cast<size_t>(index)];
    Ref<IArchetypeCollection> copy = CopyOf(entry);
    Touch(entry->GetFileName());
    return copy;
  }
  // Reached only for an identifier the library does not know. Null comes back when neither source
  // could supply it.
  Ref<IArchetypeCollection> fetched = FetchByID(id);
  if (!fetched) return nullptr;
  Ref<IArchetypeCollection> copy = fetched->CopyTo(nullptr);
  // The library keeps its own copy, without a name so that the cache picks one. The caller gets
  // the fetched collection, which is named after the identifier.
  copy->SetFileName("");
  AddCollection(copy, true);
  return fetched;
}

// Numbers run through all archetypes in entry order: with entries of 3 and 2 archetypes, n = 3 is
// the first archetype of the second entry, since 3 < 3 fails and 3 < 5 holds. Adding a collection
// at the front shifts them. Unloaded entries are read again to be counted.
Ref<IArchetypeCollection> TQvADLManager::CollectionOfArchetype(int n) {
  std::lock_guard guard(lock_.Native());
  int seen = 0;
  for (const auto& entry : entries_) {
    seen += entry->GetCollection()->GetCount();
    if (n < seen) return CopyOf(entry);
  }
  throw std::out_of_range("Bad archetype index");
}

void TQvADLManager::ListArchetypeIDs(std::vector<std::string>& ids) {
  std::lock_guard guard(lock_.Native());
  for (const auto& entry : entries_) {
    const Ref<IArchetypeCollection> collection = entry->GetCollection();
    for (int i = 0; i < collection->GetCount(); ++i) ids.push_back(collection->GetArchetype(i)->GetArchetypeID());
  }
}

// Empties the memory only; the files in the cache folder stay and can be loaded again.
void TQvADLManager::ClearLibrary() {
  std::lock_guard guard(lock_.Native());
  usage_.clear();
  entries_.clear();
}

int TQvADLManager::GetCollectionCount() {
  std::lock_guard guard(lock_.Native());
  return static_cast<int>(entries_.size());
}

// Works from the recorded identifiers and infos alone, so no unloaded file is read. Element and
// attribute names must match those TQvIndexList reads, as GetLocalIndex passes this document
// straight to it.
void TQvADLManager::BuildIndex(TXMLDoc& document) {
  document.SetRoot(std::make_unique<TXMLNode>("ArchetypeSearchList"));
  TXMLNode& root = *document.GetRoot();
  for (const auto& entry : entries_) {
    TXMLNode& file = *root.AddChild("fileItem");
    // The file name goes in without its folder.
    file.AddAttribute("filename", fs::path(entry->GetFileName()).filename().string());
    for (const std::string& id : entry->GetIDs()) {
      const Ref<IQvArchetypeInfo> info = entry->GetInfoByID(id);
      TXMLNode& element = *file.AddChild("archetype");
      element.AddAttribute("archetypeID", id);
      element.AddAttribute("version", std::to_string(info ? info->GetVersion() : 0));
      element.AddAttribute("revision", std::to_string(info ? info->GetRevision() : 0));
      element.AddAttribute("purpose", info ? info->GetPurpose() : "");
      if (info)
        for (const std::string& keyword : info->GetKeywords()) element.AddChild("keyword")->SetString(keyword);
    }
  }
}

std::string TQvADLManager::GetIndexXML() {
  std::lock_guard guard(lock_.Native());
  TXMLDoc document;
  BuildIndex(document);
  return document.GetXML();
}

// Also deletes the collection's file when it lies in the cache folder; a bad index throws.
void TQvADLManager::DeleteCollection(int index) {
  std::lock_guard guard(lock_.Native());
  RemoveEntry(index);
}

Ref<IQvCachedArchetype> TQvADLManager::GetCachedEntry(int index) { return entries_.at(static_cast<size_t>(index)); }

bool TQvADLManager::IsKnown(const std::string& id) { return IndexOfID(id) != -1; }

int TQvADLManager::IndexOfID(const std::string& id) {
  std::lock_guard guard(lock_.Native());
  return IndexOfArchetypeID(id);
}

void TQvADLManager::LoadEmbedded() {
  const Ref<IArchetypeFinder> finder = CreateArchetypeFinder();
  std::vector<std::string> names;
  finder->ListNames(names);
  for (const std::string& name : names) {
    std::string text;
    if (!finder->FindArchetype(name, text)) continue;
    Ref<IArchetypeCollection> collection = NewCollection();
    collection->LoadFromString(text, name);
    // The suffix protects the name when SaveToCache replaces the extension: "a.v1.xml" stays as it
    // is, where "a.v1" would have become "a.xml".
    collection->SetFileName(name + ".xml");
    // Where the cache already supplied the same set, the embedded one takes its place only if it
    // is newer.
    AddCollection(collection, true);
  }
}

void TQvADLManager::LoadCacheFolder(const std::string& folder) {
  std::lock_guard guard(lock_.Native());
  const fs::path dir = folder.empty() ? cacheFolder_ : fs::path(folder);
  fs::create_directories(dir);
  // The library starts over from the folder. This comes after the folder has been created, so a
  // failure there leaves the entries as they were.
  entries_.clear();
  TFileList files;
  files.SetDirectory(dir.string());
  files.SetMask("*.xml");
  files.ReadFileNames();
  for (const std::string& name : files.Strings()) {
    try {
      Ref<IArchetypeCollection> collection = NewCollection();
      collection->LoadFromFile((dir / name).string());
      // Read as it stands: loading writes nothing.
      Add(collection, false, false);
      TrimLoaded();
    } catch (const std::exception& e) {
      // A file that cannot be read is logged and skipped; the rest of the folder still loads.
      LogException(e);
    }
  }
}

std::string TQvADLManager::Get(const std::string& url) {
  THttpOptions options;
  options.TimeoutSeconds = kFetchSeconds;
  return HttpGet(url, options);
}

Ref<IQvIndexList> TQvADLManager::GetServerIndex() {
  const Ref<IInterface> busy = BusyCursor();
  try {
    TXMLDoc document;
    document.LoadFromString(Get(sources_.RepositoryBase + "rest/decisionsupport/index?TYPE=TEMPLATE"));
    Ref<IQvIndexList> index(new TQvIndexList);
    index->LoadFromDoc(document);
    return index;
  } catch (const std::exception& e) {
    LogException(e);
    // The caller has to know there is no index, so the error is logged and passed on.
    // RefreshFromRepository then ends before comparing anything.
    throw;
  }
}

Ref<IQvIndexList> TQvADLManager::GetLocalIndex() {
  std::lock_guard guard(lock_.Native());
  TXMLDoc document;
  // Goes through the same document form as the server's index, so both kinds are searched in the
  // same way.
  BuildIndex(document);
  Ref<IQvIndexList> index(new TQvIndexList);
  index->LoadFromDoc(document);
  return index;
}

namespace {

void Refused(TFolderImport& result, const std::string& path, const std::exception& e) {
  LogText(2, "Error loading archetype", path);
  LogException(e);
  // Every refusal is counted, but only the first keeps its path and reason.
  if (result.refused++ == 0) {
    result.firstRefused = path;
    result.firstReason = e.what();
  }
}

}  // namespace

TFolderImport TQvADLManager::LoadXMLFolder(const std::string& folder) {
  TFileList files;
  files.SetDirectory(folder);
  files.SetMask("*.xml");
  files.ReadFileNames();
  TFolderImport result;
  for (const std::string& name : files.Strings()) {
    const std::string path = (fs::path(folder) / name).string();
    try {
      TXMLDoc document;
      document.LoadFromFile(path);
      Ref<IArchetypeCollection> collection = NewCollection();
      collection->LoadFromDoc(document, path);
      collection->SetFileName(path);
      AddCollection(collection, true);
      // Counts the archetypes read, also when AddCollection found nothing new in them.
      result.imported += collection->GetCount();
    } catch (const std::exception& e) {
      Refused(result, path, e);
    }
  }
  return result;
}

TFolderImport TQvADLManager::ImportADLFolder(const std::string& folder, std::vector<std::string>* ids) {
  TFileList files;
  files.SetDirectory(folder);
  files.SetMask("*.adl");
  files.ReadFileNames();
  TFolderImport result;
  for (const std::string& name : files.Strings()) {
    const fs::path path = fs::path(folder) / name;
    try {
      Ref<IArchetypeCollection> collection = sources_.ConvertADLFile(path);
      collection->SetFileName(path.string());
      // Identifiers are listed before the collection is added, so those the library already holds
      // at the same version are reported too.
      if (ids)
        for (int i = 0; i < collection->GetCount(); ++i) ids->push_back(collection->GetArchetype(i)->GetArchetypeID());
      // A new set is not saved to the cache: its entry keeps the .adl path and is converted again
      // when it is reloaded.
      AddCollection(collection, false);
      result.imported += collection->GetCount();
    } catch (const std::exception& e) {
      Refused(result, path.string(), e);
    }
  }
  return result;
}

Ref<IArchetypeCollection> TQvADLManager::FetchByID(const std::string& id) {
  const Ref<IInterface> busy = BusyCursor();
  const std::string fileName = WithExtension(id, ".xml");
  try {
    std::string url;
    // The setting chooses between the repository and the configured messaging server; both are
    // asked with the same request path.
    if (ArchetypeSetupBool("USE_REPOSITORY", true)) {
      url = sources_.RepositoryBase;
    } else {
      const auto [host, port] = sources_.DefaultServer();
      url = "http://" + host + ":" + std::to_string(port) + "/";
    }
    url += "rest/template/byname?ARCHETYPEID=" + UrlEncode(id);
    Ref<IArchetypeCollection> collection = NewCollection();
    collection->LoadFromString(Get(url), "");
    // Throws when the answer holds some other archetype, which leads on to the ADL file just as a
    // failed download does.
    CheckHoldsArchetype(*collection, id);
    collection->SetFileName(fileName);
    return collection;
  } catch (const std::exception& e) {
    // Falls back to the archetype's ADL file.
    LogException(e);
  }
  try {
    const std::string adl = Get(sources_.DownloadBase + UrlEncode(WithExtension(id, ".adl")));
    Ref<IArchetypeCollection> collection = sources_.ConvertADL(adl, id + ".xml");
    CheckHoldsArchetype(*collection, id);
    collection->SetFileName(fileName);
    return collection;
  } catch (const std::exception& e) {
    LogException(e);
    // Null tells the caller that both sources failed; the reasons are in the log.
    return nullptr;
  }
}

void TQvADLManager::RefreshFromRepository(std::vector<std::string>* refreshed) {
  // A call made while a refresh is still running returns at once and leaves the caller's list
  // alone. The guard object lowers the count again even when fetching the index throws.
  if (refreshGuard_ > 0) return;
  struct TGuard {
    int& n;
    explicit TGuard(int& c) : n(c) { ++n; }
    ~TGuard() { --n; }
  } guard(refreshGuard_);
  ShowStatus("Refreshing Archetypes from repository");
  const Ref<IQvIndexList> index = GetServerIndex();
  std::vector<std::string> older;
  for (int i = 0; i < index->GetCount(); ++i) {
    const Ref<IQvArchetypeInfo> info = index->GetInfoAt(i);
    const std::string id = info->GetArchetypeID();
    // Must come before FindByID, which would download an unknown archetype; a refresh only renews
    // what the library already holds.
    if (!IsKnown(id)) continue;
    const Ref<IArchetypeCollection> copy = FindByID(id);
    ShowStatus("Refreshing Archetype \"" + id + "\"");
    TArchetype* archetype = copy ? copy->FindArchetype(id) : nullptr;
    if (archetype && archetype->IsOlderThanVersion(info->GetVersion(), info->GetRevision())) {
      // Inserts in sorted order and skips an identifier already there, so one the index lists
      // twice is fetched once.
      const auto at = std::lower_bound(older.begin(), older.end(), id);
      if (at == older.end() || *at != id) older.insert(at, id);
    }
  }
  if (older.empty()) return;
  // The list names every outdated archetype, including those whose fetch fails below. When none is
  // outdated it is not touched.
  if (refreshed) *refreshed = older;
  for (const std::string& id : older) {
    // Asks the server directly, since FindByID would answer with the copy already held.
    const Ref<IArchetypeCollection> fetched = FetchByID(id);
    if (!fetched) continue;
    AddCollection(fetched, true);
    ShowStatus(std::to_string(fetched->GetCount()) + " Archetypes Refreshed");
  }
}

Ref<IReportArchetypes> TQvADLManager::GetReportArchetypes() {
  std::lock_guard guard(lock_.Native());
  Ref<IReportArchetypes> list(new TReportArchetypes);
  // Uses the recorded infos, so no unloaded collection is read. Sorting waits until all have been
  // added.
  for (const auto& entry : entries_)
    for (int i = 0; i < entry->GetInfoCount(); ++i) {
      const Ref<IQvArchetypeInfo> info = entry->GetInfoAt(i);
      if (!ServiceText(info).empty()) list->Add(info);
    }
  list->Sort();
  return list;
}

void TQvADLManager::SetCapacity(int value) {
  std::lock_guard guard(lock_.Native());
  capacity_ = value;
  // A smaller capacity takes effect at once; 0 unloads every entry that has a use count.
  TrimLoaded();
}

// ---- the process library

namespace {

std::atomic<int32_t> gManagerLock{0};
Ref<IQvADLManager> gManager;  // holds the library's reference until exit
// The first check outside the lock reads only this, so a thread never sees
// a half-made library (gManager itself is written under the lock alone).
std::atomic<IQvADLManager*> gPublished{nullptr};

}  // namespace

Ref<IQvADLManager> GetArchetypeManager() {
  // The acquire here pairs with the release store below: a thread that sees the pointer also sees
  // the fully loaded library, and needs no lock.
  if (IQvADLManager* made = gPublished.load(std::memory_order_acquire)) return Ref<IQvADLManager>(made);
  TCreationLockGuard creation(gManagerLock);
  // Checked again under the lock, because another thread may have finished the library while this
  // one waited.
  if (!gManager) {
    Ref<TQvADLManager> manager(new TQvADLManager(fs::path(GetFramework()->GetMainDirectory()) / "cache" / "Archetypes"));
    // The cache comes first: LoadCacheFolder empties the library, so embedded archetypes loaded
    // before it would be lost. It also lets each embedded set be compared with the cached one.
    manager->LoadCacheFolder("");
    manager->LoadEmbedded();
    // Set only after both loads. If either throws, nothing is published and the next call starts
    // afresh.
    gManager = manager;
    gPublished.store(gManager.get(), std::memory_order_release);
  }
  return gManager;
}

}  // namespace qv
