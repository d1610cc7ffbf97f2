#pragma once
// Let It Ride ("ride"): three equal bets and a $1 side bet; bets 1 and 2 may be taken back at
// the two decisions. The round is kept in the ledger between steps, so a lost connection or a
// restarted server leaves it where it was, and the player's control restores it at log-in.
// The side bet feeds the progressive jackpot, one ledger account that every poker table shares.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "outside/server/src/Games.h"
#include "outside/server/src/Jackpot.h"
#include "outside/server/src/Reply.h"

namespace casino::server {
namespace ride {

// The shared jackpot's seed and each side bet's share of it (cents, Jackpot.h).
constexpr long long kJackpotSeed = jackpot::kSeed;
constexpr long long kJackpotShare = jackpot::kShare;
constexpr long long kSideBet = 100;

// The house's side-bet award in whole dollars for a hand code 0 to 9 (a royal flush pays the
// jackpot instead, `jackpot` cents, in whole dollars).
long long SideBetAward(int hand, long long jackpotCents);

struct Round {
  int cards[5] = {};    // poker numbers: three for the player, then the right and the left community card
  long long bet = 0;    // cents of each of the three bets
  bool on[3] = {true, true, true};  // bets 1, 2, 3 still on the table
  bool side = false;    // the $1 side bet
  int next = 0;         // the stage the client sends next (1 or 2); 3 the round is over
  std::string lastKey;  // the last step, to answer a resent step again
  std::string lastReply;

  long long OnTable() const { return bet * ((on[0] ? 1 : 0) + (on[1] ? 1 : 0) + (on[2] ? 1 : 0)); }
  bool Over() const { return next >= 3; }
  std::string Save() const;
  static bool Load(const std::string& text, Round& out);
};

using Draw = std::function<int()>;  // a card 1 to 52 not yet dealt this round

struct Outcome {
  std::string refusal;
  long long stake = 0;     // cents taken in this step
  long long win = 0;       // cents paid back: a bet taken back, or the round's return
  bool jackpotWon = false; // the return holds the jackpot (whole dollars of it)
  Reply reply;
};

// The deal: the three bets of `bet` cents (limits checked by the caller) and the side bet.
Outcome Deal(Round& r, long long bet, bool side, const Draw& draw);
// A decision: stage 1 or 2 with the amount left riding (cents); taking a bet back pays it back.
// The second settles: each bet left pays by the hand, the side bet by SideBetAward.
Outcome Decide(Round& r, int stage, long long riding, long long jackpotCents);
// The restore block of the "open" reply for a round awaiting a decision; empty when none.
Reply RestoreBlock(const Round& r);
// Ends a round the player left as if both remaining decisions took the bet back.
Outcome Abandon(Round& r, long long jackpotCents);

}  // namespace ride

// The game module. A non-empty stacked deck (tests) deals those cards in order, continuing
// round after round for each session, instead of a shuffled deck.
std::unique_ptr<GameModule> MakeRide(std::vector<int> stackedDeck = {});

}  // namespace casino::server
