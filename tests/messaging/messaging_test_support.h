// The messaging tests' peer and fixture: a python3 HTTP(S) server on
// 127.0.0.1 that records each request, and a framework over a store of the
// test's own, installed as the messaging client's.
#pragma once

#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "config/config_test_support.h"
#include "config/server_groups.h"
#include "messaging/common_server.h"
#include "messaging/connection_manager.h"
#include "messaging/socket_pool.h"
#include "platform/text_case.h"

extern char** environ;

namespace qv::test {

namespace fs = std::filesystem;

struct TPeerRequest {
  std::string Method, Path, Connection, Headers, Body;
  std::string Header(const std::string& name) const {
    std::istringstream in(Headers);
    for (std::string line; std::getline(in, line);) {
      const size_t colon = line.find(':');
      if (colon != std::string::npos && SameText(line.substr(0, colon), name)) {
        std::string v = line.substr(colon + 1);
        while (!v.empty() && (v.front() == ' ')) v.erase(v.begin());
        while (!v.empty() && (v.back() == '\r' || v.back() == ' ')) v.pop_back();
        return v;
      }
    }
    return {};
  }
};

// The message of the E that fn raises; "<no error>" when it raises none.
template <class E = std::exception, class Fn>
std::string ErrorOf(Fn fn) {
  try {
    fn();
  } catch (const E& e) {
    return e.what();
  }
  return "<no error>";
}

class TPeer {
 public:
  explicit TPeer(const fs::path& dir, bool tls = false) : dir_(dir) {
    const std::string certs = std::string(QV_SOURCE_DIR) + "/tests/messaging/certs/";
    std::vector<std::string> args{"python3", std::string(QV_SOURCE_DIR) + "/tests/messaging/hl7_peer.py",
                                  dir_.string()};
    if (tls) {
      args.push_back("--tls");
      args.push_back(certs + "peer.pem");
      args.push_back(certs + "peer.key");
    }
    Spawn(args);
  }
  // Another peer script that writes its port to dir/port: args[0] is the
  // program, found on the path.
  TPeer(const fs::path& dir, std::vector<std::string> args) : dir_(dir) { Spawn(args); }
  ~TPeer() {
    if (pid_) {
      kill(pid_, SIGTERM);
      waitpid(pid_, nullptr, 0);
    }
  }
  int Port() const { return port_; }
  // match|status|content type|delay ms|body, one rule a line.
  void SetRules(const std::vector<std::string>& rules) {
    std::ofstream out(dir_ / "rules.tmp");
    for (const auto& r : rules) out << r << "\n";
    out.close();
    fs::rename(dir_ / "rules.tmp", dir_ / "rules");
  }
  std::vector<TPeerRequest> Requests() const {
    std::vector<fs::path> files;
    for (const auto& e : fs::directory_iterator(dir_))
      if (e.path().filename().string().rfind("req-", 0) == 0 && e.path().extension() != ".tmp")
        files.push_back(e.path());
    std::sort(files.begin(), files.end());
    std::vector<TPeerRequest> list;
    for (const auto& f : files) {
      std::ifstream in(f, std::ios::binary);
      std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
      TPeerRequest r;
      const size_t split = text.find("\n\n");
      std::string head = text.substr(0, split);
      r.Body = split == std::string::npos ? "" : text.substr(split + 2);
      std::istringstream lines(head);
      std::string first, conn;
      std::getline(lines, first);
      std::getline(lines, conn);
      r.Method = first.substr(0, first.find(' '));
      r.Path = first.substr(first.find(' ') + 1);
      r.Connection = conn.substr(5);
      std::string rest((std::istreambuf_iterator<char>(lines)), std::istreambuf_iterator<char>());
      r.Headers = rest;
      list.push_back(r);
    }
    return list;
  }
  std::vector<std::string> Paths() const {
    std::vector<std::string> paths;
    for (const auto& r : Requests()) paths.push_back(r.Path);
    return paths;
  }

 private:
  void Spawn(std::vector<std::string> args) {
    fs::create_directories(dir_);
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    if (posix_spawnp(&pid_, argv[0], nullptr, nullptr, argv.data(), environ) != 0) pid_ = 0;
    for (int i = 0; i < 400 && pid_ && !fs::exists(dir_ / "port"); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(25));
    std::ifstream in(dir_ / "port");
    in >> port_;
  }

  fs::path dir_;
  pid_t pid_ = 0;
  int port_ = 0;
};

// A log that keeps "caption=text" of each message up to its level.
class TLevelLog : public TebInterfacedObject, public IebLog {
 public:
  int32_t GetLevel() override { return level; }
  void SetLevel(int32_t l) override { level = l; }
  void LogValue(int32_t, std::string_view, int32_t) override {}
  void LogMemory(int32_t) override {}
  void LogMessage(int32_t l, std::string_view caption, std::string_view text) override {
    if (l <= level) messages.push_back(std::string(caption) + "=" + std::string(text));
  }
  void LogEnterMethod(const TObject*, std::string_view) override {}
  void LogExitMethod(const TObject*, std::string_view) override {}
  void LogException(const std::exception&) override {}
  std::string GetLogFileName() override { return {}; }
  TObject* GetLogObject() override { return this; }
  void LogStrings(int32_t, std::string_view, const std::vector<std::string>&) override {}
  std::string GetLogContents() override { return {}; }
  void SendStackTrace(int32_t, std::string_view, int32_t) override {}
  int32_t level = 2;
  std::vector<std::string> messages;
};

struct TLoggedFramework : TSharedTestFramework {
  using TSharedTestFramework::TSharedTestFramework;
  Ref<IebLog> GetLog() override { return log; }
  Ref<TLevelLog> log = MakeRef<TLevelLog>();
};

// A shared store of the test's own, used by the messaging client; the
// manager, the caches and the pool start empty.
class MessagingTest : public ConfigTest {
 protected:
  void SetUp() override {
    ConfigTest::SetUp();
    fs::create_directories(dir_ / "shared");
    shared_ = MakeRef<TSharedTestFramework>(dir_ / "shared", "alice");
    SetMessagingFramework(shared_);
    ResetConnectionManager(true);
  }
  void TearDown() override {
    ResetConnectionManager(true);
    SetOnlineClock({});
    SetMessagingFramework(nullptr);
    shared_ = nullptr;
    ConfigTest::TearDown();
  }
  void AddServer(const std::string& name, const std::string& host, int port, const std::string& encryption = "etNone",
                 const std::string& path = "", const std::string& className = "THTTPServer") {
    Ref<IebSharedStorage> s = shared_->GetSharedStorage();
    const std::string section = "SERVERS\\" + name;
    s->WriteString(section, "HOSTNAME", host);
    s->WriteInteger(section, "PORT", port);
    s->WriteString(section, "ENCRYPTION", encryption);
    s->WriteString(section, "PATH", path);
    s->WriteString(section, "CLASSNAME", className);
    s->UpdateFile();
  }
  void AddGroup(const std::string& name, const std::string& oru) {
    Ref<IebSharedStorage> s = shared_->GetSharedStorage();
    s->WriteString("SERVER_GROUPS\\" + name, "ACTIVE", "1");
    s->WriteString("SERVER_GROUPS\\" + name, "ORU", oru);
    s->UpdateFile();
  }
  void SetGlobalValue(const std::string& section, const std::string& key, const std::string& value) {
    shared_->GetGlobalStorage()->WriteString(section, key, value);
    shared_->GetGlobalStorage()->UpdateFile();
  }
  // The local network is the loopback one, so etNone servers may send.
  void OnLan() { SetGlobalValue("NETWORK", "LOCALIP", "127.0.0"); }
  fs::path PeerDir(const std::string& name) { return dir_ / ("peer_" + name); }

  Ref<TSharedTestFramework> shared_;
};

// A recording peer as the default server "LAB", on the local network.
class DefaultPeerTest : public MessagingTest {
 protected:
  explicit DefaultPeerTest(std::string peerName) : peerName_(std::move(peerName)) {}
  void SetUp() override {
    MessagingTest::SetUp();
    OnLan();
    peer_ = std::make_unique<TPeer>(PeerDir(peerName_));
    AddServer("LAB", "127.0.0.1", peer_->Port());
    SetGlobalValue("GENERAL", "SERVER", "LAB");
  }
  void TearDown() override {
    peer_.reset();
    MessagingTest::TearDown();
  }
  // Every HL7 post is answered with the reply (in the peer's escaped form).
  void AnswerAll(const std::string& reply) { peer_->SetRules({"/hl7/|200|application/hl7|0|" + reply}); }
  std::string LastBody() { return peer_->Requests().back().Body; }

  std::unique_ptr<TPeer> peer_;

 private:
  std::string peerName_;
};

}  // namespace qv::test
