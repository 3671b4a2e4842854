// A server group as a connection: roles, fall-backs, LAN discovery and the
// pipe migration, against recording peers on 127.0.0.1.
#include <gtest/gtest.h>

#include "hl7/hl7_combo.h"
#include "messaging/connection_manager.h"
#include "messaging/messaging_test_support.h"
#include "util/exceptions.h"

namespace qv {
namespace {

using test::ErrorOf;
using test::TPeer;

class ServerGroup : public test::MessagingTest {
 protected:
  void SetUp() override {
    MessagingTest::SetUp();
    // Follows the base set-up and makes the loopback addresses count as the local network.
    OnLan();
  }
  // The default tells a missing key from an empty one, so a comparison with "" also proves that
  // the key was written.
  std::string Shared(const std::string& section, const std::string& key) {
    return shared_->GetSharedStorage()->ReadString(section, key, "<none>");
  }
  // Writes to the shared storage directly, so the tests call it before they ask the manager for
  // the group.
  void SetGroupKey(const std::string& group, const std::string& key, const std::string& value) {
    shared_->GetSharedStorage()->WriteString("SERVER_GROUPS\\" + group, key, value);
    shared_->GetSharedStorage()->UpdateFile();
  }
  // Filters out the entries a test added itself and sorts the rest, so the result does not depend
  // on the storage's order.
  std::vector<std::string> Dynamic() {
    std::vector<std::string> names, dynamic;
    shared_->GetSharedStorage()->ListSubSections("SERVERS", names);
    for (const auto& n : names)
      if (n.rfind("_DYNAMIC_", 0) == 0) dynamic.push_back(n);
    std::sort(dynamic.begin(), dynamic.end());
    return dynamic;
  }
};

// The alive test's path also holds "/hl7/".
const std::string kAlive = "METHOD=ALIVE|200|text/plain|0|OK";
// Holds a real carriage return, unlike the reply rules, where it is written as backslash and r.
const std::string kOru = "MSH|^~\\&|A|B|||20240101||ORU^R01|1|P|2.3.1\r";


TEST_F(ServerGroup, ReadsFallBackToTheBackupWhileWritesStillFail) {
  TPeer backup(PeerDir("backup"));
  // DEAD stands for a server that cannot be reached, so the group has to look further.
  AddServer("DEAD", "127.0.0.1", 9);
  AddServer("SPARE", "127.0.0.1", backup.Port());
  AddGroup("SITE", "DEAD");
  SetGroupKey("SITE", "ORUBACKUP", "SPARE");
  Ref<IHL7Connect> group = GetConnectionManager()->GetConnection("SITE");
  std::string reply;
  // The message type argument, not the text, decides the route: the same ORU goes to the backup as
  // a read and fails below as a write.
  group->SendHL7(kOru, daDOZ_A, reply);
  EXPECT_EQ(reply, "REPLY:" + kOru);
  EXPECT_EQ(backup.Paths().back(), "/hl7/");
  EXPECT_EQ(ErrorOf([&] { group->SendHL7(kOru, mtORU_W, reply); }), "Server connection failed (Write)");
}

TEST_F(ServerGroup, AnOffLineStaffServerLeavesStaffMessagesToTheOruServer) {
  TPeer lab(PeerDir("lab"));
  AddServer("LAB", "127.0.0.1", lab.Port());
  AddServer("STAFF", "127.0.0.1", 9);
  AddGroup("SITE", "LAB");
  SetGroupKey("SITE", "STF", "STAFF");
  std::string reply;
  // The staff server is named but does not answer, so the lab server takes the message.
  GetConnectionManager()->GetConnection("SITE")->SendHL7(kOru, mtSTF, reply);
  EXPECT_EQ(reply, "REPLY:" + kOru);
  EXPECT_EQ(lab.Paths().back(), "/hl7/");
  // The staff directory's certificates need a staff server.
  AddGroup("NOSTAFF", "LAB");
  // NOSTAFF was added after the manager had been used, hence the reset before it is asked for.
  GetConnectionManager()->Reset(false);
  EXPECT_EQ(ErrorOf([&] { GetConnectionManager()->GetConnection("NOSTAFF")->SendHL7(kOru, mtPKISTF, reply); }),
            "STF Server not defined");
}

TEST_F(ServerGroup, AMissingGroupIsMadeOnlyWhenAsked) {
  // Without the third argument an unknown name is an error and no group is made.
  EXPECT_EQ(ErrorOf<EHL7ParameterError>([&] { THL7Connect("NEW", shared_); }), "Unknown Server group or Server: NEW");
  THL7Connect made("NEW", shared_, true);
  EXPECT_EQ(Shared("SERVER_GROUPS\\NEW", "ACTIVE"), "1");
  EXPECT_TRUE(made.GetORUList().empty());
  // The setters change the object, and Save writes the list, joined by commas. A, B and S need not
  // exist as servers.
  made.SetORUList({"A", "B"});
  made.SetSTF("S");
  made.Save();
  EXPECT_EQ(Shared("SERVER_GROUPS\\NEW", "ORU"), "A,B");
  EXPECT_EQ(Shared("SERVER_GROUPS\\NEW", "STF"), "S");
}

TEST_F(ServerGroup, SettingsOfASingleServerAreRefused) {
  AddGroup("SITE", "");
  Ref<IHL7Connect> group = GetConnectionManager()->GetConnection("SITE");
  // These settings belong to one server, while a group can hold several. The encryption setter is
  // tested apart because its message differs, and the group reports port -1.
  for (auto set : std::vector<std::function<void()>>{[&] { group->SetHostName("x"); }, [&] { group->SetPort(1); },
                                                     [&] { group->SetKey("k"); },
                                                     [&] { group->SetSigningKey("s"); }})
    EXPECT_EQ(ErrorOf(set), "Should not set this here (THL7Connect)");
  EXPECT_EQ(ErrorOf([&] { group->SetEncryptionType(etNone); }), "Should not set this here!");
  EXPECT_EQ(group->GetPort(), -1);
}

TEST_F(ServerGroup, DiscoveryReplacesItsOwnEntriesWithTheLanAddressesFound) {
  TPeer lab(PeerDir("lab"));
  AddServer("LAB", "127.0.0.1", lab.Port());
  // The key is set on the known server so that the test can see the discovered entries take it
  // over.
  shared_->GetSharedStorage()->WriteString("SERVERS\\LAB", "KEY", "site-key");
  shared_->GetSharedStorage()->UpdateFile();
  AddGroup("SITE", "LAB");
  lab.SetRules({kAlive, "/hl7/|200|application/hl7|0|MSH|^~\\\\&|S|S|||20240101||TBR|1|P|2.3.1\\rMSA|AA|1\\r"
                "QAK|Q|OK\\rRDF|2\\rRDT|127.0.0.5|7001\\rRDT|203.0.113.9|7002\\rRDT|127.0.0.6|x\\r"});
  // The second round must give the same two entries and the same list, which shows that earlier
  // finds are replaced and not added to. New entries go in front of the list, so the later one
  // stands first.
  for (int round = 0; round < 2; ++round) {
    ResetConnectionManager(true);
    Ref<IHL7Connect> group = GetConnectionManager()->GetConnection("SITE");
    group->DiscoverLanServers();
    EXPECT_EQ(Dynamic(), (std::vector<std::string>{"_DYNAMIC_0_SITE", "_DYNAMIC_1_SITE"})) << round;
    EXPECT_EQ(Shared("SERVER_GROUPS\\SITE", "ORU"), "_DYNAMIC_1_SITE,_DYNAMIC_0_SITE,LAB") << round;
  }
  EXPECT_NE(lab.Requests().back().Body.find("SPR|LOGIN||My_LocalServer_IP_Ports^^L\r"), std::string::npos);
  EXPECT_EQ(Shared("SERVERS\\_DYNAMIC_0_SITE", "HOSTNAME"), "127.0.0.5");
  EXPECT_EQ(Shared("SERVERS\\_DYNAMIC_0_SITE", "PORT"), "7001");
  EXPECT_EQ(Shared("SERVERS\\_DYNAMIC_1_SITE", "HOSTNAME"), "127.0.0.6");
  EXPECT_EQ(Shared("SERVERS\\_DYNAMIC_1_SITE", "PORT"), "2000");
  EXPECT_EQ(Shared("SERVERS\\_DYNAMIC_1_SITE", "KEY"), "site-key");
  EXPECT_EQ(Shared("SERVERS\\_DYNAMIC_1_SITE", "PATH"), "");

  // A refused call changes nothing; other failures reach the caller.
  lab.SetRules({kAlive, "/hl7/|200|application/hl7|0|MSH|^~\\\\&|S|S|||20240101||TBR|1|P|2.3.1\\rMSA|AA|1\\r"
                "QAK|Q|NF\\r"});
  ResetConnectionManager(true);
  // The NF status in the QAK is taken as a refusal: the call returns normally and the list stays.
  GetConnectionManager()->GetConnection("SITE")->DiscoverLanServers();
  EXPECT_EQ(Shared("SERVER_GROUPS\\SITE", "ORU"), "_DYNAMIC_1_SITE,_DYNAMIC_0_SITE,LAB");
  lab.SetRules({kAlive, "/hl7/|200|application/hl7|0|MSH|^~\\\\&|S|S|||20240101||TBR|1|P|2.3.1\\rMSA|AA|1\\r"
                "ERR|^^^207&Busy\\r"});
  // An ERR segment is raised to the caller, and the entries found earlier remain.
  EXPECT_THROW(GetConnectionManager()->GetConnection("SITE")->DiscoverLanServers(), EHL7ResponseException);
  EXPECT_EQ(Dynamic().size(), 2u);
}

TEST_F(ServerGroup, AnEntryOnTheRetiredAddressGetsAPipeTwinOnlyWhenBothAreSet) {
  AddServer("OLD", "127.0.0.2", 9);
  AddGroup("SITE", "OLD");
  std::string reply;
  // Resets the manager so that the group and the global settings are read afresh, then sends a
  // read, during which the twin is made.
  auto read = [&] {
    ResetConnectionManager(true);
    try {
      GetConnectionManager()->GetConnection("SITE")->SendHL7(kOru, daDOZ_A, reply);
    } catch (const EHL7ConfigError&) {
      // No local processor in these tests: the read went to the offline kind.
    }
  };
  read();
  EXPECT_EQ(Shared("SERVER_GROUPS\\SITE", "ORU"), "OLD");
  SetGlobalValue("MESSAGING", "RETIRED_SERVER_ADDRESS", "127.0.0.2");
  read();
  EXPECT_EQ(Shared("SERVER_GROUPS\\SITE", "ORU"), "OLD");
  SetGlobalValue("MESSAGING", "RELAY_SERVER_ADDRESS", "127.0.0.3");
  read();
  // The twin follows its original in the list and keeps port 9. Just the host changes, to the
  // relay address.
  EXPECT_EQ(Shared("SERVER_GROUPS\\SITE", "ORU"), "OLD,OLD_Pipe");
  EXPECT_EQ(Shared("SERVERS\\OLD_Pipe", "HOSTNAME"), "127.0.0.3");
  EXPECT_EQ(Shared("SERVERS\\OLD_Pipe", "PORT"), "9");
  // The twin is there: no second one.
  read();
  EXPECT_EQ(Shared("SERVER_GROUPS\\SITE", "ORU"), "OLD,OLD_Pipe");
}

TEST_F(ServerGroup, ACombosSendReachesTheGroupsOruServer) {
  TPeer lab(PeerDir("lab"));
  AddServer("LAB", "127.0.0.1", lab.Port());
  // The list may use a semicolon and a space. DEAD comes first and cannot be reached, so the send
  // moves on to LAB.
  AddGroup("SITE", "DEAD; LAB");
  AddServer("DEAD", "127.0.0.1", 9);
  lab.SetRules({kAlive, "/hl7/|200|application/hl7|0|MSH|^~\\\\&|S|S|||20240101||ACK|1|P|2.3.1\\rMSA|AA|SYNC_1\\r"});
  THL7Combo combo;
  // A synchronous send replaces the control ID: the text's 1 goes out as SYNC_1, and the peer's
  // acknowledgment names the same ID.
  combo.SetSyncMessage(true);
  combo.SetMessageText(kOru);
  std::string reply;
  combo.SendTo(mtORU_W, "SITE", reply);
  EXPECT_NE(lab.Requests().back().Body.find("|ORU^R01|SYNC_1|"), std::string::npos);
  EXPECT_NE(reply.find("MSA|AA|SYNC_1"), std::string::npos);
}

}  // namespace
}  // namespace qv
