#include "messaging/discovery_client.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>

#include "config/config_codecs.h"
#include "hl7/hl7_datatypes.h"
#include "messaging/common_server.h"
#include "util/string_utils.h"

namespace qv {
namespace {

constexpr size_t kMaxServers = 256;
constexpr size_t kMaxDatagram = 65536;

std::string OneLine(std::string v) {
  std::erase_if(v, [](char c) { return static_cast<unsigned char>(c) < 32; });
  return v.substr(0, 512);
}

}  // namespace

std::string TQvDiscoveryOptions_V1::DisplayText() const {
  return "(Application: " + Application + ", Facility: " + Facility + ", URL: " + URL + ")";
}

TdmDiscoveryClient::TdmDiscoveryClient(Ref<IFramework> framework)
    : framework_(framework ? std::move(framework) : MessagingFramework()) {}

TdmDiscoveryClient::~TdmDiscoveryClient() {
  if (socket_ >= 0) close(socket_);
}

void TdmDiscoveryClient::Report(const std::string& line) {
  try {
    framework_->GetStatusManager()->SetText(line);
  } catch (const std::exception&) {
  }
  try {
    framework_->GetLog()->LogMessage(3, line, "");
  } catch (const std::exception&) {
  }
}

void TdmDiscoveryClient::RODiscoveryClientNewServiceFound(const TObject&, const std::string& name,
                                                          const TObject* options) {
  const auto* qv = dynamic_cast<const TQvDiscoveryOptions_V1*>(options);
  Report("Discovery service found new service: " + (qv ? qv->DisplayText() : name + " (no info)"));
}

void TdmDiscoveryClient::RODiscoveryClientNewServersFound(const TObject& sender) {
  Report("Discovery service found new server: " + sender.ClassName());
}

void TdmDiscoveryClient::Discover(const Ref<IHL7HD>& facility) {
  client_.ServiceName = "Quorvane";
  TQvDiscoveryOptions_V1 options;
  if (facility) options.Facility = cfg::HDToText(facility);
  client_.ServerList.clear();
  RODiscoveryClientNewServersFound(client_);

  std::string address = "255.255.255.255";
  try {
    address = framework_->GetGlobalStorage()->ReadString("DISCOVERY", "BROADCAST_ADDRESS", address);
  } catch (const std::exception&) {
  }
  if (socket_ < 0) socket_ = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
  if (socket_ < 0) return;
  const int on = 1;
  setsockopt(socket_, SOL_SOCKET, SO_BROADCAST, &on, sizeof on);
  to_ = sockaddr_in{};
  to_.sin_family = AF_INET;
  to_.sin_port = htons(static_cast<uint16_t>(Port));
  request_.clear();
  if (inet_pton(AF_INET, address.c_str(), &to_.sin_addr) != 1) return;
  request_ = "QVDISCOVER 1\nFindService " + client_.ServiceName + "\nApplication=" + OneLine(options.Application) +
             "\nFacility=" + OneLine(options.Facility) + "\nURL=" + OneLine(options.URL) + "\n";
  retriesLeft_ = Retries;
  Send();
}

void TdmDiscoveryClient::Send() {
  // Nobody listening is the common answer: a failed send is no error.
  if (socket_ >= 0 && !request_.empty())
    sendto(socket_, request_.data(), request_.size(), 0, reinterpret_cast<const sockaddr*>(&to_), sizeof to_);
  sent_ = std::chrono::steady_clock::now();
}

void TdmDiscoveryClient::HandleReply(const std::string& datagram) {
  std::vector<std::string> lines;
  SplitToList(datagram, '\n', &lines);
  if (lines.empty() || Trim(lines[0]) != "QVDISCOVERED 1") return;
  std::string server;
  TQvDiscoveryOptions_V1 options;
  for (size_t i = 1; i < lines.size(); ++i) {
    const size_t eq = lines[i].find('=');
    if (eq == std::string::npos) continue;
    const std::string key = lines[i].substr(0, eq), value = OneLine(lines[i].substr(eq + 1));
    if (key == "Server") server = value;
    else if (key == "Application") options.Application = value;
    else if (key == "Facility") options.Facility = value;
    else if (key == "URL") options.URL = value;
  }
  if (server.empty()) return;
  RODiscoveryClientNewServiceFound(client_, server, &options);
  auto& list = client_.ServerList;
  if (std::find(list.begin(), list.end(), server) == list.end() && list.size() < kMaxServers) {
    list.push_back(server);
    RODiscoveryClientNewServersFound(client_);
  }
}

void TdmDiscoveryClient::CollectServers(std::vector<std::string>& list) {
  using std::chrono::milliseconds;
  const auto end = std::chrono::steady_clock::now() + milliseconds(ReplyTimeoutMs);
  // A datagram may be lost: while nothing has answered, the request goes
  // again, the retries spread over the wait.
  const milliseconds pause(std::max(1, ReplyTimeoutMs / (Retries + 1)));
  bool answered = false;
  std::string buffer(kMaxDatagram, '\0');
  while (socket_ >= 0) {
    const auto now = std::chrono::steady_clock::now();
    if (now >= end) break;
    if (!answered && retriesLeft_ > 0 && now - sent_ >= pause) {
      --retriesLeft_;
      Send();
    }
    auto wake = end;
    if (!answered && retriesLeft_ > 0) wake = std::min(wake, sent_ + pause);
    const auto wait = std::chrono::duration_cast<milliseconds>(wake - std::chrono::steady_clock::now());
    pollfd p{socket_, POLLIN, 0};
    if (poll(&p, 1, static_cast<int>(std::max<milliseconds::rep>(0, wait.count()))) <= 0) continue;
    const ssize_t n = recv(socket_, buffer.data(), buffer.size(), 0);
    if (n <= 0) continue;
    const size_t before = client_.ServerList.size();
    HandleReply(buffer.substr(0, static_cast<size_t>(n)));
    answered |= client_.ServerList.size() > before;
  }
  list = client_.ServerList;
}

}  // namespace qv
