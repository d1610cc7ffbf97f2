// Let It Ride's exact return under its pay table with the best decisions: every three-card
// start, every fourth card and every fifth, enumerated. Prints what the README quotes.
#include <cstdio>
#include <string>

#include "games/poker/RideRules.h"

namespace {

using casino::ride::EvaluatePokerHand;
using casino::ride::RidePayTable;
using casino::ride::SideBetBonusTable;

bool g_wheel = false;  // --wheel: ace to five counted a straight, as in the published figures

int Code(const int* five) {
  int code = EvaluatePokerHand(five);
  if (g_wheel && code == 0) {
    unsigned ranks = 0, suits = 0;
    for (int i = 0; i < 5; ++i) {
      ranks |= 1u << casino::poker::CardRank(five[i]);
      suits |= 1u << casino::poker::CardSuit(five[i]);
    }
    if (ranks == 0x100Fu) code = (suits & (suits - 1)) == 0 ? 8 : 4;
  } else if (g_wheel && code == 5) {
    unsigned ranks = 0;
    for (int i = 0; i < 5; ++i) ranks |= 1u << casino::poker::CardRank(five[i]);
    if (ranks == 0x100Fu) code = 8;
  }
  return code;
}

// The result of one unit riding on a final hand.
int Pay(const int* five) {
  int code = Code(five);
  return code == 0 ? -1 : RidePayTable[code];
}

}  // namespace

int main(int argc, char** argv) {
  g_wheel = argc > 1 && std::string(argv[1]) == "--wheel";
  double total = 0, wagered = 0;
  long starts = 0, ride1 = 0;
  int h[5];
  for (h[0] = 1; h[0] <= 52; ++h[0])
    for (h[1] = h[0] + 1; h[1] <= 52; ++h[1])
      for (h[2] = h[1] + 1; h[2] <= 52; ++h[2]) {
        // E[pay] with three cards known, and the second decision's value per fourth card.
        double sum3 = 0, second = 0, ridden2 = 0;
        int n4 = 0;
        for (h[3] = 1; h[3] <= 52; ++h[3]) {
          if (h[3] == h[0] || h[3] == h[1] || h[3] == h[2]) continue;
          long sum4 = 0;
          int n5 = 0;
          for (h[4] = 1; h[4] <= 52; ++h[4]) {
            if (h[4] == h[0] || h[4] == h[1] || h[4] == h[2] || h[4] == h[3]) continue;
            sum4 += Pay(h);
            ++n5;
          }
          double e4 = double(sum4) / n5;
          sum3 += e4;
          if (e4 > 0) {
            second += e4;
            ridden2 += 1;
          }
          ++n4;
        }
        double e3 = sum3 / n4;  // every fourth card equally likely
        double ev = e3 + second / n4 + (e3 > 0 ? e3 : 0);
        total += ev;
        wagered += 1 + ridden2 / n4 + (e3 > 0 ? 1 : 0);
        ++starts;
        if (e3 > 0) ++ride1;
      }
  std::printf("starts %ld, first bet ridden on %ld\n", starts, ride1);
  std::printf("expected result per hand, in units of one bet: %+.6f\n", total / starts);
  std::printf("return per unit of the three bets placed: %.4f %%\n", 100.0 * (1 + total / starts / 3));
  std::printf("average amount left riding: %.6f units; return on it: %.4f %%\n", wagered / starts,
              100.0 * (1 + total / wagered));
  // The side bet: one dollar, never returned, paid by the final hand alone.
  long counts[casino::ride::kHandCodes] = {};
  casino::poker::ForEveryHand([&](const int* c) { ++counts[Code(c)]; });
  double paid = 0;
  for (int k = 0; k < casino::ride::kHandCodes; ++k) paid += double(counts[k]) * SideBetBonusTable[k];
  std::printf("side bet return: %.4f %%\n", 100.0 * paid / double(casino::poker::kEveryHand));
}
