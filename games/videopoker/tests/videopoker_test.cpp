// Jacks or better: the codes, the 9/6 pay for one to five coins and the free deck.
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "games/poker/tests/PokerCards.h"
#include "games/videopoker/VideoPokerRules.h"
#include "platform/base/Random.h"

using namespace casino::videopoker;
using casino::poker::test::Card;
using casino::poker::test::Hand;

TEST(VideoPokerRules, CodesAndPayForOneToFiveCoins) {
  struct { const char* hand; int code; int coins1; } cases[] = {
      {"Ac 2d 3h 4s 5c", -1, 0},  // ace to five is no straight
      {"Ac 2c 3c 4c 5c", 4, 6},   // ... and suited only a flush
      {"Th Jh Qh Kh Ah", 8, 250},
      {"9s Ts Js Qs Ks", 7, 50},
      {"Tc Jd Qh Ks Ac", 3, 4},
      {"5c 5d 5h 5s Ac", 6, 25},
      {"5c 5d 8h 8s 8c", 5, 9},  // the pair below the three
      {"5c 5d 5h 8s 8c", 5, 9},  // and above
      {"2c 7c 9c Jc Kc", 4, 6},
      {"2c 2d 2h 9s Kc", 2, 3},
      {"2c 2d 3h 3s Kc", 1, 2},
      {"Jc Jd 2h 5s 9c", 0, 1},
      {"Ac Ad 2h 5s 9c", 0, 1},
      {"Tc Td 2h 5s Kc", -1, 0},  // a pair of tens pays nothing
      {"Ac Kd Qh Js 9c", -1, 0},
  };
  for (const auto& c : cases) {
    auto h = Hand(c.hand);
    int code = -9;
    double perQuarter = EvaluateVideoPokerHand(h.data(), 1, &code);
    ASSERT_EQ(code, c.code) << c.hand;
    EXPECT_DOUBLE_EQ(perQuarter * 4, c.coins1) << c.hand;
    for (int coins = 1; coins <= 5; ++coins) {
      EXPECT_EQ(CoinsPaid(code, coins), coins * c.coins1) << c.hand;  // no bonus for the fifth coin
      EXPECT_DOUBLE_EQ(EvaluateVideoPokerHand(h.data(), coins, nullptr), coins * c.coins1 / 4.0) << c.hand;
    }
  }
  EXPECT_EQ(CoinsPaid(9, 5), 0);
}

TEST(VideoPokerRules, FreeWinsInCents) {
  struct { const char* hand; int coins, coinValue; long long cents; } cases[] = {
      {"5c 5d 8h 8s 8c", 1, 100, 900},     // one $1 coin: 9 coins
      {"Th Jh Qh Kh Ah", 5, 25, 31250},    // five quarters on a royal (the control caps free wins)
      {"Jc Jd 2h 5s 9c", 1, 25, 25},
      {"2c 2d 3h 3s Kc", 3, 500, 3000},
      {"Tc Td 2h 5s Kc", 5, 500, 0},
      {"Th Jh Qh Kh Ah", 2000000000, 500, 2000000000LL * 20 * 6250},  // no overflow
  };
  for (const auto& c : cases) {
    auto h = Hand(c.hand);
    EXPECT_EQ(FreeWinCents(h.data(), c.coins, c.coinValue, nullptr), c.cents) << c.hand;
  }
}

TEST(VideoPokerDeck, DrawsNeverRepeatAPlaceNorLeaveTheRange) {
  struct { int r; std::vector<int> cards; } cases[] = {
      {0, {1, 52, 51, 50, 49}},
      {32767, {52, 51, 50, 49, 48}},  // the maximum names the last place, not the one after it
      {16383, {26, 52, 25, 50, 24}},
  };
  for (const auto& c : cases) {
    FreeDeck deck;
    int out[5];
    deck.Deal(out, [&] { return c.r; });
    EXPECT_EQ(std::vector<int>(out, out + 5), c.cards) << c.r;
  }
  for (unsigned seed = 1; seed <= 200; ++seed) {
    platform::base::srand(seed);
    FreeDeck deck;
    int out[52];
    deck.DrawFromDeck(52, 52, out, [] { return platform::base::rand(); });
    ASSERT_EQ(std::set<int>(out, out + 52).size(), 52u);
    int few[10];
    deck.Fill();
    deck.DrawFromDeck(10, 12, few, [] { return platform::base::rand(); });
    for (int x : few) ASSERT_TRUE(x >= 1 && x <= 12);
    ASSERT_EQ(std::set<int>(few, few + 10).size(), 10u);
  }
}

TEST(VideoPokerDeck, TheDrawKeepsHeldCardsAndNeverDealsTheHandAgain) {
  for (unsigned seed = 1; seed <= 300; ++seed) {
    platform::base::srand(seed);
    auto rand15 = [] { return platform::base::rand(); };
    FreeDeck deck;
    int cards[5];
    deck.Deal(cards, rand15);
    cards[1] = 52;  // card 52 held in the second place
    if (cards[0] == 52 || cards[2] == 52 || cards[3] == 52 || cards[4] == 52) continue;
    int before[5];
    std::copy(cards, cards + 5, before);
    bool held[5] = {false, true, false, seed % 2 == 0, false};
    ASSERT_TRUE(deck.Draw(cards, held, rand15));
    std::set<int> all(cards, cards + 5);
    ASSERT_EQ(all.size(), 5u);
    for (int j = 0; j < 5; ++j) {
      if (held[j]) {
        EXPECT_EQ(cards[j], before[j]);
      } else {
        for (int b : before) ASSERT_NE(cards[j], b) << "a card of the hand came back";
      }
    }
  }
}

TEST(VideoPokerDeck, TheDrawRefusesAHandThatIsNotFiveCards) {
  FreeDeck deck;
  bool held[5] = {};
  auto rand15 = [] { return 0; };
  int repeated[5] = {Card("Ac"), Card("Ac"), Card("2d"), Card("3d"), Card("4d")};
  int outside[5] = {0, 1, 2, 3, 4};
  int beyond[5] = {53, 1, 2, 3, 4};
  for (int* cards : {repeated, outside, beyond}) {
    int before[5];
    std::copy(cards, cards + 5, before);
    EXPECT_FALSE(deck.Draw(cards, held, rand15));
    EXPECT_TRUE(std::equal(cards, cards + 5, before));
  }
  int fine[5] = {1, 2, 3, 4, 5};
  EXPECT_TRUE(deck.Draw(fine, held, rand15));
  // Nothing held, r always 0: place 1 (card 52, moved there by the hand's first card), 47, 46...
  EXPECT_EQ(std::vector<int>(fine, fine + 5), (std::vector<int>{52, 47, 46, 45, 44}));
}
