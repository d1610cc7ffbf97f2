/*
 * Keeps the credits, bet, hand stage and permitted buttons, with no windows or timers. A hand
 * passes through DealPressed and CardsShown twice, taking the stage from 0 to 1 and back, then
 * RoundFinished starts a count-up that repeated Tick calls run down to EndOfHand. Collect enters
 * the same count-up with the credits in place of a win.
 */
#include "games/videopoker/QuarnelMachine.h"

#include <algorithm>

namespace casino::videopoker {

int QuarnelMachine::Insert(int amount) {
  if (counting_ || stage_ != 0) return 0;
  const int before = m_.bet;
  coinmachine::Insertion r = coinmachine::InsertCoins(m_, coinValue_, amount);
  if (r.taken == 0) return 0;
  if (before <= 0) marked_ = 0;
  b_.collect = b_.deal = r.startButtons;
  if (r.added > 0) {
    text_ = 10037;
    if (r.betButtons) b_.betOne = b_.betMax = true;
  }
  return r.taken;
}

void QuarnelMachine::BetOne() {
  if (!b_.betOne || m_.credits <= m_.bet) return;
  // Columns count from 0, so the bet before the increment is the new column: raising 1 to 2 marks
  // column 1.
  marked_ = m_.bet;
  ++m_.bet;
  if (m_.credits <= m_.bet || m_.bet >= kMaxBet) b_.betOne = b_.betMax = false;
}

void QuarnelMachine::BetMax() {
  if (!b_.betMax || m_.credits <= m_.bet) return;
  // With 3 credits the bet becomes 3 and column 2 is marked.
  m_.bet = std::min(m_.credits, kMaxBet);
  marked_ = m_.bet - 1;
  b_.betOne = b_.betMax = false;
}

bool QuarnelMachine::DealPressed() {
  if (!b_.deal || m_.bet < 1) return false;
  b_ = Buttons{};
  b_.coinWindow = false;
  // Paid once, at the deal; m_.bet itself stays for the draw.
  if (stage_ == 0) m_.credits -= m_.bet;
  return true;
}

void QuarnelMachine::Hold(int place) {
  if (b_.holds && place >= 0 && place < 5) held_[place] = !held_[place];
}

bool QuarnelMachine::CardsShown() {
  if (stage_ == 0) {
    stage_ = 1;
    b_.deal = b_.holds = true;
    text_ = 10600;
    return false;
  }
  std::fill(std::begin(held_), std::end(held_), false);
  stage_ = 0;
  return true;
}

void QuarnelMachine::StartCount(long long cents, bool collecting) {
  remainder_ = cents;
  collecting_ = collecting;
  counting_ = true;
  b_ = Buttons{};
  b_.coinWindow = false;
  const long long coins = coinValue_ > 0 ? remainder_ / coinValue_ : 0;
  loop_ = coinmachine::LoopSound(coins);
  // The cap keeps the coin count within an int.
  period_ = coins > 0 ? coinmachine::CountUpPeriod(int(std::min<long long>(coins, 1 << 30))) : 300;
}

void QuarnelMachine::RoundFinished(long long winCents) {
  if (m_.playMode == 2) winCents = coinmachine::CapFreeWin(winCents, coinValue_);
  StartCount(std::max<long long>(winCents, 0), false);
  const long long coins = coinValue_ > 0 ? remainder_ / coinValue_ : 0;
  text_ = coins <= 0 ? 10006 : m_.playMode == 2 ? 10004 : remainder_ < 100 ? 10035 : 10036;
}

bool QuarnelMachine::Collect() {
  if (!b_.collect || m_.credits <= 0 || stage_ != 0 || counting_) return false;
  marked_ = -1;
  m_.bet = 0;
  StartCount(static_cast<long long>(m_.credits) * coinValue_, true);
  text_ = 10034;
  return true;
}

int QuarnelMachine::Tick(bool freeCoinsInTray) {
  if (!counting_) return 0;
  // A remainder under a quarter ends the count-up too, so it always ends.
  const int step = coinmachine::CountUpStep(coinValue_, remainder_);
  // With 60 cents left and a step of 25, the first tick leaves 35 and goes on; the next leaves 10,
  // pays its 25 and ends the hand.
  if (step > 0) {
    remainder_ -= step;
    if (collecting_) m_.credits -= step / coinValue_;
    if (remainder_ >= 25) return m_.playMode == 2 ? -step : step;
  }
  const int paid = step > 0 ? (m_.playMode == 2 ? -step : step) : 0;
  EndOfHand(freeCoinsInTray);
  return paid;
}

void QuarnelMachine::EndOfHand(bool freeCoinsInTray) {
  counting_ = false;
  remainder_ = 0;
  marked_ = -1;
  freeAdded_ = 0;
  b_ = Buttons{};
  if (m_.credits <= 0) {
    m_.credits = 0;
    m_.playMode = 0;
    m_.bet = 0;
    text_ = 10032;
    // Asks the control for free coins when the player has neither credits nor free coins in the
    // tray.
    if (!freeCoinsInTray) freeAdded_ = coinmachine::kFreeWinCoins;
  } else {
    b_.deal = b_.collect = true;
    // One credit covers just the opening bet of 1, so raising it needs at least two.
    b_.betOne = b_.betMax = m_.credits > 1;
    m_.bet = 1;
    marked_ = 0;
    text_ = 10037;
  }
  collecting_ = false;
}

void QuarnelMachine::Restore(int coins) {
  m_.playMode = 1;
  m_.credits = 0;
  // The bet was paid before the connection was lost, so it is set without touching the credits.
  m_.bet = coins;
  marked_ = coins - 1;
  stage_ = 1;
  std::fill(std::begin(held_), std::end(held_), false);
  b_ = Buttons{};
  b_.coinWindow = false;
  b_.deal = b_.holds = true;
  text_ = 10600;
}

}  // namespace casino::videopoker
