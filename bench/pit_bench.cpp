// deps: qv_processing
// The PIT report text of a batch of 500 ORU^R01 messages, one OBR of 20 OBX
// each: the whole conversion, and the walk alone that it is built on (every
// message selected and every OBX of its one result group reached).
#include <benchmark/benchmark.h>

#include "pit_batch.h"
#include "processing/hl72pit.h"
#include "processing/oru_process.h"

namespace qv {
namespace {

void BM_PITBatch(benchmark::State& state) {
  const std::string text = bench::PITBatch();
  size_t bytes = 0;
  for (auto _ : state) {
    std::string pit, file;
    CreatePITConverter("Central Lab", -1)->ConvertToPIT(text, "S01", pit, false, file);
    bytes = pit.size();
    benchmark::DoNotOptimize(pit.data());
  }
  state.counters["listing_bytes"] = static_cast<double>(bytes);
  state.SetItemsProcessed(state.iterations() * 500);
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_PITBatch)->Unit(benchmark::kMillisecond);

void BM_ORUWalk(benchmark::State& state) {
  const std::string text = bench::PITBatch();
  for (auto _ : state) {
    Ref<IProcessORU> walker = CreateORUProcess();
    walker->LoadMessage(text);
    size_t n = 0;
    for (int i = 0, count = walker->MessageCount(); i < count; ++i) {
      Ref<IORUSegments> oru = walker->SelectMessage(i);
      for (int o = 0, obx = oru->OBXCount(); o < obx; ++o) {
        oru->SetOBXIndex(o);
        n += oru->GetOBX()->GetObservation_Value(0).size();
      }
    }
    benchmark::DoNotOptimize(n);
  }
  state.SetItemsProcessed(state.iterations() * 500);
}
BENCHMARK(BM_ORUWalk)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace qv
