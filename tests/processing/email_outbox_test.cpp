// The outbox against a scripted SMTP server: a refused connection or
// session is the server's fault and every mail waits for it; only a
// refusal of one mail (at MAIL FROM, RCPT TO, DATA or its end) fails that
// mail. Queued and failed mails are the owner's alone.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <map>
#include <mutex>
#include <string>
#include <thread>

#include "processing/email_manager.h"
#include "util/full_disk_support.h"
#include "util/loopback_server.h"
#include "util/unwritable_folder.h"
#include "test_email_config.h"

namespace qv {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// An SMTP server on 127.0.0.1 that answers by a script: a reply set for
// "GREETING", "EHLO", "HELO", "MAIL", "RCPT", "DATA" or "END" (after the
// message) replaces the usual success. Counts the messages it took.
class TScriptedSmtp {
 public:
  std::string Host() const { return "127.0.0.1:" + std::to_string(server_.Port()); }
  void Set(std::map<std::string, std::string> script) {
    std::lock_guard<std::mutex> g(lock_);
    script_ = std::move(script);
  }
  int Taken() const { return taken_.load(); }

 private:
  std::string Reply(const std::string& step, const std::string& usual) {
    std::lock_guard<std::mutex> g(lock_);
    const auto it = script_.find(step);
    return (it == script_.end() ? usual : it->second) + "\r\n";
  }
  void Serve(int c, const std::atomic<bool>& stop) {
    using test::TLoopbackServer;
    const std::string greeting = Reply("GREETING", "220 peer ESMTP");
    TLoopbackServer::Send(c, greeting);
    if (greeting[0] != '2') return;
    std::string buffer, line;
    while (TLoopbackServer::ReadUntil(c, "\r\n", buffer, line, stop)) {
      const std::string verb = line.substr(0, 4);
      if (verb == "QUIT") {
        TLoopbackServer::Send(c, "221 bye\r\n");
        return;
      }
      if (verb == "DATA") {
        const std::string go = Reply("DATA", "354 go on");
        TLoopbackServer::Send(c, go);
        if (go[0] != '3') continue;
        std::string message;
        if (!TLoopbackServer::ReadUntil(c, "\r\n.\r\n", buffer, message, stop)) return;
        const std::string end = Reply("END", "250 taken");
        if (end[0] == '2') ++taken_;
        TLoopbackServer::Send(c, end);
        continue;
      }
      TLoopbackServer::Send(c, verb == "EHLO" || verb == "HELO" || verb == "MAIL" || verb == "RCPT"
                                   ? Reply(verb, "250 ok")
                                   : std::string("250 ok\r\n"));
    }
  }

  std::atomic<int> taken_{0};
  std::mutex lock_;
  std::map<std::string, std::string> script_;
  // Last: it ends first, before what Serve uses.
  test::TLoopbackServer server_{[this](int c, const std::atomic<bool>& stop) { Serve(c, stop); }};
};

const std::string kMessage = "Subject: t\r\n\r\nbody\r\n";

TEST(EMailOutbox, OnlyARefusalOfTheMailFailsIt) {
  TScriptedSmtp peer;
  const struct {
    const char* name;
    std::map<std::string, std::string> script;
    TSMTPResult result;
  } cases[] = {
      {"accepted", {}, TSMTPResult::srSent},
      {"greeting 554", {{"GREETING", "554 no service"}}, TSMTPResult::srRetry},
      {"greeting 421", {{"GREETING", "421 busy"}}, TSMTPResult::srRetry},
      {"EHLO and HELO refused", {{"EHLO", "550 no"}, {"HELO", "550 no"}}, TSMTPResult::srRetry},
      {"authentication required", {{"MAIL", "530 5.7.0 Authentication required"}}, TSMTPResult::srRetry},
      {"sender refused", {{"MAIL", "553 sender refused"}}, TSMTPResult::srRefused},
      {"recipient refused", {{"RCPT", "550 no such user"}}, TSMTPResult::srRefused},
      {"recipient later", {{"RCPT", "450 try later"}}, TSMTPResult::srRetry},
      {"data refused", {{"DATA", "554 no data"}}, TSMTPResult::srRefused},
      {"message refused", {{"END", "554 spam"}}, TSMTPResult::srRefused},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    peer.Set(c.script);
    std::string error;
    EXPECT_EQ(SendSMTP(peer.Host(), "qv@example.org", {"admin@example.org"}, kMessage, 10, error), c.result) << error;
    if (c.result == TSMTPResult::srRetry) {
      EXPECT_FALSE(error.empty());
    }
  }
  EXPECT_EQ(peer.Taken(), 1);
}

// A server that refuses every session parks nothing: once it takes mail
// again, every queued mail arrives.
TEST(EMailOutbox, QueuedMailsWaitOutARefusingServer) {
  const fs::path folder = fs::temp_directory_path() / ("qv_smtp_refusal_" + std::to_string(::getpid()));
  fs::remove_all(folder);
  TScriptedSmtp peer;
  auto config = MakeRef<test::TTestEmailConfig>();
  config->host = peer.Host();
  const auto names = [&] {
    std::vector<std::string> list;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(folder, ec))
      if (e.path().filename() != ".lock") list.push_back(e.path().extension().string());
    return list;
  };
  for (const char* refusal : {"GREETING", "MAIL"}) {
    SCOPED_TRACE(refusal);
    peer.Set({{refusal, std::string(refusal) == "MAIL" ? "530 Authentication required" : "554 no service"}});
    TEMailQueueOptions o;
    o.Folder = folder;
    o.Config = config;
    o.FirstRetry = 100ms;
    o.LastRetry = 200ms;
    o.SendTimeoutSeconds = 10;
    o.Log = [](int32_t, const std::string&) {};
    auto queue = MakeRef<TEMailManager>(o);
    const int before = peer.Taken();
    queue->QueueEMail("one", "", "first", nullptr, false);
    queue->QueueEMail("two", "", "second", nullptr, false);
    std::this_thread::sleep_for(700ms);  // several refused attempts
    EXPECT_EQ(names(), (std::vector<std::string>{".mail", ".mail"}));
    peer.Set({});
    for (int i = 0; i < 200 && !names().empty(); ++i) std::this_thread::sleep_for(20ms);
    EXPECT_TRUE(names().empty());
    EXPECT_EQ(peer.Taken() - before, 2);
    queue->Stop();
  }
  fs::remove_all(folder);
}

// Mails carry clinical text: under the usual umask the outbox is made 0700
// and every queued or failed mail 0600.
TEST(EMailOutbox, QueuedAndFailedMailsAreTheOwnersAlone) {
  const mode_t before = ::umask(022);
  const fs::path folder = fs::temp_directory_path() / ("qv_smtp_modes_" + std::to_string(::getpid())) / "EMAIL_OUT";
  fs::remove_all(folder.parent_path());
  TScriptedSmtp peer;
  peer.Set({{"RCPT", "550 no such user"}});
  auto config = MakeRef<test::TTestEmailConfig>();
  config->host = "127.0.0.1:1";  // nothing answers: the mail stays queued
  TEMailQueueOptions o;
  o.Folder = folder;
  o.Config = config;
  o.FirstRetry = 100ms;
  o.LastRetry = 100ms;
  o.Log = [](int32_t, const std::string&) {};
  auto queue = MakeRef<TEMailManager>(o);
  queue->QueueEMail("Glucose 5.4 mmol/L", "", "result", nullptr, false);
  const auto mode = [](const fs::path& p) {
    struct stat st {};
    return ::stat(p.c_str(), &st) == 0 ? st.st_mode & 0777 : 01000u;
  };
  const auto only = [&](const std::string& extension) {
    std::vector<unsigned> modes;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(folder, ec))
      if (e.path().extension() == extension) modes.push_back(mode(e.path()));
    return modes;
  };
  EXPECT_EQ(only(".mail"), std::vector<unsigned>{0600u});
  config->host = peer.Host();
  for (int i = 0; i < 200 && only(".failed").empty(); ++i) std::this_thread::sleep_for(20ms);
  EXPECT_EQ(only(".failed"), std::vector<unsigned>{0600u});
  queue->Stop();
  EXPECT_EQ(mode(folder), 0700u);
  fs::remove_all(folder.parent_path());
  ::umask(before);
}

// A sent mail the folder does not let go (read-only or immutable) is sent
// once however often the queue looks again, and the fault is logged once.
TEST(EMailOutbox, ASentMailTheFolderKeepsIsNotSentAgain) {
  const fs::path folder = fs::temp_directory_path() / ("qv_smtp_kept_" + std::to_string(::getpid())) / "EMAIL_OUT";
  fs::remove_all(folder.parent_path());
  TScriptedSmtp peer;
  auto config = MakeRef<test::TTestEmailConfig>();
  config->host = "127.0.0.1:1";  // nothing answers: the mail stays queued
  std::mutex logLock;
  std::vector<std::string> faults;
  TEMailQueueOptions o;
  o.Folder = folder;
  o.Config = config;
  o.FirstRetry = 50ms;
  o.LastRetry = 50ms;
  o.IdleRescan = 50ms;
  o.Log = [&](int32_t, const std::string& text) {
    std::lock_guard<std::mutex> g(logLock);
    if (text.find("does not let go") != std::string::npos) faults.push_back(text);
  };
  auto queue = MakeRef<TEMailManager>(o);
  queue->QueueEMail("Glucose 5.4 mmol/L", "", "result", nullptr, false);
  for (int i = 0; i < 200 && !fs::exists(folder / ".lock"); ++i) std::this_thread::sleep_for(20ms);
  {
    test::TUnwritableFolder locked(folder);
    config->host = peer.Host();
    for (int i = 0; i < 200 && peer.Taken() == 0; ++i) std::this_thread::sleep_for(20ms);
    std::this_thread::sleep_for(1s);  // twenty passes over the folder
    queue->Stop();
  }
  EXPECT_EQ(peer.Taken(), 1);
  std::lock_guard<std::mutex> g(logLock);
  ASSERT_EQ(faults.size(), 1u);
  EXPECT_NE(faults[0].find("a sent mail cannot be removed"), std::string::npos) << faults[0];
  fs::remove_all(folder.parent_path());
}

// A mail queued while the outbox is full is not dropped in silence: the
// caller gets the reason to show, and the log has it too.
TEST(EMailOutbox, AMailTheFullOutboxCannotTakeIsReportedToTheCaller) {
  const fs::path base = fs::temp_directory_path() / ("qv_smtp_full_" + std::to_string(::getpid()));
  fs::remove_all(base);
  std::vector<std::string> logged;
  {
    test::TFullDisk disk(base / "EMAIL_OUT");
    disk.Fill();
    auto config = MakeRef<test::TTestEmailConfig>();
    config->host = "127.0.0.1:1";
    TEMailQueueOptions o;
    o.Folder = disk.Folder();
    o.Config = config;
    o.Log = [&](int32_t, const std::string& text) { logged.push_back(text); };
    auto queue = MakeRef<TEMailManager>(o);
    const std::string why = queue->QueueEMail(std::string(100000, 'x'), "", "result", nullptr, false);
    disk.Release();
    EXPECT_EQ(why.rfind("EMail \"result\" could not be queued: ", 0), 0u) << why;
    EXPECT_EQ(logged, std::vector<std::string>{why});
    EXPECT_EQ(queue->QueueEMail("short", "", "again", nullptr, false), "");
    queue->Stop();
  }
  fs::remove_all(base);
}

}  // namespace
}  // namespace qv
