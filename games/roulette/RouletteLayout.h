#pragma once
// Where the 154 spots lie on the layout picture, in the field window's coordinates: the
// point a spot's chips are drawn at and the rectangle that takes them. The picture is drawn
// from the same grid, so the two cannot drift apart.
namespace casino::roulette {

struct SpotPlace {
  int x, y;                       // chip point
  int left, top, right, bottom;   // hit rectangle, inclusive
};

const SpotPlace& PlaceAt(int index);

// The first spot (in table order) whose rectangle holds the point, with 2 pixels of slack
// above and below; -1 when none.
int SpotAtPoint(int x, int y);

// The perspective grid of the numbers: f is the fraction of a row's width from the first
// column's left edge (negative for the outside bets), v the row position 0 (top) to 12.
struct GridPoint { float x, y; };
GridPoint GridAt(float f, float v);
// The column lines as fractions of the row's width: the first column's left edge, the two
// lines between columns, the third column's right edge.
constexpr float kColumnEdge[4] = {0.f, 0.32f, 0.68f, 1.f};
// The outside bets' bands: even-money from kEvenLeft to kEvenRight, dozens to kDozenRight.
constexpr float kEvenLeft = -0.78f, kEvenRight = -0.42f, kDozenLeft = -0.40f, kDozenRight = -0.15f;
// The zero row above the grid and the column bets below it.
constexpr int kZeroTop = 10, kColumnBetTop = 350, kColumnBetBottom = 386;

}  // namespace casino::roulette
