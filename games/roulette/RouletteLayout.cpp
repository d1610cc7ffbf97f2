/*
 * Computes a chip point and a hit rectangle for each spot from a perspective grid, and finds the
 * spot under a point. RowY gives the height of a row line, GridAt adds the slanted sides, and
 * small helpers build each kind of spot from the two. The table is built once, at the first
 * lookup, and shared by PlaceAt and SpotAtPoint.
 */
#include "games/roulette/RouletteLayout.h"

#include <array>
#include <cmath>

#include "games/roulette/RouletteSpots.h"

namespace casino::roulette {

namespace {

// Rows grow from about 20 pixels at the top to about 31 at the bottom, the grid widens and
// leans to the right: the player looks at the table from its near, lower edge.
float RowY(float v) {
  // At v = 12 the two terms add up to a x 15.6 = 310, so the grid ends at y 348, just above
  // kColumnBetTop. The 15.6 is 12 + 144 / 40, so it must change together with the 40.
  const float a = 310.f / 15.6f, b = a / 40.f;
  return 38.f + a * v + b * v * v;
}

int Round(float v) { return int(std::lround(v)); }

SpotPlace Box(float cx, float cy, float l, float t, float r, float b) {
  return {Round(cx), Round(cy), Round(l), Round(t), Round(r), Round(b)};
}

float Mid(int column) { return (kColumnEdge[column] + kColumnEdge[column + 1]) * 0.5f; }

// Column 0 holds 1, 4, .. 34; a number's row is (n - 1) / 3.
SpotPlace Straight(int column, int row) {
  // Number 2 (column 1, row 0) gets chip point (257, 48) and the rectangle (228, 42) - (286, 54).
  // The inset of 4 leaves room for splits and corners on the lines; the third column has none on
  // its right, so it runs to the edge.
  const float v = float(row) + 0.5f;
  const GridPoint c = GridAt(Mid(column), v);
  return Box(c.x, c.y, GridAt(kColumnEdge[column], v).x + 4, RowY(float(row)) + 4,
             GridAt(kColumnEdge[column + 1], v).x - (column == 2 ? 0 : 4), RowY(float(row + 1)) - 4);
}
// Between rows row and row + 1 of a column.
SpotPlace SplitDown(int column, int row) {
  const float v = float(row + 1);
  const GridPoint c = GridAt(Mid(column), v);
  return Box(c.x, c.y, GridAt(kColumnEdge[column], v).x + 4, c.y - 3, GridAt(kColumnEdge[column + 1], v).x - 4, c.y + 3);
}
// On the line right of a column, beside a row (line 3 is... never used) or at a row's foot.
SpotPlace OnLine(int line, float v, float halfHeight) {
  const GridPoint c = GridAt(kColumnEdge[line], v);
  return Box(c.x, c.y, c.x - 4, c.y - halfHeight, c.x + 4, c.y + halfHeight);
}
SpotPlace SplitAcross(int column, int row) {
  const float v = float(row) + 0.5f;
  // The half height is 0 because both edges are replaced below: row heights differ, so they come
  // from the row's own lines.
  SpotPlace p = OnLine(column + 1, v, 0);
  p.top = Round(RowY(float(row)) + 4);
  p.bottom = Round(RowY(float(row + 1)) - 4);
  return p;
}
SpotPlace Corner(int column, int row) { return OnLine(column + 1, float(row + 1), 3); }
SpotPlace Street(int row) {
  const float v = float(row) + 0.5f;
  const GridPoint c = GridAt(0, v);
  return Box(c.x - 3, c.y, c.x - 9, RowY(float(row)) + 4, c.x + 3, RowY(float(row + 1)) - 4);
}
SpotPlace SixLine(int row) {
  const GridPoint c = GridAt(0, float(row + 1));
  return Box(c.x - 3, c.y, c.x - 9, c.y - 3, c.x + 3, c.y + 3);
}
SpotPlace Band(float fl, float fr, int rowFrom, int rowTo) {
  // The chip stands at the middle row, not the middle pixel: for 13 to 24, rows 4 to 8, its y is
  // RowY(6) = 175, while the rectangle from 126 to 228 has its middle at 177.
  const float v = float(rowFrom + rowTo) * 0.5f;
  const float l = GridAt(fl, v).x, r = GridAt(fr, v).x;
  return Box((l + r) * 0.5f, RowY(v), l, RowY(float(rowFrom)) + 1, r, RowY(float(rowTo)) - 1);
}
SpotPlace ColumnBet(int column) {
  const float v = 12.4f;
  const float l = GridAt(kColumnEdge[column], v).x, r = GridAt(kColumnEdge[column + 1], v).x;
  return Box((l + r) * 0.5f, (kColumnBetTop + kColumnBetBottom) * 0.5f, l + 2, kColumnBetTop, r - 2, kColumnBetBottom);
}

// The indices must match the table behind SpotAt, since a spot's numbers and its place are looked
// up by the same index. The loops skip 115, 142, 143 and 153, which only the fixed rows set. Those
// rows must come last, because they also replace computed entries such as 0 and 22.
std::array<SpotPlace, kSpotCount> Build() {
  std::array<SpotPlace, kSpotCount> t{};
  for (int j = 0; j < 12; ++j) t[std::size_t(2 * j)] = Straight(2, j);
  for (int j = 0; j < 11; ++j) t[std::size_t(2 * j + 1)] = SplitDown(2, j);
  for (int j = 0; j < 12; ++j) t[std::size_t(23 + 2 * j)] = SplitAcross(1, j);
  for (int j = 0; j < 11; ++j) t[std::size_t(24 + 2 * j)] = Corner(1, j);
  t[46] = SplitDown(1, 0);
  t[47] = Straight(1, 0);
  for (int j = 1; j <= 11; ++j) t[std::size_t(46 + 2 * j)] = Straight(1, j);
  for (int j = 1; j <= 10; ++j) t[std::size_t(47 + 2 * j)] = SplitDown(1, j);
  for (int j = 0; j < 12; ++j) t[std::size_t(69 + 2 * j)] = SplitAcross(0, j);
  for (int j = 0; j < 11; ++j) t[std::size_t(70 + 2 * j)] = Corner(0, j);
  for (int j = 0; j < 12; ++j) t[std::size_t(92 + 2 * j)] = Straight(0, j);
  for (int j = 0; j < 11; ++j) t[std::size_t(93 + 2 * j)] = SplitDown(0, j);
  for (int j = 0; j < 12; ++j) t[std::size_t(116 + 2 * j)] = Street(j);
  for (int j = 0; j < 11; ++j) t[std::size_t(117 + 2 * j)] = SixLine(j);
  for (int d = 0; d < 3; ++d) t[std::size_t(139 + d)] = Band(kDozenLeft, kDozenRight, 4 * d, 4 * d + 4);
  for (int k = 0; k < 6; ++k) t[std::size_t(144 + k)] = Band(kEvenLeft, kEvenRight, 2 * k, 2 * k + 2);
  // The index runs against the column: c = 0, the column of 1, 4, .. 34, is spot 152.
  for (int c = 0; c < 3; ++c) t[std::size_t(152 - c)] = ColumnBet(c);
  // The table's own rows, which the picture follows.
  t[0] = {316, 49, 300, 38, 347, 53};
  t[22] = {346, 333, 326, 324, 385, 348};
  t[115] = {153, 38, 137, 18, 168, 42};
  t[139] = {122, 84, 90, 37, 136, 131};
  t[142] = {300, 30, 274, 10, 347, 37};
  t[143] = {201, 30, 169, 10, 224, 37};
  t[146] = {55, 152, 21, 132, 86, 173};
  t[150] = {350, 369, 308, 349, 389, 386};
  t[153] = {249, 30, 225, 18, 273, 37};
  return t;
}

const std::array<SpotPlace, kSpotCount>& Table() {
  static const std::array<SpotPlace, kSpotCount> t = Build();
  return t;
}

}  // namespace

GridPoint GridAt(float f, float v) {
  const float left = 164.f + 26.f * v / 12.f, right = 347.f + 40.f * v / 12.f;
  return {left + f * (right - left), RowY(v)};
}

const SpotPlace& PlaceAt(int index) { return Table()[std::size_t(index)]; }

int SpotAtPoint(int x, int y) {
  for (int i = 0; i < kSpotCount; ++i) {
    const SpotPlace& p = Table()[std::size_t(i)];
    // The slack makes neighbours overlap, and the lower index wins. Spot 92 (number 1) reaches
    // down to 54 + 2 = 56 and split 93 starts at 55 - 2 = 53, so between these two a point at y 54
    // goes to 92.
    if (p.left <= x && x <= p.right && p.top - 2 <= y && y <= p.bottom + 2) return i;
  }
  return -1;
}

}  // namespace casino::roulette
