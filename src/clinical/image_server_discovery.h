// Finding an image server on the local network: a UDP "knock" that proves
// knowledge of the shared tag goes to the broadcast address, the servers'
// answers are collected for two seconds, and the user's remembered choice,
// the chooser or the typed address decides which one is used.
//
//   Ref<IImageServerDiscoverer> d = GetImageServerDiscoverer();
//   if (d->Discover(kImageDiscoveryPort, 0)) Fetch(d->GetBaseURL() + "/rest/images/rooms");
//
// The dialogs are hooks the forms install (SetImageServerDialogs); without
// them the first server is chosen and no address is asked for.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/interfaced.h"

namespace qv {

constexpr int32_t kImageDiscoveryPort = 21735;
// The tag servers and clients share; the installation may change it
// (global settings "IMAGECLIENT", "DiscoveryTag").
constexpr const char* kDefaultDiscoveryTag = "tapwiretapsol";

class IServerDiscovery : public virtual IInterface {
 public:
  static constexpr TGUID IID{"{A248BE54-735E-46A8-89EB-D50E1D240AD8}"};
  virtual std::string GetDescription() = 0;
  virtual std::string GetIP() = 0;
  virtual int32_t GetPort() = 0;
  virtual void SetDescription(const std::string& Value) = 0;
  virtual void SetIP(const std::string& Value) = 0;
  virtual void SetPort(int32_t Value) = 0;
};

class TServerDiscovery : public TebInterfacedObject, public IServerDiscovery {
 public:
  std::string GetDescription() override { return description_; }
  std::string GetIP() override { return ip_; }
  int32_t GetPort() override { return port_; }
  void SetDescription(const std::string& Value) override { description_ = Value; }
  void SetIP(const std::string& Value) override { ip_ = Value; }
  void SetPort(int32_t Value) override { port_ = Value; }

 private:
  std::string description_, ip_;
  int32_t port_ = 0;
};

using TServerDiscoveryList = std::vector<Ref<IServerDiscovery>>;

// One answer datagram: "address:port description". "0.0.0.0" stands for
// the sender, a missing or unreadable port for its port.
Ref<IServerDiscovery> ParseDiscoveryAnswer(const std::string& Text, const std::string& SourceIP,
                                           int32_t SourcePort);

// The knock for a nonce text: 32 upper-case hex digits of MD5(nonce), a
// blank, 32 of MD5(those digits + tag).
std::string BuildDiscoveryKnock(const std::string& NonceText, const std::string& Tag);

class IDiscoveryClient : public virtual IInterface {
 public:
  // Appends the answers in the order they came.
  virtual void Discover(TServerDiscoveryList& Target) = 0;
  virtual std::string GetTag() = 0;
  virtual int32_t GetPort() = 0;
  virtual void SetTag(const std::string& Value) = 0;
  virtual void SetPort(int32_t Value) = 0;
};

class TebDiscoveryClient : public TebInterfacedObject, public IDiscoveryClient {
 public:
  TebDiscoveryClient(int32_t Port, std::string Tag);
  void Discover(TServerDiscoveryList& Target) override;
  std::string GetTag() override { return tag_; }
  int32_t GetPort() override { return port_; }
  void SetTag(const std::string& Value) override { tag_ = Value; }
  void SetPort(int32_t Value) override { port_ = Value; }
  // The knock for now; the argument is not used, the object's tag is.
  virtual std::string BuildRequest(const std::string& Tag);

 private:
  int32_t port_;
  std::string tag_;
};

// Where knocks go and how long answers are awaited: the broadcast address
// and 2000 ms unless a test points them at its loopback responder.
void SetDiscoveryKnockTarget(const std::string& Address, int32_t WindowMilliseconds);

// What the user sees while a server is chosen.
struct TServerChoiceRow {
  std::string Caption;  // the server's identity, or its address
  std::string IP;       // the address, "--" when the caption already is it
  std::string Port;
};
struct TImageServerDialogs {
  // Shows the rows (the first selected, "Remember this setting?" ticked);
  // answers the confirmed row and sets Remember, or -1 when the dialog was
  // closed without a choice.
  std::function<int32_t(const std::vector<TServerChoiceRow>& Rows, bool& Remember)> Choose;
  // Asks for the address and the port; false on Cancel.
  std::function<bool(std::string& IP, std::string& Port)> AskHost;
};
void SetImageServerDialogs(TImageServerDialogs Dialogs);

class IImageServerDiscoverer : public virtual IInterface {
 public:
  static constexpr TGUID IID{"{A8D7B6BB-A0E2-45F0-A00D-DB6223A624F3}"};
  virtual std::string GetServerIP() = 0;
  // Mode 0 keeps a server found before, 1 searches again, 2 searches and
  // always lets the user choose. True when a server is known.
  virtual bool Discover(int32_t Port, int32_t Mode) = 0;
  virtual int32_t GetServerPort() = 0;
  virtual std::string GetRememberedServerIP() = 0;
  virtual bool GetRememberServer() = 0;
  virtual int32_t GetRememberedServerPort() = 0;
  virtual Ref<IServerDiscovery> GetDiscovery() = 0;
  // The server's identity, " (", address, ":", port, ")".
  virtual std::string GetDisplayName() = 0;
  // The body of "/rest/images/serverid"; the address when it is empty.
  virtual std::string GetServerID() = 0;
  // "http://" address ":" port.
  virtual std::string GetBaseURL() = 0;
  virtual void SetServerIP(const std::string& Value) = 0;
  virtual void SetServerPort(int32_t Value) = 0;
  virtual void SetRememberedServerIP(const std::string& Value) = 0;
  virtual void SetRememberServer(bool Value) = 0;
  virtual void SetRememberedServerPort(int32_t Value) = 0;
  virtual void SetDiscovery(const Ref<IServerDiscovery>& Value) = 0;
  // Entries "address:port" in sorted order; the chosen index (0 when the
  // chooser was closed without a choice).
  virtual int32_t ChooseServer(const std::vector<std::string>& Entries) = 0;
};

class TebImageServerDiscoverer : public TebInterfacedObject, public IImageServerDiscoverer {
 public:
  std::string GetServerIP() override { return serverIP_; }
  bool Discover(int32_t Port, int32_t Mode) override;
  int32_t GetServerPort() override { return serverPort_; }
  std::string GetRememberedServerIP() override { return rememberedIP_; }
  bool GetRememberServer() override { return remember_; }
  int32_t GetRememberedServerPort() override { return rememberedPort_; }
  Ref<IServerDiscovery> GetDiscovery() override { return discovery_; }
  std::string GetDisplayName() override;
  std::string GetServerID() override;
  std::string GetBaseURL() override;
  void SetServerIP(const std::string& Value) override { serverIP_ = Value; }
  void SetServerPort(int32_t Value) override { serverPort_ = Value; }
  void SetRememberedServerIP(const std::string& Value) override { rememberedIP_ = Value; }
  void SetRememberServer(bool Value) override { remember_ = Value; }
  void SetRememberedServerPort(int32_t Value) override { rememberedPort_ = Value; }
  void SetDiscovery(const Ref<IServerDiscovery>& Value) override { discovery_ = Value; }
  int32_t ChooseServer(const std::vector<std::string>& Entries) override;

 private:
  std::string serverIP_;
  int32_t serverPort_ = 0;
  std::string rememberedIP_;
  bool remember_ = false;
  int32_t rememberedPort_ = 0;
  Ref<IServerDiscovery> discovery_;
};

// The process's one discoverer, made on first use.
Ref<IImageServerDiscoverer> GetImageServerDiscoverer();

// The identity a server gives at "http://IP:PORT/rest/images/serverid",
// fetched with time-outs; raises EHttpError when the server fails.
std::string RequestImageServerID(const std::string& IP, const std::string& Port);

}  // namespace qv
