#pragma once
// Blackjack ("black"): one seat against the dealer, up to three hands after splits, double and
// insurance. The rules are the table's (Rules below) and the round is kept in the ledger between
// steps, so a lost connection or a restarted server leaves it where it was.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "outside/server/src/Games.h"
#include "outside/server/src/Reply.h"

namespace casino::server {
namespace blackjack {

// Cards 1 to 52 as the client's pictures: rank = card mod 13 (1 ace ... 10, 11 jack, 12 queen,
// 0 king). Ace 1 (or 11, Total decides), pictures 10.
int CardValue(int card);
// The best total: aces count 11 while that stays at or under 21.
int Total(const std::vector<int>& cards);
bool IsNatural(const std::vector<int>& cards);  // two cards making 21
// The dealer draws at 16 or less and stands on every 17, soft or hard.
bool DealerDraws(const std::vector<int>& cards);

struct Hand {
  std::vector<int> cards;
  long long stake = 0;  // cents: the bet, twice it when doubled
  bool done = false;    // stood, doubled, busted or at 21
};

struct Round {
  long long bet = 0;        // cents staked at the deal
  long long insurance = 0;  // cents
  std::vector<int> dealer;  // up card, hole card, draws
  std::vector<Hand> hands;  // in the client's table order
  int server[3] = {0, 1, 2};  // table position -> the client's hand number - 1
  int current = 0;            // table position being played
  int steps = 0;              // play steps since the deal
  bool over = false;
  std::string lastKey;    // the last step (session, stage, hand), to answer a resent step again
  std::string lastReply;  // and its reply

  std::string Save() const;
  static bool Load(const std::string& text, Round& out);
};

// The return of a finished round in cents, stakes included: a natural pays 3 to 2, a win 1 to 1,
// a push returns the stake; insurance pays 2 to 1 on a dealer's natural. Against a dealer's
// natural (seen only at the end when the up card is an ace) only the bet of the deal is lost:
// the stakes of doubles and splits come back.
long long Payout(const Round& r);

using Draw = std::function<int()>;

// One step's result: a refusal (message) or the reply's pairs after "iOk=1", and the money.
struct Outcome {
  std::string refusal;
  long long stake = 0;  // cents taken in this step
  long long win = 0;    // cents paid in this step (the round's return at its end)
  Reply reply;
};

// The deal: bet in cents (checked by the caller against the table limits).
Outcome Deal(Round& r, long long bet, const Draw& draw);
// A play step: stage "hit", "stay", "split", "double" or "insure"; hand the client's hand
// number (1 to 3; 0 where the stage has none).
// Why the round would refuse the step now (hit, stay, split on the client's hand number
// `hand`); empty when it may be played.
std::string WhyNot(const Round& r, const std::string& stage, int hand);
Outcome Play(Round& r, const std::string& stage, int hand, const Draw& draw);
// Ends an unfinished round as if every open hand stood; returns its return in cents.
long long Abandon(Round& r, const Draw& draw);

}  // namespace blackjack

// The game module. A non-empty stacked shoe (tests) deals those cards in order, from its start
// for each new session, instead of a shuffled six-deck shoe.
std::unique_ptr<GameModule> MakeBlackjack(std::vector<int> stackedShoe = {});

}  // namespace casino::server
