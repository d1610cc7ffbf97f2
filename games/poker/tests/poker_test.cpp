// The shape of five-card hands and the deal of one deck.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

#include "games/poker/PokerHand.h"
#include "games/poker/tests/PokerCards.h"
#include "platform/base/Random.h"

using namespace casino::poker;
using casino::poker::ForEveryHand;
using casino::poker::test::Hand;

TEST(PokerHand, CardNumbering) {
  struct { int n, rank, suit, row; } cases[] = {
      {1, 0, 0, 2},    // the two of the first suit, drawn from blackjack's two
      {9, 8, 0, 10},   // ten
      {12, 11, 0, 13}, // king
      {13, 12, 0, 1},  // the ace uses the ace's picture
      {14, 0, 1, 15}, {26, 12, 1, 14}, {52, 12, 3, 40}, {40, 0, 3, 41},
  };
  for (auto c : cases) {
    EXPECT_EQ(CardRank(c.n), c.rank) << c.n;
    EXPECT_EQ(CardSuit(c.n), c.suit) << c.n;
    EXPECT_EQ(CardPictureRow(c.n), c.row) << c.n;
    EXPECT_EQ(PokerCard(c.rank, c.suit), c.n);
  }
}

TEST(PokerHand, ShapesWithTheirDecidingRanks) {
  struct { const char* hand; HandClass cls; int high, second; } cases[] = {
      {"Th Jh Qh Kh Ah", HandClass::RoyalFlush, 0, 0},
      {"Ah Kh Th Qh Jh", HandClass::RoyalFlush, 0, 0},
      {"9s Ts Js Qs Ks", HandClass::StraightFlush, kKing, 0},
      {"2d 3d 4d 5d 6d", HandClass::StraightFlush, 4, 0},
      {"Ac 2c 3c 4c 5c", HandClass::Flush, kAce, 0},      // the ace counts high only
      {"Ac 2d 3c 4h 5s", HandClass::HighCard, kAce, 3},
      {"Tc Jd Qh Ks Ac", HandClass::Straight, kAce, 0},
      {"6c 2d 3h 4s 5c", HandClass::Straight, 4, 0},
      {"Kc Ad 2h 3s 4c", HandClass::HighCard, kAce, kKing},  // no wrap-around
      {"5c 5d 5h 5s Ac", HandClass::FourOfAKind, 3, 0},
      {"Ac 2d 2h 2s 2c", HandClass::FourOfAKind, 0, 0},
      {"Ac Ad Ah Kc Kd", HandClass::FullHouse, kAce, 0},
      {"5c 5d 8h 8s 8c", HandClass::FullHouse, 6, 0},
      {"2c 2d 2h Ac Ad", HandClass::FullHouse, 0, 0},      // decided by the three, not the ace
      {"2c 7c 9c Jc Kc", HandClass::Flush, kKing, 0},
      {"2c 2d 2h 9s Kc", HandClass::ThreeOfAKind, 0, 0},
      {"2c 2d 3h 3s Kc", HandClass::TwoPairs, 1, 0},
      {"Qc Qd Jh Js 3c", HandClass::TwoPairs, kQueen, 0},
      {"Tc Td 2h 5s Kc", HandClass::Pair, kTen, 0},
      {"9c 9d Ah 5s Kc", HandClass::Pair, 7, 0},
      {"Ac Kd Qh 7s 3c", HandClass::HighCard, kAce, kKing},
      {"Ac Qd Jh 7s 3c", HandClass::HighCard, kAce, kQueen},
      {"2c 3d 4h 5s 7c", HandClass::HighCard, 5, 3},
  };
  for (const auto& c : cases) {
    auto h = Hand(c.hand);
    std::sort(h.begin(), h.end());
    do {  // every order of the same cards
      HandShape s = ShapeOf(h.data());
      ASSERT_EQ(s.hand, c.cls) << c.hand;
      ASSERT_EQ(s.high, c.high) << c.hand;
      if (c.cls == HandClass::HighCard) ASSERT_EQ(s.second, c.second) << c.hand;
    } while (std::next_permutation(h.begin(), h.end()));
  }
}

// Every hand of the deck: the known counts, with ace-to-five counted as no straight
// (1,020 more high cards, 4 more flushes and 4 fewer straight flushes than when it counts).
TEST(PokerHand, EveryHandOfTheDeckCounted) {
  std::map<HandClass, int> counts;
  ForEveryHand([&](const int* c) { ++counts[ShapeOf(c).hand]; });
  std::map<HandClass, int> expected = {
      {HandClass::HighCard, 1303560}, {HandClass::Pair, 1098240},   {HandClass::TwoPairs, 123552},
      {HandClass::ThreeOfAKind, 54912}, {HandClass::Straight, 9180}, {HandClass::Flush, 5112},
      {HandClass::FullHouse, 3744},   {HandClass::FourOfAKind, 624}, {HandClass::StraightFlush, 32},
      {HandClass::RoyalFlush, 4}};
  EXPECT_EQ(counts, expected);
}

TEST(PokerHand, NumbersOutsideTheDeckReadNothingOutside) {
  int cards[5] = {0, -1, 53, 1000, -2147483647 - 1};
  (void)ShapeOf(cards);  // no crash, no read outside the tables (sanitizers)
}

TEST(PokerDeal, DrawsByTheGeneratorsArithmetic) {
  struct { int r; std::vector<int> first; } cases[] = {
      {0, {1, 52, 51, 50}},          // always the first place, refilled from the end
      {32767, {52, 51, 50, 49}},     // always the last card left
      {16384, {27, 26, 51, 25}},
  };
  for (const auto& c : cases) {
    int out[4];
    DealCards(4, out, [&] { return c.r; });
    EXPECT_EQ(std::vector<int>(out, out + 4), c.first) << c.r;
  }
}

TEST(PokerDeal, AlwaysDistinctCardsOfOneDeck) {
  for (unsigned seed = 1; seed <= 300; ++seed) {
    platform::base::srand(seed);
    int out[52];
    DealCards(52, out, [] { return platform::base::rand(); });
    std::set<int> seen(out, out + 52);
    ASSERT_EQ(seen.size(), 52u) << seed;
    ASSERT_EQ(*seen.begin(), 1);
    ASSERT_EQ(*seen.rbegin(), 52);
  }
  for (int i = 0; i < 100; ++i) {
    int out[10];
    ShuffleAndDeal(10, out);
    std::set<int> seen(out, out + 10);
    ASSERT_EQ(seen.size(), 10u);
    ASSERT_TRUE(IsPokerCard(*seen.begin()) && IsPokerCard(*seen.rbegin()));
  }
  int none[1] = {-5};
  DealCards(0, none, [] { return 0; });
  EXPECT_EQ(none[0], -5);
}
