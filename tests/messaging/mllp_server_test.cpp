#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "hl7/hl7_combo_base.h"
#include "hl7/hl7_datetime.h"
#include "messaging/connection_manager.h"
#include "messaging/http_server.h"
#include "messaging/mllp_server.h"
#include "messaging/mllp_test_support.h"
#include "messaging/socket_pool.h"
#include "util/exceptions.h"

namespace qv::test {
namespace {

class MllpTest : public MessagingTest {
 protected:
  // An MLLP entry over etNone with a key (none when key is empty).
  Ref<IHL7Connect> LlpServer(const std::string& name, int port, const std::string& key = "server key") {
    AddServer(name, "127.0.0.1", port, "etNone", "", "TIdHL7Server");
    shared_->GetSharedStorage()->WriteString("SERVERS\\" + name, "KEY", key);
    shared_->GetSharedStorage()->UpdateFile();
    return CreateServerByName(name);
  }
  static TIdHL7Server& Llp(const Ref<IHL7Connect>& c) { return dynamic_cast<TIdHL7Server&>(*c->GetImplementor()); }
};

template <class E>
std::string ErrorOf(const std::function<void()>& f) {
  try {
    f();
  } catch (const E& e) {
    return e.what();
  }
  return "<no error>";
}

// A send to a peer that never answers is ended, well before its 30 s reply
// time-out, by the disconnect made a moment after it took its connection;
// the pool holds nothing afterwards.
void ExpectTheDisconnectEndsAWaitingSend(IHL7Connect& server, void (ISocketPool::*disconnect)()) {
  std::thread cutter([disconnect] {
    Ref<ISocketPool> pool = GetSocketPool();
    for (int i = 0; i < 200 && pool->GetActiveCount() == 0; ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    ((*pool).*disconnect)();
  });
  const auto start = std::chrono::steady_clock::now();
  std::string reply;
  EXPECT_EQ(ErrorOf<EHL7CommunicationError>([&] { server.SendHL7(kOru, daDOZ_A, reply); }),
            "Connection Refused from Server");
  cutter.join();
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
  EXPECT_EQ(GetSocketPool()->GetActiveCount(), 0);
  EXPECT_EQ(GetSocketPool()->GetIdleCount(), 0);
}

TEST_F(MllpTest, AResultSentToAnMllpPeerIsAcknowledgedAndMarksTheServerOnLine) {
  TMllpPeer peer(PeerDir("hl7"));
  ASSERT_GT(peer.Port(), 0);
  Ref<IHL7Connect> server = LlpServer("LAB", peer.Port());
  std::string reply;
  server->SendHL7(kOru, mtORU_W, reply);

  THL7ComboBase ack;
  ack.SetMessageText(reply);
  EXPECT_NO_THROW(ack.CheckReply());
  EXPECT_NE(reply.find("MSA|AA|MSG0001"), std::string::npos) << reply;
  ASSERT_EQ(peer.Messages().size(), 1u);
  EXPECT_NE(peer.Messages()[0].find("ORU^R01"), std::string::npos);
  bool online = false;
  for (const std::string& e : OnlineStatusCacheEntries()) online |= e.rfind("LAB=Y_", 0) == 0;
  EXPECT_TRUE(online);
  EXPECT_EQ(server->GetSummaryFrameName(), "TfraIdHL7ServerSummary");
}

class TStatusTexts : public TebInterfacedObject, public IStatusListener {
 public:
  void GlyphChanged(const std::string&, int32_t, int32_t) override {}
  void TextChanged(const std::string& text, int32_t) override { texts.push_back(text); }
  void EventSignalled(int32_t, const std::string&, int32_t, int32_t) override {}
  std::vector<std::string> texts;
};

TEST_F(MllpTest, ASendShowsTheSameStatusTextWhateverTheEngine) {
  TRawListener listener([](const std::string&) { return FramedAck(); });
  Ref<IHL7Connect> server = LlpServer("LAB", listener.Port());  // the etNone engine
  auto status = MakeRef<TStatusTexts>();
  shared_->GetStatusManager()->AddListener(status.get());
  std::string reply;
  server->SendHL7(kOru, daDOZ_A, reply);
  shared_->GetStatusManager()->RemoveListener(status.get());
  EXPECT_NE(std::find(status->texts.begin(), status->texts.end(), "PGP Encrypted"), status->texts.end());
  EXPECT_EQ(std::find(status->texts.begin(), status->texts.end(), "None Encrypted"), status->texts.end());
}

// The mark of each answered send carries the clock's second: sends within
// one second mark it alike, and the next second, or a step back, is seen.
TEST_F(MllpTest, EachAnsweredSendMarksTheServerOnLineAtTheClocksSecond) {
  TRawListener listener([](const std::string&) { return FramedAck(); });
  Ref<IHL7Connect> server = LlpServer("LAB", listener.Port());
  TDateTime now = 0;
  SetOnlineClock([&now] { return now; });
  const TDateTime base = EncodeDate(2026, 12, 27) + EncodeTime(10, 0, 0, 0);
  struct Case {
    int second, msec;
  } cases[] = {{0, 0}, {0, 999}, {1, 0}, {1, 500}, {59, 999}, {60, 0}, {0, 10}};
  for (const Case& c : cases) {
    now = base + EncodeTime(0, c.second / 60, c.second % 60, c.msec);
    std::string reply;
    server->SendHL7(kOru, daDOZ_A, reply);
    const std::string expected = "LAB=Y_" + DateTimeToHL7TS(5, true, now);
    const auto entries = OnlineStatusCacheEntries();
    EXPECT_NE(std::find(entries.begin(), entries.end(), expected), entries.end())
        << c.second << "." << c.msec << ": " << (entries.empty() ? "" : entries[0]);
  }
  SetOnlineClock({});  // before now goes
}

// With the system's clock the mark is the second of the send with its zone,
// and a send in a later second marks that second.
TEST_F(MllpTest, WithTheSystemClockEachSendMarksItsOwnSecond) {
  TRawListener listener([](const std::string&) { return FramedAck(); });
  Ref<IHL7Connect> server = LlpServer("LAB", listener.Port());
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    const std::string before = NowAsHL7TS(5, true);
    std::string reply;
    server->SendHL7(kOru, daDOZ_A, reply);
    const std::string after = NowAsHL7TS(5, true);
    std::string mark;
    for (const std::string& e : OnlineStatusCacheEntries())
      if (e.rfind("LAB=Y_", 0) == 0) mark = e.substr(6);
    EXPECT_GE(mark, before);
    EXPECT_LE(mark, after);
    while (NowAsHL7TS(5, true) == after) std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

// Sends within one second share the mark without writing it again; a mark
// the cache lost meanwhile is made anew by the next send, even within that
// second.
TEST_F(MllpTest, ASendInTheSameSecondMarksAgainWhatTheCacheLost) {
  TRawListener listener([](const std::string&) { return FramedAck(); });
  Ref<IHL7Connect> server = LlpServer("LAB", listener.Port());
  const auto marked = [] {
    for (const std::string& e : OnlineStatusCacheEntries())
      if (e.rfind("LAB=Y_", 0) == 0) return true;
    return false;
  };
  for (int round = 0; round < 3; ++round) {
    SCOPED_TRACE(round);
    // Early in a second, so that the steps share it.
    while (std::chrono::system_clock::now().time_since_epoch() % std::chrono::seconds(1) >
           std::chrono::milliseconds(300))
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::string reply;
    server->SendHL7(kOru, daDOZ_A, reply);
    server->SendHL7(kOru, daDOZ_A, reply);
    ASSERT_TRUE(marked());
    ClearOnlineCache();
    ASSERT_FALSE(marked());
    server->SendHL7(kOru, daDOZ_A, reply);
    EXPECT_TRUE(marked());
  }
}

TEST_F(MllpTest, ThreeSendsTravelFramedOverOneConnectionUntilThePoolIsReset) {
  TRawListener listener([](const std::string&) { return FramedAck(); });
  Ref<IHL7Connect> server = LlpServer("LAB", listener.Port());
  std::string reply;
  for (int i = 0; i < 3; ++i) server->SendHL7(kOru, daDOZ_A, reply);
  EXPECT_EQ(listener.Connections(), 1);
  const std::string frame = TMllpClient::Frame(kOru);
  EXPECT_EQ(listener.Received(), frame + frame + frame);
  EXPECT_EQ(listener.Received().front(), '\x0b');
  EXPECT_EQ(listener.Received().substr(listener.Received().size() - 2), "\x1c\r");

  // A reset cuts the pooled connection: the next send connects again.
  ResetConnectionManager(true);
  CreateServerByName("LAB")->SendHL7(kOru, daDOZ_A, reply);
  EXPECT_EQ(listener.Connections(), 2);
}

// A message far larger than one write takes (the frame's parts go out
// piecewise) arrives whole and framed, and its reply is read.
TEST_F(MllpTest, AMessageOfSeveralMegabytesTravelsWholeInOneFrame) {
  TRawListener listener([](const std::string&) { return FramedAck(); });
  Ref<IHL7Connect> server = LlpServer("LAB", listener.Port());
  std::string big = kOru;
  for (int i = 0; big.size() < (6u << 20); ++i) big += "OBX|" + std::to_string(i) + "|ST|X^Y||" + std::string(200, 'v') + "\r";
  std::string reply;
  server->SendHL7(big, daDOZ_A, reply);
  EXPECT_NE(reply.find("MSA|AA|MSG0001"), std::string::npos) << reply;
  const std::string received = listener.Received();
  ASSERT_EQ(received.size(), big.size() + 3);
  EXPECT_TRUE(received == TMllpClient::Frame(big));
}

// Ten senders to one server keep their ten connections between sends: the
// pool gives each back its own rather than closing all but a few.
// Senders that reach a new entry at the same moment share the one engine it
// makes; an engine the entry gave up for a new encryption type still serves
// a send that took it before.
TEST_F(MllpTest, SendersArrivingAtOnceShareTheEntrysEngine) {
  for (int round = 0; round < 30; ++round) {
    SCOPED_TRACE(round);
    Ref<IHL7Connect> server = LlpServer("LAB" + std::to_string(round), 1);
    TIdHL7Server& entry = Llp(server);
    std::atomic<int> ready{0};
    std::vector<IEncryptionEngine*> seen(10, nullptr);
    std::vector<std::thread> threads;
    for (int t = 0; t < 10; ++t)
      threads.emplace_back([&, t] {
        ready.fetch_add(1);
        while (ready.load() < 10) {
        }
        seen[t] = entry.Engine().get();
      });
    for (auto& th : threads) th.join();
    for (IEncryptionEngine* e : seen) ASSERT_EQ(e, seen[0]);
    IEncryptionEngine& before = entry.KeptEngine();
    entry.SetEncryptionType(etNone);
    std::string cipher;
    EXPECT_EQ(before.EncryptedAndSigned("MSH|", "k", "s", cipher), "MSH|");
    EXPECT_NE(&entry.KeptEngine(), &before);
  }
}

// Replies of every length, one after the other on one thread and one
// entry, each read back as the peer sent it: a long one after short ones,
// short ones after it, and a refused send between them leaves nothing of an
// earlier reply in the next.
TEST_F(MllpTest, EachReplyReadsAsSentWhateverTheRepliesBeforeIt) {
  const std::vector<size_t> sizes = {10, 200, 100000, 5, 70000, 0, 300, 3000000, 12};
  size_t next = 0;
  TRawListener listener([&](const std::string&) {
    const size_t n = sizes[next++];
    if (n == 0) return std::string("\x0b") + "partial\x1cX";  // a broken frame: the send is refused
    return std::string("\x0b") + std::string(n, static_cast<char>('a' + next)) + "\x1c\r";
  });
  Ref<IHL7Connect> server = LlpServer("LAB", listener.Port());
  for (size_t i = 0; i < sizes.size(); ++i) {
    SCOPED_TRACE(i);
    std::string reply = "left from the caller";
    if (sizes[i] == 0) {
      EXPECT_ANY_THROW(server->SendHL7(kOru, daDOZ_A, reply));
      continue;
    }
    server->SendHL7(kOru, daDOZ_A, reply);
    EXPECT_EQ(reply, std::string(sizes[i], static_cast<char>('a' + i + 1)));
  }
}

TEST_F(MllpTest, TenSendersToOneServerKeepTheirConnections) {
  TRawListener listener([](const std::string&) { return FramedAck(); });
  Ref<ISocketPool> pool = GetSocketPool();
  pool->DisconnectAll();
  for (int round = 0; round < 2; ++round) {
    std::vector<std::shared_ptr<TMllpClient>> taken;
    for (int i = 0; i < 10; ++i) {
      taken.push_back(pool->TakeLLP("LAB"));
      if (!taken.back()->Connected()) taken.back()->Start("127.0.0.1", listener.Port(), 6000);
      ASSERT_TRUE(taken.back()->LeftConnected());
    }
    for (auto& c : taken) pool->GiveBackLLP("LAB", std::move(c));
    EXPECT_EQ(pool->GetIdleCount(), 10);
  }
  // The listener counts a connection when it accepts it, a moment later.
  for (int i = 0; i < 200 && listener.Connections() < 10; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_EQ(listener.Connections(), 10);
  pool->DisconnectAll();
}

// A kept connection that the peer closed, or sent a frame on that nothing
// asked for, while it was idle in the pool is not used for the next send:
// that send connects anew and reads its own reply.
TEST_F(MllpTest, AKeptConnectionSpoiledWhileIdleIsReplacedBeforeTheNextSend) {
  TMllpPeer peer(PeerDir("hl7"));
  Ref<IHL7Connect> server = LlpServer("LAB", peer.Port());
  int connections = 0;
  for (const char* mode : {"AA-close", "AA-stray"}) {
    SCOPED_TRACE(mode);
    peer.SetMode(mode);
    std::string reply;
    server->SendHL7(kOru, daDOZ_A, reply);
    EXPECT_NE(reply.find("MSA|AA|MSG0001"), std::string::npos) << reply;
    EXPECT_EQ(peer.Connections(), ++connections);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));  // the peer spoils it meanwhile

    peer.SetMode("AA");
    server->SendHL7(kOru, daDOZ_A, reply);
    EXPECT_NE(reply.find("MSA|AA|MSG0001"), std::string::npos) << reply;
    EXPECT_EQ(reply.find("STRAY"), std::string::npos) << reply;
    EXPECT_EQ(peer.Connections(), ++connections);
    ResetConnectionManager(true);
  }
}

TEST_F(MllpTest, AnEntryWithoutAKeyIsRefusedBeforeAnyConnection) {
  TRawListener listener([](const std::string&) { return FramedAck(); });
  Ref<IHL7Connect> server = LlpServer("LAB", listener.Port(), "");
  std::string reply;
  EXPECT_NE(ErrorOf<std::exception>([&] { server->SendHL7(kOru, daDOZ_A, reply); }).find("No Server Key"),
            std::string::npos);
  EXPECT_EQ(reply, "Disconnected during Send");
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_EQ(listener.Connections(), 0);
}

TEST_F(MllpTest, APeerThatNeverAnswersOrClosesIsAConnectionRefused) {
  TMllpPeer peer(PeerDir("hl7"));
  Ref<IHL7Connect> server = LlpServer("LAB", peer.Port());
  Llp(server).SetReplyTimeout(300);
  for (const char* mode : {"silent", "close"}) {
    SCOPED_TRACE(mode);
    peer.SetMode(mode);
    std::string reply;
    EXPECT_EQ(ErrorOf<EHL7CommunicationError>([&] { server->SendHL7(kOru, daDOZ_A, reply); }),
              "Connection Refused from Server");
    EXPECT_EQ(reply, "Disconnected during Send");
  }
  // The connection that failed is not kept: the next send connects anew.
  peer.SetMode("AA");
  std::string reply;
  server->SendHL7(kOru, daDOZ_A, reply);
  EXPECT_NE(reply.find("MSA|AA"), std::string::npos);
  EXPECT_EQ(peer.Connections(), 3);
}

TEST_F(MllpTest, DisconnectingThePoolEndsASendThatWaitsForItsReply) {
  TMllpPeer peer(PeerDir("hl7"));
  peer.SetMode("silent");
  Ref<IHL7Connect> server = LlpServer("LAB", peer.Port());
  ExpectTheDisconnectEndsAWaitingSend(*server, &ISocketPool::DisconnectAll);
}

// A sender keeps its connection for its next send; a disconnect of the pool
// still ends that connection's send under way, frees it when idle (all) or
// leaves it (active only), and the next send connects anew where it ended.
TEST_F(MllpTest, ASendersKeptConnectionAnswersToEveryDisconnect) {
  TMllpPeer peer(PeerDir("hl7"));
  Ref<IHL7Connect> server = LlpServer("LAB", peer.Port());
  Ref<ISocketPool> pool = GetSocketPool();
  int connections = 0;
  auto sendsAcknowledged = [&](int expectedConnections) {
    std::string reply;
    server->SendHL7(kOru, daDOZ_A, reply);
    EXPECT_NE(reply.find("MSA|AA|MSG0001"), std::string::npos) << reply;
    EXPECT_EQ(peer.Connections(), expectedConnections);
    EXPECT_EQ(pool->GetActiveCount(), 0);
    EXPECT_EQ(pool->GetIdleCount(), 1);
  };
  struct TCase {
    const char* name;
    void (ISocketPool::*disconnect)();
    bool idleSurvives;
  };
  for (const TCase& c : {TCase{"all", &ISocketPool::DisconnectAll, false},
                         TCase{"active", &ISocketPool::DisconnectActive, true}}) {
    SCOPED_TRACE(c.name);
    peer.SetMode("AA");
    sendsAcknowledged(++connections);
    sendsAcknowledged(connections);  // the kept one again

    // While idle.
    ((*pool).*c.disconnect)();
    EXPECT_EQ(pool->GetIdleCount(), c.idleSurvives ? 1 : 0);
    sendsAcknowledged(c.idleSurvives ? connections : ++connections);

    // While its send waits for a reply.
    peer.SetMode("silent");
    ExpectTheDisconnectEndsAWaitingSend(*server, c.disconnect);

    peer.SetMode("AA");
    sendsAcknowledged(++connections);
    pool->DisconnectAll();
  }

  // A sender thread that ends leaves its connection to the next sender.
  std::thread([&] { sendsAcknowledged(++connections); }).join();
  EXPECT_EQ(pool->GetIdleCount(), 1);
  sendsAcknowledged(connections);
  pool->DisconnectAll();
  EXPECT_EQ(pool->GetIdleCount(), 0);
}

TEST_F(MllpTest, NoListenerMeansNotAliveAndNotConnected) {
  const int port = RefusingPort();
  Ref<IHL7Connect> server = LlpServer("LAB", port);
  EXPECT_FALSE(server->TestConnection());
  EXPECT_FALSE(LLPServerAlive("127.0.0.1", port));
  EXPECT_FALSE(server->IsOnline());
  std::string reply;
  EXPECT_EQ(ErrorOf<EHL7CommunicationError>([&] { server->SendHL7(kOru, daDOZ_A, reply); }), "LLP not connected");

  TRawListener listener([](const std::string&) { return FramedAck(); });
  EXPECT_TRUE(LlpServer("UP", listener.Port())->TestConnection());
  EXPECT_TRUE(LLPServerAlive("127.0.0.1", listener.Port()));
}

TEST_F(MllpTest, PitAdministrationAndReservedRequestsDoNotTravelOverMllp) {
  Ref<IHL7Connect> server = LlpServer("LAB", RefusingPort());
  std::string reply;
  Ref<IInterface> result;
  EXPECT_EQ(ErrorOf<EHL7ParameterError>([&] { server->SendPIT("PIT", reply); }), "PIT not Available via LLP");
  EXPECT_EQ(ErrorOf<EHL7ParameterError>([&] { server->AdminQuery("METHOD=ALIVE", "", daDOZ_A, reply); }),
            "Admin messages not available on LLP Servers");
  EXPECT_EQ(ErrorOf<EHL7ParameterError>([&] { server->ReservedRequest("a", "b", result, daDOZ_A); }),
            "Not Available via LLP");
}

TEST_F(MllpTest, TheAdministrationServiceListens2000BelowTheMllpPort) {
  TPeer http(PeerDir("http"));
  http.SetRules({"ALIVE|200|text/plain|0|OK"});
  ASSERT_GT(http.Port(), 0);
  Ref<IServerAdmin> admin;
  Llp(LlpServer("LAB", http.Port() + 2000)).GetAdminObject(admin);
  EXPECT_TRUE(admin->IsAlive());
  ASSERT_EQ(http.Paths().size(), 1u);
  EXPECT_EQ(http.Paths()[0], "/hl7/admin?METHOD=ALIVE");

  // 7100 is administered on 5100 (checked when that port is free here).
  TRawListener on5100([](const std::string&) { return std::string(); }, 5100);
  if (on5100.Port() == 5100) {
    SetGlobalValue("SERVER", "ROUTING_PING_TIMEOUT", "1");
    Llp(LlpServer("LAB", 7100)).GetAdminObject(admin);
    EXPECT_FALSE(admin->IsAlive());  // it never answers
    EXPECT_EQ(on5100.Connections(), 1);
  }
  for (int port : {2000, 1999, 0}) {
    SCOPED_TRACE(port);
    EXPECT_EQ(ErrorOf<EHL7ParameterError>([&] { Llp(LlpServer("LOW", port)).GetAdminObject(admin); }),
              "Admin messages not available on LLP Servers");
  }
}

TEST_F(MllpTest, HostileReplyFramesAreErrorsAndTheConnectionIsDropped) {
  struct TCase {
    const char* name;
    std::string answer;
    const char* error;
  };
  const std::vector<TCase> cases{
      {"no start byte", "MSA|AA\x1c\r", "Broken reply frame: no start byte"},
      {"no carriage return", "\x0bMSA|AA\x1cX", "Broken reply frame: no carriage return after its end byte"},
      {"over 64 MiB", "\x0b" + std::string(TMllpClient::kMaxReply + 1, 'A') + "\x1c\r",
       "Reply frame larger than 64 MiB"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    TRawListener listener([&](const std::string&) { return c.answer; });
    Ref<IHL7Connect> server = LlpServer("LAB", listener.Port());
    std::string reply;
    EXPECT_EQ(ErrorOf<EHL7CommunicationError>([&] { server->SendHL7(kOru, daDOZ_A, reply); }), c.error);
    EXPECT_EQ(reply, "Disconnected during Send");
    EXPECT_EQ(GetSocketPool()->GetIdleCount(), 0);
    ResetConnectionManager(true);
  }
}

TEST_F(MllpTest, AGroupWithoutAnOnlineServerAnswersReadsLocallyAndRefusesWrites) {
  LlpServer("DOWN", RefusingPort());
  AddGroup("LABS", "DOWN");
  Ref<IHL7Connect> group = GetConnectionManager()->GetConnection("LABS");
  std::string reply;
  // No message processor is installed in this test.
  EXPECT_EQ(ErrorOf<EHL7ConfigError>([&] { group->SendHL7(kOru, daDOZ_A, reply); }),
            "No local message processor is installed");
  EXPECT_EQ(ErrorOf<EHL7ConnectException>([&] { group->SendHL7(kOru, mtORU_W, reply); }),
            "Server connection failed (Write)");
  TInstalledProcessor processor(dir_ / "archive");
  processor.record->reply = "MSH|^~\\&|LOCAL\rMSA|AA|MSG0001\r";
  GetConnectionManager()->GetConnection("LABS")->SendHL7("no segments here", daDOZ_A, reply);
  EXPECT_EQ(reply, "OK");
  GetConnectionManager()->GetConnection("LABS")->SendHL7(kOru, daDOZ_A, reply);
  EXPECT_EQ(reply, processor.record->reply);
}

}  // namespace
}  // namespace qv::test
