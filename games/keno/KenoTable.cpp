/*
 * Describes the keno table to the framework as constant data and handles the text side of a server
 * draw. kKenoDefinition ties the chips, field, score window and buttons together by pointer. For a
 * round, DrawQuery builds the request, JudgeDrawReply checks the answer and extracts the numbers
 * and the return, and ResultTextFor picks the message for that return.
 */
#include "games/keno/KenoTable.h"

#include <cstdio>
#include <cstdlib>

#include "games/framework/ReplyReader.h"
#include "games/framework/RoundWorker.h"
#include "games/keno/KenoDraw.h"
#include "games/keno/KenoIds.h"

namespace casino::keno {

using namespace casino::framework;

const ChipsBuild kKenoChips{
    .values = kCentsChips,
    .stacks = {{185, 210}, {130, 210}, {75, 210}, {10, 210}},
    .files = {"Bitmaps\\Shared\\Chips\\Chip1_4.bmp", "Bitmaps\\Shared\\Chips\\Chip1.bmp",
              "Bitmaps\\Shared\\Chips\\Chip5.bmp", "Bitmaps\\Shared\\Chips\\ChipFree.bmp"},
    .initialFree = 10,
    .caption = "Keno Chips Window",
};

// The spot covers the whole field: 112 and 63 are one less than the width and height of fieldRect
// in kKenoDefinition, so a resized field needs both changed.
const SpotRecord kKenoSpots[2] = {
    {56, 31, 0, 0, 112, 63, 0xFF01, {0, 0, 0, 0}, 0, nullptr, 0},
    {-1, -1, -1, -1, -1, -1, 255, {0, 0, 0, 0}, 0, nullptr, -1},
};

const FieldBuild kKenoField{
    .spots = kKenoSpots,
    .caption = "Keno Field Window",
    .maxRule = MaxRule::Total,
    .spotInNotice = false,
};

// The 13 glyphs are the ten digits and the three fractions that ScoreLimitText appends, up to
// character '0' + 12.
const LimitsBuild kKenoScore{
    .box = {0, 0, 67, 42},
    .minAt = {45, 17},
    .maxAt = {43, 28},
    .caption = "Keno Score Window",
    .font = "Bitmaps\\Shared\\Fonts\\Symb3_wif.bmp",
    .glyphs = 13,
    .text = ScoreLimitText,
};

// The first five letters repeat the keys in BetTypes, and buttonCount in kKenoDefinition has to
// match the number of rows.
const GameButtonDef kKenoButtons[7] = {
    {ID_BET, {554, 58}, "Bitmaps\\Games\\Keno\\Bet.bmp", 'B'},
    {ID_BETAGAINST, {658, 58}, "Bitmaps\\Games\\Keno\\BetAgainst.bmp", 'A'},
    {ID_CATCHALL, {554, 104}, "Bitmaps\\Games\\Keno\\CatchAll.bmp", 'C'},
    {ID_HIGHROLLER, {658, 104}, "Bitmaps\\Games\\Keno\\HighRoller.bmp", 'H'},
    {ID_TOPBOTTOM, {554, 150}, "Bitmaps\\Games\\Keno\\TopBottom.bmp", 'T'},
    {ID_REPEAT, {658, 150}, "Bitmaps\\Games\\Keno\\Repeat.bmp", 'R'},
    {ID_CLEAR, {603, 5}, "Bitmaps\\Games\\Keno\\Clear.bmp", 'L'},
};

// The limits are in cents; ScoreLimitText writes 100 as "1" and 1000 as "10".
const GameDefinition kKenoDefinition{
    .moduleId = 4,
    .moduleName = "Keno",
    .loginLetter = "K",
    .minKey = "iKenoMin",
    .maxKey = "iKenoMax",
    .centsLimits = true,
    .tableMin = 100,
    .tableMax = 1000,
    .toolbarFolder = "Bitmaps\\Shared\\Toolbar\\",
    .helpContext = 0x2006F,
    .chips = &kKenoChips,
    .field = &kKenoField,
    .limits = &kKenoScore,
    .tablePicture = "Bitmaps\\Games\\Keno\\Keno.bmp",
    .rackRect = {548, 315, 786, 562},
    .fieldRect = {632, 256, 745, 320},
    .plaqueRect = {630, 203, 746, 245},
    .moneyRect = {529, 206, 629, 245},
    .messageLine = {.chars = 43, .rect = {0, 500, 492, 525}, .font = "Bitmaps\\Shared\\Fonts\\MsgFont.bmp"},
    .pauseRect = {0, 0, 530, 600},
    .buttons = kKenoButtons,
    .buttonCount = 7,
    .closesMciDevices = false,
};

// The ticket part is appended as it is, so it has to begin with its own "&". A command id that is
// not a bet type sends iBtype 0.
std::string DrawQuery(const std::string& connection, int totalCents, int betType, const std::string& ticketPart) {
  char amount[40];
  const int cents = std::abs(totalCents);
  // The sign is written separately because integer division would lose it below a dollar: -50
  // gives "-0.50", and 1225 gives "12.25".
  std::snprintf(amount, sizeof amount, "%s%d.%02d", totalCents < 0 ? "-" : "", cents / 100, cents % 100);
  return "keno&sConn=" + connection + "&iAmount=" + amount + "&iBtype=" + std::to_string(RequestCode(betType)) +
         ticketPart;
}

// Accepts a reply only with 20 different numbers from 1 to 80 and a return within range. The
// results are written after the last check, so an unusable reply leaves the caller's drawn and
// back unchanged.
int JudgeDrawReply(const std::string& reply, bool drawn[kNumbers], long long* back) {
  ReplyReader r(reply);
  bool seen[kNumbers] = {};
  for (int i = 1; i <= kDrawnBalls; ++i) {
    const std::string name = "iX" + std::to_string(i);
    std::optional<int> n = r.IntIn(name.c_str(), 1, kNumbers);
    // The empty test comes first, because the second test reads the value. A repeated number makes
    // the whole reply unusable.
    if (!n || seen[*n - 1]) return kResultUnusable;
    seen[*n - 1] = true;
  }
  std::optional<int> ret = r.IntIn("iDbalance", 0, kMaxReplyCents);
  if (!ret) return kResultUnusable;
  for (int n = 0; n < kNumbers; ++n) drawn[n] = seen[n];
  *back = *ret;
  return kResultGood;
}

// A return above zero counts as a win even when it is below the stake. Free rounds count whole
// 25-cent units, so 687 gives 27; otherwise 80 is shown as 80 cents and 250 as 2.5 dollars.
ResultText ResultTextFor(long long back, bool freeRound) {
  if (back <= 0) return {kTextNoWin, false, 0};
  if (freeRound) return {kTextFreeWin, true, double(back / 25)};
  const double dollars = double(back) * 0.01;
  if (dollars < 1.0) return {kTextWinCents, false, dollars * 100};
  return {kTextWinDollars, false, dollars};
}

}  // namespace casino::keno
