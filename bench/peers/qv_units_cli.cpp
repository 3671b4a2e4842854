// The library's side of the whole-process units comparison run by
// bench/peers/run_peers.sh, doing what the UCUM script does:
//   qv_units_cli convert PAIRS N   N conversions, cycling through the pairs,
//                                  each from unit names to a number
//   qv_units_cli parse TEXTS N     N unit texts read, cycling through the
//                                  texts of TEXTS (unit_texts.txt)
// It prints what the UCUM script prints, so that the work cannot be skipped
// and the two sides can be compared.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <fstream>
#include <string>
#include <vector>

#include "gello/values/gello_measure.h"

namespace {

struct TRow {
  std::vector<std::string> f;
};

// The tab-separated lines of a table, with at least four fields each.
std::vector<TRow> ReadRows(const char* file) {
  std::vector<TRow> rows;
  std::ifstream in(file);
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    TRow r;
    for (size_t at = 0;;) {
      const size_t tab = line.find('\t', at);
      r.f.push_back(line.substr(at, tab == std::string::npos ? std::string::npos : tab - at));
      if (tab == std::string::npos) break;
      at = tab + 1;
    }
    if (r.f.size() >= 4) rows.push_back(std::move(r));
  }
  return rows;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 4 && std::strcmp(argv[1], "convert") == 0) {
    std::vector<std::pair<std::string, std::string>> pairs;
    for (const TRow& r : ReadRows(argv[2])) pairs.emplace_back(r.f[0], r.f[1]);
    const long n = std::atol(argv[3]);
    if (pairs.empty()) return 2;
    double sum = 0;
    // Pair i % pairs and value 1 + i % 100, counted without dividing.
    size_t pair = 0;
    int value = 0;
    for (long i = 0; i < n; ++i) {
      const auto& p = pairs[pair];
      sum += qv::MakeMeasure(p.first, 1.0 + value)->Convert(qv::FindUnit(p.second))->GetValue();
      if (++pair == pairs.size()) pair = 0;
      if (++value == 100) value = 0;
    }
    std::printf("%.6g\n", sum);
    return 0;
  }
  if (argc == 4 && std::strcmp(argv[1], "parse") == 0) {
    std::vector<std::string> texts, checks;
    for (const TRow& r : ReadRows(argv[2])) {
      texts.push_back(r.f[0]);
      checks.push_back(r.f[2]);
    }
    const long n = std::atol(argv[3]);
    if (texts.empty()) return 2;
    long valid = 0;
    size_t at = 0;
    for (long i = 0; i < n; ++i) {
      try {
        if (qv::ReadUnitText(texts[at])) ++valid;
      } catch (const std::exception&) {
      }
      if (++at == texts.size()) at = 0;
    }
    // 1 of each text in its check unit, as the UCUM script reports.
    double check = 0;
    for (size_t t = 0; t < texts.size(); ++t)
      check += qv::MakeRef<qv::TGelloMeasure>(qv::ReadUnitText(texts[t]), 1.0)->Convert(qv::ReadUnitText(checks[t]))->GetValue();
    std::printf("valid=%ld check=%.6g\n", valid, check);
    return 0;
  }
  std::fprintf(stderr, "usage: qv_units_cli convert PAIRS N | parse TEXTS N\n");
  return 2;
}
