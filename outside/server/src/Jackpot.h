#pragma once
// The progressive jackpot that every poker table's side bet plays for: one ledger account
// (Ledger::kJackpot) in cents. The house keeps it at the seed at least; a step that feeds or
// pays it reads and moves it under one lock, so two tables never pay the same cents.
#include <mutex>
#include <vector>

#include "outside/server/src/Ledger.h"

namespace casino::server::jackpot {

// The jackpot never shows or pays less than this (cents): the house tops it up.
constexpr long long kSeed = 1000000;
// What each $1 side bet adds to the jackpot (cents).
constexpr long long kShare = 20;

// Held by every step that reads the jackpot and moves it.
std::mutex& Lock();

// The moves of one step on the jackpot, for Ledger::RoundStep: the house's top-up first, then
// what is paid, then what is fed, and the top-up again.
class Pot {
 public:
  explicit Pot(Ledger& ledger);
  long long Shown() const { return pot_; }  // cents, as shown and paid
  // Pays whole dollars of the jackpot to the house, which pays the player (cents paid).
  long long PayDollars(long long dollars);
  void Feed(long long cents);
  // The moves, topped up to the seed after the last payment.
  std::vector<Ledger::Move> Moves();

 private:
  void TopUp();
  long long pot_ = 0;
  std::vector<Ledger::Move> moves_;
};

}  // namespace casino::server::jackpot
