// Server entries: the configuration of one server under "SERVERS\" + name in
// the shared settings storage, the family of server kinds chosen by its
// CLASSNAME, and the process's online-status caches with their liveness
// tests.
//
//   Ref<IHL7Connect> server = CreateServerByName("LAB");
//   if (IsServerOnline("LAB")) server->SendHL7(text, daDOZ_A, reply);
//
// Locks: the connection-manager lock guards the configuration and the
// creation of servers; the online lock guards only the two caches and is
// never held while a server is created or tested, so the manager lock is
// always taken first.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "config/server_host.h"
#include "framework/framework.h"
#include "security/encryption_manager.h"
#include "messaging/hl7_connect.h"
#include "util/date_time.h"

namespace qv {

// The framework whose settings the messaging client reads: the process's
// unless one was set (tests run over a store of their own).
Ref<IFramework> MessagingFramework();
void SetMessagingFramework(Ref<IFramework> framework);

// The clock of the online caches (local time); empty brings the system's back.
void SetOnlineClock(std::function<TDateTime()> clock);
TDateTime OnlineClockNow();
// Whether the caches read the system's clock (none was set).
bool OnlineClockIsSystem();

std::recursive_mutex& ConnectionManagerLock();

class TServerBase : public TebInterfacedObject {
 public:
  TServerBase(std::string name, Ref<IFramework> framework)
      : framework_(framework ? std::move(framework) : MessagingFramework()), name_(std::move(name)) {}
  const Ref<IFramework>& Framework() const { return framework_; }

 protected:
  Ref<IFramework> framework_;
  std::string name_;
};

// What every kind has: the entry's keys, the LAN test, loading and saving.
class TCommonServer : public TServerBase, public IHL7Connect {
 public:
  TCommonServer(std::string name, Ref<IFramework> framework);

  static std::string SectionName(const std::string& name) { return "SERVERS\\" + name; }

  // Reads the entry (nothing when it has no name).
  virtual void Load();
  virtual void LoadSettings(IebStorage& storage);
  virtual void SaveSettings(IebStorage& storage);
  // Writes the entry, CLASSNAME its class name, and flushes the storage.
  void Save();
  void DeleteSettings();

  // The engine of the entry's encryption type, made on first use; raises
  // EHL7EncryptionError when that engine is not available. Senders on
  // several threads may ask at once.
  Ref<IEncryptionEngine> Engine();
  // The same without a reference of the caller's own: an engine the entry
  // gave up (a new encryption type) is kept while the entry lives, as a
  // send under way may still use it.
  IEncryptionEngine& KeptEngine();
  // A reply through the entry's engine, decrypted and its signature checked;
  // an encrypted entry takes no reply without a good signature
  // (EHL7EncryptionError), whatever the engine let pass, and the signature
  // must be by the entry's KEY. Answers the signer.
  std::string ReadReply(const std::string& answer, std::string& reply);
  // The signer (as the engine names it) is the key the entry's KEY names.
  bool SignedByEntryKey(const std::string& signer);
  void SetLanPrefixes(const std::string& prefixes) {
    lanPrefixes_ = prefixes;
    lanState_ = 2;
  }
  std::string GetPath() const { return path_; }
  void SetPath(const std::string& path) { path_ = path; }
  bool GetDiscovered() const { return discovered_; }
  void SetDiscovered(bool value) { discovered_ = value; }

  // IHL7Connect: what a single server answers.
  void ReservedRequest(const std::string&, const std::string&, Ref<IInterface>& result, THL7MessageType) override;
  bool IsLanConnection() override;
  void ListServers(std::vector<std::string>& names) override { names.push_back(name_); }
  std::vector<std::string> GetORUServers() override { return {name_}; }
  std::string GetDetailFrameName() override { return detailFrame_; }
  std::string GetSummaryFrameName() override { return summaryFrame_; }
  TObject* GetImplementor() override { return this; }
  std::string GetMaster() override { return name_; }
  std::string GetORUBackup() override { return name_; }
  std::string GetSTF() override { return name_; }
  void SetMaster(const std::string&) override {}
  void SetORUBackup(const std::string&) override {}
  void SetSTF(const std::string&) override {}
  bool GetActive() override { return active_; }
  void SetActive(bool value) override { active_ = value; }
  std::string GetServerName() override { return name_; }
  void SetServerName(const std::string& name) override { name_ = name; }
  std::string GetSigningKey() override { return signingKey_; }
  TEncryptionType GetEncryptionType() override { return encryptionType_; }
  std::string GetHostName() override { return host_; }
  int32_t GetPort() override { return port_; }
  std::string GetKey() override { return key_; }
  void SetEncryptionType(TEncryptionType type) override;
  void SetHostName(const std::string& host) override {
    host_ = host;
    lanState_ = 2;
  }
  void SetPort(int32_t port) override { port_ = port; }
  void SetKey(const std::string& key) override { key_ = key; }
  void SetSigningKey(const std::string& key) override { signingKey_ = key; }
  void DiscoverLanServers() override {}

  // Raises EHL7ConfigError when the host name holds more than a host
  // (see IsPlainHostName); saving an entry checks it too.
  void CheckHostName() const;

  // An ENCRYPTION text as its type; a name of no type is etUnknown, which
  // no engine serves (an entry never falls back to sending in clear).
  static TEncryptionType EncryptionTypeFromName(const std::string& name);

 protected:
  // The host to connect to, checked.
  const std::string& Host() const;

  std::string lanPrefixes_;
  uint8_t lanState_ = 2;  // 2 not yet tested, 1 on the LAN, 0 not
  std::string host_;
  int32_t port_ = 0;
  TEncryptionType encryptionType_ = etNone;
  Ref<IEncryptionEngine> engine_;  // under engineLock_
  std::atomic<IEncryptionEngine*> engineReady_{nullptr};
  std::mutex engineLock_;
  std::vector<Ref<IEncryptionEngine>> engineGivenUp_;
  bool active_ = true;
  bool discovered_ = false;
  std::string key_;
  std::string signingKey_;
  std::string path_;
  std::string summaryFrame_;
  std::string detailFrame_;
};



// True when the host begins with one of the prefixes (separated by any of
// " ,:;/|\"), a prefix matching whole parts of the address: "10.1" takes
// 10.1.2.3, not 10.100.0.1.
bool HostMatchesLanPrefix(const std::string& host, const std::string& prefixes);

// True when the host (scheme, port and path aside) is this machine: an
// address of 127.0.0.0/8, "::1" (bracketed or not) or "localhost". Such a
// server is on the LAN whatever the prefixes say.
bool IsLoopbackHost(const std::string& host);

// The server of that entry, its kind by CLASSNAME (any case: "TIdHL7Server",
// "TSOAPServer", "TNexusServer", "TAS2HTTPServer"; anything else HTTP; the
// MLLP kind is in mllp_server.h, the SOAP, Nexus and AS2 kinds in
// soap_server.h).
// Raises EHL7ConnectException "Unknown Server name" without the entry.
Ref<IHL7Connect> CreateServerByName(const std::string& name, const Ref<IFramework>& framework = {});

// The cached answer when it is under 21 minutes old, else a new test.
bool IsServerOnline(const std::string& name);
// A new test whatever is cached.
bool RefreshServerOnline(const std::string& name);
// Records a server as on line from that time (HL7 TS, with or without zone).
void MarkServerOnline(const std::string& name, const std::string& time);
// Counts the writes to the online cache: a mark already made stands while
// the count is the one its write returned.
uint64_t OnlineStatusWrites();
uint64_t MarkServerOnlineCounted(const std::string& name, const std::string& time);
void ClearOnlineCache();
// The first server of the group's ORU list to pass its test; its servers are
// tested in parallel, and the answer comes when one passed or all failed,
// after 15 s at most. Empty when none passed.
std::string FindFirstOnlineServer(const std::string& group);
// The group's answer as cached ("_NONE_" reads as empty); kept until the
// caches are cleared.
std::string FindOnlineServerCached(const std::string& group);
// The raw entries of the two caches (name=value), for the status display.
std::vector<std::string> OnlineStatusCacheEntries();
std::vector<std::string> GroupServerCacheEntries();

// The time-out of the liveness test, SERVER/ROUTING_PING_TIMEOUT seconds.
int32_t RoutingPingTimeout(const Ref<IFramework>& framework);

}  // namespace qv
