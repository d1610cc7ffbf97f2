// Keno's exact return for each bet type and number of marks: the catches among the marks of 20
// balls drawn from 80 follow the hypergeometric law; Top/Bottom counts the balls in 1 to 40.
#include <cstdio>

#include "games/keno/KenoRules.h"

namespace {

using namespace casino::keno;

double Choose(int n, int k) {
  if (k < 0 || k > n) return 0;
  double r = 1;
  for (int i = 1; i <= k; ++i) r = r * (n - k + i) / i;
  return r;
}

// The chance of c catches among s marks.
double Catch(int s, int c) { return Choose(s, c) * Choose(kNumbers - s, kDrawnBalls - c) / Choose(kNumbers, kDrawnBalls); }

double Return(int betType, int s) {
  double r = 0;
  for (int c = 0; c <= s; ++c) r += Catch(s, c) * Multiplier(betType, s, c, 0, 0) / 100.0;
  return r;
}

// The server pays the table's return rounded down to whole quarters (its smallest chip).
double ServerReturn(int betType, int s, long long stake) {
  double r = 0;
  for (int c = 0; c <= s; ++c) {
    long long back = FreeGamePayout(betType, s, c, 0, 0, stake);
    r += Catch(s, c) * double(back - back % 25);
  }
  return r / double(stake);
}

double TopBottom(long long stake) {  // stake 0: the tables' exact multipliers
  double tb = 0;
  for (int top = 0; top <= kDrawnBalls; ++top) {
    double p = Choose(40, top) * Choose(40, kDrawnBalls - top) / Choose(kNumbers, kDrawnBalls);
    if (!stake) {
      tb += p * Multiplier(kTopBottom, 0, 0, top, kDrawnBalls - top) / 100.0;
      continue;
    }
    long long back = FreeGamePayout(kTopBottom, 0, 0, top, kDrawnBalls - top, stake);
    tb += p * double(back - back % 25) / double(stake);
  }
  return tb;
}

}  // namespace

int main() {
  std::printf("marks   Bet        High Roller  Bet Against  Catch All\n");
  for (int s = 1; s <= kMaxSpots; ++s) {
    std::printf("%5d  %8.4f %%  %8.4f %%", s, 100 * Return(kBet, s), 100 * Return(kHighRoller, s));
    if (BetTypeAllowed(kBetAgainst, s)) std::printf("   %8.4f %%", 100 * Return(kBetAgainst, s));
    else std::printf("           -");
    if (BetTypeAllowed(kCatchAll, s)) std::printf("   %8.4f %%", 100 * Return(kCatchAll, s));
    std::printf("\n");
  }
  std::printf("Top/Bottom: %.4f %%\n", 100 * TopBottom(0));
  for (long long stake : {25LL, 100LL}) {
    std::printf("\nthe server's draws at a stake of %lld cents (returns in whole quarters)\n", stake);
    std::printf("marks   Bet        High Roller  Bet Against  Catch All\n");
    for (int s = 1; s <= kMaxSpots; ++s) {
      std::printf("%5d  %8.4f %%  %8.4f %%", s, 100 * ServerReturn(kBet, s, stake), 100 * ServerReturn(kHighRoller, s, stake));
      if (BetTypeAllowed(kBetAgainst, s)) std::printf("   %8.4f %%", 100 * ServerReturn(kBetAgainst, s, stake));
      else std::printf("           -");
      if (BetTypeAllowed(kCatchAll, s)) std::printf("   %8.4f %%", 100 * ServerReturn(kCatchAll, s, stake));
      std::printf("\n");
    }
    std::printf("Top/Bottom: %.4f %%\n", 100 * TopBottom(stake));
  }
}
