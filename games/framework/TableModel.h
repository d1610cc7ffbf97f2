#pragma once
// The state behind the chip rack and the betting field, without their pictures: the chips
// window and the field window draw what these hold, and the tests drive them directly.
#include <vector>

#include "games/framework/FrameworkLogic.h"

namespace casino::framework {

// The rack: three money stacks and the free stack, and the chips in the player's hand.
class ChipRack {
 public:
  explicit ChipRack(const ChipValues& values) : values_(values) {}

  ChipCounts Counts() const { return counts_; }
  // Each argument 0 or more sets (add 0) or adds (add 1) that stack; negative leaves it.
  void SetChipCounts(int ones, int fives, int tens, int free, int add);
  void AddChips(int amount) { casino::framework::AddChips(counts_, amount, values_); }
  bool TakeChips(int amount) { return casino::framework::TakeChips(counts_, amount, values_); }
  // Mode 2: the free chips; any other: the money in the rack.
  int GetValue(int mode) const { return mode == 2 ? counts_.free * values_.freeValue : MoneyValue(counts_, values_); }
  int StackValue(int stack) const { return stack == 3 ? values_.freeValue : values_.v[stack]; }
  // The value of one free chip (a cents build's coin); 1 or more.
  void SetFreeValue(int value) { values_.freeValue = value > 0 ? value : 1; }
  const ChipValues& Values() const { return values_; }

  // Picks n chips from the top of a stack into the hand; the amount in the hand (0 when
  // nothing was picked).
  int Pick(int stack, int n);
  // Chips taken back from a spot into the hand (negative amounts are free chips).
  void PickFromField(int signedAmount);
  // The hand is empty again: the chips went onto a spot.
  void Placed() { inHand_ = 0; }
  // The chips in the hand go back into the rack: onto `overStack` (-1 none) when it can
  // take them, else where they came from.
  void Return(int overStack);

  bool Dragging() const { return inHand_ != 0; }
  int InHand() const { return inHand_; }  // always positive while dragging
  int Source() const { return source_; }
  // The amount as the field takes it: negative for free chips.
  int SignedInHand() const { return source_ == 3 ? -inHand_ : inHand_; }

 private:
  int* Stack(int s);
  ChipValues values_;
  ChipCounts counts_;
  int inHand_ = 0;
  int source_ = 0;
};

// The field: a copy of the game's spot table, the bet state and the maximum bet.
class BetField {
 public:
  explicit BetField(const SpotRecord* table, MaxRule rule = MaxRule::Total);

  void SetMaxBet(int dollars) { max_ = dollars; }
  int GetMaxBet() const { return max_; }
  void SetBetState(int state) { state_ = state; }
  int GetBetState() const { return state_; }
  // The first open spot whose rectangle holds the point, -1 none.
  int HitTest(int x, int y) const;
  // A closed spot takes no chips and no clicks; ClearBets opens every spot again.
  void SetSpotOpen(int spot, bool open);
  bool SpotOpen(int spot) const;
  PlaceResult PlaceBet(int spot, int amount);
  PlaceResult AddToSpot(int spot, int amount);
  // A click on a spot: its chips go back to the hand; the old amount (0 for nothing).
  int TakeBack(int spot);
  // The spot emptied whatever the bet state (the game takes a bet back itself).
  void Erase(int spot) { if (spot >= 0 && spot < int(spots_.size()) - 1) spots_[size_t(spot)].amount = 0; }
  int GetTotalBet() const;
  // What the maximum measures for chips laid on `spot`; the side bets of a first-spot
  // rule are not limited (INT_MIN).
  int Counted(int spot) const;
  int GetSpotAmount(int spot) const;
  void ClearBets();
  const std::vector<SpotRecord>& Spots() const { return spots_; }

 private:
  std::vector<SpotRecord> spots_;  // ends with the end record
  std::vector<char> open_;
  MaxRule rule_;
  int max_ = 100;
  int state_ = kBetOpen;
};

}  // namespace casino::framework
