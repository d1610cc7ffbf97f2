#pragma once
// The double-zero layout's 154 betting spots: the numbers each covers and what it returns.
// A spot's index is its name on the wire ("x<index>"), so the table and the game server
// read the same order from this one table.
#include <array>
#include <cstdint>

namespace casino::roulette {

constexpr int kDoubleZero = 37;  // "00" is carried as 37
constexpr int kPockets = 38;     // 0 to 36 and 00
constexpr int kSpotCount = 154;

enum class SpotKind { Straight, Split, Street, Corner, FiveNumbers, SixLine, Dozen, Column, Low, High, Even, Odd, Red, Black };

struct Spot {
  SpotKind kind;
  int count;                     // numbers covered
  std::array<std::int8_t, 20> covered;  // in the table's order, ended by -1
};

// The spot at index 0 to kSpotCount - 1.
const Spot& SpotAt(int index);
bool Covers(const Spot& spot, int number);

// The standard double-zero return of a winning spot, the stake included: straight 36,
// split 18, street 12, corner 9, five numbers 7, six line 6, dozen and column 3, the
// even-money spots 2.
int ReturnMultiplier(SpotKind kind);

// Whole dollars on every spot (negative for free chips, 0 for none).
using SpotAmounts = std::array<int, kSpotCount>;

// The return of the layout for the outcome at the standard odds (the server's settlement).
long long SpinReturn(const SpotAmounts& amounts, int outcome);

// The table's own return for free chips: over the spots covering the number, amount x 36 /
// count, each term truncated toward zero; 0 for a number below 0.
long long FreeGamePayout(const SpotAmounts& amounts, int number);

}  // namespace casino::roulette
