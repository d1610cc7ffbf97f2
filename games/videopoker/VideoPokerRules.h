#pragma once
// The video poker machine's rules as the client knows them: jacks or better with the 9/6 pay
// table on the poker hands of games/poker, and the deck of a hand played with free coins.
#include "games/poker/PokerHand.h"

namespace casino::videopoker {

// Codes: -1 no paying hand, 0 jacks or better, 1 two pair, 2 three of a kind, 3 straight,
// 4 flush, 5 full house, 6 four of a kind, 7 straight flush, 8 royal flush.
inline constexpr int kHandCodes = 9;
// Dollars per quarter bet; coins per coin are four times these.
extern const double VideoPokerPayTable[kHandCodes];
extern const int CoinsPerCoin[kHandCodes];  // 1, 2, 3, 4, 6, 9, 25, 50, 250

// Five cards 1 to 52: the code through code (may be null) and base times the code's multiplier
// (0.0 for no paying hand). The pay is linear in the bet: five coins pay five times one.
double EvaluateVideoPokerHand(const int* cards, int base, int* code);
// Coins paid for a bet of coins on a code (0 for -1).
int CoinsPaid(int code, int coins);
// A free hand's win in cents: the bet counted in quarters (coins × coin value in cents / 25),
// times the multiplier, times 100, truncated.
long long FreeWinCents(const int* cards, int coins, int coinValueCents, int* code);

// The free game's deck: places 1 to 52 holding card numbers.
class FreeDeck {
 public:
  FreeDeck() { Fill(); }
  void Fill();  // card n at place n
  // count different cards from places 1 to n into out, each drawn card moved behind the
  // places still to draw from (a partial Fisher-Yates from the end).
  void DrawFromDeck(int count, int n, int* out, const poker::Rand15& rand15);
  // The deal: a full deck and five cards.
  void Deal(int* cards, const poker::Rand15& rand15);
  // The draw: a full deck, all five cards of the hand put out of reach at the top places,
  // and every place not held given a new card from the other 47 in place order. False, with
  // the cards unchanged, when they are not five different cards 1 to 52.
  bool Draw(int* cards, const bool* held, const poker::Rand15& rand15);
  int At(int place) const { return deck_[place]; }

 private:
  int deck_[poker::kDeckCards + 1];
};

// The free hand's generator: the platform's, seeded with the milliseconds clock.
poker::Rand15 SeededFreeRand();

}  // namespace casino::videopoker
