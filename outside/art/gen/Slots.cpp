// The three slot machines: the room behind them (Slots.bmp), each machine's cabinet with its
// marquee, pay table, reel glass, meters and button deck, its reel strip of symbols on an
// ivory face in the shading key, the two edge shadings that make the reels look round, the
// handle's pull, the Spin button and each machine's win lights.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "outside/art/gen/Gen.h"

namespace art {

namespace {

// The strip every reel carries (stop -> symbol, 6 the blank), as the machines read it.
const int kStrip[22] = {4, 6, 5, 0, 6, 3, 6, 6, 4, 6, 3, 1, 6, 6, 2, 6, 6, 4, 5, 6, 3, 6};
constexpr int kShadeKey = 246;  // the colour index the reel window shades
const Rgb kIvory = rgb(243, 243, 243);  // that index's colour in the master palette

struct Look {
  const char* title;
  Rgb body, trim, bar;
};
const Look kLooks[3] = {{"STRAWBERRY", rgb(170, 20, 60), rgb(255, 200, 210), rgb(20, 10, 14)},
                        {"GALAXY", rgb(40, 30, 120), rgb(170, 200, 255), rgb(16, 20, 60)},
                        {"TREASURE", rgb(130, 90, 10), rgb(255, 224, 120), rgb(50, 24, 6)}};
const char* const kSymbolFont = "DejaVu Sans";

// Where each cabinet's marquee runs and its win lights sit (picture coordinates, 60 high).
struct Marquee {
  float left, right;
  int lampX, lampY, lampWidth;  // a separate win lamp; 0 wide: the marquee lights up
};
const Marquee kMarquees[3] = {{40, 436, 0, 0, 0}, {116, 436, 12, 35, 94}, {40, 236, 242, 11, 103}};
struct WinLook {
  int x, y, w, frames;
  Rgb lit;
};
const WinLook kWins[3] = {{58, 12, 373, 3, rgb(255, 60, 120)}, {12, 35, 94, 6, rgb(120, 160, 255)},
                          {242, 11, 103, 5, rgb(255, 210, 80)}};

void Bars(Canvas& c, float cx, float cy, int n, Rgb ink) {
  const float h = 12.f, gap = 2.f;
  const float top = cy - (float(n) * h + float(n - 1) * gap) / 2;
  for (int i = 0; i < n; ++i) {
    const float y = top + float(i) * (h + gap);
    const Shape bar = RoundRect(cx - 26, y, cx + 26, y + h, 3);
    c.FillShape(bar, Solid(ink));
    c.FillShape(Inset(bar, 1.5f), VGradient(y, Scale(ink, 2.2f), y + h, ink));
    c.Text("BAR", cx, y + 0.5f, 11, rgb(255, 255, 255), Align::Centre, true);
  }
}

void Seven(Canvas& c, float cx, float cy, Rgb ink) {
  c.Text("7", cx + 1.5f, cy - 26.f, 48, rgb(30, 0, 0), Align::Centre, true, "DejaVu Serif");
  c.Text("7", cx, cy - 27.5f, 48, ink, Align::Centre, true, "DejaVu Serif");
}

void Cherries(Canvas& c, float cx, float cy) {
  for (float dx : {-11.f, 9.f}) {
    c.Blend(int(cx), int(cy - 20), rgb(40, 120, 30), 1.f);
    for (float t = 0; t < 1.f; t += 0.02f) {
      const float x = cx + dx * (1 - t) + 2 * t, y = cy + 6 - 28 * t;
      c.FillShape(Circle(x, y, 1.6f), Solid(rgb(40, 120, 30)));
    }
    c.FillShape(Circle(cx + dx, cy + 10, 10.5f), Radial(cx + dx - 3, cy + 6, 12, rgb(255, 90, 90), rgb(150, 0, 10)));
  }
  c.FillShape(EllipseShape(cx + 8, cy - 21, 9, 4), Solid(rgb(60, 160, 50)));
}

void Strawberry(Canvas& c, float cx, float cy) {
  const Shape berry = Union(Circle(cx, cy - 2, 17), EllipseShape(cx, cy + 8, 12, 16));
  c.FillShape(berry, Radial(cx - 5, cy - 6, 26, rgb(255, 70, 70), rgb(160, 0, 20)));
  for (int i = 0; i < 14; ++i) {
    const float a = float(i) * 2.4f, r = 4.f + float(i % 5) * 3.f;
    c.FillShape(EllipseShape(cx + r * std::cos(a), cy + 2 + r * std::sin(a), 1.1f, 1.6f), Solid(rgb(255, 230, 120)));
  }
  for (float dx : {-9.f, 0.f, 9.f}) c.FillShape(EllipseShape(cx + dx, cy - 19, 6, 3.5f), Solid(rgb(40, 140, 40)));
}

void Planet(Canvas& c, float cx, float cy) {
  c.FillShape(Ring(cx, cy, 0, 25), Solid(rgb(0, 0, 0)), 0.f);
  c.FillShape(EllipseShape(cx, cy, 27, 6), Solid(rgb(230, 190, 90)));
  c.FillShape(EllipseShape(cx, cy, 21, 3.5f), Solid(kIvory));
  c.FillShape(Circle(cx, cy, 15), Radial(cx - 5, cy - 5, 20, rgb(140, 190, 255), rgb(30, 40, 150)));
  c.FillShape(EllipseShape(cx, cy + 4, 27, 4), Solid(rgb(230, 190, 90)), 0.9f);
}

void Glyph(Canvas& c, const char* text, float cx, float cy, int size, Rgb ink) {
  c.Text(text, cx + 1.5f, cy - float(size) * 0.62f + 1.5f, size, rgb(40, 40, 40), Align::Centre, false, kSymbolFont);
  c.Text(text, cx, cy - float(size) * 0.62f, size, ink, Align::Centre, false, kSymbolFont);
}

void Coin(Canvas& c, float cx, float cy) {
  c.FillShape(Circle(cx, cy, 20), Radial(cx - 6, cy - 6, 26, rgb(255, 236, 150), rgb(170, 110, 10)));
  c.FillShape(Ring(cx, cy, 15, 17), Solid(rgb(150, 96, 10)));
  c.Text("$", cx, cy - 14, 26, rgb(140, 80, 0), Align::Centre, true);
}

// One symbol of a machine with its centre at (cx, cy).
void Symbol(Canvas& c, int machine, int symbol, float cx, float cy) {
  const Look& k = kLooks[machine];
  switch (symbol) {
    case 2: Bars(c, cx, cy, 3, k.bar); return;
    case 3: Bars(c, cx, cy, 2, k.bar); return;
    case 4: Bars(c, cx, cy, 1, k.bar); return;
    default: break;
  }
  if (machine == 0) {
    if (symbol == 0) Strawberry(c, cx, cy);
    if (symbol == 1) Seven(c, cx, cy, rgb(220, 10, 20));
    if (symbol == 5) Cherries(c, cx, cy);
  } else if (machine == 1) {
    if (symbol == 0) Planet(c, cx, cy);
    if (symbol == 1) Glyph(c, "\u2605", cx, cy, 50, rgb(250, 200, 30));
    if (symbol == 5) Glyph(c, "\u263E", cx, cy, 44, rgb(80, 90, 220));
  } else {
    if (symbol == 0) Glyph(c, "\u25C6", cx, cy, 50, rgb(20, 170, 220));
    if (symbol == 1) Glyph(c, "\u265B", cx, cy, 46, rgb(220, 160, 20));
    if (symbol == 5) Coin(c, cx, cy);
  }
}

// The reel face: the symbols at their stops on ivory in the shading key, dark rims at the sides.
Canvas Strip(int machine) {
  Canvas c(70, 22 * 56, kIvory);
  for (int stop = 0; stop < 22; ++stop)
    if (kStrip[stop] != 6) Symbol(c, machine, kStrip[stop], 35.f, float(56 * stop) + 28.f);
  for (int y = 0; y < c.Height(); ++y)
    for (int x = 0; x < 70; ++x) {
      const Rgb p = c.At(x, y);
      if (x < 2 || x > 67)
        c.SetIndex(x, y, x == 0 || x == 69 ? kBlackIndex : Palette::Master().Nearest(rgb(70, 70, 70)));
      else if (p.r == kIvory.r && p.g == kIvory.g && p.b == kIvory.b)
        c.SetIndex(x, y, kShadeKey);
    }
  return c;
}

// The reel's bottom edge as it curves away (the top edge is the same read backwards): darker
// toward the last row; the second picture a shade lighter, so a turning reel flickers.
Canvas Shading(int which) {
  Canvas c(70, 47);
  for (int y = 0; y < 47; ++y)
    for (int x = 0; x < 70; ++x) {
      const float t = float(y + 1) / 47.f, side = std::abs(float(x) - 34.5f) / 35.f;
      const float k = (1.f - 0.8f * t * t * (which ? 0.93f : 1.f)) * (1.f - 0.12f * side * side);
      c.At(x, y) = Scale(kIvory, k);
    }
  // The key itself never: a shaded pixel must not read as one still to shade.
  const std::vector<std::uint8_t> idx = c.Quantise();
  for (int y = 0; y < 47; ++y)
    for (int x = 0; x < 70; ++x)
      if (idx[std::size_t(y * 70 + x)] == kShadeKey) c.SetIndex(x, y, Palette::Master().Nearest(Scale(kIvory, 0.95f)));
  return c;
}

Canvas Room() {
  Canvas c(800, 600, rgb(30, 6, 18));
  c.FillRect(0, 0, 800, 545, VGradient(0, rgb(60, 10, 30), 545, rgb(18, 4, 12)));
  // Wallpaper stripes and a carpet below the machines.
  for (int x = 0; x < 800; x += 24) c.FillRect(x, 0, x + 2, 470, Solid(rgb(90, 20, 40)));
  c.Felt(0, 470, 800, 545, rgb(60, 14, 30), 5);
  // The handle's mount on the machine's right side.
  c.FillShape(RoundRect(533, 150, 556, 222, 6), Solid(rgb(0, 0, 0)), 0.4f);
  c.FillShape(RoundRect(530, 146, 552, 218, 6), VGradient(146, rgb(230, 230, 236), 218, rgb(90, 90, 100)));
  c.Bevel(RoundRect(530, 146, 552, 218, 6), 2, 0.3f, 0.4f);
  // The coin window's tray with its title.
  c.FillShape(RoundRect(548, 232, 790, 278, 8), VGradient(232, rgb(90, 20, 40), 278, rgb(40, 6, 18)));
  c.EmbossedText("YOUR COINS", 669, 244, 20, rgb(255, 236, 170), rgb(200, 150, 60), Align::Centre);
  TableEdges(c, 545, 570, RoundRect(543, 282, 794, 517, 10));
  return c;
}

// A machine's cabinet, 476 x 554.
Canvas Machine(int m) {
  const Look& k = kLooks[m];
  Canvas c(476, 554);
  const Shape cabinet = RoundRect(4, 4, 472, 550, 22);
  c.FillShape(cabinet, HGradient(4, Scale(k.body, 0.55f), 472, Scale(k.body, 0.7f)));
  c.FillShape(Inset(cabinet, 10), VGradient(0, Scale(k.body, 1.25f), 554, Scale(k.body, 0.6f)));
  c.Bevel(cabinet, 4, 0.35f, 0.45f);
  // The marquee with the machine's name and its bulbs, and the win lamp beside it where the
  // machine's win lights are not the marquee itself.
  const Marquee& q = kMarquees[m];
  const Shape marquee = RoundRect(q.left, 10, q.right, 104, 16);
  c.FillShape(marquee, VGradient(10, rgb(30, 10, 10), 104, rgb(8, 2, 4)));
  c.Bevel(marquee, 3, 0.4f, 0.4f);
  const int bulbs = int((q.right - q.left - 28) / 17.6f) + 1;
  for (int i = 0; i < bulbs; ++i) {
    const float x = q.left + 14.f + float(i) * 17.6f;
    for (float y : {18.f, 96.f}) c.FillShape(Circle(x, y, 3.2f), Radial(x - 1, y - 1, 4, rgb(255, 250, 200), rgb(200, 140, 20)));
  }
  const float mid = (q.left + q.right) / 2;
  c.EmbossedText(k.title, mid, 30, q.right - q.left > 300 ? 40 : 30, k.trim, Scale(k.trim, 0.6f), Align::Centre,
                 "DejaVu Serif");
  c.Text("SLOTS", mid, 74, 14, rgb(255, 236, 170), Align::Centre, true);
  if (q.lampWidth) {
    const Shape lamp = RoundRect(float(q.lampX), float(q.lampY), float(q.lampX + q.lampWidth), float(q.lampY + 60), 8);
    c.FillShape(lamp, VGradient(float(q.lampY), rgb(40, 14, 10), float(q.lampY + 60), rgb(12, 4, 4)));
    c.Bevel(lamp, 2, 0.4f, 0.4f);
    c.EmbossedText("WIN", float(q.lampX) + float(q.lampWidth) / 2, float(q.lampY) + 19, 22, rgb(110, 70, 40),
                   rgb(70, 40, 20), Align::Centre);
  }
  // The pay table.
  const Shape pay = RoundRect(40, 112, 436, 226, 10);
  c.FillShape(pay, Solid(rgb(10, 8, 20)));
  c.Bevel(pay, 2, 0.3f, 0.3f);
  struct Row {
    const char* name;
    const char* pays;
  };
  const Row rows[3][5] = {
      {{"3 STRAWBERRIES", "800"}, {"3 SEVENS", "200"}, {"3 TRIPLE BARS", "80"}, {"3 DOUBLE / 3 BARS", "40 / 20"},
       {"ANY BARS  10   CHERRIES 5 / 2", ""}},
      {{"3 PLANETS", "500"}, {"3 STARS", "100"}, {"3 TRIPLE BARS", "50"}, {"3 DOUBLE / 3 BARS", "20 / 10"},
       {"3 MOONS 6   MOONS 4 / 2   BAR 5", ""}},
      {{"3 DIAMONDS", "2000"}, {"3 CROWNS", "50"}, {"3 TRIPLE / DOUBLE", "40 / 30"}, {"2 DIAMONDS", "25"},
       {"3 BARS 20  COINS 10 / 5 / 2", ""}}};
  for (int r = 0; r < 5; ++r) {
    const float y = 118.f + float(r) * 21.f;
    c.Text(rows[m][r].name, rows[m][r].pays[0] ? 56.f : 238.f, y, 15, rgb(255, 230, 150),
           rows[m][r].pays[0] ? Align::Left : Align::Centre, true);
    if (rows[m][r].pays[0]) c.Text(rows[m][r].pays, 420, y, 15, rgb(255, 90, 90), Align::Right, true);
  }
  // The coin lamp's socket.
  c.FillShape(Circle(36, 234, 15), Radial(32, 230, 16, rgb(120, 120, 130), rgb(30, 30, 36)));
  // The reel glass: a chrome frame around the three reel openings.
  const Shape glass = RoundRect(66, 232, 370, 420, 12);
  c.FillShape(glass, VGradient(232, rgb(240, 240, 246), 420, rgb(90, 90, 100)));
  c.FillShape(Inset(glass, 5), Solid(rgb(10, 10, 12)));
  for (int x : {79, 184, 287}) c.FillRect(x, 242, x + 70, 409, Solid(kIvory));
  // Pay-line arrows.
  for (float x : {72.f, 364.f}) {
    const float d = x < 100 ? 1.f : -1.f;
    for (int i = 0; i < 6; ++i) c.FillRect(int(x + d * float(i)) - (d < 0 ? 1 : 0), 322 - (5 - i), int(x + d * float(i)) + (d > 0 ? 1 : 0), 323 + (5 - i), Solid(rgb(255, 40, 40)));
  }
  // The meters.
  for (int y : {268, 340}) {
    c.FillShape(RoundRect(386, float(y - 4), 462, float(y + 32), 5), Solid(rgb(4, 4, 4)));
    c.Bevel(RoundRect(386, float(y - 4), 462, float(y + 32), 5), 2, 0.2f, 0.4f);
  }
  c.Text("CREDITS", 424, 250, 12, rgb(255, 236, 170), Align::Centre, true);
  c.Text("BET", 424, 322, 12, rgb(255, 236, 170), Align::Centre, true);
  // The button deck and the coin tray.
  const Shape deck = RoundRect(40, 420, 436, 482, 8);
  c.FillShape(deck, VGradient(420, rgb(60, 60, 66), 482, rgb(20, 20, 24)));
  c.Bevel(deck, 2, 0.3f, 0.4f);
  const Shape tray = RoundRect(150, 490, 326, 546, 14);
  c.FillShape(tray, VGradient(490, rgb(20, 20, 22), 546, rgb(70, 70, 76)));
  c.Bevel(tray, 3, 0.1f, 0.5f);
  return c;
}

// The handle over the room behind it: frame n pulled n tenths down, 11 the overshoot.
Canvas Handle(const Canvas& room) {
  Canvas c(55 * 12, 192);
  for (int f = 0; f < 12; ++f) {
    const int x0 = 55 * f;
    c.BlitPart(room, 537, 90, 55, 192, x0, 0);
    const float ky = f <= 10 ? 20.f + 15.f * float(f) : 180.f;
    const float kx = float(x0) + 34.f - 6.f * std::abs(ky - 96.f) / 76.f;
    // The rod from the pivot to the knob, then the knob.
    for (float t = 0; t <= 1.f; t += 0.01f) {
      const float x = float(x0) + 6.f + (kx - float(x0) - 6.f) * t, y = 96.f + (ky - 96.f) * t;
      c.FillShape(Circle(x, y, 3.2f), HGradient(x - 3, rgb(250, 250, 255), x + 3, rgb(100, 100, 110)));
    }
    c.FillShape(Circle(float(x0) + 7.f, 96.f, 8.f), Radial(float(x0) + 5.f, 93.f, 9, rgb(250, 250, 255), rgb(90, 90, 100)));
    c.FillShape(Circle(kx, ky, 11.f), Radial(kx - 4, ky - 4, 14, rgb(255, 120, 120), rgb(140, 0, 10)));
  }
  return c;
}

// Win lights of `frames` frames w x h; frame 0 the machine's picture under it, the others lit.
Canvas WinLights(const Canvas& machine, int sx, int sy, int w, int h, int frames, Rgb lit, bool lamp) {
  Canvas c(w * frames, h);
  for (int f = 0; f < frames; ++f) {
    c.BlitPart(machine, sx, sy, w, h, w * f, 0);
    if (f == 0) continue;
    const float x0 = float(w * f);
    const Shape glow = RoundRect(x0 + 2, 2, x0 + float(w) - 2, float(h) - 2, 8);
    c.FillShape(glow, Solid(lit), 0.25f + 0.1f * float(f % 2));
    const int bulbs = std::max(4, w / 18);
    for (int i = 0; i < bulbs; ++i) {
      const float x = x0 + 8 + float(i) * (float(w) - 16) / float(bulbs - 1);
      const bool on = (i + f) % 2 == 0;
      for (float y : {6.f, float(h) - 6}) c.FillShape(Circle(x, y, 3.5f), Solid(on ? rgb(255, 255, 200) : rgb(120, 80, 20)));
    }
    if (lamp)
      c.EmbossedText("WIN", x0 + float(w) / 2, 19, 22, f % 2 ? rgb(255, 255, 160) : rgb(255, 180, 60), rgb(200, 90, 0),
                     Align::Centre);
  }
  return c;
}

// The reels turning (289, looped): a fast ratchet of clicks over a low hum, a whole number of
// clicks long so the loop does not jump.
Samples ReelsTurning() {
  const int clicks = 12;
  const std::size_t spacing = std::size_t(0.045f * float(kSampleRate)), n = spacing * std::size_t(clicks);
  Samples s(n, 0.f);
  for (std::size_t i = 0; i < n; ++i)
    s[i] = 0.12f * std::sin(6.2831853f * 70.f * float(i) / float(kSampleRate)) *
           (0.7f + 0.3f * std::sin(6.2831853f * float(i) / float(spacing)));
  for (int k = 0; k < clicks; ++k) {
    const Samples c = ChipClick(2890 + std::uint32_t(k % 3));
    for (std::size_t j = 0; j < c.size(); ++j) s[(std::size_t(k) * spacing + j) % n] += 0.5f * c[j];
  }
  for (float& v : s) v = std::clamp(v, -1.f, 1.f);
  return s;
}

// The handle let go before the full pull (302): a dull knock of the lever on its stop.
Samples HandleKnock() {
  Samples s(std::size_t(0.18f * float(kSampleRate)), 0.f);
  for (std::size_t i = 0; i < s.size(); ++i) {
    const float t = float(i) / float(kSampleRate);
    s[i] = 0.8f * std::exp(-t * 28.f) * std::sin(6.2831853f * (110.f - 120.f * t) * t);
  }
  const Samples c = ChipClick(302);
  for (std::size_t j = 0; j < c.size() && j < s.size(); ++j) s[j] = std::clamp(s[j] + 0.4f * c[j], -1.f, 1.f);
  return s;
}

// The handle's cursors: an open hand over the knob (304) and the hand closed on it (305).
std::vector<std::uint8_t> HandleCursor(bool closed) {
  Canvas c(32, 32, rgb(0, 0, 0)), a(32, 32, rgb(0, 0, 0));
  Shape hand = RoundRect(7.5f, 13.f, 25.5f, 29.5f, 5.f);
  if (closed) {
    for (int f = 0; f < 4; ++f) hand = Union(hand, RoundRect(8.f + 4.4f * float(f), 9.f, 12.2f + 4.4f * float(f), 17.f, 2.f));
    hand = Union(hand, RoundRect(3.f, 16.f, 10.5f, 22.f, 3.f));
  } else {
    for (int f = 0; f < 4; ++f) {
      const float x = 8.f + 4.4f * float(f), top = f == 0 || f == 3 ? 4.f : 1.5f;
      hand = Union(hand, RoundRect(x, top, x + 4.2f, 18.f, 2.f));
    }
    hand = Union(hand, RoundRect(1.5f, 13.f, 9.5f, 20.f, 3.f));
  }
  a.FillShape(hand, Solid(rgb(255, 255, 255)));
  c.FillShape(hand, Solid(rgb(0, 0, 0)));
  c.FillShape(Inset(hand, 1.2f), Solid(rgb(255, 255, 255)));
  return EncodeCursor(c, a, 16, closed ? 12 : 8);
}

}  // namespace

void MakeSlots(Output& out) {
  const std::string dir = "Bitmaps/Games/Slots/";
  const Canvas room = Room();
  out.Picture(dir + "Slots.bmp", room);
  const char* machineNames[3] = {"SMachine.bmp", "SMachine1.bmp", "SMachine2.bmp"};
  for (int m = 0; m < 3; ++m) {
    const Canvas machine = Machine(m);
    out.Picture(dir + machineNames[m], machine);
    out.Picture(dir + "Reel" + std::to_string(m) + ".bmp", Strip(m));
    // The machine's win lights where its control shows them.
    const WinLook& win = kWins[m];
    out.Picture(dir + (m ? "WinAnim" + std::to_string(m) : std::string("WinAnim")) + ".bmp",
                WinLights(machine, win.x, win.y, win.w, 60, win.frames, win.lit, kMarquees[m].lampWidth > 0));
  }
  out.Picture(dir + "Reel3D1.bmp", Shading(0));
  out.Picture(dir + "Reel3D2.bmp", Shading(1));
  out.Picture(dir + "Handle.bmp", Handle(room));
  out.Picture(dir + "Spin.bmp", ButtonStrip(64, 40, 15, "Spin", rgb(150, 14, 24), 14, 950));
  // The control's own sounds and cursors (the coin machines' shared ones come with them).
  out.packFiles["wave/289.wav"] = EncodeWave16(ReelsTurning());
  out.packFiles["wave/302.wav"] = EncodeWave16(HandleKnock());
  out.packFiles["cursor/304.cur"] = HandleCursor(false);
  out.packFiles["cursor/305.cur"] = HandleCursor(true);
}

}  // namespace art
