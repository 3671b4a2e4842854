#include "framework/thread_manager.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <thread>

#include "framework/local_now.h"
#include "framework/registrar.h"
#include "framework/thread_report.h"
#include "platform/class_registry.h"
#include "platform/sys_exceptions.h"

namespace qv {
namespace {

const TClassRegistration<TThreadmanager> registration("TThreadManager");
const bool registered = [] {
  Registrar().RegisterImplementation("IThreadManager", "TThreadManager", "ANY", ckInterfacedObject);
  return true;
}();

class TStatusWriterStandIn : public IThreadStatusWriter {
 public:
  std::string BuildReply(const std::vector<TThreadStatusRow>&) override { return {}; }
  void FillMessage(const Ref<IInterface>&, const std::vector<TThreadStatusRow>&) override {}
};

struct THooks {
  std::mutex lock;
  std::shared_ptr<IThreadStatusWriter> writer;
  TCloseThreadsWindowFactory windowFactory;
  std::function<void()> releaseConnections;
};

THooks& Hooks() {
  static THooks hooks;
  return hooks;
}

std::shared_ptr<IThreadStatusWriter> StatusWriter() {
  std::lock_guard<std::mutex> g(Hooks().lock);
  if (!Hooks().writer) Hooks().writer = std::make_shared<TStatusWriterStandIn>();
  return Hooks().writer;
}

template <class T>
T HookCopy(T THooks::*member) {
  std::lock_guard<std::mutex> g(Hooks().lock);
  return Hooks().*member;
}

class TListLock {
 public:
  explicit TListLock(TThreadIntf& list) : list_(list), items(list.LockList()) {}
  ~TListLock() { list_.UnlockList(); }
  TListLock(const TListLock&) = delete;
  TListLock& operator=(const TListLock&) = delete;

 private:
  TThreadIntf& list_;

 public:
  std::vector<Ref<IThreadInfo>>& items;
};

TThreadStatusRow RowOf(IThreadInfo& info) {
  return {info.GetThreadID(),  info.GetState(),     info.GetTaskName(),         info.GetStatusText(),
          info.GetStartTime(), info.GetEndTime(),   info.GetExecutionSeconds()};
}

}  // namespace

// ---- TThreadInfo ----

TThread* TThreadInfo::GetThread() {
  std::lock_guard<std::mutex> g(lock_);
  return thread_;
}

void TThreadInfo::SetThread(TThread* thread) {
  Assert(thread != nullptr, "Thread info needs a thread");
  std::lock_guard<std::mutex> g(lock_);
  thread_ = thread;
  threadId_ = std::to_string(thread->ThreadID());
}

void TThreadInfo::DetachThread() {
  std::lock_guard<std::mutex> g(lock_);
  thread_ = nullptr;
}

std::string TThreadInfo::GetTaskName() {
  std::lock_guard<std::mutex> g(lock_);
  return taskName_;
}
void TThreadInfo::SetTaskName(const std::string& name) {
  std::lock_guard<std::mutex> g(lock_);
  taskName_ = name;
}
std::string TThreadInfo::GetStatusText() {
  std::lock_guard<std::mutex> g(lock_);
  return statusText_;
}
void TThreadInfo::SetStatusText(const std::string& text) {
  std::lock_guard<std::mutex> g(lock_);
  statusText_ = text;
}
uint8_t TThreadInfo::GetState() {
  std::lock_guard<std::mutex> g(lock_);
  return state_;
}
void TThreadInfo::SetState(uint8_t state) {
  std::lock_guard<std::mutex> g(lock_);
  state_ = state;
}
std::string TThreadInfo::GetThreadID() {
  std::lock_guard<std::mutex> g(lock_);
  return threadId_;
}
TDateTime TThreadInfo::GetEndTime() {
  std::lock_guard<std::mutex> g(lock_);
  return endTime_;
}
TDateTime TThreadInfo::GetStartTime() {
  std::lock_guard<std::mutex> g(lock_);
  return startTime_;
}
void TThreadInfo::SetEndTime(TDateTime time) {
  std::lock_guard<std::mutex> g(lock_);
  endTime_ = time;
}
void TThreadInfo::SetStartTime(TDateTime time) {
  std::lock_guard<std::mutex> g(lock_);
  startTime_ = time;
}

int64_t TThreadInfo::GetExecutionSeconds() {
  std::lock_guard<std::mutex> g(lock_);
  const TDateTime until = state_ == tsRunning ? LocalNow() : endTime_;
  // A small allowance, so that 3 s stored as days does not come back as 2.
  return static_cast<int64_t>(std::floor((until - startTime_) * 86400.0 + 1e-6));
}

// ---- TThreadIntf ----

std::vector<Ref<IThreadInfo>>& TThreadIntf::LockList() {
  lock_.lock();
  return list_;
}

void TThreadIntf::UnlockList() { lock_.unlock(); }

// ---- hooks ----

void SetThreadStatusWriter(std::shared_ptr<IThreadStatusWriter> writer) {
  std::lock_guard<std::mutex> g(Hooks().lock);
  Hooks().writer = std::move(writer);
}

void SetCloseThreadsWindowFactory(TCloseThreadsWindowFactory factory) {
  std::lock_guard<std::mutex> g(Hooks().lock);
  Hooks().windowFactory = std::move(factory);
}

void SetShutdownConnectionRelease(std::function<void()> release) {
  std::lock_guard<std::mutex> g(Hooks().lock);
  Hooks().releaseConnections = std::move(release);
}

const std::array<TThreadStatusColumn, 7>& ThreadStatusColumns() {
  static const std::array<TThreadStatusColumn, 7> columns{{
      {"ThreadID", "ST", 10},
      {"Status", "NM", 12},
      {"Task", "ST", 40},
      {"Info", "", 40},
      {"Start Execution", "TS", 20},
      {"End Execution", "TS", 20},
      {"Execution Time", "NM", 6},
  }};
  return columns;
}

// ---- TCloseThreadsProgress ----

void TCloseThreadsProgress::Advance() {
  if (counter_ >= width_)
    counter_ = 0;
  else
    ++counter_;
  // A fresh run starts with the background cleared and the first block due.
  if (counter_ == 0) counter_ += 11;
}

std::vector<int32_t> TCloseThreadsProgress::BlockLefts() const {
  std::vector<int32_t> lefts;
  for (int32_t left = 0; left + 10 < counter_; left += 12) lefts.push_back(left);
  return lefts;
}

std::string TaskCountText(int32_t count) {
  if (count == 0) return "No Tasks Active";
  if (count == 1) return "1 Task Active";
  return std::to_string(count) + " Tasks Active";
}

// ---- TThreadmanager ----

TThreadmanager::TThreadmanager() : shutdownEvent_(false, true, "APPLICATION_SHUTDOWN") {}

TThreadmanager::~TThreadmanager() = default;

void TThreadmanager::ShowCount(int32_t count) { ThreadShowGlyph(TaskCountText(count), 2, count); }

int32_t TThreadmanager::GetActiveCount() {
  TListLock l(active_);
  return static_cast<int32_t>(l.items.size());
}

bool TThreadmanager::ShuttingDown() {
  TListLock l(active_);
  return shuttingDown_;
}

void TThreadmanager::RegisterTask(TThread* thread, const std::string& taskName) {
  int32_t count;
  {
    TListLock l(active_);
    if (shuttingDown_) throw EAbort();
    auto info = MakeRef<TThreadInfo>();
    info->SetThread(thread);
    info->SetTaskName(taskName);
    info->SetState(tsRunning);
    info->SetStartTime(LocalNow());
    l.items.push_back(info);
    count = static_cast<int32_t>(l.items.size());
  }
  ShowCount(count);
}

void TThreadmanager::TaskFinished(TThread* thread, bool success, const std::string& text) {
  int32_t count;
  bool allDone;
  {
    TListLock l(active_);
    auto it = std::find_if(l.items.begin(), l.items.end(),
                           [thread](const Ref<IThreadInfo>& i) { return i->GetThread() == thread; });
    if (it != l.items.end()) {
      Ref<IThreadInfo> info = *it;
      info->SetState(success ? tsSucceeded : tsFailed);
      info->SetStatusText(text);
      info->SetEndTime(LocalNow());
      if (auto* record = ObjectOf<TThreadInfo>(info)) record->DetachThread();
      l.items.erase(it);
      history_.push_back(info);
      if (history_.size() > kHistorySize) history_.erase(history_.begin());
    }
    count = static_cast<int32_t>(l.items.size());
    allDone = count == 0 && shuttingDown_;
  }
  if (allDone) shutdownEvent_.SetEvent();
  ShowCount(count);
}

void TThreadmanager::SetTaskStatus(TThread* thread, const std::string& statusText, uint8_t state) {
  TListLock l(active_);
  for (const auto& info : l.items) {
    if (info->GetThread() != thread) continue;
    info->SetStatusText(statusText);
    info->SetState(state);
    return;
  }
}

void TThreadmanager::TerminateAll() {
  TListLock l(active_);
  for (const auto& info : l.items)
    if (TThread* t = info->GetThread()) t->Terminate();
}

bool TThreadmanager::WaitForTasks(ICloseThreadsWindow* window) {
  using Clock = std::chrono::steady_clock;
  const auto until = Clock::now() + std::chrono::milliseconds(shutdownWait_);
  for (;;) {
    // The event is shared by name, so it only wakes the wait; the count decides.
    if (GetActiveCount() == 0) return true;
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - Clock::now()).count();
    if (left <= 0) return false;
    shutdownEvent_.WaitFor(static_cast<uint32_t>(std::min<int64_t>(left, 25)));
    if (window) window->Repaint();
  }
}

bool TThreadmanager::ShutDown() {
  {
    TListLock l(active_);
    shuttingDown_ = true;
    if (l.items.empty()) return true;
    shutdownEvent_.ResetEvent();
  }
  auto factory = HookCopy(&THooks::windowFactory);
  std::unique_ptr<ICloseThreadsWindow> window = factory ? factory() : nullptr;
  if (window) window->Repaint();
  bool result = true;
  if (!WaitForTasks(window.get())) {
    shutdownEvent_.ResetEvent();
    if (auto release = HookCopy(&THooks::releaseConnections)) release();
    TerminateAll();
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    result = WaitForTasks(window.get());
  }
  window.reset();
  return result;
}

bool TThreadmanager::ShutDownAndReset() {
  bool result = ShutDown();
  ResetShutdown();
  return result;
}

void TThreadmanager::ResetShutdown() {
  TListLock l(active_);
  shuttingDown_ = false;
}

std::vector<TThreadStatusRow> TThreadmanager::StatusRows() {
  std::vector<TThreadStatusRow> rows;
  TListLock l(active_);
  for (auto it = l.items.rbegin(); it != l.items.rend(); ++it) rows.push_back(RowOf(**it));
  for (auto it = history_.rbegin(); it != history_.rend(); ++it) rows.push_back(RowOf(**it));
  return rows;
}

std::vector<Ref<IThreadInfo>> TThreadmanager::History() {
  TListLock l(active_);
  return history_;
}

std::string TThreadmanager::GetStatusReply() { return StatusWriter()->BuildReply(StatusRows()); }

void TThreadmanager::FillStatusMessage(const Ref<IInterface>& message) {
  StatusWriter()->FillMessage(message, StatusRows());
}

}  // namespace qv
