// What the lower libraries leave for the messaging client, installed when
// this library loads: the resets of the server configuration, the release
// of blocked connections at shut-down, the login's server calls, the
// combo's transport and the upgrade's administration requests.
#include "config/auto_upgrade.h"
#include "config/server_groups.h"
#include "security/login.h"
#include "framework/thread_manager.h"
#include "hl7/hl7_combo.h"
#include "messaging/connection_manager.h"
#include "messaging/socket_pool.h"

namespace qv {
namespace {

void DisconnectAll() { GetSocketPool()->DisconnectAll(); }

bool SendAdminMessage(const std::string& call, const std::string& body, std::string& reply) {
  GetConnectionManager()->GetConnection("DEFAULT")->AdminQuery(call, body, daDOZ_A, reply);
  return reply == "OK";
}

// A combo's message goes to the named server or group.
class TConnectionTransport : public TebInterfacedObject, public IHL7ComboTransport {
 public:
  std::string SendHL7(const std::string& text, THL7MessageType msgType, const std::string& serverName) override {
    std::string reply;
    GetConnectionManager()->GetConnection(serverName)->SendHL7(text, msgType, reply);
    return reply;
  }
};

// The upgrade's administration requests go to the default server; the
// version record (a remote procedure call) and the download stay with the
// requests installed before.
class TUpgradeAdminRequests : public TebInterfacedObject, public IUpgradeRequests {
 public:
  explicit TUpgradeAdminRequests(Ref<IUpgradeRequests> before) : before_(std::move(before)) {}
  std::vector<std::vector<std::string>> GetClientVersion(const std::string& clientName, THL7MessageType role) override {
    return before_->GetClientVersion(clientName, role);
  }
  std::string SendAdminRequest(const std::string& request, THL7MessageType role) override {
    std::string reply;
    GetConnectionManager()->GetConnection("DEFAULT")->AdminQuery(request, "", role, reply);
    return reply;
  }
  std::string HttpsGet(const std::string& url, const std::function<bool()>& cancelled) override {
    return before_->HttpsGet(url, cancelled);
  }

 private:
  Ref<IUpgradeRequests> before_;
};

const bool installed = [] {
  TConnectionHooks hooks;
  hooks.closeSocketPool = DisconnectAll;
  hooks.forgetServers = [] { GetConnectionManager()->Reset(false); };
  hooks.forgetOnlineStates = ClearOnlineCache;
  SetConnectionHooks(std::move(hooks));
  SetShutdownConnectionRelease(DisconnectAll);
  TLoginRemote remote = GetLoginRemote();
  remote.dropPooledConnections = DisconnectAll;
  remote.sendAdminMessage = SendAdminMessage;
  SetLoginRemote(std::move(remote));
  SetHL7ComboTransport(MakeRef<TConnectionTransport>());
  SetUpgradeRequests(MakeRef<TUpgradeAdminRequests>(GetUpgradeRequests()));
  return true;
}();

}  // namespace
}  // namespace qv
