// deps: qv_parser qv_calcgrammar
// Scanning and parsing 10 MB of the test grammar: lexemes per second and MB/s.
#include <benchmark/benchmark.h>

#include <string>

#include "parser/calc/calc_grammar.h"

namespace {

// Built on the first call and shared afterwards. Only whole 63-byte lines are added, so the text
// ends on a complete statement: 166,441 lines make 10,485,783 bytes, 23 past the limit and within
// the reserved size.
const std::string& Input() {
  static const std::string text = [] {
    const std::string line = "12 + x * (3.5 - sum(1, 2, y)) / 4; /* note */ -7 * max (a, 2);\n";
    std::string t;
    t.reserve(10 * 1024 * 1024 + line.size());
    while (t.size() < 10 * 1024 * 1024) t += line;
    return t;
  }();
  return text;
}

// Every token of the input: with kTokens through NextToken, without lexemes
// where the scanner can do without (what the parse engine reads), else
// through NextLexeme.
template <bool kTokens>
void Scan(benchmark::State& state) {
  // Loaded once, outside the timed loop. The scanner gets a bare pointer to it, so the table has
  // to outlive every lex below.
  auto table = qv::SSLexTable::CreateFromResource("BIN", "CALCLEX");
  int64_t lexemes = 0;
  for (auto _ : state) {
    // A new consumer and scanner each pass, to start again at the beginning of the text.
    qv::SSLexStringConsumer c(Input());
    qv::TCalcLex lex(&c, table.get());
    if constexpr (kTokens) {
      qv::SSLexToken t;
      while (lex.NextToken(t)) ++lexemes;
    } else {
      while (qv::SSLexLexemeRef l = lex.NextLexeme()) ++lexemes;
    }
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(Input().size()));
  // The count runs over all passes; kIsRate divides it by the elapsed time, giving lexemes per
  // second.
  state.counters["lexemes"] = benchmark::Counter(static_cast<double>(lexemes), benchmark::Counter::kIsRate);
}
void BM_Scan(benchmark::State& state) { Scan<false>(state); }
BENCHMARK(BM_Scan)->Unit(benchmark::kMillisecond);
void BM_ScanTokens(benchmark::State& state) { Scan<true>(state); }
BENCHMARK(BM_ScanTokens)->Unit(benchmark::kMillisecond);

// Parse drives the scanner itself, so lexemes are counted through the OnToken hook rather than in
// a loop here. The consumer, scanner and parser are declared in that order because each is handed
// a pointer to the one before.
void BM_ScanAndParse(benchmark::State& state) {
  auto lexTable = qv::SSLexTable::CreateFromResource("BIN", "CALCLEX");
  auto yaccTable = qv::SSYaccTable::CreateFromResource("BIN", "CALCYACC");
  int64_t lexemes = 0;
  for (auto _ : state) {
    qv::SSLexStringConsumer c(Input());
    qv::TCalcLex lex(&c, lexTable.get());
    lex.OnToken = [&](qv::SSLexLexeme&) { ++lexemes; };
    qv::TCalcYacc yacc(&lex, yaccTable.get());
    // Parse returns true on failure.
    if (yacc.Parse()) state.SkipWithError("parse failed");
    benchmark::DoNotOptimize(yacc.Results.size());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(Input().size()));
  state.counters["lexemes"] = benchmark::Counter(static_cast<double>(lexemes), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ScanAndParse)->Unit(benchmark::kMillisecond);

}  // namespace
