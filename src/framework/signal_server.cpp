/*
 * Delivers keyed signals synchronously, on the sender's thread, to the clients subscribed to that
 * key or to "*". The server holds its subscriptions as "KEY=identity" lines with weak references,
 * so subscribing does not keep a client alive. A client remembers its own keys, which lets it move
 * to another server and subscribe there again. A server component and its clients point at each
 * other, and each side's destructor informs the other.
 */
#include "framework/signal_server.h"

#include <algorithm>

#include "framework/thread_report.h"
#include "platform/sys_exceptions.h"
#include "platform/text_case.h"

namespace qv {

// One object can be reached through several interface pointers with different addresses, so
// comparing those would miss matches. The casts lead each of them to one address per object; null
// gives 0.
uintptr_t SubscriberIdentity(IInterface* subscriber) {
  if (!subscriber) return 0;
  if (auto* object = dynamic_cast<TebInterfacedObject*>(subscriber)) return reinterpret_cast<uintptr_t>(object);
  return reinterpret_cast<uintptr_t>(dynamic_cast<void*>(subscriber));
}

// ---- TSignalServer ----

std::string TSignalServer::LineOf(const std::string& key, uintptr_t identity) {
  // Key "save" with identity 4096 gives "SAVE=4096".
  return AsciiUpper(key) + "=" + std::to_string(identity);
}

void TSignalServer::Grow(int32_t index) {
  // Writing index 4 into a list of two items makes it five long; the entries between get default
  // values. The list never shrinks here.
  if (index >= 0 && static_cast<size_t>(index) >= items_.size()) items_.resize(static_cast<size_t>(index) + 1);
}

std::string TSignalServer::GetItemText(int32_t index) {
  if (index < 0 || static_cast<size_t>(index) >= items_.size()) return {};
  return items_[static_cast<size_t>(index)].text;
}

void TSignalServer::SetItemText(int32_t index, const std::string& text) {
  if (index < 0) return;
  Grow(index);
  items_[static_cast<size_t>(index)].text = text;
}

int32_t TSignalServer::GetItemNumber(int32_t index) {
  if (index < 0 || static_cast<size_t>(index) >= items_.size()) return -1;
  return items_[static_cast<size_t>(index)].number;
}

void TSignalServer::SetItemNumber(int32_t index, int32_t number) {
  if (index < 0) return;
  Grow(index);
  items_[static_cast<size_t>(index)].number = number;
}

void TSignalServer::Clear() {
  items_.clear();
  strings_.clear();
  tag_ = 0;
}

void TSignalServer::Subscribe(const std::string& key, IInterface* subscriber) {
  if (!subscriber) return;
  const uintptr_t identity = SubscriberIdentity(subscriber);
  std::string line = LineOf(key, identity);
  for (const auto& s : subscriptions_)
    if (SameText(s.line, line)) return;
  subscriptions_.push_back({std::move(line), identity, WeakRef<IInterface>(subscriber)});
}

void TSignalServer::Unsubscribe(const std::string& key, IInterface* subscriber) {
  const uintptr_t identity = SubscriberIdentity(subscriber);
  // An empty key drops every subscription of this subscriber, whatever its key.
  if (key.empty()) {
    std::erase_if(subscriptions_, [identity](const TSubscription& s) { return s.identity == identity; });
  } else {
    const std::string line = LineOf(key, identity);
    std::erase_if(subscriptions_, [&line](const TSubscription& s) { return SameText(s.line, line); });
  }
}

// Tests a copied line against the current list, so a subscriber removed by an earlier one during
// the same delivery is not called. One added during the delivery waits for the next signal.
bool TSignalServer::IsLive(const TSubscription& s) const {
  return std::any_of(subscriptions_.begin(), subscriptions_.end(), [&s](const TSubscription& live) {
    return live.identity == s.identity && SameText(live.line, s.line);
  });
}

void TSignalServer::Signal(const std::string& key, IInterface* sender) {
  lastSender_ = sender ? WeakRef<IInterface>(sender) : WeakRef<IInterface>();
  const uintptr_t senderIdentity = SubscriberIdentity(sender);
  // A copy: subscribers may subscribe and unsubscribe during the delivery.
  const std::vector<TSubscription> lines = subscriptions_;
  // Keeps the server alive until the loop ends, even if a subscriber drops the last other
  // reference.
  Ref<ISignalServer> self(this);
  for (const auto& s : lines) {
    // The identity is all digits, so the last "=" ends the key even when the key contains one:
    // "A=B=4096" gives "A=B".
    const std::string_view keyPart = std::string_view(s.line).substr(0, s.line.rfind('='));
    if (keyPart != "*" && !SameText(keyPart, key)) continue;
    if (skipSender_ && sender && s.identity == senderIdentity) continue;
    if (!IsLive(s)) continue;
    // Held for the call, so the subscriber cannot die under it.
    Ref<ISigClient> client = Supports<ISigClient>(s.subscriber.Lock());
    if (!client) continue;
    try {
      client->SignalFired(key, self);
    } catch (const std::exception& e) {
      ThreadLogException(e);
      // The error is logged and never reaches the sender; the flag decides whether the remaining
      // subscribers are still called.
      if (!deliverPastErrors_) return;
    }
  }
}

std::vector<std::string> TSignalServer::SubscriptionLines() const {
  std::vector<std::string> r;
  for (const auto& s : subscriptions_) r.push_back(s.line);
  return r;
}

// ---- TSigServer ----

TSigServer::TSigServer() : server_(MakeRef<TSignalServer>()) {}

TSigServer::~TSigServer() {
  for (TCustomSigClient* c : std::vector<TCustomSigClient*>(clients_)) c->ServerComponentDestroyed();
}

// ---- TCustomSigClient ----

TCustomSigClient::~TCustomSigClient() {
  if (serverComponent_) std::erase(serverComponent_->clients_, this);
  if (server_) server_->Unsubscribe("", Self());
}

void TCustomSigClient::SignalFired(const std::string& key, const Ref<ISignalServer>& server) {
  if (OnSignalFired) OnSignalFired(*this, key, *server);
}

void TCustomSigClient::SetSignalServer(Ref<ISignalServer> server) {
  if (server_) server_->Unsubscribe("", Self());
  server_ = std::move(server);
  // Replays the remembered keys, so keys added before a server was assigned take effect now.
  if (server_)
    for (const auto& key : keys_) server_->Subscribe(key, Self());
}

void TCustomSigClient::AddKeyOfInterest(const std::string& key) {
  std::string upper = AsciiUpper(key);
  if (server_) server_->Subscribe(upper, Self());
  keys_.push_back(std::move(upper));
}

void TCustomSigClient::Signal(const std::string& key) {
  Assert(static_cast<bool>(server_), "No Server assigned");
  server_->Signal(key, Self());
}

void TCustomSigClient::SetServerComponent(TSigServer* component) {
  if (component == serverComponent_) return;
  if (serverComponent_) std::erase(serverComponent_->clients_, this);
  serverComponent_ = component;
  if (component) {
    component->clients_.push_back(this);
    // Also replaces a server that was set directly.
    SetSignalServer(component->GetSignalServer());
  } else {
    SetSignalServer(nullptr);
  }
}

}  // namespace qv
