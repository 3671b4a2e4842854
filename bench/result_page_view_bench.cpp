// deps: qv_report_ui qv_processing qv_pki
// The result page of one order group of 100 to 20,000 observations
// (bench/peers/result_page.h) in the result viewer at 800 by 600: the time
// until the first screen is painted, the time until the whole page is laid
// out, and the memory the viewer's document takes at its peak. The first
// screen should not grow with the result; the whole page grows linearly.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QScrollBar>
#include <fstream>
#include <string>

#include "peers/result_page.h"
#include "report/html_page.h"
#include "report/ui/html_view.h"

namespace qv {
namespace {

QApplication& App() {
  static int argc = 1;
  static char name[] = "result_page_view_bench";
  static char* argv[] = {name, nullptr};
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  // Never destroyed: Qt's own globals (the input devices) go at exit after
  // a static application object and would find it gone.
  static QApplication* app = new QApplication(argc, argv);
  return *app;
}

void Sizes(benchmark::internal::Benchmark* b) {
  for (int n : {100, 1000, 10000, 20000}) b->Arg(n);
}

const std::string& Page(int observations) {
  static std::map<int, std::string> pages;
  std::string& page = pages[observations];
  if (page.empty()) {
    bench::InstallResultSigner();
    page = bench::RenderResultPage(bench::ResultMessage(observations));
  }
  return page;
}

// The process's resident memory now and at its peak since the last reset
// (kB, from /proc/self/status); the peak is reset through clear_refs.
long StatusKB(const char* field) {
  std::ifstream in("/proc/self/status");
  for (std::string line; std::getline(in, line);)
    if (line.rfind(field, 0) == 0) return std::stol(line.substr(std::string(field).size()));
  return -1;
}
// Freed memory handed back first, so that the peak is this run's own.
void ResetPeak() {
  malloc_trim(0);
  std::ofstream("/proc/self/clear_refs") << "5";
}

// What the user sees first: the viewport painted once, as the window
// system's first expose paints it.
void PaintScreen(THtmlView& view) {
  QImage image(view.viewport()->size(), QImage::Format_ARGB32_Premultiplied);
  view.viewport()->render(&image);
  benchmark::DoNotOptimize(image.constBits());
}

// Each run on a new viewer, shown at 800 by 600: the page set and painted,
// then `more` (the rest of what is measured); the memory the run took at
// its peak over what the process held before it.
template <class More>
void RunOnAViewer(benchmark::State& state, More more) {
  App();
  const std::string& html = Page(static_cast<int>(state.range(0)));
  long peak = 0;
  double height = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto view = std::make_unique<THtmlView>();
    view->resize(800, 600);
    view->show();
    QApplication::processEvents();
    ResetPeak();
    const long before = StatusKB("VmRSS:");
    state.ResumeTiming();
    view->SetPage(MakeRef<TFixedHTMLPage>(html));
    PaintScreen(*view);
    more(*view);
    state.PauseTiming();
    height = view->document()->documentLayout()->documentSize().height();
    peak = std::max(peak, StatusKB("VmHWM:") - before);
    view.reset();
    state.ResumeTiming();
  }
  state.counters["peak_MB"] = static_cast<double>(peak) / 1024.0;
  state.counters["page_px"] = height;
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_ResultViewFirstScreen(benchmark::State& state) {
  RunOnAViewer(state, [](THtmlView&) {});
}
BENCHMARK(BM_ResultViewFirstScreen)->Apply(Sizes)->Unit(benchmark::kMillisecond)->UseRealTime();

// The whole page: laid out to its end, then scrolled there and painted, as
// for a user who reads to the last row.
void BM_ResultViewWholePage(benchmark::State& state) {
  RunOnAViewer(state, [](THtmlView& view) {
    view.FinishLayout();
    view.verticalScrollBar()->setValue(view.verticalScrollBar()->maximum());
    PaintScreen(view);
  });
}
BENCHMARK(BM_ResultViewWholePage)->Apply(Sizes)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace qv
