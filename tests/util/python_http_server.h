// The tests' HTTP peer (tests/util/http_test_server.py) on a loopback port
// of its own, answering from a routes file the test writes. It ends with
// this object, or by itself when the test process dies (its input closes).
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

extern char** environ;

namespace qv::test {

struct THttpAnswer {
  int status = 200;
  std::string body;
  // "{port}" stands for the server's port.
  std::string location;
  double delaySeconds = 0;
};

class TPythonHttpServer {
 public:
  explicit TPythonHttpServer(std::filesystem::path routesFile) : routes_(std::move(routesFile)) {
    SetRoutes({});
    int in[2], out[2];
    if (::pipe2(in, O_CLOEXEC) != 0 || ::pipe2(out, O_CLOEXEC) != 0) return;
    const std::string script = std::string(QV_SOURCE_DIR) + "/tests/util/http_test_server.py";
    std::vector<std::string> args{"python3", script, routes_.string()};
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in[0], 0);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    if (posix_spawnp(&pid_, "python3", &actions, nullptr, argv.data(), environ) != 0) pid_ = 0;
    posix_spawn_file_actions_destroy(&actions);
    ::close(in[0]);
    ::close(out[1]);
    input_ = in[1];
    // The first line is the port.
    std::string line;
    pollfd p{out[0], POLLIN, 0};
    while (pid_ && line.find('\n') == std::string::npos && ::poll(&p, 1, 10000) > 0) {
      char buf[64];
      const ssize_t n = ::read(out[0], buf, sizeof buf);
      if (n <= 0) break;
      line.append(buf, static_cast<size_t>(n));
    }
    ::close(out[0]);
    port_ = std::atoi(line.c_str());
  }
  ~TPythonHttpServer() {
    if (input_ >= 0) ::close(input_);
    if (pid_) {
      ::kill(pid_, SIGTERM);
      ::waitpid(pid_, nullptr, 0);
    }
  }
  TPythonHttpServer(const TPythonHttpServer&) = delete;
  TPythonHttpServer& operator=(const TPythonHttpServer&) = delete;

  bool Running() const { return port_ > 0; }
  int Port() const { return port_; }
  std::string Base() const { return "http://127.0.0.1:" + std::to_string(port_) + "/"; }

  // Replaces the table; the server reads it at each request.
  void SetRoutes(const std::map<std::string, THttpAnswer>& routes) const {
    std::string json = "{";
    for (const auto& [target, a] : routes) {
      if (json.size() > 1) json += ",";
      json += Quoted(target) + ":{\"status\":" + std::to_string(a.status) + ",\"body\":" + Quoted(a.body) +
              ",\"delay\":" + std::to_string(a.delaySeconds);
      if (!a.location.empty()) json += ",\"location\":" + Quoted(a.location);
      json += "}";
    }
    json += "}";
    const std::filesystem::path temporary = routes_.string() + ".tmp";
    std::ofstream(temporary, std::ios::binary) << json;
    std::filesystem::rename(temporary, routes_);
  }

 private:
  static std::string Quoted(const std::string& text) {
    std::string out = "\"";
    for (const unsigned char c : text) {
      if (c == '"' || c == '\\') {
        out += '\\';
        out += static_cast<char>(c);
      } else if (c < 0x20) {
        char esc[8];
        std::snprintf(esc, sizeof esc, "\\u%04x", c);
        out += esc;
      } else {
        out += static_cast<char>(c);
      }
    }
    return out + "\"";
  }

  std::filesystem::path routes_;
  pid_t pid_ = 0;
  int input_ = -1;
  int port_ = 0;
};

}  // namespace qv::test
