// The growable thread pool, its settings and the process pool.
#include "framework/thread_pool.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <stdexcept>
#include <thread>

#include "framework/framework.h"
#include "framework/ini_store.h"
#include "platform/sys_exceptions.h"
#include "settings_test_support.h"
#include "thread_test_support.h"

namespace qv {
namespace {

// Wraps a function as a pool job. It runs on a worker thread, and whatever it throws passes
// through Execute to the worker.
class TFunctionJob : public TMclThreadHandler {
 public:
  explicit TFunctionJob(std::function<void()> f) : f_(std::move(f)) {}
  void Execute(TMclThread*) override { f_(); }

 private:
  std::function<void()> f_;
};

// Returned as a plain IInterface because that is what the pool takes; the handler interface is
// looked up when the job runs.
Ref<IInterface> Job(std::function<void()> f) { return Ref<IInterface>(MakeRef<TFunctionJob>(std::move(f))); }

// Counts down to zero; bounded so that a lost job fails instead of hanging.
class TLatch {
 public:
  explicit TLatch(int n) : n_(n) {}
  // Notifies while holding the lock, so a waiter can't return and destroy the latch while it is
  // still in use here.
  void CountDown() {
    std::lock_guard<std::mutex> g(lock_);
    if (--n_ == 0) cv_.notify_all();
  }
  bool Wait() {
    std::unique_lock<std::mutex> g(lock_);
    // Tests for zero or less, so extra counts do no harm. The result is false if the time runs out
    // first.
    return cv_.wait_for(g, std::chrono::seconds(120), [this] { return n_ <= 0; });
  }

 private:
  std::mutex lock_;
  std::condition_variable cv_;
  int n_;
};

class ThreadPoolTest : public test::ReportingTest {
 protected:
  // The last argument starts the pool at once; with false it stays inactive until Restart.
  Ref<TMclGrowableThreadPool> Pool(int32_t minimum, int32_t maximum) {
    return MakeRef<TMclGrowableThreadPool>(minimum, maximum, 20000, true);
  }
};

// Every job counts its own run, so a lost job shows as 0 and a repeated one as 2. The jobs also
// record the highest number of running jobs and of workers seen from inside, since a brief excess
// over the maximum would be invisible at the end.
TEST_F(ThreadPoolTest, TenThousandJobsRunOnceAndTheWorkersStayWithinTheMaximum) {
  constexpr int kJobs = 10000;
  constexpr int kMaximum = 15;
  auto pool = Pool(2, kMaximum);
  Ref<_TMclGrowableThreadPool> workers = pool->Workers();
  std::vector<std::atomic<int>> runs(kJobs);
  std::atomic<int> running{0}, mostRunning{0}, mostWorkers{0};
  TLatch done(kJobs);
  for (int i = 0; i < kJobs; ++i) {
    // Only i is captured by value, as it changes while earlier jobs are still waiting. The rest
    // are shared locals.
    ASSERT_TRUE(QueueJobOn(Ref<IPoolController>(pool), Job([&, i] {
      int now = ++running;
      int seen = mostRunning.load();
      // Raises the maximum without a lock. A failed exchange reloads seen, so the loop ends once
      // this value is stored or another thread has stored one at least as high.
      while (now > seen && !mostRunning.compare_exchange_weak(seen, now)) {
      }
      int w = std::max(workers->ThreadCount(), workers->LiveThreads());
      seen = mostWorkers.load();
      while (w > seen && !mostWorkers.compare_exchange_weak(seen, w)) {
      }
      runs[i].fetch_add(1);
      --running;
      // Comes last in the job, because after the final count the test goes on to read the results.
      done.CountDown();
    }))) << i;
  }
  ASSERT_TRUE(done.Wait());
  for (int i = 0; i < kJobs; ++i) ASSERT_EQ(runs[i].load(), 1) << i;
  EXPECT_LE(mostRunning.load(), kMaximum);
  EXPECT_LE(mostWorkers.load(), kMaximum);
  EXPECT_LE(workers->ThreadCount(), kMaximum);
  pool->Shutdown();
  EXPECT_EQ(workers->LiveThreads(), 0);
  EXPECT_TRUE(report_->Of("text").empty());  // no "Threads still alive"
}

// Both workers are held at gates, so AddJob returns false, while QueueJobOn waits for room.
TEST_F(ThreadPoolTest, AtTheCapAJobIsRefusedThenStartsAsSoonAsAWorkerFrees) {
  auto pool = Pool(1, 2);
  test::TGate first, second, thirdRan;
  TLatch busy(2);
  ASSERT_TRUE(pool->AddJob(Job([&] { busy.CountDown(); first.Wait(); })));
  ASSERT_TRUE(pool->AddJob(Job([&] { busy.CountDown(); second.Wait(); })));
  // Both workers must have taken their jobs, or the pool would not yet be full.
  ASSERT_TRUE(busy.Wait());
  EXPECT_EQ(pool->Workers()->ThreadCount(), 2);
  EXPECT_FALSE(pool->AddJob(Job([] {})));

  std::atomic<bool> queued{false};
  // Queuing can block until a worker is free, so it gets its own thread and leaves this one able
  // to open the gate.
  std::thread producer([&] { queued = QueueJobOn(Ref<IPoolController>(pool), Job([&] { thirdRan.Open(); })); });
  first.Open();
  // Runs on the freed worker while the other one is still held.
  EXPECT_TRUE(thirdRan.Wait());
  EXPECT_FALSE(second.IsOpen());
  producer.join();
  EXPECT_TRUE(queued);
  EXPECT_EQ(pool->Workers()->ThreadCount(), 2);
  second.Open();

  // Rounds of filling the pool and queuing past it leave nothing stranded.
  for (int round = 0; round < 50; ++round) {
    // Six jobs for two workers, so most must wait for room. Waiting for all of them also keeps the
    // latch alive as long as a job refers to it.
    TLatch all(6);
    for (int j = 0; j < 6; ++j) ASSERT_TRUE(QueueJobOn(Ref<IPoolController>(pool), Job([&] { all.CountDown(); })));
    ASSERT_TRUE(all.Wait()) << round;
  }
  EXPECT_LE(pool->Workers()->ThreadCount(), 2);
}

// With a maximum of one, a worker that died without giving up its place would block every later
// job. Each round queues five failing jobs and then one that must still run.
TEST_F(ThreadPoolTest, AJobThatRaisesGivesItsWorkerPlaceBack) {
  auto pool = Pool(1, 1);
  Ref<_TMclGrowableThreadPool> workers = pool->Workers();
  struct Case {
    const char* name;
    std::function<void()> fail;
    bool logged;
  } cases[] = {
      {"runtime_error", [] { throw std::runtime_error("job failed"); }, true},
      {"foreign", [] { throw 42; }, false},
      {"abort", [] { throw EAbort(); }, true},
  };
  for (const auto& c : cases) {
    for (int i = 0; i < 5; ++i) ASSERT_TRUE(QueueJobOn(Ref<IPoolController>(pool), Job(c.fail))) << c.name;
    test::TGate ran;
    ASSERT_TRUE(QueueJobOn(Ref<IPoolController>(pool), Job([&] { ran.Open(); }))) << c.name;
    EXPECT_TRUE(ran.Wait()) << c.name;
    EXPECT_LE(workers->ThreadCount(), 1);
  }
  // A job without the handler interface ends its worker the same way.
  ASSERT_TRUE(QueueJobOn(Ref<IPoolController>(pool), Ref<IInterface>(MakeRef<TebInterfacedObject>())));
  test::TGate after;
  ASSERT_TRUE(QueueJobOn(Ref<IPoolController>(pool), Job([&] { after.Open(); })));
  EXPECT_TRUE(after.Wait());
  // The last worker reports its job count only when it ends, so the pool is shut before the
  // entries are added up.
  pool->Shutdown();

  int jobFailures = 0, casts = 0;
  for (const auto& e : report_->Of("exception")) {
    if (e.name == "job failed") ++jobFailures;
    if (e.name == "unsupported interface in typecast") ++casts;
  }
  EXPECT_EQ(jobFailures, 5);
  EXPECT_EQ(casts, 1);
  // Each failed job ended its worker, which said so with its job count; the
  // counts add up to every job run.
  int ended = 0;
  int64_t handled = 0;
  for (const auto& e : report_->Of("value")) {
    if (e.level != 3 || !e.name.starts_with("ThreadID: ") || !e.name.ends_with(" finished - Jobs Handled")) continue;
    ++ended;
    handled += e.value;
  }
  // Three cases of five failures and the job without a handler make 16.
  EXPECT_EQ(ended, 17);  // 16 failures and the last worker
  // Three rounds of six jobs make 18; the job without a handler and the one after it make 20. Jobs
  // that fail are counted too.
  EXPECT_EQ(handled, 20);
}

TEST_F(ThreadPoolTest, ShutDownRefusesJobsAndReportsWorkersStillAlive) {
  auto pool = Pool(1, 2);
  Ref<_TMclGrowableThreadPool> workers = pool->Workers();
  // Short polling, so that Shutdown gives up while the first job is still held at its gate.
  workers->SetShutdownPolls(4, 5);
  test::TGate started, release;
  std::atomic<bool> queuedRan{false};
  ASSERT_TRUE(pool->AddJob(Job([&] {
    started.Open();
    release.Wait();
  })));
  ASSERT_TRUE(started.Wait());
  ASSERT_TRUE(pool->AddJob(Job([&] { queuedRan = true; })));  // may be queued behind the shut-down

  pool->Shutdown();
  EXPECT_FALSE(pool->IsActive());
  // After shutdown the worker pool answers false, while the container raises an assertion.
  EXPECT_FALSE(workers->AddJob(Job([] {})));
  EXPECT_THROW(pool->AddJob(Job([] {})), EAssertionFailed);

  auto values = report_->Of("value");
  auto alive = std::find_if(values.begin(), values.end(), [](const auto& e) { return e.name == "Threads still alive"; });
  ASSERT_NE(alive, values.end());
  EXPECT_EQ(alive->level, 2);
  EXPECT_EQ(alive->value, 1);
  auto texts = report_->Of("text");
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(texts[0].name, "Threads still alive! 1");
  EXPECT_EQ(texts[0].level, 0);

  release.Open();
  // Longer polling gives the released worker time to end. The job refers to local gates, so it has
  // to be over before the test returns.
  workers->SetShutdownPolls(TMclGrowableThreadPool::kMinimumIdleTimeout, 10);
  workers->Shutdown();  // waits for the last worker now
  EXPECT_EQ(workers->LiveThreads(), 0);
  // Still the one text from the first shutdown: with no worker left alive, nothing more is shown.
  EXPECT_EQ(report_->Of("text").size(), 1u);
}

TEST_F(ThreadPoolTest, ContainerRestartsAndTheWorkerPoolLeavesThatToIt) {
  struct Case {
    // Timeouts under 100000, zero included, are raised to it; 150000 is kept.
    uint32_t given, used;
  } timeouts[] = {{20000, 100000}, {100000, 100000}, {150000, 150000}, {0, 100000}};
  for (const auto& c : timeouts) EXPECT_EQ(TMclGrowableThreadPool(2, 15, c.given, false).IdleTimeout(), c.used);

  auto pool = MakeRef<TMclGrowableThreadPool>(1, 3, 20000, false);
  EXPECT_FALSE(pool->IsActive());
  pool->Restart(2, 4, 500);
  EXPECT_TRUE(pool->IsActive());
  EXPECT_EQ(pool->IdleTimeout(), 100000u);
  // The minimum number of workers is there as soon as Restart returns, before any job.
  EXPECT_EQ(pool->Workers()->ThreadCount(), 2);
  try {
    pool->Workers()->Restart(1, 1, 1);
    // Reached only if the call does not throw, so a missing exception fails the test too.
    ADD_FAILURE();
  } catch (const EMclPoolError& e) {
    EXPECT_STREQ(e.what(), "Should only be called on container");
  }
  try {
    pool->Workers()->IsActive();
    ADD_FAILURE();
  } catch (const EMclPoolError& e) {
    EXPECT_STREQ(e.what(), "Active Designed to run on the container");
  }
  // A minimum above the maximum never starts more than the maximum.
  pool->Restart(5, 2, 0);
  EXPECT_EQ(pool->Workers()->ThreadCount(), 2);
  pool->Shutdown();
  EXPECT_FALSE(pool->IsActive());
}

class ThreadingSettings : public test::TempFolderTest {};

// The first read returns a minimum of 2 but stores 5, so the second read returns 5. For the other
// two settings the returned and stored defaults agree.
TEST_F(ThreadingSettings, FirstRunUsesTheDefaultsAndStoresFive) {
  TebSettingsLocation l;
  l.mainDirectory = dir_;
  l.programFileName = "QvADLEdit";
  l.userName = "u";
  auto store = MakeRef<TebIniStore>(l);
  auto global = store->GetGlobalStorage();

  TThreadingSettings first = ReadThreadingSettings(*store);
  EXPECT_EQ(first.minimumThreads, 2);
  EXPECT_EQ(first.maximumThreads, 15);
  EXPECT_EQ(first.threadTimeout, 20000u);
  EXPECT_EQ(global->ReadString("THREADING", "MINIMUMTHREADS", ""), "5");
  EXPECT_EQ(global->ReadString("THREADING", "MAXIMUMTHREADS", ""), "15");
  EXPECT_EQ(global->ReadString("THREADING", "THREADTIMEOUT", ""), "20000");
  EXPECT_EQ(ReadThreadingSettings(*store).minimumThreads, 5);

  // A stored value is kept as it is, while a deleted key is read as its default and written again.
  global->WriteInteger("THREADING", "MAXIMUMTHREADS", 7);
  global->DeleteKey("THREADING", "THREADTIMEOUT");
  TThreadingSettings later = ReadThreadingSettings(*store);
  EXPECT_EQ(later.maximumThreads, 7);
  EXPECT_EQ(later.threadTimeout, 20000u);
  EXPECT_EQ(global->ReadString("THREADING", "MAXIMUMTHREADS", ""), "7");
  EXPECT_EQ(global->ReadString("THREADING", "THREADTIMEOUT", ""), "20000");
}

// The process pool is shut for good by its stop procedure, so this runs in
// a process of its own.
TEST(ProcessThreadPoolDeathTest, StopProcedureShutsThePoolAndLaterJobsAreRefused) {
  // This style starts the program afresh for the child instead of going on from a bare fork, which
  // would carry over only the calling thread and not the pool's workers.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // Each check has its own exit code, 1 to 5, so a failure tells which step went wrong; 0 means
  // the end was reached.
  EXPECT_EXIT(
      {
        Ref<IPoolController> pool = GetThreadPool();
        if (!(pool == GetThreadPool())) std::_Exit(1);
        test::TGate ran;
        if (!QueueThreadPoolJob(Job([&] { ran.Open(); })) || !ran.Wait()) std::_Exit(2);
        pool.reset();
        GetFramework()->RunShutdownProcs();  // "00002-ebMclPool"
        if (QueueThreadPoolJob(Job([] {}))) std::_Exit(3);
        try {
          // Asking for the pool after the stop procedure must raise the assertion, whereas queuing
          // a job only returns false.
          GetThreadPool();
          std::_Exit(4);
        } catch (const EAssertionFailed& e) {
          if (std::string(e.what()).find("Pool is nil and may be shutdown") == std::string::npos) std::_Exit(5);
        }
        std::_Exit(0);
      },
      ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace qv
