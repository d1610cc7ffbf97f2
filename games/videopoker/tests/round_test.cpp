// The control's round as plain code: its queries, the judge of the server's replies at the
// deal and the draw, the restore block of the log-in, and the win texts.
#include <gtest/gtest.h>

#include "games/framework/RoundWorker.h"
#include "games/videopoker/QuarnelRound.h"

using namespace casino::videopoker;
using namespace casino::framework;

namespace {

// The amount is the coins times the coin value in cents, written as dollars with two decimals: 3
// coins of 25 are 75 cents, sent as 0.75.
TEST(QuarnelRound, QueriesCarryTheBetInDollarsAndOnlyHoldMarks) {
  EXPECT_EQ(DealQuery("X", 1, 3, 100), "draw&sConn=X&iType=1&iStage=1&iAmount=3.00");
  EXPECT_EQ(DealQuery("X", 0, 3, 25), "draw&sConn=X&iType=0&iStage=1&iAmount=0.75");
  EXPECT_EQ(DealQuery("X", 2, 5, 500), "draw&sConn=X&iType=2&iStage=1&iAmount=25.00");
  // Cards count from 0 in the control and from 1 in the query, so held card 12 is sent as 13 and
  // 51 as 52. A place that is not held goes out as -1, whatever card lies there.
  const int cards[5] = {0, 12, 20, 51, 7};
  const bool held[5] = {false, true, false, true, false};
  EXPECT_EQ(DrawQuery("X", 0, cards, held), "draw&sConn=X&iType=0&iStage=2&iC1=-1&iC2=13&iC3=-1&iC4=52&iC5=-1");
}

TEST(QuarnelRound, RepliesAreJudgedBeforeAnythingIsShown) {
  // Counted from 0, with -1 for a place not held, so a good draw must bring back iC1=13 and iC5=4.
  const int held[5] = {12, -1, -1, -1, 3};  // cards 13 and 4 held at places 1 and 5
  struct Case {
    const char* what;
    std::optional<std::string> reply;
    bool draw;
    int status;
    // In cents, while iDbalance counts coins: 6 coins at a value of 100 give 600. Replies that are
    // not good must leave it at 0.
    long long win;
  } cases[] = {
      {"no reply", std::nullopt, false, kResultNoReply, 0},
      {"no iOk", "sMsg=Session ended|", false, kResultNoReply, 0},
      {"refused", "iOk=0|sMsg=Not enough money|", false, kResultRefused, 0},
      {"a good deal, no iDbalance needed", "iOk=1|iC1=1|iC2=2|iC3=3|iC4=4|iC5=5|", false, kResultGood, 0},
      {"card 0", "iOk=1|iC1=0|iC2=2|iC3=3|iC4=4|iC5=5|", false, kResultUnusable, 0},
      {"card 53", "iOk=1|iC1=1|iC2=2|iC3=53|iC4=4|iC5=5|", false, kResultUnusable, 0},
      {"a card missing", "iOk=1|iC1=1|iC2=2|iC4=4|iC5=5|", false, kResultUnusable, 0},
      {"a line end after the last number", "iOk=1|iC1=1|iC2=2|iC3=3|iC4=4|iC5=5\r\n", false, kResultUnusable, 0},
      {"a good draw pays coins of the kind", "iOk=1|iC1=13|iC2=30|iC3=31|iC4=32|iC5=4|iDbalance=6|", true,
       kResultGood, 600},
      {"a draw without iDbalance", "iOk=1|iC1=13|iC2=30|iC3=31|iC4=32|iC5=4|", true, kResultUnusable, 0},
      {"more than a royal", "iOk=1|iC1=13|iC2=30|iC3=31|iC4=32|iC5=4|iDbalance=751|", true, kResultUnusable, 0},
      {"a royal on three coins", "iOk=1|iC1=13|iC2=30|iC3=31|iC4=32|iC5=4|iDbalance=750|", true, kResultGood,
       75000},
      {"a held card changed", "iOk=1|iC1=14|iC2=30|iC3=31|iC4=32|iC5=4|iDbalance=0|", true, kResultUnusable, 0},
      {"a negative win", "iOk=1|iC1=13|iC2=30|iC3=31|iC4=32|iC5=4|iDbalance=-3|", true, kResultUnusable, 0},
  };
  for (const Case& c : cases) {
    // The rows are judged for three $1 coins, so the top win is 3 x 250 = 750 coins: 750 passes
    // and 751 does not. The win is held to that limit and not compared with the cards, since the
    // same five cards are good with 6 and with 750. A deal has no held cards to check, hence the
    // null.
    Judged j = JudgeReply(c.reply, c.draw, c.draw ? held : nullptr, 3, 100);
    EXPECT_EQ(j.status, c.status) << c.what;
    EXPECT_EQ(j.winCents, c.win) << c.what;
  }
  // The two ends of the card range: 52 and 1 in the reply become 51 and 0.
  Judged j = JudgeReply(std::string("iOk=1|iC1=52|iC2=1|iC3=3|iC4=4|iC5=5|"), false, nullptr, 1, 25);
  EXPECT_EQ(j.cards[0], 51);
  EXPECT_EQ(j.cards[1], 0);
  // The biggest win cannot overflow: 1,250 coins of $5.
  j = JudgeReply(std::string("iOk=1|iC1=1|iC2=2|iC3=3|iC4=4|iC5=5|iDbalance=1250|"), true, nullptr, 5, 500);
  EXPECT_EQ(j.winCents, 625000);
}

// A hand is restored when iRestore is 1, the coins are 1 to 5 and all five cards are there, within
// 1 to 52. One bad field gives no value at all instead of a half-filled hand.
TEST(QuarnelRound, TheRestoreBlockIsTakenWholeOrNotAtAll) {
  const std::string cards = "|iC1=1|iC2=13|iC3=26|iC4=40|iC5=52";
  struct Case {
    std::string reply;
    bool restored;
  } cases[] = {
      {"iOk=1|iRestore=1|iCoins=3" + cards, true},
      {"iOk=1|iRestore=1|iCoins=1" + cards, true},
      {"iOk=1|iRestore=1|iCoins=5" + cards, true},
      {"iOk=1|iRestore=0|iCoins=3" + cards, false},
      {"iOk=1|iCoins=3" + cards, false},
      {"iOk=1|iRestore=1|iCoins=0" + cards, false},
      {"iOk=1|iRestore=1|iCoins=6" + cards, false},
      {"iOk=1|iRestore=1" + cards, false},
      {"iOk=1|iRestore=1|iCoins=3|iC1=0|iC2=13|iC3=26|iC4=40|iC5=52", false},
      {"iOk=1|iRestore=1|iCoins=3|iC1=1|iC2=13|iC3=26|iC4=40|iC5=53", false},
      {"iOk=1|iRestore=1|iCoins=3|iC1=1|iC2=13|iC3=26|iC4=40", false},
  };
  for (const Case& c : cases) EXPECT_EQ(ReadRestore(c.reply).has_value(), c.restored) << c.reply;
  auto r = ReadRestore("iOk=1|iRestore=1|iCoins=4" + cards);
  ASSERT_TRUE(r);
  EXPECT_EQ(r->coins, 4);
  // Cards drop by one here too, so a restored hand is numbered like a dealt one.
  EXPECT_EQ(r->cards[0], 0);
  EXPECT_EQ(r->cards[4], 51);
}

TEST(QuarnelRound, WinTextsShowWhatIsPaid) {
  struct Case {
    bool free;
    long long cents;
    // Free wins are shown in coins, the cents divided by this value: 225 / 25 is 9, while 90000 /
    // 100 is 900 and comes down to 27. Paid wins are shown as money.
    int coinValue;
    // The format is used when its single conversion suits the value: floating point for money, an
    // integer for coins. A wrong type, a second conversion or %n would be undefined behaviour in a
    // printf call, so those rows expect a built-in text.
    const char* format;
    // Free wins share one text; paid wins take 10035 for the rows in cents and 10036 for those in
    // dollars.
    int id;
    const char* text;
  } cases[] = {
      {false, 225, 25, "You win $%.2f", 10036, "You win $2.25"},
      {false, 75, 25, "You win %.0f cents", 10035, "You win 75 cents"},
      {true, 225, 25, "%i free coins", 10004, "9 free coins"},
      {true, 31250, 25, "%i free coins", 10004, "27 free coins"},  // the cap, not 1,250
      {true, 90000, 100, "%d coins", 10004, "27 coins"},
      {false, 500, 100, "%s dollars", 10036, "You win $5.00!"},  // a pack text that does not fit
      {true, 100, 25, "%f %f", 10004, "You win 4 coins!"},
      {false, 50, 25, "%n", 10035, "You win 50 cents!"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(WinTextId(c.free, c.cents), c.id) << c.format;
    EXPECT_EQ(FormatWin(c.free, c.cents, c.coinValue, c.format), c.text) << c.format;
  }
}

}  // namespace
