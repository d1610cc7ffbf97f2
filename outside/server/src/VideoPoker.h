#pragma once
// Video poker ("draw"): jacks or better with the 9/6 table, linear in one to five coins of
// 25c, $1 or $5. The deal takes the bet and keeps the hand open in the ledger; the draw
// replaces the places not held from the rest of the house's deck and pays the hand; each step
// is one ledger transaction. A hand left open is offered back to the video poker control when
// its player logs in again.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "outside/server/src/Games.h"

namespace casino::server {
namespace videopoker {

// A dealt hand as the ledger keeps it: five cards 1 to 52 by place, the five replacements in
// the order they are drawn, the coin kind and the bet in coins.
struct OpenHand {
  int kind = 0;
  int coins = 0;
  int cards[5] = {};
  int spare[5] = {};
};
std::string Save(const OpenHand& h);
std::optional<OpenHand> Load(const std::string& state);

// The coin values of kinds 0, 1 and 2 in cents; 0 for any other kind.
int CoinValue(long long kind);

// The draw: held places keep their card, the others take the spares in place order. The coins
// won for the hand (the bet times the table's coins per coin); code -1 to 8 through code.
long long DrawHand(OpenHand& h, const bool* held, int* code = nullptr);

}  // namespace videopoker

// The game module. A non-empty stacked deck (tests) deals those cards, 1 to 52, in order for
// each player instead of a shuffled deck; a card already in the hand is passed over.
std::unique_ptr<GameModule> MakeVideoPoker(std::vector<int> stackedDeck = {});

}  // namespace casino::server
