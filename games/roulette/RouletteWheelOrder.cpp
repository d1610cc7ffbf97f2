/*
 * Keeps number, label and colour consistent by deriving them from a pocket's position in one
 * table, kLabels; the search from number to position runs through the same table.
 */
#include "games/roulette/RouletteWheelOrder.h"

#include <cstdlib>

#include "games/roulette/RouletteSpots.h"

namespace casino::roulette {

namespace {
constexpr const char* kLabels[kPockets] = {"0",  "2",  "14", "35", "23", "4",  "16", "33", "21", "6",
                                           "18", "31", "19", "8",  "12", "29", "25", "10", "27", "00",
                                           "1",  "13", "36", "24", "3",  "15", "34", "22", "5",  "17",
                                           "32", "20", "7",  "11", "30", "26", "9",  "28"};
constexpr int kDoubleZeroPosition = 19;
}  // namespace

const char* WheelLabel(int position) { return kLabels[position]; }

// atoi reads "00" as 0, so position 19 is answered apart; without that 37 would never be found.
int WheelNumber(int position) { return position == kDoubleZeroPosition ? kDoubleZero : std::atoi(kLabels[position]); }

int WheelPosition(int number) {
  for (int p = 0; p < kPockets; ++p)
    if (WheelNumber(p) == number) return p;
  return -1;
}

PocketColour ColourAt(int position) {
  if (position == 0 || position == kDoubleZeroPosition) return PocketColour::Green;
  return position % 2 == 0 ? PocketColour::Red : PocketColour::Black;
}

int LandingIndex(int target) {
  const int number = target < 0 ? -target : target;
  // Number 17 is at position 29, so it rests in (29 + 10) % 38 = 1.
  return (WheelPosition(number) + 10) % kPockets;
}

}  // namespace casino::roulette
