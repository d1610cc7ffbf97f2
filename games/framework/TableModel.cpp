/*
 * Moves chip amounts between the rack's stacks, the player's hand and the betting spots. Pick or
 * PickFromField fills the hand; the caller then offers the signed amount to a spot and, if it was
 * placed, calls Placed, or else calls Return. The field never touches the hand or the rack itself,
 * so the caller must keep the two sides in step.
 */
#include "games/framework/TableModel.h"

#include <climits>

#include <cstdlib>

namespace casino::framework {

int* ChipRack::Stack(int s) {
  switch (s) {
    case 0: return &counts_.ones;
    case 1: return &counts_.fives;
    case 2: return &counts_.tens;
    default: return &counts_.free;
  }
}

void ChipRack::SetChipCounts(int ones, int fives, int tens, int free, int add) {
  int args[4] = {ones, fives, tens, free};
  for (int s = 0; s < 4; ++s) {
    if (args[s] < 0) continue;
    *Stack(s) = add ? *Stack(s) + args[s] : args[s];
  }
}

// Refuses while the hand holds chips, since a second pick would overwrite the first amount. Asking
// for 10 chips from a stack of 7 is cut to 7 before CutPick has its say.
int ChipRack::Pick(int stack, int n) {
  if (Dragging() || stack < 0 || stack > 3 || n <= 0) return 0;
  int* count = Stack(stack);
  if (n > *count) n = *count;
  n = CutPick(n, StackValue(stack), stack == 3);
  if (n <= 0) return 0;
  *count -= n;
  source_ = stack;
  inHand_ = n * StackValue(stack);
  return inHand_;
}

// The sign serves only to choose the stack the chips belong to; the hand keeps the size, so -25 is
// held as 25. The hand should be empty before this call, as its amount is replaced.
void ChipRack::PickFromField(int signedAmount) {
  if (signedAmount == 0) return;
  source_ = ReturnStackFor(signedAmount, values_);
  inHand_ = std::abs(signedAmount);
}

void ChipRack::Return(int overStack) {
  if (!Dragging()) return;
  int to = DropReturnStack(source_, overStack, inHand_, values_);
  // With a chip value of 5, a hand of 12 adds two chips to the stack and leaves a rest of 2.
  int value = StackValue(to);
  *Stack(to) += inHand_ / value;
  // An amount that is no whole number of the source's chips (picked from a spot that
  // holds a mixed sum) goes back as the fewest chips rather than being lost.
  int rest = inHand_ % value;
  if (rest && to != 3) AddChips(rest);
  inHand_ = 0;
}

BetField::BetField(const SpotRecord* table, MaxRule rule) : rule_(rule) {
  int n = SpotCount(table);
  // The extra record is the end record. HitTest stops at it, and the range checks use size() - 1
  // to keep it from being bet on.
  spots_.assign(table, table + n + 1);
  for (SpotRecord& s : spots_) {
    s.amount = 0;
    s.chipImage = nullptr;
  }
  open_.assign(spots_.size(), 1);
}

int BetField::HitTest(int x, int y) const {
  // All four edges count as inside, so on a shared edge the spot with the lower index wins.
  for (int i = 0; spots_[size_t(i)].endFlag >= 0; ++i) {
    const SpotRecord& s = spots_[size_t(i)];
    if (open_[size_t(i)] && x >= s.left && x <= s.right && y >= s.top && y <= s.bottom) return i;
  }
  return -1;
}

void BetField::SetSpotOpen(int spot, bool open) {
  if (spot >= 0 && spot < int(spots_.size()) - 1) open_[size_t(spot)] = open ? 1 : 0;
}

bool BetField::SpotOpen(int spot) const { return spot >= 0 && spot < int(spots_.size()) - 1 && open_[size_t(spot)]; }

PlaceResult BetField::PlaceBet(int spot, int amount) {
  if (!SpotOpen(spot)) return PlaceResult::Closed;
  const int counted = Counted(spot);
  // INT_MIN means the maximum does not apply: under the first-spot rule spot 0 is measured, while
  // spot 2 gets the check without a limit.
  PlaceResult r = counted == INT_MIN ? CheckAddToSpot(state_, amount) : CheckPlaceBet(state_, counted, amount, max_);
  if (r == PlaceResult::Placed) spots_[spot].amount += amount;
  return r;
}

// Unlike PlaceBet, this looks at neither the spot's open flag nor the maximum.
PlaceResult BetField::AddToSpot(int spot, int amount) {
  if (spot < 0 || spot >= int(spots_.size()) - 1) return PlaceResult::Closed;
  PlaceResult r = CheckAddToSpot(state_, amount);
  if (r == PlaceResult::Placed) spots_[spot].amount += amount;
  return r;
}

int BetField::TakeBack(int spot) {
  if (state_ == kBetClosed || spot < 0 || spot >= int(spots_.size()) - 1) return 0;
  int old = spots_[spot].amount;
  spots_[spot].amount = 0;
  return old;
}

int BetField::GetTotalBet() const {
  int total = 0;
  for (const SpotRecord& s : spots_) {
    if (s.endFlag >= 0) total += s.amount;
  }
  return total;
}

int BetField::Counted(int spot) const {
  switch (rule_) {
    case MaxRule::EachSpot: return GetSpotAmount(spot);
    case MaxRule::FirstSpot: return spot == 0 ? GetSpotAmount(0) : INT_MIN;
    case MaxRule::Total: break;
  }
  return GetTotalBet();
}

int BetField::GetSpotAmount(int spot) const {
  return spot >= 0 && spot < int(spots_.size()) - 1 ? spots_[spot].amount : 0;
}

// The bet state and the maximum stay as they were.
void BetField::ClearBets() {
  for (SpotRecord& s : spots_) s.amount = 0;
  open_.assign(spots_.size(), 1);
}

}  // namespace casino::framework
