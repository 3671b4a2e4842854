#include "messaging/mllp_client.h"

#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/uio.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>

#include "util/exception_factory.h"

namespace qv {
namespace {

using Clock = std::chrono::steady_clock;

int RemainingMs(Clock::time_point deadline) {
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
  return left > 0 ? static_cast<int>(left) : 0;
}

// A connected socket, or -1.
int ConnectWithin(const std::string& host, int32_t port, int32_t timeoutMs) {
  if (host.empty() || port <= 0 || port > 65535) return -1;
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* found = nullptr;
  if (getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &found) != 0) return -1;
  const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
  int result = -1;
  for (addrinfo* a = found; a && result < 0; a = a->ai_next) {
    const int s = ::socket(a->ai_family, a->ai_socktype | SOCK_CLOEXEC | SOCK_NONBLOCK, a->ai_protocol);
    if (s < 0) continue;
    bool ok = ::connect(s, a->ai_addr, a->ai_addrlen) == 0;
    if (!ok && errno == EINPROGRESS) {
      pollfd p{s, POLLOUT, 0};
      int error = 0;
      socklen_t len = sizeof error;
      ok = ::poll(&p, 1, RemainingMs(deadline)) == 1 && getsockopt(s, SOL_SOCKET, SO_ERROR, &error, &len) == 0 &&
           error == 0;
    }
    if (ok) {
      const int one = 1;
      setsockopt(s, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
      setsockopt(s, SOL_SOCKET, SO_KEEPALIVE, &one, sizeof one);
      // Blocking from now on: the reply is waited for by the read itself,
      // with the socket's receive time-out; every other call says
      // MSG_DONTWAIT.
      ::fcntl(s, F_SETFL, 0);
      result = s;
    } else {
      ::close(s);
    }
  }
  freeaddrinfo(found);
  return result;
}

[[noreturn]] void Fail(const std::string& text) {
  ExceptionFactory().RaiseError<EHL7CommunicationError>(nullptr, text);
}

// No reply: whatever part of one came is dropped.
void Unanswered(std::string& reply) { reply.clear(); }

}  // namespace

TMllpClient::~TMllpClient() { Stop(); }

bool TMllpClient::WaitWithin(int socket, std::chrono::steady_clock::time_point deadline) {
  const int left = RemainingMs(deadline);
  if (left <= 0) return false;
  // The time-out set for an earlier exchange stands while it is within a
  // millisecond of what is left: a steady stream of sends sets it once.
  if (receiveTimeoutMs_ < left - 1 || receiveTimeoutMs_ > left + 1) {
    const timeval tv{left / 1000, (left % 1000) * 1000};
    if (setsockopt(socket, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv) != 0) return false;
    receiveTimeoutMs_ = left;
  }
  return true;
}

std::string TMllpClient::Frame(const std::string& message) {
  std::string frame;
  frame.reserve(message.size() + 3);
  frame += kStart;
  frame += message;
  frame += kEnd;
  frame += kTrailer;
  return frame;
}

void TMllpClient::Start(const std::string& host, int32_t port, int32_t timeoutMs) {
  {
    std::lock_guard<std::mutex> g(lock_);
    CloseLocked();
    status_ = TMllpStatus::Connecting;
  }
  const int s = ConnectWithin(host, port, timeoutMs);
  std::lock_guard<std::mutex> g(lock_);
  socket_ = s;
  receiveTimeoutMs_ = 0;
  status_ = s >= 0 ? TMllpStatus::Connected : TMllpStatus::NotConnected;
  if (s >= 0 && cut_) ::shutdown(s, SHUT_RDWR);
}

void TMllpClient::Stop() {
  std::lock_guard<std::mutex> g(lock_);
  CloseLocked();
  status_ = TMllpStatus::Stopped;
}

void TMllpClient::CloseLocked() {
  if (socket_ >= 0) ::close(socket_);
  socket_ = -1;
}

void TMllpClient::MarkUnusable() {
  std::lock_guard<std::mutex> g(lock_);
  CloseLocked();
  status_ = TMllpStatus::Unusable;
}

TMllpStatus TMllpClient::Status() {
  std::lock_guard<std::mutex> g(lock_);
  if (status_ == TMllpStatus::Connected) {
    // An idle connection has nothing to read: the peer closed it, or sent
    // what no request asked for, which would pass for the next reply. A peek
    // that does not wait tells, in the one call a send adds to the bare
    // exchange.
    char next;
    const ssize_t n = ::recv(socket_, &next, 1, MSG_PEEK | MSG_DONTWAIT);
    if (n >= 0 || (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)) {
      CloseLocked();
      status_ = TMllpStatus::NotConnected;
    }
  }
  return status_;
}

bool TMllpClient::LeftConnected() {
  std::lock_guard<std::mutex> g(lock_);
  return status_ == TMllpStatus::Connected;
}

void TMllpClient::Cut() {
  cut_ = true;
  std::lock_guard<std::mutex> g(lock_);
  if (socket_ >= 0) ::shutdown(socket_, SHUT_RDWR);
}

std::string TMllpClient::SendSync(std::string_view message, int32_t timeoutMs) {
  std::string reply;
  SendSync(message, timeoutMs, reply);
  return reply;
}

void TMllpClient::SendSync(std::string_view message, int32_t timeoutMs, std::string& reply) {
  reply.clear();
  int s;
  {
    std::lock_guard<std::mutex> g(lock_);
    if (status_ != TMllpStatus::Connected) Fail("LLP not connected");
    s = socket_;
  }
  cut_ = false;
  const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
  // The frame goes out as its three parts in one call: the message is not
  // copied into a frame of its own.
  static constexpr char kHead[1] = {kStart};
  static constexpr char kTail[2] = {kEnd, kTrailer};
  iovec parts[3] = {{const_cast<char*>(kHead), 1},
                    {const_cast<char*>(message.data()), message.size()},
                    {const_cast<char*>(kTail), 2}};
  msghdr out{};
  out.msg_iov = parts;
  out.msg_iovlen = 3;
  for (size_t left = message.size() + 3; left > 0;) {
    const ssize_t n = ::sendmsg(s, &out, MSG_NOSIGNAL | MSG_DONTWAIT);
    if (n > 0) {
      left -= static_cast<size_t>(n);
      // Past what went: the parts sent are dropped, the one cut shortened.
      for (size_t done = static_cast<size_t>(n); done > 0 && out.msg_iovlen > 0;) {
        const size_t take = std::min(done, out.msg_iov->iov_len);
        out.msg_iov->iov_base = static_cast<char*>(out.msg_iov->iov_base) + take;
        out.msg_iov->iov_len -= take;
        done -= take;
        if (out.msg_iov->iov_len == 0) {
          ++out.msg_iov;
          --out.msg_iovlen;
        }
      }
      continue;
    }
    pollfd p{s, POLLOUT, 0};
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK) && ::poll(&p, 1, RemainingMs(deadline)) == 1) continue;
    if (n < 0 && errno == EINTR) continue;
    MarkUnusable();
    return Unanswered(reply);
  }

  // 0 before the start byte, 1 inside the message, 2 after 0x1C.
  int state = 0;
  char buffer[65536];
  // The first read waits by itself, within the socket's receive time-out:
  // the wait for the reply and its read are one call.
  bool first = true;
  for (;;) {
    ssize_t n;
    if (first && WaitWithin(s, deadline)) {
      n = ::recv(s, buffer, sizeof buffer, 0);
      if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
        MarkUnusable();  // a late reply would answer the next message
        return Unanswered(reply);
      }
    } else {
      pollfd p{s, POLLIN, 0};
      const int ready = ::poll(&p, 1, RemainingMs(deadline));
      if (ready <= 0) {
        MarkUnusable();
        return Unanswered(reply);
      }
      n = ::recv(s, buffer, sizeof buffer, MSG_DONTWAIT);
    }
    first = false;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) continue;
    if (n <= 0) {
      MarkUnusable();
      if (state == 0 || cut_) return Unanswered(reply);
      Fail("Broken reply frame: the connection closed inside it");
    }
    for (ssize_t i = 0; i < n; ++i) {
      const char c = buffer[i];
      if (state == 0) {
        if (c == kStart) {
          state = 1;
        } else if (c != '\r' && c != '\n') {
          MarkUnusable();
          Fail("Broken reply frame: no start byte");
        }
      } else if (state == 1) {
        const char* end = static_cast<const char*>(std::memchr(buffer + i, kEnd, static_cast<size_t>(n - i)));
        const size_t take = end ? static_cast<size_t>(end - (buffer + i)) : static_cast<size_t>(n - i);
        if (reply.size() + take > kMaxReply) {
          MarkUnusable();
          Fail("Reply frame larger than 64 MiB");
        }
        reply.append(buffer + i, take);
        i += static_cast<ssize_t>(take);
        if (end) state = 2;
      } else {
        if (c != kTrailer) {
          MarkUnusable();
          Fail("Broken reply frame: no carriage return after its end byte");
        }
        // Bytes after the frame answer nothing that was asked.
        if (i + 1 < n) MarkUnusable();
        return;
      }
    }
  }
}

}  // namespace qv
