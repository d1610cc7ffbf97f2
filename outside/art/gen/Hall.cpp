// The walk-through's casino hall: the engine's start-up data (Norrow2.dll: the palette) and
// the hall (Norrow3.dll: its description, map, wall and object bitmaps and the backdrop).
// The lobby with the help desk and two banners leads through sliding doors into the hall;
// each game has a sign at its centre and a table or machine before each of its three
// stations, round a bar fenced by a railing.
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "outside/art/gen/Gen.h"
#include "outside/engine/AckEngine.h"
#include "outside/engine/ResourceFormat.h"

namespace art {

// Builds the two resource files of the walk-through: the palette, and the hall with its
// description, map and bitmaps. The pictures are drawn in full colour and reduced to palette
// indices by Opaque and Cut, which keep index 0 for see-through pixels. MakeHall writes wall codes
// and object numbers into a Map while it collects the object bitmaps and their description text.
// After that it gives every bitmap a resource number, and last of all it writes the text that
// refers to those numbers. Map, text and resource list have to agree, so the order of these steps
// matters.
std::string CasinoName();

namespace {

namespace fmt = ack::format;
using Pixels = std::vector<std::uint8_t>;

// Wall bitmap numbers (the low byte of a wall code).
enum Wall { kHallWall = 1, kLobbyWall = 2, kDoor = 3, kRail = 4, kMarble = 5, kBar = 6,
            // A banner is two cells wide and takes two numbers, one for each half. kCarpet stands
            // in no wall code; the FLOORBITMAP line refers to it.
            kWelcomeL = 46, kWelcomeR = 47, kLuckL = 52, kLuckR = 53, kCarpet = 60 };

// A picture's indices; opaque pixels never index 0 (the see-through colour).
Pixels Opaque(const Canvas& c, float dither = 7.f) {
  // Works on a copy, because setting the dither changes the canvas and the caller's is const.
  Canvas plain = c;
  plain.SetDither(dither);
  Pixels p = plain.Quantise();
  // Stands in for index 0 wherever the reduction chose it, so that no hole appears in a solid
  // picture. If the nearest dark colour is itself index 0, entry 2 is used.
  const int dark = Palette::Master().Nearest(rgb(14, 10, 10));
  for (auto& v : p)
    if (v == 0) v = std::uint8_t(dark ? dark : 2);
  return p;
}

// Indices with the pixels outside `solid` see-through.
// Sprites and panels are seen close up: no dithering.
Pixels Cut(const Canvas& c, const std::function<bool(int, int)>& solid) {
  // Opaque has to come first: it clears index 0 out of the picture, and the loop then sets it just
  // where solid says no. In the other order the holes would be filled with the dark colour.
  Pixels p = Opaque(c, 0.f);
  for (int y = 0; y < c.Height(); ++y)
    for (int x = 0; x < c.Width(); ++x)
      if (!solid(x, y)) p[std::size_t(y * c.Width() + x)] = 0;
  return p;
}

// A shape's value is negative inside. It is tested at the pixel's centre, hence the half added to
// both coordinates.
bool Inside(const Shape& s, int x, int y) { return s(float(x) + .5f, float(y) + .5f) < 0; }

// Walls are two cells tall: drawn on 64 x 128, halved to the bitmap's 64 rows.
Canvas Halved(const Canvas& tall) {
  // Each row is the average of two rows of the tall picture. An odd height would lose its last
  // row.
  Canvas c(tall.Width(), tall.Height() / 2);
  for (int y = 0; y < c.Height(); ++y)
    for (int x = 0; x < c.Width(); ++x) c.At(x, y) = Mix(tall.At(x, 2 * y), tall.At(x, 2 * y + 1), 0.5f);
  return c;
}
Pixels TallOpaque(const Canvas& tall) { return Opaque(Halved(tall)); }
// solid is asked in the coordinates of the tall picture. A halved pixel stays when both rows it
// was mixed from are solid, so no edge pixel carries colour from outside the shape.
Pixels TallCut(const Canvas& tall, const std::function<bool(int, int)>& solid) {
  return Cut(Halved(tall), [&](int x, int y) { return solid(x, 2 * y) && solid(x, 2 * y + 1); });
}

Pixels HallWall() {
  Canvas c(64, 128);
  c.FillRect(0, 0, 64, 88, VGradient(0, rgb(110, 14, 28), 88, rgb(64, 8, 18)));
  // The stripes repeat every 16 pixels and the small blocks under the cornice every 8. Both divide
  // 64, so the pattern runs on without a break from one wall cell to the next.
  for (int x = 0; x < 64; x += 16) c.FillRect(x + 7, 8, x + 9, 84, Solid(rgb(150, 100, 44)));
  c.FillShape(Circle(32, 40, 16), Radial(32, 40, 16, rgb(255, 210, 140), rgb(110, 14, 28)), 0.6f);
  c.FillShape(RoundRect(28, 36, 36, 50, 3), VGradient(36, rgb(255, 240, 190), 50, rgb(230, 170, 80)));
  c.FillRect(26, 50, 38, 53, Solid(rgb(200, 150, 60)));
  c.FillRect(0, 0, 64, 6, VGradient(0, rgb(255, 224, 120), 6, rgb(150, 100, 30)));
  for (int x = 2; x < 64; x += 8) c.FillRect(x, 6, x + 4, 9, Solid(rgb(200, 150, 60)));
  c.FillRect(0, 84, 64, 89, VGradient(84, rgb(255, 224, 120), 89, rgb(150, 100, 30)));
  // The wood starts at row 89, where the gold rail ends, and fills the rest of the cell's 128
  // rows.
  c.Wood(0, 89, 64, 128, rgb(70, 30, 14), 11);
  c.Bevel(RoundRect(6, 94, 58, 122, 2), 2, 0.3f, 0.4f);
  return TallOpaque(c);
}

Pixels LobbyWall() {
  Canvas c(64, 128);
  c.Wood(0, 0, 64, 128, rgb(96, 52, 24), 21, true);
  c.Bevel(RoundRect(6, 10, 58, 62, 3), 2, 0.35f, 0.45f);
  c.Bevel(RoundRect(6, 70, 58, 122, 3), 2, 0.35f, 0.45f);
  c.FillRect(0, 0, 64, 5, VGradient(0, rgb(255, 224, 120), 5, rgb(150, 100, 30)));
  c.FillRect(0, 64, 64, 67, Solid(rgb(232, 190, 90)));
  c.FillRect(0, 124, 64, 128, Solid(rgb(40, 16, 6)));
  return TallOpaque(c);
}

// Both leaves of a double door fit in one cell, mirrored about x 32. The map sets three door cells
// side by side, so this picture is seen three times.
Pixels Door() {
  Canvas c(64, 128);
  c.FillRect(0, 0, 64, 128, VGradient(0, rgb(255, 224, 120), 128, rgb(140, 90, 20)));
  c.FillShape(RoundRect(5, 6, 59, 34, 3), Solid(rgb(30, 8, 12)));
  c.Text("ENTER", 32, 12, 14, rgb(255, 224, 120), Align::Centre);
  c.Wood(5, 40, 59, 128, rgb(100, 40, 16), 51, true);
  c.Bevel(RoundRect(9, 46, 29, 84, 2), 2, 0.35f, 0.45f);
  c.Bevel(RoundRect(35, 46, 55, 84, 2), 2, 0.35f, 0.45f);
  c.Bevel(RoundRect(9, 92, 29, 122, 2), 2, 0.35f, 0.45f);
  c.Bevel(RoundRect(35, 92, 55, 122, 2), 2, 0.35f, 0.45f);
  c.FillRect(31, 40, 33, 128, Solid(rgb(232, 190, 90)));
  c.FillShape(Circle(27, 86, 2.5f), Solid(rgb(255, 230, 140)));
  c.FillShape(Circle(37, 86, 2.5f), Solid(rgb(255, 230, 140)));
  return TallOpaque(c);
}

// A brass rail half a cell high; the rest see-through.
Pixels Railing() {
  // The gradient fills the whole canvas, but TallCut keeps just the bar (rows 96 to 101) and below
  // it posts 3 pixels wide every 16. After halving, the bar takes rows 48 to 50 and the posts run
  // down to row 63.
  Canvas c(64, 128);
  c.FillRect(0, 0, 64, 128, VGradient(96, rgb(255, 230, 150), 128, rgb(150, 100, 30)));
  return TallCut(c, [](int x, int y) { return (y >= 96 && y < 102) || (y >= 102 && x % 16 < 3); });
}

Pixels Marble() {
  Canvas c(64, 128, rgb(226, 222, 214));
  for (int y = 0; y < 128; ++y)
    for (int x = 0; x < 64; ++x) {
      // The product of two warped sine waves is near zero along winding curves. Colouring a thin
      // band around zero draws those curves as veins; a larger limit than 0.08 makes them thicker.
      const float v = std::sin(x * 0.19f + std::sin(y * 0.12f) * 2.2f) * std::sin(y * 0.05f + x * 0.05f);
      if (std::fabs(v) < 0.08f) c.At(x, y) = rgb(150, 146, 150);
    }
  c.FillRect(0, 0, 64, 8, VGradient(0, rgb(255, 224, 120), 8, rgb(150, 100, 30)));
  c.FillRect(0, 118, 64, 128, VGradient(118, rgb(255, 224, 120), 128, rgb(150, 100, 30)));
  return TallOpaque(c);
}

Pixels BarFront() {
  Canvas c(64, 128);
  c.FillRect(0, 0, 64, 84, VGradient(0, rgb(24, 16, 26), 84, rgb(60, 40, 50)));
  const Rgb bottles[] = {rgb(40, 140, 60), rgb(150, 40, 30), rgb(200, 160, 60), rgb(60, 90, 170)};
  for (int shelf = 0; shelf < 2; ++shelf) {
    // The shelves stand at rows 38 and 74.
    const float base = 38.f + float(shelf) * 36.f;
    for (int i = 0; i < 8; ++i) {
      // Eight bottles at steps of 7.5 fill the cell: the last runs from 56.5 to 61.5, short of the
      // edge at 64.
      const float x = 4.f + float(i) * 7.5f;
      // Adding the shelf to the colour index shifts the second row by one, so bottles above each
      // other differ in colour.
      c.FillShape(RoundRect(x, base - 18, x + 5, base, 2), Solid(bottles[(i + shelf) % 4]));
      c.FillRect(int(x) + 2, int(base) - 24, int(x) + 3, int(base) - 18, Solid(bottles[(i + shelf) % 4]));
    }
    c.FillRect(0, int(base), 64, int(base) + 2, Solid(rgb(232, 190, 90)));
  }
  c.FillRect(0, 84, 64, 89, VGradient(84, rgb(255, 224, 120), 89, rgb(150, 100, 30)));
  c.Wood(0, 89, 64, 128, rgb(110, 44, 18), 31);
  c.FillRect(0, 100, 64, 102, Solid(rgb(232, 190, 90)));
  return TallOpaque(c);
}

// Drawn at 64 x 64 and not halved, unlike the walls, because it lies on the floor.
Pixels Carpet() {
  Canvas c(64, 64, rgb(90, 12, 26));
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) {
      // The pattern repeats every 32 pixels about a centre at 15.5, giving four diamonds to a cell
      // that join at its edges.
      const float dx = float(x % 32) - 15.5f, dy = float(y % 32) - 15.5f;
      // Adding the two distances instead of taking the root makes the contours diamonds: up to 5
      // is the blue heart and 12 to 15 the gold outline.
      const float d = std::fabs(dx) + std::fabs(dy);
      if (d > 12 && d < 15) c.At(x, y) = rgb(200, 150, 60);
      else if (d < 5) c.At(x, y) = rgb(20, 40, 90);
      else if ((x + y) % 32 == 0 || (x - y + 64) % 32 == 0) c.At(x, y) = rgb(120, 30, 40);
    }
  return Opaque(c);
}

// A gilded arch across two wall bitmaps, with its words; see-through inside and round it.
std::pair<Pixels, Pixels> Banner(const std::string& words, Rgb cloth) {
  // Drawn once at double width so the words can run across the seam, then split at column 64 into
  // the left and the right bitmap.
  Canvas c(128, 128);
  // The lintel and two posts, each 10 pixels wide. This shape is also the mask, so the opening
  // between the posts and the space round the arch become see-through.
  const Shape outer = Union(RoundRect(4, 6, 124, 40, 8), Union(RoundRect(4, 6, 14, 128, 2), RoundRect(114, 6, 124, 128, 2)));
  c.FillShape(outer, VGradient(0, rgb(255, 230, 140), 128, rgb(150, 100, 30)));
  c.FillShape(RoundRect(16, 11, 112, 36, 5), Solid(cloth));
  c.EmbossedText(words, 64, 15, 15, rgb(255, 240, 170), rgb(220, 160, 60), Align::Centre);
  const Canvas half = Halved(c);
  // The mask is asked for both tall rows behind each halved row, as in TallCut, because the
  // picture has already been halved here.
  Pixels all = Cut(half, [&](int x, int y) { return Inside(outer, x, 2 * y) && Inside(outer, x, 2 * y + 1); });
  Pixels l(64 * 64), r(64 * 64);
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) {
      l[std::size_t(y * 64 + x)] = all[std::size_t(y * 128 + x)];
      // The right half starts 64 columns into the same row of the 128-wide picture.
      r[std::size_t(y * 64 + x)] = all[std::size_t(y * 128 + 64 + x)];
    }
  return {l, r};
}

// Sprites stand on the floor, 64 units tall: the eye is at row 32.
Pixels Table(Rgb felt, const char* label) {
  Canvas c(64, 64);
  const Shape top = EllipseShape(32, 40, 30, 8), legs = Union(RoundRect(10, 40, 14, 64, 1), RoundRect(50, 40, 54, 64, 1));
  const Shape sign = RoundRect(8, 14, 56, 28, 3);
  c.FillShape(legs, Solid(rgb(60, 24, 10)));
  c.FillShape(top, Solid(rgb(110, 50, 20)));
  c.FillShape(EllipseShape(32, 39, 26, 6), Solid(felt));
  c.FillShape(sign, VGradient(14, rgb(255, 224, 120), 28, rgb(150, 100, 30)));
  c.FillShape(RoundRect(10, 16, 54, 26, 2), Solid(rgb(30, 8, 12)));
  c.Text(label, 32, 16, 9, rgb(255, 230, 150), Align::Centre);
  c.FillRect(31, 28, 33, 33, Solid(rgb(232, 190, 90)));
  // The mask has to name every part that was drawn, since a part left out here would be cut away.
  // The short post between sign and table was filled as a plain box, so its bounds are repeated as
  // numbers; the felt lies within the table top and needs no test of its own.
  return Cut(c, [&](int x, int y) {
    return Inside(top, x, y) || Inside(legs, x, y) || Inside(sign, x, y) || (x >= 31 && x < 33 && y >= 28 && y < 33);
  });
}

// Called twice for each kind of machine, with lit off and on; the two pictures differ in their
// lamps alone and are shown in turn to make them blink.
Pixels Machine(Rgb body, Rgb screen, const char* label, bool lit) {
  Canvas c(64, 64);
  const Shape cabinet = RoundRect(14, 6, 50, 64, 5);
  c.FillShape(cabinet, VGradient(6, Mix(body, rgb(255, 255, 255), 0.3f), 64, Scale(body, 0.5f)));
  c.FillShape(RoundRect(18, 18, 46, 36, 2), Solid(rgb(10, 10, 14)));
  for (int i = 0; i < 3; ++i)
    c.FillShape(RoundRect(19.5f + float(i) * 9, 20, 26.5f + float(i) * 9, 34, 1), Solid(screen));
  c.Text(label, 32, 8, 8, rgb(255, 240, 180), Align::Centre);
  // With lit off lamps 1 and 3 are bright, with lit on lamps 0, 2 and 4.
  for (int i = 0; i < 5; ++i)
    c.FillShape(Circle(18.f + float(i) * 7, 40, 1.6f), Solid(((i % 2) ^ int(lit)) ? rgb(255, 250, 160) : rgb(120, 60, 20)));
  c.FillRect(20, 46, 44, 50, Solid(rgb(40, 30, 30)));
  return Cut(c, [&](int x, int y) { return Inside(cabinet, x, y); });
}

// The game's sign on a column; `view` 0 lit from the front, the others dimmer.
Pixels Sign(const char* title, Rgb plate, int view) {
  Canvas c(64, 64);
  const Shape board = RoundRect(2, 4, 62, 30, 4), column = RoundRect(28, 30, 36, 64, 1);
  c.FillShape(column, HGradient(28, rgb(232, 190, 90), 36, rgb(120, 80, 20)));
  c.FillShape(board, VGradient(4, rgb(255, 224, 120), 30, rgb(150, 100, 30)));
  c.FillShape(RoundRect(5, 7, 59, 27, 3), Solid(Scale(plate, view == 0 ? 1.f : 0.7f)));
  std::string t = title;
  const auto space = t.find(' ');
  // A title goes on two lines if it has a space and at least 10 characters, split at the first
  // space: Let It Ride becomes "Let" over "It Ride". Chuck-a-Luck has no space and stays on one
  // line.
  if (space == std::string::npos || t.size() < 10) {
    c.Text(t, 32, 11, 10, rgb(255, 240, 170), Align::Centre);
  } else {
    c.Text(t.substr(0, space), 32, 7, 9, rgb(255, 240, 170), Align::Centre);
    c.Text(t.substr(space + 1), 32, 16, 9, rgb(255, 240, 170), Align::Centre);
  }
  return Cut(c, [&](int x, int y) { return Inside(board, x, y) || Inside(column, x, y); });
}

Pixels Desk() {
  Canvas c(64, 64);
  const Shape counter = RoundRect(2, 36, 62, 64, 3), sign = Circle(32, 18, 12);
  c.Wood(0, 36, 64, 64, rgb(110, 44, 18), 41);
  c.FillRect(0, 36, 64, 40, Solid(rgb(232, 190, 90)));
  c.FillShape(sign, Radial(28, 14, 16, rgb(255, 230, 140), rgb(150, 100, 30)));
  c.FillShape(Circle(32, 18, 9), Solid(rgb(120, 16, 28)));
  c.Text("?", 32, 9, 16, rgb(255, 240, 170), Align::Centre);
  c.Text("HELP", 32, 45, 9, rgb(255, 224, 120), Align::Centre);
  return Cut(c, [&](int x, int y) { return Inside(counter, x, y) || Inside(sign, x, y); });
}

Pixels Plant() {
  Canvas c(64, 64);
  const Shape pot = RoundRect(22, 46, 42, 64, 3);
  Shape leaves = Circle(32, 30, 2);
  for (int i = 0; i < 7; ++i) {
    // Each step comes to about 0.87 radians, or 50 degrees, so the seven leaves run from -2.8 to
    // about 2.43 and fill nearly the whole circle.
    const float a = -2.8f + float(i) * 0.93f / 1.6f * 1.5f;
    leaves = Union(leaves, EllipseShape(32 + std::cos(a) * 14, 34 + std::sin(a) * 14, 9, 4));
  }
  c.FillShape(leaves, Radial(32, 26, 22, rgb(90, 170, 70), rgb(20, 70, 30)));
  // Painted after the leaves, so that the lower ones vanish behind the pot's rim.
  c.FillShape(pot, VGradient(46, rgb(232, 190, 90), 64, rgb(120, 80, 20)));
  return Cut(c, [&](int x, int y) { return Inside(pot, x, y) || Inside(leaves, x, y); });
}

// The backdrop: a painted evening sky round the full turn (640 x 100), seamless, folded into
// the 320 x 200 picture (columns 320 to 639 in rows 100 to 199).
Pixels Backdrop() {
  Canvas sky(640, 100);
  const float pi = 3.14159265f;
  for (int y = 0; y < 100; ++y)
    for (int x = 0; x < 640; ++x) {
      // The 640 columns make one full turn. The sines below use whole multiples of this angle (3,
      // 5, 7 and 11), so the sky at column 640 would equal column 0 and no seam shows. A
      // fractional multiple would break that.
      const float a = float(x) / 640.f * 2 * pi;
      const float cloud = 0.5f + 0.25f * std::sin(a * 3 + std::sin(a * 7) * 0.8f) * std::sin(float(y) * 0.11f + a * 5) +
                          0.25f * std::sin(a * 11 + float(y) * 0.05f);
      Rgb base = Mix(rgb(14, 18, 60), rgb(120, 70, 120), float(y) / 100.f);
      // cloud lies between 0 and 1. What exceeds 0.55 shows as cloud, with a strength of at most
      // 0.45 * 1.6 = 0.72, so some of the sky's own colour comes through.
      sky.At(x, y) = Mix(base, rgb(240, 170, 130), std::max(0.f, cloud - 0.55f) * 1.6f);
    }
  // A fixed seed puts the stars in the same places on each run. They are kept to the upper 60
  // rows, and two that fall on one pixel merely make it brighter.
  Random r(4242);
  for (int i = 0; i < 160; ++i) {
    const int x = r.Below(640), y = r.Below(60);
    sky.At(x, y) = Mix(sky.At(x, y), rgb(255, 250, 220), 0.8f);
  }
  const Pixels p = Opaque(sky);
  Pixels out(320 * 200);
  for (int y = 0; y < 100; ++y)
    for (int x = 0; x < 640; ++x) {
      // Column 400 of row 10 goes to column 80 of row 110, which is byte 110 * 320 + 80 = 35,280.
      const int px = x < 320 ? x : x - 320, py = x < 320 ? y : y + 100;
      out[std::size_t(py * 320 + px)] = p[std::size_t(y * 640 + x)];
    }
  return out;
}

// screen is used when machines is set; the table groups leave it empty and show plate as their
// felt instead.
struct Group {
  int cx, cy;            // the sign's cell
  const char* title;
  Rgb plate;
  bool machines;
  Rgb screen;
};
// The game groups in station order: three stations each, three cells from the sign.
const Group kGroups[] = {
    {36, 14, "Strawberry", rgb(170, 20, 60), true, rgb(220, 40, 60)},
    {24, 14, "Galaxy", rgb(40, 30, 120), true, rgb(90, 120, 240)},
    {30, 20, "Treasure", rgb(130, 90, 10), true, rgb(240, 200, 60)},
    {45, 14, "Blackjack", rgb(26, 92, 50), false, {}},
    {49, 20, "Video Poker", rgb(0, 90, 120), true, rgb(40, 160, 200)},
    {49, 29, "Caribbean Stud", rgb(30, 50, 130), false, {}},
    {49, 38, "Baccarat", rgb(14, 78, 40), false, {}},
    {49, 47, "Roulette", rgb(150, 20, 30), false, {}},
    {43, 52, "Let It Ride", rgb(110, 40, 130), false, {}},
    {34, 52, "Chuck-a-Luck", rgb(90, 60, 40), false, {}},
    {25, 52, "Keno", rgb(160, 80, 10), true, rgb(240, 140, 40)},
    {16, 52, "Scratch Cards", rgb(90, 60, 40), false, {}},
};
// Walk targets of the stations (the chooser's table), three per group.
const int kTargets[36][2] = {
    {36, 11}, {39, 14}, {36, 17}, {24, 17}, {21, 14}, {24, 11}, {33, 20}, {30, 23}, {27, 20},
    {48, 14}, {45, 17}, {42, 14}, {49, 23}, {46, 20}, {49, 17}, {49, 32}, {46, 29}, {49, 26},
    {49, 41}, {46, 38}, {49, 35}, {49, 50}, {46, 47}, {49, 44}, {40, 52}, {43, 49}, {46, 52},
    {31, 52}, {34, 49}, {37, 52}, {22, 52}, {25, 49}, {28, 52}, {13, 52}, {16, 49}, {19, 52}};

// The grid is 64 cells wide and indexed row * 64 + column. x holds the wall on a cell's left side
// and y the one on its top side, with 0 for no wall. Nothing checks the coordinates, so a column
// past 63 would land in the next row.
struct Map {
  std::uint16_t x[ack::kCells] = {}, y[ack::kCells] = {};
  // 0 means no object, so object numbers start at 1, and a byte allows no more than 255. The hall
  // uses 71.
  std::uint8_t objects[ack::kCells] = {};
  // A wall along x-grid column c from row r0 to r1, or y-grid row r from column c0 to c1.
  void Vertical(int c, int r0, int r1, std::uint16_t code) {
    // Both ends are included, and a later call replaces what an earlier one wrote. MakeHall relies
    // on this to cut doors and openings into finished walls.
    for (int r = r0; r <= r1; ++r) x[r * 64 + c] = code;
  }
  void Horizontal(int r, int c0, int c1, std::uint16_t code) {
    for (int c = c0; c <= c1; ++c) y[r * 64 + c] = code;
  }
  // Takes the cells inside the block, both corners included. The far walls are the near sides of
  // the next cells, hence the + 1: the bar's cells 28 to 31 get walls on grid columns 28 and 32.
  void Block(int c0, int r0, int c1, int r1, std::uint16_t code) {
    Vertical(c0, r0, r1, code);
    Vertical(c1 + 1, r0, r1, code);
    Horizontal(r0, c0, c1, code);
    Horizontal(r1 + 1, c0, c1, code);
  }
};

}  // namespace

// Fills res in a fixed order, since the description refers to resources by their position. Slot 0
// is held empty until the numbers of all bitmaps are known.
void MakeHall(Output& out) {
  // Start-up data: the palette in 6 bits.
  std::uint8_t rgb6[768];
  const Palette& pal = Palette::Master();
  for (int i = 0; i < 256; ++i) {
    // Rounded to 8 bits and then shifted down to 0 to 63: 255 becomes 63 and 200 becomes 50. The
    // clamp comes first because an entry outside the range would wrap when cast to a byte.
    rgb6[i * 3] = std::uint8_t(std::lround(std::clamp(pal.entries[i].r, 0.f, 255.f)) >> 2);
    rgb6[i * 3 + 1] = std::uint8_t(std::lround(std::clamp(pal.entries[i].g, 0.f, 255.f)) >> 2);
    rgb6[i * 3 + 2] = std::uint8_t(std::lround(std::clamp(pal.entries[i].b, 0.f, 255.f)) >> 2);
  }
  out.files["Norrow2.dll"] = fmt::Pack({fmt::PaletteBody(rgb6)});

  Map m;
  // The door code joins the engine's door bit to the bitmap number in the low byte; the railing's
  // code is taken as a whole from the engine.
  const std::uint16_t door = ack::kDoorBit | kDoor, rail = ack::kRailing;
  // The lobby (x 8-27, y 1-8), the hall (x 12-50, y 9-53) and the doors between them.
  m.Vertical(8, 1, 8, kLobbyWall);
  m.Vertical(28, 1, 8, kLobbyWall);
  m.Horizontal(1, 8, 27, kLobbyWall);
  // One wall serves as the lobby's lower side and the hall's upper side, so it starts at column 8
  // and not at 12.
  m.Horizontal(9, 8, 50, kHallWall);
  // Has to follow the wall above, which it replaces at columns 17 to 19.
  m.Horizontal(9, 17, 19, door);
  m.Vertical(12, 9, 53, kHallWall);
  m.Vertical(51, 9, 53, kHallWall);
  m.Horizontal(54, 12, 50, kHallWall);
  // The banners across the lobby, seen the right way from either side (the floor turns them).
  for (int c : {10, 11}) m.x[5 * 64 + c] = 0x900 | kWelcomeL, m.x[6 * 64 + c] = 0x900 | kWelcomeR;
  // Each banner stands across rows 5 and 6, one half in each, and is set on two neighbouring grid
  // columns.
  for (int c : {23, 24}) m.x[5 * 64 + c] = 0x900 | kLuckL, m.x[6 * 64 + c] = 0x900 | kLuckR;
  // The bar and its railing with an opening on each side; marble columns.
  m.Block(28, 31, 31, 34, kBar);
  // The railing encloses cells 26 to 33 by 29 to 36, which leaves an aisle two cells wide on all
  // sides of the bar.
  m.Block(26, 29, 33, 36, rail);
  // Code 0 takes the wall away again. Each opening is two cells wide in the middle of its side and
  // has to be cut after the block is drawn, or the railing would close it.
  m.Horizontal(29, 29, 30, 0);
  m.Horizontal(37, 29, 30, 0);
  m.Vertical(26, 32, 33, 0);
  m.Vertical(34, 32, 33, 0);
  for (auto [c, r] : {std::pair{20, 24}, {40, 24}, {20, 44}, {40, 44}, {15, 30}, {15, 40}, {24, 27}, {35, 27},
                      {24, 38}, {35, 38}})
    m.Block(c, r, c, r, kMarble);

  // Objects: per group the sign, then a table or machine before each station; the help desk;
  // plants.
  std::vector<Pixels> objectBitmaps;
  std::string objects;
  int next = 1;
  // Gives the object the next number and writes that number both into the map and into its text
  // block, which ties the two together. A second object on the same cell would replace the first
  // in the map while its text stayed behind.
  auto place = [&](int cx, int cy, const std::string& sequence, int speed) {
    m.objects[cy * 64 + cx] = std::uint8_t(next);
    objects += "OBJDESC:\r\nNUMBER: " + std::to_string(next) + ", " + std::to_string(speed) + "\r\n" + sequence +
               "ENDDESC:\r\n";
    ++next;
  };
  // Returns the bitmap's position in the list, counted from 0. The object texts use this number,
  // and the list of object lines further down maps it to a resource.
  auto bitmap = [&](Pixels p) {
    objectBitmaps.push_back(std::move(p));
    return int(objectBitmaps.size()) - 1;
  };
  for (int g = 0; g < 12; ++g) {
    const Group& group = kGroups[g];
    std::string views;
    // Four views, but Sign is called with 0 and 1 in turn, so opposite sides of the sign look
    // alike, two bright and two dim.
    for (int v = 0; v < 4; ++v) views += ", " + std::to_string(bitmap(Sign(group.title, group.plate, v % 2)));
    place(group.cx, group.cy, "CREATE: MULTIVIEW, 4, 1" + views + "\r\n", 1);
    std::string look;
    if (group.machines) {
      // Made once for each group and shared by its three stations through the same text.
      const int a = bitmap(Machine(group.plate, group.screen, group.title, false));
      const int b = bitmap(Machine(group.plate, group.screen, group.title, true));
      look = "CREATE: ANIMATE, 1, 2, " + std::to_string(a) + ", " + std::to_string(b) + "\r\n";
    } else {
      look = "CREATE: NONE, 1, 1, " + std::to_string(bitmap(Table(group.plate, group.title))) + "\r\n";
    }
    for (int s = 0; s < 3; ++s) {
      const int tx = kTargets[g * 3 + s][0], ty = kTargets[g * 3 + s][1];
      // A target lies three cells from its sign along one axis, so the division gives a step of
      // -1, 0 or 1. A target nearer than that would give 0 and put the table on the sign's own
      // cell.
      const int dx = (tx - group.cx) / 3, dy = (ty - group.cy) / 3;
      // Two steps out leaves the target cell free to stand on. For Strawberry the sign is at (36,
      // 14) and the first target at (36, 11), so the machine goes to (36, 12).
      place(group.cx + 2 * dx, group.cy + 2 * dy, look, 6);
    }
  }
  place(14, 1, "CREATE: NONE, 1, 1, " + std::to_string(bitmap(Desk())) + "\r\n", 1);
  // A row of machines along the west wall, their lights blinking.
  const int dark = bitmap(Machine(rgb(120, 90, 30), rgb(240, 200, 60), "Jackpot", false));
  const int lit = bitmap(Machine(rgb(120, 90, 30), rgb(240, 200, 60), "Jackpot", true));
  // Fifteen machines, one on every second row; all of them use the same two bitmaps.
  for (int r = 18; r <= 46; r += 2)
    place(13, r, "CREATE: ANIMATE, 1, 2, " + std::to_string(dark) + ", " + std::to_string(lit) + "\r\n", 4);
  const int plant = bitmap(Plant());
  for (auto [c, r] : {std::pair{13, 10}, {50, 10}, {50, 53}, {9, 2}, {27, 2}, {9, 8}, {27, 8}})
    place(c, r, "CREATE: NONE, 1, 1, " + std::to_string(plant) + "\r\n", 1);

  // Resources: 0 the description, 1 the map, 2 the backdrop, then walls, then object bitmaps.
  std::vector<fmt::Bytes> res(3);
  // The walls and objects have to be complete here, because this turns the map into its resource.
  res[1] = fmt::MapBody(m.x, m.y, m.objects);
  const Pixels back = Backdrop();
  res[2] = fmt::ImageBody(fmt::kPicture, 320, 200, back.data());
  std::string walls;
  // The text line is written before the bitmap is added, so res.size() is the position the bitmap
  // is about to take. The first wall becomes "1, 3", as resources 0 to 2 are reserved.
  auto wall = [&](int number, const Pixels& p) {
    walls += std::to_string(number) + ", " + std::to_string(res.size()) + "\r\n";
    res.push_back(fmt::ImageBody(fmt::kBitmap, 64, 64, p.data()));
  };
  wall(kHallWall, HallWall());
  wall(kLobbyWall, LobbyWall());
  wall(kDoor, Door());
  wall(kRail, Railing());
  wall(kMarble, Marble());
  wall(kBar, BarFront());
  // Listed among the walls although it is a floor, because FLOORBITMAP names it by its number in
  // this list.
  wall(kCarpet, Carpet());
  const auto welcome = Banner("WELCOME", rgb(120, 16, 28));
  wall(kWelcomeL, welcome.first);
  wall(kWelcomeR, welcome.second);
  const auto luck = Banner("GOOD LUCK", rgb(20, 60, 110));
  wall(kLuckL, luck.first);
  wall(kLuckR, luck.second);
  std::string objectLines;
  for (std::size_t i = 0; i < objectBitmaps.size(); ++i) {
    // Eleven wall bitmaps come first, at 3 to 13, so object bitmap 0 is resource 14. A wall added
    // above moves all of these along, and the text follows by itself.
    objectLines += std::to_string(i) + ", " + std::to_string(res.size()) + "\r\n";
    res.push_back(fmt::ImageBody(fmt::kBitmap, 64, 64, objectBitmaps[i].data()));
  }

  // The colour at the top of the backdrop and the carpet's ground colour, so that plain areas
  // match the pictures.
  const int top = pal.Nearest(rgb(14, 18, 60)), bottom = pal.Nearest(rgb(90, 12, 26));
  std::string d;
  d += "; The casino hall of " + CasinoName() + "\r\n";
  d += "MAPFILE: 1\r\nPALFILE: 0\r\n";
  // A cell is 64 units wide and 32 is its middle. The player starts in cell (18, 3), in the lobby
  // and in line with the middle one of the three doors.
  d += "XPLAYER: " + std::to_string(18 * 64 + 32) + "\r\nYPLAYER: " + std::to_string(3 * 64 + 32) + "\r\n";
  d += "PLAYERANGLE: 450\r\nSCROLLBACK: 2\r\n";
  d += "TOPCOLOR: " + std::to_string(top) + "\r\nBOTTOMCOLOR: " + std::to_string(bottom) + "\r\n";
  d += "SHADING: ON\r\nFLOORS: ON\r\nCEILING: OFF\r\nSINGLEBITMAP: OFF\r\n";
  d += "FLOORBITMAP: " + std::to_string(int(kCarpet)) + "\r\nCEILBITMAP: 0\r\nRESOLUTION: 1\r\n";
  d += "WALLS:\r\nBITMAPS:\r\nLOADTYPE: 1\r\n" + walls + "ENDBITMAPS:\r\nENDWALLS:\r\n";
  // The bitmap list stands before the object blocks, which refer to its numbers.
  d += "OBJECTS:\r\nBITMAPS:\r\n" + objectLines + "ENDBITMAPS:\r\n" + objects + "ENDOBJECTS:\r\n";
  d += "END:\r\n";
  // Filled last: the text holds the resource numbers handed out above.
  res[0] = fmt::TextBody(d);
  out.files["Norrow3.dll"] = fmt::Pack(res);
}

}  // namespace art
