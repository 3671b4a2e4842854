// deps: qv_hl7
// The heap a parsed HL7 v2 message holds over its text, and the peak of
// reading a file, parsing it, reading every value and writing it back, over
// the text: laboratory ORU^R01 and ORM^O01 messages of 1 KB to 10 MB and a
// 5 MB message of 76-byte segments. Every allocation of the process goes
// through the counting operator new below; the figures are the counters
// heap_over_text, peak_over_text and segment_bytes (the heap a segment holds
// besides its text). Quick: each case runs a few times.
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <new>
#include <string>

#include "hl7/hl7_message.h"
#include "hl7_walk.h"

namespace {

std::atomic<size_t> live{0}, peak{0};

void* Counted(void* p) {
  if (!p) throw std::bad_alloc();
  const size_t now = live.fetch_add(malloc_usable_size(p), std::memory_order_relaxed) + malloc_usable_size(p);
  for (size_t seen = peak.load(std::memory_order_relaxed);
       now > seen && !peak.compare_exchange_weak(seen, now, std::memory_order_relaxed);) {
  }
  return p;
}

void Uncount(void* p) {
  if (!p) return;
  live.fetch_sub(malloc_usable_size(p), std::memory_order_relaxed);
  std::free(p);
}

}  // namespace

void* operator new(size_t n) { return Counted(std::malloc(n ? n : 1)); }
void* operator new[](size_t n) { return Counted(std::malloc(n ? n : 1)); }
void operator delete(void* p) noexcept { Uncount(p); }
void operator delete[](void* p) noexcept { Uncount(p); }
void operator delete(void* p, size_t) noexcept { Uncount(p); }
void operator delete[](void* p, size_t) noexcept { Uncount(p); }

namespace {

namespace fs = std::filesystem;
using qv::MakeRef;
using qv::Ref;
using qv::THL7_Message;

const char kHeader[] =
    "MSH|^~\\&|LIS^2.16.840.1.113883.3.72^ISO|CENTRAL LAB|EHR|HOSP|20261227120000||%s|MSG%06d|P|2.5.1\r"
    "PID|1||123456^^^HOSP^MR~987654^^^NATION^NI||Citizen^Jane^Q^^Mrs||19700101|F|||1 Main St^^Town^ST^12345||"
    "555-0100\r"
    "PV1|1|O|LAB^^^CENTRAL||||1234^Smith^John^^^Dr^MD\r";

// A laboratory message of about bytes: ORU^R01 (an order and its results,
// a comment now and then) or ORM^O01 (orders with their requests).
std::string LabMessage(bool results, size_t bytes) {
  char line[512];
  std::snprintf(line, sizeof line, kHeader, results ? "ORU^R01^ORU_R01" : "ORM^O01^ORM_O01", 1);
  std::string t = line;
  for (int i = 1; t.size() < bytes; ++i) {
    if (!results || i % 12 == 1) {
      std::snprintf(line, sizeof line,
                    "ORC|%s|ORD%d^EHR|FIL%d^LAB||CM||||20261227110000|||1234^Smith^John^^^Dr^MD\r"
                    "OBR|%d|ORD%d^EHR|FIL%d^LAB|%d-%d^Panel %d^LN|||20261227110000|||||||20261227113000|"
                    "BLD&Blood&HL70070|1234^Smith^John^^^Dr^MD||||||20261227120000|||F\r",
                    results ? "RE" : "NW", i, i, i, i, i, 24000 + i, i % 10, i);
      t += line;
      if (!results) continue;
    }
    std::snprintf(line, sizeof line, "OBX|%d|NM|%d-%d^Analyte %d^LN||%d.%d|mmol/L^millimole per litre^UCUM|3.5-5.5|%s|||F"
                  "|||20261227115900\r", i, 10000 + i, i % 10, i, i % 9, i % 7, i % 5 ? "N" : "H");
    t += line;
    if (i % 25 == 0) t += "NTE|1|L|Specimen slightly haemolysed; potassium may read high.\r";
  }
  return t;
}

// About 5 MB of segments of 76 bytes, their line break counted.
std::string ShortSegments() {
  std::string t = "MSH|^~\\&|LIS|LAB|EHR|HOSP|20261227120000||ORU^R01|MSG000001|P|2.5.1\r";
  char line[96];
  for (int i = 1; t.size() < (5u << 20); ++i) {
    std::snprintf(line, sizeof line, "OBX|%06d|NM|%06d^Analyte^LN||%06d|mmol/L|3.5-5.5|N|||F|||20261227\r", i,
                  10000 + i % 90000, i);
    t += line;
  }
  return t;
}

// The text of the case: ORU (0), ORM (1) or the short segments (2), of
// about kb kilobytes.
std::string Case(int64_t kind, int64_t kb) {
  return kind == 2 ? ShortSegments() : LabMessage(kind == 0, static_cast<size_t>(kb) << 10);
}

fs::path CaseFile(const std::string& text) {
  const fs::path file = fs::temp_directory_path() / ("qv_hl7_heap_" + std::to_string(::getpid()) + ".hl7");
  std::ofstream(file, std::ios::binary) << text;
  return file;
}

void BM_ParsedHeapOverText(benchmark::State& state) {
  const std::string text = Case(state.range(0), state.range(1));
  const fs::path file = CaseFile(text);
  double held = 0;
  int32_t segments = 0;
  for (auto _ : state) {
    const size_t before = live.load();
    Ref<THL7_Message> m = MakeRef<THL7_Message>();
    m->LoadFromFile(file);
    held = static_cast<double>(live.load() - before);
    segments = m->GetSegmentCount();
  }
  fs::remove(file);
  state.counters["heap_over_text"] = held / static_cast<double>(text.size());
  state.counters["segment_bytes"] = (held - static_cast<double>(text.size())) / segments;
  state.counters["text_bytes"] = static_cast<double>(text.size());
}

void BM_ReadParseWalkWritePeak(benchmark::State& state) {
  const std::string text = Case(state.range(0), state.range(1));
  const fs::path file = CaseFile(text), out = file.string() + ".out";
  double top = 0;
  for (auto _ : state) {
    const size_t before = live.load();
    peak.store(before);
    {
      Ref<THL7_Message> m = MakeRef<THL7_Message>();
      m->LoadFromFile(file);
      benchmark::DoNotOptimize(qv::bench::WalkEveryValue(*m));
      m->SaveToFile(out);
    }
    top = static_cast<double>(peak.load() - before);
  }
  if (fs::file_size(out) != text.size()) state.SkipWithError("the message written differs in length");
  fs::remove(file);
  fs::remove(out);
  state.counters["peak_over_text"] = top / static_cast<double>(text.size());
}

void Cases(benchmark::internal::Benchmark* b) {
  for (int64_t kind : {0, 1})
    for (int64_t kb : {1, 10, 100, 1024, 10240}) b->Args({kind, kb});
  b->Args({2, 5120});
  b->ArgNames({"oru_orm_short", "kb"})->Iterations(2)->Unit(benchmark::kMillisecond);
}
BENCHMARK(BM_ParsedHeapOverText)->Apply(Cases);
BENCHMARK(BM_ReadParseWalkWritePeak)->Apply(Cases);

}  // namespace
