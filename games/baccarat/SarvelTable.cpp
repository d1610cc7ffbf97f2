/*
 * Fixed data and small pure helpers from which the framework builds the baccarat table and runs a
 * coup. The definition near the end gathers the chip, field, limits and button tables by address.
 * The functions below keep no state: one spaces a hand's cards, one turns bets into request text,
 * one checks the server's reply before a coup is played from it, and one places the commission's
 * digits.
 */
#include "games/baccarat/SarvelTable.h"

#include "games/baccarat/SarvelIds.h"
#include "games/framework/ReplyReader.h"
#include "games/framework/RoundWorker.h"

namespace casino::baccarat {

using namespace casino::framework;

// Stacks and files share one index, so the first picture lies at x 185 and the free chip farthest
// left, at x 10.
const ChipsBuild kSarvelChips{
    .values = kDollarChips,
    .stacks = {{185, 200}, {130, 200}, {75, 200}, {10, 200}},
    .files = {"Bitmaps//Shared//Chips//Chip1.bmp", "Bitmaps//Shared//Chips//Chip5.bmp",
              "Bitmaps//Shared//Chips//Chip10.bmp", "Bitmaps//Shared//Chips//ChipFree.bmp"},
    .initialFree = 25,
    .caption = "Sarvel Chips Window",
};

// Rows 0 to 2 follow kSpotPlayer, kSpotBanker and kSpotTie, the numbers BetQuery sends as x0 to
// x2; the fourth stands for no bet.
const SpotRecord kSarvelSpots[4] = {
    {47, 161, 7, 136, 89, 176, 0xFF01, {0, 0, 0, 0}, 0, nullptr, 0},
    {47, 125, 16, 100, 78, 134, 0xFF01, {0, 0, 0, 0}, 0, nullptr, 0},
    {47, 91, 26, 68, 70, 99, 0xFF01, {0, 0, 0, 0}, 0, nullptr, 0},
    {-1, -1, -1, -1, -1, -1, 255, {0, 0, 0, 0}, 0, nullptr, -1},
};

const FieldBuild kSarvelField{
    .spots = kSarvelSpots,
    .caption = "Sarvel Field Window",
    .maxRule = MaxRule::Total,
    .spotInNotice = false,
};

const LimitsBuild kSarvelLimits{
    .box = {0, 0, 113, 44},
    .minAt = {54, 20},
    .maxAt = {52, 31},
    .caption = "Sarvel Score Window",
    .font = "Bitmaps\\Shared\\Fonts\\Symb3_wi.bmp",
    .glyphs = 10,
};

const CardHandBuild kSarvelHands{
    .numbering = CardNumbering::Row,
    .cardTop = 3,
    .frameHeight = 94,
    .caption = "Card Hand Window",
};

const GameButtonDef kSarvelButtons[1] = {
    {ID_DEAL, {672, 371}, "Bitmaps//Games//Sarvel//Deal.bmp", 'D'},
};

// The button array goes in beside a separate count, so a new button needs buttonCount raised too.
const GameDefinition kSarvelDefinition{
    .moduleId = 0,
    .moduleName = "Sarvel",
    .loginLetter = "A",
    .minKey = "iSarvelcMin",
    .maxKey = "iSarvelcMax",
    .centsLimits = false,
    .tableMin = 5,
    .tableMax = 100,
    .toolbarFolder = "Bitmaps\\Shared\\Toolbar\\",
    .helpContext = 0x2006D,
    .chips = &kSarvelChips,
    .field = &kSarvelField,
    .limits = &kSarvelLimits,
    .tablePicture = "Bitmaps//Games//Sarvel//Sarvel.bmp",
    .rackRect = {366, 278, 592, 494},
    .fieldRect = {261, 227, 365, 407},
    .plaqueRect = {118, 3, 199, 52},
    .moneyRect = {551, 0, 651, 50},
    .messageLine = {.chars = 33, .rect = {0, 532, 615, 557}, .font = "Bitmaps\\Shared\\Fonts\\MsgFont.bmp"},
    .pauseRect = {0, 200, 590, 600},
    .buttons = kSarvelButtons,
    .buttonCount = 1,
    .closesMciDevices = true,
};

std::vector<int> CardXs(const RECT& hand, int n) {
  std::vector<int> xs;
  if (n <= 0) return xs;
  // Each card gets an equal share of the width less 20: three cards in kHandDealt get (195 - 20) /
  // 3 = 58. A negative d means a share narrower than a card, so the cards overlap.
  const int d = (hand.right - hand.left - 20) / n - kCardWidth;
  const int step = d <= 20 ? d + kCardWidth : 75;
  for (int i = 0; i < n; ++i) xs.push_back(hand.left + 10 + i * step);
  return xs;
}

// Free chips count as negative amounts and so add nothing, while an empty spot is still sent: {5,
// 0, -1} gives "&x0=5&x1=0".
std::string BetQuery(const int amounts[3]) {
  std::string q;
  for (int spot = 0; spot < 3; ++spot)
    if (amounts[spot] >= 0) q += "&x" + std::to_string(spot) + "=" + std::to_string(amounts[spot]);
  return q;
}

int JudgeCoupReply(const std::string& reply, long long* back) {
  ReplyReader r(reply);
  for (const char* name : {"iCp1", "iCp2", "iCd1", "iCd2"})
    if (!r.IntIn(name, 1, 52)) return kResultUnusable;
  // A third card is checked only when the reply names it; the optional tells a valid 0 from a
  // failed read.
  for (const char* name : {"iCp3", "iCd3"})
    if (r.Text(name) && !r.IntIn(name, 0, 52)) return kResultUnusable;
  if (r.Text("iDebt") && !r.IntIn("iDebt", 0, 1000000000)) return kResultUnusable;
  // The return is read last and stored only once every check has passed, so an unusable reply
  // leaves *back untouched.
  std::optional<int> ret = r.IntIn("iDbalance", 0, 1000000000);
  if (!ret) return kResultUnusable;
  *back = *ret;
  return kResultGood;
}

std::vector<DebtGlyph> DebtGlyphs(int value, int glyphWidth) {
  std::vector<DebtGlyph> glyphs;
  if (value < 1 || value > 99) return glyphs;
  int x = kDebtArea.left;
  // No leading zero is drawn: 5 is one glyph at x 83, and 50 with glyphs 8 wide puts the 5 at 83
  // and the 0 at 91.
  for (char c : std::to_string(value)) {
    glyphs.push_back({x, c - '0'});
    x += glyphWidth;
  }
  return glyphs;
}

}  // namespace casino::baccarat
