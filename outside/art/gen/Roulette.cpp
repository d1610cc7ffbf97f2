// The roulette table: the double-zero layout in perspective on green felt, drawn from the
// spots' own grid so the chips land where the picture shows their bets; the wheel's well,
// the history board, the plaque, the money display, the chip tray and the message line. And
// the cone that marks the winning number.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "games/roulette/RouletteLayout.h"
#include "games/roulette/RouletteWheelOrder.h"
#include "outside/art/gen/Gen.h"

namespace art {

namespace {

namespace rl = casino::roulette;

// The field window's corner on the table.
constexpr float kFieldX = 323.f, kFieldY = 44.f;
// The zero row's top edge as a row position.
constexpr float kZeroV = -1.45f;

const Rgb kFelt = rgb(18, 104, 52);
const Rgb kLine = rgb(236, 236, 226);
const Rgb kRed = rgb(196, 20, 26);
const Rgb kBlack = rgb(16, 16, 18);

struct P { float x, y; };

P At(float f, float v) {
  const rl::GridPoint g = rl::GridAt(f, v);
  return {g.x + kFieldX, g.y + kFieldY};
}

// A convex polygon's signed distance, negative inside (either winding).
Shape Polygon(std::vector<P> pts) {
  float area = 0;
  for (std::size_t i = 0; i < pts.size(); ++i) {
    const P a = pts[i], b = pts[(i + 1) % pts.size()];
    area += a.x * b.y - b.x * a.y;
  }
  if (area < 0) std::reverse(pts.begin(), pts.end());
  return [pts](float x, float y) {
    float d = -1e9f;
    for (std::size_t i = 0; i < pts.size(); ++i) {
      const P a = pts[i], b = pts[(i + 1) % pts.size()];
      const float ex = b.x - a.x, ey = b.y - a.y, len = std::sqrt(ex * ex + ey * ey);
      d = std::max(d, (ex * (y - a.y) - ey * (x - a.x)) / -len);
    }
    return d;
  };
}

// The cell between fractions f0..f1 and rows v0..v1 of the grid.
Shape Cell(float f0, float f1, float v0, float v1, float inset) {
  return Inset(Polygon({At(f0, v0), At(f1, v0), At(f1, v1), At(f0, v1)}), inset);
}

void Label(Canvas& c, const std::string& text, float f0, float f1, float v0, float v1, Rgb colour, int most = 17) {
  const P centre = At((f0 + f1) * 0.5f, (v0 + v1) * 0.5f);
  const float height = At(0, v1).y - At(0, v0).y;
  const int size = std::clamp(int(height * 0.5f), 9, most);
  c.Text(text, centre.x, centre.y - float(size) * 0.62f, size, colour, Align::Centre, true, "DejaVu Sans");
}

bool IsRed(int n) { return rl::ColourAt(rl::WheelPosition(n)) == rl::PocketColour::Red; }

void Layout(Canvas& c) {
  const float* edge = rl::kColumnEdge;
  const float zeroSplit = (249.f - 164.f) / 183.f;  // the line between 0 and 00 at the top
  // The white lines first: the whole layout in line colour, the cells laid over it.
  c.FillShape(Cell(rl::kEvenLeft, 1.f, 0.f, 12.f, -1.5f), Solid(kLine));
  c.FillShape(Cell(0.f, 1.f, kZeroV, 0.f, -1.5f), Solid(kLine));
  for (int row = 0; row < 12; ++row)
    for (int col = 0; col < 3; ++col) {
      const int n = 3 * row + col + 1;
      c.FillShape(Cell(edge[col], edge[col + 1], float(row), float(row + 1), 1.2f), Solid(kFelt));
      c.FillShape(Cell(edge[col] + 0.06f, edge[col + 1] - 0.06f, float(row) + 0.14f, float(row + 1) - 0.14f, 0.f),
                  Solid(IsRed(n) ? kRed : kBlack));
      Label(c, std::to_string(n), edge[col], edge[col + 1], float(row), float(row + 1), kLine);
    }
  // The zeros, green on green with their numbers in white.
  c.FillShape(Cell(0.f, zeroSplit, kZeroV, 0.f, 1.2f), Solid(kFelt));
  c.FillShape(Cell(zeroSplit, 1.f, kZeroV, 0.f, 1.2f), Solid(kFelt));
  Label(c, "0", 0.f, zeroSplit, kZeroV, 0.f, kLine);
  Label(c, "00", zeroSplit, 1.f, kZeroV, 0.f, kLine);
  // The dozens and the even-money bets.
  const char* dozens[3] = {"1st 12", "2nd 12", "3rd 12"};
  for (int d = 0; d < 3; ++d) {
    c.FillShape(Cell(rl::kDozenLeft, 0.f, float(4 * d), float(4 * d + 4), 1.2f), Solid(kFelt));
    Label(c, dozens[d], rl::kDozenLeft, rl::kDozenRight, float(4 * d), float(4 * d + 4), kLine, 13);
  }
  const char* evens[6] = {"1-18", "EVEN", "", "", "ODD", "19-36"};
  for (int k = 0; k < 6; ++k) {
    const float v0 = float(2 * k), v1 = float(2 * k + 2);
    c.FillShape(Cell(rl::kEvenLeft, rl::kDozenLeft, v0, v1, 1.2f), Solid(kFelt));
    if (k == 2 || k == 3) {
      const P m = At((rl::kEvenLeft + rl::kEvenRight) * 0.5f, (v0 + v1) * 0.5f);
      const float hw = (At(rl::kEvenRight, v0 + 1).x - At(rl::kEvenLeft, v0 + 1).x) * 0.36f;
      const float hh = (At(0, v1).y - At(0, v0).y) * 0.3f;
      const Shape diamond = Polygon({{m.x, m.y - hh}, {m.x + hw, m.y}, {m.x, m.y + hh}, {m.x - hw, m.y}});
      c.FillShape(Inset(diamond, -1.5f), Solid(kLine));
      c.FillShape(diamond, Solid(k == 2 ? kRed : kBlack));
    } else {
      Label(c, evens[k], rl::kEvenLeft, rl::kEvenRight, v0, v1, kLine, 14);
    }
  }
  // The column bets under the grid.
  for (int col = 0; col < 3; ++col) {
    const float l = At(edge[col], 12.4f).x, r = At(edge[col + 1], 12.4f).x;
    const Shape box = RoundRect(l + 1.f, kFieldY + float(rl::kColumnBetTop), r - 1.f, kFieldY + float(rl::kColumnBetBottom), 3);
    c.FillShape(Inset(box, -1.5f), Solid(kLine));
    c.FillShape(box, Solid(kFelt));
    c.Text("2 to 1", (l + r) * 0.5f, kFieldY + float(rl::kColumnBetTop) + 10.f, 14, kLine, Align::Centre, true, "DejaVu Sans");
  }
}

Canvas Table() {
  Canvas c(800, 600);
  c.Wood(0, 0, 800, 600, rgb(92, 44, 20), 5150);
  c.Felt(290, 6, 796, 470, kFelt, 151);
  c.Bevel(RoundRect(290, 6, 796, 470, 14), 3, 0.25f, 0.4f);
  Layout(c);
  // The wheel's well, the history board and the plaque.
  c.Shadow(Circle(140.5f, 140.5f, 139.f), 3, 4, 8, 0.7f);
  c.FillShape(Circle(140.5f, 140.5f, 140.f), Radial(120, 110, 160, rgb(70, 36, 16), rgb(24, 10, 4)));
  c.FillShape(RoundRect(738, 0, 800, 140, 6), Solid(Gold()));
  c.FillRect(742, 1, 800, 138, Solid(rgb(10, 10, 12)));
  c.FillShape(RoundRect(384, 14, 424, 46, 4), Solid(Gold()));
  c.FillRect(388, 18, 421, 43, Solid(rgb(10, 10, 12)));
  c.Text("LIMITS", 360.f, 22.f, 10, Gold(), Align::Centre, true);
  // The money display and the chip tray.
  c.FillShape(RoundRect(40, 297, 148, 355, 6), Solid(Gold()));
  c.FillRect(44, 301, 144, 351, Solid(rgb(24, 4, 8)));
  const Shape tray = RoundRect(4, 378, 214, 566, 12);
  c.FillShape(tray, Solid(rgb(0, 0, 0)), 0.25f);
  c.Bevel(tray, 3, 0.15f, 0.35f);
  c.EmbossedText("DOUBLE ZERO ROULETTE", 543.f, 444.f, 18, rgb(255, 230, 150), rgb(200, 150, 60), Align::Centre, "DejaVu Serif");
  // The message line (275,533, 495 x 25) in a gold frame.
  c.FillRect(272, 530, 773, 561, Solid(Gold()));
  for (int y = 533; y < 558; ++y)
    for (int x = 275; x < 770; ++x) c.SetIndex(x, y, kBlackIndex);
  return c;
}

// The marker of the winning number: a polished cone on black, in the shape the field fills
// black under it (the polygon and the disc at its tip).
Canvas Cone() {
  Canvas c(26, 33, rgb(0, 0, 0));
  const Shape body = Polygon({{0.5f, 32.5f}, {10.f, 9.f}, {12.f, 9.f}, {25.f, 32.5f}});
  c.FillShape(Inset(body, 0.5f), HGradient(2, rgb(250, 240, 200), 24, rgb(150, 110, 30)));
  c.FillShape(Circle(11.f, 4.f, 3.6f), Radial(10, 3, 5, rgb(255, 255, 240), rgb(190, 150, 50)));
  for (int y = 0; y < c.Height(); ++y)
    for (int x = 0; x < c.Width(); ++x)
      if (c.At(x, y).r + c.At(x, y).g + c.At(x, y).b < 40.f) c.SetIndex(x, y, kBlackIndex);
  return c;
}

}  // namespace

void MakeRoulette(Output& out) {
  out.Picture("Bitmaps/Games/Roul/Roulette.bmp", Table());
  out.Picture("Bitmaps/Games/Roul/Cone.bmp", Cone());
}

}  // namespace art
