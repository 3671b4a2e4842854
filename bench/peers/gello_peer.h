// What the GELLO side of the comparison with fhirpath.js shares between its
// whole-process program (qv_gello_cli) and its in-process benchmark
// (gello_bench): the query table, the rule that makes the data, and the
// summary of an answer that both sides print.
#pragma once

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "gello/values/ocl_collection.h"
#include "gello/values/ocl_number.h"
#include "gello/values/ocl_string.h"
#include "gello/values/ocl_tuple.h"

namespace qv::bench {

struct TGelloPeerQuery {
  std::string name, data, kind, gello, fhirpath;
};

// The lines of gello_queries.txt.
inline std::vector<TGelloPeerQuery> ReadGelloPeerQueries(const std::string& file) {
  std::vector<TGelloPeerQuery> queries;
  std::ifstream in(file);
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::vector<std::string> f;
    for (size_t at = 0;;) {
      const size_t tab = line.find('\t', at);
      f.push_back(line.substr(at, tab == std::string::npos ? std::string::npos : tab - at));
      if (tab == std::string::npos) break;
      at = tab + 1;
    }
    if (f.size() == 5) queries.push_back({f[0], f[1], f[2], f[3], f[4]});
  }
  return queries;
}

// The rule's first lines, making the data a query reads: ns, the numbers
// 1..100000, and for "ts" also a tuple of observation-like fields for each
// (gello_peer.js makes the same values).
inline std::string GelloPeerData(const std::string& data) {
  std::string text = "let ns = Sequence{1..100000}\n";
  if (data == "ts")
    text +=
        "let ts = ns->collect(i | Tuple{id = i, code = if i mod 3 = 0 then 'GLU' else if i mod 3 = 1 then 'NA' "
        "else 'K' endif endif, value = ((i * 37) mod 1000) * 0.5, unit = 'mg/dL', status = if i mod 5 = 0 then "
        "'preliminary' else 'final' endif})\n";
  return text;
}

// A number of an answer: the number itself, or a tuple's value.
inline double GelloPeerNumber(const Ref<IOCLAny>& v) {
  if (auto* t = dynamic_cast<IOCLTuple*>(v.get())) return GelloPeerNumber(t->GetPart("value"));
  if (auto* r = dynamic_cast<IOCLReal*>(v.get())) return r->GetValue();
  return 0;
}

// "true"/"false", a number with four decimals, or for a collection its size,
// the sum of its numbers and their sum weighted by position (1, 2, ...).
inline std::string GelloPeerSummary(const Ref<IOCLAny>& v) {
  char text[160];
  if (!v) return "none";
  if (auto* c = dynamic_cast<IOCLCollection*>(v.get())) {
    double sum = 0, weighted = 0;
    const int32_t n = c->Count();
    for (int32_t i = 0; i < n; ++i) {
      const double x = GelloPeerNumber(c->GetItem(i));
      sum += x;
      weighted += (i + 1) * x;
    }
    std::snprintf(text, sizeof text, "n=%d sum=%.4f weighted=%.4f", n, sum, weighted);
    return text;
  }
  if (auto* b = dynamic_cast<IOCLBoolean*>(v.get())) return b->IsTrue() ? "true" : "false";
  std::snprintf(text, sizeof text, "%.4f", GelloPeerNumber(v));
  return text;
}

}  // namespace qv::bench
