#include "framework/cs_log.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "framework/framework.h"
#include "framework/hl7_registrar_link.h"
#include "framework/registrar.h"
#include "platform/class_registry.h"
#include "util/crash_reporter.h"
#include "util/safe_file_writer.h"
#include "util/string_utils.h"

namespace qv {
namespace {

void ReportOnStatusManager(const std::string& message) {
  try {
    GetFramework()->GetStatusManager()->SetText(message);
  } catch (const std::exception&) {
    // No status manager (or the framework has gone): nobody to tell.
  }
}

const TClassRegistration<TebCSLog> kClass("TebCSLog");
const bool kRegistered = (Registrar().RegisterImplementation("IebLog", "TebCSLog", "ANY", ckInterfacedObject), true);

}  // namespace

int32_t NormaliseLogLevel(int32_t stored) { return std::max(stored, 2); }

namespace {
std::atomic<int32_t> highestLevel{-1};

void NoteLogLevel(int32_t level) {
  int32_t seen = highestLevel.load(std::memory_order_relaxed);
  while (seen < level && !highestLevel.compare_exchange_weak(seen, level, std::memory_order_release)) {
  }
}
}  // namespace

int32_t HighestLogLevel() { return highestLevel.load(std::memory_order_acquire); }

int32_t LogRecordType(int32_t level) {
  if (level == 0) return csmLevel0;
  if (level >= 1 && level <= 6) return csmLevel1 + level - 1;
  return csmLevelAbove;
}

std::string LogNameFor(std::string_view facilityNamespaceId) { return SafeFileName(facilityNamespaceId); }

std::string LogBaseFileName(std::string_view mainDirectory, std::string_view logName) {
  return std::string(mainDirectory) + "LOG/" + std::string(logName) + ".csl";
}

TLogSettings ReadLogSettings(IebStore* store) {
  TLogSettings s;
  if (store) {
    {
      TebWriteLock<IebStore> lock(*store);
      Ref<IebGlobalStorage> global = store->GetGlobalStorage();
      if (global->ReadInteger("GENERAL", "LOGLEVEL", 2) < 2) global->WriteInteger("GENERAL", "LOGLEVEL", 2);
    }
    TebReadLock<IebStore> lock(*store);
    Ref<IebGlobalStorage> global = store->GetGlobalStorage();
    s.Level = NormaliseLogLevel(global->ReadInteger("GENERAL", "LOGLEVEL", 2));
    s.MaxSize = global->ReadInteger("GENERAL", "LOGMAXSIZE", 4000);
    s.MaxParts = global->ReadInteger("GENERAL", "LOGMAXPARTS", 3);
  }
  s.LogName = LogNameFor(GetHL7RegistrarLink()->GetHomeFacilityNamespaceID());
  s.BaseFileName = LogBaseFileName(GetFramework()->GetMainDirectory(), s.LogName);
  return s;
}

TLogSettings ReadLogSettings() { return ReadLogSettings(GetFramework()->GetStore().get()); }

// ---- TLogQueue ----

bool TLogQueue::Take(std::vector<TLogEntry>& batch, size_t& count) {
  std::unique_lock<TAdaptiveMutex> g(lock_);
  while (count_ == 0 && !stopped_) {
    waiting_ = true;
    ready_.wait(g);
  }
  waiting_ = false;
  if (count_ == 0) return false;
  batch.swap(slots_);
  count = count_;
  count_ = 0;
  return true;
}

bool TLogQueue::WaitForStop(std::chrono::milliseconds time) {
  std::unique_lock<TAdaptiveMutex> g(lock_);
  return ready_.wait_for(g, time, [this] { return stopped_; });
}

void TLogQueue::Stop() {
  {
    std::lock_guard<TAdaptiveMutex> g(lock_);
    stopped_ = true;
  }
  ready_.notify_all();
}

// ---- TLoggingThread ----

namespace {
constexpr std::chrono::milliseconds kLinger{2};
// Slots a batch keeps for the next entries after a burst.
constexpr size_t kKeptSlots = 1024;
}  // namespace

TLoggingThread::TLoggingThread(TLogQueue& queue, std::unique_ptr<TebCodeSite> writer, TLogErrorSink sink)
    : queue_(queue), writer_(std::move(writer)), sink_(std::move(sink)) {
  writer_->SetThreadId(CallingThreadId());
  writer_->SetTimeStamp(ToLogTimeStamp(std::chrono::system_clock::now()));
  try {
    writer_->LogSeparator();
  } catch (const std::exception& e) {
    Failed(e.what());
  }
  thread_ = std::thread([this] { Execute(); });
}

TLoggingThread::~TLoggingThread() { WaitFor(); }

void TLoggingThread::WaitFor() {
  if (thread_.joinable()) thread_.join();
}

void TLoggingThread::Failed(const std::string& message) {
  if (reported_) return;
  reported_ = true;
  if (sink_) sink_(message);
}

void TLoggingThread::Write(const TLogEntry& entry) {
  try {
    entry.WriteTo(*writer_);
    // Written for good only once its batch is out.
    wrote_ = true;
  } catch (const std::exception& e) {
    // The records before it are settled first: one that got through lets
    // this failure be told.
    EndBatch();
    writer_->BeginBatch();
    Failed(e.what());
  }
}

void TLoggingThread::Execute() {
  std::vector<TLogEntry> batch;
  size_t count = 0;
  // After the stop, what was queued before it is still taken and written.
  while (queue_.Take(batch, count)) {
    // What is queued now goes to the file in one write.
    writer_->BeginBatch();
    for (size_t i = 0; i < count; ++i) Write(batch[i]);
    EndBatch();
    for (size_t i = 0; i < count; ++i) batch[i].Trim();
    if (batch.size() > kKeptSlots) {
      batch.resize(kKeptSlots);
      batch.shrink_to_fit();
    }
    // Lingers on the stop alone for a moment and then takes what came
    // meanwhile: a caller that logs while this thread lingers adds its entry
    // without waking a thread, so a steady stream of entries costs its
    // callers no wake-up each, and a lone entry is still written at once.
    queue_.WaitForStop(kLinger);
  }
}

void TLoggingThread::EndBatch() {
  try {
    writer_->EndBatch();
    if (wrote_) reported_ = false;
  } catch (const std::exception& e) {
    Failed(e.what());
  }
  wrote_ = false;
}

// ---- TebCSLog ----

TebCSLog::TebCSLog() { Start(ReadLogSettings(), nullptr, ReportOnStatusManager); }

TebCSLog::TebCSLog(const TLogSettings& settings, std::unique_ptr<TebCodeSite> writer, TLogErrorSink sink) {
  Start(settings, std::move(writer), std::move(sink));
}

void TebCSLog::Start(const TLogSettings& settings, std::unique_ptr<TebCodeSite> writer, TLogErrorSink sink) {
  level_.store(settings.Level, std::memory_order_relaxed);
  NoteLogLevel(settings.Level);
  baseFileName_ = settings.BaseFileName;
  currentFileName_ = baseFileName_;
  if (!writer) {
    try {
      MakePrivateFolder(std::filesystem::path(baseFileName_).parent_path());
    } catch (const std::filesystem::filesystem_error&) {
      // The writer reports a folder it cannot use.
    }
    auto file = std::make_unique<TebCSFileDirect>();
    file->SetPath(baseFileName_);
    file->SetMaxSize(settings.MaxSize);
    file->SilentErrors = true;
    // The writer thread keeps its file open: one write per record, each
    // whole through O_APPEND even when the process is killed.
    file->KeepOpen = true;
    file->SetMaxParts(settings.MaxParts);
    currentFileName_ = file->PartFileName(1);
    writer = std::move(file);
  }
  thread_ = std::make_unique<TLoggingThread>(queue_, std::move(writer), std::move(sink));
}

void TebCSLog::SetLevel(int32_t level) {
  level_.store(level, std::memory_order_relaxed);
  NoteLogLevel(level);
}

TebCSLog::~TebCSLog() {
  queue_.Stop();
  thread_->WaitFor();
  thread_.reset();
}

void TebCSLog::LogValue(int32_t level, std::string_view name, int32_t value) {
  if (!Logged(level)) return;
  queue_.Add([&](TLogEntry& e) { e.SetNamedValue(LogRecordType(level), name, value); });
}

void TebCSLog::LogMemory(int32_t level) {
  if (!Logged(level)) return;
  queue_.Add([&](TLogEntry& e) { e.SetMemory(level); });
}

void TebCSLog::LogMessage(int32_t level, std::string_view caption, std::string_view text) {
  if (!Logged(level)) return;
  queue_.Add([&](TLogEntry& e) { e.SetTextData(LogRecordType(level), caption, text); });
}

void TebCSLog::LogEnterMethod(const TObject* object, std::string_view method) {
  if (!Logged(4)) return;
  queue_.Add([&](TLogEntry& e) { e.SetEnter(object, method); });
}

void TebCSLog::LogExitMethod(const TObject* object, std::string_view method) {
  if (!Logged(4)) return;
  queue_.Add([&](TLogEntry& e) { e.SetExit(object, method); });
}

void TebCSLog::LogException(const std::exception& e) {
  queue_.Add([&](TLogEntry& entry) { entry.SetException(&e); });
  SendStackTrace(0, std::string("StackTrace at Logged Exception : ") + e.what(), 0);
}

void TebCSLog::LogPlainText(int32_t type, std::string_view text) {
  queue_.Add([&](TLogEntry& e) { e.SetPlainText(type, text); });
}

void TebCSLog::LogStrings(int32_t level, std::string_view caption, const std::vector<std::string>& lines) {
  if (!Logged(level)) return;
  queue_.Add([&](TLogEntry& e) { e.SetStringsText(LogRecordType(level), caption, lines); });
}

void TebCSLog::SendStackTrace(int32_t level, std::string_view caption, int32_t options) {
  if (!Logged(level)) return;
  // The trace is the caller's, so it is taken here, outside the queue's lock.
  const std::string trace = CurrentStackTrace();
  queue_.Add([&](TLogEntry& e) { e.SetTextData(LogRecordType(level), caption, trace); });
}

std::string TebCSLog::GetLogContents() {
  std::ifstream in(currentFileName_, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

}  // namespace qv
