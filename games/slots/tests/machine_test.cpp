// The slot machine's state through whole spins: coins in, bets of one to three coins, the spin,
// the count-up of a win coin by coin, no win, collecting, free coins, and what may be pressed.
#include <gtest/gtest.h>

#include "games/slots/SlotsIds.h"
#include "games/slots/SlotsMachine.h"

using namespace casino::slots;

namespace {

// Counts a whole count-up; the cents paid into the tray.
long long CountOut(SlotsMachine& m, bool freeInTray = true, int* ticks = nullptr) {
  long long paid = 0;
  int n = 0;
  // The limit makes a count-up that never ends come back as a wrong total instead of hanging the
  // test.
  for (; n < 100000; ++n) {
    const CountTick t = m.Tick(freeInTray);
    paid += t.cents;
    if (t.ended) break;
  }
  // At the break n is the index of the last tick, so the count is one more: a count-up that ends
  // on its first tick reports 1.
  if (ticks) *ticks = n + 1;
  return paid;
}

}  // namespace

TEST(SlotsMachineState, BetsFollowTheCreditsUpToThreeCoins) {
  // The bet buttons stay on while the bet is below both three and the credits. With 2 credits one
  // press makes the bet 2 and turns them off; with 5 credits the bet goes 1, 2, 3, and a third
  // press changes nothing.
  struct Case {
    int credits;
    const char* presses;  // 'o' Bet one, 'm' Bet max
    int bet;
    bool betButtons;
  } cases[] = {
      {1, "", 1, false}, {2, "", 1, true},   {2, "o", 2, false}, {5, "o", 2, true},
      {5, "oo", 3, false}, {5, "ooo", 3, false}, {5, "m", 3, false}, {2, "m", 2, false},
  };
  for (const Case& c : cases) {
    SlotsMachine m;
    m.SetCoinValue(100);
    ASSERT_EQ(m.Insert(c.credits * 100), c.credits * 100);
    for (const char* p = c.presses; *p; ++p) *p == 'o' ? m.BetOne() : m.BetMax();
    EXPECT_EQ(m.Bet(), c.bet) << c.credits << " " << c.presses;
    EXPECT_EQ(m.Enabled().betOne, c.betButtons) << c.credits << " " << c.presses;
    EXPECT_EQ(m.Enabled().betMax, c.betButtons) << c.credits << " " << c.presses;
    EXPECT_TRUE(m.Enabled().spin && m.Enabled().collect);
    EXPECT_EQ(m.TextId(), kTextPressSpin);
  }
}

TEST(SlotsMachineState, ASpinPaysItsWinCoinByCoinAndTheMachineIsReadyAgain) {
  // The period is sqrt(n) + 3000 / n for n coins, cut to whole milliseconds and held to 250. 60
  // coins give 7.7 + 50, so 57. The free win is timed by the 27 coins paid, not the 40 won: 5.2 +
  // 111.1, so 116.
  struct Case {
    int coinValue;
    int credits, bet;
    long long win;  // cents
    bool free;
    unsigned text;
    long long paid;  // into the tray (negative free coins)
    int period;
  } cases[] = {
      {25, 10, 1, 0, false, kTextNoWin, 0, SlotsMachine::kNoWinPeriod},
      {25, 10, 3, 75, false, kTextWinCents, 75, 250},  // sqrt(3) + 3000 / 3 ms, at most 250
      {100, 4, 2, 400, false, kTextWinDollars, 400, 250},
      {500, 4, 3, 500 * 60, false, kTextWinDollars, 500 * 60, 57},
      // A free win of 40 coins pays 27.
      {25, 10, 1, 40 * 25, true, kTextFreeWin, -27 * 25, 116},
  };
  for (const Case& c : cases) {
    SlotsMachine m;
    m.SetCoinValue(c.coinValue);
    // A negative amount puts in free coins. The return value is the amount taken, and 0 means
    // refused.
    ASSERT_NE(m.Insert((c.free ? -1 : 1) * c.credits * c.coinValue), 0);
    while (m.Bet() < c.bet) m.BetOne();
    ASSERT_TRUE(m.SpinPressed());
    // The stake leaves the credits when Spin is pressed. The win goes to the tray, so the same
    // figure must still hold after the count-up.
    EXPECT_EQ(m.Credits(), c.credits - c.bet);
    EXPECT_FALSE(m.Enabled().spin || m.Enabled().coinWindow || m.Enabled().collect);
    EXPECT_EQ(m.Insert(c.coinValue), 0) << "no coins while the reels turn";
    EXPECT_FALSE(m.SpinPressed());
    m.RoundFinished(c.win);
    EXPECT_EQ(m.TextId(), c.text);
    EXPECT_EQ(m.Period(), c.period) << c.win;
    int ticks = 0;
    EXPECT_EQ(CountOut(m, true, &ticks), c.paid);
    // A spin without a win still needs one tick to end, hence the 1. The free case pays -675
    // cents, which at 25 a coin is 27 ticks.
    EXPECT_EQ(ticks, std::max<long long>(1, std::llabs(c.paid) / c.coinValue)) << "one coin a tick";
    EXPECT_FALSE(m.Counting());
    EXPECT_EQ(m.Credits(), c.credits - c.bet);
    EXPECT_EQ(m.Bet(), 1);
    EXPECT_EQ(m.TextId(), kTextPressSpin);
    EXPECT_TRUE(m.Enabled().spin && m.Enabled().collect && m.Enabled().coinWindow);
    // Four credits less a bet of three leave one, which allows no higher bet, so the buttons are
    // off there; nine left from ten keep them on.
    EXPECT_EQ(m.Enabled().betOne, m.Credits() > 1);
  }
}

TEST(SlotsMachineState, TheLastCreditSpentOrCollectedEmptiesTheMachine) {
  struct Case {
    bool collect;
    bool freeCoins;
    bool freeInTray;
    int freeAdded;
  } cases[] = {
      {false, false, true, 0},
      {false, true, false, 27},  // free coins all played: 27 more when the tray has none
      {true, false, true, 0},
      {true, true, true, 0},
  };
  for (const Case& c : cases) {
    SlotsMachine m;
    m.SetCoinValue(100);
    const int sign = c.freeCoins ? -1 : 1;
    ASSERT_EQ(m.Insert(sign * 300), sign * 300);
    if (c.collect) {
      ASSERT_TRUE(m.Collect());
      EXPECT_EQ(m.TextId(), kTextCollecting);
      EXPECT_EQ(m.Bet(), 0);
      long long paid = 0;
      // Starts at the three credits put in and is lowered before each comparison, so the ticks
      // must report 2, 1 and 0.
      int credits = 3;
      for (int i = 0; i < 10; ++i) {
        const CountTick t = m.Tick(c.freeInTray);
        paid += t.cents;
        EXPECT_EQ(t.credits, --credits) << "a credit a tick";
        if (t.ended) break;
      }
      EXPECT_EQ(paid, sign * 300);
    } else {
      // Bets all three credits, so this one losing spin empties the machine.
      m.BetMax();
      ASSERT_TRUE(m.SpinPressed());
      m.RoundFinished(0);
      // Nothing is paid, but the ticks must still run: the machine leaves its "no win" state only
      // when the count-up ends.
      EXPECT_EQ(CountOut(m, c.freeInTray), 0);
    }
    EXPECT_EQ(m.Credits(), 0);
    EXPECT_EQ(m.Bet(), 0);
    EXPECT_EQ(m.PlayMode(), 0);
    EXPECT_EQ(m.TextId(), kTextInsertCoins);
    EXPECT_FALSE(m.Enabled().spin || m.Enabled().collect || m.Enabled().betOne);
    EXPECT_TRUE(m.Enabled().coinWindow);
    EXPECT_EQ(m.FreeCoinsAdded(), c.freeAdded);
    // Either kind of coins may go in again.
    EXPECT_EQ(m.Insert(-100), -100);
  }
}

TEST(SlotsMachineState, CoinsOfTheOtherKindAndNothingToSpinAreRefused) {
  SlotsMachine m;
  m.SetCoinValue(500);
  EXPECT_FALSE(m.SpinPressed());
  EXPECT_FALSE(m.Collect());
  // The amount must be made up of whole coins of the machine's value: 100 is refused at 500, while
  // 1500 goes in as three credits.
  EXPECT_EQ(m.Insert(100), 0) << "a $1 coin in a $5 machine";
  EXPECT_EQ(m.Insert(1500), 1500);
  EXPECT_EQ(m.Credits(), 3);
  EXPECT_EQ(m.Insert(-500), 0) << "free coins while real ones are in";
  // Emptying also forgets which kind of coin was in, which is why free coins are taken right after
  // it.
  m.Empty();
  EXPECT_EQ(m.Credits(), 0);
  EXPECT_EQ(m.Insert(-500), -500);
  EXPECT_EQ(m.Insert(500), 0) << "real coins while free ones are in";
}
