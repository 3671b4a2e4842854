// deps: qv_framework
// Reads from a warm settings store, and opening a cold store of 5,000 keys.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>

#include "framework/ini_store.h"

namespace {

using namespace qv;

// Times single-key reads with and without the read lock, the opening of a filled store, and
// writes. Each benchmark works in a temporary folder of its own, named after its tag and the
// process id, which is emptied before use and removed at the end, so runs side by side do not
// share files.
std::filesystem::path BenchFolder(const char* name) {
  auto dir = std::filesystem::temp_directory_path() /
             (std::string("qv_settings_bench_") + name + "_" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  return dir;
}

// The names are fixed, so two stores made for one folder get the same location; the cold benchmark
// relies on this to find the keys written earlier.
TebSettingsLocation LocationIn(const std::filesystem::path& dir) {
  TebSettingsLocation l;
  l.mainDirectory = dir;
  l.programFileName = "QvADLEdit";
  l.userName = "bench";
  return l;
}

// 5,000 keys in 50 sections.
void Fill(IebStorage& s) {
  for (int sec = 0; sec < 50; ++sec)
    for (int k = 0; k < 100; ++k)
      s.WriteString("Section" + std::to_string(sec), "Key" + std::to_string(k),
                    "value of key " + std::to_string(k));
}

void BM_ReadStringWarm(benchmark::State& state) {
  auto dir = BenchFolder("warm");
  auto store = MakeRef<TebIniStore>(LocationIn(dir));
  Fill(*store->GetGlobalStorage());
  // Fetched once, outside the timed loop, so that the loop measures ReadString alone.
  auto global = store->GetGlobalStorage();
  const std::string section = "Section17", key = "Key42", def;
  for (auto _ : state) {
    for (int i = 0; i < 100000; ++i) benchmark::DoNotOptimize(global->ReadString(section, key, def));
  }
  state.SetItemsProcessed(state.iterations() * 100000);
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_ReadStringWarm)->Unit(benchmark::kMillisecond);

// As callers use it: each read bracketed by the store's read lock.
void BM_ReadStringWarmLocked(benchmark::State& state) {
  auto dir = BenchFolder("locked");
  auto store = MakeRef<TebIniStore>(LocationIn(dir));
  Fill(*store->GetGlobalStorage());
  const std::string section = "Section17", key = "Key42", def;
  for (auto _ : state) {
    for (int i = 0; i < 100000; ++i) {
      // The lock lasts for one pass of the inner loop, so taking it, releasing it and fetching the
      // storage are part of each read's time.
      TebReadLock r(*store);
      benchmark::DoNotOptimize(store->GetGlobalStorage()->ReadString(section, key, def));
    }
  }
  state.SetItemsProcessed(state.iterations() * 100000);
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_ReadStringWarmLocked)->Unit(benchmark::kMillisecond);

void BM_OpenColdStore5000Keys(benchmark::State& state) {
  auto dir = BenchFolder("cold");
  // The filling store is held only by a temporary, which lets go of it at the end of this
  // statement; each iteration then makes a store of its own.
  Fill(*MakeRef<TebIniStore>(LocationIn(dir))->GetGlobalStorage());
  for (auto _ : state) {
    auto store = MakeRef<TebIniStore>(LocationIn(dir));
    // Reading one key inside the timing counts the loading whether it happens at construction or
    // at the first read.
    benchmark::DoNotOptimize(store->GetGlobalStorage()->ReadString("Section0", "Key0", ""));
  }
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_OpenColdStore5000Keys)->Unit(benchmark::kMillisecond);

void BM_WriteString(benchmark::State& state) {
  auto dir = BenchFolder("write");
  auto store = MakeRef<TebIniStore>(LocationIn(dir));
  auto global = store->GetGlobalStorage();
  int i = 0;
  // The key number wraps at 1,000: write 1,001 goes to Key0 again, so later writes replace
  // existing keys with the same value.
  for (auto _ : state) global->WriteString("Write", "Key" + std::to_string(i++ % 1000), "v");
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_WriteString)->Unit(benchmark::kMicrosecond);

}  // namespace
