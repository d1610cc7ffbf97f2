#pragma once
// The slot machines ("pull"): three reels drawn by the house's own weights for each machine,
// paid by the machine's table in coins of 25c, $1 or $5 for a bet of one to three coins, each
// pull settled in one ledger transaction. The weights give every machine a house edge.
#include <array>
#include <memory>
#include <optional>
#include <vector>

#include "outside/server/src/Games.h"

namespace casino::server {
namespace slots {

using Reels = std::array<int, 3>;  // symbols 0 to 5, 6 the blank

// The pull's "iType": machine x 4 + coin code (0 25c, 2 $1, 3 $5).
struct PullType {
  int machine;
  int coinValue;
};
std::optional<PullType> DecodeType(long long type);

// The house's weights of the seven symbols on every reel of a machine, out of kReelWeight.
inline constexpr int kReelWeight = 64;
extern const int HouseWeights[3][7];
// The win category (0 to 9, 9 none) three symbols show on machine 1 or 2.
int CategoryOf(int machine, const Reels& reels);
// The coins won for a bet of one to three coins, by the machine's table.
long long CoinsWon(int machine, const Reels& reels, int bet);
// Three symbols drawn by the house's weights.
Reels DrawReels(int machine);

}  // namespace slots

// The game module. Non-empty stacked reels (tests; symbols 0 to 6, three a pull) give those in
// turn instead of drawn ones.
std::unique_ptr<GameModule> MakeSlots(std::vector<int> stackedReels = {});

}  // namespace casino::server
