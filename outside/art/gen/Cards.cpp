// The card pictures: one column of 55 x 74 pictures (row 0 the mask, rows 1 to 52 the faces,
// 13 x suit + rank), the back, and the back used as the flying sprite.
#include <cmath>

#include "outside/art/gen/Gen.h"

namespace art {

namespace {
constexpr int kW = 55, kH = 74;
// Suits in row order: clubs, diamonds, hearts, spades.
const char* const kSuit[4] = {"\u2663", "\u2666", "\u2665", "\u2660"};
const char* const kRank[14] = {"", "A", "2", "3", "4", "5", "6", "7", "8", "9", "10", "J", "Q", "K"};
const char* const kSuitFace = "DejaVu Sans";

bool InsideCard(int x, int y) { return RoundRect(0, 0, kW, kH, 5)(float(x) + .5f, float(y) + .5f) < 0; }

Rgb SuitColour(int s) { return (s == 1 || s == 2) ? rgb(204, 22, 34) : rgb(0, 0, 0); }

// A suit symbol centred at (cx, cy), its glyph `size` high, turned upside down when `flip`.
void Pip(Canvas& c, int suit, float cx, float cy, int size, bool flip) {
  Canvas g(size * 2, size * 2, rgb(255, 255, 255));
  g.Text(kSuit[suit], float(size), -0.18f * float(size) + float(size) * 0.5f, size, SuitColour(suit), Align::Centre,
         false, kSuitFace);
  for (int y = 0; y < g.Height(); ++y)
    for (int x = 0; x < g.Width(); ++x) {
      const Rgb p = flip ? g.At(g.Width() - 1 - x, g.Height() - 1 - y) : g.At(x, y);
      if (p.r > 254.5f && p.g > 254.5f && p.b > 254.5f) continue;
      const int X = int(std::lround(cx - float(size))) + x, Y = int(std::lround(cy - float(size))) + y;
      if (X >= 0 && Y >= 0 && X < c.Width() && Y < c.Height()) c.At(X, Y) = p;
    }
}

// Pip centres for the number cards, in a 3-column grid.
void NumberPips(Canvas& c, int suit, int rank) {
  const float L = 17.5f, M = 27.5f, R = 37.5f;
  const float T = 15.f, B = 59.f, C = 37.f;
  struct P { float x, y; };
  std::vector<P> p;
  auto rows = [&](float x, int n) {
    for (int i = 0; i < n; ++i) p.push_back({x, n == 1 ? C : T + (B - T) * float(i) / float(n - 1)});
  };
  switch (rank) {
    case 2: rows(M, 2); break;
    case 3: rows(M, 3); break;
    case 4: rows(L, 2); rows(R, 2); break;
    case 5: rows(L, 2); rows(R, 2); p.push_back({M, C}); break;
    case 6: rows(L, 3); rows(R, 3); break;
    case 7: rows(L, 3); rows(R, 3); p.push_back({M, (T + C) / 2}); break;
    case 8: rows(L, 3); rows(R, 3); p.push_back({M, (T + C) / 2}); p.push_back({M, (C + B) / 2}); break;
    case 9: rows(L, 4); rows(R, 4); p.push_back({M, C}); break;
    case 10: rows(L, 4); rows(R, 4); p.push_back({M, T + (B - T) / 6}); p.push_back({M, B - (B - T) / 6}); break;
  }
  for (const P& q : p) Pip(c, suit, q.x, q.y, 12, q.y > C + 0.5f);
}

void CourtPanel(Canvas& c, int suit, int rank) {
  const Rgb tint = (suit == 1 || suit == 2) ? rgb(204, 22, 34) : rgb(26, 44, 120);
  const Shape frame = RoundRect(12, 13, 43, 61, 2);
  c.FillShape(frame, Solid(rgb(236, 196, 150)));
  c.FillShape(Inset(frame, 1), VGradient(13, rgb(255, 224, 120), 61, rgb(200, 150, 60)));
  c.FillShape(Inset(frame, 3), Solid(rgb(255, 255, 255)));
  // Robe bands at the top and the bottom in the suit's colour.
  c.FillRect(15, 16, 40, 21, Solid(tint));
  c.FillRect(15, 54, 40, 59, Solid(tint));
  for (int x = 16; x < 40; x += 4) {
    c.FillRect(x, 17, x + 2, 19, Solid(rgb(255, 224, 120)));
    c.FillRect(x + 1, 56, x + 3, 58, Solid(rgb(255, 224, 120)));
  }
  // Crown for kings and queens, a feathered cap for jacks.
  if (rank != 11) {
    for (int k = 0; k < 3; ++k) {
      const float x0 = 20.f + float(k) * 5.5f;
      for (int y = 0; y < 5; ++y) c.FillRect(int(x0 + float(y) * 0.5f), 27 - y, int(x0 + 5 - float(y) * 0.5f), 28 - y,
                                           Solid(rgb(220, 170, 40)));
    }
    c.FillRect(20, 27, 37, 29, Solid(rgb(180, 120, 30)));
  } else {
    c.FillShape(EllipseShape(27.5f, 26.f, 8.f, 3.f), Solid(tint));
    c.FillShape(EllipseShape(33.f, 23.f, 4.f, 2.f), Solid(rgb(220, 170, 40)));
  }
  c.Text(kRank[rank], 27.5f, 28.f, 19, tint, Align::Centre, true, "DejaVu Serif");
  Pip(c, suit, 27.5f, 51.f, 8, false);
}
}  // namespace

Canvas CardFace(int row) {
  Canvas c(kW, kH, rgb(255, 255, 255));
  if (row == 0) {  // the mask: black inside the card, white outside
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x) c.SetIndex(x, y, InsideCard(x, y) ? kBlackIndex : kWhiteIndex);
    return c;
  }
  const int suit = (row - 1) / 13, rank = (row - 1) % 13 + 1;
  // A thin grey edge inside the card shape.
  c.FillShape(RoundRect(0, 0, kW, kH, 5), Solid(rgb(132, 132, 132)));
  c.FillShape(RoundRect(1, 1, kW - 1, kH - 1, 4), Solid(rgb(255, 255, 255)));
  if (rank == 1) {
    if (suit == 3) c.FillShape(Ring(27.5f, 37.f, 15.f, 16.f), Solid(rgb(200, 150, 60)));
    Pip(c, suit, 27.5f, 37.f, suit == 3 ? 30 : 26, false);
  } else if (rank <= 10) {
    NumberPips(c, suit, rank);
  } else {
    CourtPanel(c, suit, rank);
  }
  // The index in the top-left corner, and turned in the bottom-right one.
  Canvas idx(12, 24, rgb(255, 255, 255));
  const int rh = rank == 10 ? 11 : 12;
  if (rank == 10) {
    idx.Text("1", 0.f, 1.f, rh, SuitColour(suit), Align::Left, true, "Liberation Sans Narrow");
    idx.Text("0", 5.f, 1.f, rh, SuitColour(suit), Align::Left, true, "Liberation Sans Narrow");
  } else {
    idx.Text(kRank[rank], 6.f, 1.f, rh, SuitColour(suit), Align::Centre, true, "Arial");
  }
  Canvas pip(12, 12, rgb(255, 255, 255));
  pip.Text(kSuit[suit], 6.f, 0.f, 10, SuitColour(suit), Align::Centre, false, kSuitFace);
  idx.BlitPart(pip, 0, 0, 12, 11, 0, 12);
  c.Blit(idx, 2, 3);
  for (int y = 0; y < idx.Height(); ++y)
    for (int x = 0; x < idx.Width(); ++x) c.At(kW - 3 - x, kH - 4 - y) = idx.At(x, y);
  // Outside the card shape stays black, so OR leaves the table there.
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x)
      if (!InsideCard(x, y)) c.SetIndex(x, y, kBlackIndex);
  return c;
}

Canvas CardBack(Rgb, bool keyIsGreen) {
  Canvas c(kW, kH, rgb(255, 255, 255));
  c.FillShape(RoundRect(0, 0, kW, kH, 5), Solid(rgb(132, 132, 132)));
  c.FillShape(RoundRect(1, 1, kW - 1, kH - 1, 4), Solid(rgb(255, 255, 255)));
  const Shape field = RoundRect(4, 4, kW - 4, kH - 4, 3);
  c.FillShape(field, VGradient(4, rgb(150, 20, 30), 70, rgb(96, 8, 16)));
  // A diamond lattice with gold knots.
  for (int y = 4; y < kH - 4; ++y)
    for (int x = 4; x < kW - 4; ++x) {
      const int u = (x + y) % 8, v = (x - y + 80) % 8;
      if ((u == 0 || v == 0) && field(float(x) + .5f, float(y) + .5f) < -0.5f) c.Blend(x, y, rgb(240, 190, 120), 0.55f);
    }
  c.FillShape(Ring(27.5f, 37.f, 9.f, 11.f), Solid(rgb(255, 224, 120)));
  c.FillShape(Circle(27.5f, 37.f, 9.f), Radial(25.f, 34.f, 10.f, rgb(176, 30, 40), rgb(96, 8, 16)));
  c.Text("\u2660", 27.5f, 28.f, 14, rgb(255, 224, 120), Align::Centre, false, kSuitFace);
  c.Bevel(field, 2.f, 0.3f, 0.4f);
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x)
      if (!InsideCard(x, y)) c.SetIndex(x, y, keyIsGreen ? kGreenIndex : kBlackIndex);
  return c;
}

void MakeCards(Output& out) {
  Canvas strip(kW, kH * 53);
  for (int row = 0; row <= 52; ++row) strip.Blit(CardFace(row), 0, row * kH);
  out.Picture("Bitmaps/Shared/Cards.bmp", strip);
  out.Picture("Bitmaps/Shared/CardBack.bmp", CardBack(Rgb{}, false));
  out.Picture("Bitmaps/Shared/CardBack16.bmp", CardBack(Rgb{}, true));
}

}  // namespace art
