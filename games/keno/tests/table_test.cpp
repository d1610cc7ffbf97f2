// The keno round's plain rules of the control: the request it sends, the reply it accepts,
// what it says of the return.
#include <gtest/gtest.h>

#include <string>

#include "games/framework/RoundWorker.h"
#include "games/keno/KenoIds.h"
#include "games/keno/KenoTable.h"

using namespace casino::keno;
using casino::framework::kResultGood;
using casino::framework::kResultUnusable;

namespace {

// iX1 to iX20 from the numbers given, then the rest of the reply.
std::string Reply(const std::vector<int>& numbers, const std::string& rest) {
  // The "iOk=2" case cuts this head off with substr(5), so it has to stay five characters long. A
  // list of 19 numbers leaves iX20 out.
  std::string r = "iOk=1";
  for (size_t i = 0; i < numbers.size(); ++i) r += "|iX" + std::to_string(i + 1) + "=" + std::to_string(numbers[i]);
  return r + rest;
}
const std::vector<int> kTwenty = {3, 17, 41, 80, 1, 22, 35, 40, 44, 50, 51, 52, 60, 61, 62, 70, 71, 72, 73, 79};

}  // namespace

// The total is in cents and goes out as dollars with two decimals, 1025 as 10.25. The marks part
// is appended as it stands, so an empty one adds nothing.
TEST(KenoTable, TheRequestCarriesStakeBetTypeAndMarks) {
  const struct {
    int total, betType;
    std::string part, want;
  } cases[] = {
      {75, ID_BET, "&iX3=1&iX17=1&iX41=1", "keno&sConn=AB12&iAmount=0.75&iBtype=1&iX3=1&iX17=1&iX41=1"},
      {100, ID_TOPBOTTOM, "", "keno&sConn=AB12&iAmount=1.00&iBtype=5"},
      {1025, ID_HIGHROLLER, "&iX41=1", "keno&sConn=AB12&iAmount=10.25&iBtype=2&iX41=1"},
      {250, ID_BETAGAINST, "", "keno&sConn=AB12&iAmount=2.50&iBtype=3"},
      {500, ID_CATCHALL, "", "keno&sConn=AB12&iAmount=5.00&iBtype=4"},
  };
  for (const auto& c : cases) EXPECT_EQ(DrawQuery("AB12", c.total, c.betType, c.part), c.want);
}

TEST(KenoTable, AReplyNeedsTwentyDistinctNumbersAndTheReturn) {
  // Each unusable reply differs from the good one in a single point. The return must be whole
  // cents, 0 or more: 2.75 is refused, not cut to 2.
  const struct {
    const char* what;
    std::string reply;
    int status;
  } cases[] = {
      {"good", Reply(kTwenty, "|iDbalance=275"), kResultGood},
      {"iOk 2 is good too", "iOk=2" + Reply(kTwenty, "|iDbalance=0").substr(5), kResultGood},
      {"a number repeated", Reply({3, 17, 41, 80, 1, 22, 35, 40, 44, 50, 51, 52, 60, 61, 62, 70, 71, 72, 73, 3}, "|iDbalance=0"),
       kResultUnusable},
      {"iX7 0", Reply({3, 17, 41, 80, 1, 22, 0, 40, 44, 50, 51, 52, 60, 61, 62, 70, 71, 72, 73, 79}, "|iDbalance=0"),
       kResultUnusable},
      {"iX7 81", Reply({3, 17, 41, 80, 1, 22, 81, 40, 44, 50, 51, 52, 60, 61, 62, 70, 71, 72, 73, 79}, "|iDbalance=0"),
       kResultUnusable},
      {"no iX20", Reply({3, 17, 41, 80, 1, 22, 35, 40, 44, 50, 51, 52, 60, 61, 62, 70, 71, 72, 73}, "|iDbalance=0"),
       kResultUnusable},
      {"no return", Reply(kTwenty, ""), kResultUnusable},
      {"a negative return", Reply(kTwenty, "|iDbalance=-100"), kResultUnusable},
      {"a return in dollars", Reply(kTwenty, "|iDbalance=2.75"), kResultUnusable},
  };
  for (const auto& c : cases) {
    // Fresh flags for each reply, so those set by one case can't add to the count of the next.
    bool drawn[kNumbers] = {};
    long long back = -1;
    EXPECT_EQ(JudgeDrawReply(c.reply, drawn, &back), c.status) << c.what;
    // After an unusable reply the flags and the return go unchecked, so nothing here promises what
    // they hold.
    if (c.status != kResultGood) continue;
    int count = 0;
    for (bool d : drawn) count += d;
    // Twenty flags set, and each of the twenty numbers found at n - 1, leaves no room for a wrong
    // one; 80 sits at drawn[79].
    EXPECT_EQ(count, kDrawnBalls) << c.what;
    for (int n : kTwenty) EXPECT_TRUE(drawn[n - 1]) << c.what << " " << n;
  }
  bool drawn[kNumbers] = {};
  long long back = 0;
  ASSERT_EQ(JudgeDrawReply(Reply(kTwenty, "|iDbalance=275"), drawn, &back), kResultGood);
  EXPECT_EQ(back, 275);
}

TEST(KenoTable, TheResultIsToldInFreeChipsCentsOrDollars) {
  // back is in cents. A free round tells it in chips of 25 cents, 275 / 25 = 11; otherwise 99 is
  // still told in cents and 100 becomes 1 dollar.
  const struct {
    long long back;
    bool freeRound;
    unsigned text;
    double value;
  } cases[] = {
      {0, false, kTextNoWin, 0},       {0, true, kTextNoWin, 0},         {275, true, kTextFreeWin, 11},
      {75, false, kTextWinCents, 75},  {275, false, kTextWinDollars, 2.75}, {100, false, kTextWinDollars, 1},
      {99, false, kTextWinCents, 99},
  };
  for (const auto& c : cases) {
    const ResultText r = ResultTextFor(c.back, c.freeRound);
    EXPECT_EQ(r.text, c.text) << c.back;
    // Just the free chips are flagged as an integer; a win of 75 cents is not, though its value is
    // whole.
    EXPECT_EQ(r.integer, c.text == kTextFreeWin) << c.back;
    if (c.text != kTextNoWin) EXPECT_NEAR(r.value, c.value, 1e-9) << c.back;
  }
}

// The stake comes first, then the minimum, and a stake equal to it is enough. A negative stake is
// free chips and passes although -25 is below 100; 0 fails.
TEST(KenoTable, AStakeBelowTheMinimumStartsNothingFreeChipsAlways) {
  EXPECT_FALSE(BetValid(75, 100));
  EXPECT_TRUE(BetValid(100, 100));
  EXPECT_TRUE(BetValid(-25, 100));
  EXPECT_FALSE(BetValid(0, 100));
}
