/*
 * Peels decimal digits off the clamped cent value, lowest first, stepping left.
 */
#include "games/framework/JackpotLayout.h"

namespace casino::framework {

std::vector<DigitPlacement> JackpotPlaces(int cents, int glyphWidth) {
  std::vector<DigitPlacement> out;
  int v = ClampJackpot(cents);
  int x = kJackpotRightX;
  for (int i = 0; i < kJackpotPlaces; ++i) {
    // 1205 gives 5, 0, 2, 1, then three blanks.
    out.push_back({x, v > 0 ? v % 10 : kJackpotBlank});
    v /= 10;
    x -= glyphWidth + (i == 1 || i == 4 ? 2 : 0);
  }
  return out;
}

}  // namespace casino::framework
