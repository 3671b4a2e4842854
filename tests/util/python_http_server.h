// The tests' HTTP peer (tests/util/http_test_server.py) on a loopback port
// of its own, answering from a routes file the test writes. It ends with
// this object, or by itself when the test process dies (its input closes).
#pragma once

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "util/python_peer.h"

namespace qv::test {

struct THttpAnswer {
  THttpAnswer() = default;
  THttpAnswer(int status, std::string body = {}, std::string location = {})
      : status(status), body(std::move(body)), location(std::move(location)) {}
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
    try {
      peer_ = std::make_unique<TPythonPeer>(
          std::vector<std::string>{std::string(QV_SOURCE_DIR) + "/tests/util/http_test_server.py", routes_.string()});
    } catch (const std::runtime_error&) {
      // Running() tells the test.
    }
  }
  TPythonHttpServer(const TPythonHttpServer&) = delete;
  TPythonHttpServer& operator=(const TPythonHttpServer&) = delete;

  bool Running() const { return peer_ != nullptr; }
  int Port() const { return peer_ ? peer_->Port() : 0; }
  std::string Base() const { return "http://127.0.0.1:" + std::to_string(Port()) + "/"; }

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
  std::unique_ptr<TPythonPeer> peer_;
};

}  // namespace qv::test
