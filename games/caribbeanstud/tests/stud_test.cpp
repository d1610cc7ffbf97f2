// Caribbean stud's codes with their high cards, the dealer's qualification and the free round.
#include <gtest/gtest.h>

#include <string>

#include "games/caribbeanstud/StudRules.h"
#include "games/poker/tests/PokerCards.h"

using namespace casino::stud;
using casino::poker::kAce;
using casino::poker::test::Hand;

TEST(StudRules, CodesHighCardsAndNames) {
  struct { const char* hand; int code, high; const char* name; int odds; } cases[] = {
      {"Ac Kd Qh 7s 3c", 0, kAce, "HIGHEST CARD", 1},
      {"Ac Qd Jh 7s 3c", -1, kAce, "HIGHEST CARD", -1},  // no ace-king: shown as code 0
      {"Kc Qd Jh 9s 7c", -1, 11, "HIGHEST CARD", -1},
      {"Ac 2d 3h 4s 5c", -1, kAce, "HIGHEST CARD", -1},  // ace to five is no straight
      {"2c 2d 7h 9s Kc", 1, 0, "PAIR", 1},
      {"Qc Qd Jh Js 3c", 2, 10, "2 PAIRS", 2},
      {"7c 7d 7h As Kc", 3, 5, "3 OF A KIND", 3},
      {"Tc Jd Qh Ks Ac", 4, kAce, "STRAIGHT", 4},
      {"2c 7c 9c Jc Kc", 5, 11, "FLUSH", 5},
      {"2c 2d 2h Ac Ad", 6, 0, "FULL HOUSE", 7},  // the three decides, not the ace
      {"Kc Kd Kh Qc Qd", 6, 11, "FULL HOUSE", 7},
      {"5c 5d 5h 5s Ac", 7, 3, "4 OF A KIND", 20},
      {"9s Ts Js Qs Ks", 8, 11, "STRAIGHT FLUSH", 50},
      {"Th Jh Qh Kh Ah", 9, 0, "ROYAL FLUSH", 100},
  };
  for (const auto& c : cases) {
    auto h = Hand(c.hand);
    int high = -9;
    ASSERT_EQ(EvaluateStudHand(h.data(), &high), c.code) << c.hand;
    EXPECT_EQ(high, c.high) << c.hand;
    EXPECT_EQ(std::string(HandName(c.code)), c.name) << c.hand;
    EXPECT_EQ(Qualifies(c.code), c.code >= 0) << c.hand;
    if (c.code >= 0) EXPECT_EQ(StudPayTable[c.code], c.odds) << c.hand;
  }
}

TEST(StudRules, DealerQualifiesOnAceKingOrBetterOverEveryHand) {
  long below = 0, aceKing = 0;
  casino::poker::ForEveryHand([&](const int* c) {
    int code = EvaluateStudHand(c, nullptr);
    below += code == -1;
    aceKing += code == 0;
  });
  // 164 sets of three ranks below the king (not Q J T) with the ace and king, 1,020 suitings each.
  EXPECT_EQ(aceKing, 164 * 1020);
  EXPECT_EQ(below, 1303560 - 164 * 1020);
}

TEST(StudRules, FreeRoundReturns) {
  const int none = -1;
  struct { int dealer, dealerHigh, player, playerHigh, share, ante, payout, award; } cases[] = {
      {-1, 7, 0, kAce, 0, 10, 40, 0},          // dealer out: ante even money, play bet back
      {-1, 7, 9, 0, 0, 10, 40, 0},             // whatever the player holds
      {-1, 7, 5, 11, 10000, 10, 90, 50},       // with the side bet and a flush
      {2, 9, 2, 10, 0, 5, 40, 0},              // queens up beat jacks up: 2 x 5 x 2 + 20
      {1, 4, 1, 4, 0, 5, 15, 0},               // same pair: push, whatever the kickers
      {1, 4, 1, 3, 0, 5, 0, 0},                // lower pair: ante and play lost
      {3, 2, 1, kAce, 0, 5, 0, 0},
      {0, kAce, none, kAce, 0, 5, 0, 0},       // the player's ace-queen loses to ace-king
      {0, kAce, 0, kAce, 0, 5, 15, 0},         // two ace-kings: push
      {0, kAce, 1, 0, 0, 5, 30, 0},            // even money on the play bet
      {0, kAce, 9, 0, 0, 5, 1020, 0},          // royal without the side bet: 100 to 1
      {0, kAce, 8, 6, 10000, 5, 1520, 1000},   // straight flush: a tenth of the share
      {0, kAce, 9, 0, 10000, 5, 11020, 10000}, // royal: the whole share
      {3, 5, 6, 2, 10000, 5, 190, 100},        // full house beats three of a kind
      {6, 4, 7, 0, 10000, 5, 720, 500},
      {6, 11, 2, 3, 10000, 5, 0, 0},           // two pairs win no award
      {6, 11, 12, 3, 10000, 5, 0, 0},          // no such code: nothing won
  };
  for (const auto& c : cases) {
    int award = -7;
    EXPECT_EQ(FreeGamePayout(c.dealer, &c.dealerHigh, c.player, &c.playerHigh, c.share, c.ante, &award), c.payout)
        << c.dealer << " vs " << c.player;
    EXPECT_EQ(award, c.award) << c.dealer << " vs " << c.player;
  }
}

TEST(StudRules, JackpotShareAndAwards) {
  EXPECT_EQ(JackpotShare(1000000, 1), 10000);
  EXPECT_EQ(JackpotShare(1000000, -1), 10000);  // free side bet
  EXPECT_EQ(JackpotShare(1415926, 1), 14159);   // cents dropped
  EXPECT_EQ(JackpotShare(1415926, 0), 0);
  EXPECT_EQ(JackpotShare(2000000000, 5), 100000000);  // no overflow on the way
  struct { int player, share, award; } cases[] = {
      {-1, 10000, 0}, {1, 10000, 0}, {4, 10000, 0}, {5, 10000, 50}, {6, 10000, 100}, {7, 10000, 500},
      {8, 10000, 1000}, {8, 14159, 1415}, {9, 14159, 14159}, {5, 0, 0}, {9, 0, 0},
  };
  for (auto c : cases) EXPECT_EQ(JackpotAward(c.player, c.share), c.award) << c.player << " " << c.share;
}
