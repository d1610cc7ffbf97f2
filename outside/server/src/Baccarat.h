#pragma once
// Baccarat ("sarvel"): punto banco with bets on the player, the banker and a tie, each coup
// dealt from the session's eight-deck shoe and settled in one ledger transaction.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "outside/server/src/Games.h"
#include "outside/server/src/Reply.h"

namespace casino::server {
namespace baccarat {

// One coup for stakes in whole dollars: the cards, the return in whole dollars (stakes
// included: player 2 x, banker 2 x, tie the player and banker stakes back and 9 x the tie
// stake) and the banker's 5 % commission in cents, which the ledger takes off the return.
struct Settled {
  Reply reply;             // the pairs after "iOk=1"
  long long back = 0;      // whole dollars ("iDbalance")
  long long commission = 0;  // cents ("iDebt")
};
Settled PlayCoup(long long player, long long banker, long long tie, const std::function<int()>& draw);

}  // namespace baccarat

// The game module. A non-empty stacked shoe (tests) deals those cards in order for each new
// session instead of a shuffled eight-deck shoe.
std::unique_ptr<GameModule> MakeBaccarat(std::vector<int> stackedShoe = {});

}  // namespace casino::server
