// The floor program's pictures: the lobby, its buttons and walk-through entry, the game
// descriptions (button picture + record), the 3-D chooser's frame and buttons, the clock and
// the splash picture of the start-up dialog.
#include <cmath>
#include <cstring>

#include "outside/art/gen/Gen.h"

namespace art {

// Paints the lobby side of the installation in code and hands the results to an Output. MakeFloor
// is the way in: it calls Lobby, Doorway, Clock and Splash for the large pictures, then builds the
// button strips, the game descriptions and the chooser's pieces itself. Lobby and Splash share the
// Wheel and ChipPile helpers and both print the casino's name, so main has to set that name before
// MakeFloor runs. Pictures are layered from back to front, which makes the order of the drawing
// calls part of the result. One running seed passes from the game buttons on to the chooser's
// buttons.
std::string CasinoName();  // from the identity's source, set by main

namespace {

// One row gives one description file. The three numbers and the two strings go into the record
// behind the picture, while plate is used for the button's colour and is not stored. The three
// slot rows share id 8 and the same module, so the variant (0, 1, 2) tells them apart in the
// record.
struct Game {
  const char* idx;
  int id, version, variant;
  // file and title are stored one after the other with a zero behind each, so together they have
  // to stay within the record's 1024 bytes of text.
  const char* file;
  const char* title;
  Rgb plate;
};
// Game ids are the games' module ids; the descriptions list in this order.
const Game kGames[] = {
    {"000.idx", 1, 1, 0, "Ombrel.ocx", "Blackjack", rgb(26, 92, 50)},
    {"001.idx", 6, 1, 0, "Roulette.ocx", "Roulette", rgb(150, 20, 30)},
    {"002.idx", 3, 1, 0, "Kastrel.ocx", "Caribbean Stud", rgb(30, 50, 130)},
    {"003.idx", 5, 1, 0, "Ride.ocx", "Let It Ride", rgb(110, 40, 130)},
    {"004.idx", 0, 1, 0, "Sarvel.ocx", "Baccarat", rgb(14, 78, 40)},
    {"005.idx", 4, 1, 0, "Keno.ocx", "Keno", rgb(160, 80, 10)},
    {"006.idx", 9, 1, 0, "Quarnel.ocx", "Video Poker", rgb(0, 90, 120)},
    {"007.idx", 8, 1, 0, "Slots.ocx", "Strawberry Slots", rgb(170, 20, 60)},
    {"008.idx", 8, 1, 1, "Slots.ocx", "Galaxy Slots", rgb(40, 30, 120)},
    {"009.idx", 8, 1, 2, "Slots.ocx", "Treasure Slots", rgb(130, 90, 10)},
};

// Nested layers from the outside in, each covering the middle of the one before: gold rim, dark
// line, wood, thin gold line, green field. Changing the order would bury the inner layers.
void DecoFrame(Canvas& c, float l, float t, float r, float b) {
  const Shape outer = RoundRect(l, t, r, b, 8);
  c.Shadow(outer, 4, 5, 8, 0.6f);
  c.FillShape(outer, VGradient(t, rgb(255, 224, 120), b, rgb(140, 90, 20)));
  c.FillShape(Inset(outer, 3), Solid(rgb(40, 14, 8)));
  // The wood starts 4 pixels in and the dark layer 3, which leaves one pixel of dark showing as a
  // line between gold and wood.
  c.Wood(int(l) + 4, int(t) + 4, int(r) - 4, int(b) - 4, rgb(88, 30, 16), 77);
  c.FillShape(Inset(outer, 8), Solid(rgb(232, 190, 90)));
  c.FillShape(Inset(outer, 9), VGradient(t, rgb(12, 60, 30), b, rgb(4, 30, 14)));
}

// Discs and rings are stacked from the rim to the hub, with their radii given as fractions of R,
// so the lobby (120) and the splash picture (112) can use the same code.
void Wheel(Canvas& c, float cx, float cy, float R) {
  c.Shadow(Circle(cx, cy, R), 6, 8, 14, 0.7f);
  c.FillShape(Circle(cx, cy, R), Radial(cx - R * 0.3f, cy - R * 0.3f, R * 1.4f, rgb(176, 104, 52), rgb(50, 20, 8)));
  c.FillShape(Circle(cx, cy, R * 0.86f), Solid(rgb(232, 190, 90)));
  // 38 pockets: red and black alternate, two green zeros.
  const float PI = 3.14159265f;
  // The pockets are coloured pixel by pixel over the wheel's bounding box, keeping what lies
  // between 0.56 R and 0.84 R. For R = 120 that is 67.2 to 100.8, inside the gold disc that
  // reaches 103.2, so a gold rim stays visible.
  for (int y = int(cy - R); y <= int(cy + R); ++y)
    for (int x = int(cx - R); x <= int(cx + R); ++x) {
      const float dx = float(x) + .5f - cx, dy = float(y) + .5f - cy, d = std::sqrt(dx * dx + dy * dy);
      if (d > R * 0.84f || d < R * 0.56f) continue;
      // atan2 gives -PI to PI; adding PI makes the angle non-negative, so the pocket number below
      // cannot be negative.
      float a = std::atan2(dy, dx) + PI;
      // The remainder catches the full turn, where the product reaches 38 and has to fall back to
      // pocket 0. Half a turn gives 0.5 * 38 = 19, the second green pocket, opposite the first.
      const int pocket = int(a / (2 * PI) * 38.f) % 38;
      // Odd pockets are red and even ones black, apart from 0 and 19. Both neighbours of 0 (37 and
      // 1) are therefore red and both neighbours of 19 (18 and 20) black.
      Rgb col = (pocket == 0 || pocket == 19) ? rgb(0, 128, 0) : (pocket % 2 ? rgb(200, 24, 32) : rgb(20, 20, 20));
      if (d > R * 0.72f) col = Mix(col, rgb(0, 0, 0), 0.15f);
      // The fraction is the position within the pocket, and its first 7 % becomes the gold
      // divider. At R = 120 a pocket is about 16.7 pixels wide on its outer edge, so the divider
      // is a little over one pixel there.
      const float edge = std::fmod(a / (2 * PI) * 38.f, 1.f);
      if (edge < 0.07f) col = rgb(232, 190, 90);
      c.Blend(x, y, col, 1.f);
    }
  // Laid over the pockets' inner edge at 0.56 R, which the pixel test above cuts off hard.
  c.FillShape(Ring(cx, cy, R * 0.55f, R * 0.58f), Solid(rgb(232, 190, 90)));
  c.FillShape(Circle(cx, cy, R * 0.55f), Radial(cx - 10, cy - 10, R * 0.6f, rgb(176, 104, 52), rgb(62, 26, 10)));
  for (int k = 0; k < 4; ++k) {
    const float a = float(k) * PI / 2;
    c.FillShape(RoundRect(cx + std::cos(a) * R * 0.1f - 3, cy + std::sin(a) * R * 0.1f - 3,
                          cx + std::cos(a) * R * 0.4f + 3, cy + std::sin(a) * R * 0.4f + 3, 3),
                Solid(rgb(220, 180, 80)));
  }
  c.FillShape(Circle(cx, cy, R * 0.12f), Radial(cx - 3, cy - 3, R * 0.14f, rgb(255, 240, 180), rgb(150, 100, 20)));
  // The ball lies about 0.72 R from the centre, inside the pocket ring. Its position scales with R
  // but its size does not.
  c.FillShape(Circle(cx + R * 0.66f, cy - R * 0.30f, 4.5f), Radial(cx + R * 0.66f - 1.5f, cy - R * 0.3f - 1.5f, 6,
                                                                   rgb(255, 255, 255), rgb(150, 150, 150)));
}

// x, y is the centre of the bottom chip's top face. Chips are drawn from the bottom up, 5 pixels
// apart, so each covers part of the one below: six chips at y 420 end with a top face at 395. A
// count of 0 draws nothing.
void ChipPile(Canvas& c, float x, float y, int n, Rgb body, Rgb spots) {
  for (int i = 0; i < n; ++i) {
    const float yy = y - float(i) * 5.f;
    // The visible side is the top's ellipse moved down by the chip's thickness, joined to a box
    // that fills the gap between the two.
    const Shape side = Union(EllipseShape(x, yy + 5, 22, 11), RoundRect(x - 22, yy, x + 22, yy + 5, 0.1f));
    c.FillShape(side, HGradient(x - 22, Scale(body, 0.6f), x + 22, Scale(body, 0.35f)));
    // The edge spots go on before the top face, which then hides the parts of them that reach
    // under it.
    for (int s = 0; s < 5; ++s) c.FillRect(int(x - 18 + float(s) * 9), int(yy + 7), int(x - 15 + float(s) * 9),
                                           int(yy + 12), Solid(spots));
    const Shape top = EllipseShape(x, yy, 22, 11);
    c.FillShape(top, Radial(x - 6, yy - 4, 26, Mix(body, rgb(255, 255, 255), 0.3f), Scale(body, 0.8f)));
    c.FillShape(Ring(x, yy, 14, 16), Solid(spots), 0.9f);
  }
}

Canvas Lobby() {
  Canvas c(800, 600);
  c.FillRect(0, 0, 800, 600, VGradient(0, rgb(70, 8, 18), 600, rgb(20, 2, 6)));
  // Art-deco sunburst behind everything.
  for (int y = 0; y < 600; ++y)
    for (int x = 0; x < 800; ++x) {
      // The rays start at (170, 640), below the picture, so the y difference is negative for all
      // 600 rows and the angle stays between -PI and 0.
      const float a = std::atan2(float(y) - 640.f, float(x) - 170.f);
      // Half a turn is split into 24 wedges of 7.5 degrees and every second one is darkened. floor
      // keeps the wedges equally wide for these negative angles; the evenness test works for
      // negative numbers too.
      if (int(std::floor(a * 24.f / 3.14159f)) % 2 == 0) c.Blend(x, y, rgb(0, 0, 0), 0.12f);
    }
  // The grain goes on before the title bar and the panels, which are then painted over it and stay
  // smooth.
  c.Noise(0, 0, 800, 600, 3.f, 900);
  // The casino's name across the top.
  c.FillRect(0, 0, 800, 46, VGradient(0, rgb(30, 4, 8), 46, rgb(58, 6, 14)));
  c.FillRect(0, 44, 800, 47, Solid(rgb(232, 190, 90)));
  c.EmbossedText(CasinoName(), 170.f, 6.f, 30, rgb(255, 240, 170), rgb(200, 140, 40), Align::Centre, "DejaVu Serif");
  // Decoration on the left: the wheel, chips and a hand of cards.
  Wheel(c, 165.f, 225.f, 120.f);
  ChipPile(c, 70.f, 420.f, 6, rgb(200, 24, 32), rgb(255, 255, 255));
  ChipPile(c, 125.f, 410.f, 9, rgb(30, 60, 160), rgb(255, 255, 255));
  ChipPile(c, 250.f, 425.f, 4, rgb(236, 236, 230), rgb(30, 60, 150));
  for (int k = 0; k < 3; ++k) {
    // The rows come out as 40, 39 and 25: a place within thirteen plus a multiple of thirteen,
    // counted from 1 because row 0 is the mask.
    Canvas card = CardFace(k == 0 ? 1 + 39 : (k == 1 ? 13 + 26 : 12 + 13));
    // The shadow box has to match the card's 55 x 74 pixels and its step of 22 to the right and 6
    // up, which are repeated in the copy below.
    c.Shadow(RoundRect(236.f + float(k) * 22.f, 322.f - float(k) * 6.f, 291.f + float(k) * 22.f, 396.f - float(k) * 6.f, 5),
             3, 4, 6, 0.5f);
    // Copied by hand so that the black outside the card's rounded corners is left out. A pixel is
    // skipped when it is forced to the black index and its red is no more than 1; dark pixels of
    // the card's own drawing are still copied.
    for (int y = 0; y < 74; ++y)
      for (int x = 0; x < 55; ++x)
        if (card.ForcedIndex(x, y) != kBlackIndex || card.At(x, y).r > 1) c.At(236 + k * 22 + x, 322 - k * 6 + y) = card.At(x, y);
  }
  // The games panel.
  DecoFrame(c, 330.f, 52.f - 26.f, 662.f, 52.f + 39.f * 5 + 24.f);
  // 496 is the middle of the panel (330 to 662). The heading sits above y 52, from which the
  // panel's height is counted as five rows of 39 pixels, and is drawn after the frame, which would
  // cover it.
  c.EmbossedText("Choose your game", 496.f, 37.f, 14, rgb(255, 240, 170), rgb(220, 160, 60), Align::Centre);
  // The side buttons' column.
  const Shape column = RoundRect(716.f, 212.f, 796.f, 524.f, 8);
  c.Shadow(column, 4, 5, 8, 0.6f);
  c.FillShape(column, VGradient(212, rgb(255, 224, 120), 524, rgb(140, 90, 20)));
  c.FillShape(Inset(column, 3), VGradient(212, rgb(40, 6, 12), 524, rgb(20, 2, 6)));
  // The welcome line under the panel.
  c.Text("Welcome! Pick a table, or take a walk through the hall.", 496.f, 300.f, 13, rgb(255, 224, 120),
         Align::Centre, false, "DejaVu Serif");
  // A footer under the walk-through entry and the panels.
  c.FillRect(0, 576, 800, 578, Solid(rgb(232, 190, 90)));
  c.FillRect(0, 578, 800, 600, VGradient(578, rgb(40, 6, 12), 600, rgb(14, 2, 4)));
  c.Text("Open day and night  \u2022  Play responsibly  \u2022  Players must be of legal age", 512.f, 582.f, 11,
         rgb(232, 190, 90), Align::Centre, false, "DejaVu Sans");
  return c;
}

// One of three animation frames, 0 to 2. The bulbs and the label's colour change with the frame;
// the rest is drawn the same so that the door stands still.
Canvas Doorway(int frame) {
  Canvas c(224, 125);
  c.FillRect(0, 0, 224, 125, VGradient(0, rgb(40, 6, 12), 125, rgb(14, 2, 4)));
  // The inner arch is 10 pixels narrower on each side (radius 42 against 52), which leaves the
  // gold rim. The bulbs run along radius 47, its middle.
  const Shape arch = Union(RoundRect(60, 58, 164, 125, 2), Circle(112, 58, 52));
  const Shape archIn = Union(RoundRect(70, 60, 154, 125, 2), Circle(112, 60, 42));
  c.FillShape(arch, VGradient(0, rgb(255, 224, 120), 125, rgb(140, 90, 20)));
  c.FillShape(archIn, VGradient(10, rgb(255, 230, 160), 125, rgb(120, 60, 20)));
  // The hall behind the door: a felt floor in perspective.
  for (int y = 60; y < 125; ++y)
    for (int x = 70; x < 154; ++x)
      if (archIn(float(x) + .5f, float(y) + .5f) < 0) c.Blend(x, y, Mix(rgb(74, 170, 100), rgb(3, 34, 16), float(y - 60) / 65.f), 1.f);
  // Marquee bulbs around the arch; every third one lights in turn.
  for (int i = 0; i < 21; ++i) {
    // Both ends of the half circle get a bulb, so 21 bulbs have 20 gaps of 9 degrees: bulb 0 is at
    // x 65 and bulb 20 at x 159.
    const float a = 3.14159f * float(i) / 20.f;
    const float bx = 112 - std::cos(a) * 47, by = 58 - std::sin(a) * 47;
    // Frame 0 lights bulbs 0, 3, 6 and so on, frame 1 lights 2, 5, 8, frame 2 lights 1, 4, 7, so
    // the light runs from right to left. A fourth frame would equal the first, which makes the
    // loop seamless.
    const bool on = (i + frame) % 3 == 0;
    if (on) c.FillShape(Circle(bx, by, 6), Solid(rgb(255, 240, 160)), 0.35f);
    c.FillShape(Circle(bx, by, 3), Solid(on ? rgb(255, 255, 255) : rgb(150, 100, 20)));
  }
  // Covers the foot of the arch and of the floor, so it has to come after both.
  c.FillRect(0, 96, 224, 125, VGradient(96, rgb(0, 0, 0), 125, rgb(30, 4, 8)));
  c.EmbossedText("ENTER THE HALL", 112.f, 102.f, 15, frame == 1 ? rgb(255, 255, 255) : rgb(255, 230, 150),
                 rgb(220, 150, 40), Align::Centre);
  return c;
}

// A still picture: the long hand points up and the short one right, showing three o'clock.
Canvas Clock() {
  Canvas c(80, 120, rgb(0, 0, 0));
  c.FillRect(0, 0, 80, 120, VGradient(0, rgb(40, 6, 12), 120, rgb(14, 2, 4)));
  c.FillShape(Circle(40, 18, 8), Solid(rgb(232, 190, 90)));
  c.FillShape(Circle(40, 18, 5), Solid(rgb(40, 6, 12)));
  c.FillShape(Circle(40, 64, 36), Radial(30, 52, 44, rgb(255, 240, 170), rgb(150, 100, 20)));
  c.FillShape(Circle(40, 64, 31), Radial(34, 58, 36, rgb(255, 255, 255), rgb(220, 220, 210)));
  for (int h = 0; h < 12; ++h) {
    const float a = float(h) * 3.14159f / 6.f;
    // Sine for x and minus cosine for y put mark 0 at the top and count clockwise. Every third
    // mark is larger.
    c.FillShape(Circle(40 + std::sin(a) * 26, 64 - std::cos(a) * 26, h % 3 ? 1.2f : 2.f), Solid(rgb(20, 20, 20)));
  }
  c.FillShape(RoundRect(39, 44, 41.5f, 65, 1), Solid(rgb(20, 20, 20)));
  c.FillShape(RoundRect(40, 63, 56, 65.5f, 1), Solid(rgb(20, 20, 20)));
  c.FillShape(Circle(40, 64, 2.5f), Solid(rgb(200, 24, 32)));
  c.Text("Please wait", 40.f, 102.f, 11, rgb(255, 224, 120), Align::Centre, true);
  return c;
}

Canvas Splash() {
  const int W = 712, H = 296;
  Canvas c(W, H);
  c.FillRect(0, 0, W, H, VGradient(0, rgb(70, 8, 18), float(H), rgb(20, 2, 6)));
  const Shape inner = RoundRect(12, 12, float(W - 12), float(H - 12), 12);
  c.Shadow(inner, 3, 4, 8, 0.6f);
  c.Felt(12, 12, W - 12, H - 12, FeltGreen(), 4242);
  // Felt is given a plain box without the rounded corners. The shape's value is positive outside,
  // so this puts the background's gradient back there, row by row; a change to the background
  // colours above has to be made here too.
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x)
      if (inner(float(x) + .5f, float(y) + .5f) > 0 && x > 4 && y > 4 && x < W - 5 && y < H - 5)
        c.At(x, y) = Mix(rgb(70, 8, 18), rgb(20, 2, 6), float(y) / float(H));
  c.Bevel(inner, 4, 0.25f, 0.5f);
  Wheel(c, 150.f, 148.f, 112.f);
  c.EmbossedText(CasinoName(), 470.f, 70.f, 36, rgb(255, 240, 170), rgb(200, 140, 40), Align::Centre, "DejaVu Serif");
  c.FillRect(300, 118, 640, 120, Solid(rgb(232, 190, 90)));
  c.Text("Blackjack  \u2022  Roulette  \u2022  Poker  \u2022  Baccarat  \u2022  Keno  \u2022  Slots", 470.f, 130.f, 14,
         rgb(255, 224, 120), Align::Centre, false, "DejaVu Sans");
  ChipPile(c, 390.f, 240.f, 4, rgb(200, 24, 32), rgb(255, 255, 255));
  ChipPile(c, 450.f, 248.f, 7, rgb(30, 60, 160), rgb(255, 255, 255));
  ChipPile(c, 510.f, 238.f, 3, rgb(236, 236, 230), rgb(30, 60, 150));
  ChipPile(c, 570.f, 246.f, 5, rgb(230, 180, 60), rgb(120, 40, 10));
  return c;
}

// Writes the lowest byte first, whatever the machine's own order: 600 becomes 58 02 00 00 in hex.
// The cast to unsigned keeps negative values' bits. The caller has to have sized the vector to at
// least at + 4.
void Put32(std::vector<std::uint8_t>& v, std::size_t at, std::int32_t x) {
  for (int i = 0; i < 4; ++i) v[at + std::size_t(i)] = std::uint8_t(std::uint32_t(x) >> (8 * i));
}

}  // namespace

void MakeFloor(Output& out) {
  out.Picture("Bitmaps/Halvane/Back.bmp", Lobby());
  // Three frames of 224 pixels side by side, frame 0 on the left.
  Canvas anim(672, 125);
  for (int f = 0; f < 3; ++f) anim.Blit(Doorway(f), f * 224, 0);
  out.Picture("Bitmaps/Halvane/3DAnim.bmp", anim);
  out.Picture("Bitmaps/Halvane/Clock.bmp", Clock());
  out.Picture("Bitmaps/Halvane/Splash.bmp", Splash());

  // Side buttons: Statement has normal, hover and disabled; the others normal and hover.
  const Rgb side = rgb(120, 16, 28);
  // The mask has one bit for each state: 1 normal, 2 pressed, 4 hover, 8 disabled. 13 is 1 + 4 + 8
  // and gives three pictures; 5 is 1 + 4 and gives two.
  out.Picture("Bitmaps/Halvane/Buttons/Statement_Btn.bmp", ButtonStrip(72, 64, 13, "Account\nStatement", side, 12, 41));
  out.Picture("Bitmaps/Halvane/Buttons/Settings_Btn.bmp", ButtonStrip(72, 64, 5, "Sound &\nMusic", side, 12, 42));
  out.Picture("Bitmaps/Halvane/Buttons/Help_Btn.bmp", ButtonStrip(72, 64, 5, "Help", side, 15, 43));
  out.Picture("Bitmaps/Halvane/Buttons/Exit_Btn.bmp", ButtonStrip(72, 64, 5, "Exit", side, 15, 44));

  // Game descriptions: the 399 x 33 button picture (normal, pressed, hover) fills exactly
  // the 14,278 bytes before the record.
  std::uint32_t seed = 600;
  // The ten games use seeds 600 to 609 and the chooser's buttons go on from 610, so adding a game
  // shifts the seeds of all buttons made after it.
  for (const Game& g : kGames) {
    Canvas strip = ButtonStrip(133, 33, 7, g.title, g.plate, 14, seed++);
    // The size is that of a 256-colour bitmap: 14 + 40 + 1024 bytes of headers and palette, then
    // 33 rows of 399 pixels padded to 400, which is 14,278. Another button size would move the end
    // of the picture away from the record's fixed offset.
    std::vector<std::uint8_t> v = EncodeBmp(strip);
    // Filling with zeros also supplies the ends of both strings, since the copies below leave out
    // the terminators.
    v.resize(14278 + 12 + 1024, 0);
    Put32(v, 14278, g.id);
    Put32(v, 14282, g.version);
    Put32(v, 14286, g.variant);
    std::memcpy(&v[14290], g.file, std::strlen(g.file));
    // The title follows the file name's zero. For Ombrel.ocx, with 10 letters, it starts at 14290
    // + 10 + 1 = 14301.
    std::memcpy(&v[14290 + std::strlen(g.file) + 1], g.title, std::strlen(g.title));
    // Stored directly because the bytes are already a picture plus its record; Output::Picture
    // would encode a canvas again. The path is then added by hand to the list for the contact
    // sheets.
    out.files[std::string("Bitmaps/Halvane/Games/") + g.idx] = v;
    out.pictures.push_back(std::string("Bitmaps/Halvane/Games/") + g.idx);
  }

  // The 3-D chooser: a gold border, the prompt and the button row pictures.
  {
    Canvas l(3, 406), t(640, 3);
    l.FillRect(0, 0, 3, 406, HGradient(0, rgb(255, 224, 120), 3, rgb(140, 90, 20)));
    t.FillRect(0, 0, 640, 3, VGradient(0, rgb(255, 224, 120), 3, rgb(140, 90, 20)));
    // Left and right share one picture, as do top and bottom, so the light falls the same way on
    // both sides.
    out.Picture("Bitmaps/Halvane/3D/FrmLeft.bmp", l);
    out.Picture("Bitmaps/Halvane/3D/FrmRight.bmp", l);
    out.Picture("Bitmaps/Halvane/3D/FrmTop.bmp", t);
    out.Picture("Bitmaps/Halvane/3D/FrmBtm.bmp", t);
    Canvas p(796, 76);
    p.FillRect(0, 0, 796, 76, VGradient(0, rgb(58, 6, 14), 76, rgb(20, 2, 6)));
    p.FillRect(0, 0, 796, 2, Solid(rgb(232, 190, 90)));
    p.EmbossedText("Click a game to walk to its table. Right-click a game to sit down at once.", 398.f, 16.f, 15,
                   rgb(255, 240, 170), rgb(220, 160, 60), Align::Centre);
    p.Text("Use the arrow keys to stroll through the hall.", 398.f, 44.f, 12, rgb(232, 190, 90), Align::Centre, false,
           "DejaVu Serif");
    out.Picture("Bitmaps/Halvane/3D/Prompt.bmp", p);
    // Games that also stand in kGames repeat their plate colour here, so a change of colour has to
    // be made in both tables. Chuck-a-Luck and Scratch Cards appear in this one alone.
    const struct { const char* file; const char* label; Rgb plate; } b3[] = {
        {"Ombrel.bmp", "Blackjack", rgb(26, 92, 50)},     {"SlStraw.bmp", "Strawberry", rgb(170, 20, 60)},
        {"Stud.bmp", "Caribbean Stud", rgb(30, 50, 130)}, {"SlGal.bmp", "Galaxy", rgb(40, 30, 120)},
        {"Roul.bmp", "Roulette", rgb(150, 20, 30)},       {"SlTrsre.bmp", "Treasure", rgb(130, 90, 10)},
        {"Ride.bmp", "Let It Ride", rgb(110, 40, 130)},   {"Keno.bmp", "Keno", rgb(160, 80, 10)},
        {"Sarvelc.bmp", "Baccarat", rgb(14, 78, 40)},     {"Chuck.bmp", "Chuck-a-Luck", rgb(90, 60, 40)},
        {"Quarnel.bmp", "Video Poker", rgb(0, 90, 120)},  {"Scratch.bmp", "Scratch Cards", rgb(90, 60, 40)},
    };
    for (const auto& b : b3)
      out.Picture(std::string("Bitmaps/Halvane/3D/Buttons/") + b.file, ButtonStrip(124, 36, 5, b.label, b.plate, 13, seed++));
    out.Picture("Bitmaps/Halvane/3D/Buttons/BtnHelp.bmp", ButtonStrip(62, 80, 5, "Help", rgb(120, 16, 28), 14, seed++));
    // The exit button reads Lobby, because leaving the hall leads back there.
    out.Picture("Bitmaps/Halvane/3D/Buttons/BtnExit.bmp", ButtonStrip(62, 80, 5, "Lobby", rgb(120, 16, 28), 14, seed++));
  }
}

}  // namespace art
