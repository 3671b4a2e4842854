// A TCP peer of the tests on 127.0.0.1, on a port the system chooses: it
// takes one connection at a time and hands it to the test's Serve on its
// own thread; Serve returns when the exchange is over (the connection is
// closed then) or when stop turns true.
//
//   TLoopbackServer peer([](int fd, const std::atomic<bool>& stop) { ... });
//   Connect to 127.0.0.1:peer.Port() ...
#pragma once

#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <functional>
#include <string>
#include <thread>

namespace qv::test {

class TLoopbackServer {
 public:
  using TServe = std::function<void(int fd, const std::atomic<bool>& stop)>;
  explicit TLoopbackServer(TServe serve) : serve_(std::move(serve)) {
    fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 && ::listen(fd_, 8) == 0) {
      socklen_t len = sizeof a;
      ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len);
      port_ = ntohs(a.sin_port);
    }
    thread_ = std::thread([this] { Run(); });
  }
  ~TLoopbackServer() {
    stop_ = true;
    thread_.join();
    ::close(fd_);
  }
  TLoopbackServer(const TLoopbackServer&) = delete;
  TLoopbackServer& operator=(const TLoopbackServer&) = delete;
  int Port() const { return port_; }

  // More bytes appended to buffer; false when the peer went or stop turned
  // true first.
  static bool ReadSome(int fd, std::string& buffer, const std::atomic<bool>& stop) {
    while (!stop) {
      pollfd p{fd, POLLIN, 0};
      if (::poll(&p, 1, 50) <= 0) continue;
      char chunk[4096];
      const ssize_t n = ::recv(fd, chunk, sizeof chunk, 0);
      if (n <= 0) return false;
      buffer.append(chunk, static_cast<size_t>(n));
      return true;
    }
    return false;
  }
  // The bytes up to and including the end mark, read into buffer first;
  // false when the peer went or stop turned true before it came.
  static bool ReadUntil(int fd, const std::string& end, std::string& buffer, std::string& taken,
                        const std::atomic<bool>& stop) {
    for (;;) {
      const size_t at = buffer.find(end);
      if (at != std::string::npos) {
        taken = buffer.substr(0, at + end.size());
        buffer.erase(0, at + end.size());
        return true;
      }
      if (!ReadSome(fd, buffer, stop)) return false;
    }
  }
  static bool Send(int fd, const std::string& text) {
    return ::send(fd, text.data(), text.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(text.size());
  }

 private:
  void Run() {
    while (!stop_) {
      pollfd p{fd_, POLLIN, 0};
      if (::poll(&p, 1, 50) <= 0) continue;
      const int c = ::accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC);
      if (c < 0) continue;
      serve_(c, stop_);
      ::close(c);
    }
  }

  TServe serve_;
  int fd_ = -1;
  int port_ = 0;
  std::thread thread_;
  std::atomic<bool> stop_{false};
};

}  // namespace qv::test
