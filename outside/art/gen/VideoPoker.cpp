// The video poker machine's cards window: its panel, the sheet of card parts the faces are
// composed from (centre pictures, rank and suit glyphs at fixed places), the card back, the
// HELD mark and the hatch laid over a finished hand.
#include "outside/art/gen/Gen.h"

namespace art {

namespace {

const Rgb kMachine = rgb(24, 8, 82);
// Suits by number: 0 and 1 black, 2 and 3 red (the sheet's two colour rows).
const char* const kSuit[4] = {"\u2663", "\u2660", "\u2665", "\u2666"};
const char* const kRank[13] = {"2", "3", "4", "5", "6", "7", "8", "9", "10", "J", "Q", "K", "A"};
const char* const kSymbols = "DejaVu Sans";
Rgb Ink(int suit) { return suit < 2 ? rgb(10, 10, 16) : rgb(206, 18, 30); }

// The panel behind the five places (325 x 106): the machine's colour with dark slots.
Canvas Panel() {
  Canvas c(325, 106);
  c.FillRect(0, 0, 325, 106, VGradient(0, rgb(40, 16, 120), 106, kMachine));
  for (int i = 0; i < 5; ++i) {
    const Shape slot = RoundRect(float(2 + 65 * i), 1.f, float(63 + 65 * i), 105.f, 4.f);
    c.FillShape(slot, Solid(rgb(8, 2, 30)));
    c.Bevel(slot, 1.5f, 0.1f, 0.35f);
  }
  return c;
}

Canvas PartsSheet() {
  Canvas c(390, 119, rgb(255, 255, 255));
  c.SetDither(0);
  // Centre pictures: a big pip for the number cards of each suit, a framed letter for J, Q, K, A.
  for (int p = 0; p < 8; ++p) {
    const float x = float(43 * p);
    if (p < 4) {
      c.Text(kSuit[p], x + 21.5f, -3.f, 40, Ink(p), Align::Centre, false, kSymbols);
      continue;
    }
    const Shape frame = RoundRect(x + 3.f, 2.f, x + 40.f, 41.f, 4.f);
    c.FillShape(frame, VGradient(2, rgb(255, 226, 120), 41, rgb(200, 140, 40)));
    c.FillShape(Inset(frame, 2.f), VGradient(4, rgb(70, 30, 150), 39, kMachine));
    c.Text(kRank[p + 5], x + 21.5f, 6.f, 28, rgb(255, 230, 140), Align::Centre, true, "DejaVu Serif");
  }
  // Rank glyphs: row 43 in black for suits 0 and 1, row 71 in red for suits 2 and 3.
  for (int row = 0; row < 2; ++row)
    for (int r = 0; r < 13; ++r)
      c.Text(kRank[r], float(30 * r + 15), float(43 + 28 * row + 1), r == 8 ? 22 : 25, Ink(2 * row), Align::Centre,
             true, "DejaVu Sans Condensed");
  for (int s = 0; s < 4; ++s) c.Text(kSuit[s], float(19 * s) + 9.5f, 99.f, 18, Ink(s), Align::Centre, false, kSymbols);
  for (int y = 0; y < c.Height(); ++y)
    for (int x = 0; x < c.Width(); ++x) {
      const Rgb p = c.At(x, y);
      if (p.r > 250 && p.g > 250 && p.b > 250) c.SetIndex(x, y, kWhiteIndex);
    }
  return c;
}

Canvas Back() {
  Canvas c(57, 100, rgb(255, 255, 255));
  const Shape field = RoundRect(3, 3, 54, 97, 3);
  c.FillShape(field, VGradient(3, rgb(60, 30, 170), 97, kMachine));
  for (int y = 3; y < 97; ++y)
    for (int x = 3; x < 54; ++x) {
      const int u = (x + y) % 9, v = (x - y + 99) % 9;
      if (u == 0 || v == 0) c.Blend(x, y, rgb(255, 214, 110), 0.5f);
    }
  c.FillShape(Circle(28.5f, 50.f, 13.f), Radial(26.f, 46.f, 14.f, rgb(255, 230, 140), rgb(190, 130, 30)));
  c.Text("\u2660", 28.5f, 39.f, 18, kMachine, Align::Centre, false, kSymbols);
  c.Bevel(field, 1.5f, 0.3f, 0.4f);
  return c;
}

Canvas Held() {
  Canvas c(18, 42, rgb(255, 255, 255));
  c.FillShape(RoundRect(1, 0, 18, 42, 3), Solid(rgb(206, 18, 30)));
  const char* letters[4] = {"H", "E", "L", "D"};
  for (int i = 0; i < 4; ++i) c.Text(letters[i], 9.5f, float(1 + 10 * i), 10, rgb(255, 255, 255), Align::Centre);
  return c;
}

// White where the card shows through, black lines: laid on with AND.
Canvas Hatch() {
  Canvas c(57, 100);
  for (int y = 0; y < 100; ++y)
    for (int x = 0; x < 57; ++x) c.SetIndex(x, y, (x + y) % 4 == 0 ? kBlackIndex : kWhiteIndex);
  return c;
}

}  // namespace

void MakeVideoPoker(Output& out) {
  const std::string dir = "Bitmaps/Games/Quarnel/";
  out.Picture(dir + "CardsBack.bmp", Panel());
  out.Picture(dir + "CardsCmp.bmp", PartsSheet());
  out.Picture(dir + "CardBack.bmp", Back());
  out.Picture(dir + "Held.bmp", Held());
  out.Picture(dir + "CrdHatch.bmp", Hatch());
}

}  // namespace art
