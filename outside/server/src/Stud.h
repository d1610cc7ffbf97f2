#pragma once
// Caribbean stud ("stud"): an ante within the table limits and the $1 side bet; the player
// plays (twice the ante more) or folds against the dealer's five cards. The round is kept in
// the ledger between its two steps, so a step whose reply was lost is answered again; the
// player's control starts with an empty table, so a log-in ends a round left open. The side
// bet plays for the progressive jackpot that every poker table shares (Jackpot.h).
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "outside/server/src/Games.h"
#include "outside/server/src/Reply.h"

namespace casino::server {
namespace stud {

struct Round {
  int cards[10] = {};   // poker numbers: the player's five, then the dealer's five (the last face up)
  long long ante = 0;   // cents
  bool side = false;    // the $1 side bet
  int next = 0;         // 1 awaiting the decision; 3 the round is over
  std::string lastKey;  // the last step, to answer a resent step again
  std::string lastReply;

  bool Over() const { return next >= 3; }
  std::string Save() const;
  static bool Load(const std::string& text, Round& out);
};

using Draw = std::function<int()>;  // a card 1 to 52 not yet dealt this round

// -1, 0 or 1 as the player's hand is worse than, equal to or better than the dealer's, every
// card compared (ace high only, as the hands are named).
int Compare(const int player[5], const int dealer[5]);

struct Outcome {
  std::string refusal;
  long long stake = 0;      // cents taken in this step
  long long win = 0;        // cents paid back (the jackpot's part included)
  long long fromPot = 0;    // whole dollars of the win that the jackpot pays
  long long award = 0;      // whole dollars the side bet won
  Reply reply;
};

// The deal of an ante of `ante` cents (limits checked by the caller) with or without the side bet:
// the dealer's five cards are drawn first, then the player's.
Outcome Deal(Round& r, long long ante, bool side, const Draw& draw);
// Play (stage 1: twice the ante more, then the settlement) or fold (stage 2). jackpotCents is the
// jackpot as shown; the reply's "iJp" is added by the caller.
Outcome Decide(Round& r, int stage, long long jackpotCents);
// Ends a round its player left: played when the hand is ace and king or better and `canPay`
// (the balance covers the play bet), else folded.
Outcome Abandon(Round& r, bool canPay, long long jackpotCents);

}  // namespace stud

// The game module. A non-empty stacked deck (tests) deals those cards in order, ten a round,
// continuing round after round for each session, instead of a shuffled deck.
std::unique_ptr<GameModule> MakeStud(std::vector<int> stackedDeck = {});

}  // namespace casino::server
