// The process's client connections. A connection is one libcurl handle with
// the sockets it opened, or one MLLP client; the pool keeps idle ones per key (the server name),
// so that the next request to that server reuses the open connection, and
// knows the ones in use, so that every transfer can be cut at once (a reset,
// a new login, the shut-down of blocked tasks).
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "messaging/mllp_client.h"
#include "platform/interfaced.h"

typedef void CURL;

namespace qv {

class TCutGroup;

// Always held by a shared_ptr.
class TPooledConnection : public std::enable_shared_from_this<TPooledConnection> {
 public:
  // Raises EHL7SocketError when libcurl cannot be opened.
  TPooledConnection();
  ~TPooledConnection();
  TPooledConnection(const TPooledConnection&) = delete;
  TPooledConnection& operator=(const TPooledConnection&) = delete;

  CURL* Handle() const { return handle_; }
  // Before each transfer: clears an earlier cut and joins the cut group of
  // the calling thread, if it has one.
  void BeginTransfer();
  // Ends the transfer under way from any thread: its sockets are shut, so a
  // blocked read returns at once, and the transfer fails.
  void Cut();
  bool WasCut() const { return cut_.load(); }
  // True while it holds an open socket (curl keeps it between requests).
  bool HasSocket();
  // The sockets libcurl opens and closes for it.
  void AddSocket(int socket);
  void RemoveSocket(int socket);

 private:
  CURL* handle_ = nullptr;
  std::mutex lock_;
  std::set<int> sockets_;
  std::atomic<bool> cut_{false};
};

// The connections of the threads that run one set of tests; cutting the
// group ends their transfers and no other.
class TCutGroup {
 public:
  void Add(const std::shared_ptr<TPooledConnection>& connection);
  // Cuts the members, and every connection that joins later.
  void CutAll();
  bool IsCut();
  // The group of the calling thread (empty: none); connections that start a
  // transfer on the thread join it.
  static void SetCurrent(std::shared_ptr<TCutGroup> group);
  static std::shared_ptr<TCutGroup> Current();

 private:
  std::mutex lock_;
  std::vector<std::weak_ptr<TPooledConnection>> members_;
  bool cut_ = false;
};

class ISocketPool : public virtual IInterface {
 public:
  static constexpr TGUID IID{"{5D0E8F0B-2B9E-4E57-9B6B-3E6A1C9A7F21}"};
  // Cuts every active connection and frees the idle ones.
  virtual void DisconnectAll() = 0;
  // Cuts every active connection.
  virtual void DisconnectActive() = 0;
  virtual int32_t GetActiveCount() = 0;
  virtual int32_t GetIdleCount() = 0;
  // An idle connection of the key, else a new one; it joins the active list.
  virtual std::shared_ptr<TPooledConnection> Take(const std::string& key) = 0;
  // Leaves the active list; kept idle for the key while it is whole and
  // the key holds fewer than the limit, else freed. An empty key frees it.
  virtual void GiveBack(const std::string& key, std::shared_ptr<TPooledConnection> connection) = 0;
  virtual void AddActive(const std::shared_ptr<TPooledConnection>& connection) = 0;
  virtual void RemoveActive(const TPooledConnection* connection) = 0;
  // The same for MLLP clients: an idle connected one of the key, else a new
  // one; given back, it is kept while it is connected and not cut.
  virtual std::shared_ptr<TMllpClient> TakeLLP(const std::string& key) = 0;
  virtual void GiveBackLLP(const std::string& key, std::shared_ptr<TMllpClient> client) = 0;
};

// The process's pool.
Ref<ISocketPool> GetSocketPool();

}  // namespace qv
