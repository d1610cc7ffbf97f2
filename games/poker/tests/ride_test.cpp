// Let It Ride's hand codes, names, pay tables and free-round settlement.
#include <gtest/gtest.h>

#include <string>

#include "games/poker/RideRules.h"
#include "games/poker/tests/PokerCards.h"

using namespace casino::ride;
using casino::poker::ForEveryHand;
using casino::poker::test::Hand;

TEST(RideRules, EveryCodeWithItsNameAndOdds) {
  struct { const char* hand; int code; const char* name; int odds, bonus; } cases[] = {
      {"Ac 2d 3c 4h 5s", 0, "", 0, 0},  // ace to five is no straight
      {"9c 9d Ah 5s Kc", 0, "", 0, 0},
      {"2c 3d 4h 5s 7c", 0, "", 0, 0},
      {"Tc Td 2h 5s Kc", 1, "PAIR", 1, 0},
      {"Ac Ad 2h 5s Kc", 1, "PAIR", 1, 0},
      {"2c 2d 3h 3s Kc", 2, "2 PAIRS", 2, 0},
      {"2c 2d 2h 9s Kc", 3, "3 OF A KIND", 3, 0},
      {"Tc Jd Qh Ks Ac", 4, "STRAIGHT", 5, 20},
      {"Ac 2c 3c 4c 5c", 5, "FLUSH", 8, 50},
      {"Ac Ad Ah Kc Kd", 6, "FULL HOUSE", 11, 75},
      {"5c 5d 5h 5s Ac", 7, "4 OF A KIND", 50, 200},
      {"9s Ts Js Qs Ks", 8, "STRAIGHT FLUSH", 200, 2000},
      {"Th Jh Qh Kh Ah", 9, "ROYAL FLUSH", 1000, 10000},
  };
  for (const auto& c : cases) {
    auto h = Hand(c.hand);
    int code = EvaluatePokerHand(h.data());
    ASSERT_EQ(code, c.code) << c.hand;
    EXPECT_EQ(std::string(HandNames[code]), c.name);
    EXPECT_EQ(RidePayTable[code], c.odds);
    EXPECT_EQ(SideBetBonusTable[code], c.bonus);
  }
}

TEST(RideRules, CodesOverEveryHand) {
  int counts[kHandCodes] = {};
  ForEveryHand([&](const int* c) { ++counts[EvaluatePokerHand(c)]; });
  // Pairs of twos to nines join the losing hands: 8 of the 13 pair ranks.
  const int expected[kHandCodes] = {1303560 + 675840, 422400, 123552, 54912, 9180, 5112, 3744, 624, 32, 4};
  for (int k = 0; k < kHandCodes; ++k) EXPECT_EQ(counts[k], expected[k]) << k;
}

TEST(RideRules, FreeRoundReturns) {
  struct { int hand, sideBet, total, payout, bonus; } cases[] = {
      {5, 1, 15, 185, 50},     // 9 x 15 + 50
      {5, 0, 15, 135, 0},
      {5, -1, 15, 185, 50},    // a free side bet is negative
      {3, 1, 15, 60, 0},       // no bonus below a straight
      {1, 1, 5, 10, 0},        // one bet left: even money
      {4, 1, 10, 80, 20},
      {6, 1, 30, 435, 75},
      {7, 1, 3, 353, 200},
      {8, 1, 3, 2603, 2000},
      {9, 1, 300, 310300, 10000},
      {9, 0, 300, 300300, 0},
  };
  for (const auto& c : cases) {
    int bonus = -7;
    EXPECT_EQ(FreeGamePayout(c.hand, c.sideBet, c.total, &bonus), c.payout) << c.hand;
    EXPECT_EQ(bonus, c.bonus) << c.hand;
  }
  int untouched = -7;
  EXPECT_EQ(FreeGamePayout(0, 1, 15, &untouched), 0);
  EXPECT_EQ(untouched, -7);
  EXPECT_EQ(FreeGamePayout(10, 1, 15, &untouched), 0);  // no such code: nothing paid
  EXPECT_EQ(FreeGamePayout(-1, 1, 15, &untouched), 0);
}
