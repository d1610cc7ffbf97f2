#pragma once
// The jackpot odometer's digits: seven places of a value in cents, drawn from the right with
// a gap where the table prints the decimal point and the thousands comma.
#include <vector>

#include "games/framework/FrameworkLogic.h"

namespace casino::framework {

constexpr int kJackpotPlaces = 7;
constexpr int kJackpotLimit = 10000000;  // the first value seven places cannot show
constexpr int kJackpotBlank = 10;        // the blank glyph of the digit strip
constexpr int kJackpotRightX = 92, kJackpotY = 10;

// What the window shows for a value: 9,999,999 at most.
constexpr int ClampJackpot(int cents) { return cents >= kJackpotLimit ? kJackpotLimit - 1 : cents; }
// The places from the right (x of each, its glyph: a digit or kJackpotBlank); a value of 0 or
// less shows only blanks.
std::vector<DigitPlacement> JackpotPlaces(int cents, int glyphWidth);

}  // namespace casino::framework
