// The spin as the control runs it: the "pull" query for each machine, coin kind and bet, the
// judge of the server's replies, the three reels stopping in turn, and the machine types the
// control knows.
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "games/framework/RoundWorker.h"
#include "games/slots/SlotsSpin.h"

using namespace casino::slots;
namespace fw = casino::framework;

TEST(SlotsSpin, PullQueryForEachMachineKindAndBet) {
  struct Case {
    int machine, kind, bet;
    const char* query;
  } cases[] = {
      {2, 1, 3, "pull&sConn=C7&iAmount=3.00&iType=10"},
      {2, 2, 3, "pull&sConn=C7&iAmount=15.00&iType=11"},
      {0, 0, 1, "pull&sConn=C7&iAmount=0.25&iType=0"},
      {0, 0, 3, "pull&sConn=C7&iAmount=0.75&iType=0"},
      {0, 2, 2, "pull&sConn=C7&iAmount=10.00&iType=3"},
      {1, 0, 2, "pull&sConn=C7&iAmount=0.50&iType=4"},
      {1, 1, 1, "pull&sConn=C7&iAmount=1.00&iType=6"},
      // Nothing the control never sends: another machine, kind or bet.
      {3, 0, 1, ""},
      {-1, 0, 1, ""},
      {0, 3, 1, ""},
      {0, -1, 1, ""},
      {0, 0, 0, ""},
      {0, 0, 4, ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(PullQuery("C7", c.machine, c.kind, c.bet), c.query) << c.machine << " " << c.kind << " " << c.bet;
  EXPECT_EQ(CoinCode(0), 0);
  EXPECT_EQ(CoinCode(1), 2);
  EXPECT_EQ(CoinCode(2), 3);
}

TEST(SlotsSpin, JudgesTheReplyAndPaysCoinsTimesTheCoinValue) {
  struct Case {
    const char* reply;  // null: no reply
    int machine, bet, coinValue;
    int status;
    int reels[3];
    long long cents;
  } cases[] = {
      {"iOk=1|iReel1=0|iReel2=6|iReel3=5|iDbalance=0|", 0, 1, 25, fw::kResultGood, {0, 6, 5}, 0},
      {"iOk=1|iReel1=1|iReel2=1|iReel3=1|iDbalance=600|", 0, 3, 500, fw::kResultGood, {1, 1, 1}, 300000},
      // The biggest win there is: machine 2's top line for three $5 coins.
      {"iOk=1|iReel1=0|iReel2=0|iReel3=0|iDbalance=15000|", 2, 3, 500, fw::kResultGood, {0, 0, 0}, 7500000},
      {nullptr, 0, 1, 25, fw::kResultNoReply, {6, 6, 6}, 0},
      {"sMsg=Your session has ended.|", 0, 1, 25, fw::kResultNoReply, {6, 6, 6}, 0},
      {"iOk=0|sMsg=Not enough money.|", 0, 1, 25, fw::kResultRefused, {6, 6, 6}, 0},
      {"iOk=1|iReel1=1|iReel2=7|iReel3=1|iDbalance=0|", 0, 1, 25, fw::kResultUnusable, {1, 6, 6}, 0},
      {"iOk=1|iReel1=-1|iReel2=1|iReel3=1|iDbalance=0|", 0, 1, 25, fw::kResultUnusable, {6, 6, 6}, 0},
      {"iOk=1|iReel1=1|iReel2=1|iReel3=1|", 0, 1, 25, fw::kResultUnusable, {1, 1, 1}, 0},
      {"iOk=1|iReel1=1|iReel2=1|iReel3=1|iDbalance=-5|", 0, 1, 25, fw::kResultUnusable, {1, 1, 1}, 0},
      {"iOk=1|iReel2=1|iReel3=1|iDbalance=0|", 0, 1, 25, fw::kResultUnusable, {6, 6, 6}, 0},
      // More than the machine's top line for the bet, up to what would overflow a 32-bit product.
      {"iOk=1|iReel1=0|iReel2=0|iReel3=0|iDbalance=801|", 0, 1, 25, fw::kResultUnusable, {0, 0, 0}, 0},
      {"iOk=1|iReel1=0|iReel2=0|iReel3=0|iDbalance=2147483647|", 2, 3, 500, fw::kResultUnusable, {0, 0, 0}, 0},
      {"iOk=1|iReel1=0|iReel2=0|iReel3=0|iDbalance=99999999999|", 2, 3, 500, fw::kResultUnusable, {0, 0, 0}, 0},
  };
  for (const Case& c : cases) {
    const Pulled p = JudgePull(c.reply ? std::optional<std::string>(c.reply) : std::nullopt, c.machine, c.bet, c.coinValue);
    const std::string label = c.reply ? c.reply : "(no reply)";
    EXPECT_EQ(p.status, c.status) << label;
    EXPECT_EQ(p.winCents, c.cents) << label;
    if (c.status == fw::kResultGood)
      for (int i = 0; i < 3; ++i) EXPECT_EQ(p.reels[i], c.reels[i]) << label;
  }
}

TEST(SlotsSpin, TopLinesAndLooks) {
  struct Case {
    int machine, bet;
    long long coins;
  } cases[] = {{0, 1, 800}, {0, 3, 2400}, {1, 1, 500}, {1, 2, 1000}, {1, 3, 2500},
               {2, 1, 2000}, {2, 2, 5000}, {2, 3, 15000}, {3, 1, 0}, {0, 4, 0}};
  for (const Case& c : cases) EXPECT_EQ(MostCoins(c.machine, c.bet), c.coins) << c.machine << " " << c.bet;
  EXPECT_EQ(LookOf(-1), nullptr);
  EXPECT_EQ(LookOf(3), nullptr);
  EXPECT_EQ(LookOf(INT_MAX), nullptr);
  ASSERT_NE(LookOf(1), nullptr);
  EXPECT_EQ(LookOf(1)->winFrame, 94);
  EXPECT_EQ(LookOf(2)->winLast, 4);
  EXPECT_EQ(LookOf(0)->centrePen, 0xDF0701u);  // red 1, green 7, blue 223
  EXPECT_EQ(StripPath(2), "Bitmaps\\Games\\Slots\\Reel2.bmp");
}

// The three reels ticked as the reel timer does: each stops on its symbol, one after the other,
// reels 2 and 3 turning on 12 ticks after the one before stands.
TEST(SlotsSpin, ReelsStopInTurnOnTheirSymbols) {
  const int targets[][3] = {{0, 0, 0}, {6, 5, 4}, {1, 2, 3}};
  for (const auto& t : targets) {
    ReelMotion reels[3] = {ReelMotion(kStartDelays[0]), ReelMotion(kStartDelays[1]), ReelMotion(kStartDelays[2])};
    for (ReelMotion& r : reels) r.Start();
    int stoodAt[3] = {-1, -1, -1};
    bool all = false;
    for (int tick = 0; tick < 400 && !all; ++tick) {
      if (tick == 10)
        for (int i = 0; i < 3; ++i) reels[i].SetTarget(t[i]);
      all = TickInTurn(reels[0], reels[1], reels[2]);
      for (int i = 0; i < 3; ++i)
        if (stoodAt[i] < 0 && !reels[i].Turning()) stoodAt[i] = tick;
    }
    ASSERT_TRUE(all);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(ReelStrip[MiddleStop(reels[i].position)], t[i]) << i;
    EXPECT_GE(stoodAt[1], stoodAt[0] + kFollowTicks);
    EXPECT_GE(stoodAt[2], stoodAt[1] + kFollowTicks);
  }
  EXPECT_TRUE(SpinMayEnd(100, 105));
  EXPECT_FALSE(SpinMayEnd(100, 104));
}
