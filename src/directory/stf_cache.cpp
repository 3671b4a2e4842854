/*
 * Keeps staff records in an HL7 message, saved as a file, and looks them up by provider number
 * through an index into that message. A look-up reads the store first and asks the server on a
 * miss, storing the answer; a stale store is also refreshed on the thread pool. Store, index and
 * flags share one recursive lock, which the fetching methods release while they query. Index
 * entries hold segment positions, so a deleted or replaced segment calls for a rebuild. On top of
 * the look-ups, provider fields of whole messages are completed from the records found.
 */
#include "directory/stf_cache.h"

#include <cmath>

#include "directory/mfq_create.h"
#include "directory/provider_fix.h"
#include "directory/stf_list.h"
#include "framework/framework.h"
#include "framework/thread_pool.h"
#include "hl7/hl7_copy.h"
#include "hl7/hl7_dt_decoder.h"
#include "hl7/hl7_registrar.h"
#include "hl7/hl7_routines.h"
#include "hl7/hl7_validity.h"
#include "hl7types/hl7_message_base.h"
#include "platform/app_paths.h"
#include "platform/sys_exceptions.h"
#include "platform/text_case.h"
#include "util/exceptions.h"
#include "util/safe_file_writer.h"
#include "util/string_utils.h"

namespace qv {
namespace {

constexpr std::string_view kUnknownProvider = "0000000Y";
constexpr int kRefreshChunk = 500;
constexpr int kRefusedMinutes = 30;

// Valid may be left out where only the number matters. An empty ID gives the unknown-provider
// number, not an empty string.
std::string Fixed(const std::string& ID, bool* Valid = nullptr) {
  bool valid = false;
  std::string fixed;
  FixProviderNumber(ID, valid, fixed);
  if (Valid) *Valid = valid;
  return fixed;
}

// Index entries read "number=authority"; an entry without "=" comes back whole.
std::string KeyOf(const std::string& Entry) { return Entry.substr(0, Entry.find('=')); }

// Callers report from their own catch blocks, so an exception from the status display is dropped
// here and does not escape from them.
void ShowStatus(const std::string& Text) {
  try {
    GetFramework()->GetStatusManager()->ShowText(Text, 0);
  } catch (const std::exception&) {
  }
}

void LogLine(int Level, const std::string& Text) {
  try {
    GetFramework()->GetLog()->LogMessage(Level, "TSTFCache", Text);
  } catch (const std::exception&) {
  }
}

// Whole minutes from a stamp "yyyymmddhhnn" to now; a stamp that does not
// read counts as old.
int64_t MinutesSince(const std::string& Stamp) {
  int y, mo, d, h, mi;
  TDateTime t = 0;
  // INT64_MAX makes an unreadable stamp older than any limit, so a refusal stored with it expires
  // at once.
  if (Stamp.size() != 12 || std::sscanf(Stamp.c_str(), "%4d%2d%2d%2d%2d", &y, &mo, &d, &h, &mi) != 5 ||
      !TryEncodeDateTime(y, mo, d, h, mi, 0, 0, t))
    return INT64_MAX;
  // A difference of exactly 30 minutes can come out a hair below 30 in floating point, and floor
  // would make it 29; the small addend prevents that.
  return static_cast<int64_t>(std::floor((Now() - t) * 24 * 60 + 1e-9));
}

// The record seen as a provider: its provider number (or long identifier)
// under "UPIN" with the name of STF-3.
Ref<IHL7XCN> ProviderOf(const Ref<ISTF>& Record) { return As<IHL7XCNSource>(Record)->MakeXCN(); }

// A standalone record as the HL7 display routines see it, and as the STF
// segment the address and sender texts read.
class TStaffRecord : public TebInterfacedObject, public ISTFRecord {
 public:
  TStaffRecord(std::string Text, Ref<ISTF> Segment) : text_(std::move(Text)), segment_(std::move(Segment)) {}
  // Field Index of the record, its first repetition, as stored.
  std::string GetDetail(int Index) override {
    // Counts bars from the start of the text, so index 0 is the segment name. In "STF|A|B~C" index
    // 2 gives "B"; an index past the last field gives an empty string.
    size_t start = 0;
    for (int i = 0; i < Index; ++i) {
      start = text_.find('|', start);
      if (start == std::string::npos) return {};
      ++start;
    }
    std::string field = text_.substr(start, text_.find('|', start) - start);
    return field.substr(0, field.find('~'));
  }
  Ref<ISTF> GetSegment() override { return segment_; }

 private:
  std::string text_;
  Ref<ISTF> segment_;
};

}  // namespace

// The store is made on first use: the library installs its cache while the
// program loads, before the registrar that fills an MSH is ready.
TSTFCache::TSTFCache(std::filesystem::path File) : file_(std::move(File)) {}

std::filesystem::path TSTFCache::FileName() {
  std::lock_guard<std::recursive_mutex> g(lock_);
  // A path given to the constructor wins. Otherwise the name is worked out once, from the
  // program's name and the main directory, and kept.
  if (file_.empty()) {
    std::filesystem::path name = ProgramFileName();
    name.replace_extension(".STF");
    file_ = std::filesystem::path(GetFramework()->GetMainDirectory()) / name;
  }
  return file_;
}

TDateTime TSTFCache::LastRefresh() {
  std::lock_guard<std::recursive_mutex> g(lock_);
  return lastRefresh_;
}

void TSTFCache::SetLastRefresh(TDateTime When) {
  std::lock_guard<std::recursive_mutex> g(lock_);
  lastRefresh_ = When;
}

bool TSTFCache::RefreshPending() {
  std::lock_guard<std::recursive_mutex> g(lock_);
  return pending_;
}

// The file is read on first use, not when the library loads: the main
// directory is known only once the program has started.
void TSTFCache::Started() {
  // EnsureLoaded takes the same lock again, which works because the mutex is recursive.
  std::lock_guard<std::recursive_mutex> g(lock_);
  if (started_) return;
  started_ = true;
  EnsureLoaded();
}

// The store keeps an MSH as segment 0, so records start at segment 1; Count, GetSTF and ListNames
// all rely on that offset. With indexed_ false the next look-up rebuilds the index.
void TSTFCache::ClearStore() {
  store_.Clear();
  store_.AddMSH();
  index_.clear();
  indexed_ = false;
}

Ref<ISTF> TSTFCache::Segment(int Index) { return As<ISTF>(store_.GetHL7Decoder().GetSegment(Index)); }

void TSTFCache::LoadFile() {
  ClearStore();
  const std::filesystem::path file = FileName();
  bool good = true;
  // Only a parser error counts as a damaged cache and leads to a fresh start. Other exceptions,
  // such as a failed read, go on to the caller.
  try {
    store_.LoadFromFile(file);
  } catch (const EHL7ParserException&) {
    good = false;
  }
  // A store that does not begin with its header is no cache either.
  THL7MsgTranslator& t = store_.GetHL7Decoder();
  if (good && (t.GetSegmentCount() == 0 || !SameText(t.GetSegmentName(0), "MSH"))) good = false;
  if (!good) {
    ClearStore();
    LogLine(2, "TSTFCache.LoadFromFile(" + file.string() + ") failed. Starting again with fresh STF Cache.");
  }
  RebuildIndexes();
}

// Writes the whole store each time. Callers hold the lock, so the text cannot change while it is
// taken.
void TSTFCache::Save() { WriteFileSafely(FileName(), store_.GetMessageText()); }

void TSTFCache::RebuildIndexes() {
  index_.clear();
  THL7MsgTranslator& t = store_.GetHL7Decoder();
  for (int i = 0, n = t.GetSegmentCount(); i < n; ++i)
    if (SameText(t.GetSegmentName(i), "STF")) IndexSegment(i);
  indexed_ = true;
}

// Files one record under each of its usable identifiers, so a person can have several entries with
// the same position. A number that passes the check is filed in padded form, a long provider
// number as it stands, and anything else is left out.
void TSTFCache::IndexSegment(int At) {
  Ref<ISTF> stf = Segment(At);
  for (int i = 0, n = stf->GetStaff_ID_CodeCount(); i < n; ++i) {
    Ref<IHL7CX> cx = stf->GetStaff_ID_Code(i);
    const TCXType type = GetCXType(cx);
    if (type != cxQuorvane && type != cxProviderNumber) continue;
    const std::string raw = cx->GetIDNumber();
    const std::string authority = cx->GetAssigningAuthority()->GetNameSpaceID();
    bool valid = false;
    const std::string fixed = Fixed(raw, &valid);
    if (valid)
      index_.emplace_back(fixed + "=" + authority, At);
    else if (IsValidLongProviderNumber(raw, false))
      index_.emplace_back(raw + "=" + authority, At);
  }
}

// Compares without regard to case and only with the part before "=", so the authority plays no
// role and the first entry wins. The caller must hold the lock and pass the number in the form it
// was filed in. Returns a segment position, or -1.
int TSTFCache::Lookup(const std::string& ID) {
  if (!indexed_) RebuildIndexes();
  for (const auto& [entry, at] : index_)
    if (SameText(KeyOf(entry), ID)) return at;
  return -1;
}

// Finds the stored segment that Record should replace. A hit by a kind 1 number ends the search; a
// hit by a kind 2 number stands unless a later identifier also hits. Key receives a padded number
// for the duplicate check in AddOrUpdate, and stays as passed in when no identifier is of either
// kind.
int TSTFCache::FindStored(const Ref<ISTF>& Record, std::string& Key) {
  if (!indexed_) RebuildIndexes();
  int found = -1;
  for (int i = 0, n = Record->GetStaff_ID_CodeCount(); i < n; ++i) {
    const std::string id = Record->GetStaff_ID_Code(i)->GetIDNumber();
    int kind = 0;
    if (!GetProviderNumberKind(id, kind) || (kind != 1 && kind != 2)) continue;
    const std::string fixed = Fixed(id);
    if (kind != 1 || Key.empty()) Key = fixed;
    const int at = Lookup(fixed);
    if (at < 0) continue;
    found = at;
    if (kind == 1) break;
  }
  return found;
}

int TSTFCache::AddOrUpdate(const Ref<ISTF>& Record) {
  std::lock_guard<std::recursive_mutex> g(lock_);
  // Everything that can fail is done on a copy of the store's text, so a
  // failure leaves the cache and its file as they were.
  const std::string before = store_.GetMessageText();
  try {
    Assert(Record != nullptr, "Assertion failure (TSTFCache)");
    std::string key;
    int at = FindStored(Record, key);
    const std::string text = THL7ComboBase::SegmentToText("STF", Record);
    THL7Message& m = store_.GetHL7Message();
    if (at < 0) {
      at = m.AddSegment("STF");
      m.SetSegmentText(at, text);
      // The decoder has to read the message again after each change of text, or the look-ups that
      // follow would see the old segments.
      store_.GetHL7Decoder().ReadMessage();
      // A new record goes at the end and moves nothing, so indexing it alone is enough.
      IndexSegment(at);
      return at;
    }
    m.SetSegmentText(at, text);
    store_.GetHL7Decoder().ReadMessage();
    // The new text may carry other identifiers than the old, so entries for this position cannot
    // be kept.
    RebuildIndexes();
    // Another record filed under the same number is the same person.
    if (!key.empty())
      for (const auto& [entry, segment] : index_)
        if (segment != at && SameText(std::string_view(entry).substr(0, key.size()), key)) {
          // entry and segment refer into index_, which RebuildIndexes clears. The position is
          // therefore compared before the rebuild, and the loop has to end right after it; one
          // call removes at most one other record.
          m.DeleteSegment(segment);
          store_.GetHL7Decoder().ReadMessage();
          // Deleting an earlier segment moves this one up: with this record at 5 and the other at
          // 2, it is now at 4.
          if (segment < at) --at;
          RebuildIndexes();
          break;
        }
    return at;
  } catch (const std::exception& e) {
    LogLine(2, std::string("TSTFCache: adding a record failed: ") + e.what());
    // If even the old text cannot be put back, the cache goes on empty instead of half changed.
    try {
      store_.SetMessageText(before);
    } catch (const std::exception&) {
      ClearStore();
    }
    RebuildIndexes();
    return -1;
  }
}

Ref<ISTFRecord> TSTFCache::FindByIdentifier(std::string_view ID, std::string_view Kind) {
  if (!SameText(Kind, "UPIN")) return {};
  Started();
  std::lock_guard<std::recursive_mutex> g(lock_);
  std::string id(ID);
  // The padded form is tried first; the plain ID then finds long provider numbers, which are filed
  // without padding.
  int at = Lookup(Fixed(id));
  if (at < 0) at = Lookup(id);
  if (at < 0) return {};
  return MakeRef<TStaffRecord>(store_.GetHL7Message().GetSegmentText(at),
                               As<ISTF>(THL7ComboBase::NewSegment("STF", Segment(at))));
}

Ref<ISTF> TSTFCache::GetSTF(int Index) {
  Started();
  std::lock_guard<std::recursive_mutex> g(lock_);
  // Index counts records from 0, while the store has its MSH in front, so record 0 is segment 1.
  if (Index < 0 || Index >= Count()) throw std::out_of_range("List index out of bounds");
  return As<ISTF>(THL7ComboBase::NewSegment("STF", Segment(Index + 1)));
}

void TSTFCache::Add(const Ref<ISTF>& Record) {
  Started();
  std::lock_guard<std::recursive_mutex> g(lock_);
  // A record that could not be stored leaves the file untouched.
  if (AddOrUpdate(Record) >= 0) Save();
}

void TSTFCache::Clear() {
  std::lock_guard<std::recursive_mutex> g(lock_);
  // Marked as started so that the next look-up does not read the old file back into the emptied
  // store. The file itself is not changed here; loaded_ is false, so EnsureLoaded would read it
  // again.
  started_ = true;
  ClearStore();
  refused_.clear();
  loaded_ = false;
}

int TSTFCache::Count() {
  Started();
  std::lock_guard<std::recursive_mutex> g(lock_);
  return store_.GetHL7Decoder().GetSegmentCount() - 1;
}

bool TSTFCache::Contains(const std::string& ID) {
  Started();
  // Looks the ID up exactly as given: where "0123456Y" is filed, "123456Y" is not found.
  std::lock_guard<std::recursive_mutex> g(lock_);
  return Lookup(ID) >= 0;
}

int TSTFCache::RefreshByIDs(const std::vector<std::string>& IDs) {
  if (IDs.empty()) return 0;
  Started();
  std::vector<Ref<ISTF>> received;
  {
    // The query runs before the lock is taken, so a slow server does not hold up other threads.
    // The records are put into segments of their own before the query object goes.
    TMFQCreate mfq;
    Ref<ISTFList> staff;
    mfq.QueryStaffByProviderIDs(IDs, mtORU_W, staff, "DEFAULT");
    for (int i = 0; i < staff->Count(); ++i) received.push_back(As<ISTF>(THL7ComboBase::NewSegment("STF", staff->Get(i))));
  }
  std::lock_guard<std::recursive_mutex> g(lock_);
  int count = 0;
  // Counts the records that were stored, which can be fewer than were asked for; a record that
  // fails does not stop the rest.
  for (const Ref<ISTF>& s : received)
    if (AddOrUpdate(s) >= 0) ++count;
  Save();
  return count;
}

std::vector<std::string> TSTFCache::PracticeDoctors() {
  std::vector<std::string> texts;
  // On an error the doctors read so far are still returned.
  try {
    for (const Ref<IHL7XCN>& doctor : GetHL7Registrar()->GetPracticeDoctors()) texts.push_back(XCNToText(doctor));
  } catch (const std::exception& e) {
    if (Ref<IFramework> fw = GetFramework()) fw->GetLog()->LogException(e);
  }
  return texts;
}

void TSTFCache::RefreshZDLDoctors(const Ref<IZDL>& ZDL) {
  std::vector<std::string> ids;
  // The query gets these IDs in the form "number=UPIN".
  for (int i = 0, n = ZDL->GetDoctorsCount(); i < n; ++i) ids.push_back(ZDL->GetDoctors(i)->GetIDNumber() + "=UPIN");
  RefreshByIDs(ids);
}

bool TSTFCache::FindOrFetch(const std::string& ID, const std::string&, Ref<ISTF>& Record, bool FromMaster) {
  Record = nullptr;
  Started();
  // This at most queues a background job, so the present look-up is answered from the store as it
  // is now.
  RefreshIfStale(60);
  {
    std::lock_guard<std::recursive_mutex> g(lock_);
    int at = Lookup(ID);
    // The index holds provider numbers zero-padded.
    if (at < 0) at = Lookup(Fixed(ID));
    if (at >= 0) {
      Record = As<ISTF>(THL7ComboBase::NewSegment("STF", Segment(at)));
      return true;
    }
  }
  Ref<ISTF> fetched;
  {
    // Another thread may fetch the same record while the lock is free. That does no harm, as
    // AddOrUpdate finds a record by its number and replaces it.
    TMFQCreate mfq;
    const int32_t at = mfq.QueryStaffByProviderNumber(ID, FromMaster ? mtSTF : daDOZ_A, "DEFAULT");
    if (at < 0) return false;
    fetched = As<ISTF>(THL7ComboBase::NewSegment("STF", mfq.GetSTF(at)));
  }
  std::lock_guard<std::recursive_mutex> g(lock_);
  // The caller gets the fetched record even when it could not be stored.
  if (AddOrUpdate(fetched) >= 0) Save();
  Record = fetched;
  return true;
}

bool TSTFCache::EnsureLoaded() {
  std::lock_guard<std::recursive_mutex> g(lock_);
  started_ = true;
  if (loaded_) return true;
  ClearStore();
  // Set before the file is looked for, so a missing file is not searched for again. False tells
  // the caller that there was no file; the store is then empty but usable.
  loaded_ = true;
  if (!std::filesystem::exists(FileName())) {
    RebuildIndexes();
    return false;
  }
  LoadFile();
  return true;
}

void TSTFCache::RefreshAll() {
  Started();
  int total = 0;
  {
    std::lock_guard<std::recursive_mutex> g(lock_);
    if (!indexed_) RebuildIndexes();
    total = static_cast<int>(index_.size());
  }
  // Asks for 500 entries at a time and frees the lock between chunks. 1200 entries make three
  // chunks of 500, 500 and 200; exactly 500 make a second, empty one, for which RefreshByIDs
  // returns at once.
  for (int chunk = 0; chunk <= total / kRefreshChunk; ++chunk) {
    std::vector<std::string> ids;
    {
      std::lock_guard<std::recursive_mutex> g(lock_);
      // Storing a chunk can rebuild and shrink the index, so the end is taken from its present
      // size and not from total.
      const int end = std::min<int>((chunk + 1) * kRefreshChunk, static_cast<int>(index_.size()));
      for (int i = chunk * kRefreshChunk; i < end; ++i) ids.push_back(KeyOf(index_[static_cast<size_t>(i)].first));
    }
    RefreshByIDs(ids);
  }
  std::lock_guard<std::recursive_mutex> g(lock_);
  // Reached only when no chunk has thrown, so after a failed refresh the store still counts as
  // stale.
  lastRefresh_ = Now();
  Save();
}

void TSTFCache::RefreshIfStale(int Minutes) {
  {
    std::lock_guard<std::recursive_mutex> g(lock_);
    if (pending_) return;
    // Whole minutes must exceed the limit: with 60, a store aged 60 minutes is left alone and one
    // aged 61 is refreshed.
    if (static_cast<int64_t>(std::floor((Now() - lastRefresh_) * 24 * 60)) <= Minutes) return;
    // Set under the lock before the job is queued, so two callers cannot both queue one. Setting
    // it afterwards could also overwrite the reset of a job that has already finished.
    pending_ = true;
  }
  bool queued = false;
  try {
    queued = GetThreadPool()->AddJob(Ref<IMclThreadHandler>(this));
  } catch (const std::exception& e) {
    LogLine(2, std::string("TSTFCache: no background refresh: ") + e.what());
  }
  // Without a job Execute will not run, so the flag is cleared here; otherwise no later refresh
  // could start.
  if (!queued) {
    std::lock_guard<std::recursive_mutex> g(lock_);
    pending_ = false;
  }
}

void TSTFCache::Execute(TMclThread*) {
  try {
    RefreshAll();
  } catch (const std::exception& e) {
    LogLine(2, std::string("TSTFCache: background refresh failed: ") + e.what());
  }
  // Reached after success and after a logged failure alike, so an error does not block the next
  // refresh.
  std::lock_guard<std::recursive_mutex> g(lock_);
  pending_ = false;
}

int TSTFCache::PrefetchIDs(const std::vector<std::string>& IDs) {
  Started();
  int present = 0;
  std::vector<std::string> fetch;
  {
    std::lock_guard<std::recursive_mutex> g(lock_);
    for (const std::string& id : IDs) {
      // An empty or unknown number stands for no provider and is neither fetched nor counted.
      if (id.empty() || id == kUnknownProvider) continue;
      if (Lookup(Fixed(id)) >= 0)
        ++present;
      else
        fetch.push_back(id);
    }
  }
  // Gives the IDs already present plus the records newly stored. The server is asked after the
  // lock has been released.
  return present + RefreshByIDs(fetch);
}

void TSTFCache::ListNames(std::vector<std::string>& Names) {
  Started();
  std::lock_guard<std::recursive_mutex> g(lock_);
  // Starts at 1 to pass over the MSH. The names are appended, so what the caller's list already
  // holds stays.
  for (int i = 1, n = store_.GetHL7Decoder().GetSegmentCount(); i < n; ++i) {
    Ref<IHL7XPN> name = Segment(i)->GetStaff_Name();
    std::string line;
    for (const std::string& part : {name->GetPrefix(), name->GetGivenName()})
      if (!part.empty()) line += part + " ";
    Names.push_back(line + name->GetFamilyName());
  }
}

bool TSTFCache::IsSTFRoutable(const Ref<ISTF>& Record) {
  if (!Record) return false;
  for (int i = 0, n = Record->GetServiceCount(); i < n; ++i) {
    Ref<IHL7CE> ce = Record->GetService(i);
    // The first service with this coding system decides; later ones are not read.
    if (ce->GetNameOfCodingSystem() != "Qv_ROUTABLE") continue;
    const std::string flag = Trim(ce->GetIdentifier());
    if (SameText(flag, "True")) return true;
    try {
      size_t used = 0;
      const long long v = std::stoll(flag, &used, 10);
      // The whole flag must be a number other than 0: "1" is routable, "0" is not, and "1x" is not
      // because only one of its two characters was read. An empty flag makes stoll throw and
      // counts as not routable.
      return used == flag.size() && v != 0;
    } catch (const std::exception&) {
      return false;
    }
  }
  return false;
}

int TSTFCache::GetRoutableState(const std::string& ID) {
  // Returns 0 for routable, 1 for not routable and 2 when the check itself failed.
  if (ID.empty() || ID == kUnknownProvider) return 1;
  try {
    const std::string id = Fixed(ID);
    {
      std::lock_guard<std::recursive_mutex> g(lock_);
      auto it = refused_.find(id);
      if (it != refused_.end()) {
        // A refusal 29 minutes old is answered from memory; at 30 it is forgotten and the record
        // is looked up again.
        if (MinutesSince(it->second) < kRefusedMinutes) return 1;
        refused_.erase(it);
      }
    }
    Ref<ISTF> record;
    // Called without the lock, since it may have to wait for the server.
    FindOrFetch(id, "", record, false);
    if (record && IsSTFRoutable(record)) return 0;
    std::lock_guard<std::recursive_mutex> g(lock_);
    // MinutesSince has to be able to read this stamp, or the refusal would count as old at once. A
    // failed check is not remembered, so the next call tries again.
    refused_[id] = DateTimeToHL7TS(4, false, Now());
    return 1;
  } catch (const std::exception&) {
    ShowStatus("Error checking for routable ID");
    return 2;
  }
}

bool TSTFCache::IsRoutableID(const std::string& ID) { return GetRoutableState(ID) == 0; }

void TSTFCache::CompleteXCN(const Ref<IHL7XCN>& XCN) {
  Assert(XCN != nullptr, "Nil XCN passed to Complete XCN");
  // A nil XCN raises, as the assertion stands outside the try; later errors are only shown in the
  // status display, so completing a message goes on. A provider without a number, or one not
  // found, is left as it is.
  try {
    if (XCN->GetIDNumber().empty()) return;
    Ref<ISTF> record;
    if (FindOrFetch(XCN->GetIDNumber(), "", record, false) && record)
      CopyXCN(ProviderOf(record), XCN);
  } catch (const std::exception& e) {
    ShowStatus("Error Fixing XCN - " + std::string(ExceptionClassName(e)) + ":" + e.what());
  }
}

// FindOrFetch takes the cache's lock only around the cache itself: the
// server query runs outside it, so other threads' look-ups go on meanwhile.
void TSTFCache::CompletePRD(const Ref<IPRD>& PRD) {
  try {
    std::string id;
    for (int i = 0, n = PRD->GetProvider_IdentifiersCount(); i < n && id.empty(); ++i) {
      const std::string candidate = PRD->GetProvider_Identifiers(i)->GetIDNumber();
      int kind = 0;
      // The first identifier of kind 1 or 2 is taken; without one the PRD is left alone.
      if (GetProviderNumberKind(candidate, kind) && (kind == 1 || kind == 2)) id = candidate;
    }
    if (id.empty()) return;
    Ref<ISTF> record;
    // The identifier found is the one asked for.
    if (!FindOrFetch(id, "", record, false) || !record) return;
    CopyXCN(ProviderOf(record), As<IHL7XCN>(PRD));
    // Only what the PRD lacks is added, so completing twice adds nothing.
    for (int i = 0, n = record->GetPhoneCount(); i < n; ++i) {
      const std::string text = XTNToDisplayText(record->GetPhone(i));
      bool have = false;
      for (int j = 0, m = PRD->GetProvider_Communication_InformationCount(); j < m && !have; ++j)
        have = XTNToDisplayText(PRD->GetProvider_Communication_Information(j)) == text;
      // The target index equals the present count, one past the last entry, so no existing phone
      // is overwritten.
      if (!have)
        CopyXTN(record->GetPhone(i),
                PRD->GetProvider_Communication_Information(PRD->GetProvider_Communication_InformationCount()));
    }
    for (int i = 0, n = record->GetOffice_Home_AddressCount(); i < n; ++i) {
      const std::string text = XADToDisplayText(record->GetOffice_Home_Address(i), true);
      bool have = false;
      for (int j = 0, m = PRD->GetProvider_AddressCount(); j < m && !have; ++j)
        have = XADToDisplayText(PRD->GetProvider_Address(j), true) == text;
      if (!have) CopyXAD(record->GetOffice_Home_Address(i), PRD->GetProvider_Address(PRD->GetProvider_AddressCount()));
    }
  } catch (const std::exception& e) {
    ShowStatus("Error Fixing XCN - " + std::string(ExceptionClassName(e)) + ":" + e.what());
  }
}

namespace {

// ORC-12 is typed as one XCN, but a message may repeat it: every
// repetition is completed, each read through the field's one XCN object.
void CompleteEveryOrderingProvider(ISTFCache& Cache, const Ref<IORC>& ORC) {
  Ref<IHL7XCN> provider = ORC->GetOrdering_Provider();
  auto* segment = dynamic_cast<THL7MessageSegment*>(ORC.get());
  auto* field = dynamic_cast<THL7MessageBase*>(provider.get());
  // Without access to the segment and field objects the repetitions cannot be selected, so just
  // the one provider is completed.
  if (!segment || !field) {
    Cache.CompleteXCN(provider);
    return;
  }
  const int32_t count = segment->RepeatCount(12);
  // Repetitions are numbered from 1. The field object is shared, so its selection is set back to 0
  // after the loop; otherwise later readers would stay on the last repetition.
  for (int32_t r = 1; r <= count; ++r) {
    field->SetRepetition(r);
    Cache.CompleteXCN(provider);
  }
  field->SetRepetition(0);
}

}  // namespace

void TCompleteXCNFromSTF::CompleteMessage(THL7Translator* Translator) {
  Assert(Translator != nullptr, "Assertion failure (TCompleteXCNFromSTF)");
  Ref<ISTFCache> cache = GetSTFCache();
  // Handles the provider fields of PV1, ORC, OBR and PRD segments and passes over all others. Each
  // list is walked up to its own count, so no empty repetition is asked for.
  for (int i = 0, n = Translator->GetSegmentCount(); i < n; ++i) {
    const std::string name = Translator->GetSegmentName(i);
    if (SameText(name, "PV1")) {
      Ref<IPV1> pv1 = As<IPV1>(Translator->GetSegment(i));
      for (int j = 0, m = pv1->GetAttending_DoctorCount(); j < m; ++j) cache->CompleteXCN(pv1->GetAttending_Doctor(j));
      for (int j = 0, m = pv1->GetReferring_DoctorCount(); j < m; ++j) cache->CompleteXCN(pv1->GetReferring_Doctor(j));
      for (int j = 0, m = pv1->GetConsulting_DoctorCount(); j < m; ++j) cache->CompleteXCN(pv1->GetConsulting_Doctor(j));
      for (int j = 0, m = pv1->GetAdmitting_DoctorCount(); j < m; ++j) cache->CompleteXCN(pv1->GetAdmitting_Doctor(j));
    } else if (SameText(name, "ORC")) {
      CompleteEveryOrderingProvider(*cache, As<IORC>(Translator->GetSegment(i)));
    } else if (SameText(name, "OBR")) {
      Ref<IOBR> obr = As<IOBR>(Translator->GetSegment(i));
      for (int j = 0, m = obr->GetResult_Copies_ToCount(); j < m; ++j) cache->CompleteXCN(obr->GetResult_Copies_To(j));
      for (int j = 0, m = obr->GetOrdering_ProviderCount(); j < m; ++j) cache->CompleteXCN(obr->GetOrdering_Provider(j));
    } else if (SameText(name, "PRD")) {
      cache->CompletePRD(As<IPRD>(Translator->GetSegment(i)));
    }
  }
}

namespace {
const bool kInstalled = [] {
  SetSTFCache(MakeRef<TSTFCache>());
  return true;
}();
}  // namespace

}  // namespace qv
