// deps: qv_framework
// Throughput of 100,000 empty jobs through the growable pool (minimum 2,
// maximum 15 workers), queued from one thread with the pool's retries.
#include <benchmark/benchmark.h>

#include <atomic>
#include <condition_variable>
#include <mutex>

#include "framework/thread_pool.h"

namespace {

using namespace qv;

// Measures how fast a pool takes and runs jobs that only count down a shared counter. One thread
// queues them all, then waits for the counter to reach zero.
struct TDone {
  std::mutex lock;
  std::condition_variable cv;
  std::atomic<int> left{0};
  void One() {
    if (left.fetch_sub(1) == 1) {
      std::lock_guard<std::mutex> g(lock);
      cv.notify_all();
    }
  }
  void Wait() {
    std::unique_lock<std::mutex> g(lock);
    cv.wait(g, [this] { return left.load() == 0; });
  }
};

class TEmptyJob : public TMclThreadHandler {
 public:
  explicit TEmptyJob(TDone& done) : done_(done) {}
  void Execute(TMclThread*) override { done_.One(); }

 private:
  TDone& done_;
};

void BM_HundredThousandEmptyJobs(benchmark::State& state) {
  constexpr int kJobs = 100000;
  Ref<IPoolController> pool(MakeRef<TMclGrowableThreadPool>(2, 15, 20000, true));
  int64_t refused = 0;
  for (auto _ : state) {
    TDone done;
    // Set to the full number before queueing, so that early jobs cannot bring it to zero while
    // others are still to come.
    done.left = kJobs;
    for (int i = 0; i < kJobs; ++i)
      if (!QueueJobOn(pool, Ref<IInterface>(MakeRef<TEmptyJob>(done)))) {
        // A refused job will not count itself down, so it is done here; otherwise Wait would not
        // end.
        ++refused;
        done.One();
      }
    done.Wait();
  }
  pool->Shutdown();
  state.SetItemsProcessed(state.iterations() * kJobs);
  state.counters["refused"] = static_cast<double>(refused);
}
// Wall time, because the jobs run on other threads while this one sleeps in Wait.
BENCHMARK(BM_HundredThousandEmptyJobs)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
