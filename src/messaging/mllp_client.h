// One MLLP connection over TCP: each message travels as 0x0B, the text,
// 0x1C 0x0D, and its reply comes back framed the same way on the same
// connection. The socket pool keeps connected clients per server name.
//
//   TMllpClient c;
//   c.Start("127.0.0.1", 2575, 6000);
//   if (c.Status() == TMllpStatus::Connected) reply = c.SendSync(text, 30000);
//
// A reply is bounded: at most 64 MiB, within the time-out; anything else is
// an error and the connection is not used again.
#pragma once

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>

#include "util/exceptions.h"

namespace qv {

// A transport that connected but did not carry the exchange through.
class EHL7CommunicationError : public TExceptionOf<EHL7CommunicationError, EHL7Exception> {
 public:
  using TExceptionOf::TExceptionOf;
};

enum class TMllpStatus { Stopped, NotConnected, Connecting, WaitingToReconnect, Connected, Unusable };

class TMllpClient {
 public:
  static constexpr char kStart = 0x0B;
  static constexpr char kEnd = 0x1C;
  static constexpr char kTrailer = 0x0D;
  static constexpr size_t kMaxReply = 64u << 20;

  TMllpClient() = default;
  ~TMllpClient();
  TMllpClient(const TMllpClient&) = delete;
  TMllpClient& operator=(const TMllpClient&) = delete;

  // Connects within the time-out; the status tells whether it did. A host
  // that cannot be resolved leaves it not connected too.
  void Start(const std::string& host, int32_t port, int32_t timeoutMs);
  void Stop();
  TMllpStatus Status();
  bool Connected() { return Status() == TMllpStatus::Connected; }
  // Connected as the last exchange left it, without asking the socket: what
  // the peer did since is found by Status before the next send.
  bool LeftConnected();

  // One framed exchange; empty when no reply came within the time-out or
  // the peer closed the connection first (the connection is then unusable).
  // Raises EHL7CommunicationError for an oversized or broken reply frame,
  // and for a send on a client that is not connected.
  std::string SendSync(std::string_view message, int32_t timeoutMs);
  // The same into the caller's string, whose storage serves again: a sender
  // that keeps one makes no allocation for a reply of the size it had.
  void SendSync(std::string_view message, int32_t timeoutMs, std::string& reply);

  // Ends the exchange under way from any thread.
  void Cut();
  bool WasCut() const { return cut_.load(); }

  // The frame of one message.
  static std::string Frame(const std::string& message);

 private:
  void CloseLocked();
  void MarkUnusable();
  // Sets the receive time-out to what is left before the deadline, unless
  // the one set is within a millisecond of it; false when nothing is left.
  bool WaitWithin(int socket, std::chrono::steady_clock::time_point deadline);

  std::mutex lock_;
  int socket_ = -1;
  TMllpStatus status_ = TMllpStatus::Stopped;
  int receiveTimeoutMs_ = 0;  // the socket's SO_RCVTIMEO; 0: none set
  std::atomic<bool> cut_{false};
};

}  // namespace qv
