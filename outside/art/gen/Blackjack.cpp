// The blackjack table, its game buttons, and the shuffle and shoe animations cut from the
// table so that they sit on it without a seam.
#include <cmath>

#include "outside/art/gen/Gen.h"

namespace art {

namespace {

Canvas Table() {
  // The felt: a wide half oval under the dealer's rail.
  Canvas c = FeltTable(Union(RoundRect(-40, -60, 840, 470, 60), EllipseShape(400, 420, 430, 120)));
  // Table print in gold.
  const Rgb gold = rgb(232, 190, 90);
  c.EmbossedText("BLACKJACK PAYS 3 TO 2", 400.f, 188.f, 18, rgb(255, 230, 150), rgb(200, 150, 60), Align::Centre,
                 "DejaVu Serif");
  c.Text("Dealer must draw to 16 and stand on all 17s", 400.f, 210.f, 12, gold, Align::Centre, false, "DejaVu Serif");
  // The insurance arc.
  for (int y = 300; y < 470; ++y)
    for (int x = 100; x < 700; ++x) {
      const float d = std::fabs(std::sqrt((float(x) - 400.f) * (float(x) - 400.f) / 1.6f + (float(y) - 140.f) * (float(y) - 140.f)) - 265.f);
      if (d < 1.2f && y > 305) c.Blend(x, y, gold, 0.85f * (1.2f - d));
    }
  // Once, on the left: the right side of the arc lies under the chip tray.
  c.Text("INSURANCE PAYS 2 TO 1", 175.f, 400.f, 12, gold, Align::Centre, true, "DejaVu Serif");
  // The betting spot (the field's hit area 368,228 - 426,300).
  c.FillShape(Ring(397.f, 264.f, 27.f, 29.f), Solid(gold));
  c.FillShape(Circle(397.f, 264.f, 27.f), Solid(rgb(0, 0, 0)), 0.12f);
  c.Text("BET", 397.f, 296.f, 9, gold, Align::Centre, true);  // below the ring (its outer edge at 293)
  // Card spaces of the dealer and the player.
  c.FillShape(RoundRect(273, 34, 527, 167, 10), Solid(rgb(0, 0, 0)), 0.1f);
  c.FillShape(RoundRect(273, 320, 527, 450, 10), Solid(rgb(0, 0, 0)), 0.1f);
  // The limits plaque (142,4 - 227,52): brass with a dark digit window.
  const Shape plaque = RoundRect(142, 4, 227, 52, 5);
  c.Shadow(plaque, 2, 3, 4, 0.6f);
  c.FillShape(plaque, VGradient(4, rgb(255, 224, 120), 52, rgb(140, 90, 20)));
  c.Bevel(plaque, 2, 0.4f, 0.4f);
  c.Text("TABLE", 148.f, 9.f, 10, rgb(62, 26, 10), Align::Left, true);
  c.Text("MIN", 148.f, 23.f, 10, rgb(62, 26, 10), Align::Left, true);
  c.Text("MAX", 148.f, 34.f, 10, rgb(62, 26, 10), Align::Left, true);
  c.FillShape(RoundRect(194, 21, 224, 47, 2), Solid(rgb(0, 0, 0)));
  for (int y = 21; y < 47; ++y)
    for (int x = 194; x < 224; ++x)
      if (RoundRect(194, 21, 224, 47, 2)(float(x) + .5f, float(y) + .5f) < -0.5f) c.SetIndex(x, y, kBlackIndex);
  // The money display's corner, the message line (0,530 - 800,555), the toolbar rail below and
  // the chip tray behind the chips window (572,234 - 800,480).
  TableEdges(c, 530, 555, RoundRect(580, 250, 796, 474, 12));
  return c;
}

// A card shoe at rest (frame 4) or pushing a card out (frames 0 to 3).
Canvas ShoeFrame(const Canvas& table, int frame) {
  Canvas c(103, 70);
  c.BlitPart(table, 569, 0, 103, 70, 0, 0);
  const Shape box = RoundRect(8, 4, 98, 62, 6);
  c.Shadow(box, 3, 4, 5, 0.6f);
  c.FillShape(box, VGradient(4, rgb(60, 60, 60), 62, rgb(12, 12, 12)));
  c.Bevel(box, 3, 0.35f, 0.5f);
  // The stacked backs inside.
  c.FillShape(RoundRect(22, 12, 90, 50, 3), Solid(rgb(150, 20, 30)));
  for (int k = 0; k < 10; ++k) c.FillRect(22 + k * 7, 12, 23 + k * 7, 50, Solid(rgb(240, 230, 210)));
  // The card sliding out of the mouth towards the table.
  if (frame < 4) {
    const float off = float(frame + 1) * 6.f;
    const Shape card = RoundRect(4, 40 + off * 0.4f, 46, 62 + off * 0.4f, 3);
    c.FillShape(card, Solid(rgb(150, 20, 30)));
    c.FillShape(Inset(card, 1.5f), VGradient(40, rgb(176, 30, 40), 70, rgb(96, 8, 16)));
  }
  c.FillShape(RoundRect(2, 44, 30, 66, 4), VGradient(44, rgb(90, 90, 90), 66, rgb(24, 24, 24)));
  c.Text("SHOE", 16.f, 50.f, 9, rgb(232, 190, 90), Align::Centre, true);
  return c;
}

// The dealer shuffling two half-decks (frame 0 apart, frame 1 riffled together).
Canvas ShuffleFrame(const Canvas& table, int frame) {
  Canvas c(200, 130);
  c.BlitPart(table, 300, 80, 200, 130, 0, 0);
  const Canvas back = CardBack(Rgb{}, false);
  auto put = [&](float x, float y) {
    c.Shadow(RoundRect(x, y, x + 55, y + 74, 5), 2, 3, 4, 0.5f);
    for (int yy = 0; yy < 74; ++yy)
      for (int xx = 0; xx < 55; ++xx)
        if (back.ForcedIndex(xx, yy) != kBlackIndex) c.At(int(x) + xx, int(y) + yy) = back.At(xx, yy);
  };
  if (frame == 0) {
    for (int k = 0; k < 4; ++k) put(30.f + float(k), 30.f - float(k));
    for (int k = 0; k < 4; ++k) put(115.f - float(k), 30.f - float(k));
  } else {
    for (int k = 0; k < 6; ++k) put(62.f + float(k % 2) * 14.f, 32.f - float(k));
  }
  return c;
}

}  // namespace

Canvas FeltTable(const Shape& felt) {
  Canvas c(800, 600);
  c.Wood(0, 0, 800, 600, rgb(96, 40, 18), 1234);
  c.Shadow(felt, 0, 0, 10, 0.7f);
  c.Felt(0, 0, 800, 560, FeltGreen(), 77);
  // Put the wood back outside the felt and give the rail a padded bevel.
  Canvas wood(800, 600);
  wood.Wood(0, 0, 800, 600, rgb(96, 40, 18), 1234);
  for (int y = 0; y < 600; ++y)
    for (int x = 0; x < 800; ++x) {
      const float d = felt(float(x) + .5f, float(y) + .5f);
      if (d > 0) c.At(x, y) = wood.At(x, y);
      if (d > 0 && d < 22) c.Blend(x, y, rgb(40, 14, 8), 0.75f * (1 - d / 22.f));  // leather pad
      if (d > -3 && d <= 0) c.Blend(x, y, Gold(), 0.9f);
    }
  return c;
}

void TableEdges(Canvas& c, int lineTop, int lineBottom, const Shape& tray) {
  c.FillShape(RoundRect(696, -8, 808, 54, 8), Solid(rgb(20, 2, 6)));
  c.FillShape(RoundRect(697, -7, 807, 53, 7), VGradient(0, rgb(40, 6, 12), 54, rgb(20, 2, 6)));
  c.FillRect(0, lineTop - 2, 800, lineBottom + 2, Solid(Gold()));
  for (int y = lineTop; y < lineBottom; ++y)
    for (int x = 0; x < 800; ++x) c.SetIndex(x, y, kBlackIndex);
  c.Wood(0, lineBottom + 2, 800, 600, rgb(70, 26, 12), 99);
  c.FillRect(0, lineBottom + 2, 800, lineBottom + 4, Solid(rgb(140, 90, 20)));
  c.FillShape(tray, Solid(rgb(0, 0, 0)), 0.18f);
  c.Bevel(tray, 3, 0.15f, 0.35f);
}

void LimitsPlaque(Canvas& c, int left, int top, int right, int bottom) {
  const Shape plaque = RoundRect(left, top, right, bottom, 5);
  c.Shadow(plaque, 2, 3, 4, 0.6f);
  c.FillShape(plaque, VGradient(top, rgb(255, 224, 120), bottom, rgb(140, 90, 20)));
  c.Bevel(plaque, 2, 0.4f, 0.4f);
  c.Text("MIN", float(left + 6), float(top + 10), 10, rgb(62, 26, 10), Align::Left, true);
  c.Text("MAX", float(left + 6), float(top + 21), 10, rgb(62, 26, 10), Align::Left, true);
  for (int y = top + 11; y < top + 35; ++y)
    for (int x = left + 45; x < right - 3; ++x) c.SetIndex(x, y, kBlackIndex);
}

void JackpotOdometer(Canvas& c, int left, int down) {
  const Rgb gold = Gold();
  const Shape jp = RoundRect(left - 4, down - 6, left + 118, down + 38, 6);
  c.Shadow(jp, 2, 3, 4, 0.6f);
  c.FillShape(jp, VGradient(0, rgb(140, 90, 20), down + 38, rgb(62, 40, 8)));
  c.Bevel(jp, 2, 0.4f, 0.4f);
  c.Text("PROGRESSIVE JACKPOT", float(left + 57), float(down), 8, rgb(255, 236, 160), Align::Centre, true);
  c.FillRect(left + 14, down + 9, left + 106, down + 30, Solid(rgb(0, 0, 0)));
  c.FillShape(Circle(float(left + 78 + 1), down + 26.5f, 1.2f), Solid(gold));
  c.FillShape(Circle(float(left + 40 + 1), down + 26.5f, 1.2f), Solid(gold));
  c.FillRect(left + 40, down + 27, left + 41, down + 30, Solid(gold));
}

void MakeBlackjack(Output& out) {
  const Canvas table = Table();
  out.Picture("Bitmaps/Games/Ombrel/Ombrel.bmp", table);
  const char* names[] = {"Deal", "Split", "Hit", "Stay", "Double", "Insurance"};
  std::uint32_t seed = 700;
  for (const char* n : names)
    out.Picture(std::string("Bitmaps/Games/Ombrel/") + n + ".bmp",
                ButtonStrip(64, 40, 15, n, rgb(120, 16, 28), std::string(n).size() > 6 ? 10 : 13, seed++));
  Canvas shoe(103 * 5, 70);
  for (int f = 0; f < 5; ++f) shoe.Blit(ShoeFrame(table, f), 103 * f, 0);
  out.Picture("Bitmaps/Shared/ShoeAnim.bmp", shoe);
  Canvas shuffle(400, 130);
  for (int f = 0; f < 2; ++f) shuffle.Blit(ShuffleFrame(table, f), 200 * f, 0);
  out.Picture("Bitmaps/Shared/ShuffleAnim.bmp", shuffle);
}

}  // namespace art
