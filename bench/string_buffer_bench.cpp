// deps: qv_util
// Appending ten million short pieces: the string buffer against a std::string
// reserved up front.
#include <benchmark/benchmark.h>

#include <string>
#include <string_view>

#include "util/string_buffer.h"

namespace {

constexpr int Pieces = 10'000'000;
constexpr std::string_view Piece = "PID|1|";  // a short field of message text

void BM_TStringBuffer(benchmark::State& State) {
  const auto Size = static_cast<int32_t>(State.range(0));
  for (auto _ : State) {
    qv::TStringBuffer B(Size, Size);
    for (int I = 0; I < Pieces; ++I) B.Append(Piece);
    benchmark::DoNotOptimize(B.GetText().data());
    State.counters["grows"] = B.GetGrowCount();
  }
  State.SetBytesProcessed(int64_t(State.iterations()) * Pieces * int64_t(Piece.size()));
}
// Initial size and growth step: the JSON writer's 256, a typical 4096, one MiB.
BENCHMARK(BM_TStringBuffer)->Arg(256)->Arg(4096)->Arg(1 << 20)->Unit(benchmark::kMillisecond);

void BM_StdStringReserve(benchmark::State& State) {
  for (auto _ : State) {
    std::string S;
    S.reserve(size_t(Pieces) * Piece.size());
    for (int I = 0; I < Pieces; ++I) S.append(Piece);
    benchmark::DoNotOptimize(S.data());
  }
  State.SetBytesProcessed(int64_t(State.iterations()) * Pieces * int64_t(Piece.size()));
}
BENCHMARK(BM_StdStringReserve)->Unit(benchmark::kMillisecond);

}  // namespace
