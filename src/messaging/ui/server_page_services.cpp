// The server set-up pages' calls to the messaging client, installed when
// this library loads: the configured server names, the liveness test and
// the administration calls of HTTP servers.
#include "config/server_groups.h"
#include "config_ui/key_pages.h"
#include "config_ui/server_wizard.h"
#include "messaging/common_server.h"
#include "messaging/http_server.h"
#include "messaging/mllp_server.h"

namespace qv {
namespace {

THttpAdminObject AdminOf(const TWizardServer& server) {
  return THttpAdminObject(server.GetHostName(), server.GetPath(), static_cast<uint16_t>(server.GetPort()),
                          server.GetServerName());
}

// The server's PGP key as its administration calls give it.
class TServerPGPKeySource : public TebInterfacedObject, public IServerKeySource {
 public:
  explicit TServerPGPKeySource(const TWizardServer& server)
      : host_(server.GetHostName()), path_(server.GetPath()), name_(server.GetServerName()),
        port_(static_cast<uint16_t>(server.GetPort())) {}
  void GetServerKeyName(std::string& reply) override { Admin().GetServerKeyName(reply); }
  void GetServerKey(std::string& reply) override { Admin().GetServerPGPKey(reply); }

 private:
  THttpAdminObject Admin() const { return THttpAdminObject(host_, path_, port_, name_); }
  std::string host_, path_, name_;
  uint16_t port_;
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
    return server.IsHTTP() && THL7HTTPAdminClient::HTTPServerAlive(server.GetServerName(), server.GetHostName(),
                                                                   server.GetPort(), server.GetPath());
  };
  TWizardKeyServices& keys = WizardKeyServices();
  keys.hasAdmin = [](TWizardServer& server) { return server.IsHTTP(); };
  keys.serverKeySource = [](TWizardServer& server) {
    return server.IsHTTP() ? Ref<IServerKeySource>(MakeRef<TServerPGPKeySource>(server)) : Ref<IServerKeySource>();
  };
  keys.uploadPGPKey = [](TWizardServer& server, const std::string& key, const std::string& keyText,
                         const std::string& name, const std::string& phone) {
    std::string reply;
    AdminOf(server).UploadClientKey(key, keyText, name, phone, reply);
    return reply;
  };
  keys.uploadGnuPGKey = [](TWizardServer& server, const std::string& key, const std::string& keyText,
                           const std::string& name, const std::string& phone) {
    std::string reply;
    AdminOf(server).UploadGnuPGKey(key, keyText, name, phone, reply);
    return reply;
  };
  keys.registerPKIKey = [](TWizardServer& server, const std::string& key, const std::string& name,
                           const std::string& phone) {
    std::string reply;
    AdminOf(server).RegisterPKIKey(key, name, phone, reply);
    return reply;
  };
  return true;
}();

}  // namespace
}  // namespace qv
