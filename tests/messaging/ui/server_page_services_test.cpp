// The server set-up pages reach the messaging client once its library is
// loaded.
#include <gtest/gtest.h>

#include "config_ui/key_pages.h"
#include "config_ui/server_wizard.h"
#include "messaging/mllp_test_support.h"

namespace qv {
namespace {

class ServerPageServices : public test::MessagingTest {};

TEST_F(ServerPageServices, ThePagesListServersTestThemAndUploadKeys) {
  test::TPeer peer(PeerDir("a"));
  AddServer("LAB", "127.0.0.1", peer.Port());
  AddServer("XRAY", "127.0.0.1", 9);
  TServerWizardServices& pages = ServerWizardServices();
  ASSERT_TRUE(pages.listServerNames);
  EXPECT_EQ(pages.listServerNames(), (std::vector<std::string>{"LAB", "XRAY"}));
  TWizardServer http(TWizardServerKind::HTTP);
  http.SetServerName("LAB");
  http.SetHostName("127.0.0.1");
  http.SetPort(peer.Port());
  ASSERT_TRUE(pages.serverAlive);
  EXPECT_TRUE(pages.serverAlive(http));
  TWizardServer llp(TWizardServerKind::LLP);
  EXPECT_FALSE(pages.serverAlive(llp));
  // An MLLP server is alive when a TCP connection is made.
  llp.SetHostName("127.0.0.1");
  llp.SetPort(test::RefusingPort());
  EXPECT_FALSE(pages.serverAlive(llp));
  test::TRawListener listener([](const std::string&) { return std::string(); });
  llp.SetPort(listener.Port());
  EXPECT_TRUE(pages.serverAlive(llp));
  TWizardKeyServices& keys = WizardKeyServices();
  EXPECT_TRUE(keys.hasAdmin(http));
  EXPECT_FALSE(keys.hasAdmin(llp));
  EXPECT_EQ(keys.uploadPGPKey(http, "my key", "KEYTEXT", "Ann", "1 2"), "REPLY:KEYTEXT");
  const auto r = peer.Requests();
  ASSERT_EQ(r.size(), 2u);
  EXPECT_EQ(r[1].Path, "/hl7/admin?METHOD=CLIENT_KEY_UPLOAD&KEYNAME=my+key&CLIENTNAME=Ann&PHONENUMBER=1+2");
  // The PGP engine asks an HTTP server for its key name and key.
  ASSERT_TRUE(keys.serverKeySource);
  EXPECT_FALSE(keys.serverKeySource(llp));
  Ref<IServerKeySource> source = keys.serverKeySource(http);
  ASSERT_TRUE(source);
  std::string reply;
  source->GetServerKeyName(reply);
  source->GetServerKey(reply);
  const auto k = peer.Requests();
  ASSERT_EQ(k.size(), 4u);
  EXPECT_EQ(k[2].Path, "/hl7/admin?METHOD=SERVER_KEY_NAME");
  EXPECT_EQ(k[3].Path, "/hl7/admin?METHOD=SERVER_PGP_KEY");
}

}  // namespace
}  // namespace qv
