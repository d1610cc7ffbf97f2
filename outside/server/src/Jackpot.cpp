/*
 * Gathers one step's jackpot transfers as ledger moves and tracks the resulting balance in memory;
 * the caller holds Lock() from reading the balance until the moves are applied.
 */
#include "outside/server/src/Jackpot.h"

#include <algorithm>

namespace casino::server::jackpot {

std::mutex& Lock() {
  static std::mutex m;
  return m;
}

Pot::Pot(Ledger& ledger) {
  Account a;
  pot_ = ledger.Get(Ledger::kJackpot, &a) ? a.balance : 0;
  TopUp();
}

void Pot::TopUp() {
  if (pot_ < kSeed) moves_.push_back({Ledger::kHouse, Ledger::kJackpot, kSeed - pot_});
  pot_ = std::max(pot_, kSeed);
}

long long Pot::PayDollars(long long dollars) {
  // Only whole dollars are paid: from 1000050 cents at most 10000 dollars go out, and 50 cents
  // remain.
  long long cents = std::clamp(dollars, 0LL, pot_ / 100) * 100;
  if (cents > 0) moves_.push_back({Ledger::kJackpot, Ledger::kHouse, cents});
  pot_ -= cents;
  return cents;
}

void Pot::Feed(long long cents) {
  if (cents <= 0) return;
  moves_.push_back({Ledger::kHouse, Ledger::kJackpot, cents});
  pot_ += cents;
}

std::vector<Ledger::Move> Pot::Moves() {
  TopUp();
  return moves_;
}

}  // namespace casino::server::jackpot
