/*
 * Turns stroke digits into polylines, either set on the wheel at an angle or stood upright for the
 * history. Both paths take the same grid points to polar form around the wheel's centre and add
 * their own turn. Digits index the table unchecked, so they must be 0 to 9.
 */
#include "games/roulette/RouletteGlyphs.h"

#include <cmath>

namespace casino::roulette {

namespace {

constexpr double kPi = 3.141592653589793;

// Seven-segment-like strokes: top y 9, middle y 6, bottom y 2.
const std::vector<GlyphPoint> kDigits[10] = {
    {{2, 9}, {6, 9}, {6, 2}, {2, 2}, {2, 9}},
    {{3, 8}, {4, 9}, {4, 2}},
    {{2, 9}, {6, 9}, {6, 6}, {2, 6}, {2, 2}, {6, 2}},
    {{2, 9}, {6, 9}, {6, 6}, {3, 6}, {6, 6}, {6, 2}, {2, 2}},
    {{2, 9}, {2, 6}, {6, 6}, {6, 9}, {6, 2}},
    {{6, 9}, {2, 9}, {2, 6}, {6, 6}, {6, 2}, {2, 2}},
    {{6, 9}, {2, 9}, {2, 2}, {6, 2}, {6, 6}, {2, 6}},
    {{2, 9}, {6, 9}, {6, 2}},
    {{2, 9}, {6, 9}, {6, 2}, {2, 2}, {2, 9}, {2, 6}, {6, 6}},
    {{6, 6}, {2, 6}, {2, 9}, {6, 9}, {6, 2}, {2, 2}},
};

struct Polar {
  double radius, angle;
};
Polar PolarOf(GlyphPoint p) {
  const double dx = 5 - p.x, dy = p.y + kWheelRadius - 15;
  return {std::sqrt(dx * dx + dy * dy), std::atan2(dy, dx)};
}

}  // namespace

const std::vector<GlyphPoint>& DigitGlyph(int digit) { return kDigits[digit]; }

std::vector<BallPoint> GlyphOnWheel(int digit, double alpha) {
  std::vector<BallPoint> out;
  for (GlyphPoint p : kDigits[digit]) {
    const Polar q = PolarOf(p);
    out.push_back(WheelPoint(alpha + q.angle, q.radius));
  }
  return out;
}

std::vector<std::vector<BallPoint>> HistoryLabel(const std::string& label, int x, int y) {
  std::vector<std::vector<BallPoint>> out;
  // A single digit moves into the place of a second one, whose offset of 12 is also 7 more than
  // the first's 5.
  const int shift = label.size() == 1 ? 7 : 0;
  for (std::size_t i = 0; i < label.size() && i < 2; ++i) {
    std::vector<BallPoint> line;
    for (GlyphPoint p : kDigits[label[i] - '0']) {
      const Polar q = PolarOf(p);
      // The half turn negates both distances, so gx is p.x - 5 and gy is 15 - kWheelRadius - p.y.
      // With x = 19 and p.x = 2, the first of two digits gets 19 - 3 + 5 = 21 and the second 19 -
      // 3 + 12 = 28.
      const int gx = int(std::lround(std::cos(q.angle + kPi) * q.radius));
      const int gy = int(std::lround(std::sin(q.angle + kPi) * q.radius));
      line.push_back(i == 0 ? BallPoint{x + gx + shift + 5, y + gy + 104} : BallPoint{x + gx + 12, y + gy + 104});
    }
    out.push_back(std::move(line));
  }
  return out;
}

}  // namespace casino::roulette
