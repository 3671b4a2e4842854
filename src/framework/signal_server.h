// Publish and subscribe keyed by strings. A signal server keeps the
// subscriptions of client objects to keys (or to every key with "*"); a
// signal calls every matching client once, never its sender. Subscriptions
// are weak: a subscriber that has died is never called, and clients
// unsubscribe themselves when destroyed. The server is also a small board
// the parties share: numbered texts, a string list, a tag and the last
// sender. Not locked: signals are raised and delivered on one thread.
//
//   TSigServer server;
//   TSigClient client;
//   client.SetKeysofInterest({"LOAD"});
//   client.OnSignalFired = [](TCustomSigClient&, const std::string& key, ISignalServer&) { ... };
//   client.SetServerComponent(&server);
//   other.Signal("load");   // client receives "load"
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/interfaced.h"

namespace qv {

class ISignalServer;

class ISigClient : public virtual IInterface {
 public:
  static constexpr TGUID IID{"{B6BD61A3-9778-11D2-8F2D-444553540000}"};
  // The key as it was signalled.
  virtual void SignalFired(const std::string& key, const Ref<ISignalServer>& server) = 0;
};

class ISignalServer : public virtual IInterface {
 public:
  static constexpr TGUID IID{"{C9B80720-9867-11D2-8F2D-444553540000}"};
  // Empty for an index out of range.
  virtual std::string GetItemText(int32_t index) = 0;
  // Grows the item list up to the index first.
  virtual void SetItemText(int32_t index, const std::string& text) = 0;
  virtual int32_t GetTag() = 0;
  virtual void SetTag(int32_t tag) = 0;
  // The list itself.
  virtual std::vector<std::string>& GetStrings() = 0;
  virtual void SetStrings(const std::vector<std::string>& lines) = 0;
  // Empty once the sender has died.
  virtual Ref<IInterface> GetLastSender() = 0;
  // Empties the items and the string list and clears the tag; subscriptions stay.
  virtual void Clear() = 0;
  // A subscriber holds a key at most once.
  virtual void Subscribe(const std::string& key, IInterface* subscriber) = 0;
  virtual void Signal(const std::string& key, IInterface* sender) = 0;
  // An empty key removes all of the subscriber's keys.
  virtual void Unsubscribe(const std::string& key, IInterface* subscriber) = 0;
  // -1 for an index out of range.
  virtual int32_t GetItemNumber(int32_t index) = 0;
  virtual void SetItemNumber(int32_t index, int32_t number) = 0;
};

// The identity a subscription line carries: the object's address.
uintptr_t SubscriberIdentity(IInterface* subscriber);

class TSignalServer : public TebInterfacedObject, public ISignalServer {
 public:
  std::string GetItemText(int32_t index) override;
  void SetItemText(int32_t index, const std::string& text) override;
  int32_t GetTag() override { return tag_; }
  void SetTag(int32_t tag) override { tag_ = tag; }
  std::vector<std::string>& GetStrings() override { return strings_; }
  void SetStrings(const std::vector<std::string>& lines) override { strings_ = lines; }
  Ref<IInterface> GetLastSender() override { return lastSender_.Lock(); }
  void Clear() override;
  void Subscribe(const std::string& key, IInterface* subscriber) override;
  // A subscriber that raises ends the delivery, unless DeliverPastErrors
  // is on; either way the error is logged.
  void Signal(const std::string& key, IInterface* sender) override;
  void Unsubscribe(const std::string& key, IInterface* subscriber) override;
  int32_t GetItemNumber(int32_t index) override;
  void SetItemNumber(int32_t index, int32_t number) override;

  // "KEY=identity" lines, in subscription order.
  std::vector<std::string> SubscriptionLines() const;

  // On: a subscriber that raises is logged and the next one still runs.
  bool GetDeliverPastErrors() const { return deliverPastErrors_; }
  void SetDeliverPastErrors(bool on) { deliverPastErrors_ = on; }

 private:
  struct TSubscription {
    std::string line;
    uintptr_t identity;
    WeakRef<IInterface> subscriber;
  };
  struct TItem {
    std::string text;
    int32_t number = 0;
  };
  static std::string LineOf(const std::string& key, uintptr_t identity);
  bool IsLive(const TSubscription& s) const;
  void Grow(int32_t index);

  std::vector<TSubscription> subscriptions_;
  std::vector<TItem> items_;
  std::vector<std::string> strings_;
  int32_t tag_ = 0;
  WeakRef<IInterface> lastSender_;
  bool skipSender_ = true;
  bool deliverPastErrors_ = false;
};

class TCustomSigClient;

// The component that owns a server; clients placed beside it attach to it.
class TSigServer : public TObject {
 public:
  TSigServer();
  // The clients forget this component; they keep the server itself.
  ~TSigServer() override;
  TSigServer(const TSigServer&) = delete;
  TSigServer& operator=(const TSigServer&) = delete;
  Ref<ISignalServer> GetSignalServer() const { return server_; }
  // The owned server's rule for a subscriber that raises.
  void SetDeliverPastErrors(bool on) { server_->SetDeliverPastErrors(on); }

 private:
  friend class TCustomSigClient;
  Ref<TSignalServer> server_;
  std::vector<TCustomSigClient*> clients_;
};

using TSignalFiredEvent =
    std::function<void(TCustomSigClient& sender, const std::string& key, ISignalServer& server)>;

class TCustomSigClient : public TInterfacedComponent, public ISigClient {
 public:
  TCustomSigClient() = default;
  // Unsubscribes from the attached server.
  ~TCustomSigClient() override;

  void SignalFired(const std::string& key, const Ref<ISignalServer>& server) override;

  // Detaches from the attached server, then subscribes every key of
  // interest at the new one (if any).
  void SetSignalServer(Ref<ISignalServer> server);
  const Ref<ISignalServer>& GetSignalServer() const { return server_; }
  // Upper-cased, subscribed at the attached server and kept.
  void AddKeyOfInterest(const std::string& key);
  // Asserts "No Server assigned" without a server.
  void Signal(const std::string& key);

  const std::vector<std::string>& KeysofInterest() const { return keys_; }
  // Takes effect at the next attach.
  void SetKeysofInterest(const std::vector<std::string>& keys) { keys_ = keys; }
  TSigServer* ServerComponent() const { return serverComponent_; }
  // A component attaches its server; none detaches.
  void SetServerComponent(TSigServer* component);

  TSignalFiredEvent OnSignalFired;

 protected:
  IInterface* Self() { return static_cast<ISigClient*>(this); }

 private:
  friend class TSigServer;
  void ServerComponentDestroyed() { serverComponent_ = nullptr; }

  std::vector<std::string> keys_;
  Ref<ISignalServer> server_;
  TSigServer* serverComponent_ = nullptr;
};

class TSigClient : public TCustomSigClient {};

}  // namespace qv
