// The layout's coverage table against the rules of a double-zero table, its returns, and the
// wheel's order.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <vector>

#include "games/roulette/RouletteSpots.h"
#include "games/roulette/RouletteWheelOrder.h"

namespace {

using namespace casino::roulette;

// Spot records are unpacked into lists or sets of numbers and compared with bets rebuilt by
// arithmetic on the grid, so a wrong entry in the table cannot confirm itself. Lists keep the
// record's order for the checks where order counts, while sets drop it for the checks of coverage
// alone. The expected red and black come from the wheel functions, which ties the spot table to
// the wheel order. Payouts are then run over chosen stakes and outcomes, and the tests share no
// state.
std::vector<int> Covered(int index) {
  const Spot& s = SpotAt(index);
  return std::vector<int>(s.covered.begin(), s.covered.begin() + s.count);
}
// Repeated numbers collapse here, which is what lets a size comparison with the record's count
// reveal a duplicate.
std::set<int> CoveredSet(int index) {
  const std::vector<int> v = Covered(index);
  return {v.begin(), v.end()};
}
// Only 1 to 36 are tried, so a predicate such as n <= 12 or n % 2 == 0 need not exclude 0, and 37
// never counts as odd.
std::set<int> Where(bool (*keep)(int)) {
  std::set<int> out;
  for (int n = 1; n <= 36; ++n)
    if (keep(n)) out.insert(n);
  return out;
}
// Two spots of one kind with the same numbers merge into one entry, so comparing these sets proves
// a full match only together with the count of spots per kind.
std::set<std::set<int>> OfKind(SpotKind kind) {
  std::set<std::set<int>> out;
  for (int i = 0; i < kSpotCount; ++i)
    if (SpotAt(i).kind == kind) out.insert(CoveredSet(i));
  return out;
}

TEST(RouletteSpots, EachKindCoversExactlyTheBetsOfTheLayout) {
  // Every record is ended by -1 after its numbers, and nothing but 0..37 is covered.
  std::map<SpotKind, int> kinds;
  for (int i = 0; i < kSpotCount; ++i) {
    const Spot& s = SpotAt(i);
    ++kinds[s.kind];
    // This has to stop the test rather than just report, because the count is used as an index on
    // the next line.
    ASSERT_LT(s.count, 20) << i;
    EXPECT_EQ(s.covered[std::size_t(s.count)], -1) << i;
    EXPECT_EQ(int(CoveredSet(i).size()), s.count) << i << " repeats a number";
    for (int n : Covered(i)) EXPECT_TRUE(n >= 0 && n <= kDoubleZero) << i;
  }
  // Whole maps are compared, so a kind missing from this list fails as well. The counts add up to
  // 154 spots, indexes 0 to 153.
  const std::map<SpotKind, int> expected = {
      {SpotKind::Straight, 38}, {SpotKind::Split, 58}, {SpotKind::Corner, 22}, {SpotKind::Street, 12},
      {SpotKind::SixLine, 11}, {SpotKind::FiveNumbers, 1}, {SpotKind::Dozen, 3}, {SpotKind::Column, 3},
      {SpotKind::Low, 1}, {SpotKind::High, 1}, {SpotKind::Even, 1}, {SpotKind::Odd, 1},
      {SpotKind::Red, 1}, {SpotKind::Black, 1}};
  EXPECT_EQ(kinds, expected);

  // The inside bets are every geometric group of the grid of twelve rows of three.
  std::set<std::set<int>> straights, splits = {{0, kDoubleZero}}, corners, streets, lines;
  for (int n = 0; n <= kDoubleZero; ++n) straights.insert({n});
  for (int n = 1; n <= 36; ++n) {
    // A multiple of 3 ends its row: 2 and 3 share a split, 3 and 4 do not.
    if (n % 3 != 0) splits.insert({n, n + 1});
    // The neighbour in the next row is 3 higher, and 33 with 36 is the last such pair. With 0-00
    // that makes 1 + 24 + 33 = 58 splits.
    if (n <= 33) splits.insert({n, n + 3});
  }
  for (int row = 0; row < 12; ++row) {
    const int a = 3 * row + 1;
    streets.insert({a, a + 1, a + 2});
    // Six-lines and corners need a following row, so the row starting at 34 adds only its street.
    // Eleven rows give 11 lines and 22 corners.
    if (row < 11) {
      lines.insert({a, a + 1, a + 2, a + 3, a + 4, a + 5});
      corners.insert({a, a + 1, a + 3, a + 4});
      corners.insert({a + 1, a + 2, a + 4, a + 5});
    }
  }
  EXPECT_EQ(OfKind(SpotKind::Straight), straights);
  EXPECT_EQ(OfKind(SpotKind::Split), splits);
  EXPECT_EQ(OfKind(SpotKind::Corner), corners);
  EXPECT_EQ(OfKind(SpotKind::Street), streets);
  EXPECT_EQ(OfKind(SpotKind::SixLine), lines);
}

// Vectors are compared here, not sets, so reordering the numbers inside a record fails even when
// its coverage stays right.
TEST(RouletteSpots, TheWireNamesOfTheSpotsFollowTheTablesOrder) {
  struct Case {
    int index;
    std::vector<int> covered;  // in the record's order
  };
  const Case cases[] = {
      {0, {3}}, {1, {3, 6}}, {22, {36}}, {23, {2, 3}}, {24, {2, 3, 5, 6}}, {46, {2, 5}}, {47, {2}},
      {48, {5}}, {49, {5, 8}}, {68, {35}}, {69, {1, 2}}, {70, {1, 2, 4, 5}}, {92, {1}}, {93, {1, 4}},
      {114, {34}}, {115, {0, 37, 1, 2, 3}}, {116, {1, 2, 3}}, {117, {1, 2, 3, 4, 5, 6}},
      {137, {31, 32, 33, 34, 35, 36}}, {138, {34, 35, 36}}, {142, {37}}, {143, {0}}, {153, {0, 37}},
  };
  for (const Case& c : cases) EXPECT_EQ(Covered(c.index), c.covered) << c.index;

  struct Outside {
    int index;
    SpotKind kind;
    // A plain function pointer is enough because the lambdas below capture nothing.
    bool (*covers)(int);
  };
  const Outside outside[] = {
      {139, SpotKind::Dozen, [](int n) { return n <= 12; }},
      {140, SpotKind::Dozen, [](int n) { return n >= 13 && n <= 24; }},
      {141, SpotKind::Dozen, [](int n) { return n >= 25; }},
      {144, SpotKind::Low, [](int n) { return n <= 18; }},
      {145, SpotKind::Even, [](int n) { return n % 2 == 0; }},
      {146, SpotKind::Red, [](int n) { return ColourAt(WheelPosition(n)) == PocketColour::Red; }},
      {147, SpotKind::Black, [](int n) { return ColourAt(WheelPosition(n)) == PocketColour::Black; }},
      {148, SpotKind::Odd, [](int n) { return n % 2 == 1; }},
      {149, SpotKind::High, [](int n) { return n >= 19; }},
      {150, SpotKind::Column, [](int n) { return n % 3 == 0; }},
      {151, SpotKind::Column, [](int n) { return n % 3 == 2; }},
      {152, SpotKind::Column, [](int n) { return n % 3 == 1; }},
  };
  for (const Outside& o : outside) {
    EXPECT_EQ(SpotAt(o.index).kind, o.kind) << o.index;
    EXPECT_EQ(CoveredSet(o.index), Where(o.covers)) << o.index;
  }
  // Red and black, read off the wheel's colours, split 1..36 in two.
  EXPECT_EQ(CoveredSet(146).size() + CoveredSet(147).size(), 36u);
}

TEST(RouletteSpots, EveryBetReturns36Of38ButTheFiveNumbersBet35) {
  // The multipliers include the stake itself: a winning straight up returns 36 for 1, a net win of
  // 35.
  const std::map<SpotKind, int> multiplier = {
      {SpotKind::Straight, 36}, {SpotKind::Split, 18}, {SpotKind::Street, 12}, {SpotKind::Corner, 9},
      {SpotKind::FiveNumbers, 7}, {SpotKind::SixLine, 6}, {SpotKind::Dozen, 3}, {SpotKind::Column, 3},
      {SpotKind::Low, 2}, {SpotKind::High, 2}, {SpotKind::Even, 2}, {SpotKind::Odd, 2},
      {SpotKind::Red, 2}, {SpotKind::Black, 2}};
  for (const auto& [kind, m] : multiplier) EXPECT_EQ(ReturnMultiplier(kind), m);

  // The return to the player of one dollar on each spot, over the 38 equally likely outcomes.
  for (int i = 0; i < kSpotCount; ++i) {
    SpotAmounts one{};
    one[std::size_t(i)] = 1;
    long long back = 0;
    // Each covered number adds the multiplier once: a dozen gives 12 x 3 = 36, the five numbers 5
    // x 7 = 35.
    for (int n = 0; n < kPockets; ++n) back += SpinReturn(one, n);
    const long long expected = SpotAt(i).kind == SpotKind::FiveNumbers ? 35 : 36;
    EXPECT_EQ(back, expected) << i;  // 36/38 = 94.74 %, 35/38 = 92.11 %
  }
}

TEST(RouletteSpots, ASpinPaysEveryCoveringSpotAndTheFreeGameTruncatesEachTerm) {
  SpotAmounts a{};
  a[143] = 5;   // 0
  a[115] = 5;   // five numbers
  a[153] = 2;   // 0 and 00
  a[146] = 10;  // red
  a[139] = 4;   // first dozen
  a[70] = 3;    // corner 1, 2, 4, 5
  struct Case {
    int outcome;
    long long standard;
  };
  // Outcome 0 pays 180 + 35 + 36 = 251 and nothing for red or the dozen. 13 is black and outside
  // the first dozen, so it pays 0.
  const Case cases[] = {
      {0, 5 * 36 + 5 * 7 + 2 * 18},
      {37, 5 * 7 + 2 * 18},
      {1, 5 * 7 + 10 * 2 + 4 * 3 + 3 * 9},
      {4, 4 * 3 + 3 * 9},
      {13, 0},
      {14, 10 * 2},
  };
  for (const Case& c : cases) EXPECT_EQ(SpinReturn(a, c.outcome), c.standard) << c.outcome;

  // Free chips are negative; the five-number term is 36/5 of the stake, truncated.
  SpotAmounts free{};
  free[143] = -5;
  free[115] = -5;
  // The sign of the stake carries through: -5 x 36 = -180 and -5 x 36 / 5 = -36, where the
  // standard multiplier of 7 would give -35.
  EXPECT_EQ(FreeGamePayout(free, 0), -180 - 36);
  // -1 is also the end mark of every record, so a payout must not take that mark for a covered
  // number.
  EXPECT_EQ(FreeGamePayout(free, -1), 0);
  SpotAmounts money{};
  money[115] = 3;  // 3 x 36 / 5 = 21.6
  money[145] = 7;
  money[24] = 1;   // corner 2, 3, 5, 6
  // The terms are 108 / 5 = 21 after truncation, 7 x 2 = 14 and 1 x 9 = 9, together 44.
  EXPECT_EQ(FreeGamePayout(money, 2), 21 + 14 + 9);
  // Even does not cover 00, although its number 37 does belong to the five-number spot.
  EXPECT_EQ(FreeGamePayout(money, 37), 21);
  EXPECT_EQ(FreeGamePayout(money, 36), 14);
}

TEST(RouletteWheelOrder, PositionsNumbersColoursAndLandingIndexes) {
  // The wheel holds each number once, and its labels read back.
  std::set<int> seen;
  for (int p = 0; p < kPockets; ++p) {
    EXPECT_EQ(WheelPosition(WheelNumber(p)), p);
    seen.insert(WheelNumber(p));
  }
  // With the round trip above, 38 distinct numbers make the mapping between positions and numbers
  // one to one.
  EXPECT_EQ(seen.size(), 38u);
  EXPECT_EQ(WheelPosition(38), -1);
  EXPECT_EQ(WheelPosition(-1), -1);

  struct Case {
    int number;
    int position;
    const char* label;
    PocketColour colour;
    int landing;
  };
  // In these rows the landing index is the position plus 10, wrapped at 38: 00 at 19 gives 29, and
  // 28 at 37 gives 47 - 38 = 9.
  const Case cases[] = {
      {0, 0, "0", PocketColour::Green, 10},   {37, 19, "00", PocketColour::Green, 29},
      {1, 20, "1", PocketColour::Red, 30},    {2, 1, "2", PocketColour::Black, 11},
      {28, 37, "28", PocketColour::Black, 9}, {27, 18, "27", PocketColour::Red, 28},
      {36, 22, "36", PocketColour::Red, 32},  {24, 23, "24", PocketColour::Black, 33},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(WheelPosition(c.number), c.position) << c.number;
    EXPECT_STREQ(WheelLabel(c.position), c.label);
    EXPECT_EQ(ColourAt(c.position), c.colour) << c.number;
    EXPECT_EQ(LandingIndex(c.number), c.landing) << c.number;
  }
  // A landing without result (-1 - k) rests in the pocket of k + 1, never in 0's.
  EXPECT_EQ(LandingIndex(-1), LandingIndex(1));
  // Here k is 36, the far end of the range, giving number 37 at position 19 and so index 29.
  EXPECT_EQ(LandingIndex(-37), LandingIndex(37));
}

}  // namespace
