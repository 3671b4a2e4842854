#include "messaging/mllp_server.h"

#include <algorithm>
#include <ctime>

#include "hl7/hl7_datetime.h"
#include "hl7/hl7_monitor.h"
#include "messaging/http_server.h"
#include "messaging/mllp_client.h"
#include "messaging/socket_pool.h"
#include "platform/sys_exceptions.h"
#include "util/exception_factory.h"
#include "util/exceptions.h"

namespace qv {
namespace {

constexpr int32_t kConnectMs = 300 * 20;
constexpr int32_t kAliveMs = 100 * 20;

bool ConnectsWithin(const std::string& host, int32_t port, int32_t timeoutMs) {
  TMllpClient client;
  client.Start(host, port, timeoutMs);
  const bool connected = client.Connected();
  client.Stop();
  return connected;
}

}  // namespace

TIdHL7Server::TIdHL7Server(std::string name, Ref<IFramework> framework)
    : TCommonServer(std::move(name), std::move(framework)) {
  summaryFrame_ = "TfraIdHL7ServerSummary";
}

void TIdHL7Server::ReservedRequest(const std::string&, const std::string&, Ref<IInterface>& result,
                                   THL7MessageType) {
  result = nullptr;
  ExceptionFactory().RaiseError<EHL7ParameterError>(this, "Not Available via LLP");
}

void TIdHL7Server::AdminQuery(const std::string&, const std::string&, THL7MessageType, std::string&) {
  ExceptionFactory().RaiseError<EHL7ParameterError>(this, "Admin messages not available on LLP Servers");
}

void TIdHL7Server::SendPIT(const std::string&, std::string&) {
  ExceptionFactory().RaiseError<EHL7ParameterError>(this, "PIT not Available via LLP");
}

bool TIdHL7Server::IsOnline() { return active_ && IsServerOnline(name_); }

bool TIdHL7Server::TestConnection() {
  try {
    return ConnectsWithin(Host(), port_, std::min(kConnectMs, RoutingPingTimeout(framework_) * 1000));
  } catch (const std::exception& e) {
    try {
      framework_->GetLog()->LogException(e);
    } catch (...) {
    }
    return false;
  }
}

bool TIdHL7Server::CheckOnline() { return IsServerOnline(name_); }

void TIdHL7Server::GetAdminObject(Ref<IServerAdmin>& admin) {
  if (port_ <= 2000)
    ExceptionFactory().RaiseError<EHL7ParameterError>(this, "Admin messages not available on LLP Servers");
  admin = MakeRef<THttpAdminObject>(Host(), path_, static_cast<uint16_t>(port_ - 2000), name_);
}

void TIdHL7Server::SendHL7(const std::string& message, THL7MessageType, std::string& reply) {
  reply = "Disconnected during Send";
  // Both are kept for the process's life: a send takes no count of their
  // references, which every sender would otherwise share.
  static IHL7Monitor* const monitor = GetHL7Monitor().get();
  static ISocketPool* const pool = GetSocketPool().get();
  const int32_t handle = monitor->GetActive() ? monitor->AddMessage(message) : -1;
  std::shared_ptr<TMllpClient> client;
  try {
    // Nothing goes out, nor is a connection made, for an entry without a key.
    Assert(!key_.empty(), "No Server Key");
    IEncryptionEngine& engine = KeptEngine();
    client = pool->TakeLLP(name_);
    // The kept connection is probed once; a new one is as Start left it.
    if (!client->Connected()) {
      client->Start(Host(), port_, kConnectMs);
      if (!client->LeftConnected()) ExceptionFactory().RaiseError<EHL7CommunicationError>(this, "LLP not connected");
    }
    try {
      // One text whatever the engine: the LLP route has always shown it.
      static const std::string kShown = "PGP Encrypted";
      framework_->ShowStatusText(kShown, 3);
    } catch (...) {
    }
    try {
      // The line is built in the thread's own buffer: no allocation a send.
      thread_local std::string line;
      line.assign("User ").append(signingKey_).append(" initiating Remote LLP Connection");
      framework_->LogSecurity(line);
    } catch (...) {
    }
    std::string cipher;
    // The thread's own buffer: the reply's storage serves the next send,
    // unless the reply was long.
    thread_local std::string answer;
    struct TTrim {
      std::string& kept;
      ~TTrim() {
        if (kept.capacity() > 65536) std::string().swap(kept);
      }
    } trim{answer};
    client->SendSync(engine.EncryptedAndSigned(message, key_, signingKey_, cipher), replyTimeoutMs_, answer);
    if (answer.empty()) ExceptionFactory().RaiseError<EHL7CommunicationError>(this, "Connection Refused from Server");
    ReadReply(answer, reply);
    MarkOnline();
  } catch (...) {
    if (client) pool->GiveBackLLP(name_, std::move(client));
    if (handle >= 0) monitor->AddResponse(handle, reply);
    throw;
  }
  pool->GiveBackLLP(name_, std::move(client));
  if (handle >= 0) monitor->AddResponse(handle, reply);
}

void TIdHL7Server::MarkOnline() {
  // A clock set for a test: the mark of its own reading.
  if (!OnlineClockIsSystem()) {
    MarkServerOnline(name_, DateTimeToHL7TS(5, true, OnlineClockNow()));
    return;
  }
  // The mark is to the second: sends within one second share its text, and
  // the local time's and the zone's look-ups with it.
  timespec ts{};
  clock_gettime(CLOCK_REALTIME, &ts);
  // Another sender's mark of this second stands: no lock shared by all
  // senders on every send.
  if (markedSecond_.load(std::memory_order_acquire) == ts.tv_sec &&
      markedWrites_.load(std::memory_order_acquire) == OnlineStatusWrites())
    return;
  std::lock_guard<std::mutex> g(markLock_);
  if (ts.tv_sec != markSecond_ || markText_.empty()) {
    tm local{};
    const TDateTime now =
        localtime_r(&ts.tv_sec, &local)
            ? EncodeDate(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday) +
                  EncodeTime(local.tm_hour, local.tm_min, std::min(local.tm_sec, 59), 0)
            : Now();
    markText_ = DateTimeToHL7TS(5, true, now);
    markSecond_ = ts.tv_sec;
  }
  // The count first: a reader that sees this second sees the count with it.
  markedWrites_.store(MarkServerOnlineCounted(name_, markText_), std::memory_order_release);
  markedSecond_.store(ts.tv_sec, std::memory_order_release);
}

bool LLPServerAlive(const std::string& host, int32_t port) {
  Assert(!host.empty(), "LLPServerAlive: no host");
  Assert(port != 0, "LLPServerAlive: no port");
  try {
    return ConnectsWithin(host, port, kAliveMs);
  } catch (const std::exception& e) {
    try {
      MessagingFramework()->GetLog()->LogException(e);
    } catch (...) {
    }
    return false;
  }
}

}  // namespace qv
