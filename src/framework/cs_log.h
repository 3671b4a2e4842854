// The log service behind IebLog. A call only records what is to be logged,
// with the calling thread and the time, in an entry of a queue; the logging
// thread takes the entries off in order and writes
// them as records into the rotating ".csl" files of the folder "LOG" of the
// main directory. The thread starts with the log (the framework makes it on
// first use) and, when the log goes, writes what is still queued and ends.
//
//   GetFramework()->GetLog()->LogMessage(2, "Import", "12 files read");
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "framework/cs_file_direct.h"
#include "framework/services.h"
#include "platform/interfaced.h"
#include "util/sync_objects.h"
#include "util/thread_safe_container.h"

namespace qv {

// What the log reads from GENERAL of the global settings, and where it writes.
struct TLogSettings {
  int32_t Level = 2;
  int32_t MaxSize = 4000;  // kilobytes
  int32_t MaxParts = 3;
  std::string LogName;       // safe for a file name
  std::string BaseFileName;  // main directory + "LOG/" + log name + ".csl"
};

// The system's ID of the calling thread.
uint32_t CallingThreadId();

// The highest level any log of the process was made with or set to; -1
// before the first log is made. Whoever logs only at a level above it need
// not ask the framework for the log.
int32_t HighestLogLevel();

// The level setting never goes below 2.
int32_t NormaliseLogLevel(int32_t stored);
// The record type of an entry at a level: 0 for 0, 24 to 29 for 1 to 6, else 30.
int32_t LogRecordType(int32_t level);
// The log name: the home facility's namespace ID made safe for a file name.
std::string LogNameFor(std::string_view facilityNamespaceId);
std::string LogBaseFileName(std::string_view mainDirectory, std::string_view logName);
// GENERAL/LOGLEVEL (a stored value below 2 is raised to 2 there),
// LOGMAXSIZE and LOGMAXPARTS of the store's global storage (the defaults
// without a store), the home facility and the framework's main directory.
TLogSettings ReadLogSettings(IebStore* store);
// The same on the framework's store.
TLogSettings ReadLogSettings();

class IebLogMessage : public virtual IInterface {
 public:
  static constexpr TGUID IID{"{2AADA71D-A791-4637-9473-791143D18FDB}"};
  virtual void WriteTo(TebCodeSite& writer) = 0;
};

// One entry. Each filler stores its kind, the calling thread and the time
// of the call; WriteTo formats the record on the logging thread. The log's
// queue holds entries by value and fills them again batch after batch, so
// each filler sets every field its kind's record reads.
class TLogEntry {
 public:
  enum TKind : int32_t {
    lkEnter = 1,
    lkExit = 2,
    lkException = 3,
    lkNamedValue = 4,
    lkMemory = 5,
    lkTextData = 6,
    lkPlainText = 7,
    lkStrings = 8,
  };

  void WriteTo(TebCodeSite& writer) const;

  void SetEnter(const TObject* object, std::string_view method);
  void SetExit(const TObject* object, std::string_view method);
  // A null exception gives "Nil Exception".
  void SetException(const std::exception* e);
  void SetNamedValue(int32_t type, std::string_view name, int32_t value);
  void SetMemory(int32_t level);
  void SetTextData(int32_t type, std::string_view caption, std::string_view text);
  void SetPlainText(int32_t type, std::string_view text);
  void SetStringsText(int32_t type, std::string_view caption, const std::vector<std::string>& lines);
  // For an entry of a kind no filler makes.
  void SetKind(int32_t kind) { Stamp(kind); }

  int32_t Kind() const { return kind_; }
  // Lets go of text storage beyond a small size.
  void Trim();

 private:
  void Stamp(int32_t kind);

  int32_t kind_ = 0;
  std::string first_;
  std::string second_;
  int32_t value_ = 0;
  uint32_t threadId_ = 0;
  int32_t recordType_ = 0;
  std::chrono::system_clock::time_point when_;
};

// An entry as an object of its own.
class TCodesiteObject : public TebInterfacedObject, public IebLogMessage, public TLogEntry {
 public:
  void WriteTo(TebCodeSite& writer) override { TLogEntry::WriteTo(writer); }
};

// The entries waiting for the logging thread. A caller fills the next slot
// under the lock; the thread takes every waiting entry at once by swapping
// its written batch in, so the slots and their text storage serve again and
// an entry costs its caller neither an allocation nor a wake-up of the
// thread unless the thread sleeps.
class TLogQueue {
 public:
  template <class F>
  void Add(F&& fill) {
    std::unique_lock<TAdaptiveMutex> g(lock_);
    if (count_ == slots_.size()) slots_.emplace_back();
    fill(slots_[count_]);
    ++count_;
    const bool wake = waiting_;
    waiting_ = false;
    g.unlock();
    if (wake) ready_.notify_one();
  }
  // Waits until entries wait or the queue is stopped; the entries go to
  // batch (the first count of it), its earlier slots to the queue. False
  // once stopped with nothing left.
  bool Take(std::vector<TLogEntry>& batch, size_t& count);
  // Waits up to the time for the stop alone; true when stopped.
  bool WaitForStop(std::chrono::milliseconds time);
  void Stop();

 private:
  TAdaptiveMutex lock_;
  std::condition_variable_any ready_;
  std::vector<TLogEntry> slots_;
  size_t count_ = 0;
  bool waiting_ = false;
  bool stopped_ = false;
};

// Told of a record the logging thread could not write.
using TLogErrorSink = std::function<void(const std::string& message)>;

// The thread that writes the queued entries. A record that fails is
// reported to the sink (once, until a record is written again) and the
// thread goes on with the next; when the queue is stopped it writes what is
// still queued and ends.
class TLoggingThread : public TObject {
 public:
  TLoggingThread(TLogQueue& queue, std::unique_ptr<TebCodeSite> writer, TLogErrorSink sink);
  ~TLoggingThread() override;
  // Waits until the thread has ended.
  void WaitFor();

 private:
  void Execute();
  void Write(const TLogEntry& entry);
  // Writes the batch's held records; a failure goes to the sink.
  void EndBatch();
  void Failed(const std::string& message);

  TLogQueue& queue_;
  std::unique_ptr<TebCodeSite> writer_;
  TLogErrorSink sink_;
  bool reported_ = false;
  bool wrote_ = false;  // a record of the batch under way was written
  std::thread thread_;
};

class TebCSLog : public TebInterfacedObject, public IebLog {
 public:
  // From the settings and the framework; write errors go to the status
  // manager.
  TebCSLog();
  // With given settings; a writer of null writes the settings' files. The
  // folder of the base file name is made when missing.
  explicit TebCSLog(const TLogSettings& settings, std::unique_ptr<TebCodeSite> writer = nullptr,
                    TLogErrorSink sink = nullptr);
  ~TebCSLog() override;

  int32_t GetLevel() override { return level_.load(std::memory_order_relaxed); }
  void SetLevel(int32_t level) override;
  void LogValue(int32_t level, std::string_view name, int32_t value) override;
  void LogMemory(int32_t level) override;
  void LogMessage(int32_t level, std::string_view caption, std::string_view text) override;
  void LogEnterMethod(const TObject* object, std::string_view method) override;
  void LogExitMethod(const TObject* object, std::string_view method) override;
  void LogException(const std::exception& e) override;
  std::string GetLogFileName() override { return baseFileName_; }
  TObject* GetLogObject() override { return this; }
  void LogStrings(int32_t level, std::string_view caption, const std::vector<std::string>& lines) override;
  // The current file (part 1 when there are several).
  std::string GetLogContents() override;
  void SendStackTrace(int32_t level, std::string_view caption, int32_t options) override;

  // A plain text entry of the record type, whatever the level setting: the
  // framework's own diagnostics.
  void LogPlainText(int32_t type, std::string_view text);

  // The file the writer appends to now.
  const std::string& CurrentFileName() const { return currentFileName_; }

 private:
  void Start(const TLogSettings& settings, std::unique_ptr<TebCodeSite> writer, TLogErrorSink sink);
  bool Logged(int32_t level) const { return level_.load(std::memory_order_relaxed) >= level; }

  std::atomic<int32_t> level_{2};
  TLogQueue queue_;
  std::unique_ptr<TLoggingThread> thread_;
  std::string baseFileName_;
  std::string currentFileName_;
};

}  // namespace qv
