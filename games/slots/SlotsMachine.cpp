/*
 * Keeps one shared state (credits, bet, button flags, count-up) that presses and ticks change in
 * turn. A round runs SpinPressed, then RoundFinished, then Tick until it reports the end; Collect
 * enters the same count-up without a spin. StartCount shuts the buttons and the coin window, and
 * EndOfSpin sets them again from the credits left.
 */
#include "games/slots/SlotsMachine.h"

#include <algorithm>

#include "games/slots/SlotsIds.h"

namespace casino::slots {

int SlotsMachine::Insert(int amount) {
  if (counting_ || !b_.coinWindow) return 0;
  const coinmachine::Insertion r = coinmachine::InsertCoins(m_, coinValue_, amount);
  if (r.taken == 0) return 0;
  b_.collect = b_.spin = r.startButtons;
  if (r.added > 0) {
    text_ = kTextPressSpin;
    if (r.betButtons) b_.betOne = b_.betMax = true;
  }
  return r.taken;
}

void SlotsMachine::BetOne() {
  if (!b_.betOne || m_.credits <= m_.bet) return;
  ++m_.bet;
  // With 2 credits and a bet of 1, this press makes the bet 2 and both bet buttons go out, since a
  // bet may not pass the credits.
  if (m_.credits <= m_.bet || m_.bet >= kMaxBet) b_.betOne = b_.betMax = false;
}

void SlotsMachine::BetMax() {
  if (!b_.betMax || m_.credits <= m_.bet) return;
  m_.bet = std::min(m_.credits, kMaxBet);
  b_.betOne = b_.betMax = false;
}

bool SlotsMachine::SpinPressed() {
  if (!b_.spin || counting_ || m_.bet < 1 || m_.bet > m_.credits) return false;
  b_ = SlotsButtons{};
  // A fresh SlotsButtons has the coin window open, so it must be shut separately.
  b_.coinWindow = false;
  m_.credits -= m_.bet;
  return true;
}

void SlotsMachine::StartCount(long long cents, bool collecting) {
  remainder_ = std::max<long long>(cents, 0);
  collecting_ = collecting;
  counting_ = true;
  b_ = SlotsButtons{};
  b_.coinWindow = false;
  coins_ = coinValue_ > 0 ? remainder_ / coinValue_ : 0;
  // The cap keeps the cast to int in range for a very large count.
  period_ = coins_ > 0 ? coinmachine::CountUpPeriod(int(std::min<long long>(coins_, 1 << 30))) : kNoWinPeriod;
}

void SlotsMachine::RoundFinished(long long winCents) {
  if (m_.playMode == 2) winCents = coinmachine::CapFreeWin(winCents, coinValue_);
  StartCount(winCents, false);
  text_ = coins_ <= 0 ? kTextNoWin : unsigned(coinmachine::WinTextId(m_.playMode == 2, remainder_));
}

bool SlotsMachine::Collect() {
  if (!b_.collect || m_.credits <= 0 || counting_) return false;
  m_.bet = 0;
  StartCount(static_cast<long long>(m_.credits) * coinValue_, true);
  text_ = kTextCollecting;
  return true;
}

CountTick SlotsMachine::Tick(bool freeCoinsInTray) {
  CountTick t;
  t.credits = m_.credits;
  if (!counting_) {
    t.ended = true;
    return t;
  }
  // A remainder under a quarter ends the count-up too, so it always ends.
  const int step = coinmachine::CountUpStep(coinValue_, remainder_);
  if (step > 0) {
    remainder_ -= step;
    // A step of 25 cents at a coin value of 25 takes one credit off; a win leaves the credits
    // alone.
    if (collecting_) m_.credits -= step / coinValue_;
    t.cents = m_.playMode == 2 ? -step : step;
  }
  t.credits = m_.credits;
  if (remainder_ >= 25 && step > 0) return t;
  EndOfSpin(freeCoinsInTray);
  t.credits = m_.credits;
  t.ended = true;
  return t;
}

void SlotsMachine::EndOfSpin(bool freeCoinsInTray) {
  counting_ = collecting_ = false;
  remainder_ = coins_ = 0;
  freeAdded_ = 0;
  b_ = SlotsButtons{};
  if (m_.credits <= 0) {
    m_ = coinmachine::Machine{0, 0, 0, kMaxBet};
    text_ = kTextInsertCoins;
    // The free coins are only recorded here for the caller to read; the next EndOfSpin or Empty
    // clears the number.
    if (!freeCoinsInTray) freeAdded_ = coinmachine::kFreeWinCoins;
  } else {
    b_.spin = b_.collect = true;
    // The bet restarts at 1, so it can be raised only with a second credit.
    b_.betOne = b_.betMax = m_.credits > 1;
    m_.bet = 1;
    text_ = kTextPressSpin;
  }
}

void SlotsMachine::Empty() {
  m_ = coinmachine::Machine{0, 0, 0, kMaxBet};
  counting_ = collecting_ = false;
  remainder_ = coins_ = 0;
  freeAdded_ = 0;
  b_ = SlotsButtons{};
  text_ = kTextInsertCoins;
}

}  // namespace casino::slots
