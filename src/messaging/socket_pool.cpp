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

// Every MLLP send takes the pool's lock twice, for a moment each.
using TPoolGuard = std::lock_guard<TAdaptiveMutex>;

class TSocketPool : public TebInterfacedObject, public ISocketPool {
 public:
  void DisconnectAll() override {
    DisconnectActive();
    std::map<std::string, std::vector<std::shared_ptr<TPooledConnection>>> idle;
    std::map<std::string, std::vector<std::shared_ptr<TMllpClient>>> idleLLP;
    {
      TPoolGuard g(lock_);
      idle.swap(idle_);
      idleLLP.swap(idleLLP_);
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
    return n;
  }
  int32_t GetIdleCount() override {
    TPoolGuard g(lock_);
    int32_t n = 0;
    for (auto& [key, list] : idle_) n += static_cast<int32_t>(list.size());
    for (auto& [key, list] : idleLLP_) n += static_cast<int32_t>(list.size());
    return n;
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
    TPoolGuard g(lock_);
    // Found by owner, from the last taken, without reading any other
    // sender's client; the order of the active list is of no account.
    for (size_t i = activeLLP_.size(); i-- > 0;) {
      if (activeLLP_[i].owner_before(client) || client.owner_before(activeLLP_[i])) continue;
      activeLLP_[i] = std::move(activeLLP_.back());
      activeLLP_.pop_back();
      break;
    }
    if (!keep) return;
    auto& list = idleLLP_[key];
    if (list.size() < kIdleLLPPerKey) list.push_back(std::move(client));
  }

 private:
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
  size_t sweepLLPAt_ = 16;
  std::map<std::string, std::vector<std::shared_ptr<TMllpClient>>> idleLLP_;
  std::vector<std::weak_ptr<TMllpClient>> activeLLP_;
  std::map<std::string, std::vector<std::shared_ptr<TPooledConnection>>> idle_;
  std::vector<std::weak_ptr<TPooledConnection>> active_;
};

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
