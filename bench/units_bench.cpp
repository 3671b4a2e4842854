// deps: qv_gello_values
// Units of measure: conversions between the built-in units, from names to a
// number as a rule's quantity does, reading unit texts (the pairs and texts
// of the comparison with UCUM under peers/), and interning distinct products
// of base units (10^4 of them, made afresh each round and found in the table).
#include <benchmark/benchmark.h>

#include <fstream>
#include <string>
#include <vector>

#include "gello/values/gello_measure.h"

namespace {

// The first two fields of each line of a table under peers/.
std::vector<std::pair<std::string, std::string>> Table(const char* name) {
  std::vector<std::pair<std::string, std::string>> rows;
  std::ifstream in(std::string(QV_PEERS_DIR "/") + name);
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    const size_t a = line.find('\t'), b = line.find('\t', a + 1);
    if (a != std::string::npos && b != std::string::npos)
      rows.emplace_back(line.substr(0, a), line.substr(a + 1, b - a - 1));
  }
  return rows;
}

// The pairs UCUM converts too.
const std::vector<std::pair<std::string, std::string>>& Pairs() {
  static const auto pairs = Table("unit_pairs.txt");
  return pairs;
}

void BM_ConvertByName(benchmark::State& state) {
  const auto& pairs = Pairs();
  // The next pair without a division, as the peer's loop steps (the 64-bit
  // remainder took a few per cent of a conversion).
  size_t i = 0;
  for (auto _ : state) {
    const auto& p = pairs[i];
    benchmark::DoNotOptimize(qv::MakeMeasure(p.first, 2.5)->Convert(qv::FindUnit(p.second))->GetValue());
    if (++i == pairs.size()) i = 0;
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));
}
BENCHMARK(BM_ConvertByName);

void BM_ConvertHeldUnits(benchmark::State& state) {
  std::vector<std::pair<qv::Ref<qv::IGelloMeasure>, qv::Ref<qv::TGelloMeasureUnits>>> held;
  for (const auto& p : Pairs()) held.emplace_back(qv::MakeMeasure(p.first, 2.5), qv::FindUnit(p.second));
  size_t i = 0;
  for (auto _ : state) {
    const auto& p = held[i];
    benchmark::DoNotOptimize(p.first->Convert(p.second)->GetValue());
    if (++i == held.size()) i = 0;
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));
}
BENCHMARK(BM_ConvertHeldUnits);

// The texts UCUM's validateUnitString reads too, in turn.
void BM_ReadUnitTexts(benchmark::State& state) {
  std::vector<std::string> texts;
  for (const auto& r : Table("unit_texts.txt")) texts.push_back(r.first);
  size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(qv::ReadUnitText(texts[i]).get());
    if (++i == texts.size()) i = 0;
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));
}
BENCHMARK(BM_ReadUnitTexts);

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
