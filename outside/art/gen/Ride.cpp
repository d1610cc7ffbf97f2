// The Let It Ride table, its game buttons, the side bet's lights, the card turn and the
// jackpot odometer's digits.
#include <cmath>
#include <string>

#include "outside/art/gen/Gen.h"

namespace art {

namespace {

constexpr int kCyanIndex = 253;  // the card turn's transparent colour (the inverse of red)

// The jackpot odometer's glyphs: 12 x 18 each, digits 0 to 9 and a blank drum.
constexpr int kJpGlyphW = 12, kJpGlyphH = 18;

void Drum(Canvas& c, int x, int y) {
  c.FillRect(x, y, x + kJpGlyphW, y + kJpGlyphH, VGradient(float(y), rgb(30, 30, 30), float(y + kJpGlyphH) / 2.f + float(y) / 2.f, rgb(6, 6, 6)));
  c.FillRect(x, y + kJpGlyphH / 2, x + kJpGlyphW, y + kJpGlyphH, VGradient(float(y + kJpGlyphH / 2), rgb(6, 6, 6), float(y + kJpGlyphH), rgb(34, 34, 34)));
  c.FillRect(x + kJpGlyphW - 1, y, x + kJpGlyphW, y + kJpGlyphH, Solid(rgb(60, 60, 60)));
}

Canvas JpDigits() {
  Canvas c(kJpGlyphW * 11, kJpGlyphH);
  for (int d = 0; d < 11; ++d) {
    Drum(c, d * kJpGlyphW, 0);
    if (d < 10)
      c.Text(std::string(1, char('0' + d)), float(d * kJpGlyphW) + 5.5f, 1.f, 16, rgb(255, 236, 160), Align::Centre, true,
             "DejaVu Sans Mono");
  }
  return c;
}

// The side bet's circle with its lamp: off (no side bet possible), on (open), full (a $1 chip).
Canvas JackpotLight(int state) {
  Canvas c(60, 33, rgb(0, 0, 0));
  const Shape plate = RoundRect(1, 1, 59, 32, 7);
  c.FillShape(plate, VGradient(1, rgb(62, 40, 8), 32, rgb(40, 16, 8)));
  c.Bevel(plate, 2, 0.35f, 0.45f);
  const Rgb lamp = state == 0 ? rgb(70, 20, 24) : rgb(255, 70, 60);
  if (state > 0) c.FillShape(Circle(30, 16, 14), Radial(30, 16, 14, rgb(255, 200, 120), rgb(120, 10, 16)), 0.55f);
  c.FillShape(RoundRect(6, 6, 54, 27, 5), Solid(state == 0 ? rgb(30, 8, 10) : rgb(150, 18, 24)));
  c.Text("JACKPOT", 30.f, 6.f, 10, state == 0 ? rgb(110, 80, 40) : rgb(255, 236, 160), Align::Centre, true);
  c.Text("$1", 30.f, 16.f, 9, lamp, Align::Centre, true);
  if (state == 2) {  // the chip on the lamp, under the word that stays readable
    c.FillShape(Circle(31, 24, 8.5f), Solid(rgb(0, 0, 0)), 0.5f);
    c.FillShape(Circle(30, 23, 8), Solid(rgb(240, 240, 240)));
    c.FillShape(Ring(30, 23, 5.5f, 8), Solid(rgb(30, 60, 170)));
    c.Text("1", 30.f, 17.f, 9, rgb(20, 20, 60), Align::Centre, true);
  }
  return c;
}

// Eight frames of 55 x 74: the back turning away (0 to 3), then outlines that the face is
// stretched into (4 to 7). Cyan around them.
Canvas CardRot() {
  Canvas c(440, 74);
  const Canvas back = CardBack(Rgb{}, false);
  const int widths[4] = {55, 40, 24, 8};
  for (int f = 0; f < 4; ++f) {
    const int w = widths[f], x0 = f * 55 + (55 - w) / 2;
    for (int y = 0; y < 74; ++y)
      for (int x = 0; x < w; ++x) {
        const int sx = x * 55 / w;
        if (back.ForcedIndex(sx, y) == kBlackIndex) continue;
        c.At(x0 + x, y) = Scale(back.At(sx, y), 1.f - 0.12f * float(f));
      }
  }
  // The face pieces' places (from the turn's stretch rectangles), with a white rim.
  struct Piece { int x, y, w, h; };
  const Piece pieces[4][4] = {
      {{25, 7, 6, 60}}, {{19, 8, 18, 59}}, {{11, 8, 16, 59}, {27, 5, 16, 64}},
      {{5, 8, 13, 58}, {17, 7, 13, 60}, {29, 5, 13, 64}, {40, 3, 13, 68}}};
  for (int f = 0; f < 4; ++f)
    for (const Piece& p : pieces[f]) {
      if (p.w == 0) continue;
      const int x0 = (4 + f) * 55 + p.x;
      c.FillRect(x0 - 1, p.y - 2, x0 + p.w + 1, p.y + p.h + 2, Solid(rgb(250, 250, 246)));
    }
  for (int y = 0; y < 74; ++y)
    for (int x = 0; x < 440; ++x) {
      const Rgb p = c.At(x, y);
      if (p.r == 0 && p.g == 0 && p.b == 0) c.SetIndex(x, y, kCyanIndex);
    }
  return c;
}

// A betting circle of the field, with its number.
void BetCircle(Canvas& c, float cx, float cy, const char* label, Rgb gold) {
  c.FillShape(Ring(cx, cy, 30.f, 32.f), Solid(gold));
  c.FillShape(Circle(cx, cy, 30.f), Solid(rgb(0, 0, 0)), 0.14f);
  c.EmbossedText(label, cx, cy + 12.f, 14, rgb(255, 230, 150), rgb(200, 150, 60), Align::Centre, "DejaVu Serif");
}

Canvas Table() {
  // Blackjack's felt and rail, so the shared shoe animation sits on it without a seam.
  Canvas c = FeltTable(Union(RoundRect(-40, -60, 840, 460, 60), EllipseShape(400, 400, 440, 110)));
  const Rgb gold = Gold();
  c.EmbossedText("LET IT RIDE", 400.f, 202.f, 20, rgb(255, 230, 150), rgb(200, 150, 60), Align::Centre, "DejaVu Serif");
  // The pay table, left of the cards.
  const char* pays[][2] = {{"ROYAL FLUSH", "1000 TO 1"}, {"STRAIGHT FLUSH", "200 TO 1"}, {"4 OF A KIND", "50 TO 1"},
                           {"FULL HOUSE", "11 TO 1"},    {"FLUSH", "8 TO 1"},            {"STRAIGHT", "5 TO 1"},
                           {"3 OF A KIND", "3 TO 1"},    {"2 PAIRS", "2 TO 1"},          {"PAIR 10s OR BETTER", "1 TO 1"}};
  c.FillShape(RoundRect(22, 230, 222, 420, 8), Solid(rgb(0, 0, 0)), 0.18f);
  c.Bevel(RoundRect(22, 230, 222, 420, 8), 2, 0.25f, 0.25f);
  c.Text("PAYS", 122.f, 236.f, 12, gold, Align::Centre, true, "DejaVu Serif");
  for (int i = 0; i < 9; ++i) {
    c.Text(pays[i][0], 30.f, 256.f + 17.f * float(i), 10, gold, Align::Left, true);
    c.Text(pays[i][1], 214.f, 256.f + 17.f * float(i), 10, rgb(255, 236, 160), Align::Right, true);
  }
  // The three bets and the side bet (the field 234,221 - 566,325).
  BetCircle(c, 234 + 102, 221 + 73, "3", gold);
  BetCircle(c, 234 + 173, 221 + 79, "2", gold);
  BetCircle(c, 234 + 246, 221 + 71, "1", gold);
  // Card spaces round the cards as the hands lay them: the two community cards (321,83 and
  // 421,83) and the player's three spread (274,345 to 501,419).
  c.FillShape(RoundRect(309, 73, 488, 167, 10), Solid(rgb(0, 0, 0)), 0.12f);
  c.FillShape(RoundRect(264, 336, 511, 428, 10), Solid(rgb(0, 0, 0)), 0.12f);
  c.Text("Bets 1 and 2 may be taken back", 122.f, 426.f, 10, gold, Align::Centre, false, "DejaVu Serif");
  LimitsPlaque(c, 150, 4, 225, 45);
  // The jackpot odometer (16,0 - 130,37): glyphs at x 16 + 92 - k·12 (2 more after the
  // cents and the thousands), y 10.
  JackpotOdometer(c, 16, 0);
  // The money display's corner, the message line (0,515 - 800,540), the rail and the chip tray
  // behind the chips window (570,257 - 792,514).
  TableEdges(c, 515, 540, RoundRect(576, 264, 788, 508, 12));
  return c;
}

}  // namespace

void MakeRide(Output& out) {
  out.Picture("Bitmaps/Games/Ride/LetItRide.bmp", Table());
  const char* names[][2] = {{"Deal", "Deal"}, {"Play", "Let It Ride"}, {"BetBack", "Bet Back"}};
  std::uint32_t seed = 760;
  for (const auto& n : names)
    out.Picture(std::string("Bitmaps/Games/Ride/") + n[0] + ".bmp", ButtonStrip(100, 40, 15, n[1], rgb(120, 16, 28), 13, seed++));
  out.Picture("Bitmaps/Games/Ride/JPOff.bmp", JackpotLight(0));
  out.Picture("Bitmaps/Games/Ride/JPOn.bmp", JackpotLight(1));
  out.Picture("Bitmaps/Games/Ride/JPFull.bmp", JackpotLight(2));
  out.Picture("Bitmaps/Games/Ride/CardRot.bmp", CardRot());
  out.Picture("Bitmaps/Shared/JpDigits.bmp", JpDigits());
}

}  // namespace art
