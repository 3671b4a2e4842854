// deps: qv_report
// Tag templates against Jinja2 (Debian's python3-jinja2) on the same page:
// a result table of 300 rows (bench/peers/result_table.h), rendered 1,000
// times per iteration by each. Jinja2's figure is the time of its 1,000
// renderings alone, measured inside its own process; its output must equal
// ours. The whole-process comparison is bench/peers/run_report_table.sh.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "peers/python_peer.h"
#include "peers/result_table.h"

namespace {

constexpr int kRenders = 1000;

const std::vector<qv::bench::TResultRow>& Rows() {
  static const auto rows = qv::bench::ResultRows();
  return rows;
}

std::string OurPage() {
  qv::bench::TResultTablePage page(Rows());
  return page.Render();
}

void BM_TagTemplateResultTable(benchmark::State& state) {
  qv::bench::TResultTablePage page(Rows());
  size_t bytes = 0;
  for (auto _ : state)
    for (int i = 0; i < kRenders; ++i) {
      std::string out = page.Render();
      bytes += out.size();
      benchmark::DoNotOptimize(out.data());
    }
  state.SetBytesProcessed(static_cast<int64_t>(bytes));
  state.counters["renders"] = benchmark::Counter(static_cast<double>(state.iterations() * kRenders));
}
BENCHMARK(BM_TagTemplateResultTable)->Unit(benchmark::kMillisecond);

void BM_Jinja2ResultTable(benchmark::State& state) {
  char rows[] = "/tmp/qv_report_bench_XXXXXX";
  const int fd = ::mkstemp(rows);
  if (fd < 0) {
    state.SkipWithError("cannot make the rows file");
    return;
  }
  ::close(fd);
  qv::bench::WriteResultRows(Rows(), rows);
  const std::string script = std::string(QV_BENCH_SOURCE_DIR) + "/peers/result_table_jinja.py";
  const std::string times = std::to_string(kRenders);
  const std::string expected = OurPage();
  for (auto _ : state) {
    std::string page, err;
    const double seconds =
        qv::bench::RunPython({script, rows, times}, page, err) ? qv::bench::InsideSeconds(err) : -1;
    if (seconds < 0) {
      state.SkipWithError(("python3 with python3-jinja2 failed: " + err).c_str());
      break;
    }
    if (page != expected) {
      state.SkipWithError("Jinja2's page differs from the tag template's");
      break;
    }
    state.SetIterationTime(seconds);
  }
  ::unlink(rows);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kRenders * expected.size()));
}
BENCHMARK(BM_Jinja2ResultTable)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace
