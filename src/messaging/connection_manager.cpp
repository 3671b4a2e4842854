/*
 * Turns a configured name into a connection and picks, inside a group, the server that takes a
 * given message. The manager keeps the names of groups and servers with the state of the default,
 * loads them on first use and drops them in Forget; its state is touched under the
 * connection-manager lock. A group connection reads its role names and its online ORU server once,
 * when built, and then makes a server object for each call through Role, OruRead or OruWrite. Both
 * rest on the process's online caches, so clearing those is what lets a new group object choose
 * again.
 */
#include "messaging/connection_manager.h"

#include <algorithm>

#include "config/server_groups.h"
#include "framework/ip_addr_table.h"
#include "messaging/hl7_spr_create.h"
#include "messaging/http_server.h"
#include "messaging/offline_server.h"
#include "messaging/socket_pool.h"
#include "platform/text_case.h"
#include "util/exception_factory.h"
#include "util/exceptions.h"
#include "util/string_utils.h"

namespace qv {
namespace {

using Guard = std::lock_guard<std::recursive_mutex>;

bool Contains(const std::vector<std::string>& names, const std::string& name) {
  return std::any_of(names.begin(), names.end(), [&](const std::string& n) { return SameText(n, name); });
}

bool IsDefaultName(const std::string& name) { return name.empty() || SameText(name, "DEFAULT"); }

// A TDateTime counts days, so a minute is 1/1440 and 20 * kMinute is about 0.0139.
constexpr double kMinute = 1.0 / 1440.0;

}  // namespace

// ---- THL7Connect ----

THL7Connect::THL7Connect(const std::string& name, Ref<IFramework> framework, bool createIfMissing)
    : name_(name), framework_(framework ? std::move(framework) : MessagingFramework()) {
  // Must come before the section check below, which would otherwise refuse a new group. An empty
  // name is never made and always ends in the error.
  if (createIfMissing && !name.empty()) THL7GroupSettings(name, framework_, true);
  {
    Ref<ISync> sync = framework_->GetSync();
    TebReadLock<ISync> lock(*sync);
    if (name.empty() || !framework_->GetSharedStorage()->SectionExists(THL7GroupSettings::SectionName(name)))
      ExceptionFactory().RaiseError<EHL7ParameterError>(this, "Unknown Server group or Server: " + name);
  }
  THL7GroupSettings group(name, framework_);
  servers_ = group.GetServerList();
  backup_ = group.GetBackupServer();
  staff_ = group.GetStaffServer();
  master_ = group.GetMasterFilesServer();
  // Chosen once: this object does not look for another server if this one goes off line later.
  // Empty when no ORU server passed its test.
  current_ = FindOnlineServerCached(name);
}

void THL7Connect::Refuse() { throw std::runtime_error("Should not set this here (THL7Connect)"); }

void THL7Connect::SetEncryptionType(TEncryptionType) { throw std::runtime_error("Should not set this here!"); }

// Writes have no fallback: they go to the current ORU server or fail. Clearing the caches drops
// the remembered "none on line" answer, so the next group object tests its servers again; this one
// keeps its empty current_ and goes on failing.
Ref<IHL7Connect> THL7Connect::OruWrite() {
  if (current_.empty()) {
    ClearOnlineCache();
    ExceptionFactory().RaiseError<EHL7ConnectException>(this, "Server connection failed (Write)");
  }
  return CreateServerByName(current_, framework_);
}

// Without an ORU server on line the backup takes reads, and without that
// they are answered locally.
Ref<IHL7Connect> THL7Connect::OruRead() {
  if (!current_.empty()) return CreateServerByName(current_, framework_);
  if (!backup_.empty() && IsServerOnline(backup_)) return CreateServerByName(backup_, framework_);
  // The result is not used: this read is still answered locally. A twin made here joins the stored
  // list, but current_ stays empty, so it can serve only a later group object that gets a fresh
  // answer.
  MigrateToPipe();
  return MakeRef<TOfflineHTTPServer>(std::string(), framework_);
}

// The staff directory's certificates: the entry is used as PKI for this
// send only, never saved so.
Ref<IHL7Connect> THL7Connect::PkiStaff() {
  if (staff_.empty()) ExceptionFactory().RaiseError<EHL7ConfigError>(this, "STF Server not defined");
  Ref<IHL7Connect> server = CreateServerByName(staff_, framework_);
  std::string certificate;
  {
    Ref<ISync> sync = framework_->GetSync();
    TebReadLock<ISync> lock(*sync);
    certificate = framework_->GetGlobalStorage()->ReadString("MESSAGING", "STAFF_SERVICE_CERTIFICATE", "");
  }
  // These changes live in this one server object, which nothing here saves. Unlike the mtSTF role,
  // no online test comes first.
  server->SetEncryptionType(etPKI);
  server->SetKey(certificate);
  server->SetSigningKey(framework_->GetFrameworkName());
  return server;
}

// Writes all four role settings from memory, making the group's entry if needed. The chosen online
// server is not part of it.
void THL7Connect::Save() {
  THL7GroupSettings group(name_, framework_, true);
  group.SetServerList(servers_);
  group.SetBackupServer(backup_);
  group.SetStaffServer(staff_);
  group.SetMasterFilesServer(master_);
  group.Save();
}

// Works at most once per address pair: when a listed HTTP entry already has the relay as its host,
// nothing is made. Hosts are compared exactly, and of several entries on the retired address the
// last one listed is copied. For example "LAB" gets the twin "LAB_Pipe", with the same port, path,
// encryption and keys; "LAB" itself stays in the list.
bool THL7Connect::MigrateToPipe() {
  std::string retired, relay, retiredEntry;
  bool hasRelay = false;
  Ref<IebSharedStorage> shared = framework_->GetSharedStorage();
  {
    Ref<ISync> sync = framework_->GetSync();
    TebReadLock<ISync> lock(*sync);
    Ref<IebGlobalStorage> global = framework_->GetGlobalStorage();
    retired = Trim(global->ReadString("MESSAGING", "RETIRED_SERVER_ADDRESS", ""));
    relay = Trim(global->ReadString("MESSAGING", "RELAY_SERVER_ADDRESS", ""));
    if (retired.empty() || relay.empty()) return false;
    for (const std::string& name : servers_) {
      const std::string section = TCommonServer::SectionName(name);
      if (!SameText(shared->ReadString(section, "CLASSNAME", ""), "THTTPServer")) continue;
      const std::string host = shared->ReadString(section, "HOSTNAME", "");
      if (host == retired) retiredEntry = name;
      if (host == relay) hasRelay = true;
    }
  }
  // The read lock is already released here, before the writes below.
  if (retiredEntry.empty() || hasRelay) return false;
  THTTPServer old(retiredEntry, framework_);
  old.Load();
  THTTPServer pipe(retiredEntry + "_Pipe", framework_);
  pipe.SetHostName(relay);
  pipe.SetPort(old.GetPort());
  pipe.SetEncryptionType(old.GetEncryptionType());
  pipe.SetPath(old.GetPath());
  pipe.SetKey(old.GetKey());
  pipe.SetSigningKey(old.GetSigningKey());
  pipe.SetActive(true);
  pipe.Save();
  servers_.push_back(retiredEntry + "_Pipe");
  Save();
  return true;
}

// Asks for the addresses first, and only after an answer removes the old discovered entries and
// adds the new ones. An EHL7FailedMethod ends it quietly; other exceptions of the call reach the
// caller, with the list still untouched.
void THL7Connect::DiscoverLanServers() {
  THL7SPRCreate call;
  Ref<ISPR> spr;
  call.NewCall("", "LOGIN", "My_LocalServer_IP_Ports", spr);
  std::string reply;
  try {
    call.SendTo(mtORU_W, current_, reply);
  } catch (const EHL7FailedMethod&) {
    return;
  }
  Assert(!servers_.empty(), "Must have servers to get this far");
  // Loaded before the removal loop, as the first entry may itself be a discovered one that the
  // loop deletes. Its encryption type and keys are given to every new entry.
  THTTPServer model(servers_.front(), framework_);
  model.Load();
  // Runs from the end so that an erase does not shift entries still to be visited; three servers
  // are visited as 2, 1, 0.
  for (size_t i = servers_.size(); i-- > 0;) {
    try {
      Ref<IHL7Connect> server = CreateServerByName(servers_[i], framework_);
      auto* entry = dynamic_cast<TCommonServer*>(server->GetImplementor());
      if (!entry || !entry->GetDiscovered()) continue;
      entry->DeleteSettings();
    } catch (const EHL7ConnectException&) {
      // An entry that no longer exists leaves the list too.
    }
    servers_.erase(servers_.begin() + static_cast<std::ptrdiff_t>(i));
    // Saved after each removal, so the stored list does not go on naming entries already deleted.
    Save();
  }
  int made = 0;
  for (int32_t r = 0; r < call.RowCount(); ++r) {
    Ref<IRDT> row;
    call.GetResultRow(r, row);
    const std::string address = Trim(row->GetColumnValue(0));
    // Rows skipped here use up no number, so the names run on without gaps: "_DYNAMIC_0_LAB",
    // "_DYNAMIC_1_LAB".
    if (!IsOnLocalNetwork(address)) continue;
    // Kept unless the whole text is a number from 1 to 65535: "2100" is taken, while "21x0",
    // "70000" and an empty text leave 2000.
    int32_t port = 2000;
    try {
      size_t used = 0;
      const std::string text = Trim(row->GetColumnValue(1));
      const long value = std::stol(text, &used);
      if (used == text.size() && value > 0 && value < 65536) port = static_cast<int32_t>(value);
    } catch (const std::exception&) {
    }
    const std::string name = "_DYNAMIC_" + std::to_string(made++) + "_" + name_;
    THTTPServer entry(name, framework_);
    entry.SetHostName(address);
    entry.SetPort(port);
    entry.SetEncryptionType(model.GetEncryptionType());
    entry.SetKey(model.GetKey());
    entry.SetSigningKey(model.GetSigningKey());
    entry.SetPath("");
    entry.SetActive(true);
    // The removal loop of a later discovery looks for this mark; entries without it are left
    // alone. It has to be set before Save.
    entry.SetDiscovered(true);
    entry.Save();
    // Each entry goes in front of the one before, so rows A, B, C end up as C, B, A ahead of the
    // older servers.
    servers_.insert(servers_.begin(), name);
    Save();
  }
}

// STF and MASTER fall back to the read server when unset or off line. Only mtORU_W insists on the
// ORU server, and only mtPKISTF gets the altered staff entry.
Ref<IHL7Connect> THL7Connect::Role(THL7MessageType msgType) {
  switch (msgType) {
    case mtORU_W:
      return OruWrite();
    case mtSTF:
      if (!staff_.empty() && IsServerOnline(staff_)) return CreateServerByName(staff_, framework_);
      return OruRead();
    case mtMASTER:
      if (!master_.empty() && IsServerOnline(master_)) return CreateServerByName(master_, framework_);
      return OruRead();
    case mtPKISTF:
      return PkiStaff();
    default:
      return OruRead();
  }
}

void THL7Connect::SendHL7(const std::string& message, THL7MessageType msgType, std::string& reply) {
  Role(msgType)->SendHL7(message, msgType, reply);
}
void THL7Connect::SendPIT(const std::string& message, std::string& reply) { OruWrite()->SendPIT(message, reply); }
void THL7Connect::AdminQuery(const std::string& query, const std::string& clientName, THL7MessageType msgType,
                                  std::string& reply) {
  // For a PKI staff query the server is picked as for daDOZ_A, which avoids the entry altered for
  // PKI; the server still receives the original type.
  Role(msgType == mtPKISTF ? daDOZ_A : msgType)->AdminQuery(query, clientName, msgType, reply);
}
void THL7Connect::ReservedRequest(const std::string& a, const std::string& b, Ref<IInterface>& result,
                                       THL7MessageType msgType) {
  Role(msgType == mtPKISTF ? daDOZ_A : msgType)->ReservedRequest(a, b, result, msgType);
}
bool THL7Connect::IsOnline() { return OruRead()->IsOnline(); }
// A connection failure counts as "not on the LAN" and is logged; a failure of the log itself is
// dropped so that the answer still comes.
bool THL7Connect::IsLanConnection() {
  try {
    return OruRead()->IsLanConnection();
  } catch (const EHL7ConnectException& e) {
    try {
      framework_->GetLog()->LogException(e);
    } catch (...) {
    }
    return false;
  }
}
// Appends without clearing, and unset roles add empty names: servers A and B with backup A and no
// others give A, B, A, "", "".
void THL7Connect::ListServers(std::vector<std::string>& names) {
  names.insert(names.end(), servers_.begin(), servers_.end());
  names.push_back(backup_);
  names.push_back(staff_);
  names.push_back(master_);
}
// Raises, rather than answering false, when no ORU server is on line, as do the three getters
// below.
bool THL7Connect::TestConnection() { return OruWrite()->IsOnline(); }
std::string THL7Connect::GetSigningKey() { return OruWrite()->GetSigningKey(); }
TEncryptionType THL7Connect::GetEncryptionType() { return OruWrite()->GetEncryptionType(); }
std::string THL7Connect::GetKey() { return OruWrite()->GetKey(); }
bool THL7Connect::CheckOnline() { return OruRead()->CheckOnline(); }

// ---- TConnectionManager ----

void TConnectionManager::Forget() {
  groups_.clear();
  servers_.clear();
  defaultName_.clear();
  noOnlineServer_ = false;
  defaultUnencrypted_ = false;
  defaultOnline_ = false;
  evaluated_ = OnlineClockNow() - 21 * kMinute;
  loaded_ = false;
}

bool TConnectionManager::IsGroup(const std::string& name) const { return Contains(groups_, name); }
bool TConnectionManager::IsServer(const std::string& name) const { return Contains(servers_, name); }

void TConnectionManager::Load() {
  Guard g(ConnectionManagerLock());
  Ref<IFramework> fw = Framework();
  {
    Ref<ISync> sync = fw->GetSync();
    TebReadLock<ISync> lock(*sync);
    Ref<IebSharedStorage> shared = fw->GetSharedStorage();
    groups_.clear();
    servers_.clear();
    shared->ListSubSections("SERVER_GROUPS", groups_);
    shared->ListSubSections("SERVERS", servers_);
    // The lists must be filled by now, since a default counts only if it names a known group or
    // server. A global name that is not configured gives way to DEFAULT_GROUP; if that is unknown
    // too, the default is empty.
    defaultName_ = Trim(fw->GetGlobalStorage()->ReadString("GENERAL", "SERVER", ""));
    if (defaultName_.empty() || (!IsGroup(defaultName_) && !IsServer(defaultName_))) {
      defaultName_ = Trim(shared->ReadString("DEFAULTS", "DEFAULT_GROUP", ""));
      if (!IsGroup(defaultName_) && !IsServer(defaultName_)) defaultName_.clear();
    }
  }
  loaded_ = true;
  // Runs after the storage's read lock is released, as it may test servers; the manager lock stays
  // held meanwhile.
  EvaluateDefault();
}

void TConnectionManager::EvaluateDefault() {
  Ref<IFramework> fw = Framework();
  try {
    if (IsGroup(defaultName_)) {
      Ref<THL7Connect> group = MakeRef<THL7Connect>(defaultName_, fw);
      noOnlineServer_ = group->NoOnlineServer();
      // The check for no online server must come first: IsOnline would otherwise ask the backup or
      // the offline server, and GetEncryptionType would raise.
      defaultOnline_ = !noOnlineServer_ && group->IsOnline();
      defaultUnencrypted_ = !noOnlineServer_ && group->GetEncryptionType() == etNone;
    } else if (IsServer(defaultName_)) {
      Ref<IHL7Connect> server = CreateServerByName(defaultName_, fw);
      defaultUnencrypted_ = server->GetEncryptionType() == etNone;
      noOnlineServer_ = false;
      defaultOnline_ = IsServerOnline(defaultName_);
    } else {
      defaultOnline_ = false;
    }
  } catch (const std::exception& e) {
    defaultOnline_ = false;
    try {
      fw->GetLog()->LogException(e);
    } catch (...) {
    }
  }
  // Stamped after a failure too, so a default that raised is not tried again by IsDefaultOnline
  // for 20 minutes.
  evaluated_ = OnlineClockNow();
}

// Callers already hold the lock, which works because it is recursive.
void TConnectionManager::EnsureLoaded() {
  Guard g(ConnectionManagerLock());
  if (!loaded_) Load();
}

std::string TConnectionManager::GetDefaultServerName() {
  Guard g(ConnectionManagerLock());
  EnsureLoaded();
  return defaultName_;
}

Ref<IHL7Connect> TConnectionManager::GetConnection(const std::string& name) {
  Guard g(ConnectionManagerLock());
  EnsureLoaded();
  // Only the default goes to the proxy, and before the name is resolved, so it works with no
  // default configured. A server asked for by name bypasses it.
  if (proxyFactory_ && IsDefaultName(name)) return proxyFactory_->CreateConnection();
  const std::string target = IsDefaultName(name) ? defaultName_ : name;
  if (target.empty()) ExceptionFactory().RaiseError<EHL7ConnectException>(this, "No default server defined!");
  if (IsGroup(target)) return Ref<IHL7Connect>(MakeRef<THL7Connect>(target, Framework()).get());
  if (IsServer(target)) return CreateServerByName(target, Framework());
  ExceptionFactory().RaiseError<EHL7ConnectException>(this, "Invalid server or Group: " + target);
}

bool TConnectionManager::IsDefaultUnencrypted() {
  Guard g(ConnectionManagerLock());
  EnsureLoaded();
  return defaultUnencrypted_;
}

// Loads nothing itself; the next call that needs the configuration does.
void TConnectionManager::Reset(bool closeSockets) {
  if (closeSockets) GetSocketPool()->DisconnectAll();
  {
    Guard g(ConnectionManagerLock());
    Forget();
  }
  ClearOnlineCache();
}

bool TConnectionManager::IsDefaultOnline() {
  Guard g(ConnectionManagerLock());
  EnsureLoaded();
  // Evaluated at 10:00, the stored answer serves at 10:15, while a call at 10:21 evaluates again.
  if (OnlineClockNow() - evaluated_ > 20 * kMinute) EvaluateDefault();
  return defaultOnline_;
}

bool TConnectionManager::DefaultHasNoOnlineServer() {
  Guard g(ConnectionManagerLock());
  EnsureLoaded();
  return noOnlineServer_;
}

void TConnectionManager::SetDefaultServerName(const std::string& name) {
  Guard g(ConnectionManagerLock());
  EnsureLoaded();
  // Compares with the default in use, which may have come from DEFAULT_GROUP; setting that same
  // name writes nothing.
  if (name == defaultName_) return;
  Forget();
  Ref<IFramework> fw = Framework();
  {
    Ref<ISync> sync = fw->GetSync();
    TebWriteLock<ISync> lock(*sync);
    Ref<IebGlobalStorage> global = fw->GetGlobalStorage();
    global->WriteString("GENERAL", "SERVER", name);
    global->UpdateFile();
  }
  // Load takes the read lock itself, so the write lock is released first. An unknown name is
  // stored all the same, but Load then falls back to the shared default.
  Load();
}

// Keeps the loaded configuration, unlike Reset.
void TConnectionManager::CloseConnections() {
  GetSocketPool()->DisconnectAll();
  ClearOnlineCache();
}

Ref<IConnectionProxyFactory> TConnectionManager::GetProxyFactory() {
  Guard g(ConnectionManagerLock());
  return proxyFactory_;
}

// Reads the configuration again even when loaded. The online caches are not cleared, so the answer
// may rest on a test they still hold.
bool TConnectionManager::RecheckDefault() {
  Guard g(ConnectionManagerLock());
  Load();
  return defaultOnline_;
}

// A null factory brings the configured default back.
void TConnectionManager::SetProxyFactory(const Ref<IConnectionProxyFactory>& factory) {
  Guard g(ConnectionManagerLock());
  proxyFactory_ = factory;
}

std::vector<std::string> TConnectionManager::GroupNames() {
  Guard g(ConnectionManagerLock());
  EnsureLoaded();
  return groups_;
}

std::vector<std::string> TConnectionManager::ServerNames() {
  Guard g(ConnectionManagerLock());
  EnsureLoaded();
  return servers_;
}

Ref<IConnectionManager> GetConnectionManager() {
  Guard g(ConnectionManagerLock());
  // Never deleted, so the manager can still be used while static objects are destroyed at exit.
  static Ref<IConnectionManager>* manager = new Ref<IConnectionManager>(MakeRef<TConnectionManager>());
  return *manager;
}

}  // namespace qv
