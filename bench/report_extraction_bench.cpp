// deps: qv_editing
// Report text extraction over 200 KB texts: an ordinary letter repeated,
// and the hostile shapes that cost the most (labels, "Re:" lines, tabs).
#include <benchmark/benchmark.h>

#include <string>

#include "editing/editing_model.h"

namespace qv {
namespace {

const char* const kShapes[] = {
    "Dear Doctor,\nRE: Mr John SMITH DOB: 12/03/1961 Ref: 12345\n4 High Street\nBRISBANE QLD 4000\n"
    "Thank you for seeing this patient. Provider 246810AT.\n",
    "RE:", "Re:\n", "\t \t", "RE: A'B-C(D)E ", "(",
};

void BM_ExtractFromReportText(benchmark::State& state) {
  std::string text;
  while (text.size() < 200 * 1024) text += kShapes[state.range(0)];
  THL7EditingModel model;
  model.PatientLookup = false;
  model.SetOBXText(text);
  for (auto _ : state) {
    model.ExtractPatient();
    model.ExtractAddresses();
    model.ExtractProviders(true);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_ExtractFromReportText)->DenseRange(0, 5)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace qv
