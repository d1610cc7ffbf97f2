// The keno table: two paper tickets of forty numbers in dark ink (the control recolours the
// ink of a drawn number), the ball trough of the draw display between them, the score window,
// the money display, the betting spot and the chip tray; the balls, the check mark and the
// bet-type buttons.
#include <string>

#include "outside/art/gen/Gen.h"

namespace art {

namespace {

const Rgb kPaper = rgb(244, 236, 206);
const Rgb kInk = rgb(30, 24, 40);  // every channel below 64: the control finds the digits by it
const Rgb kFelt = rgb(16, 70, 92);

// A ticket's window: 430 x 151 at (left, top), cells 43 x 37 from 1 pixel in.
void Ticket(Canvas& c, int left, int top, int first) {
  const Shape card = RoundRect(float(left) - 6, float(top) - 6, float(left) + 436, float(top) + 157, 6);
  c.Shadow(card, 3, 4, 6, 0.6f);
  c.FillShape(card, Solid(rgb(150, 30, 36)));
  c.Bevel(card, 2, 0.3f, 0.4f);
  for (int row = 0; row < 4; ++row)
    for (int col = 0; col < 10; ++col) {
      const int x = left + 1 + 43 * col, y = top + 1 + 37 * row;
      c.FillRect(x, y, x + 42, y + 36, Solid(kPaper));
      c.FillRect(x + 1, y + 1, x + 41, y + 2, Solid(rgb(255, 250, 230)));
      const int n = first + row * 10 + col + 1;
      c.Text(std::to_string(n), float(x) + 21.f, float(y) + 8.f, 19, kInk, Align::Centre, true, "DejaVu Sans");
    }
}

Canvas Table() {
  Canvas c(800, 600);
  c.Wood(0, 0, 800, 600, rgb(96, 40, 18), 4321);
  c.Felt(8, 8, 792, 496, kFelt, 88);
  c.FillRect(8, 494, 792, 496, Solid(Gold()));
  c.EmbossedText("KENO", 262.f, 190.f, 22, rgb(255, 230, 150), rgb(200, 150, 60), Align::Centre, "DejaVu Serif");
  Ticket(c, 47, 34, 0);
  Ticket(c, 47, 270, 40);
  // The draw display's trough (13,215 - 505,238), a groove the balls roll along.
  const Shape trough = RoundRect(10, 212, 508, 241, 11);
  c.FillShape(trough, VGradient(212, rgb(8, 30, 40), 241, rgb(30, 70, 90)));
  c.Bevel(trough, 2, 0.35f, 0.45f);
  c.Text("SELECT 1 TO 15 NUMBERS, PLACE YOUR CHIPS, CHOOSE A BET", 262.f, 428.f, 12, Gold(), Align::Centre, true);
  c.Text("TOP/BOTTOM: NO NUMBERS, PAYS ON THE SMALLER HALF", 262.f, 446.f, 11, rgb(220, 200, 150), Align::Centre, false);
  // The panel of the bet-type buttons.
  const Shape panel = RoundRect(540, 48, 770, 196, 10);
  c.FillShape(panel, Solid(rgb(0, 0, 0)), 0.25f);
  c.Bevel(panel, 2, 0.2f, 0.35f);
  // The money display (529,206 - 629,245) and the score window (630,203 - 746,245), dark.
  c.FillShape(RoundRect(525, 200, 750, 249, 6), Solid(Gold()));
  c.FillRect(529, 203, 629, 246, Solid(rgb(24, 4, 8)));
  for (int y = 203; y < 245; ++y)
    for (int x = 630; x < 746; ++x) c.SetIndex(x, y, kBlackIndex);
  c.Text("MIN", 634.f, 219.f, 9, Gold(), Align::Left, true);
  c.Text("MAX", 634.f, 230.f, 9, Gold(), Align::Left, true);
  c.Text("SPOTS", 704.f, 206.f, 9, Gold(), Align::Left, true);
  // The betting spot (the field 632,256 - 745,320).
  const Shape spot = EllipseShape(688.f, 288.f, 50.f, 27.f);
  c.FillShape(EllipseShape(688.f, 288.f, 52.f, 29.f), Solid(Gold()));
  c.FillShape(spot, Solid(Scale(kFelt, 0.75f)));
  c.Bevel(spot, 2, 0.2f, 0.4f);
  c.Text("BET", 688.f, 310.f, 10, Gold(), Align::Centre, true);
  // The chip tray behind the rack (548,315 - 786,562).
  const Shape tray = RoundRect(552, 330, 782, 494, 12);
  c.FillShape(tray, Solid(rgb(0, 0, 0)), 0.2f);
  c.Bevel(tray, 3, 0.15f, 0.35f);
  // The message line (0,500, 492 x 25) in a gold frame, the toolbar's rail below.
  c.FillRect(0, 498, 494, 527, Solid(Gold()));
  for (int y = 500; y < 525; ++y)
    for (int x = 0; x < 492; ++x) c.SetIndex(x, y, kBlackIndex);
  return c;
}

// One ball of 38 x 19 on the trough's colour: a sphere at the left with a white face.
Canvas Balls() {
  const Rgb colours[4] = {rgb(210, 30, 40), rgb(30, 80, 200), rgb(230, 180, 20), rgb(30, 150, 60)};
  Canvas c(152, 19, rgb(20, 52, 66));
  for (int i = 0; i < 4; ++i) {
    const float cx = float(i * 38) + 10.5f;
    c.FillShape(Circle(cx, 9.5f, 9.2f), Radial(cx - 3, 6, 12, Mix(colours[i], rgb(255, 255, 255), 0.4f), Scale(colours[i], 0.6f)));
    c.FillShape(Circle(cx, 9.5f, 6.f), Solid(rgb(250, 250, 245)));
  }
  return c;
}

// The mark laid on a marked cell: a red ring round the number, which stays readable (and
// turns dark red when drawn); black inside and around it is transparent.
Canvas Check() {
  Canvas c(37, 31, rgb(0, 0, 0));
  c.FillShape(EllipseShape(18.5f, 15.5f, 18.f, 15.f), Solid(rgb(210, 24, 34)));
  c.FillShape(EllipseShape(18.5f, 15.5f, 14.8f, 12.f), Solid(rgb(0, 0, 0)));
  for (int y = 0; y < c.Height(); ++y)
    for (int x = 0; x < c.Width(); ++x)
      if (c.At(x, y).r + c.At(x, y).g + c.At(x, y).b < 60.f) c.SetIndex(x, y, kBlackIndex);
  return c;
}

}  // namespace

void MakeKeno(Output& out) {
  out.Picture("Bitmaps/Games/Keno/Keno.bmp", Table());
  out.Picture("Bitmaps/Games/Keno/Balls.bmp", Balls());
  out.Picture("Bitmaps/Games/Keno/Check.bmp", Check());
  const struct {
    const char* file;
    const char* label;
    int w;
  } buttons[] = {{"Bet", "Bet", 96},          {"BetAgainst", "Bet Against", 96}, {"CatchAll", "Catch All", 96},
                 {"HighRoller", "High Roller", 96}, {"TopBottom", "Top/Bottom", 96},  {"Repeat", "Repeat", 96},
                 {"Clear", "Clear", 72}};
  std::uint32_t seed = 900;
  for (const auto& b : buttons)
    out.Picture(std::string("Bitmaps/Games/Keno/") + b.file + ".bmp",
                ButtonStrip(b.w, 40, 15, b.label, rgb(20, 60, 120), std::string(b.label).size() > 7 ? 11 : 14, seed++));
}

}  // namespace art
