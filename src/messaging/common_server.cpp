/*
 * Holds what the messaging servers share: settings kept in shared storage, an encryption engine
 * made on first use, and checks on the host name and on who signed a reply. CreateServerByName
 * reads an entry's class name, builds the matching object and loads it; the online tests go
 * through it and leave their results in process-wide caches. A group lookup races such tests on
 * threads and takes the first that passes. Settings are read and written under the framework's
 * sync locks, while separate mutexes guard the caches, the framework and the clock. No network
 * test runs with the cache mutex held.
 */
#include "messaging/common_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstring>
#include <map>
#include <memory>
#include <thread>

#include "config/framework_config.h"
#include "config/messaging_config.h"
#include "config/server_groups.h"
#include "hl7/hl7_datetime.h"
#include "messaging/http_server.h"
#include "messaging/mllp_server.h"
#include "messaging/soap_server.h"
#include "messaging/socket_pool.h"
#include "platform/text_case.h"
#include "util/exception_factory.h"
#include "util/exceptions.h"
#include "util/string_utils.h"

namespace qv {
namespace {

std::mutex& FrameworkLock() {
  static std::mutex m;
  return m;
}
Ref<IFramework>& InstalledFramework() {
  // Allocated once and not deleted, so code that still runs while the process shuts down finds it
  // alive. The clock, the caches and the connection manager lock are kept the same way.
  static Ref<IFramework>* f = new Ref<IFramework>;
  return *f;
}

std::mutex& ClockLock() {
  static std::mutex m;
  return m;
}
std::function<TDateTime()>& Clock() {
  static std::function<TDateTime()>* c = new std::function<TDateTime()>;
  return *c;
}
// Mirrors whether Clock() is empty, so that OnlineClockIsSystem can answer without taking the
// clock lock.
std::atomic<bool> clockIsSystem{true};

// The online lock and the two caches it guards; both keyed without regard
// to case.
struct TOnlineCaches {
  std::mutex lock;
  std::map<std::string, std::string> status;  // upper-cased name -> "Y_yyyymmddhhnnss"
  std::map<std::string, std::string> groups;  // upper-cased group -> server name or "_NONE_"
  std::map<std::string, std::string> lists;   // upper-cased group -> its ORU list when cached
};
// Goes up with each change to the status cache: a test result, a mark or a clear. A caller that
// kept the number from MarkServerOnlineCounted can compare it with OnlineStatusWrites to see
// whether anything was written since.
std::atomic<uint64_t> statusWrites{0};
TOnlineCaches& Caches() {
  static TOnlineCaches* c = new TOnlineCaches;
  return *c;
}

// Stored in the groups cache for a search that found no server, so that this result is told apart
// from a group not yet searched.
const char* const kNone = "_NONE_";
constexpr int kGroupWaitMs = 15000;

// Swallows a failure of the log itself. It is also called from the test threads of
// FindFirstOnlineServer, where an exception that escaped would end the process.
void LogException(const std::exception& e) {
  try {
    MessagingFramework()->GetLog()->LogException(e);
  } catch (...) {
  }
}

// Whole minutes between the two times, either direction.
int64_t MinutesApart(TDateTime a, TDateTime b) { return std::llround(std::fabs(a - b) * 86400.0) / 60; }

// Tests the server with the cache lock free, since the test may take long, and locks only to store
// the result. A server that cannot be created, such as one with an unknown name, is logged and
// stored as offline like one that fails its test.
bool TestAndStore(const std::string& name) {
  bool alive = false;
  try {
    alive = CreateServerByName(name)->TestConnection();
  } catch (const std::exception& e) {
    LogException(e);
    alive = false;
  }
  const std::string value = std::string(alive ? "Y" : "N") + "_" + DateTimeToHL7TS(5, false, OnlineClockNow());
  std::lock_guard<std::mutex> g(Caches().lock);
  Caches().status[AsciiUpper(name)] = value;
  statusWrites.fetch_add(1, std::memory_order_acq_rel);
  return alive;
}

std::vector<std::string> Entries(const std::map<std::string, std::string>& map) {
  std::vector<std::string> lines;
  for (const auto& [k, v] : map) lines.push_back(k + "=" + v);
  return lines;
}

}  // namespace

Ref<IFramework> MessagingFramework() {
  {
    std::lock_guard<std::mutex> g(FrameworkLock());
    if (InstalledFramework()) return InstalledFramework();
  }
  return GetFramework();
}

void SetMessagingFramework(Ref<IFramework> framework) {
  std::lock_guard<std::mutex> g(FrameworkLock());
  InstalledFramework() = std::move(framework);
}

// An empty function puts the system clock back.
void SetOnlineClock(std::function<TDateTime()> clock) {
  std::lock_guard<std::mutex> g(ClockLock());
  Clock() = std::move(clock);
  clockIsSystem = !Clock();
}

bool OnlineClockIsSystem() { return clockIsSystem; }

TDateTime OnlineClockNow() {
  std::function<TDateTime()> clock;
  {
    std::lock_guard<std::mutex> g(ClockLock());
    // Copied so that the clock runs after the lock is released; a clock that itself called
    // SetOnlineClock would otherwise deadlock.
    clock = Clock();
  }
  return clock ? clock() : Now();
}

// Recursive, so that a thread already holding it can still call CreateServerByName, which takes it
// again.
std::recursive_mutex& ConnectionManagerLock() {
  static std::recursive_mutex* m = new std::recursive_mutex;
  return *m;
}

// Answers 45 when the setting is zero, negative or cannot be read, so callers get a positive
// number in each case.
int32_t RoutingPingTimeout(const Ref<IFramework>& framework) {
  try {
    const int32_t t = CreateFrameworkConfig(framework ? framework : MessagingFramework())
                          ->GetServerParameters()
                          ->GetRoutingPingTimeout();
    return t > 0 ? t : 45;
  } catch (const std::exception&) {
    return 45;
  }
}

// ---- TCommonServer ----

TCommonServer::TCommonServer(std::string name, Ref<IFramework> framework)
    : TServerBase(std::move(name), std::move(framework)) {}

TEncryptionType TCommonServer::EncryptionTypeFromName(const std::string& name) {
  // Relies on the enumerators from etPGP to etNone being consecutive, with etNone the last one
  // that has a name to compare.
  for (int t = etPGP; t <= etNone; ++t)
    if (SameText(name, EncryptionTypeName(static_cast<TEncryptionType>(t)))) return static_cast<TEncryptionType>(t);
  return etUnknown;
}

void TCommonServer::Load() {
  // A server without a name has no section to read and keeps the values it was built with.
  if (name_.empty()) return;
  Ref<ISync> sync = framework_->GetSync();
  Ref<IebSharedStorage> shared = framework_->GetSharedStorage();
  TebReadLock<ISync> lock(*sync);
  LoadSettings(*shared);
}

void TCommonServer::LoadSettings(IebStorage& storage) {
  const std::string section = SectionName(name_);
  host_ = storage.ReadString(section, "HOSTNAME", "");
  port_ = storage.ReadInteger(section, "PORT", 0);
  path_ = storage.ReadString(section, "PATH", "");
  // A missing setting reads as etPGP, while a name that matches no type gives etUnknown. Going
  // through the setter also drops an engine made for the earlier type.
  SetEncryptionType(EncryptionTypeFromName(storage.ReadString(section, "ENCRYPTION", "etPGP")));
  key_ = storage.ReadString(section, "KEY", "");
  signingKey_ = storage.ReadString(section, "SIGNING_KEY", "");
  active_ = storage.ReadBool(section, "ACTIVE", true);
  discovered_ = storage.ReadBool(section, "DISCOVERED", false);
  // 2 means not worked out yet. IsLanConnection turns it into 0 or 1 on its next call, so a newly
  // loaded host is judged afresh.
  lanState_ = 2;
}

void TCommonServer::SaveSettings(IebStorage& storage) {
  // Checked before the first write, so a refused host name leaves the stored settings as they
  // were.
  CheckHostName();
  const std::string section = SectionName(name_);
  storage.WriteString(section, "HOSTNAME", host_);
  storage.WriteInteger(section, "PORT", port_);
  storage.WriteString(section, "PATH", path_);
  storage.WriteString(section, "ENCRYPTION", EncryptionTypeName(encryptionType_));
  storage.WriteString(section, "KEY", key_);
  storage.WriteString(section, "SIGNING_KEY", signingKey_);
  storage.WriteBool(section, "ACTIVE", active_);
  storage.WriteBool(section, "DISCOVERED", discovered_);
  storage.WriteString(section, "CLASSNAME", ClassName());
}

void TCommonServer::Save() {
  Ref<ISync> sync = framework_->GetSync();
  Ref<IebSharedStorage> shared = framework_->GetSharedStorage();
  TebWriteLock<ISync> lock(*sync);
  SaveSettings(*shared);
  // Done while the write lock is still held, so that no reader under the sync lock comes between
  // the new values and the file update.
  shared->UpdateFile();
}

void TCommonServer::DeleteSettings() {
  Ref<ISync> sync = framework_->GetSync();
  Ref<IebSharedStorage> shared = framework_->GetSharedStorage();
  TebWriteLock<ISync> lock(*sync);
  shared->EraseSection(SectionName(name_));
  shared->UpdateFile();
}

// The old engine is set aside in engineGivenUp_ and not destroyed, because KeptEngine hands out
// plain references and another thread may still be using one. The ready pointer is cleared first,
// so later callers take the lock and get an engine of the new type.
void TCommonServer::SetEncryptionType(TEncryptionType type) {
  {
    std::lock_guard<std::mutex> g(engineLock_);
    encryptionType_ = type;
    engineReady_.store(nullptr, std::memory_order_release);
    if (engine_) engineGivenUp_.push_back(std::move(engine_));
  }
  lanState_ = 2;
}

IEncryptionEngine& TCommonServer::KeptEngine() {
  // The usual path takes no lock. This acquire load pairs with the release store below, so a
  // thread that sees the pointer also sees a finished engine.
  if (IEncryptionEngine* ready = engineReady_.load(std::memory_order_acquire)) return *ready;
  // Made once, under the lock: senders that come at once share it.
  std::lock_guard<std::mutex> g(engineLock_);
  // Tested again under the lock, since another thread may have made the engine between the load
  // above and here.
  if (!engine_) {
    engine_ = GetFrameworkEncryptionManager(framework_)->GetEngineByType(encryptionType_);
    engineReady_.store(engine_.get(), std::memory_order_release);
  }
  return *engine_;
}

Ref<IEncryptionEngine> TCommonServer::Engine() { return Ref<IEncryptionEngine>(&KeptEngine()); }

namespace {

// The engine's fingerprint of the key it finds by that name; empty when it
// knows none.
std::string KeyFingerprint(IEncryptionEngine& engine, const std::string& name) {
  std::vector<std::string> lines;
  engine.KeyProperties(name, lines);
  for (const std::string& line : lines)
    if (line.rfind("FINGERPRINT=", 0) == 0) return line.substr(12);
  return {};
}

}  // namespace

bool TCommonServer::SignedByEntryKey(const std::string& signer) {
  // Without a signer or a key in the entry there is nothing to compare, and the answer is no.
  if (signer.empty() || key_.empty()) return false;
  // Any key on the ring verifies; only the one the entry names is the server.
  const std::string own = KeyFingerprint(KeptEngine(), key_);
  const std::string theirs = KeyFingerprint(KeptEngine(), signer);
  // Once either key has a fingerprint, the fingerprints decide: a known one against an empty one
  // is a mismatch. Names are compared only when the engine knows neither key.
  if (!own.empty() || !theirs.empty()) return own == theirs;
  return SameText(signer, key_);
}

// Decrypts the answer and returns its signer. Unless the type is etNone, a reply that is unsigned
// or signed with a key other than the entry's raises an error. The caller's reply string is
// replaced only after these checks, so it keeps its old content when one fails.
std::string TCommonServer::ReadReply(const std::string& answer, std::string& reply) {
  std::string signer, detail;
  // The storage the reply had before, kept by the thread when it is small,
  // takes the next reply: a stream of acknowledgements allocates nothing.
  thread_local std::string spare;
  std::string plain;
  plain.swap(spare);
  KeptEngine().DecryptAndVerify(answer, signer, detail, true, plain);
  if (encryptionType_ != etNone && signer.empty())
    ExceptionFactory().RaiseError<EHL7EncryptionError>(this, "The server's reply carries no signature");
  if (encryptionType_ != etNone && !SignedByEntryKey(signer))
    ExceptionFactory().RaiseError<EHL7EncryptionError>(
        this, "The server's reply is signed by " + signer + ", not by the server's key " + key_);
  reply.swap(plain);
  // A buffer of more than 4096 bytes is freed here instead of kept, so one large reply does not
  // hold memory for the life of the thread.
  if (plain.capacity() <= 4096) {
    plain.clear();
    spare.swap(plain);
  }
  return signer;
}

void TCommonServer::ReservedRequest(const std::string&, const std::string&, Ref<IInterface>& result, THL7MessageType) {
  result = nullptr;
  throw std::runtime_error("Not Implemented");
}

bool HostMatchesLanPrefix(const std::string& host, const std::string& prefixes) {
  std::string items = prefixes;
  for (char& c : items)
    if (std::string_view(" ,:;/|\\").find(c) != std::string_view::npos) c = ',';
  std::vector<std::string> list;
  SplitToList(items, ',', &list);
  for (const std::string& raw : list) {
    const std::string prefix = Trim(raw);
    if (prefix.empty() || host.size() < prefix.size() || !SameText(host.substr(0, prefix.size()), prefix)) continue;
    if (prefix.back() == '.' || host.size() == prefix.size() || host[prefix.size()] == '.') return true;
  }
  return false;
}

// LoadSettings does not call this, so an entry with a bad host still loads and the error comes
// when Host() is asked for or the entry is saved.
void TCommonServer::CheckHostName() const {
  if (!IsPlainHostName(host_))
    ExceptionFactory().RaiseError<EHL7ConfigError>(
        nullptr, "The host name \"" + host_ + "\" of server " + name_ +
                     " may hold no @, /, :, white space or other part of an address (the port has a setting of its own)");
}

const std::string& TCommonServer::Host() const {
  CheckHostName();
  return host_;
}

bool IsLoopbackHost(const std::string& host) {
  std::string name = HostWithoutScheme(Trim(host));
  name = name.substr(0, name.find('/'));
  // "[::1]:8080" becomes "::1". Without brackets, exactly one colon marks a port, as in
  // "localhost:80"; more than one means a bare IPv6 address, which is left whole.
  if (!name.empty() && name.front() == '[') {
    name = name.substr(1, name.find(']') == std::string::npos ? std::string::npos : name.find(']') - 1);
  } else if (std::count(name.begin(), name.end(), ':') == 1) {
    name = name.substr(0, name.find(':'));
  }
  if (SameText(name, "localhost")) return true;
  in_addr v4{};
  // The whole 127 block counts, not just 127.0.0.1. The address is put into host order first, so
  // that the shift leaves its first number.
  if (::inet_pton(AF_INET, name.c_str(), &v4) == 1) return (ntohl(v4.s_addr) >> 24) == 127;
  in6_addr v6{};
  return ::inet_pton(AF_INET6, name.c_str(), &v6) == 1 && IN6_IS_ADDR_LOOPBACK(&v6);
}

bool TCommonServer::IsLanConnection() {
  // A host refused for connecting is no LAN host either; a bracketed IPv6
  // literal is compared without its brackets.
  if (lanState_ == 2) {
    std::string host = HostWithoutScheme(host_);
    if (host.size() > 2 && host.front() == '[') host = host.substr(1, host.size() - 2);
    lanState_ = IsPlainHostName(host_) && (HostMatchesLanPrefix(host, lanPrefixes_) || IsLoopbackHost(host_)) ? 1 : 0;
  }
  switch (lanState_) {
    case 0:
      return false;
    case 1:
      // The host result is cached but the encryption type is looked at on each call: a LAN or
      // loopback host counts as a LAN connection only with etNone.
      return encryptionType_ == etNone;
    default:
      throw std::runtime_error("New Lan Check value");
  }
}

// ---- module routines ----

Ref<IHL7Connect> CreateServerByName(const std::string& name, const Ref<IFramework>& framework) {
  std::lock_guard<std::recursive_mutex> g(ConnectionManagerLock());
  Ref<IFramework> fw = framework ? framework : MessagingFramework();
  std::string className, localIP, retired, current;
  {
    // This read lock ends with the block, because Load and Save below take sync locks of their own
    // and Save needs the write lock.
    Ref<ISync> sync = fw->GetSync();
    TebReadLock<ISync> lock(*sync);
    Ref<IebSharedStorage> shared = fw->GetSharedStorage();
    if (name.empty() || !shared->SectionExists(TCommonServer::SectionName(name)))
      ExceptionFactory().RaiseError<EHL7ConnectException>(nullptr, "Unknown Server name");
    className = shared->ReadString(TCommonServer::SectionName(name), "CLASSNAME", "");
    Ref<IebGlobalStorage> global = fw->GetGlobalStorage();
    localIP = global->ReadString("NETWORK", "LOCALIP", "");
    retired = Trim(global->ReadString("MESSAGING", "RETIRED_SERVER_ADDRESS", ""));
    current = Trim(global->ReadString("MESSAGING", "CURRENT_SERVER_ADDRESS", ""));
  }
  Ref<TCommonServer> server;
  // A class name that matches none of these, including an empty one, gives a THTTPServer.
  if (SameText(className, "TIdHL7Server"))
    server = MakeRef<TIdHL7Server>(name, fw);
  else if (SameText(className, "TSOAPServer"))
    server = MakeRef<TSOAPServer>(name, fw);
  else if (SameText(className, "TNexusServer"))
    server = MakeRef<TNexusServer>(name, fw);
  else if (SameText(className, "TAS2HTTPServer"))
    server = MakeRef<TAS2HTTPServer>(name, fw);
  else
    server = MakeRef<THTTPServer>(name, fw);
  // Has to come before the address test below, which looks at the host name read from storage.
  server->Load();
  server->SetLanPrefixes(localIP);
  // An entry still pointing at the retired address of the default messaging
  // service moves to its current one (both settings, empty: nothing moves).
  if (!retired.empty() && !current.empty() && server->GetHostName() == retired) {
    server->SetHostName(current);
    server->Save();
  }
  return Ref<IHL7Connect>(server.get());
}

// Answers from the cache while the entry is fresh and tests the server otherwise. The cache lock
// is released before TestAndStore, which takes the same non-recursive mutex.
bool IsServerOnline(const std::string& name) {
  if (name.empty()) return false;
  {
    std::lock_guard<std::mutex> g(Caches().lock);
    auto it = Caches().status.find(AsciiUpper(name));
    if (it != Caches().status.end()) {
      const std::string& v = it->second;
      const size_t bar = v.find('_');
      if (bar != std::string::npos && bar > 0) {
        const TDateTime when = HL7TSToDateTimeDef(v.substr(bar + 1), -1);
        // Whole minutes are compared: an entry 20 minutes 59 seconds old still counts and one of
        // 21 minutes does not. The distance is taken either way, so a time far in the future is
        // stale too. A time that cannot be read comes back as -1 and leads to a new test.
        if (when > 0 && MinutesApart(OnlineClockNow(), when) < 21) return v.substr(0, bar) == "Y";
      }
    }
  }
  return TestAndStore(name);
}

// Tests at once, however fresh the cached status is, and stores the result for later
// IsServerOnline calls.
bool RefreshServerOnline(const std::string& name) {
  if (name.empty()) return false;
  return TestAndStore(name);
}

void MarkServerOnline(const std::string& name, const std::string& time) { MarkServerOnlineCounted(name, time); }

uint64_t OnlineStatusWrites() { return statusWrites.load(std::memory_order_acquire); }

uint64_t MarkServerOnlineCounted(const std::string& name, const std::string& time) {
  if (name.empty()) throw std::logic_error("MarkServerOnline: the server has no name");
  const std::string key = AsciiUpper(name);
  std::lock_guard<std::mutex> g(Caches().lock);
  // Written in place: a server marked at every send keeps its entry's storage.
  Caches().status[key].assign("Y_").append(time);
  // fetch_add returns the count before the addition, so 1 is added to give the number of this
  // write: 7 before, 8 returned.
  return statusWrites.fetch_add(1, std::memory_order_acq_rel) + 1;
}

void ClearOnlineCache() {
  std::lock_guard<std::mutex> g(Caches().lock);
  // Counted as a write, so a caller holding an earlier number notices that its mark is gone.
  statusWrites.fetch_add(1, std::memory_order_acq_rel);
  Caches().status.clear();
  Caches().groups.clear();
  Caches().lists.clear();
}

std::vector<std::string> OnlineStatusCacheEntries() {
  std::lock_guard<std::mutex> g(Caches().lock);
  return Entries(Caches().status);
}

std::vector<std::string> GroupServerCacheEntries() {
  std::lock_guard<std::mutex> g(Caches().lock);
  return Entries(Caches().groups);
}

// Returns the first server of the group to pass its test, or an empty name when none passes within
// 15 seconds. An unknown group raises an error. The winner is also marked online in the status
// cache.
std::string FindFirstOnlineServer(const std::string& group) {
  Ref<IFramework> fw = MessagingFramework();
  std::vector<std::string> names;
  {
    Ref<ISync> sync = fw->GetSync();
    TebReadLock<ISync> lock(*sync);
    if (group.empty() || !fw->GetSharedStorage()->SectionExists(THL7GroupSettings::SectionName(group)))
      ExceptionFactory().RaiseError<EHL7ParameterError>(nullptr, "Unknown Server group or Server: " + group);
  }
  names = THL7GroupSettings(group, fw).GetServerList();

  // Each test on a thread of its own; the first to pass wins, and the
  // others' transfers are cut. Nothing here holds the online lock.
  struct TRace {
    std::mutex lock;
    std::condition_variable done;
    int winner = -1;
    size_t finished = 0;
  };
  // Shared with each thread's lambda, as the cut group is, so both live as long as any thread
  // still uses them.
  auto race = std::make_shared<TRace>();
  auto cut = std::make_shared<TCutGroup>();
  std::vector<std::thread> threads;
  size_t started = 0;
  for (size_t i = 0; i < names.size(); ++i) {
    // A server that cannot be created, or whose thread cannot be started, is logged and left out
    // of started, so the wait below does not count on it.
    try {
      Ref<IHL7Connect> server = CreateServerByName(names[i], fw);
      threads.emplace_back([race, cut, server, i] {
        // Puts this thread's transfers in the group that CutAll ends. The setting belongs to the
        // thread and is taken back once the test is over.
        TCutGroup::SetCurrent(cut);
        bool alive = false;
        try {
          alive = server->TestConnection();
        } catch (const std::exception& e) {
          LogException(e);
        }
        TCutGroup::SetCurrent(nullptr);
        std::lock_guard<std::mutex> g(race->lock);
        ++race->finished;
        // Only the first success is kept, so a later one cannot replace it.
        if (alive && race->winner < 0) race->winner = static_cast<int>(i);
        race->done.notify_all();
      });
      ++started;
    } catch (const std::exception& e) {
      LogException(e);
    }
  }
  int winner = -1;
  {
    std::unique_lock<std::mutex> g(race->lock);
    // Ends at the first success, when all started tests have finished, or when the time is up.
    // With nothing started, 0 equals 0 and it returns at once.
    race->done.wait_for(g, std::chrono::milliseconds(kGroupWaitMs),
                        [&] { return race->winner >= 0 || race->finished == started; });
    winner = race->winner;
  }
  // Must come before the joins, which would otherwise wait for the slowest test to run out by
  // itself.
  cut->CutAll();
  for (std::thread& t : threads) t.join();
  if (winner < 0) return {};
  MarkServerOnline(names[winner], DateTimeToHL7TS(5, true, OnlineClockNow()));
  return names[winner];
}

// The group's ORU list as saved now; empty for a group that is not there.
static std::string SavedOruList(const std::string& group) {
  try {
    const THL7GroupSettings settings(group, MessagingFramework(), false);
    std::string joined;
    // Servers A and B give "A,B,". Order counts, so a list that was only rearranged also differs
    // from the cached one.
    for (const std::string& s : settings.GetServerList()) joined += s + ",";
    return joined;
  } catch (const std::exception&) {
    return {};
  }
}

// An answer found for a list the group no longer has (edited since) is
// looked for again.
std::string FindOnlineServerCached(const std::string& group) {
  const std::string key = AsciiUpper(group);
  // Read before the search and stored with its result. If the group is edited while the search
  // runs, the old list is what gets cached, and the next call sees the difference and searches
  // again.
  const std::string list = SavedOruList(group);
  {
    std::lock_guard<std::mutex> g(Caches().lock);
    auto it = Caches().groups.find(key);
    // There is no age limit here, unlike in IsServerOnline: an answer, including that of no
    // server, stands until the list changes or ClearOnlineCache is called.
    if (it != Caches().groups.end() && Caches().lists[key] == list)
      return it->second == kNone ? std::string() : it->second;
  }
  // Runs without the cache lock, which the search needs itself when it marks the winner. If it
  // raises an error, nothing is cached.
  const std::string found = FindFirstOnlineServer(group);
  std::lock_guard<std::mutex> g(Caches().lock);
  Caches().groups[key] = found.empty() ? kNone : found;
  Caches().lists[key] = list;
  return found;
}

}  // namespace qv
