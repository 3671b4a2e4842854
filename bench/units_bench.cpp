// deps: qv_gello_values
// Units of measure: conversions between the built-in units, from names to a
// number as a rule's quantity does, and interning distinct products of base
// units (10^4 of them, made afresh each round and found in the table).
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "gello/values/gello_measure.h"

namespace {

// The pairs bench/peers/unit_pairs.txt gives UCUM too.
const std::vector<std::pair<std::string, std::string>>& Pairs() {
  static const std::vector<std::pair<std::string, std::string>> pairs = {
      {"mg/dL", "g/L"},    {"mmol/L", "umol/L"},     {"inch", "cm"},     {"foot", "m"},
      {"h", "min"},        {"d", "s"},               {"ug", "mg"},       {"mL", "L"},
      {"ng/mL", "ug/L"},   {"kU/L", "U/mL"},         {"10^9/L", "/uL"},  {"umol/24h", "mmol/24h"},
      {"cm^2", "mm^2"},    {"m^3", "L"},             {"mmol/L:Ca", "mg/dL:Ca"}, {"mg/dL:Na", "mmol/L:Na"}};
  return pairs;
}

void BM_ConvertByName(benchmark::State& state) {
  const auto& pairs = Pairs();
  size_t i = 0;
  for (auto _ : state) {
    const auto& p = pairs[i++ % pairs.size()];
    benchmark::DoNotOptimize(qv::MakeMeasure(p.first, 2.5)->Convert(qv::FindUnit(p.second))->GetValue());
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));
}
BENCHMARK(BM_ConvertByName);

void BM_ConvertHeldUnits(benchmark::State& state) {
  std::vector<std::pair<qv::Ref<qv::IGelloMeasure>, qv::Ref<qv::TGelloMeasureUnits>>> held;
  for (const auto& p : Pairs()) held.emplace_back(qv::MakeMeasure(p.first, 2.5), qv::FindUnit(p.second));
  size_t i = 0;
  for (auto _ : state) {
    const auto& p = held[i++ % held.size()];
    benchmark::DoNotOptimize(p.first->Convert(p.second)->GetValue());
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));
}
BENCHMARK(BM_ConvertHeldUnits);

void BM_Intern10000Products(benchmark::State& state) {
  std::vector<qv::Ref<qv::TGelloMeasureUnits>> bases;
  for (const char* b : {"m", "s", "kg", "A"}) bases.push_back(qv::FindUnit(b));
  for (auto _ : state) {
    for (int i = 0; i < 10000; ++i) {
      int k = i;
      qv::Ref<qv::TGelloMeasureUnits> product = bases[0]->PowerUnits(k % 10 + 1);
      for (size_t u = 1; u < bases.size(); ++u) {
        k /= 10;
        product = product->MultiplyUnits(bases[u]->PowerUnits(k % 10 + 1));
      }
      benchmark::DoNotOptimize(qv::InternUnits(product).get());
    }
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * 10000);
}
BENCHMARK(BM_Intern10000Products)->Unit(benchmark::kMillisecond);

}  // namespace
