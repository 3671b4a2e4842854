#include "messaging/offline_server.h"

#include <algorithm>
#include <fstream>

#include "hl7/hl7_combo_base.h"
#include "hl7/hl7_datetime.h"
#include "hl7/hl7_routines.h"
#include "messaging/hl7_module.h"
#include "platform/text_case.h"
#include "util/exception_factory.h"
#include "util/exceptions.h"
#include "util/safe_file_writer.h"

namespace qv {
namespace fs = std::filesystem;

namespace {

void Log(const Ref<IFramework>& fw, int level, const std::string& caption, const std::string& text) {
  try {
    fw->GetLog()->LogMessage(level, caption, text);
  } catch (...) {
  }
}

// Owner-only, written beside and renamed over.
void WritePrivate(const fs::path& name, const std::string& text) {
  TSafeWriteOptions options;
  options.mode = 0600;
  WriteFileSafely(name, text, options);
}

std::string ReadWhole(const fs::path& name) {
  std::ifstream in(name, std::ios::binary);
  if (!in) ExceptionFactory().RaiseError<EHL7ConfigError>(nullptr, "Cannot read the queued file " + name.string());
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

std::vector<fs::path> SortedEntries(const fs::path& folder, bool directories) {
  std::vector<fs::path> list;
  std::error_code ec;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    std::error_code e2;
    if (directories ? it->is_directory(e2) : it->is_regular_file(e2)) list.push_back(it->path());
  }
  std::sort(list.begin(), list.end());
  return list;
}

}  // namespace

// ---- TOfflineHTTPServer ----

TOfflineHTTPServer::TOfflineHTTPServer(std::string name, Ref<IFramework> framework)
    : TBaseHTTPServer(std::move(name), std::move(framework)) {
  encryptionType_ = etNone;
}

void TOfflineHTTPServer::InternalSendMessage(const std::string&, const std::string&, std::string&) {
  throw std::runtime_error("Did not expect TOfflineHTTPServer.InternalSendMessage to be called");
}

void TOfflineHTTPServer::EncryptedSend(const std::string& message, std::string& reply) {
  reply = ProcessLocally(message);
  if (msgType_ == mtORU_W) GetServerProxy()->Enqueue(message, name_);
}

// ---- TServerProxy ----

TServerProxy::TServerProxy(Ref<IFramework> framework, int64_t intervalMs, Ref<IEncryptionManager> engines)
    : framework_(framework ? std::move(framework) : MessagingFramework()),
      engines_(engines ? std::move(engines) : GetEncryptionManager()),
      queue_(CreateStructureFactory()->NewInterfaceQueue()) {
  // What an earlier run left queued is relayed; failed files are only listed.
  for (const fs::path& server : SortedEntries(QueueFolder(), true)) {
    for (const fs::path& file : SortedEntries(server, false)) {
      const std::string ext = file.extension().string();
      if (SameText(ext, ".HL7"))
        queue_->AppendIntf(MakeRef<TProxyQueueItem>(Now(), file.string(), server.filename().string()));
      else if (SameText(ext, ".Failed"))
        failed_.push_back(file.string());
    }
  }
  thread_ = std::make_unique<TOfflineServerThread>(*this, queue_, intervalMs);
  thread_->Start();
}

TServerProxy::~TServerProxy() {
  thread_->Stop();
  thread_.reset();
}

fs::path TServerProxy::QueueFolder() const { return fs::path(framework_->GetMainDirectory()) / "OUT_QUEUE"; }

Ref<IEncryptionEngine> TServerProxy::PgpEngine() { return engines_->FindEngine("PGP"); }

void TServerProxy::Enqueue(const std::string& message, const std::string& serverName) {
  std::string controlID, fileControlID, trigger, type, date;
  THL7ComboBase::GetMessageSummary(message, controlID, fileControlID, trigger, type, date);
  if (type != "ORU") return;
  // A name from the settings becomes one folder under OUT_QUEUE, no more.
  if (serverName.empty() || serverName == "." || serverName == ".." ||
      serverName.find_first_of("/\\") != std::string::npos || serverName.find('\0') != std::string::npos)
    ExceptionFactory().RaiseError<EHL7ParameterError>(this, "Cannot queue for the server name \"" + serverName + "\"");
  Ref<IEncryptionEngine> engine = PgpEngine();
  std::string cipher;
  engine->EncryptAndSign(message, engine->GetDefaultKeyName(), "Default", cipher);
  const fs::path folder = QueueFolder() / serverName;
  fs::create_directories(folder);
  const std::string file = MakeUniqueFileName(folder.string(), ".HL7");
  WritePrivate(file, cipher);
  queue_->AppendIntf(MakeRef<TProxyQueueItem>(Now(), file, serverName));
}

std::vector<std::string> TServerProxy::GetFailedFiles() {
  std::lock_guard<std::mutex> g(failedLock_);
  return failed_;
}

void TServerProxy::AddFailed(const std::string& fileName) {
  std::lock_guard<std::mutex> g(failedLock_);
  failed_.push_back(fileName);
}

void TServerProxy::Wake() { thread_->Wake(); }

// ---- TOfflineServerThread ----

TOfflineServerThread::TOfflineServerThread(TServerProxy& proxy, Ref<IInterfacedQueue> queue, int64_t intervalMs)
    : proxy_(proxy), interval_(intervalMs), queue_(std::move(queue)) {
  SetTaskName("Monitor For Server to come online");
}

void TOfflineServerThread::Wake() {
  pending_ = true;
  stop_ = false;
  stopEvent_.SetEvent();
}

void TOfflineServerThread::Stop() {
  Terminate();
  stop_ = true;
  stopEvent_.SetEvent();
  WaitFor();
}

void TOfflineServerThread::MoveAside(const std::string& file, const std::string& text, const std::string& why) {
  const std::string failed = fs::path(file).replace_extension(".Failed").string();
  if (text.empty()) {
    std::error_code ec;
    fs::rename(file, failed, ec);
    if (ec) return;  // gone already: nothing is left to keep
    fs::permissions(failed, fs::perms::owner_read | fs::perms::owner_write, ec);
  } else {
    WritePrivate(failed, text);
    fs::remove(file);
  }
  proxy_.AddFailed(failed);
  try {
    proxy_.Framework()->GetStatusManager()->SignalEvent(14, why, 0, 0);
  } catch (...) {
  }
}

bool TOfflineServerThread::Relay(const Ref<IProxyQueueItem>& item) {
  const Ref<IFramework>& fw = proxy_.Framework();
  const std::string file = item->GetFileName();
  Ref<IEncryptionEngine> engine = proxy_.PgpEngine();
  std::string plain, signer, detail, reply;
  try {
    engine->DecryptAndVerify(ReadWhole(file), signer, detail, true, plain);
  } catch (const std::exception& e) {
    // Retried, it would hold back every item behind it for ever: it is kept
    // as it is under ".Failed" and the queue goes on.
    Log(fw, 2, "Queued file cannot be read, kept as .Failed: " + file, e.what());
    MoveAside(file, {}, e.what());
    return true;
  }
  std::string controlID, fileControlID, trigger, type, date;
  THL7ComboBase::GetMessageSummary(plain, controlID, fileControlID, trigger, type, date);
  CreateServerByName(item->GetServerName(), fw)->SendHL7(plain, mtORU_W, reply);
  try {
    THL7ComboBase combo;
    combo.SetMessageText(reply);
    // Only an acknowledgement of this very message lets the file go.
    combo.CheckAcknowledges(controlID);
  } catch (const std::exception& e) {
    Log(fw, 2, "Error in ack for File: " + file, e.what());
    MoveAside(file, plain, e.what());
    return true;
  }
  fs::remove(file);
  return true;
}

void TOfflineServerThread::DoTask() {
  while (!Terminated()) {
    pending_ = false;
    stop_ = false;
    Ref<IInterface> head;
    if (!queue_->ExamineIntf(head, static_cast<uint32_t>(interval_), &stopEvent_)) {
      if (stop_ || Terminated()) return;
      continue;
    }
    Ref<IProxyQueueItem> item = As<IProxyQueueItem>(head);
    bool relayed = false;
    try {
      if (IsServerOnline(item->GetServerName())) relayed = Relay(item);
    } catch (const std::exception& e) {
      Log(proxy_.Framework(), 2, "Error relayiing message to Server", e.what());
    }
    if (relayed) {
      Ref<IInterface> done;
      queue_->PopIntf(done, 0, nullptr);
      continue;
    }
    if (pending_) continue;  // woken while this item was tried
    const uint32_t r = stopEvent_.WaitFor(static_cast<uint32_t>(interval_));
    if (WaitResultKind(r, 1) == TWaitResultKind::wrSignalled && (stop_ || Terminated())) return;
  }
}

Ref<IServerProxy> GetServerProxy() {
  static std::mutex lock;
  static Ref<IServerProxy>* proxy = new Ref<IServerProxy>;
  std::lock_guard<std::mutex> g(lock);
  if (!*proxy) *proxy = MakeRef<TServerProxy>();
  return *proxy;
}

}  // namespace qv
