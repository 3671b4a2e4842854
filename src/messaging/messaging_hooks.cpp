// What the lower libraries leave for the messaging client, installed when
// this library loads: the resets of the server configuration, the release
// of blocked connections at shut-down, and the login's server calls.
#include "config/server_groups.h"
#include "framework/security/login.h"
#include "framework/thread_manager.h"
#include "messaging/connection_manager.h"
#include "messaging/socket_pool.h"

namespace qv {
namespace {

void DisconnectAll() { GetSocketPool()->DisconnectAll(); }

bool SendAdminMessage(const std::string& call, const std::string& body, std::string& reply) {
  GetConnectionManager()->GetConnection("DEFAULT")->AdminQuery(call, body, daDOZ_A, reply);
  return reply == "OK";
}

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
  return true;
}();

}  // namespace
}  // namespace qv
