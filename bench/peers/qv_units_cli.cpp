// The library's side of the whole-process units comparison run by
// bench/peers/run_peers.sh, doing what the UCUM script does:
//   qv_units_cli convert PAIRS N   N conversions, cycling through the pairs,
//                                  each from unit names to a number
//   qv_units_cli intern N          N distinct products of base units, made
//                                  and interned
// It prints the sum of the results so the work cannot be skipped and the
// two sides can be compared.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "gello/values/gello_measure.h"

namespace {

struct TPair {
  std::string from, to;
};

std::vector<TPair> ReadPairs(const char* file) {
  std::vector<TPair> pairs;
  std::ifstream in(file);
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    const size_t a = line.find('\t'), b = line.find('\t', a + 1);
    if (a == std::string::npos || b == std::string::npos) continue;
    pairs.push_back({line.substr(0, a), line.substr(a + 1, b - a - 1)});
  }
  return pairs;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 4 && std::strcmp(argv[1], "convert") == 0) {
    const std::vector<TPair> pairs = ReadPairs(argv[2]);
    const long n = std::atol(argv[3]);
    if (pairs.empty()) return 2;
    double sum = 0;
    // Pair i % pairs and value 1 + i % 100, counted without dividing.
    size_t pair = 0;
    int value = 0;
    for (long i = 0; i < n; ++i) {
      const TPair& p = pairs[pair];
      sum += qv::MakeMeasure(p.from, 1.0 + value)->Convert(qv::FindUnit(p.to))->GetValue();
      if (++pair == pairs.size()) pair = 0;
      if (++value == 100) value = 0;
    }
    std::printf("%.6g\n", sum);
    return 0;
  }
  if (argc == 3 && std::strcmp(argv[1], "intern") == 0) {
    const long n = std::atol(argv[2]);
    const char* bases[] = {"m", "s", "kg", "A"};
    std::vector<qv::Ref<qv::TGelloMeasureUnits>> units;
    for (const char* b : bases) units.push_back(qv::FindUnit(b));
    double sum = 0;
    for (long i = 0; i < n; ++i) {
      // Exponents 1..10 of each base unit, a distinct product for each i < 10^4.
      long k = i;
      qv::Ref<qv::TGelloMeasureUnits> product = units[0]->PowerUnits(static_cast<int>(k % 10) + 1);
      for (size_t u = 1; u < units.size(); ++u) {
        k /= 10;
        product = product->MultiplyUnits(units[u]->PowerUnits(static_cast<int>(k % 10) + 1));
      }
      sum += qv::InternUnits(product)->GetScale();
    }
    std::printf("%.6g\n", sum);
    return 0;
  }
  std::fprintf(stderr, "usage: qv_units_cli convert PAIRS N | intern N\n");
  return 2;
}
