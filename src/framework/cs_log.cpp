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

// ---- TLoggingThread ----

namespace {
constexpr uint32_t kLingerMs = 2;
}  // namespace

TLoggingThread::TLoggingThread(Ref<IInterfacedQueue> queue, std::unique_ptr<TebCodeSite> writer,
                               const std::string& eventName, TLogErrorSink sink)
    : queue_(std::move(queue)), writer_(std::move(writer)), sink_(std::move(sink)) {
  writer_->SetThreadId(CallingThreadId());
  writer_->SetTimeStamp(ToLogTimeStamp(std::chrono::system_clock::now()));
  try {
    writer_->LogSeparator();
  } catch (const std::exception& e) {
    Failed(e.what());
  }
  stop_ = TMclEvent::CreateOpen(eventName);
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

void TLoggingThread::Write(const Ref<IInterface>& item) {
  try {
    As<IebLogMessage>(item)->WriteTo(*writer_);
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
  Ref<IInterface> item;
  for (;;) {
    bool taken = false;
    try {
      // The stop event wins when both are ready.
      taken = queue_->PopIntf(item, INFINITE, stop_.get());
    } catch (const std::exception& e) {
      Failed(e.what());
    }
    if (!taken) break;
    // What is queued now goes to the file in one write.
    writer_->BeginBatch();
    Write(item);
    item.reset();
    // Lingers on the stop event alone for a moment and then takes what came
    // meanwhile: a caller that logs while this thread lingers adds its entry
    // without waking a thread, so a steady stream of entries costs its
    // callers no wake-up each, and a lone entry is still written at once.
    bool drained = true;
    try {
      while (queue_->PopIntf(item, 0, nullptr)) {
        Write(item);
        item.reset();
      }
    } catch (const std::exception& e) {
      Failed(e.what());
      drained = false;
    }
    EndBatch();
    if (!drained) break;
    try {
      if (stop_->WaitFor(kLingerMs) == WAIT_OBJECT_0) break;
    } catch (const std::exception& e) {
      Failed(e.what());
      break;
    }
  }
  // What was queued before the stop is still written.
  writer_->BeginBatch();
  try {
    while (queue_->PopIntf(item, 0, nullptr)) {
      Write(item);
      item.reset();
    }
  } catch (const std::exception& e) {
    Failed(e.what());
  }
  EndBatch();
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
  baseFileName_ = settings.BaseFileName;
  currentFileName_ = baseFileName_;
  queue_ = CreateStructureFactory()->NewInterfaceQueue();
  const std::string eventName = std::to_string(CallingThreadId()) + "-LOG-" + settings.LogName;
  stop_ = std::make_unique<TMclEvent>(true, false, eventName);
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
  thread_ = std::make_unique<TLoggingThread>(queue_, std::move(writer), eventName, std::move(sink));
}

TebCSLog::~TebCSLog() {
  stop_->SetEvent();
  thread_->WaitFor();
  thread_.reset();
  stop_.reset();
}

void TebCSLog::Queue(Ref<TCodesiteObject> entry) { queue_->AppendIntf(Ref<IInterface>(entry.get())); }

void TebCSLog::LogValue(int32_t level, std::string_view name, int32_t value) {
  if (!Logged(level)) return;
  auto entry = MakeRef<TCodesiteObject>();
  entry->SetNamedValue(LogRecordType(level), name, value);
  Queue(std::move(entry));
}

void TebCSLog::LogMemory(int32_t level) {
  if (!Logged(level)) return;
  auto entry = MakeRef<TCodesiteObject>();
  entry->SetMemory(level);
  Queue(std::move(entry));
}

void TebCSLog::LogMessage(int32_t level, std::string_view caption, std::string_view text) {
  if (!Logged(level)) return;
  auto entry = MakeRef<TCodesiteObject>();
  entry->SetTextData(LogRecordType(level), caption, text);
  Queue(std::move(entry));
}

void TebCSLog::LogEnterMethod(const TObject* object, std::string_view method) {
  if (!Logged(4)) return;
  auto entry = MakeRef<TCodesiteObject>();
  entry->SetEnter(object, method);
  Queue(std::move(entry));
}

void TebCSLog::LogExitMethod(const TObject* object, std::string_view method) {
  if (!Logged(4)) return;
  auto entry = MakeRef<TCodesiteObject>();
  entry->SetExit(object, method);
  Queue(std::move(entry));
}

void TebCSLog::LogException(const std::exception& e) {
  auto entry = MakeRef<TCodesiteObject>();
  entry->SetException(&e);
  Queue(std::move(entry));
  SendStackTrace(0, std::string("StackTrace at Logged Exception : ") + e.what(), 0);
}

void TebCSLog::LogPlainText(int32_t type, std::string_view text) {
  auto entry = MakeRef<TCodesiteObject>();
  entry->SetPlainText(type, text);
  Queue(std::move(entry));
}

void TebCSLog::LogStrings(int32_t level, std::string_view caption, const std::vector<std::string>& lines) {
  if (!Logged(level)) return;
  auto entry = MakeRef<TCodesiteObject>();
  entry->SetStringsText(LogRecordType(level), caption, lines);
  Queue(std::move(entry));
}

void TebCSLog::SendStackTrace(int32_t level, std::string_view caption, int32_t options) {
  if (!Logged(level)) return;
  // The trace is the caller's, so it is taken here.
  auto entry = MakeRef<TCodesiteObject>();
  entry->SetTextData(LogRecordType(level), caption, CurrentStackTrace());
  Queue(std::move(entry));
}

std::string TebCSLog::GetLogContents() {
  std::ifstream in(currentFileName_, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

}  // namespace qv
