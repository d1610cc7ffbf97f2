#pragma once
// The video poker machine's state as plain code, driven by the player's presses and the
// round's events: credits and bet, the marked pay-table column, the stage of the hand, the
// holds, the count-up of a win or of the credits collected, and what may be pressed. The
// control is a thin adapter: it shows this state and runs the requests and timers.
#include "games/coinmachine/CoinMachine.h"

namespace casino::videopoker {

struct Buttons {
  bool deal = false, collect = false, betOne = false, betMax = false, holds = false, coinWindow = true;
};

class QuarnelMachine {
 public:
  static constexpr int kMaxBet = 5;

  explicit QuarnelMachine(int coinValue = 25) : coinValue_(coinValue) {}
  void SetCoinValue(int v) { coinValue_ = v; }

  // Coins dropped on the machine (negative: free coins); the cents taken.
  int Insert(int amount);
  void BetOne();
  void BetMax();
  // Deal or draw pressed: false when it cannot be now. At the deal the bet leaves the credits.
  bool DealPressed();
  void Hold(int place);
  // The reveal after a deal or draw is over; true after the draw (the hand is finished).
  bool CardsShown();
  // The hand is finished with a win in cents; the count-up starts.
  void RoundFinished(long long winCents);
  // Collect pressed: the credits are counted out into the tray.
  bool Collect();
  // One count-up tick: the cents into the tray (negative for free coins), 0 when it ended
  // the count-up; freeCoinsInTray: whether the tray still holds free coins (at the end).
  int Tick(bool freeCoinsInTray);
  // A restored hand: dealt, the bet taken, waiting for the draw.
  void Restore(int coins);

  int Credits() const { return m_.credits; }
  int Bet() const { return m_.bet; }
  int PlayMode() const { return m_.playMode; }
  int MarkedColumn() const { return marked_; }  // -1 none
  int Stage() const { return stage_; }
  bool Held(int place) const { return held_[place]; }
  bool Counting() const { return counting_; }
  bool Collecting() const { return collecting_; }
  long long Remainder() const { return remainder_; }
  int Period() const { return period_; }
  bool LoopSound() const { return loop_; }
  int TextId() const { return text_; }
  bool SwitchesShown() const { return m_.credits <= 0 && !counting_; }
  // Free coins the end of a hand puts into an empty tray (0 none).
  int FreeCoinsAdded() const { return freeAdded_; }
  const Buttons& Enabled() const { return b_; }

 private:
  void StartCount(long long cents, bool collecting);
  void EndOfHand(bool freeCoinsInTray);

  int coinValue_;
  coinmachine::Machine m_{0, 0, 0, kMaxBet};
  int marked_ = -1;
  int stage_ = 0;
  bool held_[5] = {};
  bool counting_ = false, collecting_ = false, loop_ = false;
  long long remainder_ = 0;
  int period_ = 0;
  int text_ = 10032;
  int freeAdded_ = 0;
  Buttons b_;
};

}  // namespace casino::videopoker
