#pragma once
// The slot machine's state as plain code, driven by the player's presses and the spin's events:
// the credits and the bet of one to three coins, what may be pressed, the text on the message
// line, and the count-up of a win or of the credits collected, coin by coin. The control shows
// this state and runs the reels, the request and the timers.
#include "games/coinmachine/CoinMachine.h"

namespace casino::slots {

struct SlotsButtons {
  bool spin = false, collect = false, betOne = false, betMax = false;  // the handle goes with Spin
  bool coinWindow = true;
};

// One tick of a count-up: the cents into the tray (negative for free coins, 0 none), the
// credits after it, and whether the count-up is over.
struct CountTick {
  int cents = 0;
  int credits = 0;
  bool ended = false;
};

class SlotsMachine {
 public:
  static constexpr int kMaxBet = 3;
  static constexpr int kNoWinPeriod = 1000;  // ms before a spin without a win ends

  void SetCoinValue(int v) { coinValue_ = v; }
  // Coins dropped on the machine (negative: free coins); the cents taken.
  int Insert(int amount);
  void BetOne();
  void BetMax();
  // Spin pressed: false when it cannot spin now; else the bet leaves the credits.
  bool SpinPressed();
  // The reels stand; the spin won `winCents` (a free win capped at 27 coins). The count-up starts.
  void RoundFinished(long long winCents);
  // Collect pressed: the credits are counted out into the tray.
  bool Collect();
  // One count-up tick; freeCoinsInTray: whether the tray still holds free coins (at the end).
  CountTick Tick(bool freeCoinsInTray);
  // The machine emptied (a log-in, a cash-out): no credits, no bet, nothing counting.
  void Empty();

  int Credits() const { return m_.credits; }
  int Bet() const { return m_.bet; }
  int PlayMode() const { return m_.playMode; }
  bool Counting() const { return counting_; }
  bool Collecting() const { return collecting_; }
  long long Remainder() const { return remainder_; }
  long long CountCoins() const { return coins_; }  // the coins the count-up pays
  int Period() const { return period_; }
  unsigned TextId() const { return text_; }
  // Free coins the end of a spin puts into an empty tray (0 none).
  int FreeCoinsAdded() const { return freeAdded_; }
  const SlotsButtons& Enabled() const { return b_; }

 private:
  void StartCount(long long cents, bool collecting);
  void EndOfSpin(bool freeCoinsInTray);

  int coinValue_ = 25;
  coinmachine::Machine m_{0, 0, 0, kMaxBet};
  bool counting_ = false, collecting_ = false;
  long long remainder_ = 0, coins_ = 0;
  int period_ = 0;
  unsigned text_ = 10032;
  int freeAdded_ = 0;
  SlotsButtons b_;
};

}  // namespace casino::slots
