// The process's registry of configured servers and server groups: turns a
// name into a connection. "DEFAULT" (any case) or an empty name stands for
// the configured default: GENERAL/SERVER of the global storage, else
// DEFAULTS/DEFAULT_GROUP of the shared storage. A name that is both a group
// and a server is the group.
//
//   Ref<IHL7Connect> c = GetConnectionManager()->GetConnection("DEFAULT");
//   c->SendHL7(text, daDOZ_A, reply);
#pragma once

#include <string>
#include <vector>

#include "messaging/common_server.h"

namespace qv {

// A server group as one connection: each send goes to the server of its
// role (the first ORU server found on line for results and queries; STF and
// MASTER when set and on line, else that ORU server).
class THL7Connect : public TebInterfacedObject, public IHL7Connect {
 public:
  // Raises EHL7ParameterError "Unknown Server group or Server: " + name for
  // a group that is not configured, unless asked to make it (ACTIVE "1").
  THL7Connect(const std::string& name, Ref<IFramework> framework, bool createIfMissing = false);
  // True when no ORU server of the group was on line.
  bool NoOnlineServer() const { return current_.empty(); }
  const std::string& GroupName() const { return name_; }

  void SendHL7(const std::string& message, THL7MessageType msgType, std::string& reply) override;
  void SendPIT(const std::string& message, std::string& reply) override;
  void AdminQuery(const std::string& query, const std::string& clientName, THL7MessageType msgType,
                  std::string& reply) override;
  void ReservedRequest(const std::string& a, const std::string& b, Ref<IInterface>& result,
                       THL7MessageType msgType) override;
  bool IsOnline() override;
  bool IsLanConnection() override;
  void ListServers(std::vector<std::string>& names) override;
  std::vector<std::string> GetORUServers() override { return servers_; }
  std::string GetDetailFrameName() override { return {}; }
  std::string GetSummaryFrameName() override { return {}; }
  bool TestConnection() override;
  TObject* GetImplementor() override { return this; }
  std::string GetMaster() override { return master_; }
  std::string GetORUBackup() override { return backup_; }
  std::string GetSTF() override { return staff_; }
  void SetMaster(const std::string& name) override { master_ = name; }
  void SetORUBackup(const std::string& name) override { backup_ = name; }
  void SetSTF(const std::string& name) override { staff_ = name; }
  bool GetActive() override { return true; }
  void SetActive(bool) override {}
  std::string GetServerName() override { return current_; }
  void SetServerName(const std::string& name) override { current_ = name; }
  std::string GetSigningKey() override;
  TEncryptionType GetEncryptionType() override;
  std::string GetHostName() override { return {}; }
  int32_t GetPort() override { return -1; }
  std::string GetKey() override;
  bool CheckOnline() override;
  void SetEncryptionType(TEncryptionType) override;
  void SetHostName(const std::string&) override { Refuse(); }
  void SetPort(int32_t) override { Refuse(); }
  void SetKey(const std::string&) override { Refuse(); }
  void SetSigningKey(const std::string&) override { Refuse(); }
  // Asks the current ORU server (none: the default) for its addresses on
  // the local network and puts them first in the ORU list as HTTP entries
  // "_DYNAMIC_" n "_" group, after erasing the entries the last discovery
  // made. A refused call changes nothing.
  void DiscoverLanServers() override;

  // Writes ORU (joined with ","), ORUBACKUP, STF and MASTER.
  void Save();
  const std::vector<std::string>& GetORUList() const { return servers_; }
  void SetORUList(std::vector<std::string> names) { servers_ = std::move(names); }

  // An entry of the ORU list on the retired address of the messaging
  // service gets a "_Pipe" twin on its relay address (settings MESSAGING/
  // RETIRED_SERVER_ADDRESS and RELAY_SERVER_ADDRESS; either empty: nothing
  // happens). True when it made one.
  bool MigrateToPipe();

 private:
  [[noreturn]] static void Refuse();
  Ref<IHL7Connect> Role(THL7MessageType msgType);
  Ref<IHL7Connect> OruWrite();
  Ref<IHL7Connect> OruRead();
  Ref<IHL7Connect> PkiStaff();

  std::string name_;
  Ref<IFramework> framework_;
  std::vector<std::string> servers_;
  std::string backup_, staff_, master_;
  std::string current_;
};

class TConnectionManager : public TebInterfacedObject, public IConnectionManager {
 public:
  explicit TConnectionManager(Ref<IFramework> framework = {}) : framework_(std::move(framework)) {}

  std::string GetDefaultServerName() override;
  Ref<IHL7Connect> GetConnection(const std::string& name) override;
  bool IsDefaultUnencrypted() override;
  void Reset(bool closeSockets) override;
  void EnsureLoaded() override;
  bool IsDefaultOnline() override;
  bool DefaultHasNoOnlineServer() override;
  void SetDefaultServerName(const std::string& name) override;
  void CloseConnections() override;
  Ref<IConnectionProxyFactory> GetProxyFactory() override;
  bool RecheckDefault() override;
  void SetProxyFactory(const Ref<IConnectionProxyFactory>& factory) override;

  // The configured names as loaded.
  std::vector<std::string> GroupNames();
  std::vector<std::string> ServerNames();

 private:
  Ref<IFramework> Framework() const { return framework_ ? framework_ : MessagingFramework(); }
  void Load();
  void Forget();
  void EvaluateDefault();
  bool IsGroup(const std::string& name) const;
  bool IsServer(const std::string& name) const;

  Ref<IFramework> framework_;
  std::vector<std::string> groups_;
  std::string defaultName_;
  std::vector<std::string> servers_;
  bool loaded_ = false;
  bool noOnlineServer_ = false;
  bool defaultUnencrypted_ = false;
  Ref<IConnectionProxyFactory> proxyFactory_;
  bool defaultOnline_ = false;
  TDateTime evaluated_ = 0;
};

// The process's manager, made on first use.
Ref<IConnectionManager> GetConnectionManager();

}  // namespace qv
