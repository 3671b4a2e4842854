// The MLLP server kind: an entry with CLASSNAME "TIdHL7Server" takes each
// HL7 message, encrypted for KEY and signed by the entry's engine, as one
// MLLP frame over TCP and answers on the same connection, which the socket
// pool keeps for the next send to that entry. PIT text and administration
// queries do not travel over MLLP; the administration service of an MLLP
// server listens over HTTP 2000 below its MLLP port.
#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>

#include "messaging/common_server.h"

namespace qv {

class IServerAdmin;

class TIdHL7Server : public TCommonServer {
 public:
  TIdHL7Server(std::string name, Ref<IFramework> framework);

  void ReservedRequest(const std::string&, const std::string&, Ref<IInterface>& result, THL7MessageType) override;
  void AdminQuery(const std::string&, const std::string&, THL7MessageType, std::string&) override;
  // Raises EHL7ParameterError "No Server Key" before connecting when the
  // entry has no KEY, EHL7CommunicationError "LLP not connected" when no
  // connection came within 6 s and "Connection Refused from Server" when no
  // reply came within the reply time-out.
  void SendHL7(const std::string& message, THL7MessageType msgType, std::string& reply) override;
  void SendPIT(const std::string&, std::string&) override;
  bool IsOnline() override;
  // Whether a TCP connection was made within the ping time-out.
  bool TestConnection() override;
  bool CheckOnline() override;
  // The HTTP administration of the server, at PORT - 2000; raises
  // EHL7ParameterError for a PORT of 2000 or below.
  void GetAdminObject(Ref<IServerAdmin>& admin);

  void SetReplyTimeout(int32_t milliseconds) { replyTimeoutMs_ = milliseconds; }

 private:
  // Marks the entry on line (MarkServerOnline) at the clock's second, HL7 TS
  // with the local zone.
  void MarkOnline();

  int32_t replyTimeoutMs_ = 30000;
  // The second (of the epoch) whose mark was made last; sends from several
  // threads may share the entry. While the second and the cache's write
  // count are those of the last mark, the mark stands and is not written
  // again.
  std::mutex markLock_;
  int64_t markSecond_ = 0;
  std::string markText_;
  std::atomic<int64_t> markedSecond_{-1};
  std::atomic<uint64_t> markedWrites_{0};
};

// Whether a TCP connection to the host was made within 2 s.
bool LLPServerAlive(const std::string& host, int32_t port);

}  // namespace qv
