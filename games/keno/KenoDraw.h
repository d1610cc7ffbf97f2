#pragma once
// The draw display's plain part: the order the balls roll in, where each stops, how fast it
// rolls, the picture and the rotated stroke digits of its number; and the score window's texts.
#include <string>
#include <vector>

#include "games/keno/KenoRules.h"

namespace casino::keno {

// The nearest integer, an exact half toward positive infinity (2.5 is 3, -2.5 is -2).
int RoundHalfUp(double v);

struct StrokePoint {
  int x, y;
};
// A digit's stroke points turned by the angle, about the digit's centre (x to the right of the
// screen, y down once added to a screen point).
std::vector<StrokePoint> DigitStrokes(int digit, double angle);
// The polylines that write a number 1 to 80 at (x, y): one digit, or the units moved by d and
// the tens by -d, d = (-RoundHalfUp(cos(angle) x 3.2), RoundHalfUp(sin(angle) x 3.2)).
std::vector<std::vector<StrokePoint>> NumberStrokes(int number, int x, int y, double angle);

// The start angles of the 20 balls.
extern const double kBallStartAngles[kDrawnBalls];
// A number's ball picture (of four).
inline int BallPicture(int number) { return number % 4; }

// Ball i's roll in a display `width` wide: where it stops, how far it rolls, pixels per frame
// and milliseconds per frame.
struct BallRoll {
  int stopX, distance, step, pauseMs;
};
BallRoll RollOf(int ball, int width);

// The next ball to roll: a random number still flagged, its flag cleared; 0 when no flag is
// left (a reply that repeated a number has fewer than 20), so no wait for a ball that does
// not exist.
int NextBall(bool drawn[kNumbers], const Rand15& rand15);

// The score window's limit: the dollars when one or more, then the quarter, half or
// three-quarter glyph (characters '0' + 10 to 12) for the cents; cents below a quarter show
// no glyph.
std::string ScoreLimitText(int cents);

}  // namespace casino::keno
