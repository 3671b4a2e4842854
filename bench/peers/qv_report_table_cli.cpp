// The library's side of the whole-process comparison with Jinja2
// (bench/peers/run_report_table.sh):
//   qv_report_table_cli ROWS.tsv TIMES   renders the result table TIMES times
//                                        and prints the last rendering
//   qv_report_table_cli --rows ROWS.tsv  writes the rows both sides read
#include <cstdio>
#include <cstdlib>
#include <string>

#include "result_table.h"

int main(int argc, char** argv) {
  if (argc == 3 && std::string(argv[1]) == "--rows") {
    qv::bench::WriteResultRows(qv::bench::ResultRows(), argv[2]);
    return 0;
  }
  if (argc != 3) {
    std::fprintf(stderr, "usage: qv_report_table_cli ROWS.tsv TIMES | --rows ROWS.tsv\n");
    return 2;
  }
  const auto rows = qv::bench::ReadResultRows(argv[1]);
  qv::bench::TResultTablePage page(rows);
  const int times = std::atoi(argv[2]);
  std::string out;
  for (int i = 0; i < times; ++i) out = page.Render();
  std::fwrite(out.data(), 1, out.size(), stdout);
  return 0;
}
