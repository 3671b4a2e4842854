// The archetype library reaches the messaging server "DEFAULT" through the
// messaging client: a group answers with its current ORU server.
#include "archetype/archetype_library.h"
#include "messaging/connection_manager.h"

namespace qv {
namespace {

std::pair<std::string, int> DefaultServerAddress() {
  Ref<IHL7Connect> connection = GetConnectionManager()->GetConnection("DEFAULT");
  if (!dynamic_cast<TCommonServer*>(connection->GetImplementor())) {
    const std::string current = connection->GetServerName();
    if (current.empty()) throw std::runtime_error("No server of the default group is on line");
    connection = CreateServerByName(current);
  }
  return {HostWithoutScheme(connection->GetHostName()), connection->GetPort()};
}

struct TInstallDefaultServer {
  TInstallDefaultServer() { ArchetypeLibrarySources().DefaultServer = DefaultServerAddress; }
} installDefaultServer;

}  // namespace
}  // namespace qv
