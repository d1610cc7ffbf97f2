// The slot machines' free spins and their pay.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "games/slots/SlotsRules.h"
#include "platform/base/Random.h"

using namespace casino::slots;

namespace {
constexpr int X = kBlank;

// Generator values in order, then the last one again.
struct Sequence {
  std::vector<int> values;
  size_t next = 0;
  int operator()() { return values[std::min(next++, values.size() - 1)]; }
};

int Count(const Spin& s, int symbol) { return (s.reels[0] == symbol) + (s.reels[1] == symbol) + (s.reels[2] == symbol); }
bool AllOf(const Spin& s, int lo, int hi, int except = -1) {
  for (int r : s.reels)
    if (r != except && (r < lo || r > hi)) return false;
  return true;
}

// The category a layout shows, read from the machines' tables; -1 for no paying combination.
int Shows(int machine, const Spin& s) {
  const int* r = s.reels;
  bool same = r[0] == r[1] && r[1] == r[2];
  int fives = Count(s, 5), zeros = Count(s, 0), fours = Count(s, 4);
  if (machine == 1) {
    if (same && r[0] <= 4) return r[0];
    if (same && r[0] == 5) return 6;
    if (fours == 1 && AllOf(s, 0, 3, 4)) return 5;
    if (fives == 2 && AllOf(s, 0, 3, 5)) return 7;
    if (fives == 1 && AllOf(s, 0, 3, 5)) return 8;
    return -1;
  }
  if (same && r[0] <= 3) return r[0];
  if (same && r[0] == 4) return 5;
  if (same && r[0] == 5) return 6;
  if (zeros == 2 && AllOf(s, 0, 4)) return 4;
  if (fives == 2 && AllOf(s, 0, 4, 5)) return 7;
  if (fives == 1 && AllOf(s, 0, 4, 5) && zeros < 2) return 8;
  return -1;
}
}  // namespace

TEST(SlotsRules, MachineZeroPays) {
  struct { int a, b, c, pays; } cases[] = {
      {0, 0, 0, 800}, {1, 1, 1, 200}, {2, 2, 2, 80}, {3, 3, 3, 40}, {4, 4, 4, 20}, {5, 5, 5, 20},
      {2, 3, 4, 10},  {4, 4, 2, 10},  {3, 2, 2, 10}, {5, 6, 5, 5},  {5, 5, 0, 5},  {6, 6, 5, 2},
      {5, 2, 3, 2},   {0, 0, 1, 0},   {X, X, X, 0},  {2, 3, X, 0},  {1, 0, 0, 0},
  };
  for (auto c : cases) {
    int reels[3] = {c.a, c.b, c.c};
    EXPECT_EQ(Machine0Pays(reels), c.pays) << c.a << c.b << c.c;
  }
}

TEST(SlotsRules, PaysInCents) {
  Spin one11;
  one11.reels[0] = one11.reels[1] = one11.reels[2] = 1;
  EXPECT_EQ(FreeGamePayout(0, one11, 2, 100), 40000);  // 2 × 100 × 200
  struct { int machine, category, bet, coin; long long cents; } cases[] = {
      {1, 0, 3, 25, 62500},  {1, 0, 2, 25, 25000},   {1, 0, 1, 100, 50000},  {1, 0, 3, 500, 1250000},
      {2, 0, 2, 500, 2500000}, {2, 0, 1, 500, 1000000}, {2, 0, 3, 25, 375000}, {2, 0, 1, 25, 50000},
      {1, 6, 1, 25, 150},    {1, 5, 1, 25, 125},     // 6 coins per coin above 5
      {1, 8, 3, 100, 600},   {2, 4, 1, 25, 625},     {2, 1, 2, 100, 10000},  {1, 9, 3, 500, 0},
      {2, 9, 1, 25, 0},      {1, -1, 1, 25, 0},      {2, 10, 1, 25, 0},
  };
  for (auto c : cases) {
    Spin s;
    s.category = c.category;
    EXPECT_EQ(FreeGamePayout(c.machine, s, c.bet, c.coin), c.cents) << c.machine << "/" << c.category << " " << c.bet;
  }
  EXPECT_EQ(FreeGamePayout(3, one11, 1, 25), 0);
  EXPECT_EQ(FreeGamePayout(0, one11, 2000000000, 500), 2000000000LL * 500 * 200);  // no overflow
}

TEST(SlotsRules, DrawsAndSymbolWeights) {
  struct { int r, symbol; } symbols[] = {{0, 0}, {3276, 0}, {3277, 1}, {32767, X}, {32766, X}, {9830, 2},
                                        {13500, 3}, {20000, 4}, {22000, 5}, {26000, X}};
  for (auto c : symbols) EXPECT_EQ(DrawSymbol([&] { return c.r; }), c.symbol) << c.r;
  EXPECT_EQ(Draw(3, [] { return 32767; }), 2);
  EXPECT_EQ(Draw(3, [] { return 10922; }), 0);
  EXPECT_EQ(Draw(3, [] { return 10923; }), 1);
  // Over every generator value, each symbol as often as its weight says (to one value).
  int counts[kSymbols] = {};
  for (int r = 0; r <= 32767; ++r) ++counts[DrawSymbol([&] { return r; })];
  for (int s = 0; s < kSymbols; ++s) EXPECT_LE(std::fabs(counts[s] - SymbolWeights[s] * 32767), 1.5) << s;
}

TEST(SlotsRules, CategoriesByTheirOddsOverEveryGeneratorValue) {
  for (int machine : {1, 2}) {
    int counts[kCategories] = {};
    for (int r = 0; r <= 32767; ++r) {
      Sequence seq{{r, 0}};
      ++counts[FreeGameSpin(machine, std::ref(seq))->category];
    }
    for (int c = 0; c < kCategories; ++c)
      EXPECT_LE(std::fabs(counts[c] - CategoryOdds[machine][c] * 32768), 1.5) << machine << "/" << c;
  }
}

// The category tables as a whole: odds summing to 1 and what they pay back per coin bet
// (machine 2's two 0s alone, 0.04 at 25 coins, return the whole bet).
TEST(SlotsRules, CategoryMachinesReturns) {
  struct { int machine, bet; double permille; } cases[] = {
      {1, 1, 900.0}, {1, 2, 900.0}, {1, 3, 933.3}, {2, 1, 1800.0}, {2, 2, 1812.5}, {2, 3, 1875.0}};
  for (auto c : cases) {
    double sum = 0, paid = 0;
    for (int k = 0; k < kCategories; ++k) {
      Spin s;
      s.category = k;
      sum += CategoryOdds[c.machine][k];
      paid += CategoryOdds[c.machine][k] * double(FreeGamePayout(c.machine, s, c.bet, 100)) / (100.0 * c.bet);
    }
    EXPECT_NEAR(sum, 1.0, 1e-12) << c.machine;
    EXPECT_NEAR(1000 * paid, c.permille, 0.1) << c.machine << " " << c.bet;
  }
}

TEST(SlotsRules, EveryLayoutShowsItsCategory) {
  for (int machine : {1, 2})
    for (int category = 0; category < kCategories; ++category)
      for (unsigned seed = 1; seed <= 400; ++seed) {
        platform::base::srand(seed);
        Spin s = LayOutCategory(machine, category, [] { return platform::base::rand(); });
        ASSERT_EQ(s.category, category);
        if (category == kNoWin) {
          ASSERT_EQ(Shows(machine, s), -1) << machine << ": " << s.reels[0] << s.reels[1] << s.reels[2];
          ASSERT_LE(Count(s, X), 1);
          ASSERT_FALSE(s.reels[0] == s.reels[1] && s.reels[1] == s.reels[2]);
        } else {
          ASSERT_EQ(Shows(machine, s), category) << machine << ": " << s.reels[0] << s.reels[1] << s.reels[2];
        }
      }
}

TEST(SlotsRules, TheChosenReelAndTheRedrawRules) {
  // Machine 2, category 8 with the second reel chosen and both others drawn 0: reel 1 becomes 1.
  Sequence eight{{16384, 0, 0}};
  Spin s = LayOutCategory(2, 8, std::ref(eight));
  EXPECT_EQ(s.reels[0], 1);
  EXPECT_EQ(s.reels[1], 5);
  EXPECT_EQ(s.reels[2], 0);
  // Machine 2, no win: 0 0 gives reel 2 a 1; reel 3's 0 becomes 1 beside a 0, then 0 1 1 stands.
  Sequence nowin{{0, 0, 0}};
  s = LayOutCategory(2, kNoWin, std::ref(nowin));
  EXPECT_EQ(s.reels[0], 0);
  EXPECT_EQ(s.reels[1], 1);
  EXPECT_EQ(s.reels[2], 1);
  // Machine 1, no win: blank blank draws reel 2 again; blank 2 then reel 3 blank is drawn again.
  Sequence blanks{{32767, 32767, 13108, 32767, 0}};
  s = LayOutCategory(1, kNoWin, std::ref(blanks));
  EXPECT_EQ(s.reels[0], X);
  EXPECT_EQ(s.reels[1], 2);
  EXPECT_EQ(s.reels[2], 0);
  // A generator stuck on the blank still ends with a losing layout.
  for (int machine : {1, 2}) {
    s = *FreeGameSpin(machine, [] { return 32767; });
    EXPECT_EQ(s.category, kNoWin);
    EXPECT_EQ(Shows(machine, s), -1);
    EXPECT_LE(Count(s, X), 1);
  }
}

TEST(SlotsRules, MachineTypesOutsideTheThreeAreRefused) {
  for (int machine : {-1, 3, 100}) EXPECT_FALSE(FreeGameSpin(machine, [] { return 0; }).has_value());
  Sequence zero{{0}};
  Spin s = *FreeGameSpin(0, std::ref(zero));
  EXPECT_EQ(s.reels[0], 0);
  EXPECT_EQ(s.category, -1);
}
