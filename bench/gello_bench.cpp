// deps: qv_gello_lang
// GELLO text: compiling a long generated rule, a collection query over
// 100,000 numbers (parse and run, as one rule run does), and the queries of
// the comparison with fhirpath.js (peers/gello_queries.txt), each run over
// data made once by the rule's first statements (BM_Peer/NAME).
#include <benchmark/benchmark.h>

#include <exception>
#include <string>

#include "gello/lang/gello_parser.h"
#include "peers/gello_peer.h"

namespace {

std::string LongRule(int lines) {
  std::string text;
  for (int i = 1; i < lines; ++i)
    text += "let v" + std::to_string(i) + " = " + std::to_string(i) + " * 2 + (" + std::to_string(i) +
            " mod 7) - 1 > 3 and 'a' + 'b' = 'ab'\n";
  text += "Sequence{1, 2, 3}->select(e | e > 1)->size() = 2\n";
  return text;
}

void BM_CompileRule5000Lines(benchmark::State& state) {
  const std::string text = LongRule(5000);
  for (auto _ : state) {
    qv::Ref<qv::TGelloParser> p = qv::NewGelloParserObject();
    p->Parse(text);
    benchmark::DoNotOptimize(p->GetGelloYacc()->GetProgram().get());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_CompileRule5000Lines)->Unit(benchmark::kMillisecond);

// 100,000 "let vN = N" lines, compiled: every let looks its name up in one
// scope of all the earlier ones.
void BM_Compile100000Lets(benchmark::State& state) {
  std::string text;
  for (int i = 0; i < 100000; ++i) text += "let v" + std::to_string(i) + " = " + std::to_string(i) + "\n";
  for (auto _ : state) {
    qv::Ref<qv::TGelloParser> p = qv::NewGelloParserObject();
    p->Parse(text);
    benchmark::DoNotOptimize(p->GetGelloYacc()->GetProgram().get());
  }
}
BENCHMARK(BM_Compile100000Lets)->Unit(benchmark::kMillisecond);

// "if true then " a million times: refused as nested too deeply.
void BM_RefuseAMillionOpenIfs(benchmark::State& state) {
  std::string text;
  for (int i = 0; i < 1000000; ++i) text += "if true then ";
  for (auto _ : state) {
    qv::Ref<qv::TGelloParser> p = qv::NewGelloParserObject();
    try {
      p->Parse(text);
      state.SkipWithError("accepted");
    } catch (const std::exception&) {
    }
  }
}
BENCHMARK(BM_RefuseAMillionOpenIfs)->Unit(benchmark::kMillisecond);

void BM_QueryOver100000(benchmark::State& state) {
  const std::string text = "Sequence{1..100000}->select(e | e mod 3 = 0)->collect(e | e * 2)->sum()";
  for (auto _ : state) {
    qv::Ref<qv::TGelloParser> p = qv::NewGelloParserObject();
    p->Parse(text);
    qv::Ref<qv::IOCLAny> r;
    p->Run(r);
    benchmark::DoNotOptimize(r.get());
  }
}
BENCHMARK(BM_QueryOver100000)->Unit(benchmark::kMillisecond);

// The rule makes its data and answers once; each round runs its last
// statement, the query, again over the same data.
void BM_Peer(benchmark::State& state, const qv::bench::TGelloPeerQuery& q) {
  qv::Ref<qv::TGelloParser> p = qv::NewGelloParserObject();
  p->Parse(qv::bench::GelloPeerData(q.data) + q.gello);
  qv::Ref<qv::IOCLAny> r;
  p->Run(r);
  qv::Ref<qv::IGelloStatements> program = p->GetGelloYacc()->GetProgram();
  qv::Ref<qv::IGelloStatement> query = program->GetStatement(program->Count() - 1);
  for (auto _ : state) {
    query->Execute(r);
    benchmark::DoNotOptimize(r.get());
  }
  state.SetLabel(qv::bench::GelloPeerSummary(r));
}

const int peerQueries = [] {
  for (const qv::bench::TGelloPeerQuery& q : qv::bench::ReadGelloPeerQueries(QV_PEERS_DIR "/gello_queries.txt"))
    benchmark::RegisterBenchmark(("BM_Peer/" + q.name).c_str(), BM_Peer, q)->Unit(benchmark::kMillisecond);
  return 0;
}();

}  // namespace
