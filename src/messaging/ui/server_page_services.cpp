// The server set-up pages' calls to the messaging client, installed when
// this library loads: the configured server names, the liveness test and
// the administration calls of HTTP and SOAP servers.
#include "config/server_groups.h"
#include "config_ui/key_pages.h"
#include "config_ui/server_wizard.h"
#include "messaging/common_server.h"
#include "messaging/http_server.h"
#include "messaging/mllp_server.h"
#include "messaging/rem_client.h"

namespace qv {
namespace {

// The administration calls of the server's kind: plain HTTP for the HTTP
// kinds, the HL7Admin and HL7Register services for SOAP; none for the
// others.
Ref<IServerAdmin> AdminOf(const TWizardServer& server) {
  const auto port = static_cast<uint16_t>(server.GetPort());
  if (server.IsHTTP())
    return MakeRef<THttpAdminObject>(server.GetHostName(), server.GetPath(), port, server.GetServerName());
  if (server.Kind() == TWizardServerKind::SOAP)
    return MakeRef<TSOAPAdminObject>(server.GetHostName(), server.GetPath(), port);
  return {};
}

Ref<IServerAdmin> RequireAdmin(const TWizardServer& server) {
  Ref<IServerAdmin> admin = AdminOf(server);
  if (!admin) throw std::runtime_error("Server " + server.GetServerName() + " has no administration interface");
  return admin;
}

// The server's PGP key as its administration calls give it.
class TServerPGPKeySource : public TebInterfacedObject, public IServerKeySource {
 public:
  explicit TServerPGPKeySource(Ref<IServerAdmin> admin) : admin_(std::move(admin)) {}
  void GetServerKeyName(std::string& reply) override { admin_->GetServerKeyName(reply); }
  void GetServerKey(std::string& reply) override { admin_->GetServerPGPKey(reply); }

 private:
  Ref<IServerAdmin> admin_;
};

const bool installed = [] {
  TServerWizardServices& pages = ServerWizardServices();
  pages.listServerNames = [] {
    std::vector<std::string> names;
    ListServerNames(names, MessagingFramework());
    return names;
  };
  pages.serverAlive = [](const TWizardServer& server) {
    if (server.Kind() == TWizardServerKind::LLP)
      return !server.GetHostName().empty() && server.GetPort() != 0 &&
             LLPServerAlive(server.GetHostName(), server.GetPort());
    // A SOAP server is tested through the HTTP administration call of its host and port.
    const bool http = server.IsHTTP() || server.Kind() == TWizardServerKind::SOAP;
    return http && THL7HTTPAdminClient::HTTPServerAlive(server.GetServerName(), server.GetHostName(),
                                                        server.GetPort(), server.GetPath());
  };
  TWizardKeyServices& keys = WizardKeyServices();
  keys.hasAdmin = [](TWizardServer& server) { return static_cast<bool>(AdminOf(server)); };
  keys.serverKeySource = [](TWizardServer& server) {
    Ref<IServerAdmin> admin = AdminOf(server);
    return admin ? Ref<IServerKeySource>(MakeRef<TServerPGPKeySource>(admin)) : Ref<IServerKeySource>();
  };
  keys.uploadPGPKey = [](TWizardServer& server, const std::string& key, const std::string& keyText,
                         const std::string& name, const std::string& phone) {
    std::string reply;
    RequireAdmin(server)->UploadClientKey(key, keyText, name, phone, reply);
    return reply;
  };
  keys.uploadGnuPGKey = [](TWizardServer& server, const std::string& key, const std::string& keyText,
                           const std::string& name, const std::string& phone) {
    std::string reply;
    RequireAdmin(server)->UploadGnuPGKey(key, keyText, name, phone, reply);
    return reply;
  };
  keys.registerPKIKey = [](TWizardServer& server, const std::string& key, const std::string& name,
                           const std::string& phone) {
    std::string reply;
    RequireAdmin(server)->RegisterPKIKey(key, name, phone, reply);
    return reply;
  };
  return true;
}();

}  // namespace
}  // namespace qv
