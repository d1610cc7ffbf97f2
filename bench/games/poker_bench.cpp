// The poker evaluator over every five-card hand of the deck; the count of each class is
// printed once. Target: over 50 million hands a second on one core.
#include <benchmark/benchmark.h>

#include <cstdio>

#include "games/poker/PokerHand.h"
#include "games/poker/RideRules.h"

namespace {

using casino::poker::HandClass;
constexpr long kHands = casino::poker::kEveryHand;

void BM_ShapeOfEveryHand(benchmark::State& state) {
  long counts[casino::poker::kHandClasses] = {};
  for (auto _ : state) {
    casino::poker::ForEveryHand([&](const int* c) { ++counts[int(casino::poker::ShapeOf(c).hand)]; });
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kHands);
  static bool printed = false;
  if (!printed) {
    printed = true;
    static const char* names[] = {"high card", "pair", "two pairs", "three of a kind", "straight", "flush",
                                  "full house", "four of a kind", "straight flush", "royal flush"};
    for (int k = 0; k < casino::poker::kHandClasses; ++k)
      std::printf("%-16s %8ld\n", names[k], counts[k] / long(state.iterations()));
  }
}
BENCHMARK(BM_ShapeOfEveryHand)->Unit(benchmark::kMillisecond);

void BM_LetItRideCodeOfEveryHand(benchmark::State& state) {
  long sum = 0;
  for (auto _ : state) {
    casino::poker::ForEveryHand([&](const int* c) { sum += casino::ride::EvaluatePokerHand(c); });
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * kHands);
}
BENCHMARK(BM_LetItRideCodeOfEveryHand)->Unit(benchmark::kMillisecond);

}  // namespace


// The enumeration's own cost, to set the figures above against.
void BM_EnumerationAlone(benchmark::State& state) {
  long sum = 0;
  for (auto _ : state) {
    casino::poker::ForEveryHand([&](const int* c) { sum += c[4] ^ c[2]; });
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * kHands);
}
BENCHMARK(BM_EnumerationAlone)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
