/*
 * Defines which numbers each betting spot covers and works out what a layout of chips returns for
 * an outcome. The table is filled once, at the first SpotAt call, and the return functions then
 * walk amounts and spots by the same index. Moving an entry changes which bet an index stands for,
 * in the layout as well as in the request to the server.
 */
#include "games/roulette/RouletteSpots.h"

#include <initializer_list>

namespace casino::roulette {

namespace {

using Table = std::array<Spot, kSpotCount>;

// At most 20 numbers fit. The array is cleared to -1 first, so what follows the last number marks
// the end.
void Set(Table& t, int index, SpotKind kind, std::initializer_list<int> numbers) {
  Spot& s = t[std::size_t(index)];
  s.kind = kind;
  s.count = 0;
  s.covered.fill(-1);
  for (int n : numbers) s.covered[std::size_t(s.count++)] = std::int8_t(n);
}

// Only 1 to 36 are put to the test, so 0 and 00 never belong to a spot set here; otherwise Even
// and Low would take 0 as well.
void SetWhere(Table& t, int index, SpotKind kind, bool (*covers)(int)) {
  Spot& s = t[std::size_t(index)];
  s.kind = kind;
  s.count = 0;
  s.covered.fill(-1);
  for (int n = 1; n <= 36; ++n)
    if (covers(n)) s.covered[std::size_t(s.count++)] = std::int8_t(n);
}

bool IsRedNumber(int n) {
  static constexpr int kRed[] = {1, 3, 5, 7, 9, 12, 14, 16, 18, 19, 21, 23, 25, 27, 30, 32, 34, 36};
  for (int r : kRed)
    if (r == n) return true;
  return false;
}

// The layout runs in twelve rows of three (3k+1, 3k+2, 3k+3); the table walks the third
// column with its splits and corners towards the second, then the second, then the first,
// then the outside bets.
Table Build() {
  using K = SpotKind;
  Table t{};
  // For j = 5, index 10 is the straight bet on 18 and index 11 the split of 18 and 21.
  for (int j = 0; j < 12; ++j) Set(t, 2 * j, K::Straight, {3 * (j + 1)});
  for (int j = 0; j < 11; ++j) Set(t, 2 * j + 1, K::Split, {3 * (j + 1), 3 * (j + 2)});
  for (int j = 0; j < 12; ++j) Set(t, 23 + 2 * j, K::Split, {3 * j + 2, 3 * j + 3});
  for (int j = 0; j < 11; ++j) Set(t, 24 + 2 * j, K::Corner, {3 * j + 2, 3 * j + 3, 3 * j + 5, 3 * j + 6});
  // The second column starts out of pattern: the split of 2 and 5 comes before the straight 2, so
  // the next two loops begin at j = 1, with 48 and 49.
  Set(t, 46, K::Split, {2, 5});
  Set(t, 47, K::Straight, {2});
  for (int j = 1; j <= 11; ++j) Set(t, 46 + 2 * j, K::Straight, {3 * j + 2});
  for (int j = 1; j <= 10; ++j) Set(t, 47 + 2 * j, K::Split, {3 * j + 2, 3 * j + 5});
  for (int j = 0; j < 12; ++j) Set(t, 69 + 2 * j, K::Split, {3 * j + 1, 3 * j + 2});
  for (int j = 0; j < 11; ++j) Set(t, 70 + 2 * j, K::Corner, {3 * j + 1, 3 * j + 2, 3 * j + 4, 3 * j + 5});
  for (int j = 0; j < 12; ++j) Set(t, 92 + 2 * j, K::Straight, {3 * j + 1});
  for (int j = 0; j < 11; ++j) Set(t, 93 + 2 * j, K::Split, {3 * j + 1, 3 * j + 4});
  Set(t, 115, K::FiveNumbers, {0, kDoubleZero, 1, 2, 3});
  for (int j = 0; j < 12; ++j) Set(t, 116 + 2 * j, K::Street, {3 * j + 1, 3 * j + 2, 3 * j + 3});
  for (int j = 0; j < 11; ++j)
    Set(t, 117 + 2 * j, K::SixLine, {3 * j + 1, 3 * j + 2, 3 * j + 3, 3 * j + 4, 3 * j + 5, 3 * j + 6});
  SetWhere(t, 139, K::Dozen, [](int n) { return n <= 12; });
  SetWhere(t, 140, K::Dozen, [](int n) { return n >= 13 && n <= 24; });
  SetWhere(t, 141, K::Dozen, [](int n) { return n >= 25; });
  Set(t, 142, K::Straight, {kDoubleZero});
  Set(t, 143, K::Straight, {0});
  SetWhere(t, 144, K::Low, [](int n) { return n <= 18; });
  SetWhere(t, 145, K::Even, [](int n) { return n % 2 == 0; });
  SetWhere(t, 146, K::Red, IsRedNumber);
  SetWhere(t, 147, K::Black, [](int n) { return !IsRedNumber(n); });
  SetWhere(t, 148, K::Odd, [](int n) { return n % 2 == 1; });
  SetWhere(t, 149, K::High, [](int n) { return n >= 19; });
  SetWhere(t, 150, K::Column, [](int n) { return n % 3 == 0; });
  SetWhere(t, 151, K::Column, [](int n) { return n % 3 == 2; });
  SetWhere(t, 152, K::Column, [](int n) { return n % 3 == 1; });
  Set(t, 153, K::Split, {0, kDoubleZero});
  return t;
}

}  // namespace

const Spot& SpotAt(int index) {
  static const Table table = Build();
  return table.at(std::size_t(index));
}

// Only the first count entries are compared, so the -1 filling never matches.
bool Covers(const Spot& spot, int number) {
  for (int i = 0; i < spot.count; ++i)
    if (spot.covered[std::size_t(i)] == number) return true;
  return false;
}

int ReturnMultiplier(SpotKind kind) {
  switch (kind) {
    case SpotKind::Straight: return 36;
    case SpotKind::Split: return 18;
    case SpotKind::Street: return 12;
    case SpotKind::Corner: return 9;
    case SpotKind::FiveNumbers: return 7;
    case SpotKind::SixLine: return 6;
    case SpotKind::Dozen:
    case SpotKind::Column: return 3;
    default: return 2;
  }
}

long long SpinReturn(const SpotAmounts& amounts, int outcome) {
  long long total = 0;
  for (int i = 0; i < kSpotCount; ++i) {
    const Spot& s = SpotAt(i);
    // With 5 on number 17 and 10 on Black, outcome 17 returns 5 x 36 + 10 x 2 = 200. The cast
    // comes first so that the product is made in 64 bits.
    if (amounts[std::size_t(i)] != 0 && Covers(s, outcome)) total += (long long)amounts[std::size_t(i)] * ReturnMultiplier(s.kind);
  }
  return total;
}

long long FreeGamePayout(const SpotAmounts& amounts, int number) {
  if (number < 0) return 0;
  long long total = 0;
  for (int i = 0; i < kSpotCount; ++i) {
    const Spot& s = SpotAt(i);
    // Multiplying before dividing matters for the five numbers: -5 gives -180 / 5 = -36, where the
    // multiplier 7 would give -35. Covers has found a number, so count is not 0 here.
    if (amounts[std::size_t(i)] != 0 && Covers(s, number)) total += (long long)amounts[std::size_t(i)] * 36 / s.count;
  }
  return total;
}

}  // namespace casino::roulette
