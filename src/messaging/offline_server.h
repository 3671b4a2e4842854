// The offline server kind and the relay queue. When no server of a group is
// on line, a read is answered by local processing (hl7_module.h); a result
// sent for writing through an offline server is also kept, PGP-encrypted,
// in OUT_QUEUE/<server>/ of the main directory, from where a relay thread
// sends it to its server once that is on line again.
//
//   GetServerProxy()->Enqueue(oruText, "LAB");  // relayed when LAB is back
//
// Files: eight digits + ".HL7" queued (encrypted for the PGP engine's
// default key, signed as "Default"); the same name + ".Failed" for a message
// whose reply was not an acknowledgement of it (MSA-2 = its MSH-10), in
// plain text, owner-only, or for a queued file that could not be read or
// decrypted, or whose server is no longer in the settings, as it was. A
// ".Failed" file is always made new ("-1", "-2" added when the name is
// taken). Links and what is not a regular file or folder of the user's own
// are left alone (and logged), never followed.
//
// One process relays the folder: it holds OUT_QUEUE/.lock, and another
// waits for it (and says so in the log); the holder picks up what the other
// queued. An acknowledged result that cannot be removed is named in
// OUT_QUEUE/.sent and never sent again; the folder's fault is reported once.
#pragma once

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "framework/eb_thread.h"
#include "messaging/http_server.h"
#include "security/encryption_manager.h"
#include "util/date_time.h"
#include "util/sync_objects.h"
#include "util/thread_safe_container.h"

namespace qv {

class TOfflineHTTPServer : public TBaseHTTPServer {
 public:
  explicit TOfflineHTTPServer(std::string name = {}, Ref<IFramework> framework = {});

  // Not configured: nothing is read.
  void Load() override {}
  bool IsOnline() override { return true; }
  bool TestConnection() override { return true; }
  bool CheckOnline() override { return true; }
  // Nothing leaves the process.
  bool IsLanConnection() override { return true; }
  void GetAdminObject(Ref<IServerAdmin>& admin) { admin = nullptr; }
  void InternalSendMessage(const std::string& url, const std::string& request, std::string& reply) override;
  // The reply of local processing; a result sent for writing is queued too.
  void EncryptedSend(const std::string& message, std::string& reply) override;
};

class IProxyQueueItem : public virtual IInterface {
 public:
  static constexpr TGUID IID{"{D66744C5-347F-4FF0-9C5E-F6AD32E87EF8}"};
  virtual TDateTime GetQueuedAt() = 0;
  virtual std::string GetFileName() = 0;
  virtual std::string GetServerName() = 0;
  virtual void SetFileName(const std::string& name) = 0;
  virtual void SetServerName(const std::string& name) = 0;
};

class TProxyQueueItem : public TebInterfacedObject, public IProxyQueueItem {
 public:
  TProxyQueueItem(TDateTime queuedAt, std::string fileName, std::string serverName)
      : queuedAt_(queuedAt), fileName_(std::move(fileName)), serverName_(std::move(serverName)) {}
  TDateTime GetQueuedAt() override { return queuedAt_; }
  std::string GetFileName() override { return fileName_; }
  std::string GetServerName() override { return serverName_; }
  void SetFileName(const std::string& name) override { fileName_ = name; }
  void SetServerName(const std::string& name) override { serverName_ = name; }

 private:
  TDateTime queuedAt_;
  std::string fileName_;
  std::string serverName_;
};

class IServerProxy : public virtual IInterface {
 public:
  static constexpr TGUID IID{"{DF803384-8530-4254-92EE-2020AF239DE9}"};
  // Queues an ORU message for the server; any other type is ignored.
  // Without a PGP engine raises EHL7EncryptionError "PGP Encryption not
  // available" and writes nothing.
  virtual void Enqueue(const std::string& message, const std::string& serverName) = 0;
  virtual int32_t GetQueueCount() = 0;
  virtual std::vector<std::string> GetFailedFiles() = 0;
  // The relay looks at the queue again now.
  virtual void Wake() = 0;
};

class TOfflineServerThread;

class TServerProxy : public TebInterfacedObject, public IServerProxy {
 public:
  // Loads the queued and failed files of OUT_QUEUE and starts the relay,
  // which retries an off-line server after the interval or a Wake. The PGP
  // engine comes from the registry given (empty: the process's).
  explicit TServerProxy(Ref<IFramework> framework = {}, int64_t intervalMs = 120000,
                        Ref<IEncryptionManager> engines = {});
  ~TServerProxy() override;

  void Enqueue(const std::string& message, const std::string& serverName) override;
  int32_t GetQueueCount() override { return queue_->GetCount(); }
  std::vector<std::string> GetFailedFiles() override;
  void Wake() override;

  std::filesystem::path QueueFolder() const;
  const Ref<IFramework>& Framework() const { return framework_; }
  // Raises EHL7EncryptionError "PGP Encryption not available" without one.
  Ref<IEncryptionEngine> PgpEngine();

  // Called by the relay.
  void AddFailed(const std::string& fileName);
  bool HoldsQueueLock();
  // False while another process holds the folder.
  bool TakeQueueLock();
  // The queue as the folder holds it (with the lock only).
  void LoadQueue();
  // Adds what the folder holds when the queue is empty.
  void Rescan();
  // A file this process has done with: never taken again.
  bool IsDone(const std::string& file);
  void SetDone(const std::string& file);
  // An acknowledged result the folder does not let go: journalled, and the
  // fault reported.
  void KeepAcknowledged(const std::string& file, const std::string& error);
  // Logged and signalled once per folder.
  void ReportFault(const std::string& folder, const std::string& text);

 private:
  void ScanQueue(bool queued, bool failed);
  std::filesystem::path JournalName() const;
  void ReadJournal();
  void WriteJournal();

  Ref<IFramework> framework_;
  Ref<IEncryptionManager> engines_;
  Ref<IInterfacedQueue> queue_;
  std::unique_ptr<TOfflineServerThread> thread_;
  std::mutex enqueueLock_;
  std::mutex stateLock_;
  std::vector<std::string> failed_;
  int lockFd_ = -1;
  bool waiting_ = false;
  std::set<std::string> done_;
  std::set<std::string> skipped_;
  std::vector<std::string> journal_;
  std::mutex faultLock_;
  std::set<std::string> reported_;
};

class TOfflineServerThread : public TebThread {
 public:
  TOfflineServerThread(TServerProxy& proxy, Ref<IInterfacedQueue> queue, int64_t intervalMs);
  void Wake();
  void Stop();

 protected:
  void DoTask() override;

 private:
  // True when the item left the queue (relayed or turned into ".Failed").
  bool Relay(const Ref<IProxyQueueItem>& item);
  // The file becomes ".Failed" (with the text when given, else its own
  // bytes) and is listed and signalled.
  void MoveAside(const std::string& file, const std::string& text, const std::string& why);

  TServerProxy& proxy_;
  int64_t interval_;
  Ref<IInterfacedQueue> queue_;
  TMclEvent stopEvent_{false, false};
  std::atomic<bool> stop_{false};
  std::atomic<bool> pending_{false};
};

// The process's proxy, made on first use.
Ref<IServerProxy> GetServerProxy();

}  // namespace qv
