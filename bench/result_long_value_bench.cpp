// deps: qv_report_ui qv_processing qv_pki
// A result whose numeric line carries a long abnormal-flags field (OBX-8 of
// N repetitions) and whose ST line carries a value of N words: the result
// page rendered and laid out by the viewer, at N = 800 and 8,000. A table
// cell holds a bounded text, so the cost follows N.
#include <benchmark/benchmark.h>

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <string>

#include "peers/result_page.h"
#include "report/html_page.h"
#include "report/ui/html_view.h"

namespace qv {
namespace {

QApplication& App() {
  static int argc = 1;
  static char name[] = "result_long_value_bench";
  static char* argv[] = {name, nullptr};
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  static QApplication app(argc, argv);
  return app;
}

std::string LongValueResult(int n) {
  std::string flags = "H", words = "word";
  for (int i = 1; i < n; ++i) {
    flags += "~H";
    words += " word";
  }
  return "MSH|^~\\&|LAB|LABFAC|EHR|CLINIC|20240105101500||ORU^R01|MSG1|P|2.3.1\r"
         "PID|1||S1^^^CLINIC^SR||Patient^Jane||19800215|F\r"
         "OBR|1|P1|F1^LAB|CHEM^Chemistry|||202401041030||||||||||||||||||F\r"
         "OBX|1|NM|2951-2^Sodium^LN||140|mmol/L|135-145|" + flags + "|||F\r"
         "OBX|2|ST|8251-1^Comment^LN||" + words + "||||||F\r";
}

void BM_ResultPageWithALongCellValue(benchmark::State& state) {
  App();
  bench::InstallResultSigner();
  THtmlView view;
  view.resize(800, 600);
  view.show();
  const std::string text = LongValueResult(static_cast<int>(state.range(0)));
  size_t bytes = 0;
  for (auto _ : state) {
    const std::string page = bench::RenderResultPage(text);
    bytes = page.size();
    view.SetPage(MakeRef<TFixedHTMLPage>(page));
    benchmark::DoNotOptimize(view.document()->documentLayout()->documentSize());
  }
  state.counters["page_bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_ResultPageWithALongCellValue)->Arg(1600)->Arg(16000)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
}  // namespace qv
