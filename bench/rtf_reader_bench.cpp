// deps: qv_report
// Reading a rich-text report of about a megabyte once (paragraphs, bold,
// escapes, a font table), and laying out a table of 500 rows of four cells
// of which one wraps over several lines.
#include <benchmark/benchmark.h>

#include <string>

#include "report/rtf_reader.h"
#include "report/rtf_table.h"

namespace {

// Times two separate things: parsing one generated report with a reader that does nothing but add
// up the sizes of the text pieces handed to it, and rendering a table that is rebuilt with the
// clock stopped. The byte sum and the output length go to DoNotOptimize, which keeps the measured
// work from being dropped as unused.
class TCountingReader : public qv::TebRTFReader {
 public:
  int64_t Bytes = 0;

 protected:
  void DoText(const std::string& text, int32_t kind) override { Bytes += static_cast<int64_t>(text.size()); }
};

std::string Report() {
  std::string rtf = "{\\rtf1\\ansi{\\fonttbl{\\f0\\fswiss Arial;}{\\f1\\froman Times New Roman;}}\\pard ";
  // The size is tested before each append, so the text ends a little past 1 MiB; the throughput
  // therefore uses rtf.size().
  while (rtf.size() < (1u << 20))
    rtf += "{\\b Haemoglobin}\\tab 140 g/L\\tab (130 - 180)\\par Caf\\'e9 noir, pr\\'e9sent\\'e9 "
           "\\ldblquote normal\\rdblquote\\emdash no change since the last report of the patient.\\par\r\n";
  return rtf + "}";
}

void BM_RTFReaderReport(benchmark::State& State) {
  const std::string rtf = Report();
  for (auto _ : State) {
    // A new reader for each pass starts Bytes at zero again.
    TCountingReader r;
    r.Parse(rtf);
    benchmark::DoNotOptimize(r.Bytes);
  }
  State.SetBytesProcessed(int64_t(State.iterations()) * int64_t(rtf.size()));
}
BENCHMARK(BM_RTFReaderReport)->Unit(benchmark::kMillisecond);

void BM_RTFTableLayout(benchmark::State& State) {
  for (auto _ : State) {
    State.PauseTiming();
    qv::TRTFTable table(80);
    for (int row = 0; row < 500; ++row) {
      // "row" goes between rows and "cell" between cells: 499 and 1,500 control words for 500 rows
      // of four.
      if (row) table.HandleControlWord("row", "");
      table.AddText("Full blood count", 0);
      table.HandleControlWord("cell", "");
      table.AddText("Haemoglobin within the reference range, unchanged since the previous sample; "
                    "white cells and platelets normal, no film comment.", 0);
      table.HandleControlWord("cell", "");
      table.AddText("140", 0);
      table.HandleControlWord("cell", "");
      table.AddText("g/L", 0);
    }
    qv::TStringBuffer out(4096, 4096);
    qv::TRTFSectionList list;
    State.ResumeTiming();
    table.Render(out, list, 0);
    benchmark::DoNotOptimize(out.Length());
  }
}
BENCHMARK(BM_RTFTableLayout)->Unit(benchmark::kMillisecond);

}  // namespace
