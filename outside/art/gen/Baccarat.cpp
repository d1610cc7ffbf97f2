// The baccarat table: the three betting spots with the commission window beside them, the
// banker's and the player's card places, the chip tray and plaque; its Deal button, the
// commission digits, and the dealer's spoken calls.
#include "outside/art/gen/Gen.h"
#include "outside/art/kit/Speech.h"

namespace art {

namespace {

const Rgb kInk = rgb(62, 26, 10);

// A dark window whose inside is the palette's black, so digits drawn there read cleanly.
void DigitWindow(Canvas& c, int l, int t, int r, int b) {
  c.FillShape(RoundRect(float(l) - 2, float(t) - 2, float(r) + 2, float(b) + 2, 3), Solid(Gold()));
  for (int y = t; y < b; ++y)
    for (int x = l; x < r; ++x) c.SetIndex(x, y, kBlackIndex);
}

Canvas Table() {
  Canvas c(800, 600);
  c.Felt(0, 0, 800, 560, rgb(14, 78, 40), 77);
  const Rgb gold = Gold();
  // The table's print in gold: the name over the layout, the pays beneath it.
  c.EmbossedText("BACCARAT", 300.f, 150.f, 28, rgb(255, 230, 150), rgb(200, 150, 60), Align::Centre, "DejaVu Serif");
  c.Text("BANKER PAYS 1 TO 1 LESS 5% COMMISSION", 300.f, 186.f, 12, gold, Align::Centre, false, "DejaVu Serif");
  c.Text("TIE PAYS 8 TO 1", 300.f, 203.f, 12, gold, Align::Centre, false, "DejaVu Serif");
  // The three spots of the field (261,227 - 365,407), top to bottom tie, banker, player,
  // each an oval round its chip point with its name beside it.
  struct Spot {
    float cx, cy, rx, ry;
    const char* name;
    Rgb colour;
  } spots[] = {
      {308.f, 318.f, 24.f, 17.f, "TIE", rgb(60, 140, 200)},
      {308.f, 352.f, 33.f, 18.f, "BANKER", rgb(200, 40, 40)},
      {308.f, 388.f, 43.f, 21.f, "PLAYER", rgb(240, 240, 240)},
  };
  c.FillShape(RoundRect(190, 290, 363, 414, 14), Solid(rgb(0, 0, 0)), 0.14f);
  for (const Spot& s : spots) {
    c.FillShape(EllipseShape(s.cx, s.cy, s.rx, s.ry), Solid(rgb(0, 0, 0)), 0.16f);
    const Shape ring = Union(EllipseShape(s.cx, s.cy, s.rx + 1.5f, s.ry + 1.5f), EllipseShape(s.cx, s.cy, s.rx + 1.5f, s.ry + 1.5f));
    for (int y = int(s.cy - s.ry - 3); y < int(s.cy + s.ry + 3); ++y)
      for (int x = int(s.cx - s.rx - 3); x < int(s.cx + s.rx + 3); ++x) {
        const float d = ring(float(x) + .5f, float(y) + .5f);
        if (d > -1.6f && d <= 0.f) c.Blend(x, y, s.colour, 0.9f);
      }
    c.Text(s.name, s.cx - s.rx - 8.f, s.cy - 7.f, 12, s.colour, Align::Right, true);
  }
  // The commission window (the field's 83,24 - 104,32) under its label.
  c.Text("COMM.", 354.f, 236.f, 9, gold, Align::Centre, true);
  DigitWindow(c, 344, 250, 365, 259);
  c.Text("\xC2\xA2", 369.f, 247.f, 11, gold, Align::Left, true);
  // The card places of the banker (595,128 - 792,210) and the player (595,254 - 792,336).
  struct Place {
    int top;
    const char* name;
  } places[] = {{128, "BANKER"}, {254, "PLAYER"}};
  for (const Place& p : places) {
    const Shape box = RoundRect(600, float(p.top) - 2, 790, float(p.top) + 82, 8);
    c.FillShape(box, Solid(rgb(0, 0, 0)), 0.16f);
    c.Bevel(box, 2, 0.15f, 0.3f);
    c.Text(p.name, 694.f, float(p.top) - 20.f, 13, gold, Align::Centre, true, "DejaVu Serif");
  }
  // The limits plaque (118,3 - 199,52): brass with a dark digit window.
  const Shape plaque = RoundRect(118, 3, 199, 52, 5);
  c.Shadow(plaque, 2, 3, 4, 0.6f);
  c.FillShape(plaque, VGradient(4, rgb(255, 224, 120), 52, rgb(140, 90, 20)));
  c.Bevel(plaque, 2, 0.4f, 0.4f);
  c.Text("TABLE", 124.f, 8.f, 10, kInk, Align::Left, true);
  c.Text("MIN", 124.f, 22.f, 10, kInk, Align::Left, true);
  c.Text("MAX", 124.f, 33.f, 10, kInk, Align::Left, true);
  for (int y = 21; y < 47; ++y)
    for (int x = 166; x < 196; ++x) c.SetIndex(x, y, kBlackIndex);
  // The money display (551,0 - 651,50): dark.
  c.FillShape(RoundRect(547, -8, 655, 54, 8), Solid(rgb(20, 2, 6)));
  c.FillShape(RoundRect(548, -7, 654, 53, 7), VGradient(0, rgb(40, 6, 12), 54, rgb(20, 2, 6)));
  // The chip tray behind the rack (366,278 - 592,494): its stacks stand on y 478.
  const Shape tray = RoundRect(370, 400, 590, 490, 12);
  c.FillShape(tray, Solid(rgb(0, 0, 0)), 0.18f);
  c.Bevel(tray, 3, 0.15f, 0.35f);
  // The message line band (0,532 - 615,557) and the toolbar rail below it.
  c.FillRect(0, 530, 617, 559, Solid(gold));
  for (int y = 532; y < 557; ++y)
    for (int x = 0; x < 615; ++x) c.SetIndex(x, y, kBlackIndex);
  c.Wood(0, 559, 800, 600, rgb(70, 26, 12), 99);
  c.Wood(617, 530, 800, 559, rgb(70, 26, 12), 98);
  c.FillRect(0, 557, 800, 559, Solid(rgb(140, 90, 20)));
  return c;
}

}  // namespace

void MakeBaccarat(Output& out) {
  out.Picture("Bitmaps/Games/Sarvel/Sarvel.bmp", Table());
  out.Picture("Bitmaps/Games/Sarvel/Deal.bmp", ButtonStrip(64, 40, 15, "Deal", rgb(120, 16, 28), 13, 720));
  // Ten glyphs 9 x 8, black (transparent) round the digits.
  out.Picture("Bitmaps/Games/Sarvel/SymbDebt.bmp",
              DigitFont(9, 8, 9, rgb(255, 224, 120), rgb(0, 0, 0), kBlackIndex, "Arial"));
  const struct {
    int id;
    const char* text;
  } calls[] = {{271, "Banker"},      {272, "Banker wins"}, {273, "Banker draws"}, {274, "Player draws"},
               {275, "Player"},      {276, "Player wins"}, {277, "Tie"},          {278, "zero"},
               {279, "one"},         {280, "two"},         {281, "three"},        {282, "four"},
               {283, "five"},        {284, "six"},         {285, "seven"},        {286, "eight"},
               {287, "nine"}};
  for (const auto& call : calls) out.packFiles["wave/sarvel-" + std::to_string(call.id) + ".wav"] = EncodeWave16(Call(call.text));
}

}  // namespace art
