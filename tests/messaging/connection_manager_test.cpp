// Server entries, the connection manager and the online caches, against
// recording peers on 127.0.0.1.
#include "messaging/connection_manager.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "hl7/hl7_combo.h"
#include "hl7/hl7_datetime.h"
#include "messaging/http_server.h"
#include "messaging/messaging_test_support.h"
#include "util/exceptions.h"

namespace qv {
namespace {

using test::TPeer;

class ConnectionManager : public test::MessagingTest {};

// Runs a callable and answers the text of what it raises. The angle brackets keep the answer for
// success apart from a real message.
template <class Fn>
std::string ErrorOf(Fn fn) {
  try {
    fn();
  } catch (const std::exception& e) {
    return e.what();
  }
  return "<no error>";
}

TEST_F(ConnectionManager, TheClassNameChoosesTheKindAndAnyOtherIsHttp) {
  // Class names match without regard to case, as tidhl7server shows. An empty or unknown name
  // gives a plain HTTP server instead of an error.
  const struct {
    const char* className;
    const char* kind;
  } cases[] = {{"", "THTTPServer"},
               {"THTTPServer", "THTTPServer"},
               {"Foo", "THTTPServer"},
               {"tidhl7server", "TIdHL7Server"},
               {"TSOAPServer", "TSOAPServer"},
               {"tnexusserver", "TNexusServer"},
               {"TAS2HTTPServer", "TAS2HTTPServer"}};
  for (const auto& c : cases) {
    // Each pass writes the same entry S again with another class name, and the lookup by "s" shows
    // that server names ignore case as well.
    AddServer("S", "127.0.0.1", 9, "etNone", "", c.className);
    Ref<IHL7Connect> server = CreateServerByName("s");
    EXPECT_EQ(server->GetImplementor()->ClassName(), c.kind) << c.className;
  }
  EXPECT_EQ(ErrorOf([] { CreateServerByName("MISSING"); }), "Unknown Server name");
}

TEST_F(ConnectionManager, NamesResolveToGroupsFirstThenServersAndTheDefault) {
  Ref<IConnectionManager> m = GetConnectionManager();
  // Nothing has been set as default yet. The word DEFAULT and an empty name both ask for the
  // default server and fail alike.
  EXPECT_EQ(ErrorOf([&] { m->GetConnection("DEFAULT"); }), "No default server defined!");
  EXPECT_EQ(ErrorOf([&] { m->GetConnection(""); }), "No default server defined!");
  AddServer("BOTH", "127.0.0.1", 9);
  AddGroup("BOTH", "");
  AddServer("LAB", "127.0.0.1", 9);
  m->Reset(false);
  EXPECT_EQ(ErrorOf([&] { m->GetConnection("X"); }), "Invalid server or Group: X");
  // BOTH names a server and a group. The class THL7Connect is that of a group connection, so the
  // group was found first.
  EXPECT_EQ(m->GetConnection("both")->GetImplementor()->ClassName(), "THL7Connect");
  EXPECT_EQ(m->GetConnection("LAB")->GetImplementor()->ClassName(), "THTTPServer");
  // The default from the global storage, else the shared DEFAULTS/DEFAULT_GROUP.
  shared_->GetSharedStorage()->WriteString("DEFAULTS", "DEFAULT_GROUP", "LAB");
  m->Reset(false);
  EXPECT_EQ(m->GetConnection("Default")->GetServerName(), "LAB");
  // Writes the default to the global storage, where it takes precedence over the LAB still
  // standing in the shared storage.
  m->SetDefaultServerName("BOTH");
  EXPECT_EQ(shared_->GetGlobalStorage()->ReadString("GENERAL", "SERVER", ""), "BOTH");
  EXPECT_EQ(m->GetConnection("")->GetImplementor()->ClassName(), "THL7Connect");
  // The default is now the group BOTH, which has no servers and therefore none that is online.
  EXPECT_TRUE(m->DefaultHasNoOnlineServer());
}

TEST_F(ConnectionManager, ACachedAnswerServesTwentyMinutesAndIsTestedAgainAtTwentyOne) {
  TPeer peer(PeerDir("a"));
  ASSERT_GT(peer.Port(), 0);
  AddServer("LAB", "127.0.0.1", peer.Port());
  const TDateTime start = EncodeDate(2026, 12, 27) + EncodeTime(10, 0, 0, 0);
  TDateTime now = start;
  // The clock reads now by reference, so assigning to now moves the time on without any waiting.
  SetOnlineClock([&] { return now; });
  EXPECT_TRUE(IsServerOnline("LAB"));
  EXPECT_EQ(peer.Requests().size(), 1u);
  // A TDateTime counts days, so 20.0 / 1440 is twenty minutes. The limit is inclusive: at exactly
  // twenty the peer still sees only the first request.
  now = start + 20.0 / 1440;
  EXPECT_TRUE(IsServerOnline("lab"));
  EXPECT_EQ(peer.Requests().size(), 1u);
  now = start + 21.0 / 1440;
  EXPECT_TRUE(IsServerOnline("LAB"));
  EXPECT_EQ(peer.Requests().size(), 2u);
  // Y stands before the time of the latest test: 10:00 plus 21 minutes on 27 December 2026 gives
  // 20261227102100, so the second test replaced the first entry.
  EXPECT_EQ(OnlineStatusCacheEntries(), std::vector<std::string>{"LAB=Y_20261227102100"});
  // RefreshServerOnline never reads the cache.
  EXPECT_TRUE(RefreshServerOnline("LAB"));
  EXPECT_EQ(peer.Requests().size(), 3u);
  EXPECT_FALSE(IsServerOnline(""));
}

TEST_F(ConnectionManager, AGroupWithoutOruServersIsCachedAsNoneAtOnce) {
  AddGroup("EMPTY", "");
  // The caller gets an empty name while the cache stores _NONE_, which keeps "looked and found
  // none" apart from "not looked yet".
  EXPECT_EQ(FindOnlineServerCached("EMPTY"), "");
  EXPECT_EQ(GroupServerCacheEntries(), std::vector<std::string>{"EMPTY=_NONE_"});
  // An existing group without servers is an ordinary empty answer; a name that is neither a group
  // nor a server is an error.
  EXPECT_EQ(ErrorOf([] { FindFirstOnlineServer("NOGROUP"); }), "Unknown Server group or Server: NOGROUP");
  ClearOnlineCache();
  EXPECT_TRUE(GroupServerCacheEntries().empty());
}

// The first server to pass wins without waiting for a slow one, whose
// transfer is cut; when every test fails the answer comes as soon as they
// have.
TEST_F(ConnectionManager, TheParallelTestAnswersWithTheFirstServerToPass) {
  TPeer slow(PeerDir("slow")), good(PeerDir("good")), bad(PeerDir("bad"));
  // The slow peer holds back its answer for 60000 ms, far beyond the 14 seconds allowed below. The
  // bad peer answers promptly, but with a lower-case ok, which does not pass the test.
  slow.SetRules({"ALIVE|200|text/plain|60000|OK"});
  bad.SetRules({"ALIVE|200|text/plain|0|ok"});
  AddServer("DEAD", "127.0.0.1", 9);
  AddServer("SLOW", "127.0.0.1", slow.Port());
  AddServer("BAD", "127.0.0.1", bad.Port());
  AddServer("GOOD", "127.0.0.1", good.Port());
  // The only server that can win stands last, so an answer within the limit cannot come from
  // trying the servers one after another and waiting for each.
  AddGroup("SITE", "DEAD,SLOW,BAD,GOOD");
  const auto t0 = std::chrono::steady_clock::now();
  EXPECT_EQ(FindFirstOnlineServer("SITE"), "GOOD");
  EXPECT_LT(std::chrono::steady_clock::now() - t0, std::chrono::seconds(14));
  // Only the winner has an entry: the servers that failed and the one that was cut off leave
  // nothing in the status cache.
  ASSERT_EQ(OnlineStatusCacheEntries().size(), 1u);
  EXPECT_EQ(OnlineStatusCacheEntries()[0].substr(0, 7), "GOOD=Y_");
  AddGroup("LOST", "DEAD,BAD");
  EXPECT_EQ(FindFirstOnlineServer("LOST"), "");
}

TEST_F(ConnectionManager, ALanPrefixMatchesWholeAddressParts) {
  const struct {
    const char* host;
    const char* prefixes;
    bool lan;
  } cases[] = {{"10.1.2.3", "10.1", true},
               {"10.100.0.1", "10.1", false},
               {"10.100.0.1", "10.1.", false},
               {"10.100.0.1", "192.168;10.100", true},
               {"192.168.1.5", "x, 192.168.1/z", true},
               {"10.1", "10.1", true},
               {"lab.local", "LAB", true},
               {"10.1.2.3", "", false}};
  for (const auto& c : cases) EXPECT_EQ(HostMatchesLanPrefix(c.host, c.prefixes), c.lan) << c.host << " " << c.prefixes;
  SetGlobalValue("NETWORK", "LOCALIP", "10.1");
  AddServer("NEAR", "10.1.0.7", 80);
  AddServer("FAR", "10.100.0.1", 80);
  AddServer("SEALED", "10.1.0.7", 80, "etPGP");
  EXPECT_TRUE(CreateServerByName("NEAR")->IsLanConnection());
  EXPECT_FALSE(CreateServerByName("FAR")->IsLanConnection());
  // On the LAN but encrypted: not a LAN connection.
  EXPECT_FALSE(CreateServerByName("SEALED")->IsLanConnection());
  SetGlobalValue("NETWORK", "LOCALIP", "");
  // The same entry is no longer on the LAN once the setting is emptied, so the prefixes are not
  // remembered from the earlier calls.
  EXPECT_FALSE(CreateServerByName("NEAR")->IsLanConnection());
}

// This machine is on the LAN without any prefix being set: 127.0.0.0/8,
// ::1 and localhost, with or without scheme, port and path.
TEST_F(ConnectionManager, TheLoopbackAddressesAreLocal) {
  const struct {
    const char* host;
    bool loopback;
  } cases[] = {{"127.0.0.1", true},          {"127.1.2.3", true},      {"http://127.0.0.1:8080/soap", true},
               {"https://localhost/x", true}, {"LOCALHOST", true},      {"::1", true},
               {"[::1]:8443", true},          {"http://[::1]/p", true}, {"128.0.0.1", false},
               {"10.127.0.1", false},         {"127.example.org", false}, {"::2", false},
               {"localhost.evil.org", false}, {"", false}};
  for (const auto& c : cases) EXPECT_EQ(IsLoopbackHost(c.host), c.loopback) << c.host;
  // With no prefix set, only the loopback rule can make a server local. Encryption still overrides
  // it, as it does for prefixes.
  SetGlobalValue("NETWORK", "LOCALIP", "");
  AddServer("HERE", "127.0.0.1", 80);
  AddServer("HERE_SEALED", "127.0.0.1", 80, "etPGP");
  AddServer("THERE", "10.1.0.7", 80);
  EXPECT_TRUE(CreateServerByName("HERE")->IsLanConnection());
  EXPECT_FALSE(CreateServerByName("HERE_SEALED")->IsLanConnection());
  EXPECT_FALSE(CreateServerByName("THERE")->IsLanConnection());
}

TEST_F(ConnectionManager, AnEntrySavesItsKeysAndAnUnknownEncryptionIsNoEngine) {
  // An encryption name that is not known does not stop the entry from being created. It reads as
  // etUnknown, and the error comes only when the engine is asked for.
  AddServer("LAB", "127.0.0.1", 80, "etRot13");
  Ref<IHL7Connect> server = CreateServerByName("LAB");
  EXPECT_EQ(server->GetEncryptionType(), etUnknown);
  // Engine and Save are called on the implementing class, so the test goes from the interface to
  // the object behind it.
  auto* common = dynamic_cast<TCommonServer*>(server->GetImplementor());
  ASSERT_NE(common, nullptr);
  EXPECT_THROW(common->Engine(), EHL7EncryptionError);
  server->SetEncryptionType(etNone);
  server->SetSigningKey("SIGNER");
  // The setters above change the object, and Save writes it to the shared storage. The unknown
  // encryption name in the entry is replaced by etNone.
  common->Save();
  Ref<IebSharedStorage> s = shared_->GetSharedStorage();
  EXPECT_EQ(s->ReadString("SERVERS\\LAB", "ENCRYPTION", ""), "etNone");
  EXPECT_EQ(s->ReadString("SERVERS\\LAB", "SIGNING_KEY", ""), "SIGNER");
  EXPECT_EQ(s->ReadString("SERVERS\\LAB", "CLASSNAME", ""), "THTTPServer");
  // A missing ENCRYPTION is PGP.
  s->DeleteKey("SERVERS\\LAB", "ENCRYPTION");
  EXPECT_EQ(CreateServerByName("LAB")->GetEncryptionType(), etPGP);
}

TEST_F(ConnectionManager, TheRetiredAddressMovesOnlyWhenBothSettingsAreGiven) {
  AddServer("LAB", "203.0.113.1", 80);
  // The entry holds the retired address, but neither setting exists yet, so the host name is left
  // alone.
  EXPECT_EQ(CreateServerByName("LAB")->GetHostName(), "203.0.113.1");
  SetGlobalValue("MESSAGING", "RETIRED_SERVER_ADDRESS", "203.0.113.1");
  SetGlobalValue("MESSAGING", "CURRENT_SERVER_ADDRESS", "198.51.100.2");
  EXPECT_EQ(CreateServerByName("LAB")->GetHostName(), "198.51.100.2");
  // The move is written back to the stored entry and does not only change the connection that was
  // created.
  EXPECT_EQ(shared_->GetSharedStorage()->ReadString("SERVERS\\LAB", "HOSTNAME", ""), "198.51.100.2");
}

// A reset with the pool closed leaves no connection behind, and the next
// send of a group tests its servers again.
TEST_F(ConnectionManager, AResetClosesThePoolAndTheNextSendTestsAgain) {
  OnLan();
  TPeer peer(PeerDir("a"));
  AddServer("LAB", "127.0.0.1", peer.Port());
  AddGroup("SITE", "LAB");
  // Each send asks the manager for the connection again, so whatever is reused between sends comes
  // from the caches and the socket pool and not from an object the test holds.
  auto send = [&] {
    std::string reply;
    GetConnectionManager()->GetConnection("SITE")->SendHL7("MSH|1", mtORU_W, reply);
    EXPECT_EQ(reply, "REPLY:MSH|1");
  };
  send();
  send();
  // One ALIVE request for two messages: the second send relied on the online state found by the
  // first.
  EXPECT_EQ(peer.Paths(), (std::vector<std::string>{"/hl7/admin?METHOD=ALIVE", "/hl7/", "/hl7/"}));
  // The two sends shared one kept connection.
  auto requests = peer.Requests();
  EXPECT_EQ(requests[1].Connection, requests[2].Connection);
  EXPECT_GT(GetSocketPool()->GetIdleCount(), 0);
  // The argument true closes the pool as well, hence no idle and no active connections afterwards.
  ResetConnectionManager(true);
  EXPECT_EQ(GetSocketPool()->GetIdleCount(), 0);
  EXPECT_EQ(GetSocketPool()->GetActiveCount(), 0);
  send();
  // Three requests came before the reset and two after it: a new ALIVE at index 3 and the message
  // at index 4, on a connection other than the earlier one.
  EXPECT_EQ(peer.Paths().size(), 5u);
  EXPECT_EQ(peer.Paths()[3], "/hl7/admin?METHOD=ALIVE");
  EXPECT_NE(peer.Requests()[4].Connection, requests[2].Connection);
}

TEST_F(ConnectionManager, AGroupWithoutAnOnlineServerRefusesWritesAndClearsTheCaches) {
  AddServer("DEAD", "127.0.0.1", 9);
  AddGroup("SITE", "DEAD");
  // Asking for the group already looks for an online server, so the cache has an entry before
  // anything is sent.
  Ref<IHL7Connect> group = GetConnectionManager()->GetConnection("SITE");
  EXPECT_FALSE(GroupServerCacheEntries().empty());
  std::string reply;
  EXPECT_EQ(ErrorOf([&] { group->SendHL7("MSH|1", mtORU_W, reply); }), "Server connection failed (Write)");
  // The failed write empties the cache, so a later attempt looks for a server again instead of
  // repeating the remembered failure.
  EXPECT_TRUE(GroupServerCacheEntries().empty());
  // Host settings belong to a single server; a group connection refuses them.
  EXPECT_EQ(ErrorOf([&] { group->SetHostName("x"); }), "Should not set this here (THL7Connect)");
}

// Many threads asking for connections and online states at once (run
// under ThreadSanitizer too).
TEST_F(ConnectionManager, ThreadsAskForConnectionsAndOnlineStatesTogether) {
  TPeer peer(PeerDir("a"));
  AddServer("LAB", "127.0.0.1", peer.Port());
  AddServer("DEAD", "127.0.0.1", 9);
  AddGroup("SITE", "DEAD,LAB");
  // The threads only count failures, and the one expectation is checked after all of them have
  // ended.
  std::atomic<int> failures{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < 8; ++t)
    threads.emplace_back([&, t] {
      for (int i = 0; i < 10; ++i) {
        try {
          // Odd threads go through the group and even ones straight to the server. Both must end
          // at LAB, because the group has to pass over DEAD.
          Ref<IHL7Connect> c = GetConnectionManager()->GetConnection(t % 2 ? "SITE" : "LAB");
          if (c->GetServerName() != "LAB") ++failures;
          if (!IsServerOnline("LAB") || IsServerOnline("DEAD")) ++failures;
          // One thread empties the caches halfway through, while the others are reading and
          // filling them.
          if (i == 5 && t == 0) ClearOnlineCache();
        } catch (const std::exception&) {
          // An exception that left the thread function would end the whole test program, so it is
          // counted here instead.
          ++failures;
        }
      }
    });
  // Joining comes before the count is read, and before the locals that the threads use by
  // reference go out of scope.
  for (auto& t : threads) t.join();
  EXPECT_EQ(failures.load(), 0);
}

}  // namespace
}  // namespace qv

namespace qv {
namespace {

// A combo's message reaches the default server over HTTP once this library
// has installed its transport; the reply takes the message's place.
TEST_F(ConnectionManager, ACombosMessageGoesToTheNamedServer) {
  OnLan();
  test::TPeer peer(PeerDir("a"));
  AddServer("LAB", "127.0.0.1", peer.Port());
  SetGlobalValue("GENERAL", "SERVER", "LAB");
  const std::string query = "MSH|^~\\&|A|B|||20240101||MFQ^M03|Q1|P|2.3.1\rQRD|||||||||CHILDREN\r";
  const std::string answer = "MSH|^~\\&|SRV|SITE|||20240101||MFR^M03|R1|P|2.3.1\rMSA|AA|Q1\r";
  // The reply is the fifth part of the rule and contains bars itself. Its carriage returns and
  // backslash are written as escapes, which the peer turns back into the text held in answer.
  peer.SetRules({"/hl7/|200|application/hl7|0|" +
                 std::string("MSH|^~\\\\&|SRV|SITE|||20240101||MFR^M03|R1|P|2.3.1\\rMSA|AA|Q1\\r")});
  THL7Combo combo;
  combo.SetMessageText(query);
  std::string reply;
  // The name default leads to LAB through the GENERAL/SERVER value set above.
  combo.Send(mtMASTER, "default", reply);
  EXPECT_EQ(reply, answer);
  EXPECT_EQ(combo.GetMessageText(), answer);
  // The peer received the original query, although the combo's own text has been replaced by the
  // answer since.
  EXPECT_EQ(peer.Requests().back().Body, query);
  EXPECT_EQ(peer.Requests().back().Path, "/hl7/");
}

}  // namespace
}  // namespace qv

#include "config/auto_upgrade.h"

namespace qv {
namespace {

// Shows both ways an upgrade request travels: an administration request carries its parameters in
// the path, while the version query is an HL7 message posted to /hl7/.
TEST_F(ConnectionManager, TheUpgradesAdministrationRequestsReachTheDefaultServer) {
  OnLan();
  test::TPeer peer(PeerDir("a"));
  AddServer("LAB", "127.0.0.1", peer.Port());
  SetGlobalValue("GENERAL", "SERVER", "LAB");
  EXPECT_EQ(GetUpgradeRequests()->SendAdminRequest("METHOD=CLIENT_DOWNLOAD&CLIENTNAME=x", mtORU_W), "REPLY:Quorvane");
  EXPECT_EQ(peer.Paths().back(), "/hl7/admin?METHOD=CLIENT_DOWNLOAD&CLIENTNAME=x");
  // The version record is a remote call to the same server.
  peer.SetRules({"/hl7/|200|application/hl7|0|MSH|^~\\&|S|S|||20240101||TBR|1|P|2.3.1\\rMSA|AA|1\\r"
                 "QAK|Q|OK\\rRDF|2\\rRDT|4.2|20240101\\r"});
  // The reply declares two columns and carries a single RDT row, so the result is one row of two
  // strings.
  EXPECT_EQ(GetUpgradeRequests()->GetClientVersion("x", daDOZ_A),
            (std::vector<std::vector<std::string>>{{"4.2", "20240101"}}));
  // The procedure name and the client name are looked for in the body of the request, since the
  // canned reply would come back whatever was asked.
  EXPECT_NE(peer.Requests().back().Body.find("SPR|CLIENTS||Client_Version^^L|ClientName^x"), std::string::npos);
}

}  // namespace
}  // namespace qv
