#pragma once
// The baccarat table as the framework builds it (the rack in one row, the three-spot field,
// the plaque, the Deal button), and the layout rules of its own: the cards of a hand, the
// bet part of the request and the commission digits.
#include <string>
#include <vector>

#include "games/framework/GameDefinition.h"

namespace casino::baccarat {

extern const casino::framework::ChipsBuild kSarvelChips;
extern const casino::framework::SpotRecord kSarvelSpots[4];
extern const casino::framework::FieldBuild kSarvelField;
extern const casino::framework::LimitsBuild kSarvelLimits;
extern const casino::framework::CardHandBuild kSarvelHands;
extern const casino::framework::GameButtonDef kSarvelButtons[1];
extern const casino::framework::GameDefinition kSarvelDefinition;

constexpr int kSpotPlayer = 0, kSpotBanker = 1, kSpotTie = 2;

// A hand while it is dealt and once it holds two cards.
constexpr RECT kHandDealing{23, 0, 197, 82};
constexpr RECT kHandDealt{2, 0, 197, 82};
// The x of each of n cards in a hand rectangle: 10 in from its left, a step of at most 75.
std::vector<int> CardXs(const RECT& hand, int n);

// "&x0=P&x1=B&x2=T": every spot whose amount is 0 or more, in spot order.
std::string BetQuery(const int amounts[3]);

// A good coup reply ("iOk" 1) as the round's thread judges it: the four first cards and the
// return ("iDbalance", whole dollars) must be there, every card 1 to 52 (a third card 0 or
// absent is none), the commission ("iDebt", cents) not negative. kResultGood with the return,
// else kResultUnusable.
int JudgeCoupReply(const std::string& reply, long long* back);

// The commission display: the area it clears, and the x of each glyph of a value 1 to 99
// (nothing for other values) with glyphs of the given width.
constexpr RECT kDebtArea{83, 24, 114, 32};
struct DebtGlyph {
  int x;
  int digit;
};
std::vector<DebtGlyph> DebtGlyphs(int value, int glyphWidth);

}  // namespace casino::baccarat
