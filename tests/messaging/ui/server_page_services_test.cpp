// The server set-up pages reach the messaging client once its library is
// loaded.
#include <gtest/gtest.h>

#include <QListWidget>
#include <QPushButton>

#include "config_ui/config_editor.h"
#include "config_ui/key_pages.h"
#include "config_ui/server_group_pages.h"
#include "config_ui/server_wizard.h"
#include "hl7/hl7_combo.h"
#include "messaging/mllp_test_support.h"
#include "qt_test_application.h"
#include "user_actions.h"

namespace qv {
namespace {

// The fixture adds nothing of its own. The store, the peers' folders and helpers such as AddServer
// come from the base, and the class only gives these tests a suite name.
class ServerPageServices : public test::MessagingTest {};

TEST_F(ServerPageServices, ThePagesListServersTestThemAndUploadKeys) {
  test::TPeer peer(PeerDir("a"));
  AddServer("LAB", "127.0.0.1", peer.Port());
  // XRAY is only there to be listed. No request in this test goes to it, so nothing has to answer
  // at its port.
  AddServer("XRAY", "127.0.0.1", 9);
  TServerWizardServices& pages = ServerWizardServices();
  // The service is a hook that may be empty. The assert ends the test here, before the next line
  // would call an empty one.
  ASSERT_TRUE(pages.listServerNames);
  EXPECT_EQ(pages.listServerNames(), (std::vector<std::string>{"LAB", "XRAY"}));
  TWizardServer http(TWizardServerKind::HTTP);
  http.SetServerName("LAB");
  http.SetHostName("127.0.0.1");
  http.SetPort(peer.Port());
  ASSERT_TRUE(pages.serverAlive);
  EXPECT_TRUE(pages.serverAlive(http));
  TWizardServer llp(TWizardServerKind::LLP);
  // Neither host nor port is set yet, and the answer has to be a plain false and not an exception.
  EXPECT_FALSE(pages.serverAlive(llp));
  // An MLLP server is alive when a TCP connection is made.
  llp.SetHostName("127.0.0.1");
  llp.SetPort(test::RefusingPort());
  EXPECT_FALSE(pages.serverAlive(llp));
  // The handler returns an empty string, so the true answer below cannot rest on what the listener
  // says.
  test::TRawListener listener([](const std::string&) { return std::string(); });
  llp.SetPort(listener.Port());
  EXPECT_TRUE(pages.serverAlive(llp));
  TWizardKeyServices& keys = WizardKeyServices();
  EXPECT_TRUE(keys.hasAdmin(http));
  EXPECT_FALSE(keys.hasAdmin(llp));
  // KEYTEXT is absent from the path checked below, yet it comes back behind REPLY:, so the key
  // travels outside the query string while the names and the phone number travel in it.
  EXPECT_EQ(keys.uploadPGPKey(http, "my key", "KEYTEXT", "Ann", "1 2"), "REPLY:KEYTEXT");
  const auto r = peer.Requests();
  // One request is from serverAlive(http), the other from the upload. Both hasAdmin calls answered
  // from the server's kind without asking the peer.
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
  // The two calls on the source add one request each, so 2 becomes 4 and their paths stand at k[2]
  // and k[3] in call order.
  ASSERT_EQ(k.size(), 4u);
  EXPECT_EQ(k[2].Path, "/hl7/admin?METHOD=SERVER_KEY_NAME");
  EXPECT_EQ(k[3].Path, "/hl7/admin?METHOD=SERVER_PGP_KEY");
}

// A SOAP server answers the key pages through its administration services
// and is tested by the HTTP administration call; a Nexus server has none.
TEST_F(ServerPageServices, ASoapServerHasItsAdministrationServices) {
  test::TPeer peer(PeerDir("soap"));
  // The bars split a rule into fields, with the part of the path to match first and the body last.
  // The administration call has no /SOAP/ in its path, so this envelope answers the two
  // registrations only.
  peer.SetRules({"/SOAP/|200|text/xml|0|<?xml version=\\\"1.0\\\"?><s:Envelope xmlns:s=\\\"x\\\"><s:Body><r>"
                 "<Result>registered</Result></r></s:Body></s:Envelope>"});
  TWizardServer soap(TWizardServerKind::SOAP), nexus(TWizardServerKind::Nexus);
  // Both servers get the same settings and the same living peer, so any difference in the answers
  // comes from their kind alone.
  for (TWizardServer* s : {&soap, &nexus}) {
    s->SetServerName("S");
    s->SetHostName("127.0.0.1");
    s->SetPort(peer.Port());
    s->SetPath("/q");
  }
  EXPECT_TRUE(ServerWizardServices().serverAlive(soap));
  EXPECT_FALSE(ServerWizardServices().serverAlive(nexus));
  TWizardKeyServices& keys = WizardKeyServices();
  EXPECT_TRUE(keys.hasAdmin(soap));
  EXPECT_FALSE(keys.hasAdmin(nexus));
  EXPECT_FALSE(keys.serverKeySource(nexus));
  EXPECT_EQ(keys.registerPKIKey(soap, "me", "Ann", "1"), "registered");
  EXPECT_EQ(keys.uploadGnuPGKey(soap, "me", "KEY", "Ann", "1"), "registered");
  EXPECT_THROW(keys.uploadPGPKey(nexus, "me", "KEY", "Ann", "1"), std::runtime_error);
  const auto r = peer.Requests();
  // One alive test and two registrations make three. The calls for the Nexus server, the throwing
  // upload included, sent nothing.
  ASSERT_EQ(r.size(), 3u);
  EXPECT_EQ(r[0].Path, "/q/hl7/admin?METHOD=ALIVE");
  EXPECT_EQ(r[1].Path, "/q/SOAP/");
  EXPECT_EQ(r[1].Header("SOAPAction"), "\"urn:Hl7Intf-HL7Register#RegisterPKIKey\"");
  EXPECT_EQ(r[2].Header("SOAPAction"), "\"urn:Hl7Intf-HL7Register#RegisterGNUPGKey\"");
}

// What the "Edit Server Group" page saves is what the next send uses,
// even when the group was used before the edit.
TEST_F(ServerPageServices, AGroupSavedByItsPageIsTheOneSendsUse) {
  OnLan();
  test::TPeer lab(PeerDir("lab")), path(PeerDir("path"));
  AddServer("LAB", "127.0.0.1", lab.Port());
  AddServer("PATH", "127.0.0.1", path.Port());
  AddGroup("NORTH", "LAB");
  // Both peers answer alike, so only the group's membership decides where a message ends up.
  for (test::TPeer* p : {&lab, &path})
    p->SetRules({"METHOD=ALIVE|200|text/plain|0|OK",
                 "/hl7/|200|application/hl7|0|MSH|^~\\\\&|S|S|||20240101||ACK|1|P|2.3.1\\rMSA|AA|1\\r"});
  const std::string oru = "MSH|^~\\&|A|B|||20240101||ORU^R01|1|P|2.3.1\r";
  // Every send makes a fresh combo. Whatever is remembered of the group from one send to the next
  // is therefore kept outside the combo.
  auto send = [&] {
    THL7Combo combo;
    combo.SetMessageText(oru);
    std::string reply;
    combo.SendTo(mtORU_W, "NORTH", reply);
  };
  send();
  EXPECT_EQ(lab.Paths().back(), "/hl7/");
  // The count is taken after the first send, so the equality at the end shows that the second send
  // made no request of any sort to LAB.
  const size_t toLab = lab.Requests().size();

  TConfigController controller;
  TFraServerGroup page;
  page.SetController(&controller);
  page.SetEditedFramework(shared_);
  THL7GroupSettings group("NORTH", shared_, false);
  page.SetData(&group);
  // This replaces the selection dialog and returns an index: with PATH second in the names it
  // gives 1. A missing PATH would give names.size(), one past the last index.
  page.selectFrom = [](const std::vector<std::string>& names, const std::string&) {
    return static_cast<int>(std::find(names.begin(), names.end(), "PATH") - names.begin());
  };
  ASSERT_TRUE(test::ShowWindow(&page));
  ASSERT_TRUE(test::Click(page.AddButton()));
  // PATH was added first, so the group goes from LAB to LAB and PATH, and then to PATH alone.
  ASSERT_TRUE(test::ChooseInList(page.PracticeServers(), "LAB"));
  ASSERT_TRUE(test::Click(page.RemoveButton()));
  ASSERT_EQ(page.PracticeServers()->count(), 1);
  EXPECT_EQ(page.PracticeServers()->item(0)->text().toStdString(), "PATH");
  page.Save();

  send();
  // An assert, because back() on an empty list in the next line would be undefined.
  ASSERT_FALSE(path.Requests().empty());
  EXPECT_EQ(path.Requests().back().Body, oru);
  EXPECT_EQ(lab.Requests().size(), toLab);
}

}  // namespace
}  // namespace qv
