// The video poker machine's cards window: its panel, the sheet of card parts the faces are
// composed from (centre pictures, rank and suit glyphs at fixed places), the card back, the
// HELD mark and the hatch laid over a finished hand.
#include <tuple>
#include <utility>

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

const char* const kHands[9] = {"JACKS OR BETTER", "TWO PAIR", "THREE OF A KIND", "STRAIGHT", "FLUSH",
                               "FULL HOUSE", "FOUR OF A KIND", "STRAIGHT FLUSH", "ROYAL FLUSH"};
const int kPerCoin[9] = {1, 2, 3, 4, 6, 9, 25, 50, 250};

// The cabinet (57,0)-(533,554) on a dark casino wall: the pay table (rows of code k at y
// 170 - 16k, coin columns from x 270 in steps of 50), the coin spot (77,218), the meters'
// windows (211,246) and (418,246), the cards' panel (144,272), the button deck below, the tray
// of the coin window (543,282)-(794,517), the message band (57,545) and the toolbar rail.
Canvas Machine() {
  Canvas c(800, 600);
  c.FillRect(0, 0, 800, 600, VGradient(0, rgb(36, 10, 24), 600, rgb(12, 2, 8)));
  c.Noise(0, 0, 800, 557, 0.04f, 71);
  const Shape cabinet = RoundRect(57, 0, 533, 554, 14);
  c.Shadow(cabinet, 6, 6, 10, 0.8f);
  c.FillShape(cabinet, HGradient(57, rgb(150, 150, 170), 533, rgb(70, 70, 90)));
  c.Metal(62, 5, 528, 549, rgb(120, 120, 140), 5);
  c.Bevel(cabinet, 4, 0.5f, 0.5f);
  // The glass over the pay table and its title.
  const Shape glass = RoundRect(64, 8, 526, 200, 8);
  c.FillShape(glass, VGradient(8, rgb(40, 16, 120), 200, kMachine));
  c.Bevel(glass, 2, 0.2f, 0.5f);
  c.EmbossedText("JACKS OR BETTER", 295.f, 12.f, 22, rgb(255, 236, 150), rgb(220, 150, 40), Align::Centre,
                 "DejaVu Serif");
  const Rgb yellow = rgb(255, 226, 90), white = rgb(250, 250, 255);
  for (int k = 0; k < 9; ++k) {
    const int top = 170 - 16 * k;
    c.Text(kHands[k], 74.f, float(top + 2), 12, yellow, Align::Left, true);
    for (int coins = 1; coins <= 5; ++coins) {
      const int x = 270 + 50 * (coins - 1);
      c.Text(std::to_string(kPerCoin[k] * coins), float(x + 44), float(top + 2), 12, k == 8 && coins == 5 ? yellow : white,
             Align::Right, true);
    }
  }
  for (int coins = 1; coins < 5; ++coins) c.FillRect(269 + 50 * coins, 40, 270 + 50 * coins, 193, Solid(rgb(90, 70, 190)));
  c.FillRect(268, 40, 270, 193, Solid(rgb(90, 70, 190)));
  // The coin spot, the meters' windows and their names.
  c.FillShape(RoundRect(73, 214, 113, 254, 6), Solid(rgb(20, 20, 28)));
  c.FillShape(Circle(93.f, 234.f, 16.f), Solid(rgb(0, 0, 0)));
  for (const auto& [x, w, name] : {std::tuple{211, 72, "CREDITS"}, std::tuple{418, 36, "BET"}}) {
    c.FillShape(RoundRect(float(x - 5), 241.f, float(x + w + 5), 276.f, 5), Solid(rgb(20, 6, 10)));
    c.Bevel(RoundRect(float(x - 5), 241.f, float(x + w + 5), 276.f, 5), 2, 0.1f, 0.5f);
    c.Text(name, float(x + w / 2), 226.f, 11, rgb(255, 230, 150), Align::Centre, true);
  }
  c.FillShape(RoundRect(139, 268, 474, 382, 8), Solid(rgb(10, 4, 30)));
  // The button deck.
  const Shape deck = RoundRect(70, 422, 520, 484, 10);
  c.FillShape(deck, VGradient(422, rgb(60, 60, 76), 484, rgb(24, 24, 32)));
  c.Bevel(deck, 3, 0.4f, 0.5f);
  c.FillShape(RoundRect(160, 496, 430, 540, 8), Solid(rgb(14, 14, 20)));  // the coin chute
  c.Text("INSERT COINS", 295.f, 506.f, 14, rgb(200, 200, 210), Align::Centre, true);
  // The coin switches' plate and the tray of the coin window.
  c.FillShape(RoundRect(596, 150, 756, 200, 8), Solid(rgb(30, 30, 40)));
  c.Text("COIN", 676.f, 134.f, 12, rgb(255, 230, 150), Align::Centre, true);
  const Shape tray = RoundRect(548, 287, 790, 512, 12);
  c.FillShape(tray, VGradient(287, rgb(70, 70, 86), 512, rgb(30, 30, 40)));
  c.Bevel(tray, 3, 0.15f, 0.4f);
  // Money display corner, the message band (57,545)-(533,570) and the toolbar rail.
  c.FillShape(RoundRect(696, -8, 808, 54, 8), Solid(rgb(20, 2, 6)));
  c.Wood(0, 557, 800, 600, rgb(50, 20, 30), 98);
  c.FillRect(0, 557, 800, 559, Solid(rgb(140, 90, 20)));
  for (int y = 545; y < 570; ++y)
    for (int x = 57; x < 533; ++x) c.SetIndex(x, y, kBlackIndex);
  return c;
}

// The win banner over the pay table: frames of 231 x 24, frame 0 dark, then lit twice.
Canvas WinBanner() {
  Canvas c(231 * 3, 24);
  for (int f = 0; f < 3; ++f) {
    const Shape plate = RoundRect(float(231 * f + 2), 1.f, float(231 * f + 229), 23.f, 6.f);
    c.FillShape(plate, Solid(f == 0 ? rgb(40, 16, 120) : f == 1 ? rgb(206, 18, 30) : rgb(255, 200, 40)));
    if (f > 0)
      c.EmbossedText("WINNER", float(231 * f) + 115.5f, 2.f, 19, rgb(255, 255, 230), rgb(255, 220, 120), Align::Centre);
  }
  return c;
}

// "GAME OVER" flying over the cards: eight frames of 116 x 40, black around the letters.
Canvas GameOver() {
  Canvas c(116 * 8, 40);
  for (int f = 0; f < 8; ++f) {
    const Rgb top = f % 2 ? rgb(255, 240, 150) : rgb(255, 200, 80);
    c.EmbossedText("GAME OVER", float(116 * f) + 58.f, 11.f, 14, top, rgb(200, 80, 20), Align::Centre, "DejaVu Serif");
  }
  for (int y = 0; y < c.Height(); ++y)
    for (int x = 0; x < c.Width(); ++x)
      if (c.At(x, y).r + c.At(x, y).g < 40.f) c.SetIndex(x, y, kBlackIndex);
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
  out.Picture(dir + "Quarnel.bmp", Machine());
  out.Picture(dir + "WinAnim.bmp", WinBanner());
  out.Picture(dir + "GameOver.bmp", GameOver());
  std::uint32_t seed = 900;
  for (const char* n : {"Deal", "Hold"})
    out.Picture(dir + n + ".bmp", ButtonStrip(n[0] == 'D' ? 66 : 52, 30, 15, n[0] == 'D' ? "DEAL" : "HOLD",
                                              rgb(190, 30, 30), 13, seed++));
  for (const auto& [n, label] : {std::pair{"BetOne", "BET ONE"}, std::pair{"BetMax", "BET MAX"}, std::pair{"COut", "COLLECT"}})
    out.Picture(std::string("Bitmaps/Shared/GameSet2/") + n + ".bmp",
                ButtonStrip(66, 30, 15, label, rgb(200, 150, 30), 11, seed++));
}

}  // namespace art
