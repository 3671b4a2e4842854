/*
 * Finds an image server by sending one UDP datagram, collecting answers until a time window closes
 * and settling on one of them. TebImageServerDiscoverer::Discover drives this: TebDiscoveryClient
 * sends and listens, ParseDiscoveryAnswer reads each answer, and the remembered server,
 * ChooseServer or a typed address decides. The result stays in the discoverer's address and port,
 * which the identity request and GetBaseURL read, so a search or the setters must come first. The
 * knock target and the dialog hooks are shared by the process, each behind its own mutex, and are
 * copied out before use.
 */
#include "clinical/image_server_discovery.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <future>
#include <map>
#include <mutex>
#include <stdexcept>

#include "framework/framework.h"
#include "framework/local_now.h"
#include "platform/text_case.h"
#include "util/encoders.h"
#include "util/http_get.h"
#include "util/string_utils.h"

namespace qv {

namespace {

// recvfrom cuts a longer datagram to this size.
constexpr size_t kAnswerBufferBytes = 8192;
// Identity requests at once while the chooser is filled.
constexpr size_t kIdentityRequestsAtOnce = 4;

struct TKnockTarget {
  std::mutex lock;
  std::string address = "255.255.255.255";
  int32_t windowMilliseconds = 2000;
};
TKnockTarget& KnockTarget() {
  static TKnockTarget target;
  return target;
}

std::mutex& DialogsLock() {
  static std::mutex lock;
  return lock;
}
TImageServerDialogs& Dialogs() {
  static TImageServerDialogs dialogs;
  return dialogs;
}

// Hands out a copy, so the lock is not held while a dialog waits for the user, and a hook may
// itself call SetImageServerDialogs without a deadlock.
TImageServerDialogs CurrentDialogs() {
  std::lock_guard<std::mutex> guard(DialogsLock());
  return Dialogs();
}

// Answers 0 for text that is no plain number, which callers take as "no port". The limit of nine
// digits keeps the value, at most 999999999, within 32 bits.
int32_t PortFromText(const std::string& text) {
  const std::string t = Trim(text);
  if (t.empty() || t.size() > 9 || !std::all_of(t.begin(), t.end(), [](unsigned char c) { return std::isdigit(c); }))
    return 0;
  return static_cast<int32_t>(std::stol(t));
}

// Falls back to the default tag when there is no store or the settings cannot be read, so a search
// can still run. The read lock is held until the value has been fetched.
std::string DiscoveryTag() {
  try {
    auto fw = GetFramework();
    auto store = fw->GetStore();
    if (!store) return kDefaultDiscoveryTag;
    TebReadLock<IebStore> lock(*store);
    return fw->GetGlobalStorage()->ReadString("IMAGECLIENT", "DiscoveryTag", kDefaultDiscoveryTag);
  } catch (const std::exception&) {
    return kDefaultDiscoveryTag;
  }
}

// ChooseServer waits for each identity request, so these limits bound how long a silent server can
// hold up the chooser.
THttpOptions IdentityRequestOptions() {
  THttpOptions options;
  options.ConnectTimeoutSeconds = 3;
  options.TimeoutSeconds = 10;
  options.MaxBodyBytes = 64 * 1024;
  return options;
}

// Closes the socket on every way out of Discover, including its throws. Copying is off because two
// owners would close the same descriptor twice.
class TUdpSocket {
 public:
  TUdpSocket() : fd_(socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0)) {
    if (fd_ < 0) throw std::runtime_error("The discovery socket could not be opened");
  }
  ~TUdpSocket() { close(fd_); }
  TUdpSocket(const TUdpSocket&) = delete;
  TUdpSocket& operator=(const TUdpSocket&) = delete;
  int Handle() const { return fd_; }

 private:
  int fd_;
};

}  // namespace

Ref<IServerDiscovery> ParseDiscoveryAnswer(const std::string& Text, const std::string& SourceIP,
                                           int32_t SourcePort) {
  std::string head = Text, description;
  const size_t blank = Text.find(' ');
  if (blank != std::string::npos) {
    head = Text.substr(0, blank);
    description = Text.substr(blank + 1);
  }
  std::string address = head, portText;
  const size_t colon = head.find(':');
  if (colon != std::string::npos) {
    address = head.substr(0, colon);
    portText = head.substr(colon + 1);
  }
  int32_t port = PortFromText(portText);
  if (address == "0.0.0.0") address = SourceIP;
  if (port == 0) port = SourcePort;
  Ref<IServerDiscovery> answer = MakeRef<TServerDiscovery>();
  answer->SetDescription(description);
  answer->SetIP(address);
  answer->SetPort(port);
  return answer;
}

// The second hash covers the upper-case digits of the first, so the upper-casing must come before
// it. A receiver that knows the tag can recompute the second half from the first.
std::string BuildDiscoveryKnock(const std::string& NonceText, const std::string& Tag) {
  const std::string nonce = AsciiUpper(MD5Hex(NonceText));
  return nonce + " " + AsciiUpper(MD5Hex(nonce + Tag));
}

void SetDiscoveryKnockTarget(const std::string& Address, int32_t WindowMilliseconds) {
  TKnockTarget& target = KnockTarget();
  std::lock_guard<std::mutex> guard(target.lock);
  target.address = Address;
  target.windowMilliseconds = WindowMilliseconds;
}

// Replaces both hooks at once; one left empty in Value is removed. A search that has already
// copied the earlier hooks may still call them.
void SetImageServerDialogs(TImageServerDialogs Value) {
  std::lock_guard<std::mutex> guard(DialogsLock());
  Dialogs() = std::move(Value);
}

// ---- TebDiscoveryClient -----------------------------------------------------

TebDiscoveryClient::TebDiscoveryClient(int32_t Port, std::string Tag) : port_(Port), tag_(std::move(Tag)) {}

std::string TebDiscoveryClient::BuildRequest(const std::string&) {
  char now[64];
  // The nonce is the local time as text, so it changes with the clock.
  std::snprintf(now, sizeof now, "%.15g", LocalNow());
  return BuildDiscoveryKnock(now, tag_);
}

// Blocks for the whole window even after answers have come, since the number of servers is not
// known beforehand. Target is not cleared first.
void TebDiscoveryClient::Discover(TServerDiscoveryList& Target) {
  std::string address;
  int32_t window;
  {
    TKnockTarget& target = KnockTarget();
    std::lock_guard<std::mutex> guard(target.lock);
    address = target.address;
    window = target.windowMilliseconds;
  }
  const std::string knock = BuildRequest(tag_);
  TUdpSocket socket;
  sockaddr_in to{};
  to.sin_family = AF_INET;
  to.sin_port = htons(static_cast<uint16_t>(port_));
  if (inet_pton(AF_INET, address.c_str(), &to.sin_addr) != 1)
    throw std::runtime_error("Invalid discovery address " + address);
  int on = 1, off = 0;
  // Without this option the system refuses to send to a broadcast address. It is needed for the
  // one sendto only and is switched off again before the result is checked.
  setsockopt(socket.Handle(), SOL_SOCKET, SO_BROADCAST, &on, sizeof on);
  const ssize_t sent =
      sendto(socket.Handle(), knock.data(), knock.size(), 0, reinterpret_cast<const sockaddr*>(&to), sizeof to);
  setsockopt(socket.Handle(), SOL_SOCKET, SO_BROADCAST, &off, sizeof off);
  if (sent != static_cast<ssize_t>(knock.size())) throw std::runtime_error("The discovery knock could not be sent");

  // The steady clock keeps a change of the system time from stretching or shortening the window.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(window);
  std::string buffer(kAnswerBufferBytes, '\0');
  for (;;) {
    // The time left is worked out anew on each pass, so a stream of answers cannot extend the
    // window.
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()).count();
    if (left <= 0) break;
    pollfd p{socket.Handle(), POLLIN, 0};
    // A time-out and an interrupted wait both go back to the deadline check, which alone ends the
    // loop.
    if (poll(&p, 1, static_cast<int>(left)) <= 0) continue;
    sockaddr_in from{};
    socklen_t fromLength = sizeof from;
    const ssize_t got = recvfrom(socket.Handle(), buffer.data(), buffer.size(), 0,
                                 reinterpret_cast<sockaddr*>(&from), &fromLength);
    if (got <= 0) continue;
    char sourceIP[INET_ADDRSTRLEN] = {};
    inet_ntop(AF_INET, &from.sin_addr, sourceIP, sizeof sourceIP);
    // Only the bytes just received are taken, as the buffer may still hold the tail of a longer
    // earlier answer.
    Target.push_back(
        ParseDiscoveryAnswer(buffer.substr(0, static_cast<size_t>(got)), sourceIP, ntohs(from.sin_port)));
  }
}

// ---- TebImageServerDiscoverer ---------------------------------------------

std::string RequestImageServerID(const std::string& IP, const std::string& Port) {
  std::string url = "http://%IP%:%PORT%/rest/images/serverid";
  url = ReplaceAll(url, "%IP%", IP);
  url = ReplaceAll(url, "%PORT%", Port);
  return HttpGet(url, IdentityRequestOptions());
}

// Mode 0 returns early only for a server that answered a search. A typed address leaves discovery_
// null, so the next call with mode 0 searches again.
bool TebImageServerDiscoverer::Discover(int32_t Port, int32_t Mode) {
  if (discovery_ && Mode == 0) return true;
  serverIP_.clear();
  // An earlier answer must not stand in for this search's result.
  discovery_ = nullptr;
  TServerDiscoveryList answers;
  MakeRef<TebDiscoveryClient>(Port, DiscoveryTag())->Discover(answers);

  // Sorted entries, the first answer standing for its address and port.
  std::map<std::string, size_t> byEntry;
  for (size_t i = 0; i < answers.size(); ++i)
    byEntry.emplace(answers[i]->GetIP() + ":" + std::to_string(answers[i]->GetPort()), i);
  std::vector<std::string> entries;
  // Maps a row back to its answer: entries[i] came from answers[answerOf[i]].
  std::vector<size_t> answerOf;
  for (const auto& [entry, index] : byEntry) {
    entries.push_back(entry);
    answerOf.push_back(index);
  }

  int32_t chosen = -1;
  if (!entries.empty()) {
    // A remembered server that answered is taken without asking. If it did not answer, the user
    // chooses even when just one other server did; without a remembered server, a single answer is
    // taken directly.
    if (remember_ && Mode != 2) {
      for (size_t i = 0; i < entries.size() && chosen < 0; ++i) {
        const Ref<IServerDiscovery>& a = answers[answerOf[i]];
        if (a->GetIP() == rememberedIP_ && a->GetPort() == rememberedPort_) chosen = static_cast<int32_t>(i);
      }
      if (chosen < 0) chosen = ChooseServer(entries);
    } else if (entries.size() > 1 || Mode == 2) {
      chosen = ChooseServer(entries);
    } else {
      chosen = 0;
    }
  }
  if (chosen >= 0 && chosen < static_cast<int32_t>(entries.size())) {
    discovery_ = answers[answerOf[static_cast<size_t>(chosen)]];
    // The remembered address follows each choice, but it is consulted only while remember_ is set.
    serverIP_ = rememberedIP_ = discovery_->GetIP();
    serverPort_ = rememberedPort_ = discovery_->GetPort();
    return true;
  }
  const TImageServerDialogs dialogs = CurrentDialogs();
  std::string ip, port;
  // Reached when no server answered. Cancelling leaves serverIP_ empty from the start of the
  // search, so the result is false.
  if (dialogs.AskHost && dialogs.AskHost(ip, port)) {
    ip.erase(std::remove(ip.begin(), ip.end(), ' '), ip.end());
    serverIP_ = ip;
    serverPort_ = PortFromText(port);
  }
  return discovery_ || !serverIP_.empty();
}

int32_t TebImageServerDiscoverer::ChooseServer(const std::vector<std::string>& Entries) {
  // Rows keep the order of Entries, so the index the dialog returns is valid for both.
  std::vector<TServerChoiceRow> rows(Entries.size());
  // The identities are asked a few at a time; a failure ends the choice.
  for (size_t first = 0; first < Entries.size(); first += kIdentityRequestsAtOnce) {
    std::vector<std::future<std::string>> pending;
    const size_t last = std::min(Entries.size(), first + kIdentityRequestsAtOnce);
    for (size_t i = first; i < last; ++i) {
      std::string ip, port;
      SplitAt(Entries[i], ":", ip, port);
      rows[i].IP = ip;
      rows[i].Port = port;
      pending.push_back(std::async(std::launch::async, RequestImageServerID, ip, port));
    }
    for (size_t i = first; i < last; ++i) {
      // get() rethrows a failed request. The other futures of the group then wait for their
      // requests as they are destroyed, so the exception leaves only after those have ended.
      rows[i].Caption = pending[i - first].get();
      // The order matters: an empty identity first becomes the address, and the next line then
      // shows "--" so the address does not appear twice.
      if (rows[i].Caption.empty()) rows[i].Caption = rows[i].IP;
      if (rows[i].Caption == rows[i].IP) rows[i].IP = "--";
    }
  }
  const TImageServerDialogs dialogs = CurrentDialogs();
  if (!dialogs.Choose) return 0;
  // The dialog works on a copy, so closing it without a choice leaves remember_ as it was. The 0
  // returned then counts as a choice, so Discover uses the first server and does not ask for an
  // address.
  bool remember = remember_;
  const int32_t index = dialogs.Choose(rows, remember);
  if (index < 0) return 0;
  remember_ = remember;
  return index;
}

// Asks the server on each call, so it can block and raise, and GetDisplayName does so through it.
std::string TebImageServerDiscoverer::GetServerID() {
  const std::string id = RequestImageServerID(serverIP_, std::to_string(serverPort_));
  return id.empty() ? serverIP_ : id;
}

std::string TebImageServerDiscoverer::GetDisplayName() {
  return GetServerID() + " (" + serverIP_ + ":" + std::to_string(serverPort_) + ")";
}

std::string TebImageServerDiscoverer::GetBaseURL() {
  return "http://" + serverIP_ + ":" + std::to_string(serverPort_);
}

// The lock covers the creation only; the shared object's fields have no lock of their own.
Ref<IImageServerDiscoverer> GetImageServerDiscoverer() {
  static std::mutex creation;
  static Ref<IImageServerDiscoverer> instance;
  std::lock_guard<std::mutex> guard(creation);
  if (!instance) instance = MakeRef<TebImageServerDiscoverer>();
  return instance;
}

}  // namespace qv
