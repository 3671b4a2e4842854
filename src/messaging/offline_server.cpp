/*
 * Results sent to an off-line entry are answered in this process, and those of type ORU are kept
 * encrypted as files under OUT_QUEUE, one folder a server, until the real server can take them.
 * Enqueue writes the file and then appends its item to the memory queue; one thread examines the
 * head item, sends it once its server is on line, checks the acknowledgement, removes the file and
 * only then pops the item. The files are the lasting state: the memory queue is rebuilt from them
 * once this process holds the folder's lock, the journal being read before the scan. enqueueLock_
 * keeps file and item in step, stateLock_ guards the failed, done, skipped and journal lists and
 * the lock's descriptor.
 */
#include "messaging/offline_server.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <functional>

#include "hl7/hl7_combo_base.h"
#include "hl7/hl7_datetime.h"
#include "hl7/hl7_routines.h"
#include "messaging/common_server.h"
#include "messaging/hl7_module.h"
#include "platform/text_case.h"
#include "util/exception_factory.h"
#include "util/exceptions.h"
#include "util/safe_file_writer.h"

namespace qv {
namespace fs = std::filesystem;

namespace {

// A log that throws is ignored: this is called from catch handlers and in the middle of queue
// work, where a second exception would abandon the step under way.
void Log(const Ref<IFramework>& fw, int level, const std::string& caption, const std::string& text) {
  try {
    fw->GetLog()->LogMessage(level, caption, text);
  } catch (...) {
  }
}

std::string ErrnoText(int error) { return std::error_code(error, std::generic_category()).message(); }

// What stands at a name in the queue, links not followed.
enum class TQueueEntry { qeOwnFile, qeOwnFolder, qeGone, qeOther };

// The owner is compared before the type, so another user's file is qeOther just as a link is, even
// a link of the user's own. A failing lstat counts as qeGone whatever its reason.
TQueueEntry EntryKind(const fs::path& name) {
  struct stat st {};
  if (::lstat(name.c_str(), &st) != 0) return TQueueEntry::qeGone;
  if (st.st_uid != ::geteuid()) return TQueueEntry::qeOther;
  if (S_ISREG(st.st_mode)) return TQueueEntry::qeOwnFile;
  if (S_ISDIR(st.st_mode)) return TQueueEntry::qeOwnFolder;
  return TQueueEntry::qeOther;
}

// The bytes of a queued file, opened without following a link; false (and
// why) when the name is gone or is not a regular file of the user's own.
bool ReadOwnFile(const fs::path& name, std::string& data, std::string& why) {
  // O_NOFOLLOW makes the open fail on a link, and O_NONBLOCK keeps a pipe standing at the name
  // from holding the relay thread in open.
  const int fd = ::open(name.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) {
    // An empty reason stands for a name that is gone, which Relay passes over without a log line.
    why = errno == ENOENT ? std::string() : "cannot be opened: " + ErrnoText(errno);
    return false;
  }
  struct stat st {};
  // The check asks the open descriptor, not the name, so it holds for the very file read below
  // even if the name is given to another one meanwhile.
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::geteuid()) {
    ::close(fd);
    why = "is not a regular file of the user's own";
    return false;
  }
  data.clear();
  char buffer[65536];
  for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) != 0;) {
    if (n < 0) {
      if (errno == EINTR) continue;
      why = "cannot be read: " + ErrnoText(errno);
      ::close(fd);
      return false;
    }
    data.append(buffer, static_cast<size_t>(n));
  }
  ::close(fd);
  return true;
}

// A new owner-only file in the folder holding the text, flushed; its name.
fs::path WriteTemporary(const fs::path& folder, const std::string& text) {
  // The temporary stands in the folder of its final name because link and rename work only within
  // one file system. mkstemp writes the chosen letters into the string, hence the modifiable
  // data().
  std::string name = (folder / ".relay.XXXXXX").string();
  const int fd = ::mkstemp(name.data());
  if (fd < 0) throw fs::filesystem_error("Cannot create a file in", folder, std::error_code(errno, std::generic_category()));
  size_t done = 0;
  // One write may take only part of the text: of 100 bytes with 60 taken, the next round writes
  // the 40 from offset 60.
  while (done < text.size()) {
    const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += static_cast<size_t>(n);
  }
  // A text cut short gives the write's error, or ENOSPC when write set none; a complete one is
  // flushed, and a failed flush counts as a failed write. The file gets its final name only after
  // this, so no half-written text appears under it.
  const int error = done < text.size() ? (errno ? errno : ENOSPC) : ::fsync(fd) != 0 ? errno : 0;
  ::close(fd);
  if (error) {
    ::unlink(name.c_str());
    throw fs::filesystem_error("Cannot write", name, std::error_code(error, std::generic_category()));
  }
  return name;
}

// Gives the file the first free name of the list (nothing standing at a
// name is replaced or followed); the name taken.
fs::path LinkToFreeName(const fs::path& file, const std::function<fs::path(int)>& names) {
  // link fails with EEXIST when the name is taken, so testing and taking the name are one step and
  // two processes cannot both win it. Only that error moves on to the next name; any other ends
  // the search at once.
  for (int i = 0; i < 1000; ++i) {
    const fs::path name = names(i);
    if (::link(file.c_str(), name.c_str()) == 0) return name;
    if (errno != EEXIST)
      throw fs::filesystem_error("Cannot create", name, std::error_code(errno, std::generic_category()));
  }
  throw fs::filesystem_error("No free name beside", file, std::error_code(EEXIST, std::generic_category()));
}

// The text under the first free name, written whole or not at all.
fs::path PlaceNew(const fs::path& folder, const std::string& text, const std::function<fs::path(int)>& names) {
  // After the link the file has two names, and dropping the temporary one leaves the placed one.
  // On failure the same unlink removes the only copy, so the folder keeps no remains.
  const fs::path temporary = WriteTemporary(folder, text);
  try {
    const fs::path placed = LinkToFreeName(temporary, names);
    ::unlink(temporary.c_str());
    return placed;
  } catch (...) {
    ::unlink(temporary.c_str());
    throw;
  }
}

// "00000007.Failed", then "00000007-1.Failed" and on.
std::function<fs::path(int)> FailedNames(const fs::path& file) {
  // The old extension is put back before it is replaced, so that a dot inside the stem survives:
  // "a.b.HL7" with i = 1 becomes "a.b-1.HL7" and then "a.b-1.Failed". Without it,
  // replace_extension would cut off "b-1".
  return [file](int i) {
    fs::path name = file;
    if (i > 0) name.replace_filename(file.stem().string() + "-" + std::to_string(i) + file.extension().string());
    return name.replace_extension(".Failed");
  };
}

// The folder made owner-only with its missing parents; a link or a folder
// not the user's own standing there is refused, never followed or narrowed.
void MakeQueueFolder(const fs::path& folder) {
  const auto refuse = [&] {
    ExceptionFactory().RaiseError<EHL7ConfigError>(nullptr, "The queue folder " + folder.string() +
                                                                " is not a folder of the user's own");
  };
  // Looked at before the making, so that MakePrivateFolder is not run on something that is no
  // folder of the user's own.
  const TQueueEntry before = EntryKind(folder);
  if (before != TQueueEntry::qeGone && before != TQueueEntry::qeOwnFolder) refuse();
  MakePrivateFolder(folder);
  // Looked at again, for something else may have taken the name since the first look, or the
  // making may have left nothing there.
  if (EntryKind(folder) != TQueueEntry::qeOwnFolder) refuse();
}

// The name must be a single path component: "LAB" passes, while "..", "A/B" and an empty name are
// refused. ReadJournal puts file names to the same test.
bool ValidServerName(const std::string& name) {
  return !name.empty() && name != "." && name != ".." && name.find_first_of("/\\") == std::string::npos &&
         name.find('\0') == std::string::npos;
}

// The settings' read lock is held across the look-up, so a change made under the write lock is
// seen whole or not at all.
bool ServerInSettings(const Ref<IFramework>& fw, const std::string& name) {
  Ref<ISync> sync = fw->GetSync();
  TebReadLock<ISync> lock(*sync);
  return fw->GetSharedStorage()->SectionExists(TCommonServer::SectionName(name));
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

// The local answer comes first: when ProcessLocally raises, nothing is queued. When Enqueue
// raises, the caller gets the exception although the message was processed here.
void TOfflineHTTPServer::EncryptedSend(const std::string& message, std::string& reply) {
  reply = ProcessLocally(message);
  if (msgType_ == mtORU_W) GetServerProxy()->Enqueue(message, name_);
}

// ---- TServerProxy ----

TServerProxy::TServerProxy(Ref<IFramework> framework, int64_t intervalMs, Ref<IEncryptionManager> engines)
    : framework_(framework ? std::move(framework) : MessagingFramework()),
      engines_(engines ? std::move(engines) : GetEncryptionManager()),
      queue_(CreateStructureFactory()->NewInterfaceQueue()) {
  // Failed files are only listed; what is queued is loaded by the process
  // that holds the queue.
  ScanQueue(false, true);
  // Without the lock the queue stays unloaded, and the thread asks for the lock again each round.
  // The thread starts last, since it uses the queue and the proxy from its first step.
  if (TakeQueueLock()) LoadQueue();
  thread_ = std::make_unique<TOfflineServerThread>(*this, queue_, intervalMs);
  thread_->Start();
}

// The thread is stopped and waited for before the descriptor is closed: closing releases the lock,
// and another process could then relay a file this one is still sending.
TServerProxy::~TServerProxy() {
  thread_->Stop();
  thread_.reset();
  if (lockFd_ >= 0) ::close(lockFd_);
}

fs::path TServerProxy::QueueFolder() const { return fs::path(framework_->GetMainDirectory()) / "OUT_QUEUE"; }

Ref<IEncryptionEngine> TServerProxy::PgpEngine() { return engines_->FindEngine("PGP"); }

// A message whose own text is not of type ORU is dropped without an error, whatever message type
// the caller gave.
void TServerProxy::Enqueue(const std::string& message, const std::string& serverName) {
  std::string controlID, fileControlID, trigger, type, date;
  THL7ComboBase::GetMessageSummary(message, controlID, fileControlID, trigger, type, date);
  if (type != "ORU") return;
  // A name from the settings becomes one folder under OUT_QUEUE, no more.
  if (!ValidServerName(serverName))
    ExceptionFactory().RaiseError<EHL7ParameterError>(this, "Cannot queue for the server name \"" + serverName + "\"");
  // The text is encrypted for the engine's own default key, not for the target server, because
  // Relay has to decrypt it here before it sends it through the server's entry.
  Ref<IEncryptionEngine> engine = PgpEngine();
  std::string cipher;
  engine->EncryptAndSign(message, engine->GetDefaultKeyName(), "Default", cipher);
  const fs::path folder = QueueFolder() / serverName;
  // Each level is made by its own call: MakeQueueFolder checks only the last folder of the path it
  // is given, so one call for the inner folder would leave OUT_QUEUE itself unchecked.
  MakeQueueFolder(QueueFolder());
  MakeQueueFolder(folder);
  std::lock_guard<std::mutex> g(enqueueLock_);
  // The try number is ignored because each call asks MakeUniqueFileName for a new name. The lock
  // spans the naming and the append, so items of this process stand in the order their files were
  // placed.
  const std::string file =
      PlaceNew(folder, cipher, [&](int) { return fs::path(MakeUniqueFileName(folder.string(), ".HL7")); }).string();
  // Appended only once the file stands complete, so the thread does not meet an item whose file is
  // still being written.
  queue_->AppendIntf(MakeRef<TProxyQueueItem>(Now(), file, serverName));
}

std::vector<std::string> TServerProxy::GetFailedFiles() {
  std::lock_guard<std::mutex> g(stateLock_);
  return failed_;
}

void TServerProxy::AddFailed(const std::string& fileName) {
  std::lock_guard<std::mutex> g(stateLock_);
  failed_.push_back(fileName);
}

void TServerProxy::Wake() { thread_->Wake(); }

// Once taken, the descriptor is kept until the destructor, so a true answer stays true while the
// thread runs.
bool TServerProxy::HoldsQueueLock() {
  std::lock_guard<std::mutex> g(stateLock_);
  return lockFd_ >= 0;
}

// One process relays a queue folder at a time; the lock goes with the
// process, however it ends.
bool TServerProxy::TakeQueueLock() {
  const fs::path folder = QueueFolder();
  std::string why;
  int fd = -1;
  try {
    MakeQueueFolder(folder);
    fd = ::open((folder / ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) throw std::runtime_error("its lock cannot be opened: " + ErrnoText(errno));
    // LOCK_NB makes a held lock fail at once instead of blocking the constructor or a Stop that
    // waits for the thread. The lock belongs to the open descriptor, not to the file's presence: a
    // ".lock" left behind by an ended process does not hold anyone up.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
      ::close(fd);
      fd = -1;
      why = "another process relays it; this one waits";
    }
  } catch (const std::exception& e) {
    why = e.what();
  }
  std::lock_guard<std::mutex> g(stateLock_);
  if (fd < 0) {
    // Logged at the first refusal only; waiting_ silences the repeats of each interval until the
    // lock is taken, which is then logged in its turn.
    if (!waiting_) Log(framework_, 1, "The relay queue " + folder.string() + " is not relayed by this process", why);
    waiting_ = true;
    return false;
  }
  if (waiting_) Log(framework_, 1, "The relay queue " + folder.string() + " is relayed by this process now", "");
  waiting_ = false;
  lockFd_ = fd;
  return true;
}

void TServerProxy::LoadQueue() {
  std::lock_guard<std::mutex> g(enqueueLock_);
  // What this process queued while it waited for the lock also lies in the folder, so the scan
  // finds it again; without the clearing it would stand in the queue twice.
  queue_->Clear();
  // Before the scan, because it fills the done set by which ScanQueue leaves out results already
  // acknowledged.
  ReadJournal();
  ScanQueue(true, false);
}

void TServerProxy::Rescan() {
  // Held, no result of this process is between its file and the queue.
  std::lock_guard<std::mutex> g(enqueueLock_);
  // Only an empty queue is filled from the folder: the scan does not compare with items already
  // queued and would add their files a second time.
  if (queue_->IsEmpty()) ScanQueue(true, false);
}

void TServerProxy::ScanQueue(bool queued, bool failed) {
  const auto skip = [this](const fs::path& name) {
    std::lock_guard<std::mutex> g(stateLock_);
    // insert tells whether the name is new, so an entry passed over at every rescan is logged
    // once.
    if (skipped_.insert(name.string()).second)
      Log(framework_, 1, "Not a file or folder of the user's own, left alone in the relay queue", name.string());
  };
  std::vector<fs::path> servers;
  std::error_code ec;
  // With an error code the iterator does not throw: a folder that is missing or cannot be read
  // ends the loop and counts as empty.
  for (fs::directory_iterator it(QueueFolder(), ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    // Names with a leading dot are the relay's own, such as ".lock", ".sent" and the temporaries.
    if (name.empty() || name[0] == '.') continue;
    if (EntryKind(it->path()) == TQueueEntry::qeOwnFolder && ValidServerName(name))
      servers.push_back(it->path());
    else
      skip(it->path());
  }
  // Directory order is arbitrary; sorting here and below makes the relay order that of the names,
  // folder by folder: A/00000002.HL7 goes before B/00000001.HL7.
  std::sort(servers.begin(), servers.end());
  for (const fs::path& server : servers) {
    std::vector<fs::path> files;
    for (fs::directory_iterator it(server, ec), end; !ec && it != end; it.increment(ec)) {
      const fs::path& file = it->path();
      const std::string ext = file.extension().string();
      if ((queued && SameText(ext, ".HL7")) || (failed && SameText(ext, ".Failed"))) {
        if (EntryKind(file) == TQueueEntry::qeOwnFile)
          files.push_back(file);
        else
          skip(file);
      }
    }
    std::sort(files.begin(), files.end());
    for (const fs::path& file : files) {
      if (SameText(file.extension().string(), ".Failed")) {
        AddFailed(file.string());
      } else if (!IsDone(file.string())) {
        // The item carries the time of the scan, not that of the file.
        queue_->AppendIntf(MakeRef<TProxyQueueItem>(Now(), file.string(), server.filename().string()));
      }
    }
  }
}

bool TServerProxy::IsDone(const std::string& file) {
  std::lock_guard<std::mutex> g(stateLock_);
  return done_.count(file) != 0;
}

void TServerProxy::SetDone(const std::string& file) {
  std::lock_guard<std::mutex> g(stateLock_);
  done_.insert(file);
}

fs::path TServerProxy::JournalName() const { return QueueFolder() / ".sent"; }

// The journal names the acknowledged results that could not be removed, one
// "server/file" a line: they are never sent again, and removed once the
// folder lets them go.
void TServerProxy::ReadJournal() {
  std::string text, why;
  if (!ReadOwnFile(JournalName(), text, why)) return;
  std::vector<std::string> kept;
  for (size_t from = 0; from < text.size();) {
    // A last line without a line feed ends at the text's size; the step past it then ends the
    // loop.
    const size_t end = std::min(text.find('\n', from), text.size());
    const std::string line = text.substr(from, end - from);
    from = end + 1;
    const size_t slash = line.find('/');
    // "LAB/00000007.HL7" passes; "../00000007.HL7" and "LAB/x/y" do not, since neither part may
    // climb or hold another slash. So a line can name only a file directly inside a server's
    // folder.
    if (slash == std::string::npos || !ValidServerName(line.substr(0, slash)) ||
        !ValidServerName(line.substr(slash + 1)))
      continue;
    // Joined this way the path has the same text as the one ScanQueue builds, which matters
    // because the done set compares strings.
    const fs::path file = QueueFolder() / line;
    std::error_code ec;
    // The removal is tried again here. A file that goes now, or is already gone, drops out of the
    // journal; one that still cannot be removed keeps its line and is marked done.
    if (EntryKind(file) == TQueueEntry::qeOwnFile && !fs::remove(file, ec)) {
      kept.push_back(line);
      SetDone(file.string());
    }
  }
  std::lock_guard<std::mutex> g(stateLock_);
  journal_ = kept;
  WriteJournal();
}

// Called with the state lock held.
void TServerProxy::WriteJournal() {
  // The whole list is written anew each time, and an empty one removes the journal. As the state
  // lock is held and is not recursive, nothing called from here may take it; ReportFault takes
  // only faultLock_, in the order state lock, then fault lock.
  std::string text;
  for (const std::string& line : journal_) text += line + "\n";
  try {
    if (journal_.empty()) {
      if (EntryKind(JournalName()) == TQueueEntry::qeOwnFile) fs::remove(JournalName());
      return;
    }
    const fs::path temporary = WriteTemporary(QueueFolder(), text);
    // A rename replaces whatever stands at the name, a link included, and
    // never writes through it.
    if (::rename(temporary.c_str(), JournalName().c_str()) != 0) {
      // Saved first, because the unlink may overwrite errno.
      const int error = errno;
      ::unlink(temporary.c_str());
      throw fs::filesystem_error("Cannot replace", JournalName(), std::error_code(error, std::generic_category()));
    }
  } catch (const std::exception& e) {
    ReportFault(QueueFolder().string(), std::string("The relay's journal cannot be written: ") + e.what() +
                                            "; an acknowledged result left in the queue may be sent again after a restart");
  }
}

void TServerProxy::KeepAcknowledged(const std::string& file, const std::string& error) {
  // Outside the block below, since SetDone takes the state lock itself and would wait for ever
  // inside it.
  SetDone(file);
  const fs::path path(file);
  {
    std::lock_guard<std::mutex> g(stateLock_);
    // Only the last two parts are kept: OUT_QUEUE/LAB/00000007.HL7 is entered as
    // "LAB/00000007.HL7", the form ReadJournal expects.
    journal_.push_back(path.parent_path().filename().string() + "/" + path.filename().string());
    WriteJournal();
  }
  ReportFault(path.parent_path().string(), "The relay queue folder " + path.parent_path().string() +
                                                " does not let an acknowledged result go (" + error +
                                                "); it stays there and is not sent again");
}

void TServerProxy::ReportFault(const std::string& folder, const std::string& text) {
  {
    std::lock_guard<std::mutex> g(faultLock_);
    // One report a folder for the proxy's life: later faults of the same folder are neither logged
    // nor signalled, even with another text. The journal's faults count under OUT_QUEUE, apart
    // from those of the server folders.
    if (!reported_.insert(folder).second) return;
  }
  Log(framework_, 1, "Relay queue fault", text);
  try {
    framework_->GetStatusManager()->SignalEvent(14, text, 0, 0);
  } catch (...) {
  }
}

// ---- TOfflineServerThread ----

TOfflineServerThread::TOfflineServerThread(TServerProxy& proxy, Ref<IInterfacedQueue> queue, int64_t intervalMs)
    : proxy_(proxy), interval_(intervalMs), queue_(std::move(queue)) {
  SetTaskName("Monitor For Server to come online");
}

void TOfflineServerThread::Wake() {
  // pending_ is set before the event, so the thread sees it even when the wake comes while an item
  // is being tried. Clearing stop_ tells the waits that this signal is no stop.
  pending_ = true;
  stop_ = false;
  stopEvent_.SetEvent();
}

void TOfflineServerThread::Stop() {
  // Terminate comes first, so that a Wake at the same time, which clears stop_, cannot undo the
  // stop: the loop asks Terminated() as well. WaitFor lets a send under way finish.
  Terminate();
  stop_ = true;
  stopEvent_.SetEvent();
  WaitFor();
}

void TOfflineServerThread::MoveAside(const std::string& file, const std::string& text, const std::string& why) {
  // The file leaves the queue whatever happens here: retried, it would hold
  // back every item behind it.
  proxy_.SetDone(file);
  const fs::path path(file);
  fs::path failed;
  try {
    // Without a text the file itself is linked to its new name and its bytes stay as they were.
    // With one, a new file holding that text takes the name, as after a bad acknowledgement, where
    // the decrypted message is kept.
    if (text.empty()) {
      failed = LinkToFreeName(path, FailedNames(path));
    } else {
      failed = PlaceNew(path.parent_path(), text, FailedNames(path));
    }
    // An error here is passed over: the file is already marked done, so this process does not send
    // it again.
    std::error_code ec;
    fs::remove(path, ec);
  } catch (const std::exception& e) {
    proxy_.ReportFault(path.parent_path().string(), "The relay queue folder " + path.parent_path().string() +
                                                        " does not let a result be set aside: " + e.what());
    return;
  }
  proxy_.AddFailed(failed.string());
  try {
    proxy_.Framework()->GetStatusManager()->SignalEvent(14, why, 0, 0);
  } catch (...) {
  }
}

// True means the item is finished with, whether sent, set aside or passed over, and may be popped.
// An exception leaves it at the head to be tried again.
bool TOfflineServerThread::Relay(const Ref<IProxyQueueItem>& item) {
  const Ref<IFramework>& fw = proxy_.Framework();
  const std::string file = item->GetFileName();
  if (proxy_.IsDone(file)) return true;
  std::string data, why;
  if (!ReadOwnFile(file, data, why)) {
    // Gone (taken twice) or planted: either way nothing of it is touched.
    if (!why.empty()) Log(fw, 1, "Not a file of the user's own, left alone in the relay queue: " + file, why);
    proxy_.SetDone(file);
    return true;
  }
  Ref<IEncryptionEngine> engine = proxy_.PgpEngine();
  std::string plain, signer, detail, reply;
  try {
    engine->DecryptAndVerify(data, signer, detail, true, plain);
  } catch (const std::exception& e) {
    // Retried, it would hold back every item behind it for ever: it is kept
    // as it is under ".Failed" and the queue goes on.
    Log(fw, 2, "Queued file cannot be read, kept as .Failed: " + file, e.what());
    MoveAside(file, {}, e.what());
    return true;
  }
  std::string controlID, fileControlID, trigger, type, date;
  THL7ComboBase::GetMessageSummary(plain, controlID, fileControlID, trigger, type, date);
  // Outside both try blocks on purpose: a send that fails says nothing against the message, so the
  // exception reaches DoTask and the item waits for another try. Only a reply that came and does
  // not acknowledge it sets it aside.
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
  std::error_code ec;
  // remove also returns false, without an error, when the file is already gone; only a real error
  // needs the journal.
  if (!fs::remove(file, ec) && ec) proxy_.KeepAcknowledged(file, ec.message());
  return true;
}

void TOfflineServerThread::DoTask() {
  while (!Terminated()) {
    // Cleared at the start of the round, so that a Wake arriving at any later point of it is still
    // seen before the wait at its end.
    pending_ = false;
    stop_ = false;
    if (!proxy_.HoldsQueueLock()) {
      if (proxy_.TakeQueueLock()) {
        proxy_.LoadQueue();
      } else {
        const uint32_t r = stopEvent_.WaitFor(static_cast<uint32_t>(interval_));
        // A signal ends the task only when it was a stop; a wake or a passed interval leads to
        // another try for the lock.
        if (WaitResultKind(r, 1) == TWaitResultKind::wrSignalled && (stop_ || Terminated())) return;
        continue;
      }
    }
    Ref<IInterface> head;
    // The head is looked at and left in place, so an item whose send fails keeps its turn. The
    // wait ends with an item, the interval or the stop event.
    if (!queue_->ExamineIntf(head, static_cast<uint32_t>(interval_), &stopEvent_)) {
      if (stop_ || Terminated()) return;
      // What another process queued while this one held the folder.
      proxy_.Rescan();
      continue;
    }
    Ref<IProxyQueueItem> item = As<IProxyQueueItem>(head);
    bool relayed = false;
    try {
      const std::string server = item->GetServerName();
      if (!ServerInSettings(proxy_.Framework(), server)) {
        // It would wait for ever, and every item behind it with it.
        const std::string why = "The server " + server + " is no longer in the settings; its queued result is kept as .Failed";
        Log(proxy_.Framework(), 1, why, item->GetFileName());
        MoveAside(item->GetFileName(), {}, why);
        relayed = true;
      } else if (IsServerOnline(server)) {
        // While the head's server is off line, relayed stays false and the items behind it wait
        // too, whatever their server.
        relayed = Relay(item);
      }
    } catch (const std::exception& e) {
      Log(proxy_.Framework(), 2, "Error relayiing message to Server", e.what());
    }
    if (relayed) {
      Ref<IInterface> done;
      // The item popped is the one examined: other threads only append, and once this thread runs,
      // the queue is cleared and popped by it alone.
      queue_->PopIntf(done, 0, nullptr);
      continue;
    }
    if (pending_) continue;  // woken while this item was tried
    // Reached with the head unsent: the pause keeps an off-line server or a failing send from
    // being tried in a tight loop.
    const uint32_t r = stopEvent_.WaitFor(static_cast<uint32_t>(interval_));
    if (WaitResultKind(r, 1) == TWaitResultKind::wrSignalled && (stop_ || Terminated())) return;
  }
}

Ref<IServerProxy> GetServerProxy() {
  static std::mutex lock;
  // Held by a pointer that is never deleted, so the proxy is not destroyed with the other statics
  // at exit while its thread may still use them; the system releases the queue lock with the
  // process.
  static Ref<IServerProxy>* proxy = new Ref<IServerProxy>;
  std::lock_guard<std::mutex> g(lock);
  // Made at the first call, under the lock, so callers share one proxy and one relay thread. If
  // the constructor raises, the pointer stays empty and the next call tries again.
  if (!*proxy) *proxy = MakeRef<TServerProxy>();
  return *proxy;
}

}  // namespace qv
