// What the tests that talk to an MLLP peer of their own share: the peer
// process (util/python_peer.h) and the combo transport that frames each
// request for it.
#pragma once

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <mutex>
#include <stdexcept>
#include <string>
#include <vector>

#include "hl7/hl7_combo.h"
#include "util/python_peer.h"

namespace qv {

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

// The segments of a request by name: its fields split at "|".
inline std::vector<std::string> SegmentFields(const std::string& Message, const std::string& Name) {
  size_t start = 0;
  while (start < Message.size()) {
    size_t end = Message.find('\r', start);
    if (end == std::string::npos) end = Message.size();
    const std::string seg = Message.substr(start, end - start);
    if (seg.compare(0, Name.size() + 1, Name + "|") == 0) {
      std::vector<std::string> fields;
      size_t a = 0;
      for (size_t b; (b = seg.find('|', a)) != std::string::npos; a = b + 1) fields.push_back(seg.substr(a, b - a));
      fields.push_back(seg.substr(a));
      return fields;
    }
    start = end + 1;
  }
  return {};
}

inline std::vector<std::string> SegmentNames(const std::string& Message) {
  std::vector<std::string> names;
  size_t start = 0;
  while (start < Message.size()) {
    size_t end = Message.find('\r', start);
    if (end == std::string::npos) end = Message.size();
    if (end > start) names.push_back(Message.substr(start, std::min<size_t>(3, end - start)));
    start = end + 1;
  }
  return names;
}

}  // namespace qv
