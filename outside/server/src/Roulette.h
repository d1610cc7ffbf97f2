#pragma once
// Roulette ("bet"): a double-zero spin on up to 154 spots of the table's layout, the outcome
// drawn from the operating system's random source and settled in one ledger transaction.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "games/roulette/RouletteSpots.h"
#include "outside/server/src/Games.h"
#include "outside/server/src/Reply.h"

namespace casino::server {
namespace roulette {

// The bets of a request: "x<index>=<dollars>" for spots 0 to 153, each named once, each a
// whole number of dollars from 1 to `most`. Nothing, with the reason, for anything else.
std::optional<casino::roulette::SpotAmounts> ReadBets(const Query& query, long long most, std::string& error);

}  // namespace roulette

// The game module. A non-empty list of stacked outcomes (tests; 0 to 37, 37 for "00") gives
// those in turn instead of random spins.
std::unique_ptr<GameModule> MakeRoulette(std::vector<int> stackedOutcomes = {});

}  // namespace casino::server
