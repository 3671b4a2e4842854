// deps: qv_framework
// The caller's cost of LogMessage at level 2 from four threads, and the time
// until every entry of a run is on disk (the log drains its queue as it goes).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <thread>

#include <unistd.h>

#include "framework/cs_log.h"

namespace {

constexpr int kCalls = 100000;
constexpr int kThreads = 4;

std::string BenchFolder() {
  return (std::filesystem::temp_directory_path() / ("qv_log_bench_" + std::to_string(::getpid()))).string();
}

qv::TLogSettings Settings() {
  qv::TLogSettings s;
  s.LogName = "Bench";
  s.BaseFileName = BenchFolder() + "/LOG/Bench.csl";
  s.MaxSize = 0;  // one growing file: rotation would only add deletes
  return s;
}

qv::Ref<qv::TebCSLog> g_log;

// Each thread makes its share of the 100,000 calls per iteration.
void BM_LogMessageCaller(benchmark::State& state) {
  if (state.thread_index() == 0) g_log = qv::MakeRef<qv::TebCSLog>(Settings());
  const int share = kCalls / state.threads();
  for (auto _ : state) {
    for (int i = 0; i < share; ++i) g_log->LogMessage(2, "Bench", "entry text of a usual length");
  }
  state.SetItemsProcessed(state.iterations() * share);
  if (state.thread_index() == 0) {
    g_log.reset();  // drains what is left
    std::filesystem::remove_all(BenchFolder());
  }
}
BENCHMARK(BM_LogMessageCaller)->Threads(kThreads)->Iterations(5)->UseRealTime()->Unit(benchmark::kMillisecond);

// From the first call to the last record on disk.
void BM_LogMessageToDisk(benchmark::State& state) {
  for (auto _ : state) {
    auto log = qv::MakeRef<qv::TebCSLog>(Settings());
    std::thread threads[kThreads];
    for (auto& t : threads)
      t = std::thread([&] {
        for (int i = 0; i < kCalls / kThreads; ++i) log->LogMessage(2, "Bench", "entry text of a usual length");
      });
    for (auto& t : threads) t.join();
    log.reset();  // returns once everything is written
    state.PauseTiming();
    std::filesystem::remove_all(BenchFolder());
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * kCalls);
}
BENCHMARK(BM_LogMessageToDisk)->Iterations(3)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace
