/*
 * Drives the mail queue against an SMTP server run as a separate process on the loopback address.
 * A queued mail becomes a file in the outbox, the queue sends it, and the server writes its parts
 * to a folder that the tests read back. Outbox and server folder lie in a temporary directory made
 * for each fixture test. The configured host is shared with the running queue, so a test can bring
 * the server up later by changing it. Sending runs beside the test, so results are polled for with
 * a time limit.
 */
#include "processing/email_manager.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <sstream>
#include <thread>

#include "platform/app_paths.h"
#include "util/crash_reporter.h"
#include "util/exception_factory.h"
#include "util/python_peer.h"
#include "test_email_config.h"

// POSIX leaves the declaration of this variable to the program.
extern char** environ;

namespace qv {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// A missing file reads as an empty string, so a check that some text is absent would also pass on
// a file that isn't there.
std::string ReadFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

void WriteFile(const fs::path& p, const std::string& text) { std::ofstream(p, std::ios::binary) << text; }

// Starts a program with the current environment plus the given entries and returns its process ID,
// or 0 on failure. The arguments must not be empty, and the first must be a path, as posix_spawn
// doesn't search PATH.
pid_t Spawn(const std::vector<std::string>& args, const std::vector<std::string>& extraEnvironment = {}) {
  std::vector<char*> argv;
  std::vector<std::string> a = args;
  // The argument array needs writable pointers, hence the copy. It must not grow after this, or
  // the pointers would dangle.
  for (auto& x : a) argv.push_back(x.data());
  argv.push_back(nullptr);
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e) env.emplace_back(*e);
  env.insert(env.end(), extraEnvironment.begin(), extraEnvironment.end());
  std::vector<char*> envp;
  // Pointers are taken once the list is complete, since adding a string could move the others.
  for (auto& x : env) envp.push_back(x.data());
  envp.push_back(nullptr);
  posix_spawn_file_actions_t fa;
  posix_spawn_file_actions_init(&fa);
  // Drops the child's standard output, so its test report doesn't mix with the parent's; errors
  // still show.
  posix_spawn_file_actions_addopen(&fa, 1, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  if (posix_spawn(&pid, argv[0], &fa, nullptr, argv.data(), envp.data()) != 0) pid = 0;
  posix_spawn_file_actions_destroy(&fa);
  return pid;
}

void Kill(pid_t pid, int sig) {
  // An ID of 0 or below would make kill signal a whole group of processes, and Spawn returns 0 on
  // failure.
  if (pid <= 0) return;
  ::kill(pid, sig);
  // Waiting reaps the child and returns after it has ended, so from then on it no longer touches
  // the outbox.
  int status = 0;
  ::waitpid(pid, &status, 0);
}

// Polls a condition every 20 ms until it holds or the limit has passed. The condition is tested
// before the clock, so it is tried at least once even with a limit of zero. The steady clock keeps
// changes of the system time out of it.
template <class F>
bool WaitUntil(F done, std::chrono::milliseconds limit = 20s) {
  const auto end = std::chrono::steady_clock::now() + limit;
  while (!done()) {
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(20ms);
  }
  return true;
}

// The SMTP sink of the tests (smtp_sink.py) on a free loopback port; each
// message it took is a folder of its parts under Out().
class TSmtpSink {
 public:
  // Creates the folder for received mail before the server starts. If the server can't be started
  // the object still exists, with port 0 in Host(), so a test must check Running() first.
  explicit TSmtpSink(const fs::path& dir, double delay = 0) : dir_(dir) {
    fs::create_directories(Out());
    std::vector<std::string> args{QV_SOURCE_DIR "/tests/processing/smtp_sink.py", "--out", Out().string()};
    if (delay > 0) args.insert(args.end(), {"--delay", std::to_string(delay)});
    try {
      peer_ = std::make_unique<TPythonPeer>(args);
    } catch (const std::runtime_error&) {
      // Running() tells the test.
    }
  }
  std::string Host() const { return "127.0.0.1:" + std::to_string(peer_ ? peer_->Port() : 0); }
  bool Running() const { return peer_ != nullptr; }
  fs::path Out() const { return dir_ / "received"; }
  // The messages taken so far, in order of arrival.
  std::vector<fs::path> Messages() const {
    std::vector<fs::path> found;
    std::error_code ec;
    // The error code form gives an empty list if the folder can't be read, where the plain form
    // would throw inside a polling loop. Entries with an extension are not counted as messages.
    for (const auto& e : fs::directory_iterator(Out(), ec))
      if (e.path().extension().empty()) found.push_back(e.path());
    // Directories are listed in no fixed order; the folder names must therefore sort in the order
    // of arrival.
    std::sort(found.begin(), found.end());
    return found;
  }
  static std::string Part(const fs::path& message, const std::string& name) { return ReadFile(message / name); }

 private:
  fs::path dir_;
  std::unique_ptr<TPythonPeer> peer_;
};

// A port on which nothing listens.
std::string ClosedPort() {
  // The socket is bound and closed without listening. Port 0 in the address lets the system pick a
  // free one, and getsockname tells which it was.
  const int s = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t len = sizeof a;
  ::bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a);
  ::getsockname(s, reinterpret_cast<sockaddr*>(&a), &len);
  ::close(s);
  return std::to_string(ntohs(a.sin_port));
}

class EMailQueue : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // Process ID and test name keep the folders of parallel runs apart.
    dir_ = fs::temp_directory_path() / ("qv_mail_" + std::to_string(::getpid()) + "_" + info->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    config = MakeRef<test::TTestEmailConfig>();
    // By default nothing answers, so mails stay in the outbox until a test sets the host of a
    // server.
    config->host = "127.0.0.1:" + ClosedPort();
  }
  void TearDown() override {
    // The order matters: the global reference and the fixture's own are given up before the folder
    // is deleted. The log callback uses logLock and logged, which are declared after queue and so
    // would be destroyed before it if the queue lived on to the destructor.
    SetEMailManager({});
    queue = nullptr;
    fs::remove_all(dir_);
  }
  Ref<TEMailManager> MakeQueue() {
    TEMailQueueOptions o;
    o.Folder = Outbox();
    o.Config = config;
    // Short intervals let several attempts fit into a test of under a second.
    o.FirstRetry = 100ms;
    o.LastRetry = 400ms;
    o.SendTimeoutSeconds = 10;
    // The callback captures the fixture, so the queue must not outlive it. The lock is needed
    // because the queue may log while the test reads.
    o.Log = [this](int32_t, const std::string& text) {
      std::lock_guard<std::mutex> g(logLock);
      logged.push_back(text);
    };
    return MakeRef<TEMailManager>(o);
  }
  fs::path Outbox() const { return dir_ / "EMAIL_OUT"; }
  // The names in the outbox but its lock.
  std::vector<std::string> OutboxNames() const {
    std::vector<std::string> names;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(Outbox(), ec))
      if (e.path().filename() != ".lock") names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }
  std::vector<std::string> Logged() {
    std::lock_guard<std::mutex> g(logLock);
    // Returns a copy made under the lock, so the caller can go through it while more is logged.
    return logged;
  }

  fs::path dir_;
  Ref<test::TTestEmailConfig> config;
  Ref<TEMailManager> queue;
  std::mutex logLock;
  std::vector<std::string> logged;
};

TEST_F(EMailQueue, AMailArrivesWithItsSubjectBodyAndAttachmentsUnchanged) {
  TSmtpSink sink(dir_ / "sink");
  ASSERT_TRUE(sink.Running());
  config->host = sink.Host();
  // Mixes CR LF, a bare LF, a tab and characters outside ASCII, all of which must come back byte
  // for byte.
  const std::string body = "Résumé of the run\r\nline two\n\tindented ✓";
  const std::string attachmentText = "trace:\r\n  at frame 1\r\n  at frame 2";
  std::string binary;
  // 7 and 256 have no common factor, so each run of 256 steps gives all byte values once, NUL and
  // line breaks included.
  for (int i = 0; i < 2000; ++i) binary += static_cast<char>(i * 7 % 256);
  const fs::path file = dir_ / "scan 1.bin";
  WriteFile(file, binary);
  const std::vector<std::string> files{file.string()};
  queue = MakeQueue();
  queue->QueueEMail(body, attachmentText, "Ergebnis – Überweisung", &files, false);
  // The server can have the message before the queue has removed its file, so both are waited for.
  ASSERT_TRUE(WaitUntil([&] { return sink.Messages().size() == 1 && OutboxNames().empty(); }));
  const fs::path m = sink.Messages()[0];
  EXPECT_EQ(TSmtpSink::Part(m, "subject"), "Ergebnis – Überweisung");
  EXPECT_EQ(TSmtpSink::Part(m, "body"), body);
  // The attachment text comes first; attached files follow it, under their file name without the
  // folder.
  EXPECT_EQ(TSmtpSink::Part(m, "attachment-0"), attachmentText);
  EXPECT_EQ(TSmtpSink::Part(m, "attachment-1-name"), "scan 1.bin");
  EXPECT_EQ(TSmtpSink::Part(m, "attachment-1"), binary);
  EXPECT_EQ(TSmtpSink::Part(m, "from"), "qv@example.org");
  EXPECT_EQ(TSmtpSink::Part(m, "rcpt"), "admin@example.org");
  // Checks the log for text from the body, which must stay out of it.
  for (const auto& line : Logged()) EXPECT_EQ(line.find("Résumé"), std::string::npos) << "a body was logged";
}

TEST_F(EMailQueue, RecipientsAreTheListGivenOrTheAdministratorAndNeverAHeaderInjected) {
  TSmtpSink sink(dir_ / "sink");
  ASSERT_TRUE(sink.Running());
  config->host = sink.Host();
  queue = MakeQueue();
  const std::vector<std::string> two{"a@example.org", "b@example.org"};
  // One usable address, one carrying a line break and a second SMTP command, and one that is no
  // address. The mail must still reach the first.
  const std::vector<std::string> withBad{"c@example.org", "x@y.org\r\nRCPT TO:<evil@example.org>", "not an address"};
  queue->QueueEMail("1", "", "to the administrator", nullptr, false);
  queue->QueueEMail("2", "", "to two", nullptr, false, &two);
  queue->QueueEMail("3", "", "x\r\nBcc: y@example.org", nullptr, false, &withBad);
  ASSERT_TRUE(WaitUntil([&] { return sink.Messages().size() == 3; }));
  const auto m = sink.Messages();
  EXPECT_EQ(TSmtpSink::Part(m[0], "rcpt"), "admin@example.org");
  EXPECT_EQ(TSmtpSink::Part(m[1], "rcpt"), "a@example.org\nb@example.org");
  EXPECT_EQ(TSmtpSink::Part(m[2], "rcpt"), "c@example.org");
  EXPECT_EQ(TSmtpSink::Part(m[2], "subject-headers"), "1");
  // CR and LF each turn into a blank, hence two blanks before "Bcc:", which stays part of the
  // subject and doesn't become a header.
  EXPECT_EQ(TSmtpSink::Part(m[2], "subject"), "x  Bcc: y@example.org");
  EXPECT_EQ(TSmtpSink::Part(m[2], "headers").find("Bcc"), std::string::npos);
  const auto log = Logged();
  EXPECT_EQ(std::count_if(log.begin(), log.end(),
                          [](const std::string& l) { return l.find("recipient refused") != std::string::npos; }),
            2);
  // The refused address contains a line break, which must not split the log line that reports it.
  for (const auto& line : log) EXPECT_EQ(line.find_first_of("\r\n"), std::string::npos) << line;
}

TEST_F(EMailQueue, AdministratorMessagesCarryTheProgramPathAndOversizedOnesAreDropped) {
  queue = MakeQueue();
  SetEMailManager(queue);
  struct Case {
    std::string prefix;
    size_t attachment;
    // The rows include both sides of the size limit: 2,047,999 bytes are queued and 2,048,000 are
    // dropped. An empty prefix is replaced by "Admin Message:".
    std::string subject;  // empty: dropped
  } cases[] = {
      {"Boom", 0, "Boom " + ProgramPath().string()},
      {"", 10, "Admin Message: " + ProgramPath().string()},
      {"Big", 2047999, "Big " + ProgramPath().string()},
      {"Too big", 2048000, ""},
  };
  // Nothing listens at the configured port, so every mail stays.
  std::vector<std::string> before;
  // Returns the files added since the last call. The difference needs both lists sorted, which
  // OutboxNames() sees to.
  const auto added = [&] {
    std::vector<std::string> now = OutboxNames(), fresh;
    std::set_difference(now.begin(), now.end(), before.begin(), before.end(), std::back_inserter(fresh));
    before = now;
    return fresh;
  };
  for (const auto& c : cases) {
    GetEMailManager()->SendAdminMessage("b", std::string(c.attachment, 'a'), false, nullptr, c.prefix);
    // The outbox is read without waiting, so the call must have written the mail's file by the
    // time it returns.
    const auto names = added();
    if (c.subject.empty()) {
      EXPECT_TRUE(names.empty()) << c.prefix;
      EXPECT_EQ(Logged().back(), "Dropped email message as oversized attachment: " + c.prefix);
      continue;
    }
    ASSERT_EQ(names.size(), 1u) << c.prefix;
    const std::string text = ReadFile(Outbox() / names[0]);
    // The line breaks on both sides make this a match of the complete header line and not of its
    // beginning.
    EXPECT_NE(text.find("\r\nSubject: " + c.subject + "\r\n"), std::string::npos) << c.prefix;
  }
  // The plain queue operation drops an oversized attachment text too.
  queue->QueueEMail("b", std::string(2048000, 'a'), "Huge", nullptr, false);
  EXPECT_TRUE(added().empty());
  EXPECT_EQ(Logged().back(), "Dropped email message as oversized attachment: Huge");
}

TEST_F(EMailQueue, AMailWaitsForTheServerAndArrivesOnceItIsUp) {
  const std::string port = ClosedPort();
  config->host = "127.0.0.1:" + port;
  queue = MakeQueue();
  queue->QueueEMail("waiting", "", "while down", nullptr, false);
  std::this_thread::sleep_for(600ms);  // several failed attempts
  ASSERT_EQ(OutboxNames().size(), 1u);
  EXPECT_NE(OutboxNames()[0].find(".mail"), std::string::npos);

  TSmtpSink sink(dir_ / "sink");
  ASSERT_TRUE(sink.Running());
  // The queue is already running; the mail can arrive only if the host is read anew for later
  // attempts.
  config->host = sink.Host();
  ASSERT_TRUE(WaitUntil([&] { return OutboxNames().empty(); }));
  // Leaves time for a second delivery to show before the messages are counted.
  std::this_thread::sleep_for(300ms);
  ASSERT_EQ(sink.Messages().size(), 1u);
  EXPECT_EQ(TSmtpSink::Part(sink.Messages()[0], "body"), "waiting");
}

TEST_F(EMailQueue, ATemporaryRefusalIsTriedAgainAndAPermanentOneIsKeptAsFailed) {
  TSmtpSink sink(dir_ / "sink");
  ASSERT_TRUE(sink.Running());
  config->host = sink.Host();
  queue = MakeQueue();
  // SMTP replies in the 400s mean try again later, those in the 500s mean a lasting refusal. One
  // mail for each is queued, and the refused one must not hold up the other.
  const std::vector<std::string> later{"later@example.org"}, refused{"refuse@example.org"};
  queue->QueueEMail("temporary", "", "450 first", nullptr, false, &later);
  queue->QueueEMail("permanent", "", "550 always", nullptr, false, &refused);
  // True when a single file is left and it is the one set aside; a mail still waiting for its next
  // attempt would keep its other extension.
  const auto onlyFailedLeft = [&] {
    const auto names = OutboxNames();
    return names.size() == 1 && fs::path(names[0]).extension() == ".failed";
  };
  ASSERT_TRUE(WaitUntil([&] { return sink.Messages().size() == 1 && onlyFailedLeft(); }));
  EXPECT_EQ(TSmtpSink::Part(sink.Messages()[0], "subject"), "450 first");
  const auto names = OutboxNames();
  ASSERT_EQ(names.size(), 1u);
  EXPECT_EQ(fs::path(names[0]).extension(), ".failed");
  EXPECT_NE(ReadFile(Outbox() / names[0]).find("Subject: 550 always"), std::string::npos);
  const auto log = Logged();
  EXPECT_TRUE(std::any_of(log.begin(), log.end(),
                          [](const std::string& l) { return l.find("kept as") != std::string::npos; }));
}

// Queue files that would send something other than what was queued are set
// aside as ".failed" with their reason logged: an envelope without a
// message, an address a NUL or blank would cut short, a message cut inside
// its body. The whole file beside them is sent.
TEST_F(EMailQueue, QueueFilesThatWouldSendOtherThanWasQueuedAreKeptAsFailed) {
  TSmtpSink sink(dir_ / "sink");
  ASSERT_TRUE(sink.Running());
  config->host = sink.Host();
  TOutgoingMail mail;
  mail.From = "qv@example.org";
  mail.To = {"a@example.org"};
  mail.Subject = "whole";
  // 3000 bytes make the body much longer than the headers, so a cut at two thirds of the message
  // lands in it.
  mail.Body = std::string(3000, 'b');
  mail.Date = "Mon, 28 Dec 2026 10:00:00 +0000";
  mail.MessageID = "whole@example.org";
  const std::string mime = BuildMimeMessage(mail);
  // A queue file is the SMTP envelope, one command to a line, then an empty line, then the MIME
  // message.
  const std::string envelope = "MAIL FROM:<qv@example.org>\r\nRCPT TO:<a@example.org>\r\n\r\n";
  struct Case {
    const char* file;
    std::string text;
    const char* reason;  // empty: sent
  } cases[] = {
      {"1-whole.mail", envelope + mime, ""},
      {"2-no-message.mail", envelope, "it holds no message"},
      {"3-nul.mail", "MAIL FROM:<qv@example.org>\r\nRCPT TO:<f" + std::string(1, '\0') + "@example.org>\r\n\r\n" + mime,
       "a recipient is no address"},
      {"4-blank-sender.mail", "MAIL FROM:<qv @example.org>\r\nRCPT TO:<a@example.org>\r\n\r\n" + mime,
       "its sender is no address"},
      {"5-cut.mail", envelope + mime.substr(0, mime.size() * 2 / 3), "its message is cut short"},
      {"6-cut-before-the-last-boundary.mail", envelope + mime.substr(0, mime.size() - 10), "its message is cut short"},
      {"7-headers-only.mail", envelope + "From: qv@example.org\r\nSubject: x", "its message has no body"},
  };
  // The files are in place before the queue exists, as if left by an earlier run.
  fs::create_directories(Outbox());
  for (const Case& c : cases) WriteFile(Outbox() / c.file, c.text);
  queue = MakeQueue();
  // No mail is queued here, so Start() has to set the sending going. In the tests above, queueing
  // a mail was enough.
  queue->Start();
  // All but the first case fail: six of the seven.
  const size_t failures = std::size(cases) - 1;
  ASSERT_TRUE(WaitUntil([&] { return sink.Messages().size() == 1 && OutboxNames().size() == failures; }));
  std::this_thread::sleep_for(300ms);
  ASSERT_EQ(sink.Messages().size(), 1u);
  EXPECT_EQ(TSmtpSink::Part(sink.Messages()[0], "subject"), "whole");
  const auto log = Logged();
  for (const Case& c : cases) {
    if (!*c.reason) continue;
    fs::path failed = Outbox() / c.file;
    // Just the extension changes, so "5-cut.mail" is kept as "5-cut.failed".
    failed.replace_extension(".failed");
    // The file set aside must be unchanged, including the NUL in the third case.
    EXPECT_EQ(ReadFile(failed), c.text) << c.file;
    const std::string line =
        std::string("EMail file is unreadable (") + c.reason + "), kept as " + failed.filename().string();
    // Exactly one line per file also shows that a file set aside isn't taken up again.
    EXPECT_EQ(std::count(log.begin(), log.end(), line), 1) << line;
  }
}

TEST_F(EMailQueue, TheReportOfAHiddenErrorLandsInTheOutbox) {
  queue = MakeQueue();
  SetEMailManager(queue);
  // The report reaches the outbox through the global manager set above, so that must come first.
  TCrashReport r = ReportException(std::make_exception_ptr(std::logic_error("broken")), false);
  EXPECT_TRUE(r.Handled);
  const auto names = OutboxNames();
  ASSERT_EQ(names.size(), 1u);
  const std::string text = ReadFile(Outbox() / names[0]);
  EXPECT_NE(text.find("RCPT TO:<admin@example.org>\r\n"), std::string::npos);
  // The subject is empty here, unlike the administrator messages above, where an empty prefix gets
  // a default text.
  EXPECT_NE(text.find("\r\nSubject: \r\n"), std::string::npos);
}

// Run only as the child of the next test: queues fifty mails and sends
// until it is killed.
TEST(EMailQueueChild, QueueFiftyAndSend) {
  const char* folder = std::getenv("QV_MAIL_CHILD_FOLDER");
  const char* host = std::getenv("QV_MAIL_CHILD_SMTP");
  // In a normal run neither variable is set and the test is skipped; the parent test sets both.
  if (!folder || !host) GTEST_SKIP() << "runs as a child process only";
  auto config = MakeRef<test::TTestEmailConfig>();
  config->host = host;
  TEMailQueueOptions o;
  o.Folder = folder;
  o.Config = config;
  o.Log = [](int32_t, const std::string&) {};
  auto queue = MakeRef<TEMailManager>(o);
  for (int i = 0; i < 50; ++i) queue->QueueEMail("mail " + std::to_string(i), "", "n" + std::to_string(i), nullptr, false);
  // Written after the last mail is queued, beside the outbox and not in it, to tell the parent
  // that all fifty are on disk.
  WriteFile(fs::path(folder).parent_path() / "queued", "50");
  // Keeps the process and its queue alive while the parent waits to kill it.
  std::this_thread::sleep_for(60s);
}

TEST_F(EMailQueue, MailsQueuedByAProcessKilledWhileSendingAllArriveAfterARestart) {
  // The delay slows the server down, to leave room for a kill between the fifth message and the
  // last.
  TSmtpSink sink(dir_ / "sink", 0.05);
  ASSERT_TRUE(sink.Running());
  const pid_t child = Spawn({ProgramPath().string(), "--gtest_filter=EMailQueueChild.QueueFiftyAndSend"},
                            {"QV_MAIL_CHILD_FOLDER=" + Outbox().string(), "QV_MAIL_CHILD_SMTP=" + sink.Host()});
  ASSERT_GT(child, 0);
  // The outcome is kept and asserted after the kill, so a wait that times out doesn't leave the
  // child running.
  const bool sending = WaitUntil([&] { return fs::exists(dir_ / "queued") && sink.Messages().size() >= 5; }, 60s);
  // SIGKILL can't be caught, so the child gets no chance to finish a mail or tidy its outbox.
  Kill(child, SIGKILL);
  ASSERT_TRUE(sending);
  ASSERT_LT(sink.Messages().size(), 50u) << "the child sent everything before it was killed";

  config->host = sink.Host();
  // The new queue works on the child's folder and must cope with whatever the kill left there.
  queue = MakeQueue();
  queue->Start();
  ASSERT_TRUE(WaitUntil([&] { return OutboxNames().empty(); }, 60s));
  std::map<std::string, int> arrived;
  // The subjects n0 to n49 are distinct, so they serve as keys: fifty entries mean that none was
  // lost.
  for (const auto& m : sink.Messages()) ++arrived[TSmtpSink::Part(m, "subject")];
  EXPECT_EQ(arrived.size(), 50u);
  int twice = 0;
  for (const auto& [subject, count] : arrived) {
    EXPECT_LE(count, 2) << subject;
    if (count == 2) ++twice;
  }
  // One mail may come twice: the server can have taken it just before the kill, while its file was
  // still in the outbox. More than one would mean that files stay behind after delivery.
  EXPECT_LE(twice, 1);
}

TEST(EMailHeaders, AMessageIsWellFormedWhateverItsSubjectAndNames) {
  TOutgoingMail mail;
  mail.From = "a@example.org";
  mail.To = {"b@example.org"};
  mail.Date = "Mon, 28 Dec 2026 10:00:00 +0000";
  mail.MessageID = "id@host";
  mail.Body = "x";
  // The quote would end the file name early and the line break would start a new header; they must
  // come out as an underscore and two blanks.
  mail.Files = {{"n\"a\r\nme.txt", "1"}};
  struct Case {
    std::string subject;
    std::string header;  // as written
  } cases[] = {
      {"plain", "Subject: plain\r\n"},
      {"a\rb\nc", "Subject: a b c\r\n"},
      {"\xC3\xA9t\xC3\xA9", "Subject: =?UTF-8?B?w6l0w6k=?=\r\n"},
      {"caf\xE9", "Subject: =?UTF-8?B?Y2Fmw6k=?=\r\n"},  // Windows-1252 read as such
  };
  for (const auto& c : cases) {
    // In the third row the bytes C3 A9 74 C3 A9 become w6l0w6k= in Base64. In the fourth, the lone
    // byte E9 isn't valid UTF-8 and is first turned into C3 A9, giving Y2Fmw6k=.
    mail.Subject = c.subject;
    const std::string text = BuildMimeMessage(mail);
    EXPECT_NE(text.find(c.header), std::string::npos) << c.subject;
    // The headers end at the first empty line.
    const std::string head = text.substr(0, text.find("\r\n\r\n"));
    EXPECT_EQ(head.find("\n\n"), std::string::npos);
    EXPECT_NE(text.find("filename=\"n_a  me.txt\""), std::string::npos);
    // Every line ends CR LF and no line is longer than SMTP allows.
    size_t at = 0;
    while (at < text.size()) {
      const size_t end = text.find('\n', at);
      // Text after the last line break would fail here, so the message has to end with one.
      ASSERT_NE(end, std::string::npos);
      EXPECT_EQ(text[end - 1], '\r');
      // The difference counts the CR but not the LF, which makes the check one character stricter
      // than SMTP's 998 without the line end.
      EXPECT_LE(end - at, 998u);
      at = end + 1;
    }
  }
  // A long subject of multibyte characters is split between characters.
  std::string longSubject;
  // 400 characters of three bytes are 1200 bytes, or 1600 in Base64, more than a single line may
  // hold.
  for (int i = 0; i < 400; ++i) longSubject += "\xE2\x9C\x93";
  mail.Subject = longSubject;
  const std::string text = BuildMimeMessage(mail);
  EXPECT_NE(text.find("Subject: =?UTF-8?B?"), std::string::npos);
}

}  // namespace
}  // namespace qv
