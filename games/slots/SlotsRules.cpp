/*
 * Draws the outcome of a free spin and prices it. FreeGameSpin either draws three symbols or picks
 * a category that LayOutCategory turns into reels, with NoWin for the losing ones; FreeGamePayout
 * then reads the same Spin. The random numbers come from the generator passed in, so the order of
 * the draws is part of the result: moving one changes the spin a given sequence gives.
 */
#include "games/slots/SlotsRules.h"

#include "platform/base/Random.h"
#include "platform/base/Time.h"

namespace casino::slots {

const double SymbolWeights[kSymbols] = {0.1, 0.15, 0.1025, 0.07, 0.2, 0.1, 0.2775};

// Rows 1 and 2 each add up to 1, the last entry being the losing share; a changed entry needs a
// matching change elsewhere in its row.
const double CategoryOdds[kMachines][kCategories] = {
    {},
    {0.0001, 0.00067, 0.002, 0.005, 0.01, 0.02, 0.021278, 0.031917, 0.06383, 0.845205},
    {0.000025, 0.00134, 0.0025, 0.00333, 0.04, 0.005, 0.01277, 0.02554, 0.06385, 0.845645},
};

namespace {

// The mask keeps the value within 0 to kRandMax whatever the generator returns, which keeps Draw
// below n.
int Rand(const Rand15& rand15) { return rand15() & platform::base::kRandMax; }

// A redraw that the rules repeat until its condition clears; a generator that never clears it
// cannot hang the spin: after this many draws the first value that does is taken.
constexpr int kRedraws = 1000;

template <class Ok>
int DrawUntil(int n, int blankAs, const Rand15& rand15, Ok ok) {
  // The top number of the range stands for the blank, and the test sees the symbol after this
  // change, not the number drawn.
  auto symbol = [&](int d) { return d == blankAs ? kBlank : d; };
  for (int i = 0; i < kRedraws; ++i) {
    int s = symbol(Draw(n, rand15));
    if (ok(s)) return s;
  }
  for (int d = 0; d < n; ++d)
    if (ok(symbol(d))) return symbol(d);
  return symbol(0);
}

bool TwoBlank(int a, int b, int c) { return (a == kBlank) + (b == kBlank) + (c == kBlank) >= 2; }

// Machine 1 shows 0, 1, 2, 3 and the blank; machine 2 also 4.
Spin NoWin(int machine, const Rand15& rand15) {
  Spin s;
  s.category = kNoWin;
  // Machine 1 draws 0 to 4 with 4 as the blank; machine 2 draws 0 to 5 with 5 as the blank.
  int n = machine == 1 ? 5 : 6, blankAs = n - 1;
  int* r = s.reels;
  r[0] = DrawUntil(n, blankAs, rand15, [](int) { return true; });
  r[1] = DrawUntil(n, blankAs, rand15, [&](int v) {
    if (machine == 2 && v == 0 && r[0] == 0) return true;  // becomes 1 below
    return !(v == kBlank && r[0] == kBlank);
  });
  // Two 0s are the layout of category 4 on machine 2, so a losing spin may not show them.
  if (machine == 2 && r[1] == 0 && r[0] == 0) r[1] = 1;
  auto fix3 = [&](int v) { return machine == 2 && v == 0 && (r[0] == 0 || r[1] == 0) ? 1 : v; };
  // The test looks at the symbol after fix3, but DrawUntil returns it unchanged, so fix3 is
  // applied again to the result.
  r[2] = fix3(DrawUntil(n, blankAs, rand15, [&](int v) {
    v = fix3(v);
    return !(v == r[0] && v == r[1]) && !TwoBlank(r[0], r[1], v);
  }));
  return s;
}

}  // namespace

// With n = 5 the largest value gives 32767 * 5 / 32768 = 4, so n itself is not reached.
int Draw(int n, const Rand15& rand15) { return Rand(rand15) * n / (platform::base::kRandMax + 1); }

int DrawSymbol(const Rand15& rand15) {
  double u = Rand(rand15) / double(platform::base::kRandMax), sum = 0;
  for (int s = 0; s < kSymbols; ++s) {
    sum += SymbolWeights[s];
    if (sum > u) return s;
  }
  return kBlank;  // u = 1.0, or a running sum a rounding short of it
}

Spin LayOutCategory(int machine, int category, const Rand15& rand15) {
  // A category or machine outside the table falls back to a losing layout, that of machine 2
  // unless the machine is 1.
  if (category == kNoWin || !IsMachine(machine) || machine == 0 || category < 0 || category > kNoWin)
    return NoWin(machine == 1 ? 1 : 2, rand15);
  Spin s;
  s.category = category;
  int which = Draw(3, rand15);
  int* r = s.reels;
  auto others = [&](auto value) {
    for (int i = 0; i < 3; ++i)
      if (i != which) r[i] = value();
  };
  auto all = [&](int v) { r[0] = r[1] = r[2] = v; };
  if (machine == 1) {
    switch (category) {
      // The others stop at 3, so the 4 stays the only one.
      case 5: r[which] = 4; others([&] { return Draw(4, rand15); }); break;
      case 6: all(5); break;
      case 7: r[which] = Draw(4, rand15); others([] { return 5; }); break;
      case 8: r[which] = 5; others([&] { return Draw(4, rand15); }); break;
      default: all(category); break;  // 0 to 4
    }
    return s;
  }
  switch (category) {
    case 4: {
      int x = Draw(5, rand15);
      // A 0 here would make three 0s, which is category 0; it becomes 1, so 1 comes up twice as
      // often as 2, 3 or 4.
      r[which] = x == 0 ? 1 : x;
      others([] { return 0; });
      break;
    }
    case 5: all(4); break;
    case 6: all(5); break;
    case 7: r[which] = Draw(5, rand15); others([] { return 5; }); break;
    case 8: {
      r[which] = 5;
      others([&] { return Draw(5, rand15); });
      // Both others 0 would read as two 0s: one of them becomes 1.
      const int change[3] = {2, 0, 1};
      // The table names the reel before the 5, going round: with the 5 on reel 0, the layout 5, 0,
      // 0 becomes 5, 0, 1.
      if (r[(which + 1) % 3] == 0 && r[(which + 2) % 3] == 0) r[change[which]] = 1;
      break;
    }
    default: all(category); break;  // 0 to 3
  }
  return s;
}

std::optional<Spin> FreeGameSpin(int machine, const Rand15& rand15) {
  if (!IsMachine(machine)) return std::nullopt;
  if (machine == 0) {
    Spin s;
    for (int& r : s.reels) r = DrawSymbol(rand15);
    return s;
  }
  double u = Rand(rand15) / double(platform::base::kRandMax + 1), sum = 0;
  // Stays a loss if rounding leaves the running sum at or below u. On machine 1, u = 0.05 lies
  // between 0.03777 and 0.059048 and gives category 6.
  int category = kNoWin;
  for (int c = 0; c < kCategories; ++c) {
    sum += CategoryOdds[machine][c];
    if (sum > u) {
      category = c;
      break;
    }
  }
  return LayOutCategory(machine, category, rand15);
}

int Machine0Pays(const int reels[3]) {
  int a = reels[0], b = reels[1], c = reels[2];
  int pays = 0;
  static const int triple[6] = {800, 200, 80, 40, 20, 20};
  if (a == b && b == c && a >= 0 && a <= 5) pays = triple[a];
  auto mid = [](int s) { return s >= 2 && s <= 4; };
  if (mid(a) && mid(b) && mid(c) && !(a == b && b == c)) pays = 10;
  // Three 5s match neither test below and keep their triple pay of 20.
  int fives = (a == 5) + (b == 5) + (c == 5);
  if (fives == 2) pays = 5;
  if (fives == 1) pays = 2;
  return pays;
}

long long FreeGamePayout(int machine, const Spin& spin, int bet, int coinValueCents) {
  if (!IsMachine(machine)) return 0;
  long long betCents = static_cast<long long>(bet) * coinValueCents;
  if (machine == 0) return betCents * Machine0Pays(spin.reels);
  // The pay table is in cents per quarter bet: two coins of 100 cents are 8 quarters, so category
  // 8 pays 50 * 8 = 400 cents.
  long long q = betCents / 25;
  static const long long perQuarter[3][kCategories] = {
      {},
      {12500, 2500, 1250, 500, 250, 125, 150, 100, 50, 0},
      {50000, 1250, 1000, 750, 625, 500, 250, 125, 50, 0},
  };
  int c = spin.category;
  if (c < 0 || c >= kCategories) return 0;
  // The top line pays more at a full bet: three quarters give 62500 * 3 / 3 = 62500 cents, not 3 *
  // 12500. Multiplying first keeps the division exact.
  if (c == 0 && machine == 1 && bet == 3) return 62500 * q / 3;
  if (c == 0 && machine == 2 && bet == 3) return 375000 * q / 3;
  if (c == 0 && machine == 2 && bet == 2) return 125000 * q / 2;
  return perQuarter[machine][c] * q;
}

Rand15 SeededRand() {
  platform::base::srand(unsigned(platform::base::Time()));
  return [] { return platform::base::rand(); };
}

}  // namespace casino::slots
