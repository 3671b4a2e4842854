// deps: qv_report qv_processing qv_pki
// The result page and the PIT text of one ORU^R01 of one OBR and 1 to
// 10,000 OBX (bench/peers/result_page.h), each from the message text: the
// result model's load and match, then the page or the listing. Against
// python3-hl7 parsing the same text and Jinja2 rendering its OBX as a result
// table (bench/peers/result_page_jinja.py), timed inside its own process.
// Growth should be linear: 10,000 OBX within 12 times the cost of 1,000.
// The whole-process pairs are bench/peers/run_result_page.sh.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "peers/python_peer.h"
#include "peers/result_page.h"
#include "processing/hl72pit.h"

namespace qv {
namespace {

void Sizes(benchmark::internal::Benchmark* b) {
  for (int n : {1, 100, 1000, 3000, 10000}) b->Arg(n);
}

void BM_ResultPage(benchmark::State& state) {
  bench::InstallResultSigner();
  const std::string text = bench::ResultMessage(static_cast<int>(state.range(0)));
  size_t bytes = 0;
  for (auto _ : state) {
    const std::string html = bench::RenderResultPage(text);
    bytes = html.size();
    benchmark::DoNotOptimize(html.data());
  }
  state.counters["page_bytes"] = static_cast<double>(bytes);
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ResultPage)->Apply(Sizes)->Unit(benchmark::kMillisecond);

void BM_ResultPIT(benchmark::State& state) {
  const std::string text = bench::ResultMessage(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    std::string pit, file;
    CreatePITConverter("Central Lab", -1)->ConvertToPIT(text, "S01", pit, false, file);
    benchmark::DoNotOptimize(pit.data());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ResultPIT)->Apply(Sizes)->Unit(benchmark::kMillisecond);

// python3-hl7 + Jinja2: the mean of its parses and renderings of the same
// text, as it timed them; each iteration is one run of the peer.
void BM_Hl7Jinja2ResultTable(benchmark::State& state) {
  char path[] = "/tmp/qv_result_page_XXXXXX";
  const int fd = ::mkstemp(path);
  if (fd < 0) {
    state.SkipWithError("cannot make the message file");
    return;
  }
  ::close(fd);
  std::ofstream(path, std::ios::binary) << bench::ResultMessage(static_cast<int>(state.range(0)));
  const std::string script = std::string(QV_BENCH_SOURCE_DIR) + "/peers/result_page_jinja.py";
  const std::string times = std::to_string(state.range(0) >= 1000 ? 3 : 100);
  for (auto _ : state) {
    std::string page, err;
    const double seconds = bench::RunPython({script, path, times}, page, err) ? bench::InsideSeconds(err) : -1;
    if (seconds < 0 || page.find("</table>") == std::string::npos) {
      state.SkipWithError(("python3 with python3-hl7 and python3-jinja2 failed: " + err).c_str());
      break;
    }
    state.SetIterationTime(seconds);
  }
  ::unlink(path);
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_Hl7Jinja2ResultTable)->Apply(Sizes)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace qv
