#pragma once
// The Caribbean stud control's round as plain decisions: each step's request and the reading
// of its reply, what a played hand's return means on the table (lost, push or won, the chips of
// the win) and the hands' layout frames. The control shows them.
#include <optional>
#include <string>

#include "games/framework/ReplyReader.h"
#include "platform/base/Types.h"

namespace casino::stud {

// The round stage, sent unchanged: 0 the deal (also idle), 1 the player played, 2 he folded.
constexpr int kStageDeal = 0, kStagePlay = 1, kStageFold = 2;

// "stud&sConn=..&iStage=N", the deal adding the side bet (1 when spot 2 holds it) and the ante
// as dollars with two decimals.
std::string StepQuery(int stage, const std::string& conn, int ante, bool sideBet);

struct StepReply {
  bool good = false;  // every required value present and in range; else a bad reply (-2)
  int cards[5] = {};  // the deal: the player's five; play and fold: the dealer's four hidden
  int upCard = 0;     // the deal: the dealer's face-up card
  std::optional<int> jackpot;  // play and fold: the jackpot after the round (cents)
  int dollars = 0;    // play: what the round returns, stakes and the side bet's win included
  int pot = 0;        // play: the side bet's part of it
};
// Every card must be 1 to 52 before it names a picture; the side bet's part can be no more
// than the whole return.
StepReply ReadStepReply(int stage, const casino::framework::ReplyReader& reply);

// ---- a played hand's settlement ------------------------------------------------------------
enum class Ending { Lost, Push, Won };
struct PlayEnding {
  Ending ending = Ending::Lost;
  unsigned text = 0;  // 10006 lost, 10010 push, 10005 won money, 10004 won free chips
  int net = 0;        // the win the text names: what came back less the ante and the play bet
  int playWin = 0;    // the chip of the play bet's win in the sprite (0: none)
};
// ante and playBet: the spots' sizes; returned: lParam (negative free chips), award the side
// bet's part of it with the same sign. The hands decide by what they returned without the
// award, so a lost or pushed hand whose side bet won is never shown as won and its chips never
// fly back as a win; the award is told on its own.
PlayEnding JudgePlay(int ante, int playBet, long long returned, long long award, bool dealerQualified);

// ---- the hands' frames -----------------------------------------------------------------------
// The dealer's hand spreading at the play (c = 0, 2 ... 54; it ends at 4, 20, 335, 100).
constexpr RECT DealerSpread(int c) { return RECT{86 + 2 * (-89 * c / 116), 20, 173 + 3 * c, 100}; }
// The player's hand spreading as its cards turn (c = 0, 2 ... 48).
constexpr RECT PlayerSpread(int c) { return RECT{120 - 2 * c, 6, 220 + 3 * c, 150}; }
// The player's hand closing at a fold (k = 0 ... 23).
constexpr RECT PlayerClose(int k) { return RECT{24 + 4 * k, 6, 364 - 6 * k, 150}; }
constexpr RECT kDealerDealt{86, 20, 188, 100}, kPlayerDealt{104, 6, 220, 150};

}  // namespace casino::stud
