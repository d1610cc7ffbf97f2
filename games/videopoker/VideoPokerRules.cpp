/*
 * Rates five-card hands and runs the deck of a free hand. A hand's code indexes both pay tables,
 * so tables and codes must keep one order. Deal and Draw each start from a refilled deck; Draw
 * learns what was dealt from the cards passed in, so the deck need not survive between the two.
 */
#include "games/videopoker/VideoPokerRules.h"

#include <algorithm>

#include "platform/base/Random.h"
#include "platform/base/Time.h"

namespace casino::videopoker {

using poker::HandClass;

// These multipliers are all multiples of a quarter and exact in binary, so the truncation in
// FreeWinCents loses nothing.
const double VideoPokerPayTable[kHandCodes] = {0.25, 0.5, 0.75, 1.0, 1.5, 2.25, 6.25, 12.5, 62.5};
const int CoinsPerCoin[kHandCodes] = {1, 2, 3, 4, 6, 9, 25, 50, 250};

namespace {
// A pair of queens gives 0, a pair of tens -1. From two pair up the code is the class number less
// one, so it depends on the order of HandClass.
int CodeOf(const int* cards) {
  poker::HandShape s = poker::ShapeOf(cards);
  if (s.hand == HandClass::HighCard) return -1;
  if (s.hand == HandClass::Pair) return s.high >= poker::kJack ? 0 : -1;
  return int(s.hand) - 1;
}
}  // namespace

double EvaluateVideoPokerHand(const int* cards, int base, int* code) {
  int c = CodeOf(cards);
  if (code) *code = c;
  return c < 0 ? 0.0 : base * VideoPokerPayTable[c];
}

int CoinsPaid(int code, int coins) { return code < 0 || code >= kHandCodes ? 0 : coins * CoinsPerCoin[code]; }

long long FreeWinCents(const int* cards, int coins, int coinValueCents, int* code) {
  int c = CodeOf(cards);
  if (code) *code = c;
  if (c < 0) return 0;
  // Quarters times the multiplier in quarter-cents (25 × multiplier is a whole number of cents).
  long long quarters = static_cast<long long>(coins) * coinValueCents / 25;
  // Two quarters on three of a kind: 2 × 0.75 × 100 = 150 cents, six coins.
  return static_cast<long long>(quarters * VideoPokerPayTable[c] * 100);
}

void FreeDeck::Fill() {
  for (int n = 0; n <= poker::kDeckCards; ++n) deck_[n] = n;
}

void FreeDeck::DrawFromDeck(int count, int n, int* out, const poker::Rand15& rand15) {
  n = std::clamp(n, 0, poker::kDeckCards);
  count = std::clamp(count, 0, n);
  for (int i = 0; i < count; ++i) {
    int left = n - i;
    double u = (rand15() & platform::base::kRandMax) / double(platform::base::kRandMax);
    int k = std::min(1 + int(u * left), left);  // rand's maximum would name the place after the last
    // The drawn card changes places with the last one in reach, so the next turn, with left one
    // smaller, cannot draw it again.
    out[i] = deck_[k];
    deck_[k] = deck_[left];
    deck_[left] = out[i];
  }
}

void FreeDeck::Deal(int* cards, const poker::Rand15& rand15) {
  Fill();
  DrawFromDeck(5, poker::kDeckCards, cards, rand15);
}

// The whole hand is checked before anything changes. The search below also relies on this: a card
// missing from the deck would give a pointer past its end.
bool FreeDeck::Draw(int* cards, const bool* held, const poker::Rand15& rand15) {
  for (int j = 0; j < 5; ++j) {
    if (!poker::IsPokerCard(cards[j])) return false;
    for (int i = 0; i < j; ++i)
      if (cards[i] == cards[j]) return false;
  }
  Fill();
  // The five cards go to places 52 down to 48. Each is searched by value, since an earlier swap
  // may have moved it. Discarded cards are parked too and cannot come back.
  for (int j = 0; j < 5; ++j) {
    int top = poker::kDeckCards - j;
    int* at = std::find(deck_ + 1, deck_ + poker::kDeckCards + 1, cards[j]);
    std::swap(*at, deck_[top]);
  }
  int wanted = 0;
  for (int j = 0; j < 5; ++j) wanted += !held[j];
  int fresh[5];
  DrawFromDeck(wanted, poker::kDeckCards - 5, fresh, rand15);
  for (int j = 0, next = 0; j < 5; ++j)
    if (!held[j]) cards[j] = fresh[next++];
  return true;
}

// Seeds once, at this call; the returned function only takes the next number.
poker::Rand15 SeededFreeRand() {
  platform::base::srand(timeGetTime());
  return [] { return platform::base::rand(); };
}

}  // namespace casino::videopoker
