#pragma once
// Punto banco as the baccarat control plays it: the points of the cards, the drawing rules,
// the free coup from the control's shoe with its return, and the commission account that
// keeps the 5 % commission on banker wins in cents beside the whole-dollar chips.
#include <functional>

namespace casino::baccarat {

// Card numbers 1 to 52 as the card pictures: n mod 13 is 1 for an ace, 2 to 10 the pips, 11
// jack, 12 queen, 0 king. 0 is no card.
int GetCardPoints(int n);              // ace 1, two to nine their pips, tens and pictures 0
int HandValue(int a, int b, int c);    // the total of up to three cards, 0 to 9

inline constexpr bool IsNatural(int total) { return total >= 8; }
inline constexpr bool PlayerDraws(int playerTotal) { return playerTotal <= 5; }
// Whether the banker draws on total bankerTotal: playerThird is the point value of the
// player's third card, or -1 when the player stood.
bool BankerDraws(int bankerTotal, int playerThird);

enum Outcome { kPlayerWins = 0, kBankerWins = 1, kTie = 2 };

// One coup: the cards as drawn (0 for no third card) and the totals.
struct Coup {
  int player[3] = {};
  int banker[3] = {};
  int playerTotal = 0;
  int bankerTotal = 0;
  Outcome outcome = kTie;
};
// Deals a coup from draw (player first, player second, banker first, banker second, then the
// third cards the rules call for).
Coup PlayCoup(const std::function<int()>& draw);

// The field's three spots in whole dollars, all of one sign (negative for free chips).
struct Spots {
  int player = 0;
  int banker = 0;
  int tie = 0;
};
// What the field returns for an outcome (the winning stakes with their winnings) and the
// banker's commission in cents (5 % of the banker stake, with its sign). A negative outcome
// sets nothing and returns 0; otherwise 1. Reckoned in 64 bits: a spot holds any int.
int FreeGamePayout(int outcome, const Spots& spots, long long* ret, long long* commission);

// The commission account of the control.
class CommissionAccount {
 public:
  // A real-money round's commission owed in cents ("iDebt"): the dollars to take off its
  // return, so that exactly what is owed is taken, one dollar held for the odd cents. A
  // negative value is refused and changes nothing.
  void Update(int debtCents);
  // The chips the round's return adds, less the commission dollars, which return to 0.
  long long TakeOff(long long ret);
  // A free round's commission feeds only the free cents (kept modulo 100).
  void AddFree(long long commissionCents);
  // The money display: the chips less the cents owed out of the dollar held.
  double MoneyShown(long long chipDollars) const;
  // The field's commission display: the free cents in play mode 2, else the cents owed.
  int DebtShown(int playMode) const { return playMode == 2 ? freeCents_ : cents_; }
  // True once per account, after the first round that leaves cents owing.
  bool TakeNotice();
  // The log-in clears the cents owed; the free cents stay.
  void ClearCents() { cents_ = 0; }

  int Cents() const { return cents_; }
  int Dollars() const { return dollars_; }
  int FreeCents() const { return freeCents_; }

 private:
  int cents_ = 0;      // 0 to 99 owed, covered by one dollar taken; 0 when no dollar is held
  int dollars_ = 0;    // to take off the return of the round being settled
  int freeCents_ = 0;
  bool noticePending_ = true;
};

// The free coup (what CSarvelCtrl::FreeGameDeal does): deals from draw, asks the field's
// payout and, in play mode 2, feeds the commission to the free cents. The return, negative
// for free chips.
long long FreeGameDeal(const std::function<int()>& draw, const Spots& spots, int playMode,
                       CommissionAccount& account, Coup* coup);

}  // namespace casino::baccarat
