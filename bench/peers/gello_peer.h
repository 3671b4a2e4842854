// What the GELLO side of the comparison with fhirpath.js shares between its
// whole-process program (qv_gello_cli) and its in-process benchmark
// (gello_bench): the query table, the rule that makes the data, and the
// summary of an answer that both sides print.
#pragma once

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "gello/lang/gello_parser.h"
#include "gello/values/gello_globals.h"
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

// The same data made by the program, as gello_peer.js makes it for
// fhirpath.js: the variables ns and, for "ts", ts, with the types the rule's
// data would have.
class TGelloPeerVariables : public TebInterfacedObject, public IGelloVariables {
 public:
  explicit TGelloPeerVariables(const std::string& data) {
    Ref<IGelloType> numbers = CreateTempGelloType(GelloSequenceType, GelloIntegerType);
    Ref<TOCLSequence> ns = NewOCLSequenceValue();
    ns->SetGelloType(numbers);
    for (int64_t i = 1; i <= 100000; ++i) ns->Add(NewOCLInteger(i));
    Add("ns", numbers, ns);
    if (data != "ts") return;
    Ref<IGelloType> tuple = CreateTempGelloType(GelloTupleType, nullptr);
    const char* names[] = {"id", "code", "value", "unit", "status"};
    const Ref<IGelloType> types[] = {GelloIntegerType, GelloStringType, GelloRealType, GelloStringType,
                                     GelloStringType};
    for (int k = 0; k < 5; ++k) tuple->AddPropertyOfType(names[k], types[k]);
    Ref<IGelloType> tuples = CreateTempGelloType(GelloBagType, tuple);
    Ref<TOCLSequence> ts = NewOCLSequenceValue();
    ts->SetGelloType(tuples);
    const Ref<IOCLAny> codes[] = {NewOCLString("GLU"), NewOCLString("NA"), NewOCLString("K")};
    const Ref<IOCLAny> unit = NewOCLString("mg/dL"), preliminary = NewOCLString("preliminary"),
                       finalText = NewOCLString("final");
    for (int64_t i = 1; i <= 100000; ++i) {
      Ref<TOCLTuple> t(new TOCLTuple());
      t->SetGelloType(tuple);
      t->ReserveParts(5);
      t->AddDistinctPart("id", NewOCLInteger(i));
      t->AddDistinctPart("code", codes[i % 3]);
      t->AddDistinctPart("value", NewOCLReal(static_cast<double>((i * 37) % 1000) * 0.5));
      t->AddDistinctPart("unit", unit);
      t->AddDistinctPart("status", i % 5 == 0 ? preliminary : finalText);
      ts->Add(Ref<IOCLAny>(t.get()));
    }
    Add("ts", tuples, ts);
  }
  int32_t Count() override { return static_cast<int32_t>(names_.size()); }
  Ref<IGelloVariable> GetVariable(int32_t i) override { return variables_[static_cast<size_t>(i)]; }
  std::string GetName(int32_t i) override { return names_[static_cast<size_t>(i)]; }

 private:
  void Add(const std::string& name, const Ref<IGelloType>& type, const Ref<TOCLSequence>& value) {
    names_.push_back(name);
    variables_.push_back(Ref<IGelloVariable>(new TGelloVariable(type, Ref<IOCLAny>(value.get()))));
  }
  std::vector<std::string> names_;
  std::vector<Ref<IGelloVariable>> variables_;
};

// A number of an answer: the number itself, or a tuple's value.
inline double GelloPeerNumber(const Ref<IOCLAny>& v, int32_t& hint) {
  if (IOCLTuple* t = GelloKindCast<IOCLTuple>(v.get())) return GelloPeerNumber(t->GetPartHinted("value", hint), hint);
  if (IOCLReal* r = GelloKindCast<IOCLReal>(v.get())) return r->GetValue();
  return 0;
}

// "true"/"false", a number with four decimals, or for a collection its size,
// the sum of its numbers and their sum weighted by position (1, 2, ...).
inline std::string GelloPeerSummary(const Ref<IOCLAny>& v) {
  char text[160];
  int32_t hint = 0;
  if (!v) return "none";
  if (IOCLCollection* c = GelloKindCast<IOCLCollection>(v.get())) {
    double sum = 0, weighted = 0;
    const int32_t n = c->Count();
    for (int32_t i = 0; i < n; ++i) {
      const double x = GelloPeerNumber(c->GetItem(i), hint);
      sum += x;
      weighted += (i + 1) * x;
    }
    std::snprintf(text, sizeof text, "n=%d sum=%.4f weighted=%.4f", n, sum, weighted);
    return text;
  }
  if (IOCLBoolean* b = GelloKindCast<IOCLBoolean>(v.get())) return b->IsTrue() ? "true" : "false";
  std::snprintf(text, sizeof text, "%.4f", GelloPeerNumber(v, hint));
  return text;
}

}  // namespace qv::bench
