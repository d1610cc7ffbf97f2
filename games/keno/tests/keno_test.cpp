// Keno's bet types, pay tables, free payout and free draw.
#include <gtest/gtest.h>

#include <string>

#include "games/keno/KenoRules.h"
#include "platform/base/Random.h"

using namespace casino::keno;

TEST(KenoRules, BetTypesAllowedByTheMarks) {
  // Per number of marks 0 to 16: which of Bet, Bet Against, Catch All, High Roller, Top/Bottom.
  const char* allowed[17] = {"....T", "B..H.", "B.CH.", "B.CH.", "B.CH.", "B.CH.", "B.CH.", "B.CH.", "BA.H.",
                             "BA.H.", "BA.H.", "BA.H.", "BA.H.", "BA.H.", "BA.H.", "BA.H.", "....."};
  // The order must follow the columns of the strings above, which is not that of the request
  // codes. The check asks just whether column b is a dot, so with 8 marks "BA.H." allows Bet, Bet
  // Against and High Roller.
  const int ids[5] = {kBet, kBetAgainst, kCatchAll, kHighRoller, kTopBottom};
  for (int marks = 0; marks <= 16; ++marks)
    for (int b = 0; b < 5; ++b)
      EXPECT_EQ(BetTypeAllowed(ids[b], marks), allowed[marks][b] != '.') << ids[b] << " with " << marks;
  EXPECT_FALSE(BetTypeAllowed(1048, 3));
  struct { int id, code; char key; } codes[] = {
      {kBet, 1, 'B'}, {kHighRoller, 2, 'H'}, {kBetAgainst, 3, 'A'}, {kCatchAll, 4, 'C'}, {kTopBottom, 5, 'T'}};
  for (auto c : codes) {
    EXPECT_EQ(RequestCode(c.id), c.code);
    EXPECT_EQ(FindBetType(c.id)->key, c.key);
  }
  // An unknown id gives 0, a code none of the five bet types uses; the lookup gives null, which a
  // caller has to test for before reading the key.
  EXPECT_EQ(RequestCode(0), 0);
  EXPECT_EQ(FindBetType(1042), nullptr);
}

TEST(KenoRules, MultipliersOfEachTable) {
  // m is in hundredths of the stake: 275 returns 2.75 times the bet, 100 the bet itself. Counts
  // outside a bet type's range, such as Bet Against on 7 marks or Bet on -1, must give 0.
  struct { int bet, spots, catches, top, bottom, m; } cases[] = {
      {kBet, 1, 1, 0, 0, 275},       {kBet, 1, 0, 0, 0, 0},          {kBet, 2, 1, 0, 0, 100},
      {kBet, 6, 6, 0, 0, 149900},    {kBet, 10, 10, 0, 0, 1750000},  {kBet, 15, 15, 0, 0, 3000000},
      {kBet, 15, 5, 0, 0, 0},        {kBet, 9, 4, 0, 0, 200},        {kBet, 16, 1, 0, 0, 0},
      {kHighRoller, 1, 1, 0, 0, 280}, {kHighRoller, 2, 1, 0, 0, 0},  {kHighRoller, 2, 2, 0, 0, 1120},
      {kHighRoller, 15, 15, 0, 0, 3200000}, {kHighRoller, 11, 10, 0, 0, 120000},
      {kBetAgainst, 10, 0, 0, 0, 1400}, {kBetAgainst, 10, 1, 0, 0, 0}, {kBetAgainst, 7, 0, 0, 0, 0},
      {kBetAgainst, 15, 0, 0, 0, 8000},
      {kCatchAll, 4, 4, 0, 0, 24000},  {kCatchAll, 4, 3, 0, 0, 0},   {kCatchAll, 7, 7, 0, 0, 2800000},
      {kCatchAll, 8, 8, 0, 0, 0},
      {kTopBottom, 0, 0, 10, 10, 0},   {kTopBottom, 0, 0, 7, 13, 100}, {kTopBottom, 0, 0, 20, 0, 1000000},
      {kTopBottom, 0, 0, 3, 17, 20000},
      {1048, 1, 1, 0, 0, 0},           {kBet, -1, 0, 0, 0, 0},         {kCatchAll, 40, 40, 0, 0, 0},
  };
  for (auto c : cases)
    EXPECT_EQ(Multiplier(c.bet, c.spots, c.catches, c.top, c.bottom), c.m)
        << c.bet << " " << c.spots << "/" << c.catches << " " << c.top << ":" << c.bottom;
}

TEST(KenoRules, FreeReturnsInCents) {
  // A negative stake is free chips and pays by its size: 25 cents at 275 hundredths is 6875 / 100,
  // cut to 68. In the 9000000000000 row the stake times 3000000 is 2.7e19, more than a 64-bit long
  // long holds, so a plain integer product would overflow before the cap could apply.
  struct { int bet, spots, catches, top, bottom; long long stake, ret; } cases[] = {
      {kBet, 1, 1, 0, 0, -100, 275},       // 11 free chips of 25 cents
      {kBet, 2, 1, 0, 0, -100, 100},       // the stake back
      {kBet, 2, 0, 0, 0, -100, 0},
      {kBet, 1, 1, 0, 0, -25, 68},         // 68.75 truncated
      {kBetAgainst, 10, 0, 0, 0, -100, 1400},
      {kCatchAll, 4, 4, 0, 0, -100, 24000},
      {kTopBottom, 0, 0, 7, 13, -300, 300},
      {kTopBottom, 0, 0, 0, 20, -100, 1000000},
      {kTopBottom, 0, 0, 0, 20, -500, 5000000},     // 10,000 times, capped
      {kBet, 15, 15, 0, 0, -9000000000000LL, 5000000},  // capped before it is made whole cents
      {kBet, 1, 1, 0, 0, 200, 550},
  };
  for (auto c : cases)
    EXPECT_EQ(FreeGamePayout(c.bet, c.spots, c.catches, c.top, c.bottom, c.stake), c.ret) << c.stake;
}

TEST(KenoRules, FreeDrawsTwentyDistinctNumbers) {
  for (unsigned seed = 1; seed <= 500; ++seed) {
    platform::base::srand(seed);
    // The flags start uninitialised, so the draw has to clear them itself or the count goes wrong.
    bool drawn[kNumbers];
    FreeGameDraw(drawn, [] { return platform::base::rand(); });
    int n = 0;
    for (bool d : drawn) n += d;
    ASSERT_EQ(n, kDrawnBalls) << seed;
  }
  bool drawn[kNumbers];
  // Retrying on a taken flag would loop for ever here, so the draw must move on to another flag by
  // itself. That drawn[7], the number 8, is set shows the generator's value serving as an index
  // from 0.
  FreeGameDraw(drawn, [] { return 7; });  // a generator stuck on one number still ends
  int n = 0;
  for (bool d : drawn) n += d;
  EXPECT_EQ(n, kDrawnBalls);
  EXPECT_TRUE(drawn[7]);
}
