/*
 * Runs a virtual Execute on a std::thread and keeps its state in atomics, with a mutex and
 * condition variable for waiting. Start launches Run, which stores the thread id, calls Execute
 * and DoTerminate, marks the end and deletes a self-freeing object; TMclThread puts a handler into
 * that sequence.
 */
#include "framework/mcl_thread.h"

#include <sys/syscall.h>
#include <unistd.h>

#include "framework/thread_report.h"
#include "platform/sys_exceptions.h"

namespace qv {

int64_t CurrentThreadID() { return static_cast<int64_t>(::syscall(SYS_gettid)); }

TThread::~TThread() {
  if (thread_.joinable()) {
    Terminate();
    thread_.join();
  }
}

void TThread::Start() {
  if (started_.exchange(true)) return;
  // Read before the thread runs: a thread that frees itself may be gone by
  // the time std::thread returns.
  const bool selfFreeing = FreeOnTerminate;
  std::thread t(&TThread::Run, this);
  if (selfFreeing)
    t.detach();
  else
    thread_ = std::move(t);
}

void TThread::Terminate() { terminated_.store(true, std::memory_order_release); }

void TThread::WaitFor() {
  if (!started_.load()) return;
  {
    std::unique_lock<std::mutex> g(doneLock_);
    done_.wait(g, [this] { return finished_.load(std::memory_order_acquire); });
  }
  // Run still uses done_ after setting finished_, so the join is needed before the caller may
  // delete the object.
  if (thread_.joinable() && thread_.get_id() != std::this_thread::get_id()) thread_.join();
}

void TThread::Run(TThread* self) {
  self->threadId_.store(CurrentThreadID(), std::memory_order_release);
  try {
    self->Execute();
  } catch (...) {
    // An exception leaving the thread function would end the process through std::terminate, so it
    // is kept for FatalException.
    self->fatal_ = std::current_exception();
  }
  try {
    self->DoTerminate();
  } catch (...) {
  }
  const bool selfFreeing = self->FreeOnTerminate;
  {
    std::lock_guard<std::mutex> g(self->doneLock_);
    self->finished_.store(true, std::memory_order_release);
  }
  self->done_.notify_all();
  if (selfFreeing) delete self;
}

TMclThread::TMclThread(Ref<IMclThreadHandler> handler, bool createSuspended) : handler_(std::move(handler)) {
  // Comes after handler_ is set, because the new thread may use it at once.
  if (!createSuspended) Start();
}

TMclThread::~TMclThread() { handler_.reset(); }

void TMclThread::Execute() {
  Assert(static_cast<bool>(handler_), "Thread handler is missing");
  try {
    handler_->Execute(this);
  } catch (const std::exception& e) {
    ThreadLogMessage(2, "TMclThread.Execute", "Thread error");
    ThreadLogException(e);
  }
}

}  // namespace qv
