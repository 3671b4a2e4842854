// The interfaces every exchange of the messaging client goes through: one
// server or one server group as a connection (IHL7Connect), the
// administration calls of a server (IServerAdmin), and the process's
// registry of configured servers and groups (IConnectionManager).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "framework/app_identity.h"
#include "hl7/hl7_enums.h"
#include "platform/interfaced.h"

namespace qv {

class IHL7HD;

class IServerAdmin : public virtual IInterface {
 public:
  static constexpr TGUID IID{"{03C4C6AD-71F9-4C49-9909-EAD376138D20}"};
  virtual void UploadGnuPGKey(const std::string& keyName, const std::string& keyData, const std::string& clientName,
                              const std::string& phoneNumber, std::string& reply) = 0;
  virtual bool IsAlive() = 0;
  virtual void GetServerGnuPGKeyName(std::string& reply) = 0;
  virtual void GetServerKeyName(std::string& reply) = 0;
  virtual void GetServerPKIKeyName(std::string& reply) = 0;
  virtual void GetServerGnuPGKey(std::string& reply) = 0;
  virtual void GetServerGnuPGFingerprint(std::string& reply) = 0;
  virtual void GetServerPGPKey(std::string& reply) = 0;
  virtual void GetServerPGPFingerprint(std::string& reply) = 0;
  virtual void UploadClientKey(const std::string& keyName, const std::string& keyData, const std::string& clientName,
                               const std::string& phoneNumber, std::string& reply) = 0;
  virtual void RegisterPKIKey(const std::string& keyName, const std::string& clientName, const std::string& phoneNumber,
                              std::string& reply) = 0;
  // True only for the answer "OK"; the HD is not used.
  virtual bool OkToSendORU(const std::string& nameSpaceID, const std::string& universalID,
                           const std::string& universalIDType, int32_t version, const Ref<IHL7HD>& hd) = 0;
};

class IHL7Connect : public virtual IInterface {
 public:
  static constexpr TGUID IID{"{0B88F046-591B-42E0-9194-69ED3CF4E5E9}"};
  virtual void SendHL7(const std::string& message, THL7MessageType msgType, std::string& reply) = 0;
  virtual void SendPIT(const std::string& message, std::string& reply) = 0;
  virtual void AdminQuery(const std::string& query, const std::string& clientName, THL7MessageType msgType,
                          std::string& reply) = 0;
  virtual void ReservedRequest(const std::string& a, const std::string& b, Ref<IInterface>& result,
                               THL7MessageType msgType) = 0;
  virtual bool IsOnline() = 0;
  virtual bool IsLanConnection() = 0;
  virtual void ListServers(std::vector<std::string>& names) = 0;
  virtual std::vector<std::string> GetORUServers() = 0;
  virtual std::string GetDetailFrameName() = 0;
  virtual std::string GetSummaryFrameName() = 0;
  virtual bool TestConnection() = 0;
  virtual TObject* GetImplementor() = 0;
  virtual std::string GetMaster() = 0;
  virtual std::string GetORUBackup() = 0;
  virtual std::string GetSTF() = 0;
  virtual void SetMaster(const std::string& name) = 0;
  virtual void SetORUBackup(const std::string& name) = 0;
  virtual void SetSTF(const std::string& name) = 0;
  virtual bool GetActive() = 0;
  virtual void SetActive(bool value) = 0;
  virtual std::string GetServerName() = 0;
  virtual void SetServerName(const std::string& name) = 0;
  virtual std::string GetSigningKey() = 0;
  virtual TEncryptionType GetEncryptionType() = 0;
  virtual std::string GetHostName() = 0;
  virtual int32_t GetPort() = 0;
  virtual std::string GetKey() = 0;
  virtual bool CheckOnline() = 0;
  virtual void SetEncryptionType(TEncryptionType type) = 0;
  virtual void SetHostName(const std::string& host) = 0;
  virtual void SetPort(int32_t port) = 0;
  virtual void SetKey(const std::string& key) = 0;
  virtual void SetSigningKey(const std::string& key) = 0;
  virtual void DiscoverLanServers() = 0;
};

// Supplies the default connection in place of the configuration.
class IConnectionProxyFactory : public virtual IInterface {
 public:
  static constexpr TGUID IID{"{8E1B6C44-7F5A-4B0E-A0C9-2D7B5E3F1A60}"};
  virtual Ref<IHL7Connect> CreateConnection() = 0;
};

class IConnectionManager : public virtual IInterface {
 public:
  static constexpr TGUID IID{"{2F4A9B13-6C0D-4E8A-9B27-5D1E7C3A8F42}"};
  virtual std::string GetDefaultServerName() = 0;
  // "DEFAULT" (any case) or empty: the configured default.
  virtual Ref<IHL7Connect> GetConnection(const std::string& name) = 0;
  virtual bool IsDefaultUnencrypted() = 0;
  // With closeSockets the pool's connections are cut and freed first; the
  // configuration and both online caches are forgotten.
  virtual void Reset(bool closeSockets) = 0;
  virtual void EnsureLoaded() = 0;
  virtual bool IsDefaultOnline() = 0;
  virtual bool DefaultHasNoOnlineServer() = 0;
  virtual void SetDefaultServerName(const std::string& name) = 0;
  virtual void CloseConnections() = 0;
  virtual Ref<IConnectionProxyFactory> GetProxyFactory() = 0;
  virtual bool RecheckDefault() = 0;
  virtual void SetProxyFactory(const Ref<IConnectionProxyFactory>& factory) = 0;
};

}  // namespace qv
