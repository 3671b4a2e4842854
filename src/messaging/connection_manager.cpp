#include "messaging/connection_manager.h"

#include <algorithm>

#include "config/server_groups.h"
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

constexpr double kMinute = 1.0 / 1440.0;

}  // namespace

// ---- TGroupConnection ----

TGroupConnection::TGroupConnection(const std::string& name, Ref<IFramework> framework)
    : name_(name), framework_(framework ? std::move(framework) : MessagingFramework()) {
  {
    Ref<ISync> sync = framework_->GetSync();
    TebReadLock<ISync> lock(*sync);
    if (name.empty() || !framework_->GetSharedStorage()->SectionExists(THL7Connect::SectionName(name)))
      ExceptionFactory().RaiseError<EHL7ParameterError>(this, "Unknown Server group or Server: " + name);
  }
  THL7Connect group(name, framework_);
  servers_ = group.GetServerList();
  backup_ = group.GetBackupServer();
  staff_ = group.GetStaffServer();
  master_ = group.GetMasterFilesServer();
  current_ = FindOnlineServerCached(name);
}

void TGroupConnection::Refuse() { throw std::runtime_error("Should not set this here (THL7Connect)"); }

void TGroupConnection::SetEncryptionType(TEncryptionType) { throw std::runtime_error("Should not set this here!"); }

Ref<IHL7Connect> TGroupConnection::OruWrite() {
  if (current_.empty()) {
    ClearOnlineCache();
    ExceptionFactory().RaiseError<EHL7ConnectException>(this, "Server connection failed (Write)");
  }
  return CreateServerByName(current_, framework_);
}

// Without an ORU server on line the backup takes reads, and without that
// they are answered locally.
Ref<IHL7Connect> TGroupConnection::OruRead() {
  if (!current_.empty()) return CreateServerByName(current_, framework_);
  if (!backup_.empty() && IsServerOnline(backup_)) return CreateServerByName(backup_, framework_);
  return MakeRef<TOfflineHTTPServer>(std::string(), framework_);
}

Ref<IHL7Connect> TGroupConnection::Role(THL7MessageType msgType) {
  switch (msgType) {
    case mtORU_W:
      return OruWrite();
    case mtSTF:
      if (!staff_.empty() && IsServerOnline(staff_)) return CreateServerByName(staff_, framework_);
      return OruRead();
    case mtMASTER:
      if (!master_.empty() && IsServerOnline(master_)) return CreateServerByName(master_, framework_);
      return OruRead();
    default:
      return OruRead();
  }
}

void TGroupConnection::SendHL7(const std::string& message, THL7MessageType msgType, std::string& reply) {
  Role(msgType)->SendHL7(message, msgType, reply);
}
void TGroupConnection::SendPIT(const std::string& message, std::string& reply) { OruWrite()->SendPIT(message, reply); }
void TGroupConnection::AdminQuery(const std::string& query, const std::string& clientName, THL7MessageType msgType,
                                  std::string& reply) {
  Role(msgType == mtPKISTF ? daDOZ_A : msgType)->AdminQuery(query, clientName, msgType, reply);
}
void TGroupConnection::ReservedRequest(const std::string& a, const std::string& b, Ref<IInterface>& result,
                                       THL7MessageType msgType) {
  Role(msgType == mtPKISTF ? daDOZ_A : msgType)->ReservedRequest(a, b, result, msgType);
}
bool TGroupConnection::IsOnline() { return OruRead()->IsOnline(); }
bool TGroupConnection::IsLanConnection() {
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
void TGroupConnection::ListServers(std::vector<std::string>& names) {
  names.insert(names.end(), servers_.begin(), servers_.end());
  names.push_back(backup_);
  names.push_back(staff_);
  names.push_back(master_);
}
bool TGroupConnection::TestConnection() { return OruWrite()->IsOnline(); }
std::string TGroupConnection::GetSigningKey() { return OruWrite()->GetSigningKey(); }
TEncryptionType TGroupConnection::GetEncryptionType() { return OruWrite()->GetEncryptionType(); }
std::string TGroupConnection::GetKey() { return OruWrite()->GetKey(); }
bool TGroupConnection::CheckOnline() { return OruRead()->CheckOnline(); }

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
    defaultName_ = Trim(fw->GetGlobalStorage()->ReadString("GENERAL", "SERVER", ""));
    if (defaultName_.empty() || (!IsGroup(defaultName_) && !IsServer(defaultName_))) {
      defaultName_ = Trim(shared->ReadString("DEFAULTS", "DEFAULT_GROUP", ""));
      if (!IsGroup(defaultName_) && !IsServer(defaultName_)) defaultName_.clear();
    }
  }
  loaded_ = true;
  EvaluateDefault();
}

void TConnectionManager::EvaluateDefault() {
  Ref<IFramework> fw = Framework();
  try {
    if (IsGroup(defaultName_)) {
      Ref<TGroupConnection> group = MakeRef<TGroupConnection>(defaultName_, fw);
      noOnlineServer_ = group->NoOnlineServer();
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
  evaluated_ = OnlineClockNow();
}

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
  if (proxyFactory_ && IsDefaultName(name)) return proxyFactory_->CreateConnection();
  const std::string target = IsDefaultName(name) ? defaultName_ : name;
  if (target.empty()) ExceptionFactory().RaiseError<EHL7ConnectException>(this, "No default server defined!");
  if (IsGroup(target)) return Ref<IHL7Connect>(MakeRef<TGroupConnection>(target, Framework()).get());
  if (IsServer(target)) return CreateServerByName(target, Framework());
  ExceptionFactory().RaiseError<EHL7ConnectException>(this, "Invalid server or Group: " + target);
}

bool TConnectionManager::IsDefaultUnencrypted() {
  Guard g(ConnectionManagerLock());
  EnsureLoaded();
  return defaultUnencrypted_;
}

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
  Load();
}

void TConnectionManager::CloseConnections() {
  GetSocketPool()->DisconnectAll();
  ClearOnlineCache();
}

Ref<IConnectionProxyFactory> TConnectionManager::GetProxyFactory() {
  Guard g(ConnectionManagerLock());
  return proxyFactory_;
}

bool TConnectionManager::RecheckDefault() {
  Guard g(ConnectionManagerLock());
  Load();
  return defaultOnline_;
}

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
  static Ref<IConnectionManager>* manager = new Ref<IConnectionManager>(MakeRef<TConnectionManager>());
  return *manager;
}

}  // namespace qv
