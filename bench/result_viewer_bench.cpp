// deps: qv_report_ui
// The result viewer over hostile HTML observations (numbers Qt's table
// layout loops on, deep tables, hidden and floating elements, dropped
// scripts): the observation cleaned as the result page cleans it, in the
// page's own table, laid out by the viewer; rich text with a format change
// every few characters measured as the result page measures it; and an RTF
// observation or template imported into a rich-text editor on the screen.
#include <benchmark/benchmark.h>

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextLayout>
#include <string>

#include "../tests/report/html_test_pages.h"
#include "report/html_page.h"
#include "report/obx_html_line_kinds.h"
#include "report/ui/html_view.h"
#include "report/ui/rtf_document_importer.h"

namespace qv {
namespace {

QApplication& App() {
  static int argc = 1;
  static char name[] = "result_viewer_bench";
  static char* argv[] = {name, nullptr};
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  static QApplication app(argc, argv);
  return app;
}

using test::Repeated;
const std::string& Observation(int64_t kind) {
  static const std::string inputs[] = {
      "<table cellspacing=\"NaN\"><tr><td>x</td></tr></table>",
      Repeated("<table><tr><td>", 20) + "x" + Repeated("</td></tr></table>", 20),
      Repeated("<table><tr><td>", 3000) + "x",
      "<div style=\"display:none\">x",
      Repeated("<div class=\"window\">x</div>", 20000),
      Repeated("<script></script>", 20000),
  };
  return inputs[kind];
}

void BM_ViewerLaysOutAHostileObservation(benchmark::State& state) {
  App();
  THtmlView view;
  view.resize(800, 600);
  const std::string& html = Observation(state.range(0));
  for (auto _ : state) {
    const std::string page = "<table width=\"600\"><tr><td colspan=\"5\">" + SanitiseReportHTML(html) +
                             "</td></tr><tr><td>K</td><td>6.9</td></tr></table><p>Legend</p>";
    view.SetPage(MakeRef<TFixedHTMLPage>(page));
    benchmark::DoNotOptimize(view.document()->documentLayout()->documentSize());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(html.size()));
}
// 0 NaN spacing, 1 twenty nested tables, 2 three thousand, 3 hidden and
// unclosed, 4 twenty thousand windows, 5 twenty thousand scripts.
BENCHMARK(BM_ViewerLaysOutAHostileObservation)->DenseRange(0, 5)->Unit(benchmark::kMillisecond);

void BM_RichTextHeightWithManyFormatChanges(benchmark::State& state) {
  App();
  const std::string rtf = "{\\rtf1 " + Repeated("a\\b b\\b0 ", static_cast<int>(state.range(0))) + "}";
  for (auto _ : state) benchmark::DoNotOptimize(RTFDocumentHeight(rtf, 700));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(rtf.size()));
}
BENCHMARK(BM_RichTextHeightWithManyFormatChanges)->Arg(2500)->Arg(10000)->Unit(benchmark::kMillisecond);

// One paragraph of plain, bold, italic and bold italic in turn, of about
// the size asked: with blanks between the words, or none (one "word" Qt can
// break only where it wraps anywhere).
std::string OneParagraph(size_t bytes, bool blanks) {
  static const char* const words[] = {"plain words here ", "\\b bold words\\b0  ", "\\i italic words\\i0  ",
                                      "\\b\\i both at once\\b0\\i0  "};
  static const char* const joined[] = {"plain", "\\b bold\\b0 ", "\\i italic\\i0 ", "\\b\\i both\\b0\\i0 "};
  std::string rtf = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}\\f0\\fs20 ";
  for (size_t i = 0; rtf.size() < bytes; ++i) rtf += (blanks ? words : joined)[i % 4];
  rtf += "\\par}";
  return rtf;
}

// Imported into an editor on the screen and laid out until it painted.
void BM_RTFImportIntoTheShownEditor(benchmark::State& state) {
  App();
  const std::string rtf = OneParagraph(static_cast<size_t>(state.range(0)) * 1024, state.range(1) != 0);
  QTextEdit edit;
  edit.resize(700, 500);
  edit.show();
  QApplication::processEvents();
  for (auto _ : state) {
    TRTFDocumentImporter().Import(rtf, *edit.document());
    edit.repaint();
    QApplication::processEvents();
    QTextDocument& doc = *edit.document();
    benchmark::DoNotOptimize(doc.documentLayout()->blockBoundingRect(doc.lastBlock()).bottom());
  }
  state.counters["lines"] = edit.document()->firstBlock().layout()->lineCount();
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(rtf.size()));
}
// Sizes in KB; 1: blanks between the words, 0: none.
BENCHMARK(BM_RTFImportIntoTheShownEditor)->ArgsProduct({{22, 90, 360}, {1, 0}})->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace qv
