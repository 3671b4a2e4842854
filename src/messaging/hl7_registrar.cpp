/*
 * Supplies messaging code with what it needs to know about its own site and server: identity,
 * message and order numbers, time zone, display names, code lists, practice doctors and the
 * security token. Values come from the framework's settings or from server queries, and many are
 * fetched on first use and kept in members. Apart from the counters, which have their own mutex,
 * the cached values are filled under a recursive lock, so a method holding it can call another
 * that takes it. Where settings or server cannot be reached, several methods fall back to a
 * default, a local file or the caller's own text, while others raise.
 */
#include "messaging/hl7_registrar.h"

#include <chrono>
#include <climits>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <sstream>

#include "config/framework_config.h"
#include "directory/mfq_create.h"
#include "framework/db_util.h"
#include "framework/framework_settings.h"
#include "framework/framework.h"
#include "hl7/hl7_combo_base.h"
#include "hl7/hl7_copy.h"
#include "hl7/hl7_dt_decoder.h"
#include "hl7/hl7_routines.h"
#include "hl7/hl7_validity.h"
#include "hl7/staff_cache.h"
#include "hl7/hl7_values.h"
#include "messaging/common_server.h"
#include "messaging/connection_manager.h"
#include "messaging/document_codes.h"
#include "messaging/hl7_request_jobs.h"
#include "messaging/socket_pool.h"
#include "security/login.h"
#include "platform/sys_exceptions.h"
#include "platform/text_case.h"
#include "util/delimited_text.h"
#include "util/encoders.h"
#include "util/exception_factory.h"
#include "util/exceptions.h"
#include "util/safe_file_writer.h"
#include "util/string_utils.h"

namespace qv {

namespace {

namespace fs = std::filesystem;

constexpr const char* kRegistrarSection = "REGISTRAR";

// Builds the key form used in the HDNAMES section: namespace "AUSHIC" alone gives "AUSHIC^^". A
// null HD gives "^^", the same as one with three empty parts.
std::string HDKey(const Ref<IHL7HD>& HD) {
  return HD ? HD->GetNameSpaceID() + "^" + HD->GetUniversalID() + "^" + HD->GetUniversalIDType() : "^^";
}

std::string ReadGlobal(const Ref<IFramework>& fw, const std::string& section, const std::string& key,
                       const std::string& def) {
  // Declared before the lock so that the sync object is still referenced when the lock is
  // released. The lock covers this one read; two calls in a row may see different states of the
  // settings.
  Ref<ISync> sync = fw->GetSync();
  TebReadLock<ISync> lock(*sync);
  return fw->GetGlobalStorage()->ReadString(section, key, def);
}

int32_t ReadGlobalInt(const Ref<IFramework>& fw, const std::string& section, const std::string& key, int32_t def) {
  Ref<ISync> sync = fw->GetSync();
  TebReadLock<ISync> lock(*sync);
  return fw->GetGlobalStorage()->ReadInteger(section, key, def);
}

// "MMDDhhmmzzz" of now.
std::string QueryStamp() {
  const auto now = std::chrono::system_clock::now();
  const std::time_t t = std::chrono::system_clock::to_time_t(now);
  // Taken from the same clock reading as the date, so the milliseconds belong to the minute
  // printed.
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
  std::tm local{};
  localtime_r(&t, &local);
  char stamp[64];
  // 7 March, 14:05 and 42 ms gives "03071405042". tm_mon counts from 0, hence the + 1.
  std::snprintf(stamp, sizeof stamp, "%02d%02d%02d%02d%03d", local.tm_mon + 1, local.tm_mday, local.tm_hour,
                local.tm_min, static_cast<int>(ms));
  return stamp;
}

}  // namespace

THL7Registrar::THL7Registrar(Ref<IFramework> Framework) : framework_(std::move(Framework)) {}

// Without a framework of its own the registrar looks up the messaging client's at each call and
// does not store it.
Ref<IFramework> THL7Registrar::Framework() const { return framework_ ? framework_ : MessagingFramework(); }

std::string THL7Registrar::AuthorityPresetGUID() {
  try {
    return ReadGlobal(Framework(), kRegistrarSection, "OWN_AUTHORITY_GUID", kOrganisationGUID);
  } catch (const std::exception&) {
    return kOrganisationGUID;  // no settings yet
  }
}

bool THL7Registrar::IsOwnAuthority(const Ref<IHL7HD>& HD) {
  THL7RegistrarLock lock(Ref<IHL7Registrar>(this));
  return SameHD(HD, AssigningAuthority());
}

bool THL7Registrar::IsOwnFacility(const Ref<IHL7HD>& HD) {
  {
    // The lock covers only the comparison with the own facility; it is released before the
    // configuration is read for the others.
    THL7RegistrarLock lock(Ref<IHL7Registrar>(this));
    if (SameHD(HD, AssigningFacility())) return true;
  }
  Ref<IHL7HDList> others = CreateFrameworkConfig(Framework())->GetHL7Identity()->GetOtherAssigningFacilities();
  return others && HDListContains(HD, others);
}

void THL7Registrar::ReloadIdentity() {
  Ref<IHL7Identity> identity = CreateFrameworkConfig(Framework())->GetHL7Identity();
  // Held over both loads, so a reader that takes the same lock does not see the new facility
  // beside the old authority.
  THL7RegistrarLock lock(Ref<IHL7Registrar>(this));
  identity->LoadAssigningFacility(AssigningFacility());
  identity->LoadAssigningAuthority(AssigningAuthority());
}

// ---- counters ----

int32_t THL7Registrar::NextFromCounter(const char* Key, int32_t& Cached) {
  // -1 means that no number is in hand and a new block must be drawn. The caller holds
  // counterLock_, which protects Cached.
  if (Cached == -1) {
    Ref<IebCounterStorage> counters = Framework()->GetStore()->GetCounterStorage();
    // Read, add and write in one transaction of the shared file, so that
    // another process never draws the same block.
    int32_t drawn = counters->ExchangeInteger("GENERAL", Key, 1, [](int32_t v) {
      // A stored value below 1 counts as 1, matching the correction of the drawn value below.
      if (v < 1) v = 1;
      // The step of 100 matches the block that is used up before the next draw; from kCounterWrap
      // on, numbering starts again at 1.
      return v >= kCounterWrap ? 1 : v + 100;
    });
    Cached = drawn < 1 ? 1 : drawn;
  }
  const int32_t n = Cached;
  // A block ends at a multiple of 100: starting at 101 it serves 101 to 200, then draws again. A
  // start of 150 serves only 150 to 200. The INT32_MAX test keeps n + 1 from overflowing.
  Cached = (n % 100 == 0 || n == INT32_MAX) ? -1 : n + 1;
  return n;
}

int32_t THL7Registrar::NextMessageSequence() {
  std::lock_guard<std::mutex> g(counterLock_);
  return NextFromCounter("SEQUENCENO", nextMessageSequence_);
}

int32_t THL7Registrar::NextBatchSequence() {
  // The same mutex as for message numbers, but a separate key and cached value, so the two
  // sequences advance independently.
  std::lock_guard<std::mutex> g(counterLock_);
  return NextFromCounter("CDSSEQUENCENO", nextBatchSequence_);
}

std::string THL7Registrar::NewQueryID() {
  // Held while NextMessageSequence takes counterLock_. Code that needs both must take them in this
  // order to avoid a deadlock.
  std::lock_guard<std::mutex> g(queryIDLock_);
  const int32_t n = NextMessageSequence();
  // The sequence part tells apart IDs made in the same millisecond. With prefix "XX" and n =
  // 120045 the ID ends in "-45", since the remainder is not padded.
  return GetFilePrefix() + QueryStamp() + "-" + std::to_string(n % 10000);
}

// ---- settings ----

std::string THL7Registrar::GetTimeZone() {
  std::lock_guard<std::recursive_mutex> g(registrarLock_);
  // Once set, the cached zone is returned without looking at the settings again.
  if (timeZone_) return *timeZone_;
  Ref<IFramework> fw = Framework();
  std::string zone;
  {
    Ref<ISync> sync = fw->GetSync();
    // A write lock, because a missing setting is created with its default.
    TebWriteLock<ISync> lock(*sync);
    Ref<IebGlobalStorage> global = fw->GetGlobalStorage();
    if (!global->ValueExists("GENERAL", "TIMEZONE")) {
      global->WriteString("GENERAL", "TIMEZONE", "+1000");
      global->UpdateFile();
    }
    zone = global->ReadString("GENERAL", "TIMEZONE", "+1000");
  }
  // A sign and exactly four digits: "+1000" and "-0330" pass, "1000" and "+10:00" do not. A
  // malformed value is replaced in the cache only; the stored setting stays as it is.
  const bool wellFormed = zone.size() == 5 && (zone[0] == '+' || zone[0] == '-') &&
                          zone.find_first_not_of("0123456789", 1) == std::string::npos;
  timeZone_ = wellFormed ? zone : "+1000";
  return *timeZone_;
}

std::string THL7Registrar::GetFilePrefix() {
  try {
    return ReadGlobal(Framework(), "SERVER", "FILE_PREFIX", "XX");
  } catch (const std::exception&) {
    return "XX";  // no settings yet
  }
}

int32_t THL7Registrar::GetBatchSize() { return ReadGlobalInt(Framework(), "GENERAL", "BATCHSIZE", 40); }

int32_t THL7Registrar::GetServerType() { return ReadGlobalInt(Framework(), "SERVER", "SERVER_TYPE", 0); }

bool THL7Registrar::IsServerAvailable() {
  try {
    return GetConnectionManager()->IsDefaultOnline();
  } catch (const std::exception&) {
    return false;  // no default server configured
  }
}

bool THL7Registrar::IsDefaultServerUnencrypted() { return GetConnectionManager()->IsDefaultUnencrypted(); }

// ---- display names ----

void THL7Registrar::LoadHDNames() {
  // Callers hold registrarLock_, which protects both name maps and this flag.
  if (hdNamesLoaded_) return;
  std::vector<std::string> lines;
  {
    Ref<IFramework> fw = Framework();
    Ref<ISync> sync = fw->GetSync();
    TebReadLock<ISync> lock(*sync);
    fw->GetGlobalStorage()->ReadSectionValues("HDNAMES", lines);
  }
  for (const std::string& line : lines) {
    const size_t eq = line.find('=');
    if (eq == std::string::npos) continue;
    // emplace keeps an existing entry, so names from the settings section win over the built-in
    // ones added next.
    hdNames_.emplace(line.substr(0, eq), line.substr(eq + 1));
  }
  // Laboratories come only from the section itself.
  for (const auto& [key, value] : std::initializer_list<std::pair<const char*, const char*>>{
           {"AUSHIC^^", "Health Insurance Commission|HIC"},
           {"AUSDVA^^", "Department of Veterans Affairs|DVA"},
           {"AUSNATA^^", "Nation Assoc of Testing Authorities|NATA"},
           {"AUSHICPR^^", "HIC Provider Number|PN"},
           {"AUSLINK", "Centrelink|Centrelink"}})
    hdNames_.emplace(key, value);
  // Added before the registered names, so for a universal ID of our own the namespace is shown
  // even if the section has a name for it.
  for (const Ref<IHL7HD>& hd : {AssigningAuthority(), AssigningFacility(), GetApplicationHD()})
    universalIDNames_.emplace(hd->GetUniversalID(), hd->GetNameSpaceID());
  for (const auto& [key, value] : hdNames_) {
    // "LAB^1234^NATA" files its name under "1234". "AUSHIC^^" has an empty universal ID and
    // "AUSLINK" has no caret, so neither gets an entry.
    const size_t first = key.find('^');
    if (first == std::string::npos) continue;
    const size_t second = key.find('^', first + 1);
    const std::string universal = key.substr(first + 1, second == std::string::npos ? std::string::npos : second - first - 1);
    if (!universal.empty()) universalIDNames_.emplace(universal, value);
  }
  // Set last: if reading the settings raises, the next call tries again.
  hdNamesLoaded_ = true;
}

std::string THL7Registrar::RegisteredHDName(const Ref<IHL7HD>& HD) {
  std::lock_guard<std::recursive_mutex> g(registrarLock_);
  try {
    LoadHDNames();
  } catch (const std::exception&) {
    return {};  // no settings: the readable namespace and the universal ID still serve
  }
  auto it = hdNames_.find(HDKey(HD));
  return it == hdNames_.end() ? std::string() : it->second;
}

std::string THL7Registrar::GetHDDisplayName(const Ref<IHL7HD>& HD, bool Long) {
  // A registered name without the asked-for half ("Long name" alone, asked
  // for the short one) still shows the authority, not a blank.
  const std::string text = HDDisplayText(HD, RegisteredHDName(HD), Long);
  return text.empty() ? HDDisplayText(HD, std::string(), Long) : text;
}

// An unknown ID comes back unchanged. Unlike RegisteredHDName, this lets a failure to read the
// settings reach the caller.
std::string THL7Registrar::GetUniversalIDName(const std::string& UniversalID) {
  std::lock_guard<std::recursive_mutex> g(registrarLock_);
  LoadHDNames();
  auto it = universalIDNames_.find(UniversalID);
  return it == universalIDNames_.end() ? UniversalID : it->second;
}

// ---- order numbers ----

void THL7Registrar::FetchOrderBlock() {
  // Writes the shared settings without locking them itself; NewOrderNumber calls it with the write
  // lock held.
  TMFQCreate query;
  int32_t first = -1, count = 0;
  std::string prefix;
  query.QueryOrderNumberBlock("DEFAULT", first, count, prefix);
  // Checked before anything is written, so an unanswered query leaves the stored block untouched.
  Assert(first != -1, "No order number block from the server");
  Ref<IebGlobalStorage> global = Framework()->GetGlobalStorage();
  global->WriteInteger("ORDER_NUMBER", "CURRENT_VALUE", first);
  // MAX_VALUE is exclusive: first 500 and count 100 store 600, and the last number given out is
  // 599.
  global->WriteInteger("ORDER_NUMBER", "MAX_VALUE", first + count);
  global->WriteString("ORDER_NUMBER", "PREFIX", prefix);
}

std::string THL7Registrar::NewOrderNumber() {
  static constexpr const char* kSection = "ORDER_NUMBER";
  Ref<IFramework> fw = Framework();
  Ref<ISync> sync = fw->GetSync();
  // Held from reading CURRENT_VALUE to writing it back, server query included, so that two threads
  // using this lock do not draw the same number.
  TebWriteLock<ISync> lock(*sync);
  Ref<IebGlobalStorage> global = fw->GetGlobalStorage();
  // Saves the settings on each way out, exceptions included. It is declared after the lock and so
  // runs while the lock is still held; it swallows errors because a destructor must not throw.
  struct TFlush {
    Ref<IebGlobalStorage> g;
    ~TFlush() {
      try {
        g->UpdateFile();
      } catch (...) {
      }
    }
  } flush{global};
  auto read = [&](int32_t& current, int32_t& max, std::string& prefix) {
    current = global->ReadInteger(kSection, "CURRENT_VALUE", -1);
    max = global->ReadInteger(kSection, "MAX_VALUE", -1);
    prefix = global->ReadString(kSection, "PREFIX", "");
    // False when any part is missing, which is the case before the first block has been fetched.
    return current != -1 && max != -1 && !prefix.empty();
  };
  int32_t current, max;
  std::string prefix;
  if (!read(current, max, prefix)) {
    try {
      FetchOrderBlock();
    } catch (const std::exception&) {
      return NewGuidText();  // no server block: a unique text
    }
    read(current, max, prefix);
  }
  // A spent block gives no number, rather than one handed out before.
  if (current >= max) {
    // Here a failed fetch raises to the caller; the GUID fallback above serves only when no
    // complete block was stored.
    if (IsServerAvailable()) FetchOrderBlock();
    read(current, max, prefix);
    if (current >= max)
      ExceptionFactory().RaiseError<EHL7FailedMethod>(this, "Need to have server access for orderID");
  }
  char digits[16];
  // Prefix "AB" and current 42 give "AB-00000042".
  std::snprintf(digits, sizeof digits, "%08d", current);
  const std::string number = prefix + "-" + digits;
  // Advanced before the early refill below, so the number just formed is spent whatever the fetch
  // does.
  global->WriteInteger(kSection, "CURRENT_VALUE", current + 1);
  // Refills early, while the server can be reached: with max 600 and current 550, 49 numbers are
  // left and a fetch starts. A successful fetch overwrites the stored block, so its remaining
  // numbers are not used.
  if (max - (current + 1) < 50 && IsServerAvailable()) {
    try {
      FetchOrderBlock();
    } catch (const std::exception&) {
      // the rest of this block still serves
      global->WriteInteger(kSection, "CURRENT_VALUE", current + 1);
    }
  }
  return number;
}

// ---- CX defaults ----

namespace {
constexpr const char* kCXSection = "CX_DEFAULTS";
}  // namespace

void THL7Registrar::FetchCXDefaults() {
  Ref<IFramework> fw = Framework();
  // In DESIGN mode or offline the locally stored section stays as it is.
  if (SameText(fw->GetMode(), "DESIGN") || !IsServerAvailable()) return;
  try {
    TMFQCreate query;
    std::string text;
    // Queried before the write lock is taken, so other users of the settings do not wait for the
    // server, and before the erase, so a failed query keeps the old defaults.
    query.QueryConfigText(kCXSection, daDOZ_A, text);
    Ref<ISync> sync = fw->GetSync();
    TebWriteLock<ISync> lock(*sync);
    Ref<IebGlobalStorage> global = fw->GetGlobalStorage();
    global->EraseSection(kCXSection);
    for (const std::string& line : SplitTextLines(text)) {
      const size_t eq = line.find('=');
      // Skips lines without "=" and lines with an empty key, such as "=x".
      if (eq == std::string::npos || eq == 0) continue;
      global->WriteString(kCXSection, line.substr(0, eq), line.substr(eq + 1));
    }
    global->UpdateFile();
  } catch (const std::exception&) {
    // Not passed on: GetCXDefaults goes on to load whatever the section holds.
    fw->GetLog()->LogMessage(2, "THL7Registrar", "Failed retrieve of CX defaults");
  }
}

TMemTable& THL7Registrar::GetCXDefaults() {
  std::lock_guard<std::recursive_mutex> g(registrarLock_);
  if (!cxDefaults_) {
    auto table = std::make_unique<TMemTable>();
    table->AddField("CODEFIELD", TMemFieldType::ftString, 40).Required = true;
    table->AddField("DESCFIELD", TMemFieldType::ftString, 80);
    for (const char* name : {"AA_NamespaceID", "AA_UniversalID", "AA_UniversalIDType", "AF_NamespaceID",
                             "AF_UniversalID", "AF_UniversalIDType"})
      table->AddField(name, TMemFieldType::ftString, 40);
    table->SetIndexFieldNames("DESCFIELD");
    // Must come before the load, which reads the section this call refreshes.
    FetchCXDefaults();
    LoadDataSetFromStorage(*Framework()->GetStore(), *table, kCXSection);
    table->First();
    // Stored only when complete; an exception above leaves the member empty and the next call
    // starts over.
    cxDefaults_ = std::move(table);
  }
  // The caller gets the shared table itself, and the lock ends with this return.
  return *cxDefaults_;
}

void THL7Registrar::ReloadCXDefaults() {
  std::lock_guard<std::recursive_mutex> g(registrarLock_);
  // Builds the table if there is none yet, which is the one case where a reload asks the server.
  // Otherwise the rows are read again from local storage only.
  TMemTable& table = GetCXDefaults();
  table.EmptyDataSet();
  LoadDataSetFromStorage(*Framework()->GetStore(), table, kCXSection);
  table.First();
}

std::string THL7Registrar::GetCXDescription(const std::string& Code) {
  std::lock_guard<std::recursive_mutex> g(registrarLock_);
  // A cursor of its own, so the caller's position in the table stays.
  TMemTable lookup;
  lookup.CloneCursor(GetCXDefaults());
  if (!Code.empty() && lookup.Locate("CODEFIELD", {Code})) {
    const std::string description = lookup.AsString("DESCFIELD");
    if (!description.empty()) return description;
  }
  // A code that is not in the table, or has no description, is shown as itself.
  return Code.empty() ? "Unspecified" : Code;
}

// ---- the security token ----

std::string THL7Registrar::GetSecurityToken() {
  std::lock_guard<std::recursive_mutex> g(registrarLock_);
  if (securityToken_) return *securityToken_;
  // Not cached, so the server is asked as soon as it can be reached.
  if (!IsServerAvailable()) return "ALL";
  GetSocketPool()->DisconnectAll();
  auto job = MakeRef<TGetSecurityToken>(0, daDOZ_A);
  // A failed request caches nothing: the caller gets an empty text and the next call tries again.
  if (job->Execute()) securityToken_ = job->SecurityToken;
  return securityToken_.value_or(std::string());
}

void THL7Registrar::ClearSecurityToken() {
  std::lock_guard<std::recursive_mutex> g(registrarLock_);
  securityToken_.reset();
}

void THL7Registrar::ClearServerCache() {
  std::lock_guard<std::recursive_mutex> g(registrarLock_);
  securityToken_.reset();
  practiceContact_ = nullptr;
}

// ---- the user ----

Ref<IHL7XCN> THL7Registrar::GetCurrentUser() {
  if (!IsServerAvailable())
    ExceptionFactory().RaiseError<EHL7ServerNotAccessible>(this, "Unable to contact Server");
  Ref<IebLoginService> login = LoginService(Framework());
  // Login may still be refused at this point; EAbort then ends the operation.
  if (!login->IsLoggedIn() && !login->Login()) throw EAbort();
  const std::string text = login->GetUserName();
  // The login text has the form "id=family^given": "D1=F^G" gives ID "D1", family "F", given "G".
  // Without "=" the whole text is the ID and both names are empty.
  const size_t eq = text.find('=');
  const std::string name = eq == std::string::npos ? std::string() : text.substr(eq + 1);
  const size_t caret = name.find('^');
  std::lock_guard<std::recursive_mutex> g(registrarLock_);
  // One object is reused and updated in place, so references handed out earlier show the new
  // values too.
  if (!currentUser_) currentUser_ = MakeRef<TDefaultXCN>();
  currentUser_->SetIDNumber(text.substr(0, eq));
  currentUser_->SetFamilyName(name.substr(0, caret));
  currentUser_->SetGivenName(caret == std::string::npos ? std::string() : name.substr(caret + 1));
  return currentUser_;
}

void THL7Registrar::UserHasLoggedOut() {
  std::lock_guard<std::recursive_mutex> g(registrarLock_);
  // Dropped rather than cleared: holders of the old object keep its values, and the next login
  // fills a new one.
  currentUser_ = nullptr;
  securityToken_.reset();
}

// ---- server lists ----

Ref<IZDL> THL7Registrar::GetPracticeContact() {
  {
    // Released before the query, so a slow server does not block the registrar. Two threads may
    // therefore both query, and the later result is kept.
    std::lock_guard<std::recursive_mutex> g(registrarLock_);
    if (practiceContact_) return practiceContact_;
  }
  TMFQCreate query;
  Ref<IZDL> zdl;
  query.QueryContactInfo("DEFAULT", zdl);
  Assert(zdl != nullptr, "No practice contact record");
  // The cache holds a new segment made from the reply's, not the one that belongs to the query.
  Ref<IZDL> copy = As<IZDL>(THL7ComboBase::NewSegment("ZDL", zdl));
  std::lock_guard<std::recursive_mutex> g(registrarLock_);
  practiceContact_ = copy;
  return practiceContact_;
}

void THL7Registrar::SetPracticeContact(const Ref<IZDL>& ZDL) {
  Ref<IZDL> copy = ZDL ? As<IZDL>(THL7ComboBase::NewSegment("ZDL", ZDL)) : Ref<IZDL>();
  std::lock_guard<std::recursive_mutex> g(registrarLock_);
  practiceContact_ = copy;
  // The doctors are derived from the contact and must be worked out again. A null ZDL clears the
  // contact, so the next read queries the server.
  practiceDoctors_.reset();
}

std::vector<Ref<IHL7XCN>> THL7Registrar::GetPracticeDoctorsUnfiltered() {
  Ref<IZDL> contact = GetPracticeContact();
  std::vector<Ref<IHL7XCN>> doctors;
  for (int i = 0, n = contact->GetDoctorsCount(); i < n; ++i) {
    // Each doctor is copied into a new object, so changes to the list do not reach the cached
    // contact.
    Ref<IHL7XCN> copy = MakeRef<TDefaultXCN>();
    CopyXCN(contact->GetDoctors(i), copy);
    doctors.push_back(copy);
  }
  return doctors;
}

std::vector<Ref<IHL7XCN>> THL7Registrar::GetPracticeDoctors() {
  {
    std::lock_guard<std::recursive_mutex> g(registrarLock_);
    // The vector is copied but the doctor objects are shared with the cache.
    if (practiceDoctors_) return *practiceDoctors_;
  }
  std::vector<Ref<IHL7XCN>> doctors = GetPracticeDoctorsUnfiltered();
  try {
    std::vector<std::string> ids, providerNumbers;
    for (const Ref<IHL7XCN>& d : doctors) {
      ids.push_back(d->GetIDNumber());
      if (IsValidProviderNumber(d->GetIDNumber())) providerNumbers.push_back(d->GetIDNumber());
    }
    Ref<ISTFCache> cache = GetSTFCache();
    // Requests all the IDs together before the single lookups below.
    cache->PrefetchIDs(ids);
    const auto removeID = [&](const std::string& id) {
      std::erase_if(doctors, [&](const Ref<IHL7XCN>& d) { return SameText(d->GetIDNumber(), id); });
    };
    // A doctor listed by provider number and again by another identifier of
    // the same staff record is kept once, by the provider number.
    for (const std::string& number : providerNumbers) {
      Ref<ISTF> staff;
      if (!cache->FindOrFetch(number, "UPIN", staff, false) || !staff) continue;
      for (int i = 0, n = staff->GetStaff_ID_CodeCount(); i < n; ++i) {
        const std::string other = staff->GetStaff_ID_Code(i)->GetIDNumber();
        // Skips the provider number itself, then removes the first other identifier and stops. For
        // staff IDs A, X, Y and number A, the entry X goes.
        if (other.empty() || SameText(other, number)) continue;
        removeID(other);
        break;
      }
    }
    // Drops doctors whose staff record is flagged "I"; those without a record stay.
    std::erase_if(doctors, [&](const Ref<IHL7XCN>& d) {
      Ref<ISTF> staff;
      return cache->FindOrFetch(d->GetIDNumber(), "UPIN", staff, false) && staff &&
             SameText(staff->GetActive_Inactive_Flag(), "I");
    });
  } catch (const std::exception& e) {
    Ref<IebLog> log = Framework()->GetLog();
    log->LogMessage(2, "THL7Registrar", "Error getting Practice Doctors Abbreviated");
    log->LogException(e);
    // The full list is better than none, and as it is not cached the filtering is tried again next
    // time.
    return GetPracticeDoctorsUnfiltered();
  }
  std::lock_guard<std::recursive_mutex> g(registrarLock_);
  practiceDoctors_ = doctors;
  return doctors;
}

std::string THL7Registrar::FetchedReply(const char* FileName, bool& Fetched, std::string& Cache,
                                        const std::function<std::string()>& Fetch) {
  // Held during Fetch as well, so concurrent callers wait for one request instead of each sending
  // their own.
  std::lock_guard<std::recursive_mutex> g(registrarLock_);
  const fs::path file = fs::path(Framework()->GetMainDirectory()) / FileName;
  if (!Fetched && IsServerAvailable()) {
    Cache = Fetch();
    // Set only after Fetch returned; if it raises, the next call asks again.
    Fetched = true;
    // The copy on disk serves later runs that start without the server.
    WriteFileSafely(file, Cache);
  } else if (Cache.empty()) {
    std::error_code ec;
    // The error_code form makes a missing file a plain false instead of an exception; the cache
    // then stays empty.
    if (fs::is_regular_file(file, ec)) Cache = FileToString(file.string());
  }
  return Cache;
}

Ref<IZDL> THL7Registrar::FindKnownServer(const Ref<IHL7HD>& HD) {
  const std::string text = FetchedReply("KnownServers.zdl", knownServersFetched_, knownServers_, [] {
    TMFQCreate query;
    query.QueryRoutingList("DEFAULT");
    return query.GetMessageText();
  });
  if (text.empty()) return {};
  THL7ComboBase combo;
  combo.SetMessageText(text);
  THL7MsgTranslator& t = combo.GetHL7Decoder();
  for (int i = 0, n = t.GetSegmentCount(); i < n; ++i) {
    if (t.GetSegmentName(i) != "ZDL") continue;
    Ref<IZDL> zdl = As<IZDL>(t.GetSegment(i));
    // Returned as a new segment, because the decoded message is local to this method. A null
    // result means no server has this HD.
    if (SameHD(zdl->GetPractice_ID(), HD)) return As<IZDL>(THL7ComboBase::NewSegment("ZDL", zdl));
  }
  return {};
}

Ref<IHL7HDList> THL7Registrar::GetHDValues() {
  const std::string text = FetchedReply("HDValues.hl7", hdValuesFetched_, hdValues_, [] {
    TMFQCreate query;
    query.QueryHDLookup(fldNamespaceID, "", true, 10000);
    return query.GetMessageText();
  });
  Ref<THDDecoder> list = MakeRef<THDDecoder>();
  auto add = [&](const std::string& ns, const std::string& universal, const std::string& type) {
    Ref<IHL7HD> hd = MakeRef<TDefaultHD>();
    hd->SetNameSpaceID(ns);
    hd->SetUniversalID(universal);
    hd->SetUniversalIDType(type);
    list->Add(hd);
  };
  if (!text.empty()) {
    // The cached reply is decoded anew at each call, so each caller gets its own list and objects.
    THL7ComboBase combo;
    combo.SetMessageText(text);
    THL7MsgTranslator& t = combo.GetHL7Decoder();
    for (int i = 0, n = t.GetSegmentCount(); i < n; ++i) {
      if (t.GetSegmentName(i) != "RDT") continue;
      Ref<IRDT> row = As<IRDT>(t.GetSegment(i));
      // The columns are namespace, universal ID and type, in that order.
      add(row->GetColumnValue(0), row->GetColumnValue(1), row->GetColumnValue(2));
    }
  }
  // The configured laboratories: "accreditation number|name".
  for (const char* key : {"NATA_LABORATORY_1", "NATA_LABORATORY_2"}) {
    const std::string value = ReadGlobal(Framework(), kRegistrarSection, key, "");
    const size_t bar = value.find('|');
    // "1234|Lab" gives number "1234" and name "Lab". Without a bar the whole value is the number
    // and the name stays empty.
    const std::string number = Trim(value.substr(0, bar));
    if (number.empty()) continue;
    // A laboratory the server already listed, or one configured in both settings, is not added
    // twice.
    bool listed = false;
    for (int i = 0; i < list->Count(); ++i)
      listed = listed || (list->Item(i)->GetUniversalIDType() == "NATA" && list->Item(i)->GetUniversalID() == number);
    if (!listed) add(bar == std::string::npos ? std::string() : Trim(value.substr(bar + 1)), number, "NATA");
  }
  return list;
}

bool THL7Registrar::IsLOINCComment(const std::string& Code) {
  Ref<IFramework> fw = Framework();
  Ref<ISync> sync = fw->GetSync();
  TebReadLock<ISync> lock(*sync);
  // The presence of the key decides; its value is not read.
  return fw->GetGlobalStorage()->ValueExists("LOINC COMMENTS", Code);
}

bool THL7Registrar::IsComment(const Ref<IHL7CE>& CE) {
  // No code at all counts as a comment.
  if (!CE) return true;
  bool sectioned;
  {
    Ref<IFramework> fw = Framework();
    Ref<ISync> sync = fw->GetSync();
    TebReadLock<ISync> lock(*sync);
    sectioned = fw->GetGlobalStorage()->SectionExists("LOINC COMMENTS");
  }
  if (sectioned) {
    // When the section exists, a LOINC code is judged by it alone, whatever its text says. The
    // primary code goes before the alternate.
    if (CE->GetNameOfCodingSystem() == "LN") return IsLOINCComment(CE->GetIdentifier());
    if (CE->GetNameOfAlternateCodingSystem() == "LN") return IsLOINCComment(CE->GetAlternateIdentifier());
  }
  // For other codes the text decides, ignoring case: "Lab comment" is a comment, and so is a code
  // with no text in either place.
  const std::string text = AsciiUpper(CE->GetText() + CE->GetAlternateText());
  return text.empty() || text.find("COMMENT") != std::string::npos;
}

// ---- service-ID lists ----

TServiceIDList* THL7Registrar::List(const std::string& Name) {
  // Callers hold registrarLock_ while they use the returned pointer, since ResetList destroys the
  // list. A name outside this table gives null.
  static const char* const kLists[] = {"LOINC_CODES", "RESULT_SERVICEID", "DISEASE_GROUPS", "GRAPHING_GROUPS",
                                       "PROVIDER_COMPOSITE"};
  const std::string name = AsciiUpper(Name);
  bool known = false;
  for (const char* l : kLists) known = known || name == l;
  if (!known) return nullptr;
  auto& list = lists_[name];
  if (!list) {
    std::unique_ptr<TServiceIDList> made;
    // The kind is chosen when the list is first needed and stays: one made offline remains a plain
    // local list until it is reset.
    if (IsServerAvailable())
      made = std::make_unique<TServiceIDClient>(name);
    else
      made = std::make_unique<TServiceIDList>(name);
    // Loaded before it is stored, so a load that raises leaves the slot empty and the next call
    // tries again.
    made->Load();
    list = std::move(made);
  }
  return list.get();
}

void THL7Registrar::ResetList(const std::string& Name) {
  std::lock_guard<std::recursive_mutex> g(registrarLock_);
  lists_.erase(AsciiUpper(Name));
}

void THL7Registrar::ListAll(const std::string& Name, std::vector<std::string>& Target) {
  std::lock_guard<std::recursive_mutex> g(registrarLock_);
  // Provider composites are reached through GetProviderComposite only; here they yield nothing,
  // just as an unknown list name does.
  if (SameText(Name, "PROVIDER_COMPOSITE")) return;
  if (TServiceIDList* list = List(Name)) list->ListEntries(&Target);
}

void THL7Registrar::GetEntries(const std::string& Name, const std::string& Entry, std::vector<std::string>& Target) {
  std::lock_guard<std::recursive_mutex> g(registrarLock_);
  if (SameText(Name, "PROVIDER_COMPOSITE")) return;
  if (TServiceIDList* list = List(Name)) list->ExpandCodes(Entry, Target);
}

void THL7Registrar::GetEntriesAt(const std::string& Name, int32_t Index, std::vector<std::string>& Target) {
  std::lock_guard<std::recursive_mutex> g(registrarLock_);
  if (SameText(Name, "PROVIDER_COMPOSITE")) return;
  if (TServiceIDList* list = List(Name)) list->ExpandEntryAt(Index, Target);
}

void THL7Registrar::GetResultService(const Ref<IHL7CE>& CE, std::string& Code, std::string& Name) {
  // Without a coding system no list key can be formed, so the element's own values are used.
  if (CE->GetNameOfCodingSystem().empty()) {
    Code = CE->GetIdentifier();
    Name = CE->GetText().empty() ? CE->GetIdentifier() : CE->GetText();
    return;
  }
  std::lock_guard<std::recursive_mutex> g(registrarLock_);
  // The key is identifier and coding system: "X1" in system "L" is looked up as "X1-L". The name
  // is in the table of List, so no null check is needed.
  List("RESULT_SERVICEID")
      ->FindServiceItem(CE->GetIdentifier() + "-" + CE->GetNameOfCodingSystem(), CE->GetText(), Name, Code);
}

void THL7Registrar::GetResultServiceIDs(const Ref<IHL7CE>& CE, std::vector<std::string>& Target) {
  std::lock_guard<std::recursive_mutex> g(registrarLock_);
  std::string code;
  List("RESULT_SERVICEID")->ResolveComposite(CE->GetIdentifier() + "-" + CE->GetNameOfCodingSystem(), Target, code);
}

void THL7Registrar::GetProviderComposite(const std::string& Code, std::vector<std::string>& Target) {
  std::lock_guard<std::recursive_mutex> g(registrarLock_);
  try {
    std::string code;
    List("PROVIDER_COMPOSITE")->ResolveComposite(Code, Target, code);
  } catch (const std::exception&) {
    Target.push_back(Code);  // no list to be had
  }
}

std::string THL7Registrar::GetCodeName(const std::string& Code, const std::string& Default) {
  std::lock_guard<std::recursive_mutex> g(registrarLock_);
  if (!localNamesLoaded_) {
    // Set before reading, so a missing or failing file is not tried at each call.
    localNamesLoaded_ = true;
    const fs::path file = fs::path(Framework()->GetMainDirectory()) / "AUSPRPv0.1.csv";
    std::error_code ec;
    if (fs::is_regular_file(file, ec)) {
      std::istringstream in(FileToString(file.string()));
      for (std::string line; std::getline(in, line);) {
        // getline splits at LF only; the CR of a CRLF file would otherwise stay in the last field.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::vector<std::string> fields;
        SplitDelimitedLine(line, fields, ',', '"');
        // The second column is the code and the first its name; the first row for a code wins.
        if (fields.size() >= 2 && !fields[1].empty()) localCodeNames_.emplace(fields[1], fields[0]);
      }
    }
  }
  // Each source overrides the one before: the caller's default, then the local file, then the
  // server list, which receives the name found so far as its fallback text.
  std::string name = Default;
  if (auto it = localCodeNames_.find(Code); it != localCodeNames_.end()) name = it->second;
  if (IsServerAvailable()) {
    std::string display, code;
    List("LOINC_CODES")->FindServiceItem(Code, name, display, code);
    name = display;
  }
  return name;
}

void THL7Registrar::DescribeCode(const std::string& Code, const std::string& Default,
                                 std::vector<std::string>& Target, std::string& Name) {
  Target.clear();
  std::lock_guard<std::recursive_mutex> g(registrarLock_);
  if (IsServerAvailable()) {
    std::string code;
    List("LOINC_CODES")->ResolveWithDisplay(Code, Default, code, Name, Target);
    return;
  }
  Name = Default;
  // Offline the code stands for itself, in upper case, under the caller's name.
  Target.push_back(AsciiUpper(Code));
}

Ref<ILOINCNameManager> THL7Registrar::NewLOINCNameManager() {
  GetCodeName("", "");  // the local names, read once
  return MakeRef<TLOINCNameManager>(Ref<THL7Registrar>(this));
}

std::string TLOINCNameManager::NameOf(const std::string& Code, const std::string& Text) {
  const std::string key = AsciiUpper(Code);
  // The first answer for a code is kept as long as this manager lives, so a later call with
  // another text still gets the first name. Upper case makes the key ignore case.
  if (auto it = names_.find(key); it != names_.end()) return it->second;
  std::string name;
  if (registrar_->IsLOINCComment(Code))
    name.clear();
  else if (registrar_->IsServerAvailable())
    name = registrar_->GetCodeName(Code, Text);
  else
    name = Text;
  names_[key] = name;
  return name;
}

// A LOINC code in the primary place wins over one in the alternate place; with neither, the
// element's own text serves, or its identifier when the text is empty.
void TLOINCNameManager::GetName(const Ref<IHL7CE>& CE, std::string& Name) {
  if (CE->GetNameOfCodingSystem() == "LN")
    Name = NameOf(CE->GetIdentifier(), CE->GetText());
  else if (CE->GetNameOfAlternateCodingSystem() == "LN")
    Name = NameOf(CE->GetAlternateIdentifier(), CE->GetAlternateText());
  else
    Name = CE->GetText().empty() ? CE->GetIdentifier() : CE->GetText();
}

// The qualifier is needed: without it the name would find this member, which would call itself
// without end.
void THL7Registrar::GetDocumentTypes(const Ref<IHL7CEList>& List) { qv::GetDocumentTypes(List); }

}  // namespace qv
