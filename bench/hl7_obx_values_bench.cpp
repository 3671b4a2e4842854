// deps: qv_hl7types
// Reading every OBX-5 value of a generated 5 MB ORU^R01 (12,000 OBX
// segments of numeric, string, coded and free-text values, two or three
// values each) through the typed segment class, beside the raw cursor walk
// over the same values. Values per second.
#include <benchmark/benchmark.h>

#include <string>

#include "hl7/hl7_message.h"
#include "hl7types/hl7_segment_classes.h"

namespace {

using qv::MakeRef;
using qv::Ref;
using qv::THL7_Message;

// Generates the message on the first call and keeps it for both benchmarks, so they read identical
// values.
const std::string& ResultMessage() {
  static const std::string text = [] {
    const char* const types[] = {"NM", "ST", "CE", "FT"};
    std::string t;
    t.reserve(5'300'000);
    t += "MSH|^~\\&|LAB|HOSP|EHR|HOSP|20240101120000||ORU^R01|MSG1|P|2.3.1\r";
    t += "PID|1||123456^^^HOSP^MR||Doe^Jane||19700101|F\r";
    t += "OBR|1|ORD1|FIL1|24331-1^Lipid panel^LN|||20240101110000\r";
    for (int i = 1; i <= 12000; ++i) {
      const std::string n = std::to_string(i);
      // Types rotate with i: segment 1 is ST, 2 is CE, 3 is FT and 4 is NM.
      const std::string type = types[i % 4];
      std::string values;
      // Odd segments get three values and even ones two, so ST and FT come with three, NM and CE
      // with two. That makes 6,000 * 3 + 6,000 * 2 = 30,000 values in the message.
      const int count = 2 + i % 2;
      for (int v = 0; v < count; ++v) {
        if (v) values += "~";
        // Segment 4, for example, gets 28.0~29.1: 4 * 7 + 0 with the decimal 0, then 4 * 7 + 1
        // with the decimal 1.
        if (type == "NM") values += std::to_string(i * 7 + v) + "." + std::to_string(v);
        else if (type == "CE") values += "C" + n + "-" + std::to_string(v) + "^Coded value " + n + "^LN^L" + n + "^Local^L";
        else if (type == "FT") values += "Free \\T\\ text " + n + " line " + std::to_string(v) + "\\.br\\continued";
        else values += "String value " + n + "/" + std::to_string(v) + " reported as measured";
      }
      t += "OBX|" + n + "|" + type + "|" + std::to_string(10000 + i) + "^Observation " + n + "^LN||" + values +
           "|mg/dL^milligram per deciliter^UCUM|70-99|N~H|||F|||20240101120000|LAB^Central laboratory^L|"
           "1234^Smith^John^^^Dr^MD|||||||Central laboratory^L^^^^CLIA&2.16.840.1.113883.4.7&ISO^XX^^^01D0000000|"
           "100 Lab Way^^Town^ST^12345^USA^B|Specimen received in good condition; no interference noted at all\r";
    }
    return t;
  }();
  return text;
}

Ref<THL7_Message> Parsed() {
  Ref<THL7_Message> m = MakeRef<THL7_Message>();
  m->SetMessageString(ResultMessage());
  return m;
}

// Every value as its type's object: simple types as text, coded values as
// identifier and text.
void BM_TypedOBXValues(benchmark::State& state) {
  Ref<THL7_Message> m = Parsed();
  // One segment object serves the whole benchmark and is pointed at each OBX in turn by
  // SetSegmentIndex, so its creation is not part of the time.
  Ref<qv::THL7OBX> obx = qv::NewSegment<qv::THL7OBX>(m);
  int64_t values = 0;
  size_t bytes = 0;
  for (auto _ : state) {
    for (int s = 0, n = m->GetSegmentCount(); s < n; ++s) {
      if (m->GetSegmentName(s) != "OBX") continue;
      obx->SetSegmentIndex(s);
      for (int i = 0, count = obx->GetObservation_ValueCount(); i < count; ++i) {
        Ref<qv::IInterface> v = obx->GetObservationValue(i);
        // The coded type is tried first and the simple types after it. A value that supports
        // neither would add no bytes but still be counted.
        if (auto ce = qv::Supports<qv::IHL7CE>(v)) bytes += ce->GetIdentifier().size() + ce->GetText().size();
        else if (auto simple = qv::Supports<qv::IHL7SimpleTypes>(v)) bytes += simple->GetSimpleTypeValue().size();
        ++values;
      }
    }
  }
  // Using the sum keeps the compiler from dropping the reads that feed it.
  benchmark::DoNotOptimize(bytes);
  // The count already covers all rounds, so it isn't multiplied by the iterations.
  state.SetItemsProcessed(values);
  state.counters["values/s"] = benchmark::Counter(static_cast<double>(values), benchmark::Counter::kIsRate);
  state.counters["MB"] = static_cast<double>(ResultMessage().size()) / 1e6;
}
BENCHMARK(BM_TypedOBXValues)->Unit(benchmark::kMillisecond);

// The same values through the message cursor: OBX-5, each repetition's
// components read as text.
void BM_RawCursorOBXValues(benchmark::State& state) {
  Ref<THL7_Message> m = Parsed();
  int64_t values = 0;
  size_t bytes = 0;
  for (auto _ : state) {
    for (int s = 0, n = m->GetSegmentCount(); s < n; ++s) {
      if (m->GetSegmentName(s) != "OBX") continue;
      // The cursor is set from the outside in: segment, then field 5, then repetition 0, so that
      // the count asked for next is that of the field's repetitions.
      m->SetSegmentIndex(s);
      m->ResetCursor();
      m->SetField(5);
      m->SetRepetition(0);
      // Repetitions and components are numbered from 1 here, with 0 set before asking for a count,
      // while GetObservationValue above is indexed from 0.
      for (int r = 1, reps = m->GetRepetitionCount(); r <= reps; ++r) {
        m->SetRepetition(r);
        m->SetComponent(0);
        // At least one component is read, even where the count comes back as 0.
        const int comps = std::max(m->GetComponentCount(), 1);
        // Stops at two components, to match the identifier and text that the typed benchmark takes
        // from a coded value.
        for (int c = 1; c <= std::min(comps, 2); ++c) {
          // The whole position below the segment is set again before each read, so no read depends
          // on where the previous one left the cursor.
          m->SetField(5);
          m->SetRepetition(r);
          m->SetComponent(c);
          m->SetSubComponent(0);
          bytes += m->GetText().size();
        }
        // Counted once for a repetition, not for a component, as in the typed benchmark, so the
        // two rates can be compared directly.
        ++values;
      }
    }
  }
  benchmark::DoNotOptimize(bytes);
  state.SetItemsProcessed(values);
  state.counters["values/s"] = benchmark::Counter(static_cast<double>(values), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_RawCursorOBXValues)->Unit(benchmark::kMillisecond);

}  // namespace
