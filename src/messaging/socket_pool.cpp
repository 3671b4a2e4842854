#include "messaging/socket_pool.h"

#include <curl/curl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <map>

#include "framework/framework.h"
#include "util/curl_library.h"
#include "util/exception_factory.h"
#include "util/exceptions.h"
#include "util/sync_objects.h"

namespace qv {
namespace {

curl_socket_t OpenSocket(void* self, curlsocktype, curl_sockaddr* address) {
  const int s = ::socket(address->family, address->socktype | SOCK_CLOEXEC, address->protocol);
  if (s >= 0) static_cast<TPooledConnection*>(self)->AddSocket(s);
  return s >= 0 ? s : CURL_SOCKET_BAD;
}

int CloseSocket(void* self, curl_socket_t s) {
  static_cast<TPooledConnection*>(self)->RemoveSocket(s);
  return ::close(s);
}

int Progress(void* self, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  return static_cast<TPooledConnection*>(self)->WasCut() ? 1 : 0;  // non-zero ends the transfer
}

thread_local std::shared_ptr<TCutGroup> t_group;

// The last idle connection of the key, taken out; empty when there is none.
template <class T>
std::shared_ptr<T> PopIdle(std::map<std::string, std::vector<std::shared_ptr<T>>>& idle, const std::string& key) {
  auto it = idle.find(key);
  if (it == idle.end() || it->second.empty()) return {};
  std::shared_ptr<T> c = std::move(it->second.back());
  it->second.pop_back();
  return c;
}

// Idle connections a server name keeps.
constexpr size_t kIdlePerKey = 4;
// MLLP connections are cheap to keep and each sender holds one for its whole
// exchange: ten senders to one server keep their ten connections rather than
// six of them connecting anew for every message.
constexpr size_t kIdleLLPPerKey = 16;

using TPoolGuard = std::lock_guard<TAdaptiveMutex>;

struct TLLPRegistry;
class TSocketPool;

// The MLLP client a thread keeps for its next send to the same server: the
// send takes and gives it back under the thread's own lock, touching
// nothing the other senders write. The pool reaches it through the
// registry to cut it or free it.
struct TLLPSlot {
  std::mutex lock;  // the owning thread's, but for a disconnect or a count
  std::string key;
  std::shared_ptr<TMllpClient> client;
  bool busy = false;  // taken and not yet given back
  std::shared_ptr<TLLPRegistry> registry;
  ~TLLPSlot();
};

// The threads' slots; outlives the pool for threads that end after it.
struct TLLPRegistry {
  std::mutex lock;  // after the pool's lock, before a slot's
  std::vector<TLLPSlot*> slots;
  // Clients kept in slots, per key: bounded as the idle lists are.
  std::map<std::string, size_t> held;
  // The pool, while it lives: a slot's client outlives the thread in its
  // idle list.
  TSocketPool* pool = nullptr;

  // Under lock: the slot lets go of its client (unless in use, if asked).
  std::shared_ptr<TMllpClient> Empty(TLLPSlot& s, bool unlessBusy = false) {
    std::lock_guard<std::mutex> g(s.lock);
    if (unlessBusy && s.busy) return {};
    if (s.client) {
      auto it = held.find(s.key);
      if (it != held.end() && --it->second == 0) held.erase(it);
    }
    s.busy = false;
    return std::move(s.client);
  }
};

thread_local TLLPSlot t_slot;

class TSocketPool : public TebInterfacedObject, public ISocketPool {
 public:
  TSocketPool() { slots_->pool = this; }
  ~TSocketPool() override {
    std::lock_guard<std::mutex> r(slots_->lock);
    slots_->pool = nullptr;
  }

  // A client of a thread that ended, kept idle as one given back would be.
  void KeepIdleLLP(const std::string& key, std::shared_ptr<TMllpClient> client) {
    if (key.empty() || client->WasCut() || !client->LeftConnected()) return;
    TPoolGuard g(lock_);
    auto& list = idleLLP_[key];
    if (list.size() < kIdleLLPPerKey) list.push_back(std::move(client));
  }

  void DisconnectAll() override {
    DisconnectActive();
    std::map<std::string, std::vector<std::shared_ptr<TPooledConnection>>> idle;
    std::map<std::string, std::vector<std::shared_ptr<TMllpClient>>> idleLLP;
    std::vector<std::shared_ptr<TMllpClient>> kept;
    {
      TPoolGuard g(lock_);
      idle.swap(idle_);
      idleLLP.swap(idleLLP_);
      // A slot's client in use was cut above and is let go when given back.
      std::lock_guard<std::mutex> r(slots_->lock);
      for (TLLPSlot* s : slots_->slots) kept.push_back(slots_->Empty(*s, true));
    }
    // Freed outside the lock: closing may take a moment.
  }
  void DisconnectActive() override {
    std::vector<std::shared_ptr<TPooledConnection>> active;
    std::vector<std::shared_ptr<TMllpClient>> activeLLP;
    {
      TPoolGuard g(lock_);
      for (auto& a : active_)
        if (auto c = a.lock()) active.push_back(std::move(c));
      for (auto& a : activeLLP_)
        if (auto c = a.lock()) activeLLP.push_back(std::move(c));
      std::lock_guard<std::mutex> r(slots_->lock);
      for (TLLPSlot* s : slots_->slots) {
        std::lock_guard<std::mutex> sg(s->lock);
        if (s->busy && s->client) activeLLP.push_back(s->client);
      }
    }
    for (auto& c : activeLLP) c->Cut();
    for (auto& c : active) {
      try {
        c->Cut();
      } catch (const std::exception& e) {
        try {
          GetFramework()->GetLog()->LogMessage(2, "Error disconnecting Active Sockets", e.what());
        } catch (...) {
        }
      }
    }
  }
  int32_t GetActiveCount() override {
    TPoolGuard g(lock_);
    int32_t n = 0;
    for (auto& a : active_) n += a.expired() ? 0 : 1;
    for (auto& a : activeLLP_) n += a.expired() ? 0 : 1;
    return n + CountSlots(true);
  }
  int32_t GetIdleCount() override {
    TPoolGuard g(lock_);
    int32_t n = 0;
    for (auto& [key, list] : idle_) n += static_cast<int32_t>(list.size());
    for (auto& [key, list] : idleLLP_) n += static_cast<int32_t>(list.size());
    return n + CountSlots(false);
  }
  std::shared_ptr<TPooledConnection> Take(const std::string& key) override {
    std::shared_ptr<TPooledConnection> c;
    {
      TPoolGuard g(lock_);
      c = PopIdle(idle_, key);
    }
    if (!c) c = std::make_shared<TPooledConnection>();
    AddActive(c);
    return c;
  }
  void GiveBack(const std::string& key, std::shared_ptr<TPooledConnection> connection) override {
    if (!connection) return;
    RemoveActive(connection.get());
    if (key.empty() || connection->WasCut()) return;
    TPoolGuard g(lock_);
    auto& list = idle_[key];
    if (list.size() < kIdlePerKey) list.push_back(std::move(connection));
  }
  void AddActive(const std::shared_ptr<TPooledConnection>& connection) override {
    TPoolGuard g(lock_);
    for (auto it = active_.begin(); it != active_.end();) it = it->expired() ? active_.erase(it) : it + 1;
    active_.push_back(connection);
  }
  void RemoveActive(const TPooledConnection* connection) override {
    TPoolGuard g(lock_);
    for (auto it = active_.begin(); it != active_.end();) {
      auto c = it->lock();
      it = (!c || c.get() == connection) ? active_.erase(it) : it + 1;
    }
  }

  std::shared_ptr<TMllpClient> TakeLLP(const std::string& key) override {
    {
      TLLPSlot& s = t_slot;
      std::lock_guard<std::mutex> g(s.lock);
      if (s.client && !s.busy && s.key == key && s.registry == slots_) {
        s.busy = true;
        return s.client;
      }
    }
    // A new client is made outside the lock.
    std::shared_ptr<TMllpClient> c;
    {
      TPoolGuard g(lock_);
      c = PopIdle(idleLLP_, key);
      if (c) {
        AddActiveLLP(c);
        return c;
      }
    }
    c = std::make_shared<TMllpClient>();
    TPoolGuard g(lock_);
    AddActiveLLP(c);
    return c;
  }
  // A client is kept as its last exchange left it: the probe of the socket
  // comes once, before the next send takes it (TIdHL7Server::SendHL7).
  void GiveBackLLP(const std::string& key, std::shared_ptr<TMllpClient> client) override {
    if (!client) return;
    const bool keep = !key.empty() && !client->WasCut() && client->LeftConnected();
    TLLPSlot& s = t_slot;
    {
      std::unique_lock<std::mutex> g(s.lock);
      if (s.busy && s.client == client) {
        s.busy = false;
        if (keep && s.key == key) return;
        g.unlock();
        client.reset();
        std::shared_ptr<TMllpClient> gone;
        std::lock_guard<std::mutex> r(slots_->lock);
        gone = slots_->Empty(s);
        return;
      }
    }
    TPoolGuard g(lock_);
    if (GaveBackToOtherSlot(key, client, keep)) return;
    // Found by owner, from the last taken, without reading any other
    // sender's client; the order of the active list is of no account.
    for (size_t i = activeLLP_.size(); i-- > 0;) {
      if (activeLLP_[i].owner_before(client) || client.owner_before(activeLLP_[i])) continue;
      activeLLP_[i] = std::move(activeLLP_.back());
      activeLLP_.pop_back();
      break;
    }
    if (!keep || KeptInSlot(key, client)) return;
    auto& list = idleLLP_[key];
    if (list.size() < kIdleLLPPerKey) list.push_back(std::move(client));
  }

 private:
  // Under the pool's lock: a client that another thread's slot holds (given
  // back by a thread other than the one that took it) goes back there.
  bool GaveBackToOtherSlot(const std::string& key, std::shared_ptr<TMllpClient>& client, bool keep) {
    std::lock_guard<std::mutex> r(slots_->lock);
    for (TLLPSlot* other : slots_->slots) {
      std::unique_lock<std::mutex> sg(other->lock);
      if (other->client != client) continue;
      other->busy = false;
      if (keep && other->key == key) return true;
      sg.unlock();
      client = slots_->Empty(*other);
      return true;
    }
    return false;
  }

  // Under the pool's lock: a client to keep goes to the calling thread's
  // empty slot while the key's slots hold fewer than the idle limit.
  bool KeptInSlot(const std::string& key, std::shared_ptr<TMllpClient>& client) {
    TLLPSlot& s = t_slot;
    if (s.registry && s.registry != slots_) return false;
    std::lock_guard<std::mutex> r(slots_->lock);
    auto it = slots_->held.find(key);
    if (it != slots_->held.end() && it->second >= kIdleLLPPerKey) return false;
    {
      std::lock_guard<std::mutex> sg(s.lock);
      if (s.client) return false;
      s.key = key;
      s.client = std::move(client);
      s.busy = false;
    }
    ++slots_->held[key];
    if (!s.registry) {
      s.registry = slots_;
      slots_->slots.push_back(&s);
    }
    return true;
  }

  // Slot clients in use (active) or kept idle.
  int32_t CountSlots(bool busy) {
    std::lock_guard<std::mutex> r(slots_->lock);
    int32_t n = 0;
    for (TLLPSlot* s : slots_->slots) {
      std::lock_guard<std::mutex> sg(s->lock);
      n += s->client && s->busy == busy ? 1 : 0;
    }
    return n;
  }

  // Under the lock. Clients dropped without being given back are swept out
  // when the list has doubled since the last sweep, not at every send.
  void AddActiveLLP(const std::shared_ptr<TMllpClient>& c) {
    if (activeLLP_.size() >= sweepLLPAt_) {
      std::erase_if(activeLLP_, [](const std::weak_ptr<TMllpClient>& a) { return a.expired(); });
      sweepLLPAt_ = std::max<size_t>(16, 2 * activeLLP_.size());
    }
    activeLLP_.push_back(c);
  }

  TAdaptiveMutex lock_;
  std::shared_ptr<TLLPRegistry> slots_ = std::make_shared<TLLPRegistry>();
  size_t sweepLLPAt_ = 16;
  std::map<std::string, std::vector<std::shared_ptr<TMllpClient>>> idleLLP_;
  std::vector<std::weak_ptr<TMllpClient>> activeLLP_;
  std::map<std::string, std::vector<std::shared_ptr<TPooledConnection>>> idle_;
  std::vector<std::weak_ptr<TPooledConnection>> active_;
};

TLLPSlot::~TLLPSlot() {
  if (!registry) return;
  std::shared_ptr<TMllpClient> client;
  TSocketPool* pool;
  {
    std::lock_guard<std::mutex> g(registry->lock);
    client = registry->Empty(*this);
    std::erase(registry->slots, this);
    pool = registry->pool;
  }
  if (pool && client) pool->KeepIdleLLP(key, std::move(client));
}

}  // namespace

TPooledConnection::TPooledConnection() {
  const TCurlLibrary* api = CurlLibrary();
  if (api) handle_ = api->EasyInit();
  if (!handle_) ExceptionFactory().RaiseError<EHL7SocketError>(nullptr, "HTTP client could not be created");
  api->EasySetopt(handle_, CURLOPT_OPENSOCKETFUNCTION, &OpenSocket);
  api->EasySetopt(handle_, CURLOPT_OPENSOCKETDATA, this);
  api->EasySetopt(handle_, CURLOPT_CLOSESOCKETFUNCTION, &CloseSocket);
  api->EasySetopt(handle_, CURLOPT_CLOSESOCKETDATA, this);
  api->EasySetopt(handle_, CURLOPT_NOPROGRESS, 0L);
  api->EasySetopt(handle_, CURLOPT_XFERINFOFUNCTION, &Progress);
  api->EasySetopt(handle_, CURLOPT_XFERINFODATA, this);
}

TPooledConnection::~TPooledConnection() { CurlLibrary()->EasyCleanup(handle_); }

void TPooledConnection::BeginTransfer() {
  cut_ = false;
  if (t_group) t_group->Add(shared_from_this());
}

void TPooledConnection::Cut() {
  cut_ = true;
  std::lock_guard<std::mutex> g(lock_);
  for (int s : sockets_) ::shutdown(s, SHUT_RDWR);
}

bool TPooledConnection::HasSocket() {
  std::lock_guard<std::mutex> g(lock_);
  return !sockets_.empty();
}

void TPooledConnection::AddSocket(int socket) {
  std::lock_guard<std::mutex> g(lock_);
  sockets_.insert(socket);
  if (cut_) ::shutdown(socket, SHUT_RDWR);
}

void TPooledConnection::RemoveSocket(int socket) {
  std::lock_guard<std::mutex> g(lock_);
  sockets_.erase(socket);
}

void TCutGroup::Add(const std::shared_ptr<TPooledConnection>& connection) {
  std::lock_guard<std::mutex> g(lock_);
  members_.push_back(connection);
  if (cut_) connection->Cut();
}

void TCutGroup::CutAll() {
  std::lock_guard<std::mutex> g(lock_);
  cut_ = true;
  for (auto& m : members_)
    if (auto c = m.lock()) c->Cut();
}

bool TCutGroup::IsCut() {
  std::lock_guard<std::mutex> g(lock_);
  return cut_;
}

void TCutGroup::SetCurrent(std::shared_ptr<TCutGroup> group) { t_group = std::move(group); }
std::shared_ptr<TCutGroup> TCutGroup::Current() { return t_group; }

Ref<ISocketPool> GetSocketPool() {
  static Ref<ISocketPool> pool = MakeRef<TSocketPool>();
  return pool;
}

}  // namespace qv
