// The coin machines' shared logic: kinds read back from the settings, the LED meters, drops
// of coins onto the machine, the chip labels and the count-up, each as a table.
#include <gtest/gtest.h>

#include "games/coinmachine/CoinMachine.h"

namespace casino::coinmachine {
namespace {

// A known user's setting decides alone: when it is absent or out of range the kind is 0, even if
// the installation's is valid. Without a user the installation's counts and the user's is ignored,
// so {2, 1, false} gives 1.
TEST(CoinMachine, KindsAreRangeCheckedWhereverTheyAreRead) {
  struct Case {
    std::optional<int> user, install;
    bool haveUser;
    int kind;
  } cases[] = {
      {2, 1, true, 2},        {2, 1, false, 1},      {std::nullopt, 1, true, 0}, {3, 1, true, 0},
      {-1, 2, true, 0},       {1, 7, false, 0},      {std::nullopt, std::nullopt, false, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(SavedKind(c.user, c.install, c.haveUser), c.kind);
  EXPECT_EQ(CoinValue(0), 25);
  EXPECT_EQ(CoinValue(1), 100);
  EXPECT_EQ(CoinValue(2), 500);
  EXPECT_FALSE(ValidKind(3));
}

// ':' stands for a blank digit. Zero and negative values light no digit although the value itself
// is kept, so -3 reads back as -3 and shows "::::".
TEST(CoinMachine, MetersCapTheirValueAndShowBlanksForNothing) {
  struct Case {
    int digits;
    long long set;
    int value;
    const char* text;
  } sets[] = {{4, 10000, 9999, "9999"}, {4, 0, 0, "::::"}, {4, -3, -3, "::::"}, {4, 42, 42, "::42"},
              {2, 5, 5, ":5"},        {2, 120, 99, "99"},  {4, 7599, 7599, "7599"}};
  for (const Case& c : sets) {
    CoinMeter m(c.digits);
    EXPECT_EQ(m.SetValue(c.set), c.value) << c.set;
    EXPECT_EQ(m.Text(), c.text) << c.set;
  }
  CoinMeter m(4);
  m.SetValue(9990);
  // SetValue returns the value stored, AddValue the change made: 9990 can only rise to 9999, so 9
  // of the 20 are added.
  EXPECT_EQ(m.AddValue(20), 9) << "only what fits is added";
  m.SetValue(2);
  EXPECT_EQ(m.AddValue(-5), -5) << "no lower cap";
  EXPECT_EQ(m.GetValue(), -3);
  EXPECT_EQ(m.Text(), "::::");
}

// Amounts are cents, negative for free coins; a machine is listed as play mode (0 none, 1 real, 2
// free), credits and bet. At 7590 credits a $5 coin is worth 20 quarters, but only 9 fit below
// 7599, so 225 cents are taken.
TEST(CoinMachine, DroppedCoinsBecomeWholeCreditsOfTheCurrentKind) {
  struct Case {
    const char* what;
    Machine before;
    int coinValue, amount;
    int taken;
    Machine after;
    bool start, bets, first;
  } cases[] = {
      {"a $1 chip at the $5 kind", {0, 0, 0}, 500, 100, 0, {0, 0, 0}, false, false, false},
      {"three $5", {0, 0, 0}, 500, 1500, 1500, {1, 3, 1}, true, true, true},
      {"one $5 at the quarter kind", {0, 0, 0}, 25, 500, 500, {1, 20, 1}, true, true, true},
      {"up to the credits limit", {1, 7590, 2}, 25, 500, 225, {1, 7599, 2}, true, true, false},
      {"a full machine takes nothing", {1, 7599, 5}, 25, 25, 0, {1, 7599, 5}, true, false, false},
      {"free coins after real ones", {1, 4, 1}, 25, -100, 0, {1, 4, 1}, false, false, false},
      {"real coins after free ones", {2, 4, 1}, 25, 100, 0, {2, 4, 1}, false, false, false},
      {"free coins into an empty machine", {0, 0, 0}, 100, -2700, -2700, {2, 27, 1}, true, true, true},
      {"later coins keep the bet", {1, 2, 2}, 100, 300, 300, {1, 5, 2}, true, true, false},
      {"bet at its maximum", {1, 5, 5}, 100, 100, 100, {1, 6, 5}, true, false, false},
      {"one coin and a quarter back", {0, 0, 0}, 100, 125, 100, {1, 1, 1}, true, false, true},
  };
  for (const Case& c : cases) {
    // InsertCoins changes the machine in place, hence the copy.
    Machine m = c.before;
    Insertion r = InsertCoins(m, c.coinValue, c.amount);
    EXPECT_EQ(r.taken, c.taken) << c.what;
    EXPECT_EQ(m.playMode, c.after.playMode) << c.what;
    EXPECT_EQ(m.credits, c.after.credits) << c.what;
    EXPECT_EQ(m.bet, c.after.bet) << c.what;
    EXPECT_EQ(r.startButtons, c.start) << c.what;
    EXPECT_EQ(r.betButtons, c.bets) << c.what;
    EXPECT_EQ(r.firstBet, c.first) << c.what;
  }
  Machine slots{1, 1, 2, 3};
  // Raising the bet needs more credits than are bet. The first quarter makes two credits against a
  // bet of two, which is not enough; the second makes three.
  EXPECT_FALSE(InsertCoins(slots, 25, 25).betButtons) << "bet three credits three";
  EXPECT_TRUE(InsertCoins(slots, 25, 25).betButtons);
}

// The characters after '9' serve as fractions: ':' a quarter, ';' a half, '<' three quarters. A
// label has at most three characters, so 9975 fits as "99<" and 10000 as "100", while 10025 would
// need four. Amounts that are not positive multiples of 25 have none.
TEST(CoinMachine, ChipLabelsAreDollarsAndAQuarterGlyph) {
  struct Case {
    int amount;
    const char* label;  // null: no picture
  } cases[] = {{25, ":"},     {125, "1:"},  {150, "1;"},    {175, "1<"},    {10000, "100"},
               {9975, "99<"}, {500, "5"},   {10025, nullptr}, {30, nullptr}, {0, nullptr},
               {-25, nullptr}, {99975, nullptr}, {100000, nullptr}};
  for (const Case& c : cases) {
    auto got = ChipLabel(c.amount);
    if (!c.label) EXPECT_FALSE(got) << c.amount;
    else EXPECT_EQ(got.value_or("none"), c.label) << c.amount;
  }
  EXPECT_EQ(ChipLabelX(1, 0), 16);
  EXPECT_EQ(ChipLabelX(2, 1), 19);
  EXPECT_EQ(ChipLabelX(3, 2), 24);
}

TEST(CoinMachine, TheCountUpPaysCoinByCoinAtItsPeriod) {
  struct Period {
    int coins, ms;
  } periods[] = {{1, 250}, {9, 250}, {13, 233}, {250, 27}, {15000, 122}, {0, 250}};
  // The period does not simply shrink as the coins grow: 250 coins tick every 27 ms, 15000 every
  // 122 ms. No coins still give a usable 250 ms.
  for (const Period& p : periods) EXPECT_EQ(CountUpPeriod(p.coins), p.ms) << p.coins;

  // Whole sequences: the steps until the count-up ends.
  struct Sequence {
    int coinValue;
    long long remainder;
    std::vector<int> steps;
  } sequences[] = {{100, 500, {100, 100, 100, 100, 100}},
                   {500, 1100, {500, 500, 25, 25, 25, 25}},
                   {25, 75, {25, 25, 25}},
                   {100, 10, {}}};
  // Whole coins of the kind go first, then quarters: 1100 cents at $5 pay 500 twice and the last
  // 100 as four quarters. Ten cents are below a quarter and pay nothing.
  for (const Sequence& s : sequences) {
    std::vector<int> got;
    long long left = s.remainder;
    // The limit of 100 steps turns a count-up that never reaches zero into a failed comparison
    // instead of a hang.
    for (int step; (step = CountUpStep(s.coinValue, left)) != 0 && got.size() < 100; left -= step) got.push_back(step);
    EXPECT_EQ(got, s.steps) << s.coinValue << " " << s.remainder;
  }
  // A free win is capped at 27 coins of the current kind: 27 x 25 = 675 and 27 x 500 = 13500. A
  // win below the cap, such as 500 at $5, is unchanged.
  EXPECT_EQ(CapFreeWin(31250, 25), 675);
  EXPECT_EQ(CapFreeWin(90000, 100), 2700);
  EXPECT_EQ(CapFreeWin(100000, 500), 13500);
  EXPECT_EQ(CapFreeWin(500, 500), 500);
  EXPECT_TRUE(LoopSound(11));
  EXPECT_FALSE(LoopSound(10));
}

}  // namespace
}  // namespace casino::coinmachine
