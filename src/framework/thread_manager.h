// The thread manager behind IThreadManager (registered as "TThreadManager"):
// the running background tasks in registration order, the last 20 finished
// ones, the status-bar text, the task table of the status reply, and the
// shut-down that waits for the tasks while a small window shows progress.
//
// Two services of higher layers reach it through hooks installed here: the
// writer of the HL7 status reply (messaging) and the close window (the
// framework's Qt library). Without them the reply is empty and no window
// shows.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "framework/mcl_thread.h"
#include "framework/services.h"
#include "util/date_time.h"
#include "util/sync_objects.h"

namespace qv {

// States of a task record.
enum : uint8_t { tsRunning = 0, tsSucceeded = 2, tsFailed = 3 };

class IThreadInfo : public virtual IInterface {
 public:
  static constexpr TGUID IID{"{FC9859D3-3016-4D32-9572-CAE7407E2AC0}"};
  // Null once the task has finished: the thread may be gone by then.
  virtual TThread* GetThread() = 0;
  // Also takes the thread's id text; the thread must exist.
  virtual void SetThread(TThread* thread) = 0;
  virtual std::string GetTaskName() = 0;
  virtual void SetTaskName(const std::string& name) = 0;
  virtual std::string GetStatusText() = 0;
  virtual void SetStatusText(const std::string& text) = 0;
  virtual uint8_t GetState() = 0;
  virtual void SetState(uint8_t state) = 0;
  virtual std::string GetThreadID() = 0;
  virtual TDateTime GetEndTime() = 0;
  virtual TDateTime GetStartTime() = 0;
  virtual void SetEndTime(TDateTime time) = 0;
  virtual void SetStartTime(TDateTime time) = 0;
  // Whole seconds from the start to the end, or to now while running.
  virtual int64_t GetExecutionSeconds() = 0;
};

class TThreadInfo : public TebInterfacedObject, public IThreadInfo {
 public:
  TThread* GetThread() override;
  void SetThread(TThread* thread) override;
  std::string GetTaskName() override;
  void SetTaskName(const std::string& name) override;
  std::string GetStatusText() override;
  void SetStatusText(const std::string& text) override;
  uint8_t GetState() override;
  void SetState(uint8_t state) override;
  std::string GetThreadID() override;
  TDateTime GetEndTime() override;
  TDateTime GetStartTime() override;
  void SetEndTime(TDateTime time) override;
  void SetStartTime(TDateTime time) override;
  int64_t GetExecutionSeconds() override;
  // The record leaves the active list: forget the thread.
  void DetachThread();

 private:
  std::mutex lock_;
  std::string statusText_;
  uint8_t state_ = tsRunning;
  TThread* thread_ = nullptr;
  std::string taskName_;
  std::string threadId_;
  TDateTime startTime_ = 0;
  TDateTime endTime_ = 0;
};

// An interface list with its lock.
class TThreadIntf : public TObject {
 public:
  std::vector<Ref<IThreadInfo>>& LockList();
  void UnlockList();

 private:
  std::recursive_mutex lock_;
  std::vector<Ref<IThreadInfo>> list_;
};

// One row of the task table.
struct TThreadStatusRow {
  std::string threadId;
  uint8_t state = tsRunning;
  std::string task;
  std::string info;
  TDateTime start = 0;
  TDateTime end = 0;
  int64_t executionSeconds = 0;
};

// The table's columns; a type may be empty.
struct TThreadStatusColumn {
  const char* name;
  const char* type;
  int32_t width;
};
const std::array<TThreadStatusColumn, 7>& ThreadStatusColumns();

// Writes the task table as HL7: the reply (acknowledgement "AA", query tag
// "Thread Status", response status "OK") and the RDF/RDT segments of a given
// message. Start and end are HL7 timestamps to the second without zone.
class IThreadStatusWriter {
 public:
  virtual ~IThreadStatusWriter() = default;
  virtual std::string BuildReply(const std::vector<TThreadStatusRow>& rows) = 0;
  virtual void FillMessage(const Ref<IInterface>& message, const std::vector<TThreadStatusRow>& rows) = 0;
};
// Empty brings the stand-in back (an empty reply, nothing written).
void SetThreadStatusWriter(std::shared_ptr<IThreadStatusWriter> writer);

// The "Closing Background Processes" window. Made and used on the thread
// that runs ShutDown (the GUI thread); Repaint is called while it waits.
class ICloseThreadsWindow {
 public:
  virtual ~ICloseThreadsWindow() = default;
  virtual void Repaint() = 0;
};
// The factory may return null (no GUI, or not on the GUI thread).
using TCloseThreadsWindowFactory = std::function<std::unique_ptr<ICloseThreadsWindow>()>;
void SetCloseThreadsWindowFactory(TCloseThreadsWindowFactory factory);

// Called when the first wait of a shut-down ran out, so that tasks blocked
// on the network return: the messaging client releases its pooled server
// connections here.
void SetShutdownConnectionRelease(std::function<void()> release);

// The blocks the close window draws: a counter runs across the client
// width; a block 10 wide every 12 from the left while its right edge stays
// below the counter.
class TCloseThreadsProgress {
 public:
  explicit TCloseThreadsProgress(int32_t clientWidth) : width_(clientWidth) {}
  // One step of 25 milliseconds.
  void Advance();
  int32_t Counter() const { return counter_; }
  // The left edges of the blocks to draw.
  std::vector<int32_t> BlockLefts() const;

 private:
  int32_t width_;
  int32_t counter_ = 0;
};

// "No Tasks Active", "1 Task Active", "<n> Tasks Active".
std::string TaskCountText(int32_t count);

class TThreadmanager : public TebInterfacedObject, public IThreadManager {
 public:
  TThreadmanager();
  ~TThreadmanager() override;

  int32_t GetActiveCount() override;
  void TerminateAll() override;
  bool ShutDown() override;
  void RegisterTask(TThread* thread, const std::string& taskName) override;
  void TaskFinished(TThread* thread, bool success, const std::string& text) override;
  void SetTaskStatus(TThread* thread, const std::string& statusText, uint8_t state) override;
  std::string GetStatusReply() override;
  void FillStatusMessage(const Ref<IInterface>& message) override;
  bool ShutDownAndReset() override;
  void ResetShutdown() override;

  // Active tasks from the last registered to the first, then the history
  // from the most recently finished to the oldest.
  std::vector<TThreadStatusRow> StatusRows();
  // Oldest first.
  std::vector<Ref<IThreadInfo>> History();
  bool ShuttingDown();
  // Each of the two waits of ShutDown; 10,000 milliseconds unless set.
  void SetShutdownWait(uint32_t milliseconds) { shutdownWait_ = milliseconds; }

  static constexpr size_t kHistorySize = 20;
  static constexpr uint32_t kDefaultShutdownWait = 10000;

 private:
  // Until no task is active or the time is up; repaints the window.
  bool WaitForTasks(ICloseThreadsWindow* window);
  void ShowCount(int32_t count);

  TThreadIntf active_;
  TMclEvent shutdownEvent_;
  bool shuttingDown_ = false;  // under the active list's lock
  std::vector<Ref<IThreadInfo>> history_;  // under the active list's lock
  uint32_t shutdownWait_ = kDefaultShutdownWait;
};

}  // namespace qv
