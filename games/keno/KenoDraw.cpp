/*
 * Turns a set of drawn numbers into what the display shows: NextBall picks a ball, RollOf gives
 * its path and NumberStrokes writes its number from the grid digits. The digits are kept in polar
 * form, so turning one is a single addition before the cosine and sine. NextBall keeps its
 * progress in the caller's flags, so the same array has to be passed for a whole draw.
 */
#include "games/keno/KenoDraw.h"

#include <cmath>

#include "platform/base/Random.h"

namespace casino::keno {

namespace {

// Each digit's polyline on a small grid (y up).
const StrokePoint kDigitPoints[10][16] = {
    {{1, 3}, {1, 8}, {2, 9}, {5, 9}, {6, 8}, {6, 3}, {5, 2}, {2, 2}, {2, 3}, {5, 8}},
    {{2, 8}, {3, 9}, {3, 3}, {2, 2}, {4, 2}},
    {{2, 7}, {2, 8}, {3, 9}, {5, 9}, {6, 8}, {6, 7}, {2, 3}, {2, 2}, {6, 2}},
    {{2, 8}, {3, 9}, {5, 9}, {6, 8}, {6, 7}, {5, 6}, {4, 6}, {5, 6}, {6, 5}, {6, 3}, {5, 2}, {3, 2}, {2, 3}},
    {{2, 9}, {2, 5}, {6, 5}, {6, 2}, {6, 9}},
    {{6, 9}, {2, 9}, {2, 6}, {6, 6}, {6, 2}, {2, 2}, {2, 3}},
    {{6, 8}, {5, 9}, {3, 9}, {2, 8}, {2, 3}, {3, 2}, {5, 2}, {6, 3}, {6, 5}, {5, 6}, {3, 6}},
    {{2, 9}, {6, 9}, {6, 2}},
    {{5, 6}, {2, 6}, {1, 5}, {1, 3}, {2, 2}, {5, 2}, {6, 3}, {6, 5}, {5, 6}, {6, 7}, {6, 5}, {5, 9}, {2, 9},
     {1, 8}, {1, 7}, {1, 4}},
    {{1, 3}, {2, 2}, {5, 2}, {6, 3}, {6, 8}, {5, 9}, {2, 9}, {1, 8}, {1, 7}, {2, 6}, {5, 6}},
};

// The table in polar form about the centre (3, 4.5), as the display keeps it.
struct Polar {
  double r[10][16], a[10][16];
  int count[10];
  Polar() {
    for (int d = 0; d < 10; ++d) {
      count[d] = 0;
      // A zero x ends a polyline, because unlisted points are zero, so no stroke point may have x
      // 0. Digit 8 fills all 16 places and is ended by the bound instead.
      for (int i = 0; i < 16 && kDigitPoints[d][i].x != 0; ++i) {
        const double dx = kDigitPoints[d][i].x - 3.0, dy = kDigitPoints[d][i].y - 4.5;
        r[d][i] = std::sqrt(dx * dx + dy * dy);
        a[d][i] = std::atan2(dy, dx);
        count[d] = i + 1;
      }
    }
  }
};
const Polar& Table() {
  static const Polar p;
  return p;
}

}  // namespace

int RoundHalfUp(double v) { return static_cast<int>(std::floor(v + 0.5)); }

// With y down on the screen, the negated x makes a digit upright at angle pi and upside down at 0.
// A growing angle turns it counterclockwise, as a ball moving left rolls.
std::vector<StrokePoint> DigitStrokes(int digit, double angle) {
  std::vector<StrokePoint> out;
  if (digit < 0 || digit > 9) return out;
  const Polar& t = Table();
  for (int i = 0; i < t.count[digit]; ++i)
    out.push_back({-RoundHalfUp(std::cos(angle + t.a[digit][i]) * t.r[digit][i]),
                   RoundHalfUp(std::sin(angle + t.a[digit][i]) * t.r[digit][i])});
  return out;
}

std::vector<std::vector<StrokePoint>> NumberStrokes(int number, int x, int y, double angle) {
  std::vector<std::vector<StrokePoint>> lines;
  auto add = [&](int digit, int mx, int my) {
    std::vector<StrokePoint> line;
    for (const StrokePoint& p : DigitStrokes(digit, angle)) line.push_back({x + p.x - 2 + mx, y + p.y + my});
    lines.push_back(std::move(line));
  };
  if (number < 0 || number > 99) return lines;
  if (number < 10) {
    add(number, 0, 0);
    return lines;
  }
  // At angle pi, 47 has dx 3 and dy 0: the 7 goes right and the 4 left, and both circle the same
  // centre as the angle grows.
  const int dx = -RoundHalfUp(std::cos(angle) * 3.2), dy = RoundHalfUp(std::sin(angle) * 3.2);
  add(number % 10, dx, dy);
  add(number / 10, -dx, -dy);
  return lines;
}

const double kBallStartAngles[kDrawnBalls] = {-0.59, -0.2, 0.2, 0.6, 1.0, -0.5, 0.0, 0.5, 1.0, 1.5,
                                              -0.5,  0.2,  0.9, 1.5, 2.2, -0.3, 0.7, 1.7, 2.7, -2.6};

// Stop and distance add up to the width, so a roll starts at the right edge. Ball 0 moves 5 pixels
// a frame and stops at x 3; ball 19 moves 2 and stops at x 383.
BallRoll RollOf(int ball, int width) {
  return BallRoll{3 + 20 * ball, width - 3 - 20 * ball, 5 - ball / 5, ball >= 18 ? 12 : 10};
}

int NextBall(bool drawn[kNumbers], const Rand15& rand15) {
  int left = 0;
  for (int n = 0; n < kNumbers; ++n) left += drawn[n] ? 1 : 0;
  // The upward search below relies on at least one flag being set.
  if (!left) return 0;
  int n = -1;
  for (int tries = 0; tries < 1000 && n < 0; ++tries) {
    int r = (rand15() & platform::base::kRandMax) % kNumbers;
    if (drawn[r]) n = r;
  }
  // A generator stuck on numbers already out: the next flagged one upward.
  for (int k = 0; n < 0; ++k)
    if (drawn[k]) n = k;
  drawn[n] = false;
  return n + 1;
}

std::string ScoreLimitText(int cents) {
  std::string text;
  if (cents >= 100) text = std::to_string(cents / 100);
  // '9' + 1 is the first fraction glyph: 175 gives "1" and the glyph '0' + 12, while 110 gives
  // just "1".
  if (cents > 0 && cents % 100 >= 25) text += char('9' + cents % 100 / 25);
  return text;
}

}  // namespace casino::keno
