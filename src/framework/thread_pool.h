// The process's growable thread pool. A job is an IMclThreadHandler object;
// an idle worker runs it. The pool keeps a minimum of workers, adds one up
// to the maximum when none is idle, lets surplus workers end after the idle
// time, and refuses a job while every worker is busy at the maximum; the
// caller then retries. Sizes come from the settings section "THREADING";
// the stop procedure "ebMclPool" shuts the pool down at program end.
//
//   QueueThreadPoolJob(MakeRef<TMyJob>());   // false once the pool is shut
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <stdexcept>
#include <vector>

#include "framework/mcl_thread.h"
#include "framework/services.h"

namespace qv {

class EMclPoolError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class IPoolController : public virtual IInterface {
 public:
  static constexpr TGUID IID{"{175DC917-6834-4A88-ADE2-F21F7906CB08}"};
  virtual void Shutdown() = 0;
  // False when refused: shut down, or every worker busy at the maximum.
  virtual bool AddJob(const Ref<IInterface>& job) = 0;
  virtual void Restart(int32_t minimumThreads, int32_t maximumThreads, uint32_t idleTimeout) = 0;
  virtual bool IsActive() = 0;
};

// The queued jobs; each holds one reference while queued. Used under the
// worker pool's lock.
class TMclSuperDispatchQueue : public TObject {
 public:
  void Put(const Ref<IInterface>& job);
  // The first job as IMclThreadHandler, or empty when none is queued; a
  // job without that interface raises EIntfCastError.
  Ref<IMclThreadHandler> Get();
  size_t Count() const { return jobs_.size(); }

 private:
  std::deque<Ref<IInterface>> jobs_;
};

class TMclThreadList : public TObject {
 public:
  void Add(TMclThread* thread);
  virtual void Remove(TMclThread* thread);
  int32_t Count();
  // Until the list is empty, at most polls times interval milliseconds.
  bool WaitUntilEmpty(int32_t polls, uint32_t interval);

 private:
  std::mutex lock_;
  std::condition_variable changed_;
  std::vector<TMclThread*> threads_;
};

// The worker pool: the handler every one of its workers runs. Workers hold
// it, so it lives until the last one has ended.
class _TMclGrowableThreadPool : public TebInterfacedObject, public IPoolController, public IMclThreadHandler {
 public:
  // A minimum above the maximum is lowered to it.
  _TMclGrowableThreadPool(int32_t minimumThreads, int32_t maximumThreads, uint32_t idleTimeout);
  ~_TMclGrowableThreadPool() override;
  // Starts the minimum of workers; called once the pool is held by a Ref,
  // as each worker holds one too.
  void StartWorkers();

  void Shutdown() override;
  bool AddJob(const Ref<IInterface>& job) override;
  // Raise EMclPoolError: the container restarts and answers.
  void Restart(int32_t minimumThreads, int32_t maximumThreads, uint32_t idleTimeout) override;
  bool IsActive() override;
  // The worker loop.
  void Execute(TMclThread* thread) override;
  std::string GetClassName() const override { return "_TMclGrowableThreadPool"; }

  // Waits up to the time for a worker to become free (or the pool to shut).
  void WaitForFreeWorker(uint32_t milliseconds);
  int32_t ThreadCount();
  int32_t LiveThreads() { return threadList_.Count(); }
  // The shut-down's wait for the workers: 200 polls of 50 milliseconds
  // unless set.
  void SetShutdownPolls(int32_t polls, uint32_t interval);

  static constexpr int32_t kShutdownPolls = 200;
  static constexpr uint32_t kShutdownPollInterval = 50;

 protected:
  virtual TMclThread* NewThread();

 private:
  // Under lock_.
  bool StartWorker();

  std::mutex lock_;
  std::condition_variable work_;  // a job is queued, or shut-down
  std::condition_variable freed_;  // a worker became free or ended
  uint32_t idleTimeout_;
  TMclSuperDispatchQueue queue_;
  int32_t minimumThreads_;
  int32_t maximumThreads_;
  int32_t threadCount_ = 0;
  // Workers neither running a job nor promised to a queued one.
  int32_t freeWorkers_ = 0;
  TMclThreadList threadList_;
  bool shutdown_ = false;
  int32_t shutdownPolls_ = kShutdownPolls;
  uint32_t shutdownPollInterval_ = kShutdownPollInterval;
};

// The container: one worker pool, replaced by Restart.
class TMclGrowableThreadPool : public TebInterfacedObject, public IPoolController {
 public:
  // The idle time is raised to 100,000 milliseconds when smaller.
  TMclGrowableThreadPool(int32_t minimumThreads, int32_t maximumThreads, uint32_t idleTimeout, bool startNow);
  ~TMclGrowableThreadPool() override;

  void Shutdown() override;
  bool AddJob(const Ref<IInterface>& job) override;
  void Restart(int32_t minimumThreads, int32_t maximumThreads, uint32_t idleTimeout) override;
  bool IsActive() override;

  // The worker pool, empty when stopped.
  Ref<_TMclGrowableThreadPool> Workers();
  uint32_t IdleTimeout() const { return idleTimeout_; }

  static constexpr uint32_t kMinimumIdleTimeout = 100000;

 private:
  std::mutex lock_;
  Ref<_TMclGrowableThreadPool> pool_;
  int32_t minimumThreads_;
  int32_t maximumThreads_;
  uint32_t idleTimeout_;
  bool startNow_;
};

// Section "THREADING" of the global storage.
struct TThreadingSettings {
  int32_t minimumThreads = 2;
  int32_t maximumThreads = 15;
  uint32_t threadTimeout = 20000;
};
// Reads the three keys with their defaults, then stores 5, 15 and 20000 for
// keys that are missing (so a first run uses 2 threads and the next 5).
TThreadingSettings ReadThreadingSettings(IebStore& store);
// The same on the framework's store; the defaults without a store.
TThreadingSettings ReadThreadingSettings();

// The process pool, created on first use; asserts "Pool is nil and may be
// shutdown" after ShutdownThreadPool.
Ref<IPoolController> GetThreadPool();
// Offers the job to a pool; a refusal is retried up to 50 times, each after
// waiting up to 100 milliseconds for a worker to become free; false at once
// when shutDown is set.
bool QueueJobOn(const Ref<IPoolController>& pool, const Ref<IInterface>& job,
                const std::atomic<bool>* shutDown = nullptr);
// Offers the job to the process pool; a refusal is retried up to 50 times, each after waiting up
// to 100 milliseconds for a worker to become free. False after shut-down.
bool QueueThreadPoolJob(const Ref<IInterface>& job);
// The stop procedure "ebMclPool": later queuing returns false at once.
void ShutdownThreadPool();

}  // namespace qv
