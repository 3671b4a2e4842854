// The scan of the local network for messaging servers that announce
// themselves: a find-service request broadcast on UDP port 8090 to the
// address DISCOVERY/BROADCAST_ADDRESS of the global settings (default
// 255.255.255.255), and the replies gathered for one second; while no
// server has answered, the request is sent again, five times at most.
//
// The request is a text datagram of our own:
//   "QVDISCOVER 1\nFindService Quorvane\nApplication=...\nFacility=...\nURL=...\n"
// and a server answers with
//   "QVDISCOVERED 1\nServer=<identification>\nApplication=...\nFacility=...\nURL=...\n".
// Servers that do not speak it stay silent. A reply is only reported (status
// text and log); it changes no setting.
//
//   TdmDiscoveryClient scan;
//   scan.Discover({});
//   std::vector<std::string> servers;
//   scan.CollectServers(servers);
#pragma once

#include <netinet/in.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "framework/framework.h"

namespace qv {

class IHL7HD;

class TQvDiscoveryOptions_V1 : public TObject {
 public:
  std::string Application, Facility, URL;
  // "(Application: %s, Facility: %s, URL: %s)".
  std::string DisplayText() const;
};

// The component that sends and hears; its class name is what the
// new-servers report names.
class TDiscoveryClient : public TObject {
 public:
  std::string ServiceName;
  std::vector<std::string> ServerList;
};

class TdmDiscoveryClient {
 public:
  static constexpr int kPort = 8090;
  explicit TdmDiscoveryClient(Ref<IFramework> framework = {});
  ~TdmDiscoveryClient();

  // Clears the server list (reported as new servers), then broadcasts the
  // request with the facility as HL7 text when one is given.
  void Discover(const Ref<IHL7HD>& facility);
  // Waits a second for replies on the calling thread, then gives the list.
  void CollectServers(std::vector<std::string>& list);

  void RODiscoveryClientNewServiceFound(const TObject& sender, const std::string& name, const TObject* options);
  void RODiscoveryClientNewServersFound(const TObject& sender);

  // A reply datagram as the client reads it (also for tests).
  void HandleReply(const std::string& datagram);
  int ReplyTimeoutMs = 1000;
  int Retries = 5;
  int Port = kPort;  // the servers' port (another one in tests)

 private:
  void Report(const std::string& line);
  void Send();
  Ref<IFramework> framework_;
  TDiscoveryClient client_;
  int socket_ = -1;
  sockaddr_in to_{};
  std::string request_;
  int retriesLeft_ = 0;
  std::chrono::steady_clock::time_point sent_;
};

}  // namespace qv
