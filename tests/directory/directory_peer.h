// The directory server the tests talk to: directory_peer.py on a free
// loopback port answering from a table the test writes, reached through the
// MLLP combo transport, which keeps every request.
#pragma once

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "hl7/hl7_combo.h"
#include "util/mllp_test_transport.h"

namespace qv {

class TDirectoryPeer {
 public:
  // Rules: (text the request contains, reply segments joined by "\r").
  using TRules = std::vector<std::pair<std::string, std::string>>;

  explicit TDirectoryPeer(const TRules& Rules = {}) {
    table_ = std::filesystem::temp_directory_path() /
             ("directory_peer_" + std::to_string(getpid()) + "_" + std::to_string(++Counter()) + ".tab");
    SetRules(Rules);
    process_ = std::make_unique<TPythonPeer>(
        std::vector<std::string>{std::string(QV_DIRECTORY_TEST_DIR) + "/directory_peer.py", table_.string()});
    port_ = process_->Port();
    transport = MakeRef<TMLLPTransport>(port_);
    saved_ = SetHL7ComboTransport(transport);
  }
  ~TDirectoryPeer() {
    SetHL7ComboTransport(saved_);
    Stop();
  }
  TDirectoryPeer(const TDirectoryPeer&) = delete;
  TDirectoryPeer& operator=(const TDirectoryPeer&) = delete;

  void SetRules(const TRules& Rules) {
    std::ofstream f(table_, std::ios::trunc);
    for (const auto& [needle, reply] : Rules) {
      std::string escaped;
      for (char ch : reply) escaped += ch == '\r' ? std::string("\\r") : std::string(1, ch);
      f << needle << '\t' << escaped << '\n';
    }
  }
  std::vector<std::string> Requests() {
    std::lock_guard<std::mutex> g(transport->lock);
    return transport->requests;
  }
  // Every request the peer received, by any client, in order.
  std::vector<std::string> ReceivedRequests() const {
    std::vector<std::string> out;
    std::ifstream f(table_.string() + ".log");
    for (std::string line; std::getline(f, line);) {
      std::string request;
      for (size_t i = 0; i < line.size(); ++i) {
        if (line[i] == '\\' && i + 1 < line.size() && line[i + 1] == 'r') {
          request += '\r';
          ++i;
        } else {
          request += line[i];
        }
      }
      out.push_back(request);
    }
    return out;
  }
  int Port() const { return port_; }
  int Sends() {
    std::lock_guard<std::mutex> g(transport->lock);
    return transport->sends;
  }

  Ref<TMLLPTransport> transport;

 private:
  static int& Counter() {
    static int n = 0;
    return n;
  }
  void Stop() {
    process_.reset();
    std::error_code ec;
    std::filesystem::remove(table_, ec);
    std::filesystem::remove(table_.string() + ".log", ec);
  }

  std::filesystem::path table_;
  int port_ = 0;
  std::unique_ptr<TPythonPeer> process_;
  Ref<IHL7ComboTransport> saved_;
};

}  // namespace qv
