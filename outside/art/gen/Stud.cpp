// The Caribbean stud table, its game buttons, the side bet's lights and the dealer's calls.
#include <string>

#include "outside/art/gen/Gen.h"
#include "outside/art/kit/Speech.h"

namespace art {

namespace {

// The side bet's lamp (53 x 49): full with the $1 chip on it, empty once the round took it.
Canvas StudLight(bool full) {
  Canvas c(53, 49, rgb(0, 0, 0));
  const Shape plate = RoundRect(1, 1, 52, 48, 8);
  c.FillShape(plate, VGradient(1, rgb(62, 40, 8), 48, rgb(40, 16, 8)));
  c.Bevel(plate, 2, 0.35f, 0.45f);
  c.FillShape(Circle(26.5f, 27, 16), Radial(26.5f, 27, 16, full ? rgb(255, 200, 120) : rgb(120, 60, 50),
                                            full ? rgb(150, 18, 24) : rgb(50, 12, 14)));
  c.Text("JACKPOT", 26.5f, 4.f, 9, rgb(255, 236, 160), Align::Centre, true);
  if (full) {
    c.FillShape(EllipseShape(26.5f, 31, 15, 9), Solid(rgb(0, 0, 0)), 0.5f);
    c.FillShape(EllipseShape(26.5f, 29, 14, 8), Solid(rgb(240, 240, 240)));
    c.FillShape(Ring(26.5f, 29, 8, 11), Solid(rgb(30, 60, 170)));
    c.Text("1", 26.5f, 23.f, 10, rgb(20, 20, 60), Align::Centre, true);
  } else {
    c.Text("$1", 26.5f, 21.f, 11, rgb(255, 236, 160), Align::Centre, true);
  }
  return c;
}

Canvas Table() {
  Canvas c = FeltTable(Union(RoundRect(-40, -60, 840, 470, 60), EllipseShape(400, 410, 440, 110)));
  const Rgb gold = Gold();
  c.EmbossedText("CARIBBEAN STUD", 400.f, 150.f, 20, rgb(255, 230, 150), rgb(200, 150, 60), Align::Centre, "DejaVu Serif");
  c.Text("Dealer plays with ace and king or better", 400.f, 174.f, 10, gold, Align::Centre, false, "DejaVu Serif");
  // The play bet's odds, and the side bet's awards.
  const char* pays[][2] = {{"ROYAL FLUSH", "100 TO 1"}, {"STRAIGHT FLUSH", "50 TO 1"}, {"4 OF A KIND", "20 TO 1"},
                           {"FULL HOUSE", "7 TO 1"},    {"FLUSH", "5 TO 1"},           {"STRAIGHT", "4 TO 1"},
                           {"3 OF A KIND", "3 TO 1"},   {"2 PAIRS", "2 TO 1"},         {"PAIR, ACE-KING", "1 TO 1"}};
  const char* jackpot[][2] = {{"ROYAL FLUSH", "100 %"}, {"STRAIGHT FLUSH", "10 %"}, {"4 OF A KIND", "$500"},
                              {"FULL HOUSE", "$100"},   {"FLUSH", "$50"}};
  c.FillShape(RoundRect(22, 200, 212, 390, 8), Solid(rgb(0, 0, 0)), 0.18f);
  c.Bevel(RoundRect(22, 200, 212, 390, 8), 2, 0.25f, 0.25f);
  c.Text("PLAY BET PAYS", 117.f, 206.f, 12, gold, Align::Centre, true, "DejaVu Serif");
  for (int i = 0; i < 9; ++i) {
    c.Text(pays[i][0], 30.f, 226.f + 17.f * float(i), 10, gold, Align::Left, true);
    c.Text(pays[i][1], 204.f, 226.f + 17.f * float(i), 10, rgb(255, 236, 160), Align::Right, true);
  }
  c.FillShape(RoundRect(22, 52, 212, 160, 8), Solid(rgb(0, 0, 0)), 0.18f);
  c.Bevel(RoundRect(22, 52, 212, 160, 8), 2, 0.25f, 0.25f);
  c.Text("JACKPOT $1", 117.f, 58.f, 12, gold, Align::Centre, true, "DejaVu Serif");
  for (int i = 0; i < 5; ++i) {
    c.Text(jackpot[i][0], 30.f, 78.f + 16.f * float(i), 10, gold, Align::Left, true);
    c.Text(jackpot[i][1], 204.f, 78.f + 16.f * float(i), 10, rgb(255, 236, 160), Align::Right, true);
  }
  // The field (335,195 - 448,350): the lamp's place, the ante circle and the play box.
  c.FillShape(RoundRect(381, 196, 432, 243, 8), Solid(rgb(0, 0, 0)), 0.2f);
  c.FillShape(Ring(393, 276, 24.f, 26.f), Solid(gold));
  c.EmbossedText("ANTE", 393.f, 270.f, 11, rgb(255, 230, 150), rgb(200, 150, 60), Align::Centre, "DejaVu Serif");
  c.FillShape(RoundRect(366, 313, 420, 351, 5), Solid(gold));
  c.FillShape(RoundRect(368, 315, 418, 349, 4), Solid(FeltGreen()));
  c.EmbossedText("PLAY", 393.f, 326.f, 11, rgb(255, 230, 150), rgb(200, 150, 60), Align::Centre, "DejaVu Serif");
  // Card spaces: the dealer's hand and the player's.
  c.FillShape(RoundRect(240, 42, 562, 136, 10), Solid(rgb(0, 0, 0)), 0.12f);
  c.FillShape(RoundRect(214, 352, 570, 441, 10), Solid(rgb(0, 0, 0)), 0.12f);
  LimitsPlaque(c, 141, 5, 215, 45);
  // The jackpot odometer (18,3 - 130,41), its glyphs as Let It Ride's window places them.
  JackpotOdometer(c, 18, 3);
  // The message line (0,522 - 800,547), the rail and the chip tray behind the rack (572,234 - 818,480).
  TableEdges(c, 522, 547, RoundRect(578, 240, 796, 474, 12));
  return c;
}

}  // namespace

void MakeStud(Output& out) {
  out.Picture("Bitmaps/Games/Kastrel/Kastrel.bmp", Table());
  const char* names[][2] = {{"Deal", "Deal"}, {"Play", "Play"}, {"Fold", "Fold"}};
  std::uint32_t seed = 780;
  for (const auto& n : names)
    out.Picture(std::string("Bitmaps/Games/Kastrel/") + n[0] + ".bmp", ButtonStrip(64, 40, 15, n[1], rgb(120, 16, 28), 13, seed++));
  out.Picture("Bitmaps/Games/Kastrel/JPFull.bmp", StudLight(true));
  out.Picture("Bitmaps/Games/Kastrel/JPEmpty.bmp", StudLight(false));
  // The dealer does not qualify (289), the hands by their codes 0 to 9 (290 to 299), "against"
  // (300) and "the player has" (301).
  const struct {
    int id;
    const char* text;
  } calls[] = {{289, "The dealer does not qualify"},
               {290, "ace king"},
               {291, "a pair"},
               {292, "two pairs"},
               {293, "three of a kind"},
               {294, "a straight"},
               {295, "a flush"},
               {296, "a full house"},
               {297, "four of a kind"},
               {298, "a straight flush"},
               {299, "a royal flush"},
               {300, "against"},
               {301, "Player has"}};
  for (const auto& call : calls) out.packFiles["wave/stud-" + std::to_string(call.id) + ".wav"] = EncodeWave16(Call(call.text));
}

}  // namespace art
