/*
 * Runs TServerProxy against real sockets and a real queue folder: results go in through Enqueue,
 * wait as encrypted ".HL7" files under OUT_QUEUE, and leave once sent, or stay as ".Failed". The
 * relay works in the background, so a test points a server entry at a peer, queues, and then polls
 * the queue count and the folder until they settle or time runs out. The peers acknowledge,
 * refuse, stall or answer wrongly, and count what reached them. Some tests run this same program
 * again as a second process over the same folder, to kill it mid-work or let both relay at once.
 * One further test covers TOfflineHTTPServer, which answers through the local processor.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <map>

#include "messaging/mllp_server.h"
#include "messaging/mllp_test_support.h"
#include "messaging/offline_server.h"
#include "platform/app_paths.h"
#include "util/exceptions.h"
#include "util/unwritable_folder.h"

namespace qv::test {
namespace {

// Keeps each signalled event as its code and text, such as "14 The server ...". Events may come
// from the relay's thread while the test runs, so both sides take the lock.
class TStatusEvents : public TebInterfacedObject, public IStatusListener {
 public:
  void GlyphChanged(const std::string&, int32_t, int32_t) override {}
  void TextChanged(const std::string&, int32_t) override {}
  void EventSignalled(int32_t code, const std::string& text, int32_t, int32_t) override {
    std::lock_guard<std::mutex> g(lock);
    events.push_back(std::to_string(code) + " " + text);
  }
  std::mutex lock;
  std::vector<std::string> events;
};

// queue_ is LAB's folder, and Files lists that folder alone. Items for other servers, and the
// ".sent" and ".lock" files, lie in or under its parent.
class OfflineTest : public MessagingTest {
 protected:
  void SetUp() override {
    MessagingTest::SetUp();
    queue_ = fs::path(shared_->GetMainDirectory()) / "OUT_QUEUE" / "LAB";
  }
  // The LAB entry over MLLP at that port.
  void PointLabAt(int port) {
    AddServer("LAB", "127.0.0.1", port, "etNone", "", "TIdHL7Server");
    shared_->GetSharedStorage()->WriteString("SERVERS\\LAB", "KEY", "server key");
    shared_->GetSharedStorage()->UpdateFile();
    // Tests call this again to move LAB from a refusing port to a live peer, so nothing remembered
    // about the former port may stay.
    ClearOnlineCache();
  }
  std::vector<fs::path> Files(const std::string& ext) const {
    std::vector<fs::path> list;
    // The error code keeps a missing folder from throwing; tests ask before anything was queued
    // and get an empty list. Names alone are compared, so links and pipes with the extension are
    // listed too.
    std::error_code ec;
    for (fs::directory_iterator it(queue_, ec), end; !ec && it != end; it.increment(ec))
      if (it->path().extension() == ext) list.push_back(it->path());
    return list;
  }
  static std::string Read(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  }
  // Waits up to the time for the condition.
  static bool Within(int ms, const std::function<bool()>& done) {
    // Within(1000, ...) tests the condition 100 times with 10 ms sleeps between, and once more at
    // the end. Time spent inside the condition comes on top.
    for (int i = 0; i < ms / 10; ++i) {
      if (done()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return done();
  }
  // The default interval of two minutes is longer than the waits in these tests. What they see
  // must therefore come from queueing, waking or starting the proxy and not from the interval
  // running out.
  Ref<TServerProxy> Proxy(bool pgp = true, int64_t intervalMs = 120000) {
    return MakeRef<TServerProxy>(shared_, intervalMs, EnginesWithPgp(pgp));
  }

  fs::path queue_;
};

TEST_F(OfflineTest, OnlyResultsAreQueuedAndNeverInClear) {
  // Nothing can be delivered, so the stored file stays in place to be examined.
  PointLabAt(RefusingPort());
  {
    // Without an engine the result is refused with an error, and no file is left behind, in clear
    // or otherwise.
    Ref<TServerProxy> proxy = Proxy(false);
    try {
      proxy->Enqueue(kOru, "LAB");
      ADD_FAILURE() << "no error";
    } catch (const EHL7EncryptionError& e) {
      EXPECT_STREQ(e.what(), "PGP Encryption not available");
    }
    EXPECT_TRUE(Files(".HL7").empty());
  }
  Ref<TServerProxy> proxy = Proxy();
  // A message that is not a result is passed over without an error: no file, and the count stays
  // 0.
  proxy->Enqueue(kAdt, "LAB");
  EXPECT_TRUE(Files(".HL7").empty());
  EXPECT_EQ(proxy->GetQueueCount(), 0);
  // The server name becomes a folder under OUT_QUEUE, so a name that would lead out of it is
  // rejected.
  EXPECT_THROW(proxy->Enqueue(kOru, "../elsewhere"), EHL7ParameterError);

  proxy->Enqueue(kOru, "LAB");
  const std::vector<fs::path> files = Files(".HL7");
  ASSERT_EQ(files.size(), 1u);
  EXPECT_EQ(files[0].stem().string().size(), 8u);
  const std::string stored = Read(files[0]);
  EXPECT_EQ(stored.find("ORU^R01"), std::string::npos);
  // The file is encrypted to the engine's default key, "client key", not to the "server key" that
  // PointLabAt puts in the settings.
  EXPECT_EQ(stored.rfind(std::string(TFakePgpEngine::kMark) + "client key|Default\n", 0), 0u);
}

TEST_F(OfflineTest, AQueuedResultWaitsForItsServerAndGoesOnceItAcknowledges) {
  PointLabAt(RefusingPort());
  Ref<TServerProxy> proxy = Proxy();
  proxy->Enqueue(kOru, "LAB");
  proxy->Wake();
  // That nothing happens cannot be polled for, so the test gives the relay time to try and fail
  // before it looks.
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  EXPECT_EQ(Files(".HL7").size(), 1u);
  EXPECT_EQ(proxy->GetQueueCount(), 1);

  TMllpPeer peer(PeerDir("hl7"));
  PointLabAt(peer.Port());
  proxy->Wake();
  EXPECT_TRUE(Within(1000, [&] { return Files(".HL7").empty(); }));
  // Waited for separately, as the file goes and the count falls at different moments.
  EXPECT_TRUE(Within(1000, [&] { return proxy->GetQueueCount() == 0; }));
  ASSERT_EQ(peer.Messages().size(), 1u);
  EXPECT_NE(peer.Messages()[0].find("MSG0001"), std::string::npos);
  EXPECT_TRUE(Files(".Failed").empty());
}

TEST_F(OfflineTest, AnItemForAnOffLineServerHoldsBackTheItemsBehindIt) {
  TMllpPeer peer(PeerDir("hl7"));
  PointLabAt(peer.Port());
  AddServer("DOWN", "127.0.0.1", RefusingPort(), "etNone", "", "TIdHL7Server");
  shared_->GetSharedStorage()->WriteString("SERVERS\\DOWN", "KEY", "server key");
  shared_->GetSharedStorage()->UpdateFile();
  Ref<TServerProxy> proxy = Proxy();
  // DOWN's item is queued first and stands at the head, so LAB's item must wait although its peer
  // is up.
  proxy->Enqueue(kOru, "DOWN");
  proxy->Enqueue(kOru, "LAB");
  proxy->Wake();
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  // Files sees LAB's folder only and finds one file; the proxy's count covers both servers and
  // gives two.
  EXPECT_EQ(Files(".HL7").size(), 1u);
  EXPECT_EQ(proxy->GetQueueCount(), 2);
  EXPECT_TRUE(peer.Messages().empty());
}

TEST_F(OfflineTest, AnErrorAcknowledgementLeavesThePlainTextAsFailedAndSignals) {
  TMllpPeer peer(PeerDir("hl7"));
  peer.SetMode("AE");
  PointLabAt(peer.Port());
  auto events = MakeRef<TStatusEvents>();
  Ref<IStatusManager> status = shared_->GetStatusManager();
  // The listener is registered by raw pointer. The test keeps its own reference and removes the
  // listener before events goes away.
  status->AddListener(events.get());
  Ref<TServerProxy> proxy = Proxy();
  proxy->Enqueue(kOru, "LAB");
  // The relay's last step is taking the item off the queue.
  EXPECT_TRUE(Within(2000, [&] { return proxy->GetQueueCount() == 0; }));
  status->RemoveListener(events.get());
  ASSERT_EQ(Files(".Failed").size(), 1u);
  EXPECT_TRUE(Files(".HL7").empty());
  const fs::path failed = Files(".Failed")[0];
  // The failed file holds the plain text, not the encrypted form, which is why its mode is checked
  // below.
  EXPECT_EQ(Read(failed), kOru);
  struct stat st {};
  ASSERT_EQ(::stat(failed.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  EXPECT_EQ(proxy->GetFailedFiles(), std::vector<std::string>{failed.string()});
  std::lock_guard<std::mutex> g(events->lock);
  ASSERT_FALSE(events->events.empty());
  EXPECT_EQ(events->events[0].substr(0, 3), "14 ");
}

// The peer's reply over MLLP or HTTP decides: only an acknowledgement whose
// MSA-2 names the sent MSH-10 lets the queued file go; any other reply
// leaves the plain text as ".Failed", never nothing.
TEST_F(OfflineTest, OnlyAnAcknowledgementOfTheSentMessageReleasesItsFile) {
  OnLan();
  const std::string head = "MSH|^~\\&|HUB|HOSP|QV|LAB|20261227||ACK^R01|A1|P|2.3.1\r";
  // The AE case names the right message, so a matching control ID is not enough; the code counts
  // as well. The two cases before it show an accepting code with a wrong or absent ID.
  const struct {
    const char* name;
    std::string reply;
    bool released;
  } cases[] = {
      {"no MSA", head, false},
      {"another control ID", head + "MSA|AA|SOMEONE_ELSE\r", false},
      {"no control ID", head + "MSA|AA\r", false},
      {"an error code", head + "MSA|AE|MSG0001\r", false},
      {"this message", head + "MSA|AA|MSG0001\r", true},
  };
  for (const bool http : {false, true}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(http ? "HTTP, " : "MLLP, ") + c.name);
      // Clears what the case before left, or its ".Failed" file would be counted here.
      fs::remove_all(queue_);
      ResetConnectionManager(true);  // the entry changes kind
      std::unique_ptr<TRawListener> mllp;
      std::unique_ptr<TPeer> web;
      if (http) {
        web = std::make_unique<TPeer>(PeerDir(std::string("http_") + c.name));
        std::string escaped;
        // The reply has to fit on one rule line. A carriage return becomes the two characters \r,
        // and a backslash is doubled so that the one in MSH-2 is not taken for an escape.
        for (char ch : c.reply)
          escaped += ch == '\r' ? std::string("\\r") : ch == '\\' ? std::string("\\\\") : std::string(1, ch);
        web->SetRules({"METHOD=ALIVE|200|text/plain|0|OK", "/hl7/|200|application/hl7|0|" + escaped});
        AddServer("LAB", "127.0.0.1", web->Port(), "etNone", "", "THTTPServer");
        ClearOnlineCache();
      } else {
        const std::string framed = "\x0b" + c.reply + "\x1c\r";
        // The framed reply is captured by copy, because the local string is gone by the time the
        // peer answers.
        mllp = std::make_unique<TRawListener>([framed](const std::string&) { return framed; });
        PointLabAt(mllp->Port());
      }
      // Declared after the peers, so it is destroyed before them in each round.
      Ref<TServerProxy> proxy = Proxy();
      proxy->Enqueue(kOru, "LAB");
      EXPECT_TRUE(Within(3000, [&] { return proxy->GetQueueCount() == 0; }));
      EXPECT_TRUE(Files(".HL7").empty());
      if (c.released) {
        EXPECT_TRUE(Files(".Failed").empty());
      } else {
        ASSERT_EQ(Files(".Failed").size(), 1u);
        EXPECT_EQ(Read(Files(".Failed")[0]), kOru);
      }
      if (http) {
        EXPECT_EQ(web->Paths().back(), "/hl7/");
      } else {
        EXPECT_NE(mllp->Received().find("MSG0001"), std::string::npos);
      }
    }
  }
}

// The process's resident memory in bytes: now (VmRSS), or its peak since
// the last reset (VmHWM).
size_t ResidentBytes(const std::string& field) {
  // A line such as "VmRSS:  1234 kB" gives 1234 * 1024 = 1263616. stoull skips the leading blanks
  // and stops at the unit. A field that is not found gives 0.
  std::ifstream in("/proc/self/status");
  for (std::string line; std::getline(in, line);)
    if (line.rfind(field + ":", 0) == 0) return std::stoull(line.substr(field.size() + 1)) * 1024;
  return 0;
}

// A peer decides a reply's size: 57 MiB of 10 million tiny segments fits
// the frame limit, but the relay refuses it before parsing it, says why,
// keeps the result as ".Failed", and the process's memory stays a small
// multiple of the reply.
TEST_F(OfflineTest, AReplyOfMillionsOfTinySegmentsIsRefusedWithinBoundedMemory) {
  std::string flood = "MSH|^~\\&|HUB|HOSP|QV|LAB|20261227||ACK^R01|A1|P|2.3.1\rMSA|AA|MSG0001\r";
  // Ten million segments of 6 bytes make 60,000,000. Reserving them at once avoids the larger
  // spare capacity that repeated growth would leave in the process.
  flood.reserve(flood.size() + 60000000);
  for (int i = 0; i < 10000000; ++i) flood += "NTE|1\r";
  // The frame is built once and held in the callback, but each answer returns a copy of it. The
  // peer lives in the test's own process, so that copy counts towards the measured growth.
  TRawListener peer([frame = "\x0b" + flood + "\x1c\r"](const std::string&) { return frame; });
  PointLabAt(peer.Port());
  auto events = MakeRef<TStatusEvents>();
  Ref<IStatusManager> status = shared_->GetStatusManager();
  status->AddListener(events.get());
  std::ofstream("/proc/self/clear_refs") << "5";  // the peak counts from here
  // Taken after the flood and the peer's frame exist, so those are part of the baseline and not of
  // the growth.
  const size_t before = ResidentBytes("VmRSS");
  Ref<TServerProxy> proxy = Proxy();
  proxy->Enqueue(kOru, "LAB");
  EXPECT_TRUE(Within(30000, [&] { return proxy->GetQueueCount() == 0; }));
  const size_t growth = ResidentBytes("VmHWM") - before;
  status->RemoveListener(events.get());
  // The limit is twelve times the reply, about 686 MiB for some 57 MiB.
  EXPECT_LT(growth, 12 * flood.size()) << growth / 1048576 << " MiB for a reply of " << flood.size() / 1048576
                                        << " MiB";
  EXPECT_TRUE(Files(".HL7").empty());
  ASSERT_EQ(Files(".Failed").size(), 1u);
  EXPECT_EQ(Read(Files(".Failed")[0]), kOru);
  std::lock_guard<std::mutex> g(events->lock);
  // The MSH, the MSA and the 10,000,000 NTE segments make 10,000,002; the reported count is one
  // higher. The comparison covers the whole list, so a second signal would fail it too.
  EXPECT_EQ(events->events, std::vector<std::string>{"14 The message has 10000003 segments, more than its size allows"});
}

// A queued file that cannot be decrypted is set aside once; the result
// queued behind it still goes.
TEST_F(OfflineTest, AnUnreadableQueuedFileIsSetAsideAndTheQueueGoesOn) {
  // Neither text starts with the fake engine's mark, so decrypting both throws. The empty file is
  // the edge case of the two.
  for (const std::string& bad : {std::string("x\n"), std::string()}) {
    SCOPED_TRACE("bad file of " + std::to_string(bad.size()) + " bytes");
    fs::remove_all(queue_);
    fs::create_directories(queue_);
    // Written before the proxy exists and under a low number, so it lies ahead of the result
    // queued next.
    std::ofstream(queue_ / "00000001.HL7", std::ios::binary) << bad;
    TMllpPeer peer(PeerDir("hl7_" + std::to_string(bad.size())));
    PointLabAt(peer.Port());
    Ref<TServerProxy> proxy = Proxy();
    proxy->Enqueue(kOru, "LAB");
    proxy->Wake();
    EXPECT_TRUE(Within(3000, [&] { return proxy->GetQueueCount() == 0; }));
    EXPECT_EQ(peer.Messages().size(), 1u);
    EXPECT_TRUE(Files(".HL7").empty());
    ASSERT_EQ(Files(".Failed").size(), 1u);
    EXPECT_EQ(Files(".Failed")[0].filename(), "00000001.Failed");
    // There is no plain text to write, so the bytes are kept as found and only the extension
    // changes.
    EXPECT_EQ(Read(Files(".Failed")[0]), bad);
    EXPECT_EQ(proxy->GetFailedFiles().size(), 1u);
  }
}

// The result numbered n: kOru with MSH-10 "MSG" and four digits.
std::string NumberedOru(int n) {
  char id[16];
  // Four digits keep the ID at seven characters, the length of the one replaced: 21 gives MSG0021.
  // That holds for 0 to 9999.
  std::snprintf(id, sizeof id, "MSG%04d", n);
  std::string text = kOru;
  text.replace(text.find("MSG0001"), 7, id);
  return text;
}

// MSH-10 of each framed message received, in order.
std::vector<std::string> ControlIDs(const std::string& received) {
  std::vector<std::string> ids;
  for (size_t at = received.find("MSH|"); at != std::string::npos; at = received.find("MSH|", at + 1)) {
    // If the segment has no carriage return yet, the length runs to the end of the text, so a
    // header still arriving is read as far as it goes.
    const std::string segment = received.substr(at, received.find('\r', at) - at);
    std::vector<std::string> fields;
    for (size_t from = 0;;) {
      const size_t bar = segment.find('|', from);
      fields.push_back(segment.substr(from, bar - from));
      if (bar == std::string::npos) break;
      from = bar + 1;
    }
    // MSH-1 is the separator itself, so splitting puts MSH-2 at index 1 and MSH-10 at index 9. A
    // header with fewer than ten pieces is left out.
    if (fields.size() > 9) ids.push_back(fields[9]);
  }
  return ids;
}

// Acknowledges each frame by its MSH-10, after the pause.
TRawListener::TAnswer AckEach(int pauseMs = 0) {
  return [pauseMs](const std::string& frame) {
    // Sleeps on the listener's thread and so slows the sender, which waits for its
    // acknowledgement.
    if (pauseMs) std::this_thread::sleep_for(std::chrono::milliseconds(pauseMs));
    const std::vector<std::string> ids = ControlIDs(frame);
    return "\x0bMSH|^~\\&|HUB|HOSP|QV|LAB|20261227||ACK^R01|A1|P|2.3.1\rMSA|AA|" + (ids.empty() ? "" : ids[0]) +
           "\r\x1c\r";
  };
}

// This test program run again for the child test over the main folder; 0
// when it cannot start.
pid_t SpawnChild(const fs::path& main, int count) {
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e) env.emplace_back(*e);
  env.push_back("QV_RELAY_CHILD_DIR=" + main.string());
  env.push_back("QV_RELAY_CHILD_COUNT=" + std::to_string(count));
  std::vector<char*> envp;
  // The pointers are taken once env is complete. Adding to env afterwards could move the strings
  // and leave envp pointing at freed memory.
  for (auto& x : env) envp.push_back(x.data());
  envp.push_back(nullptr);
  // argv points into these two strings, so they must live until posix_spawn returns.
  std::string program = ProgramPath().string(), filter = "--gtest_filter=OfflineRelayChild.QueueAndRelay";
  char* argv[] = {program.data(), filter.data(), nullptr};
  pid_t child = 0;
  return posix_spawn(&child, argv[0], nullptr, nullptr, argv, envp.data()) == 0 ? child : 0;
}

// Run only as a child of the tests below: queues the number of results
// given for LAB and relays the folder at a 50 ms interval until it is killed.
TEST(OfflineRelayChild, QueueAndRelay) {
  const char* dir = std::getenv("QV_RELAY_CHILD_DIR");
  // In an ordinary run the variable is not set and the test skips itself, so the 60 seconds below
  // are spent in a child alone.
  if (!dir) GTEST_SKIP() << "runs as a child process only";
  auto shared = MakeRef<TSharedTestFramework>(dir, "alice");
  SetMessagingFramework(shared);
  auto proxy = MakeRef<TServerProxy>(shared, 50, EnginesWithPgp(true));
  const int count = std::atoi(std::getenv("QV_RELAY_CHILD_COUNT"));
  for (int i = 1; i <= count; ++i) proxy->Enqueue(NumberedOru(i), "LAB");
  // Tells the parent that every Enqueue has returned. The parent tests for the file and not for
  // its content; with a count of 0 it just says that the relay is up.
  std::ofstream(fs::path(dir) / "queued") << count;
  // The relay works while this thread sleeps. The parent normally kills the child first; if it
  // does not, the child ends by itself.
  std::this_thread::sleep_for(std::chrono::seconds(60));
}

// A relay killed while sending loses nothing: after a restart every queued
// result arrives, the one in flight at the kill at most twice.
TEST_F(OfflineTest, ResultsQueuedByAProcessKilledWhileRelayingAllArriveAfterARestart) {
  // At 50 ms for each acknowledgement, 30 results take at least 1.5 seconds, which leaves time to
  // kill the child partway.
  TRawListener peer(AckEach(50));
  PointLabAt(peer.Port());
  const fs::path main = shared_->GetMainDirectory();
  const pid_t child = SpawnChild(main, 30);
  ASSERT_GT(child, 0);
  // Both must hold: all 30 results are on disk, and at least 5 have reached the peer. Killed any
  // earlier, the child might not have queued everything.
  const bool sending = Within(60000, [&] { return fs::exists(main / "queued") && ControlIDs(peer.Received()).size() >= 5; });
  ::kill(child, SIGKILL);
  ::waitpid(child, nullptr, 0);
  // Checked after the kill and the wait, so that a timeout does not leave the child running.
  ASSERT_TRUE(sending);
  // If everything had arrived already, the restart below would prove nothing.
  ASSERT_LT(ControlIDs(peer.Received()).size(), 30u) << "the child relayed everything before it was killed";

  Ref<TServerProxy> proxy = Proxy();
  EXPECT_TRUE(Within(30000, [&] { return Files(".HL7").empty() && proxy->GetQueueCount() == 0; }));
  EXPECT_TRUE(Files(".Failed").empty());
  std::map<std::string, int> arrived;
  // The same listener served the child and the new proxy, so the counts cover the sendings of
  // both.
  for (const std::string& id : ControlIDs(peer.Received())) ++arrived[id];
  EXPECT_EQ(arrived.size(), 30u);
  int twice = 0;
  for (const auto& [id, count] : arrived) {
    EXPECT_LE(count, 2) << id;
    twice += count == 2;
  }
  // A result may be repeated if the kill fell between its sending and its removal from the queue.
  // Results go one at a time, so that can be true of one.
  EXPECT_LE(twice, 1);
}

TEST_F(OfflineTest, AFileLeftQueuedIsRelayedAfterARestart) {
  PointLabAt(RefusingPort());
  Proxy()->Enqueue(kOru, "LAB");  // the proxy ends with the statement
  ASSERT_EQ(Files(".HL7").size(), 1u);
  // A failed file from an earlier run; the new proxy must list it without having made it.
  std::ofstream(queue_ / "00000007.Failed") << "old";

  TMllpPeer peer(PeerDir("hl7"));
  PointLabAt(peer.Port());
  Ref<TServerProxy> proxy = Proxy();
  EXPECT_EQ(proxy->GetFailedFiles().size(), 1u);
  // Nobody calls Wake or Enqueue on this proxy: it has to find the leftover file by itself.
  EXPECT_TRUE(Within(2000, [&] { return Files(".HL7").empty(); }));
  EXPECT_EQ(peer.Messages().size(), 1u);
}

TEST_F(OfflineTest, TheOfflineKindAnswersLocallyAndPostsNothing) {
  TInstalledProcessor processor(dir_ / "archive");
  // The fake processor hands this back as the reply, so SendHL7 must return exactly this text.
  processor.record->reply = "MSH|^~\\&|LOCAL\rMSA|AA|MSG0001\r";
  TOfflineHTTPServer offline;
  std::string reply;
  offline.SendHL7(kOru, daDOZ_A, reply);
  EXPECT_EQ(reply, processor.record->reply);
  EXPECT_TRUE(offline.IsOnline());
  EXPECT_TRUE(offline.TestConnection());
  try {
    // An admin query has no local answer and does reach the sending method, which throws instead
    // of opening a connection.
    offline.AdminQuery("METHOD=ALIVE", "", daDOZ_A, reply);
    ADD_FAILURE() << "no error";
  } catch (const std::exception& e) {
    EXPECT_STREQ(e.what(), "Did not expect TOfflineHTTPServer.InternalSendMessage to be called");
  }
}

// The mode bits of the name, links not followed.
unsigned ModeOf(const fs::path& name) {
  struct stat st {};
  // When the name cannot be read, the result is 01000, a value that none of the tests expects, so
  // a missing file fails the comparison.
  return ::lstat(name.c_str(), &st) == 0 ? st.st_mode & 07777 : 01000;
}



// Two processes relaying one main folder: one holds the queue, the other
// waits, and every result arrives once.
TEST_F(OfflineTest, TwoRelaysOnOneFolderDeliverEachResultOnce) {
  // The refusing port keeps the 20 results on disk, and the block ends the queueing proxy before
  // the child starts.
  PointLabAt(RefusingPort());
  {
    Ref<TServerProxy> queueing = Proxy();
    for (int i = 1; i <= 20; ++i) queueing->Enqueue(NumberedOru(i), "LAB");
  }
  ASSERT_EQ(Files(".HL7").size(), 20u);
  TRawListener peer(AckEach(20));
  PointLabAt(peer.Port());
  const fs::path main = shared_->GetMainDirectory();
  const pid_t child = SpawnChild(main, 0);
  ASSERT_GT(child, 0);
  // The child is up before this process makes its own proxy, so two relays are on the folder
  // together.
  const bool started = Within(30000, [&] { return fs::exists(main / "queued"); });
  Ref<TServerProxy> proxy = Proxy(true, 50);
  // One more result, queued by the process that may not hold the folder.
  proxy->Enqueue(NumberedOru(21), "LAB");
  const bool emptied = Within(30000, [&] { return Files(".HL7").empty(); });
  // Leaves time for a second sending to show up before the child is killed and the arrivals are
  // counted.
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  ::kill(child, SIGKILL);
  ::waitpid(child, nullptr, 0);
  ASSERT_TRUE(started);
  EXPECT_TRUE(emptied);
  std::map<std::string, int> arrived;
  for (const std::string& id : ControlIDs(peer.Received())) ++arrived[id];
  EXPECT_EQ(arrived.size(), 21u);
  for (const auto& [id, count] : arrived) EXPECT_EQ(count, 1) << id;
  EXPECT_TRUE(Files(".Failed").empty());
}

// The peer acknowledges, and the folder lets nothing go from then on: the
// result is sent once, however often the relay looks again and after a
// restart; the fault is signalled once, and the file goes once the folder
// lets it.
TEST_F(OfflineTest, AnAcknowledgedResultThatCannotBeRemovedIsNotSentAgain) {
  // Declared before the peer, whose thread sets it, so the peer's thread has ended before this is
  // destroyed.
  std::unique_ptr<TUnwritableFolder> locked;
  TRawListener peer([&, ack = AckEach()](const std::string& frame) {
    // The folder is locked while the first frame is being answered: the result was sent when its
    // file could still be removed, and the acknowledgement finds that it no longer can.
    if (!locked) locked = std::make_unique<TUnwritableFolder>(queue_);
    return ack(frame);
  });
  PointLabAt(peer.Port());
  auto events = MakeRef<TStatusEvents>();
  Ref<IStatusManager> status = shared_->GetStatusManager();
  status->AddListener(events.get());
  {
    Ref<TServerProxy> proxy = Proxy(true, 50);
    proxy->Enqueue(kOru, "LAB");
    // The count reaches 0 although the file is still there, because a result that was acknowledged
    // no longer counts as waiting.
    EXPECT_TRUE(Within(3000, [&] { return proxy->GetQueueCount() == 0; }));
    // Ten wakes over a second, besides the 50 ms interval, give the relay many chances to send
    // again or to signal again.
    for (int i = 0; i < 10; ++i) {
      proxy->Wake();
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
  }
  EXPECT_EQ(ControlIDs(peer.Received()).size(), 1u);
  ASSERT_EQ(Files(".HL7").size(), 1u);
  const std::string name = "LAB/" + Files(".HL7")[0].filename().string();
  // The note lies in the parent folder, which is not locked. It has one line for the item, server
  // folder and file name, such as "LAB/00000001.HL7".
  EXPECT_EQ(Read(queue_.parent_path() / ".sent"), name + "\n");
  {
    std::lock_guard<std::mutex> g(events->lock);
    ASSERT_EQ(events->events.size(), 1u);
    EXPECT_EQ(events->events[0].rfind("14 The relay queue folder " + queue_.string() + " does not let", 0), 0u)
        << events->events[0];
  }
  {
    Ref<TServerProxy> restarted = Proxy(true, 50);
    // The new proxy knows of the sending only from what is on disk, and must leave the item out of
    // its count.
    EXPECT_EQ(restarted->GetQueueCount(), 0);
    restarted->Wake();
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
  }
  EXPECT_EQ(ControlIDs(peer.Received()).size(), 1u);
  locked->Release();
  Ref<TServerProxy> released = Proxy(true, 50);
  // Checked with no wait, so the file and the note must be gone by the time the proxy has been
  // constructed.
  EXPECT_TRUE(Files(".HL7").empty());
  EXPECT_FALSE(fs::exists(queue_.parent_path() / ".sent"));
  EXPECT_EQ(ControlIDs(peer.Received()).size(), 1u);
  status->RemoveListener(events.get());
}

// Links and other things planted in the queue are left as they are, and
// what they point at is neither read, changed nor relayed.
TEST_F(OfflineTest, LinksInTheQueueAreNeitherFollowedNorTouched) {
  PointLabAt(RefusingPort());
  Proxy()->Enqueue(kOru, "LAB");  // refused by the peer below
  ASSERT_EQ(Files(".HL7").size(), 1u);
  const fs::path refused = Files(".HL7")[0];
  const fs::path mine = dir_ / "mine.txt", victim = dir_ / "victim.txt", elsewhere = dir_ / "elsewhere";
  std::ofstream(mine) << "mine";
  std::ofstream(victim) << "victim";
  fs::permissions(mine, fs::perms(0644));
  fs::create_directories(elsewhere);
  std::string planted;
  // This is a properly encrypted result, so if the relay followed the OTHER link it could send it,
  // and the peer would count a second message.
  TFakePgpEngine().EncryptAndSign(NumberedOru(9), "client key", "Default", planted);
  std::ofstream(elsewhere / "00000001.HL7") << planted;
  fs::create_symlink(mine, queue_ / "00000050.HL7");
  // The link takes the very name that the refused result would get as a failed file. Writing
  // through it would overwrite victim.txt.
  fs::create_symlink(victim, fs::path(refused).replace_extension(".Failed"));
  fs::create_symlink(elsewhere, queue_.parent_path() / "OTHER");
  // A pipe with a queue file's name: a plain open for reading would block, as nothing ever writes
  // to it.
  ASSERT_EQ(::mkfifo((queue_ / "00000060.HL7").c_str(), 0600), 0);
  TMllpPeer peer(PeerDir("hl7"));
  peer.SetMode("AE");
  PointLabAt(peer.Port());
  AddServer("OTHER", "127.0.0.1", peer.Port(), "etNone", "", "TIdHL7Server");
  shared_->GetSharedStorage()->WriteString("SERVERS\\OTHER", "KEY", "server key");
  shared_->GetSharedStorage()->UpdateFile();

  Ref<TServerProxy> proxy = Proxy(true, 50);
  EXPECT_TRUE(Within(3000, [&] { return proxy->GetQueueCount() == 0 && !fs::exists(refused); }));
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  EXPECT_EQ(peer.Messages().size(), 1u);
  EXPECT_EQ(Read(mine), "mine");
  EXPECT_EQ(ModeOf(mine), 0644u);
  EXPECT_EQ(Read(victim), "victim");
  EXPECT_EQ(Read(elsewhere / "00000001.HL7"), planted);
  // symlink_status looks at the name itself, so a link would be found whatever its target.
  for (const char* link : {"00000050.HL7", "00000060.HL7"}) EXPECT_TRUE(fs::exists(fs::symlink_status(queue_ / link))) << link;
  EXPECT_TRUE(fs::is_symlink(fs::path(refused).replace_extension(".Failed")));
  // The plain name is taken by the link, so the relay picks the next free one: 00000001 would give
  // 00000001-1.Failed.
  const fs::path failed = queue_ / (refused.stem().string() + "-1.Failed");
  EXPECT_EQ(Read(failed), kOru);
  EXPECT_EQ(ModeOf(failed), 0600u);
  EXPECT_EQ(proxy->GetFailedFiles(), std::vector<std::string>{failed.string()});
  // Nothing is queued into a linked server folder, nor is its target narrowed.
  fs::permissions(elsewhere, fs::perms(0755));
  EXPECT_THROW(proxy->Enqueue(kOru, "OTHER"), EHL7ConfigError);
  EXPECT_EQ(ModeOf(elsewhere), 0755u);
  // The one entry is the planted file, so the refused Enqueue left nothing behind in the target.
  EXPECT_EQ(std::distance(fs::directory_iterator(elsewhere), fs::directory_iterator()), 1);
}

// A result queued for a server since taken out of the settings is set
// aside as it was, with the reason, and the results behind it go.
TEST_F(OfflineTest, AnUnknownServersItemsAreSetAsideAndTheQueueGoesOn) {
  TMllpPeer peer(PeerDir("hl7"));
  PointLabAt(peer.Port());
  auto events = MakeRef<TStatusEvents>();
  Ref<IStatusManager> status = shared_->GetStatusManager();
  status->AddListener(events.get());
  Ref<TServerProxy> proxy = Proxy();
  // GONE has no entry in the settings, yet Enqueue accepts the name; the relay notices when the
  // item's turn comes.
  proxy->Enqueue(NumberedOru(1), "GONE");
  proxy->Enqueue(NumberedOru(2), "LAB");
  proxy->Wake();
  EXPECT_TRUE(Within(3000, [&] { return proxy->GetQueueCount() == 0; }));
  status->RemoveListener(events.get());
  ASSERT_EQ(peer.Messages().size(), 1u);
  EXPECT_NE(peer.Messages()[0].find("MSG0002"), std::string::npos);
  const fs::path gone = queue_.parent_path() / "GONE";
  ASSERT_EQ(proxy->GetFailedFiles().size(), 1u);
  const fs::path failed = proxy->GetFailedFiles()[0];
  EXPECT_EQ(failed.parent_path(), gone);
  EXPECT_EQ(failed.extension(), ".Failed");
  // The file still begins with the mark, so it is kept encrypted, unlike a result that its server
  // refused, which is stored as plain text.
  EXPECT_EQ(Read(failed).rfind(TFakePgpEngine::kMark, 0), 0u);
  std::lock_guard<std::mutex> g(events->lock);
  EXPECT_EQ(events->events,
            std::vector<std::string>{"14 The server GONE is no longer in the settings; its queued result is kept as .Failed"});
}

// Whatever the umask, what the relay writes is its owner's alone.
TEST_F(OfflineTest, QueueFilesAndFoldersAreOwnerOnlyUnderUmask000) {
  // With the mask at 0 the system takes no bits away, so the modes seen below are the ones the
  // relay asked for. The mask belongs to the whole process and is put back before the checks.
  const mode_t old = ::umask(0);
  PointLabAt(RefusingPort());
  Proxy()->Enqueue(kOru, "LAB");
  TMllpPeer peer(PeerDir("hl7"));
  peer.SetMode("AE");
  PointLabAt(peer.Port());
  Ref<TServerProxy> proxy = Proxy();
  // The first item was queued by a proxy that is gone and the second by this one. The peer refuses
  // both, which gives the two failed files checked below.
  proxy->Enqueue(NumberedOru(2), "LAB");
  EXPECT_TRUE(Within(3000, [&] { return proxy->GetQueueCount() == 0; }));
  ::umask(old);
  EXPECT_EQ(ModeOf(queue_.parent_path()), 0700u);
  EXPECT_EQ(ModeOf(queue_), 0700u);
  EXPECT_EQ(ModeOf(queue_.parent_path() / ".lock"), 0600u);
  ASSERT_EQ(Files(".Failed").size(), 2u);
  for (const fs::path& f : Files(".Failed")) EXPECT_EQ(ModeOf(f), 0600u) << f;
}

}  // namespace
}  // namespace qv::test
