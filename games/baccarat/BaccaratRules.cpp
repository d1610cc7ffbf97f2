/*
 * Works out a punto banco coup and its money as plain arithmetic, with the cards coming from the
 * caller's draw function. FreeGameDeal runs PlayCoup, prices the outcome with FreeGamePayout and
 * may book the fee as free cents. A money round's debt goes through Update instead, and TakeOff
 * then lowers the return. The cents stay in the account between rounds, the dollars only until
 * TakeOff.
 */
#include "games/baccarat/BaccaratRules.h"

#include <cstdlib>

namespace casino::baccarat {

int GetCardPoints(int n) {
  if (n < 1 || n > 52) return 0;
  int r = n % 13;
  return r < 10 ? r : 0;
}

int HandValue(int a, int b, int c) { return (GetCardPoints(a) + GetCardPoints(b) + GetCardPoints(c)) % 10; }

bool BankerDraws(int bankerTotal, int playerThird) {
  if (playerThird < 0) return bankerTotal <= 5;
  switch (bankerTotal) {
    case 0: case 1: case 2: return true;
    case 3: return playerThird != 8;
    case 4: return playerThird >= 2 && playerThird <= 7;
    case 5: return playerThird >= 4 && playerThird <= 7;
    case 6: return playerThird == 6 || playerThird == 7;
    default: return false;
  }
}

Coup PlayCoup(const std::function<int()>& draw) {
  Coup c;
  c.player[0] = draw();
  c.player[1] = draw();
  c.banker[0] = draw();
  c.banker[1] = draw();
  c.playerTotal = HandValue(c.player[0], c.player[1], 0);
  c.bankerTotal = HandValue(c.banker[0], c.banker[1], 0);
  if (!IsNatural(c.playerTotal) && !IsNatural(c.bankerTotal)) {
    // Not 0, because a ten or picture drawn as third card also counts 0 points, and BankerDraws
    // must tell the two apart.
    int third = -1;
    if (PlayerDraws(c.playerTotal)) {
      c.player[2] = draw();
      c.playerTotal = HandValue(c.player[0], c.player[1], c.player[2]);
      third = GetCardPoints(c.player[2]);
    }
    if (BankerDraws(c.bankerTotal, third)) {
      c.banker[2] = draw();
      c.bankerTotal = HandValue(c.banker[0], c.banker[1], c.banker[2]);
    }
  }
  c.outcome = c.playerTotal > c.bankerTotal ? kPlayerWins : c.bankerTotal > c.playerTotal ? kBankerWins : kTie;
  return c;
}

int FreeGamePayout(int outcome, const Spots& s, long long* ret, long long* commission) {
  if (outcome < 0) return 0;
  long long r = 0, fee = 0;
  switch (outcome) {
    case kPlayerWins: r = 2LL * s.player; break;
    case kBankerWins:
      r = 2LL * s.banker;
      fee = 5LL * s.banker;
      break;
    // A tie gives the player and banker stakes back and nine times the tie stake: 10 on the tie
    // returns 90.
    default: r = 1LL * s.player + s.banker + 9LL * s.tie; break;
  }
  if (ret) *ret = r;
  if (commission) *commission = fee;
  return 1;
}

void CommissionAccount::Update(int debtCents) {
  if (debtCents < 0) return;
  bool held = cents_ != 0;
  long long f = static_cast<long long>(cents_) + debtCents;
  // The dollars that cover f cents, less the one already held.
  dollars_ = int((f + 99) / 100 - (held ? 1 : 0));
  // From nothing owed, a debt of 125 gives 2 dollars and 25 cents. A further 50 makes 75, still
  // within the dollar held, so no dollar is taken.
  cents_ = int(f % 100);
}

long long CommissionAccount::TakeOff(long long ret) {
  long long chips = ret - dollars_;
  dollars_ = 0;
  return chips;
}

// Free stakes are negative and so is their fee; the absolute value makes -250 add 50.
void CommissionAccount::AddFree(long long commissionCents) { freeCents_ = int((freeCents_ + std::llabs(commissionCents) % 100) % 100); }

double CommissionAccount::MoneyShown(long long chipDollars) const {
  return double(chipDollars) + (cents_ != 0 ? (100 - cents_) / 100.0 : 0.0);
}

bool CommissionAccount::TakeNotice() {
  if (!noticePending_ || cents_ == 0) return false;
  noticePending_ = false;
  return true;
}

long long FreeGameDeal(const std::function<int()>& draw, const Spots& spots, int playMode,
                       CommissionAccount& account, Coup* coup) {
  Coup c = PlayCoup(draw);
  long long ret = 0, fee = 0;
  FreeGamePayout(c.outcome, spots, &ret, &fee);
  if (playMode == 2) account.AddFree(fee);
  if (coup) *coup = c;
  return ret;
}

}  // namespace casino::baccarat
