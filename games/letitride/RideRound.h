#pragma once
// The Let It Ride control's round as plain decisions: completing the three bets at the deal,
// each step's request and the reading of its reply, the restore block of the log-in reply, the
// settlement's numbers and the space bar's repeat of the last bets. The control shows them.
#include <optional>
#include <string>

#include "games/framework/ReplyReader.h"

namespace casino::letitride {

// The round stage: 0 idle, 1 the deal sent or the first decision pending, 2 the first decision
// sent, 3 the second decision sent. A step's request carries stage - 1.
constexpr int kStageIdle = 0;

// ---- the deal: three equal bets -------------------------------------------------------------
enum class FillKind {
  Deal,        // the three bets are equal
  NotEqual,    // text 10701
  NotEnough,   // text 10700 (with 10705 for real money)
  Fill,        // the empty spots take `fill` each: ask 10702 first
};
struct FillDecision {
  FillKind kind = FillKind::Deal;
  int spots[2] = {-1, -1};  // the spots filled
  int fill = 0;             // the signed amount each gets
  int take = 0;             // the signed amount taken from the rack
};
// a, b, c: the signed amounts on spots 0, 1, 2 (free chips negative); available: the rack's
// value of the round's kind.
FillDecision DecideFill(int a, int b, int c, int available);

// ---- the steps -----------------------------------------------------------------------------
// The request of the step sent at `stage` (1 deal, 2 and 3 the decisions): the amount is what
// rides (spot 2 + spot 0 + spot 1, a bet taken back being 0) as dollars with two decimals; the
// deal also names the side bet.
std::string StepQuery(int stage, const std::string& conn, const int spots[4]);

struct StepReply {
  int status = 1;  // 1 read; -1 no "iOk" (log in again), -3 "iOk" 0 (close), -2 a bad reply (close)
  int card = 0;    // the card this step turns: iC4 at stage 2, iC5 at stage 3
  int cards[3] = {};  // the player's three at stage 1
  int dollars = 0;    // stage 3: what the round returns ("iDbalance")
};
// Every card must be 1 to 52 before it names a picture.
StepReply ReadStepReply(int stage, const casino::framework::ReplyReader& reply);

// ---- the restore block of the log-in reply ----------------------------------------------------
struct RestoreBlock {
  int stage = 0;      // 0 the first decision pending, 1 the second
  int cards[4] = {};  // the player's three and the right community card
  bool sideBet = false;
  int amounts[3] = {};  // on spots 0, 1, 2
};
// A round to restore, or nothing. Bet 3 always stays and bet 2 is on the table until the second
// decision; bet 1 may have been taken back at the first, so at stage 1 it may be 0.
std::optional<RestoreBlock> ReadRestore(const casino::framework::ReplyReader& reply);
// The round stage the table continues at (the next request carries it minus one).
constexpr int StageAfterRestore(const RestoreBlock& r) { return r.stage + 1; }

// ---- settlement ----------------------------------------------------------------------------
struct Settlement {
  int hand = 0;      // EvaluatePokerHand's code
  int staked = 0;    // the bets that rode (dollars, unsigned)
  int net = 0;       // what the message names: the return less the bets
  int bonus = 0;     // the side bet's part of the return; shown when over 0 on a straight or better
  bool showBonus = false;
};
Settlement SettleRound(const int cards[5], const int spots[4], int returned);

// ---- the space bar ---------------------------------------------------------------------------
// The last deal's bets placed again: lastTotal the three bets of the last deal (negative free),
// lastSide its side bet. Whether the rack (`available` of that kind) and the table allow it.
bool CanRepeatBets(bool fieldEnabled, int lastTotal, int lastSide, const int spots[4], bool connected,
                   int available);

}  // namespace casino::letitride
