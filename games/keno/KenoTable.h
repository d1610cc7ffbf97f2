#pragma once
// The keno table as the framework builds it (the cents rack, the one-spot field, the score
// window, the seven buttons), and the round's plain rules of the control: the draw request,
// the reply judged, the result's text.
#include <string>

#include "games/framework/GameDefinition.h"
#include "games/keno/KenoRules.h"

namespace casino::keno {

extern const casino::framework::ChipsBuild kKenoChips;
extern const casino::framework::SpotRecord kKenoSpots[2];
extern const casino::framework::FieldBuild kKenoField;
extern const casino::framework::LimitsBuild kKenoScore;
extern const casino::framework::GameButtonDef kKenoButtons[7];
extern const casino::framework::GameDefinition kKenoDefinition;

// The score window's count of marks: the area it clears (x 67 to the right edge) and where
// the count is written.
constexpr RECT kSpotCountArea{67, 0, 116, 42};
constexpr POINT kSpotCountAt{88, 20};

// The windows of the keno table (left, top, right, bottom) and the tickets' cells.
constexpr RECT kTicketRects[2] = {{47, 34, 477, 185}, {47, 270, 477, 421}};
constexpr RECT kResultsRect{13, 215, 505, 238};

// The draw request: "keno", the connection, the stake in dollars with two decimals, the bet
// type's code and the tickets' part ("&iX3=1&iX41=1", empty without marks).
std::string DrawQuery(const std::string& connection, int totalCents, int betType, const std::string& ticketPart);

// A good reply ("iOk" not 0) as the round judges it: iX1 to iX20 each 1 to 80 and none
// repeated (a repeated number would leave fewer than 20 balls to show), and the return
// "iDbalance" in cents, 0 or more. kResultGood with drawn[n - 1] set for each number and the
// return, else kResultUnusable.
int JudgeDrawReply(const std::string& reply, bool drawn[kNumbers], long long* back);

// What the table says of a draw's return in cents: the text and the number it is formatted
// with (free chips won; cents below a dollar; dollars), or only the text of no win.
struct ResultText {
  unsigned text;
  bool integer;  // free chips: an integer argument
  double value;
};
ResultText ResultTextFor(long long back, bool freeRound);

// A stake the bet-type buttons may start: at least the minimum, or free chips.
inline bool BetValid(int total, int minimum) { return minimum <= total || total < 0; }

}  // namespace casino::keno
