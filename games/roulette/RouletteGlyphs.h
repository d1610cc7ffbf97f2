#pragma once
// The wheel's stroke digits: ten polylines on a small grid (x 1 to 6, y 2 to 9, y towards
// the rim), set around the wheel's centre so that they can be turned with the wheel, and
// turned upright for the number history.
#include <string>
#include <vector>

#include "games/roulette/RouletteBall.h"

namespace casino::roulette {

struct GlyphPoint {
  int x, y;
};
// The digit's points in drawing order (the table ends each glyph with x 0; here the vector does).
const std::vector<GlyphPoint>& DigitGlyph(int digit);

// The digit drawn on the wheel at angle alpha (radians): each point in polar form around
// the centre (dx = 5 - x, dy = y + R - 15) turned by alpha.
std::vector<BallPoint> GlyphOnWheel(int digit, double alpha);

// A label of the history: its glyphs turned by half a turn so they stand upright, as
// polylines at column x and row y (a one-character label moved 7 pixels right).
std::vector<std::vector<BallPoint>> HistoryLabel(const std::string& label, int x, int y);

}  // namespace casino::roulette
