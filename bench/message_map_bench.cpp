// deps: qv_hl7
// Matching long messages against message structures: the backtracking
// structure tree REF_I12 and the bracket map of ORU^R01, over 1,000 and
// 10,000 segments (referral histories and result groups of one OBR and
// eight OBX each), and the cost of a near miss that forces every group to
// be tried and given back.
#include <benchmark/benchmark.h>

#include "hl7/hl7_map_templates.h"
#include "hl7/message_map.h"
#include "hl7/structure_node.h"

namespace qv {
namespace {

std::vector<std::string> Referral(int64_t Segments) {
  std::vector<std::string> names = {"MSH", "RF1", "PRD", "PID"};
  while (static_cast<int64_t>(names.size()) < Segments) {
    names.push_back("OBR");
    for (int i = 0; i < 8; ++i) names.push_back("OBX");
  }
  return names;
}

std::vector<std::string> Results(int64_t Segments) {
  std::vector<std::string> names = {"MSH", "PID"};
  while (static_cast<int64_t>(names.size()) < Segments) {
    names.push_back("OBR");
    for (int i = 0; i < 8; ++i) names.push_back("OBX");
  }
  return names;
}

void BM_StructureREFI12(benchmark::State& state) {
  auto ref = CreateREFI12Structure();
  const auto names = Referral(state.range(0));
  for (auto _ : state) {
    int32_t p = 0;
    benchmark::DoNotOptimize(ref->ParseSegmentList(names, p, 0, "", nullptr));
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(names.size()));
}
BENCHMARK(BM_StructureREFI12)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

// Every history group matches its OBR and OBX run, then the last OBR has
// no OBX: the group gives it back, and so does every wrapper above.
void BM_StructureNearMiss(benchmark::State& state) {
  auto ref = CreateREFI12Structure();
  auto names = Referral(state.range(0));
  names.push_back("OBR");
  for (auto _ : state) {
    int32_t p = 0;
    benchmark::DoNotOptimize(ref->ParseSegmentList(names, p, 0, "", nullptr));
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(names.size()));
}
BENCHMARK(BM_StructureNearMiss)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_BracketMapORU(benchmark::State& state) {
  TebMapRoot root;
  const auto& all = StandardMessageTemplates();
  std::vector<std::string> lines;
  for (size_t i = 1; i < all.size() && all[i].rfind("$$$", 0) != 0; ++i)
    if (all[i][0] != '#') lines.push_back(all[i]);
  root.AddMap("ORUR01", lines, true);
  root.SelectMap("ORUR01");
  const auto names = Results(state.range(0));
  for (auto _ : state) {
    root.ParseList(names);
    benchmark::DoNotOptimize(root.HL7SegmentIndex("REPEAT1=0,REPEAT2=100,OBR=0,OBX=7"));
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(names.size()));
}
BENCHMARK(BM_BracketMapORU)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace qv
