// deps: qv_xml
// Loading and saving a 5 MB document of nested elements with attributes:
// MB/s of each. The document is written to a file first, so that other
// readers can be timed on the same bytes.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "util/string_utils.h"
#include "xml_walk.h"
#include "xml/xml_arena.h"
#include "xml/xml_doc.h"
#include "xml/xmllite_reader.h"

namespace {

namespace fs = std::filesystem;

// A file of about 5 MB: records of nested elements with attributes, escaped
// text and some multi-script values.
void AddRecords(qv::TXMLNode* root, int& i, int count) {
      for (int k = 0; k < count; ++k, ++i) {
        qv::TXMLNode* r = root->AddChild("record");
        r->AddIntegerAttribute("id", i);
        r->AddAttribute("type", i % 3 ? "observation" : "evaluation & plan");
        qv::TXMLNode* item = r->AddChild("item");
        item->AddAttribute("code", "at" + std::to_string(1000 + i % 97));
        item->AddChild("text")->SetString("Blood pressure <systolic> reading " + std::to_string(i));
        item->AddChild("value")->SetInteger(i % 180);
        qv::TXMLNode* tr = r->AddChild("translation");
        tr->AddAttribute("language", "ru");
        tr->SetString("Артериальное давление, 血压");
      }
}

const fs::path& BenchFile() {
  static const fs::path path = [] {
    qv::TXMLDoc doc("records");
    qv::TXMLNode* root = doc.GetRoot();
    int i = 0;
    while (doc.GetXML().size() < 5 * 1024 * 1024) AddRecords(root, i, 500);
    const fs::path p = fs::temp_directory_path() / "qv_xml_bench.xml";
    doc.SaveToFile(p);
    return p;
  }();
  return path;
}

// The same records in a file of about mb MB (1, 5 or 25).
const fs::path& SizedFile(int64_t mb) {
  static std::map<int64_t, fs::path> files;
  fs::path& p = files[mb];
  if (p.empty()) {
    qv::TXMLDoc doc("records");
    int i = 0;
    AddRecords(doc.GetRoot(), i, 1000);
    const size_t per = doc.GetXML().size() / 1000;
    AddRecords(doc.GetRoot(), i, static_cast<int>(static_cast<size_t>(mb) * 1024 * 1024 / per) - 1000);
    p = fs::temp_directory_path() / ("qv_xml_bench_" + std::to_string(mb) + "mb.xml");
    doc.SaveToFile(p);
  }
  return p;
}

void BM_Load(benchmark::State& state) {
  const fs::path& p = BenchFile();
  const auto size = static_cast<int64_t>(fs::file_size(p));
  for (auto _ : state) {
    qv::TXMLDoc doc;
    doc.LoadFromFile(p);
    benchmark::DoNotOptimize(doc.GetRoot());
  }
  state.SetBytesProcessed(state.iterations() * size);
  state.counters["file_bytes"] = static_cast<double>(size);
}
BENCHMARK(BM_Load)->Unit(benchmark::kMillisecond);

using qv::bench::WalkAll;

// Loading, then reaching every node, attribute and text through the node
// interface: what a reader of the whole tree pays.
void BM_LoadWalk(benchmark::State& state) {
  const fs::path& p = BenchFile();
  const auto size = static_cast<int64_t>(fs::file_size(p));
  size_t bytes = 0;
  for (auto _ : state) {
    qv::TXMLDoc doc;
    doc.LoadFromFile(p);
    bytes += WalkAll(doc.GetRoot());
  }
  benchmark::DoNotOptimize(bytes);
  state.SetBytesProcessed(state.iterations() * size);
}
BENCHMARK(BM_LoadWalk)->Unit(benchmark::kMillisecond);

void BM_Save(benchmark::State& state) {
  const fs::path& p = BenchFile();
  const auto size = static_cast<int64_t>(fs::file_size(p));
  qv::TXMLDoc doc;
  doc.LoadFromFile(p);
  const fs::path out = fs::temp_directory_path() / "qv_xml_bench_out.xml";
  for (auto _ : state) doc.SaveToFile(out);
  fs::remove(out);
  state.SetBytesProcessed(state.iterations() * size);
}
BENCHMARK(BM_Save)->Unit(benchmark::kMillisecond);

// Freeing a loaded tree alone.
void BM_FreeLoaded(benchmark::State& state) {
  const fs::path& p = BenchFile();
  for (auto _ : state) {
    state.PauseTiming();
    auto doc = std::make_unique<qv::TXMLDoc>();
    doc->LoadFromFile(p);
    state.ResumeTiming();
    doc.reset();
  }
}
// A loaded tree frees in microseconds until its nodes are made, and each
// iteration loads untimed: a fixed count keeps the run short.
BENCHMARK(BM_FreeLoaded)->Unit(benchmark::kMillisecond)->Iterations(10);

// Freeing a loaded tree whose every node has been made.
void BM_FreeWalked(benchmark::State& state) {
  const fs::path& p = BenchFile();
  size_t bytes = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto doc = std::make_unique<qv::TXMLDoc>();
    doc->LoadFromFile(p);
    bytes += WalkAll(doc->GetRoot());
    state.ResumeTiming();
    doc.reset();
  }
  benchmark::DoNotOptimize(bytes);
}
BENCHMARK(BM_FreeWalked)->Unit(benchmark::kMillisecond)->Iterations(10);

// The text of a loaded tree, without the file.
void BM_GetXML(benchmark::State& state) {
  const fs::path& p = BenchFile();
  qv::TXMLDoc doc;
  doc.LoadFromFile(p);
  size_t n = 0;
  for (auto _ : state) n += doc.GetXML().size();
  benchmark::DoNotOptimize(n);
  state.SetBytesProcessed(static_cast<int64_t>(n));
}
BENCHMARK(BM_GetXML)->Unit(benchmark::kMillisecond);

// Building the same records through the node interface, writing them and
// freeing them: what a model's save does.
void BM_BuildWriteFree(benchmark::State& state) {
  size_t n = 0;
  for (auto _ : state) {
    qv::TXMLDoc doc("records");
    int i = 0;
    AddRecords(doc.GetRoot(), i, 25000);
    n += doc.GetXML().size();
  }
  benchmark::DoNotOptimize(n);
  state.SetBytesProcessed(static_cast<int64_t>(n));
}
BENCHMARK(BM_BuildWriteFree)->Unit(benchmark::kMillisecond);

// The same with the nodes cut from an arena open while the tree is built.
void BM_BuildWriteFreeInArena(benchmark::State& state) {
  size_t n = 0;
  for (auto _ : state) {
    std::unique_ptr<qv::TXMLDoc> doc;
    {
      qv::TXMLArena arena;
      doc = std::make_unique<qv::TXMLDoc>("records");
      int i = 0;
      AddRecords(doc->GetRoot(), i, 25000);
    }
    n += doc->GetXML().size();
  }
  benchmark::DoNotOptimize(n);
  state.SetBytesProcessed(static_cast<int64_t>(n));
}
BENCHMARK(BM_BuildWriteFreeInArena)->Unit(benchmark::kMillisecond);

// The scanner alone over the same bytes: how much of a load the engine's
// scanning takes; with kTokens through NextToken, without lexemes (what the
// parse engine reads), else through NextLexeme.
template <bool kTokens>
void ScanXML(benchmark::State& state) {
  const fs::path& p = BenchFile();
  const auto size = static_cast<int64_t>(fs::file_size(p));
  auto table = qv::SSLexTable::CreateFromResource("BIN", "XMLLITELEX");
  const std::string text = qv::FileToString(p.string());
  int64_t n = 0;
  for (auto _ : state) {
    qv::SSLexStringConsumer c(text, true);
    qv::xmlliteLexClass lex(&c, table.get());
    if constexpr (kTokens) {
      qv::SSLexToken t;
      while (lex.NextToken(t)) ++n;
    } else {
      while (qv::SSLexLexemeRef l = lex.NextLexeme()) ++n;
    }
    benchmark::DoNotOptimize(n);
  }
  state.SetBytesProcessed(state.iterations() * size);
  state.counters["lexemes"] = benchmark::Counter(static_cast<double>(n), benchmark::Counter::kIsRate);
}
void BM_ScanOnly(benchmark::State& state) { ScanXML<false>(state); }
BENCHMARK(BM_ScanOnly)->Unit(benchmark::kMillisecond);
void BM_ScanTokens(benchmark::State& state) { ScanXML<true>(state); }
BENCHMARK(BM_ScanTokens)->Unit(benchmark::kMillisecond);

// The same from the file, read in blocks: the refills and the texts of the
// lexemes still held when the buffer moves.
void BM_ScanOnlyFromFile(benchmark::State& state) {
  const fs::path& p = BenchFile();
  const auto size = static_cast<int64_t>(fs::file_size(p));
  auto table = qv::SSLexTable::CreateFromResource("BIN", "XMLLITELEX");
  int64_t n = 0;
  for (auto _ : state) {
    qv::SSLexFileConsumer c(p, true);
    qv::xmlliteLexClass lex(&c, table.get());
    while (qv::SSLexLexemeRef l = lex.NextLexeme()) ++n;
    benchmark::DoNotOptimize(n);
  }
  state.SetBytesProcessed(state.iterations() * size);
  state.counters["lexemes"] = benchmark::Counter(static_cast<double>(n), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ScanOnlyFromFile)->Unit(benchmark::kMillisecond);

}  // namespace

namespace {

// The engine alone: the grammar's tables with reductions that build nothing
// (each hands up the current element as prepared).
class TBareYacc : public qv::SSYacc {
 public:
  using qv::SSYacc::SSYacc;
  qv::SSYaccStackElementRef Reduce(int32_t, int32_t) override { return PreparedCurrent(); }
};

// The same, having said so for every production: no Reduce calls.
class TDeclaredYacc : public TBareYacc {
 public:
  TDeclaredYacc(qv::SSLex* lex, const qv::SSYaccTable* table) : TBareYacc(lex, table) {
    for (int32_t k = 0; k < table->ProductionCount(); ++k) SetPreparedOnly(k);
  }
};

// The same answering CurrentElement(), which makes an element at every
// reduction.
class TCurrentElementYacc : public qv::SSYacc {
 public:
  using qv::SSYacc::SSYacc;
  qv::SSYaccStackElementRef Reduce(int32_t, int32_t) override { return qv::SSYaccStackElementRef(CurrentElement()); }
};

// Parses the file's text with the grammar's tables and the given parser.
template <class TYacc>
void RunEngine(benchmark::State& state, const fs::path& p) {
  auto lexTable = qv::SSLexTable::CreateFromResource("BIN", "XMLLITELEX");
  auto yaccTable = qv::SSYaccTable::CreateFromResource("BIN", "XMLLITEYACC");
  const std::string text = qv::FileToString(p.string());
  for (auto _ : state) {
    qv::SSLexStringConsumer c(text, true);
    qv::xmlliteLexClass lex(&c, lexTable.get());
    TYacc yacc(&lex, yaccTable.get());
    benchmark::DoNotOptimize(yacc.Parse());
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size()));
}

void BM_EngineOnly(benchmark::State& state) { RunEngine<TBareYacc>(state, BenchFile()); }
BENCHMARK(BM_EngineOnly)->Unit(benchmark::kMillisecond);

void BM_EngineOnlyCurrentElement(benchmark::State& state) { RunEngine<TCurrentElementYacc>(state, BenchFile()); }
BENCHMARK(BM_EngineOnlyCurrentElement)->Unit(benchmark::kMillisecond);

void BM_EngineOnlyNoReduceCalls(benchmark::State& state) { RunEngine<TDeclaredYacc>(state, BenchFile()); }
BENCHMARK(BM_EngineOnlyNoReduceCalls)->Unit(benchmark::kMillisecond);

void BM_LoadFromString(benchmark::State& state) {
  const fs::path& p = BenchFile();
  const std::string text = qv::FileToString(p.string());
  for (auto _ : state) {
    qv::TXMLDoc doc;
    doc.LoadFromString(text);
    benchmark::DoNotOptimize(doc.GetRoot());
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_LoadFromString)->Unit(benchmark::kMillisecond);

// Cost against size: 1, 5 and 25 MB.
void BM_LoadSized(benchmark::State& state) {
  const fs::path& p = SizedFile(state.range(0));
  for (auto _ : state) {
    qv::TXMLDoc doc;
    doc.LoadFromFile(p);
    benchmark::DoNotOptimize(doc.GetRoot());
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(fs::file_size(p)));
}
BENCHMARK(BM_LoadSized)->Arg(1)->Arg(5)->Arg(25)->Unit(benchmark::kMillisecond);

void BM_EngineOnlySized(benchmark::State& state) { RunEngine<TBareYacc>(state, SizedFile(state.range(0))); }
BENCHMARK(BM_EngineOnlySized)->Arg(1)->Arg(5)->Arg(25)->Unit(benchmark::kMillisecond);

}  // namespace
