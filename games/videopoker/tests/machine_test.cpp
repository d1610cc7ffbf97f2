// The machine's state through whole sequences of presses and round events: bets, a hand from
// coins in to the count-up's end, collecting, free play with its cap, a restored hand.
#include <gtest/gtest.h>

#include "games/videopoker/QuarnelMachine.h"

using casino::videopoker::QuarnelMachine;

namespace {

// Ticks until the count-up ends; the cents paid into the tray.
std::vector<int> CountUp(QuarnelMachine& m, bool freeInTray = true) {
  // The limit of 10,000 ticks stops a count-up that never ends from hanging the test; the caller's
  // check of the result then fails instead.
  std::vector<int> paid;
  while (m.Counting() && paid.size() < 10000) paid.push_back(m.Tick(freeInTray));
  return paid;
}

// The bet stands at one as soon as coins are in and goes no higher than five or the credits,
// whichever is smaller; the marked column is the bet less one. Both bet buttons go off at that
// limit: with 3 credits, "oo" gives bet 3, column 2 and no buttons.
TEST(QuarnelMachine, BetOneAndBetMaxFollowTheCredits) {
  struct Case {
    int credits;
    const char* presses;  // 'o' bet one, 'm' bet max
    int bet, marked;
    bool betButtons;
  } cases[] = {
      {1, "", 1, 0, false},   {3, "", 1, 0, true},    {3, "o", 2, 1, true},  {3, "oo", 3, 2, false},
      {3, "ooo", 3, 2, false}, {3, "m", 3, 2, false}, {10, "m", 5, 4, false}, {10, "oooo", 5, 4, false},
      {10, "ooo", 4, 3, true}, {2, "om", 2, 1, false},
  };
  for (const Case& c : cases) {
    QuarnelMachine m(100);
    ASSERT_EQ(m.Insert(100 * c.credits), 100 * c.credits);
    // The presses are made whatever the buttons say, so the third 'o' on 3 credits checks that a
    // press past the limit leaves the bet at 3.
    for (const char* p = c.presses; *p; ++p) *p == 'o' ? m.BetOne() : m.BetMax();
    EXPECT_EQ(m.Bet(), c.bet) << c.credits << c.presses;
    EXPECT_EQ(m.MarkedColumn(), c.marked) << c.credits << c.presses;
    EXPECT_EQ(m.Enabled().betOne, c.betButtons) << c.credits << c.presses;
    EXPECT_EQ(m.Enabled().betMax, c.betButtons) << c.credits << c.presses;
  }
}

TEST(QuarnelMachine, AHandFromCoinsInToTheEndOfItsCountUp) {
  QuarnelMachine m(100);
  EXPECT_EQ(m.TextId(), 10032);
  EXPECT_TRUE(m.SwitchesShown());
  ASSERT_EQ(m.Insert(500), 500);
  EXPECT_EQ(m.TextId(), 10037);
  EXPECT_FALSE(m.SwitchesShown());
  m.BetMax();
  ASSERT_TRUE(m.DealPressed());
  EXPECT_EQ(m.Credits(), 0) << "the bet leaves the credits at the deal";
  EXPECT_FALSE(m.Enabled().coinWindow);
  EXPECT_FALSE(m.DealPressed()) << "nothing to press while the cards turn";
  // CardsShown ends the turning, after which Deal can be pressed again. It returns false after the
  // deal, with the draw still to come, and true after the draw, when RoundFinished can settle the
  // hand.
  EXPECT_FALSE(m.CardsShown());
  EXPECT_EQ(m.TextId(), 10600);
  // Hold toggles a place: 3 is pressed twice and so ends up not held.
  m.Hold(0);
  m.Hold(3);
  m.Hold(3);
  m.Hold(1);
  EXPECT_TRUE(m.Held(0) && m.Held(1) && !m.Held(3));
  ASSERT_TRUE(m.DealPressed());
  EXPECT_EQ(m.Credits(), 0) << "the draw takes nothing";
  EXPECT_TRUE(m.CardsShown());
  EXPECT_FALSE(m.Held(0));
  // A full house on five coins: 45 coins of $1.
  m.RoundFinished(4500);
  EXPECT_EQ(m.TextId(), 10036);
  EXPECT_TRUE(m.LoopSound());
  // The division is in whole numbers: 3000 / 45 is 66, so the period is 72, and a bigger win gets
  // a shorter one.
  EXPECT_EQ(m.Period(), 6 + 3000 / 45);
  EXPECT_EQ(m.MarkedColumn(), 4) << "the column stays marked while the win is paid";
  auto paid = CountUp(m, false);
  EXPECT_EQ(paid, std::vector<int>(45, 100));
  EXPECT_EQ(m.Credits(), 0) << "a win goes to the tray, not the credits";
  EXPECT_EQ(m.PlayMode(), 0);
  EXPECT_EQ(m.Bet(), 0);
  EXPECT_EQ(m.MarkedColumn(), -1);
  EXPECT_EQ(m.TextId(), 10032);
  EXPECT_TRUE(m.SwitchesShown());
  EXPECT_EQ(m.FreeCoinsAdded(), 27) << "an empty machine and no free coins in the tray";
}

TEST(QuarnelMachine, NoWinCollectAndAQuarterRemainderEndTheCountUp) {
  QuarnelMachine m(25);
  ASSERT_EQ(m.Insert(250), 250);  // ten quarters
  m.BetOne();
  ASSERT_TRUE(m.DealPressed());
  // Without this call the cards would still be turning and the next DealPressed would be refused.
  m.CardsShown();
  ASSERT_TRUE(m.DealPressed());
  m.CardsShown();
  m.RoundFinished(0);
  EXPECT_EQ(m.TextId(), 10006);
  EXPECT_EQ(CountUp(m), std::vector<int>{0}) << "the first tick ends a hand without a win";
  // Ten credits less the two bet at the deal.
  EXPECT_EQ(m.Credits(), 8);
  EXPECT_EQ(m.Bet(), 1) << "the next hand bets one again";
  EXPECT_EQ(m.MarkedColumn(), 0);
  EXPECT_TRUE(m.Enabled().deal && m.Enabled().collect && m.Enabled().betMax);
  EXPECT_EQ(m.TextId(), 10037);

  ASSERT_TRUE(m.Collect());
  EXPECT_EQ(m.TextId(), 10034);
  EXPECT_EQ(m.Bet(), 0);
  std::vector<int> credits;
  std::vector<int> paid;
  while (m.Counting()) {
    paid.push_back(m.Tick(true));
    // Read after the tick, which has already taken its credit, so the list starts at 7 and not at
    // 8.
    credits.push_back(m.Credits());
  }
  EXPECT_EQ(paid, std::vector<int>(8, 25));
  EXPECT_EQ(credits, (std::vector<int>{7, 6, 5, 4, 3, 2, 1, 0}));
  EXPECT_EQ(m.FreeCoinsAdded(), 0) << "free coins still in the tray";
  EXPECT_FALSE(m.Collect()) << "nothing left to collect";

  QuarnelMachine odd(25);
  odd.Insert(25);
  odd.DealPressed();
  odd.CardsShown();
  odd.DealPressed();
  odd.CardsShown();
  odd.RoundFinished(10);  // under a quarter: never a step, still an end
  EXPECT_EQ(odd.TextId(), 10006);
  EXPECT_EQ(CountUp(odd), std::vector<int>{0});
}

TEST(QuarnelMachine, FreePlayPaysFreeCoinsUpToItsCap) {
  QuarnelMachine m(100);
  // A negative amount stands for free coins: 2,700 cents become 27 credits of $1 and put the
  // machine into play mode 2.
  ASSERT_EQ(m.Insert(-2700), -2700);
  EXPECT_EQ(m.PlayMode(), 2);
  EXPECT_EQ(m.Insert(100), 0) << "no real coins into a free game";
  m.BetMax();
  m.DealPressed();
  m.CardsShown();
  m.DealPressed();
  m.CardsShown();
  m.RoundFinished(125000);  // a free royal on five $1 coins
  EXPECT_EQ(m.TextId(), 10004);
  // The 1,250 coins won are cut to the cap of 27, which leaves 2,700 cents to pay.
  EXPECT_EQ(m.Remainder(), 2700);
  // Free coins leave Tick as negative cents, the same sign with which Insert takes them.
  EXPECT_EQ(CountUp(m), std::vector<int>(27, -100));
  // 27 credits less the bet of five; the win is not added to them.
  EXPECT_EQ(m.Credits(), 22);
  EXPECT_EQ(m.PlayMode(), 2);
}

TEST(QuarnelMachine, ARestoredHandWaitsForItsDraw) {
  QuarnelMachine m(500);
  // Restore puts the machine where a deal with its cards already shown would leave it, with no
  // credits, so the next DealPressed is the draw and no CardsShown is needed before it.
  m.Restore(3);
  EXPECT_EQ(m.Stage(), 1);
  EXPECT_EQ(m.Bet(), 3);
  EXPECT_EQ(m.MarkedColumn(), 2);
  EXPECT_EQ(m.PlayMode(), 1);
  EXPECT_TRUE(m.Enabled().deal && m.Enabled().holds);
  EXPECT_FALSE(m.Enabled().coinWindow || m.Enabled().collect || m.Enabled().betMax);
  EXPECT_EQ(m.Insert(500), 0);
  m.Hold(2);
  ASSERT_TRUE(m.DealPressed());
  EXPECT_EQ(m.Credits(), 0) << "the restored bet is not taken again";
  EXPECT_TRUE(m.CardsShown());
  // Three coins paid 9 for 1 make 27 coins of $5, hence 27 ticks; the number comes from the pay
  // here, not from the free-play cap.
  m.RoundFinished(3 * 9 * 500);
  EXPECT_EQ(CountUp(m).size(), 27u);
  EXPECT_EQ(m.TextId(), 10032);
}

}  // namespace
