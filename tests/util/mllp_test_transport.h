// What the tests that talk to an MLLP peer of their own share: the peer
// process (a python3 script printing its loopback port on its first line
// and ending when its standard input closes, so a test that dies leaves
// none) and the combo transport that frames each request for it.
#pragma once

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <mutex>
#include <stdexcept>
#include <string>
#include <vector>

#include "hl7/hl7_combo.h"

extern char** environ;

namespace qv {

class TPythonPeer {
 public:
  // Args: the script and its arguments. Debian's python3 carries
  // python3-hl7, whatever else is on the path.
  explicit TPythonPeer(const std::vector<std::string>& Args) {
    int out[2], in[2];
    if (pipe2(out, O_CLOEXEC) != 0) throw std::runtime_error("pipe");
    if (pipe2(in, O_CLOEXEC) != 0) {
      close(out[0]);
      close(out[1]);
      throw std::runtime_error("pipe");
    }
    const std::string python = access("/usr/bin/python3", X_OK) == 0 ? "/usr/bin/python3" : "python3";
    std::vector<std::string> args{python};
    args.insert(args.end(), Args.begin(), Args.end());
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_adddup2(&fa, out[1], 1);
    posix_spawn_file_actions_adddup2(&fa, in[0], 0);
    const int rc = posix_spawnp(&pid_, python.c_str(), &fa, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&fa);
    close(out[1]);
    close(in[0]);
    stdin_ = in[1];
    if (rc != 0) {
      close(out[0]);
      pid_ = 0;
      Stop();
      throw std::runtime_error("python3 could not be started");
    }
    std::string line;
    pollfd p{out[0], POLLIN, 0};
    char c = 0;
    while (line.find('\n') == std::string::npos && poll(&p, 1, 20000) > 0 && read(out[0], &c, 1) == 1) line += c;
    close(out[0]);
    port_ = std::atoi(line.c_str());
    if (port_ <= 0) {
      Stop();
      throw std::runtime_error("the peer did not start");
    }
  }
  ~TPythonPeer() { Stop(); }
  TPythonPeer(const TPythonPeer&) = delete;
  TPythonPeer& operator=(const TPythonPeer&) = delete;
  int Port() const { return port_; }

 private:
  void Stop() {
    if (stdin_ >= 0) close(stdin_);
    stdin_ = -1;
    if (pid_ > 0) {
      kill(pid_, SIGTERM);
      waitpid(pid_, nullptr, 0);
    }
    pid_ = 0;
  }

  pid_t pid_ = 0;
  int port_ = 0;
  int stdin_ = -1;
};


// Each send on a new connection: 0x0B, the text, 0x1C 0x0D; the answer is
// read up to its 0x1C 0x0D. Counts the requests and keeps them; a pool
// thread may send while the test thread waits.
class TMLLPTransport : public TebInterfacedObject, public IHL7ComboTransport {
 public:
  explicit TMLLPTransport(int Port) : port_(Port) {}
  std::string SendHL7(const std::string& Text, THL7MessageType, const std::string&) override {
    std::lock_guard<std::mutex> g(lock);
    ++sends;
    requests.push_back(Text);
    const int s = socket(AF_INET, SOCK_STREAM, 0);
    if (s < 0) throw std::runtime_error("socket");
    timeval tv{20, 0};
    setsockopt(s, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = htons(static_cast<uint16_t>(port_));
    std::string reply;
    try {
      if (connect(s, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) throw std::runtime_error("connection refused");
      const std::string frame = "\x0b" + Text + "\x1c\r";
      if (send(s, frame.data(), frame.size(), MSG_NOSIGNAL) != static_cast<ssize_t>(frame.size()))
        throw std::runtime_error("send failed");
      char buf[4096];
      while (reply.size() < 2 || reply.compare(reply.size() - 2, 2, "\x1c\r") != 0) {
        const ssize_t n = recv(s, buf, sizeof buf, 0);
        if (n <= 0) throw std::runtime_error("no answer");
        reply.append(buf, static_cast<size_t>(n));
      }
    } catch (...) {
      close(s);
      throw;
    }
    close(s);
    if (reply.empty() || reply[0] != '\x0b') throw std::runtime_error("not an MLLP frame");
    return reply.substr(1, reply.size() - 3);
  }
  std::mutex lock;
  int sends = 0;
  std::vector<std::string> requests;

 private:
  int port_;
};

}  // namespace qv
