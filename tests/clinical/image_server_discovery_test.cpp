// Image-server discovery against a UDP responder and HTTP identity servers
// on 127.0.0.1: the knock goes to loopback instead of the broadcast address.
#include "clinical/image_server_discovery.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <regex>

#include "util/encoders.h"
#include "util/http_get.h"
#include "util/python_http_server.h"
#include "util/python_peer.h"

namespace qv {
namespace {

namespace fs = std::filesystem;

// Discovery sends a UDP knock, parses each answer into an address, port and description, and asks
// the servers found for their identity over HTTP. It then settles on a server: the remembered one,
// a sole answer, the chooser's pick, or a typed address when nobody answered. The Discovery
// fixture supplies the responder, two HTTP servers and both dialogs, whose replies are fields that
// a test sets before it calls Discover. Respond has to come first, because it starts the peer
// whose port is knocked on and aims the knock at loopback.
TEST(DiscoveryAnswer, AddressPortAndDescription) {
  struct Case {
    std::string text;
    std::string ip;
    int32_t port;
    std::string description;
  } cases[] = {
      {"0.0.0.0:8080 Ward 3", "10.1.2.3", 8080, "Ward 3"},
      {"10.1.2.3", "10.1.2.3", 4711, ""},
      {"10.1.2.9:80", "10.1.2.9", 80, ""},
      {"10.1.2.9:x Radiology", "10.1.2.9", 4711, "Radiology"},
      {"10.1.2.9: ", "10.1.2.9", 4711, ""},
      {"", "", 4711, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    Ref<IServerDiscovery> d = ParseDiscoveryAnswer(c.text, "10.1.2.3", 4711);
    EXPECT_EQ(d->GetIP(), c.ip);
    EXPECT_EQ(d->GetPort(), c.port);
    EXPECT_EQ(d->GetDescription(), c.description);
  }
}

TEST(DiscoveryKnock, SixtyFiveBytesOfNonceAndProof) {
  const std::string knock = BuildDiscoveryKnock("46384.5", "tapwiretapsol");
  // 32 hex digits, one space and 32 more make 65.
  ASSERT_EQ(knock.size(), 65u);
  EXPECT_TRUE(std::regex_match(knock, std::regex("[0-9A-F]{32} [0-9A-F]{32}")));
  const std::string nonce = knock.substr(0, 32);
  std::string upper;
  // The cast matters because toupper is undefined for a negative char value.
  for (char c : MD5Hex("46384.5")) upper += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  EXPECT_EQ(nonce, upper);
  std::string proof;
  // The proof hashes the nonce in upper case, exactly as sent, followed by the tag. Hashing the
  // lower-case digest would give a different proof.
  for (char c : MD5Hex(nonce + "tapwiretapsol")) proof += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  EXPECT_EQ(knock.substr(33), proof);
  // The client's own knock is of the same form, whatever tag it is given.
  TebDiscoveryClient client(kImageDiscoveryPort, "tapwiretapsol");
  EXPECT_TRUE(std::regex_match(client.BuildRequest("ignored"), std::regex("[0-9A-F]{32} [0-9A-F]{32}")));
}

class Discovery : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process ID in the name keeps test processes that run at the same time out of each
    // other's files.
    dir = fs::temp_directory_path() / ("qv_discovery_" + std::to_string(getpid()));
    fs::create_directories(dir);
    log = dir / "knocks.log";
    for (int i = 0; i < 2; ++i) {
      http.push_back(std::make_unique<test::TPythonHttpServer>(dir / ("routes" + std::to_string(i) + ".json")));
      // The skip leaves SetUp at once, yet TearDown still runs, so it has to cope with fewer than
      // two servers and no responder.
      if (!http.back()->Running()) GTEST_SKIP() << "python3 is not available";
    }
    // Server 0 names itself and server 1 answers with an empty identity, which lets a test see
    // what the chooser shows when there is no name.
    http[0]->SetRoutes({{"/rest/images/serverid", {200, "Ward 3 server"}}});
    http[1]->SetRoutes({{"/rest/images/serverid", {200, ""}}});
    // Both dialogs read the fixture's fields when they are called, so a test can change the
    // replies between two searches.
    SetImageServerDialogs({[this](const std::vector<TServerChoiceRow>& rows, bool& remember) {
                             shownRows = rows;
                             ++chooserShown;
                             remember = tickRemember;
                             return choose;
                           },
                           [this](std::string& ip, std::string& port) {
                             ++hostAsked;
                             ip = typedIP;
                             port = typedPort;
                             return typedOK;
                           }});
  }
  void TearDown() override {
    // The dialogs capture this fixture, so they must be removed before it is destroyed. They and
    // the knock target outlive a single test.
    SetImageServerDialogs({});
    SetDiscoveryKnockTarget("255.255.255.255", 2000);
    responder.reset();
    http.clear();
    // With an error code the removal reports failure instead of throwing, so a leftover file does
    // not fail the test.
    std::error_code ec;
    fs::remove_all(dir, ec);
  }
  // "{0}" and "{1}" in an answer stand for the HTTP servers' ports.
  void Respond(std::vector<std::string> answers, const std::string& tag = kDefaultDiscoveryTag) {
    for (std::string& a : answers)
      for (int i = 0; i < 2; ++i) {
        const std::string key = "{" + std::to_string(i) + "}";
        // The 3 is the length of a key such as "{0}". The loop ends because the port number put in
        // its place contains no key.
        for (size_t at; (at = a.find(key)) != std::string::npos;) a.replace(at, 3, std::to_string(http[i]->Port()));
      }
    std::vector<std::string> args{std::string(QV_SOURCE_DIR) + "/tests/clinical/image_server_peer.py", tag,
                                  log.string()};
    args.insert(args.end(), answers.begin(), answers.end());
    // The old peer is ended first. Assignment alone would start the new one while the old still
    // ran, with both given the same log.
    responder.reset();
    responder = std::make_unique<TPythonPeer>(args);
    SetDiscoveryKnockTarget("127.0.0.1", 400);
  }
  // The log has one line for each knock, beginning with the peer's verdict, "OK " or "BAD ". It is
  // read afresh on each call, so counts include earlier searches.
  std::vector<std::string> Knocks() {
    std::vector<std::string> lines;
    std::ifstream in(log);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }
  std::string Entry(int i) { return "127.0.0.1:" + std::to_string(http[i]->Port()); }
  int32_t Port(int i) { return http[i]->Port(); }

  fs::path dir, log;
  std::vector<std::unique_ptr<test::TPythonHttpServer>> http;
  std::unique_ptr<TPythonPeer> responder;
  std::vector<TServerChoiceRow> shownRows;
  int chooserShown = 0, hostAsked = 0;
  int32_t choose = 0;
  bool tickRemember = true;
  std::string typedIP, typedPort;
  // By default the address dialog is cancelled, so a search that finds nobody returns false unless
  // the test types an address.
  bool typedOK = false;
};

TEST_F(Discovery, TheClientKnocksWithTheTagAndCollectsAnswersInOrder) {
  Respond({"0.0.0.0:8080 Ward 3", "10.1.2.4:81 B", "10.1.2.4"});
  TServerDiscoveryList answers;
  MakeRef<TebDiscoveryClient>(responder->Port(), kDefaultDiscoveryTag)->Discover(answers);
  ASSERT_EQ(Knocks().size(), 1u);
  EXPECT_EQ(Knocks()[0].substr(0, 3), "OK ");
  // Three characters of verdict come before the 65 of the knock.
  EXPECT_EQ(Knocks()[0].size(), 3u + 65u);
  ASSERT_EQ(answers.size(), 3u);
  EXPECT_EQ(answers[0]->GetIP(), "127.0.0.1");
  EXPECT_EQ(answers[0]->GetPort(), 8080);
  EXPECT_EQ(answers[0]->GetDescription(), "Ward 3");
  EXPECT_EQ(answers[1]->GetIP(), "10.1.2.4");
  // The third answer names no port, so it takes the port that was knocked on.
  EXPECT_EQ(answers[2]->GetPort(), responder->Port());
}

TEST_F(Discovery, AWrongTagGetsNoAnswerAndTheTypedAddressIsUsed) {
  Respond({"0.0.0.0:8080 Ward 3"}, "another tag");
  TebImageServerDiscoverer d;
  typedIP = " 10. 1. 2.  3";
  typedPort = " 8088 ";
  typedOK = true;
  EXPECT_TRUE(d.Discover(responder->Port(), 0));
  EXPECT_EQ(Knocks()[0].substr(0, 4), "BAD ");
  EXPECT_EQ(hostAsked, 1);
  // Blanks are dropped inside the typed address as well as around it.
  EXPECT_EQ(d.GetServerIP(), "10.1.2.3");
  EXPECT_EQ(d.GetServerPort(), 8088);
  // A typed server has no discovery answer behind it and is not remembered.
  EXPECT_FALSE(d.GetDiscovery());
  EXPECT_EQ(d.GetRememberedServerIP(), "");
  // Cancel leaves no server.
  typedOK = false;
  // This search must also drop the address typed for the previous one, as the next check shows.
  EXPECT_FALSE(d.Discover(responder->Port(), 1));
  EXPECT_EQ(d.GetServerIP(), "");
}

TEST_F(Discovery, OneAnswerWithoutRememberIsUsedAtOnceAndModeZeroThenSendsNothing) {
  Respond({"0.0.0.0:{0} Ward 3"});
  TebImageServerDiscoverer d;
  d.SetRememberServer(false);
  EXPECT_TRUE(d.Discover(responder->Port(), 0));
  EXPECT_EQ(chooserShown, 0);
  EXPECT_EQ(hostAsked, 0);
  EXPECT_EQ(d.GetServerIP(), "127.0.0.1");
  EXPECT_EQ(d.GetServerPort(), Port(0));
  // The server found is stored as the remembered one even though the remember flag is off.
  EXPECT_EQ(d.GetRememberedServerIP(), "127.0.0.1");
  EXPECT_EQ(d.GetRememberedServerPort(), Port(0));
  EXPECT_EQ(d.GetDiscovery()->GetDescription(), "Ward 3");
  EXPECT_EQ(d.GetBaseURL(), "http://" + Entry(0));
  // The display name uses the identity fetched over HTTP, "Ward 3 server", while the description
  // above is the text of the UDP answer.
  EXPECT_EQ(d.GetDisplayName(), "Ward 3 server (" + Entry(0) + ")");
  // Mode 0 keeps the server already found, so the knock count stays at 1.
  EXPECT_TRUE(d.Discover(responder->Port(), 0));
  EXPECT_EQ(Knocks().size(), 1u);
  // Mode 2 always lets the user choose, even among one.
  EXPECT_TRUE(d.Discover(responder->Port(), 2));
  EXPECT_EQ(Knocks().size(), 2u);
  EXPECT_EQ(chooserShown, 1);
}

TEST_F(Discovery, TwoAnswersForOneServerMakeOneRow) {
  // A and B name the same address and port, so three answers make two rows.
  Respond({"127.0.0.1:{0} A", "127.0.0.1:{0} B", "127.0.0.1:{1} C"});
  TebImageServerDiscoverer d;
  d.SetRememberServer(false);
  choose = 0;
  ASSERT_TRUE(d.Discover(responder->Port(), 1));
  ASSERT_EQ(shownRows.size(), 2u);
  // Sorted as text; the empty identity shows the address and "--".
  const bool firstIsZero = Entry(0) < Entry(1);
  const TServerChoiceRow& zero = shownRows[firstIsZero ? 0 : 1];
  const TServerChoiceRow& one = shownRows[firstIsZero ? 1 : 0];
  EXPECT_EQ(zero.Caption, "Ward 3 server");
  EXPECT_EQ(zero.IP, "127.0.0.1");
  EXPECT_EQ(zero.Port, std::to_string(Port(0)));
  EXPECT_EQ(one.Caption, "127.0.0.1");
  EXPECT_EQ(one.IP, "--");
  // Row 0 is chosen. If that is server 0, the description is A, so the first of the duplicate
  // answers is the one kept.
  EXPECT_EQ(d.GetDiscovery()->GetDescription(), firstIsZero ? "A" : "C");
  // The flag was off before the search; the tick in the chooser turned it on.
  EXPECT_TRUE(d.GetRememberServer());
}

TEST_F(Discovery, TheRememberedServerIsTakenWithoutAskingOtherwiseTheChooserDecides) {
  Respond({"127.0.0.1:{1} second", "127.0.0.1:{0} first"});
  TebImageServerDiscoverer d;
  d.SetRememberServer(true);
  d.SetRememberedServerIP("127.0.0.1");
  // The remembered server matches the second answer, so the order of arrival does not decide.
  d.SetRememberedServerPort(Port(0));
  ASSERT_TRUE(d.Discover(responder->Port(), 1));
  EXPECT_EQ(chooserShown, 0);
  EXPECT_EQ(d.GetServerPort(), Port(0));
  // This address is not among the answers, so the chooser opens, and choosing 1 takes the row
  // whose entry sorts later.
  d.SetRememberedServerIP("10.9.9.9");
  tickRemember = false;
  choose = 1;
  ASSERT_TRUE(d.Discover(responder->Port(), 1));
  EXPECT_EQ(chooserShown, 1);
  EXPECT_FALSE(d.GetRememberServer());
  EXPECT_EQ(d.GetServerPort(), Entry(0) < Entry(1) ? Port(1) : Port(0));
  // The pick is stored although the remember box was left unticked.
  EXPECT_EQ(d.GetRememberedServerPort(), d.GetServerPort());
}

TEST_F(Discovery, AFailedIdentityRequestEndsTheSearchWithoutAServer) {
  // The second entry's port serves nothing that answers the identity.
  http[1]->SetRoutes({{"/rest/images/serverid", {500, "broken"}}});
  Respond({"127.0.0.1:{0} A", "127.0.0.1:{1} B"});
  TebImageServerDiscoverer d;
  // One failing identity ends the whole search, even though the other server answers properly.
  EXPECT_THROW(d.Discover(responder->Port(), 1), EHttpError);
  EXPECT_EQ(d.GetServerIP(), "");
  EXPECT_FALSE(d.GetDiscovery());
}

TEST_F(Discovery, ANewSearchForgetsTheServerOfTheLastOne) {
  Respond({"127.0.0.1:{0} A"});
  TebImageServerDiscoverer d;
  ASSERT_TRUE(d.Discover(responder->Port(), 0));
  // The new peer has no answers to give, so the search falls through to the address dialog, which
  // is cancelled by default.
  Respond({});
  EXPECT_FALSE(d.Discover(responder->Port(), 1));
  EXPECT_EQ(hostAsked, 1);
  EXPECT_FALSE(d.GetDiscovery());
  EXPECT_EQ(d.GetServerIP(), "");
  // The remembered choice stays for the next time.
  EXPECT_EQ(d.GetRememberedServerPort(), Port(0));
}

TEST(ImageServerDiscoverer, OnePerProcess) {
  EXPECT_EQ(GetImageServerDiscoverer().get(), GetImageServerDiscoverer().get());
}

}  // namespace
}  // namespace qv
