#pragma once
// Five-card poker hands over the poker card numbers 1 to 52: rank (n - 1) mod 13 from two (0)
// to ace (12), suit (n - 1) div 13. One shape of a hand serves every poker game; each game maps
// it to its own codes and pay table. The ace counts high only: ace to five is no straight.
#include <functional>

namespace casino::poker {

inline constexpr int kDeckCards = 52;
inline constexpr int kTen = 8, kJack = 9, kQueen = 10, kKing = 11, kAce = 12;

constexpr bool IsPokerCard(int n) { return n >= 1 && n <= kDeckCards; }
constexpr int CardRank(int n) { return (n - 1) % 13; }
constexpr int CardSuit(int n) { return (n - 1) / 13; }
// The row of the card pictures (blackjack's numbering: ace, two... king in each suit).
constexpr int CardPictureRow(int n) { return (n - 1) / 13 * 13 + n % 13 + 1; }
// The poker number of a rank and a suit.
constexpr int PokerCard(int rank, int suit) { return 13 * suit + rank + 1; }

enum class HandClass {
  HighCard,
  Pair,
  TwoPairs,
  ThreeOfAKind,
  Straight,
  Flush,
  FullHouse,
  FourOfAKind,
  StraightFlush,
  RoyalFlush,
};
inline constexpr int kHandClasses = 10;

struct HandShape {
  HandClass hand = HandClass::HighCard;
  // The rank that decides between two hands of one class: the pair's, the higher pair's, the
  // three's (also of a full house), the four's; the highest card otherwise; 0 for a royal.
  int high = 0;
  int second = 0;  // the second highest rank of a hand without a pair
};

// Any order of five cards 1 to 52; a number outside that range gives a meaningless shape but
// never reads outside the tables.
HandShape ShapeOf(const int cards[5]);

// Every five-card hand of one deck once, as five ascending card numbers.
template <class F>
void ForEveryHand(F&& f) {
  int c[5];
  for (c[0] = 1; c[0] <= 48; ++c[0])
    for (c[1] = c[0] + 1; c[1] <= 49; ++c[1])
      for (c[2] = c[1] + 1; c[2] <= 50; ++c[2])
        for (c[3] = c[2] + 1; c[3] <= 51; ++c[3])
          for (c[4] = c[3] + 1; c[4] <= 52; ++c[4]) f(static_cast<const int*>(c));
}
inline constexpr long kEveryHand = 2598960;

// The C run-time's 15-bit generator or a stand-in for it: 0 to 32767.
using Rand15 = std::function<int()>;

// count (0 to 52) distinct cards of one deck into out, each drawn from the cards left with
// k = 1 + r * left / 32768 and moved behind them.
void DealCards(int count, int* out, const Rand15& rand15);
// The free rounds' deal: the platform's generator seeded with the milliseconds clock.
void ShuffleAndDeal(int count, int* out);

}  // namespace casino::poker
