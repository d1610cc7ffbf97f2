// The slot machines' exact return on free spins: machine 0 over every three symbols with the
// weights (also as the 15-bit generator draws them), machines 1 and 2 over their categories.
#include <cstdio>

#include "games/slots/SlotsRules.h"

namespace {
using namespace casino::slots;

// The control caps a free win at 27 coins; cap 0 leaves it out.
double Machine0(const double* p, int bet = 1, int cap = 0) {
  double r = 0;
  for (int a = 0; a < kSymbols; ++a)
    for (int b = 0; b < kSymbols; ++b)
      for (int c = 0; c < kSymbols; ++c) {
        int reels[3] = {a, b, c};
        double coins = double(bet) * Machine0Pays(reels);
        r += p[a] * p[b] * p[c] * (cap && coins > cap ? cap : coins) / bet;
      }
  return r;
}
}  // namespace

int main() {
  std::printf("machine 0, by the weights: %.4f %%\n", 100 * Machine0(SymbolWeights));
  double drawn[kSymbols] = {};
  for (int r = 0; r <= 32767; ++r) drawn[DrawSymbol([&] { return r; })] += 1.0 / 32768;
  std::printf("machine 0, as the generator draws: %.4f %%\n", 100 * Machine0(drawn));
  for (int bet = 1; bet <= 3; ++bet)
    std::printf("machine 0, %d coin%s, wins capped at 27 coins: %.4f %%\n", bet, bet > 1 ? "s" : "",
                100 * Machine0(drawn, bet, 27));
  for (int machine : {1, 2})
    for (int bet = 1; bet <= 3; ++bet) {
      double r = 0, capped = 0;
      for (int c = 0; c < kCategories; ++c) {
        Spin s;
        s.category = c;
        double coins = double(FreeGamePayout(machine, s, bet, 25)) / 25.0;
        r += CategoryOdds[machine][c] * coins / bet;
        capped += CategoryOdds[machine][c] * (coins > 27 ? 27 : coins) / bet;
      }
      std::printf("machine %d, %d coin%s: %.4f %%; wins capped at 27 coins: %.4f %%\n", machine, bet,
                  bet > 1 ? "s" : "", 100 * r, 100 * capped);
    }
}
