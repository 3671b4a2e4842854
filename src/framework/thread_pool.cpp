/*
 * Runs queued handler objects on worker threads whose number grows on demand and shrinks when they
 * idle. QueueThreadPoolJob gets the process pool, made on first use, and QueueJobOn offers the job
 * through the container to the worker pool, which queues it only once a worker is reserved for it.
 * The workers run one Execute loop and share a queue, the counts of threads and free workers, and
 * a shut-down flag, guarded by one lock. ShutdownThreadPool raises a process-wide flag first, so
 * later calls queue nothing.
 */
#include "framework/thread_pool.h"

#include <algorithm>
#include <chrono>
#include <string>
#include <thread>

#include "framework/framework.h"
#include "framework/framework_settings.h"
#include "framework/registrar.h"
#include "framework/thread_report.h"
#include "platform/sys_exceptions.h"

namespace qv {
namespace {

const char* const kThreading = "THREADING";
constexpr int32_t kQueueRetries = 50;
constexpr uint32_t kQueueRetryWait = 100;

}  // namespace

// ---- TMclSuperDispatchQueue ----

void TMclSuperDispatchQueue::Put(const Ref<IInterface>& job) {
  Assert(static_cast<bool>(job), "Dispatch queue needs a job");
  jobs_.push_back(job);
}

// The job leaves the queue before the cast, so one without the handler interface fails a single
// worker and does not stay at the front to fail the next.
Ref<IMclThreadHandler> TMclSuperDispatchQueue::Get() {
  if (jobs_.empty()) return {};
  Ref<IInterface> job = std::move(jobs_.front());
  jobs_.pop_front();
  return As<IMclThreadHandler>(job);
}

// ---- TMclThreadList ----

void TMclThreadList::Add(TMclThread* thread) {
  std::lock_guard<std::mutex> g(lock_);
  threads_.push_back(thread);
}

void TMclThreadList::Remove(TMclThread* thread) {
  {
    std::lock_guard<std::mutex> g(lock_);
    auto it = std::find(threads_.begin(), threads_.end(), thread);
    if (it != threads_.end()) threads_.erase(it);
  }
  changed_.notify_all();
}

int32_t TMclThreadList::Count() {
  std::lock_guard<std::mutex> g(lock_);
  return static_cast<int32_t>(threads_.size());
}

// Each wait ends as soon as Remove empties the list, so polls and interval only cap the time. With
// zero polls it just tells whether the list is empty now.
bool TMclThreadList::WaitUntilEmpty(int32_t polls, uint32_t interval) {
  std::unique_lock<std::mutex> g(lock_);
  for (int32_t i = 0; i < polls && !threads_.empty(); ++i)
    changed_.wait_for(g, std::chrono::milliseconds(interval), [this] { return threads_.empty(); });
  return threads_.empty();
}

// ---- _TMclGrowableThreadPool ----

_TMclGrowableThreadPool::_TMclGrowableThreadPool(int32_t minimumThreads, int32_t maximumThreads,
                                                 uint32_t idleTimeout)
    : idleTimeout_(idleTimeout),
      minimumThreads_(std::min(minimumThreads, maximumThreads)),
      maximumThreads_(maximumThreads) {}

_TMclGrowableThreadPool::~_TMclGrowableThreadPool() = default;

TMclThread* _TMclGrowableThreadPool::NewThread() { return new TMclThread(nullptr, true); }

// The caller holds lock_, and the worker's loop takes that lock first, so the new thread cannot
// act on the counts before they include it. The new worker is not counted as free here; that is
// left to the caller.
bool _TMclGrowableThreadPool::StartWorker() {
  TMclThread* thread = NewThread();
  thread->SetHandler(Ref<IMclThreadHandler>(this));
  thread->FreeOnTerminate = true;
  threadList_.Add(thread);
  try {
    thread->Start();
  } catch (const std::exception& e) {
    // No thread could be made: nothing runs, so the object is ours to free.
    threadList_.Remove(thread);
    delete thread;
    ThreadLogException(e);
    return false;
  }
  ++threadCount_;
  return true;
}

void _TMclGrowableThreadPool::StartWorkers() {
  std::lock_guard<std::mutex> g(lock_);
  while (!shutdown_ && threadCount_ < minimumThreads_ && StartWorker()) ++freeWorkers_;
}

// A job enters the queue only with a worker reserved for it, so it never queues behind a full
// pool. With a minimum of 2 and a maximum of 3, two long jobs take freeWorkers_ from 2 to 0, a
// third starts another worker and leaves it at 0, and a fourth is refused.
bool _TMclGrowableThreadPool::AddJob(const Ref<IInterface>& job) {
  Assert(static_cast<bool>(job), "Dispatch queue needs a job");
  {
    std::lock_guard<std::mutex> g(lock_);
    if (shutdown_) return false;
    if (freeWorkers_ > 0) {
      --freeWorkers_;  // promised to this job
    } else if (threadCount_ >= maximumThreads_ || !StartWorker()) {
      return false;  // the new worker, if any, is this job's
    }
    queue_.Put(job);
  }
  // If no worker is waiting, the wake-up is lost but the job is not: a worker looks at the queue
  // under the lock before it waits.
  work_.notify_one();
  return true;
}

void _TMclGrowableThreadPool::Execute(TMclThread* thread) {
  int64_t jobsHandled = 0;
  const auto idle = std::chrono::milliseconds(idleTimeout_);
  auto loop = [&] {
    std::unique_lock<std::mutex> g(lock_);
    for (;;) {
      // The shut-down wins over a queued job.
      if (shutdown_) {
        thread->Terminate();
        return;
      }
      if (queue_.Count() > 0) {
        bool failed = false;
        try {
          Ref<IMclThreadHandler> job = queue_.Get();
          // The job runs without the lock, so other workers and AddJob go on meanwhile. The
          // handlers below unlock only if Get itself failed, when the lock is still held.
          g.unlock();
          job->Execute(thread);
        } catch (const std::exception& e) {
          failed = true;
          if (g.owns_lock()) g.unlock();
          ThreadLogException(e);
        } catch (...) {
          failed = true;
        }
        ++jobsHandled;
        if (!g.owns_lock()) g.lock();
        // The free count stays as it is, because a worker is not counted as free while it runs a
        // job. The lower thread count lets AddJob start a replacement when one is needed.
        if (failed) {
          // This worker ends and its place goes back to the pool.
          --threadCount_;
          freed_.notify_all();
          return;
        }
        // Taking a job does not lower this count, as AddJob already did so when it queued the job.
        // That keeps freeWorkers_ equal to the threads less the running and the queued jobs,
        // whichever worker picks up which job.
        ++freeWorkers_;
        freed_.notify_all();
        continue;
      }
      // A wake-up without work just goes round the loop again. Only a worker that waited out the
      // idle time with nothing queued may end, and only above the minimum: with 3 threads and a
      // minimum of 2, the first to time out leaves and the others stay.
      if (work_.wait_for(g, idle) == std::cv_status::timeout && queue_.Count() == 0 && !shutdown_ &&
          threadCount_ > minimumThreads_) {
        --threadCount_;
        --freeWorkers_;
        return;
      }
    }
  };
  // Runs on each way out of the loop, also when it throws; a worker left in the list would make
  // Shutdown wait its full time.
  auto finish = [&] {
    ThreadLogValue(3, "ThreadID: " + std::to_string(thread->ThreadID()) + " finished - Jobs Handled", jobsHandled);
    threadList_.Remove(thread);
  };
  try {
    loop();
  } catch (...) {
    finish();
    throw;
  }
  finish();
}

// Both conditions are signalled so that idle workers and callers waiting for a free one see the
// flag at once. Running jobs are not interrupted: after at most 200 polls of 50 milliseconds, 10
// seconds by default, the survivors are reported and the call returns. Jobs still queued are not
// run.
void _TMclGrowableThreadPool::Shutdown() {
  {
    std::lock_guard<std::mutex> g(lock_);
    shutdown_ = true;
  }
  work_.notify_all();
  freed_.notify_all();
  if (threadList_.WaitUntilEmpty(shutdownPolls_, shutdownPollInterval_)) return;
  const int32_t alive = threadList_.Count();
  ThreadLogValue(2, "Threads still alive", alive);
  ThreadShowText("Threads still alive! " + std::to_string(alive), 0);
}

void _TMclGrowableThreadPool::Restart(int32_t, int32_t, uint32_t) {
  throw EMclPoolError("Should only be called on container");
}

bool _TMclGrowableThreadPool::IsActive() { throw EMclPoolError("Active Designed to run on the container"); }

// A free worker seen here is not reserved, so another caller may take it first; the job must be
// offered again through AddJob, which can refuse it once more.
void _TMclGrowableThreadPool::WaitForFreeWorker(uint32_t milliseconds) {
  std::unique_lock<std::mutex> g(lock_);
  freed_.wait_for(g, std::chrono::milliseconds(milliseconds),
                  [this] { return shutdown_ || freeWorkers_ > 0 || threadCount_ < maximumThreads_; });
}

int32_t _TMclGrowableThreadPool::ThreadCount() {
  std::lock_guard<std::mutex> g(lock_);
  return threadCount_;
}

void _TMclGrowableThreadPool::SetShutdownPolls(int32_t polls, uint32_t interval) {
  std::lock_guard<std::mutex> g(lock_);
  shutdownPolls_ = polls;
  shutdownPollInterval_ = interval;
}

// ---- TMclGrowableThreadPool ----

TMclGrowableThreadPool::TMclGrowableThreadPool(int32_t minimumThreads, int32_t maximumThreads,
                                               uint32_t idleTimeout, bool startNow)
    : minimumThreads_(minimumThreads),
      maximumThreads_(maximumThreads),
      idleTimeout_(std::max(idleTimeout, kMinimumIdleTimeout)),
      startNow_(startNow) {
  if (startNow_) Restart(minimumThreads, maximumThreads, idleTimeout);
}

TMclGrowableThreadPool::~TMclGrowableThreadPool() { Shutdown(); }

Ref<_TMclGrowableThreadPool> TMclGrowableThreadPool::Workers() {
  std::lock_guard<std::mutex> g(lock_);
  return pool_;
}

// The pool is taken out under the lock but shut down outside it, so Workers and IsActive do not
// block during the long wait. A second call finds nothing to do.
void TMclGrowableThreadPool::Shutdown() {
  Ref<_TMclGrowableThreadPool> pool;
  {
    std::lock_guard<std::mutex> g(lock_);
    pool = std::move(pool_);
  }
  if (pool) pool->Shutdown();
}

// The local reference keeps the worker pool alive if Shutdown runs meanwhile; the job is then
// refused with false. Once the container is empty, the assertion fails instead.
bool TMclGrowableThreadPool::AddJob(const Ref<IInterface>& job) {
  Ref<_TMclGrowableThreadPool> pool = Workers();
  Assert(static_cast<bool>(pool), "Thread pool has no workers");
  return pool->AddJob(job);
}

// The old workers are shut down before the new pool is made, so the container is empty in between.
// The new pool is stored only after its minimum of workers has been started.
void TMclGrowableThreadPool::Restart(int32_t minimumThreads, int32_t maximumThreads, uint32_t idleTimeout) {
  Shutdown();
  auto pool = MakeRef<_TMclGrowableThreadPool>(minimumThreads, maximumThreads,
                                               std::max(idleTimeout, kMinimumIdleTimeout));
  pool->StartWorkers();
  std::lock_guard<std::mutex> g(lock_);
  minimumThreads_ = minimumThreads;
  maximumThreads_ = maximumThreads;
  idleTimeout_ = std::max(idleTimeout, kMinimumIdleTimeout);
  pool_ = std::move(pool);
}

bool TMclGrowableThreadPool::IsActive() {
  std::lock_guard<std::mutex> g(lock_);
  return static_cast<bool>(pool_);
}

// ---- settings ----

TThreadingSettings ReadThreadingSettings(IebStore& store) {
  TThreadingSettings s;
  {
    // The read lock covers only the reads; its block ends before the missing keys are stored.
    TebReadLock lock(store);
    Ref<IebGlobalStorage> global = store.GetGlobalStorage();
    s.minimumThreads = global->ReadInteger(kThreading, "MINIMUMTHREADS", 2);
    s.maximumThreads = global->ReadInteger(kThreading, "MAXIMUMTHREADS", 15);
    s.threadTimeout = static_cast<uint32_t>(global->ReadInteger(kThreading, "THREADTIMEOUT", 20000));
  }
  EnsureIntegerSetting(store, kThreading, "MINIMUMTHREADS", 5);
  EnsureIntegerSetting(store, kThreading, "MAXIMUMTHREADS", 15);
  EnsureIntegerSetting(store, kThreading, "THREADTIMEOUT", 20000);
  return s;
}

TThreadingSettings ReadThreadingSettings() {
  Ref<IebStore> store = GetFramework()->GetStore();
  return store ? ReadThreadingSettings(*store) : TThreadingSettings{};
}

// ---- the process pool ----

namespace {

struct TProcessPool {
  std::atomic<int32_t> creationLock{clFree};
  std::mutex lock;
  Ref<IPoolController> pool;
  std::atomic<bool> shutDown{false};
  bool stopRegistered = false;
};

TProcessPool& ProcessPool() {
  static TProcessPool* p = new TProcessPool;  // workers may outlive static destruction
  return *p;
}

Ref<IPoolController> CurrentPool() {
  std::lock_guard<std::mutex> g(ProcessPool().lock);
  return ProcessPool().pool;
}

// With the defaults 2, 15 and 20000 the assertions hold, but the container raises the idle time to
// 100000 milliseconds, so a smaller THREADTIMEOUT has no further effect.
Ref<IPoolController> CreateThreadPool() {
  TThreadingSettings s = ReadThreadingSettings();
  Assert(s.minimumThreads >= 1, "MINIMUMTHREADS must be at least 1");
  Assert(s.maximumThreads >= 1, "MAXIMUMTHREADS must be at least 1");
  Assert(s.threadTimeout > 1000, "THREADTIMEOUT must exceed 1000");
  return Ref<IPoolController>(
      MakeRef<TMclGrowableThreadPool>(s.minimumThreads, s.maximumThreads, s.threadTimeout, true));
}

}  // namespace

Ref<IPoolController> GetThreadPool() {
  TProcessPool& p = ProcessPool();
  Ref<IPoolController> pool = CurrentPool();
  if (!pool && !p.shutDown.load()) {
    bool registerStop = false;
    {
      // Threads that arrive together may all have seen no pool, so the check is repeated under the
      // creation lock and one of them creates it. If CreateThreadPool throws, nothing is stored
      // and a later call tries again.
      TCreationLockGuard guard(p.creationLock);
      pool = CurrentPool();
      if (!pool && !p.shutDown.load()) {
        pool = CreateThreadPool();
        std::lock_guard<std::mutex> g(p.lock);
        p.pool = pool;
        registerStop = !std::exchange(p.stopRegistered, true);
      }
    }
    if (registerStop) GetFramework()->RegisterStartStop(2, "ebMclPool", nullptr, ShutdownThreadPool);
  }
  Assert(static_cast<bool>(pool), "Pool is nil and may be shutdown");
  return pool;
}

// May block the caller: 51 offers at most, with up to 50 waits of 100 milliseconds between them,
// about 5 seconds. The flag is read again after each wait, so a shut-down ends the retries early.
bool QueueJobOn(const Ref<IPoolController>& pool, const Ref<IInterface>& job, const std::atomic<bool>* shutDown) {
  auto stopped = [shutDown] { return shutDown && shutDown->load(); };
  if (stopped()) return false;
  if (pool->AddJob(job)) return true;
  // Null for a controller of another class, which has no free-worker signal to wait on; the loop
  // then sleeps the full interval.
  auto* container = ObjectOf<TMclGrowableThreadPool>(pool);
  for (int32_t retry = 0; retry < kQueueRetries; ++retry) {
    // Woken as soon as a worker frees, rather than after the whole wait.
    Ref<_TMclGrowableThreadPool> workers = container ? container->Workers() : nullptr;
    if (workers)
      workers->WaitForFreeWorker(kQueueRetryWait);
    else
      std::this_thread::sleep_for(std::chrono::milliseconds(kQueueRetryWait));
    if (stopped()) return false;
    if (pool->AddJob(job)) return true;
  }
  return false;
}

bool QueueThreadPoolJob(const Ref<IInterface>& job) {
  if (ProcessPool().shutDown.load()) return false;
  return QueueJobOn(GetThreadPool(), job, &ProcessPool().shutDown);
}

void ShutdownThreadPool() {
  TProcessPool& p = ProcessPool();
  // Set before the pool is taken out, because GetThreadPool answers an empty pool with the flag
  // down by creating one.
  p.shutDown.store(true);
  Ref<IPoolController> pool;
  {
    std::lock_guard<std::mutex> g(p.lock);
    pool = std::move(p.pool);
  }
  if (pool) pool->Shutdown();
}

}  // namespace qv
