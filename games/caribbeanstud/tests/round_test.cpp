// The Caribbean stud round's plain decisions: each step's request and the reading of its reply
// (every card 1 to 52, the return required at the play), what a played hand's return shows on
// the table, and the hands' first and last frames.
#include <gtest/gtest.h>

#include "games/caribbeanstud/StudRound.h"

using casino::framework::ReplyReader;
using namespace casino::stud;

TEST(StudRound, EachStepAsksWhatTheServerExpects) {
  EXPECT_EQ(StepQuery(kStageDeal, "c1", 10, true), "stud&sConn=c1&iStage=0&iJp=1&iAmount=10.00");
  EXPECT_EQ(StepQuery(kStageDeal, "c1", 25, false), "stud&sConn=c1&iStage=0&iJp=0&iAmount=25.00");
  EXPECT_EQ(StepQuery(kStagePlay, "c1", 10, true), "stud&sConn=c1&iStage=1");
  EXPECT_EQ(StepQuery(kStageFold, "c1", 10, true), "stud&sConn=c1&iStage=2");
}

TEST(StudRound, RepliesAreReadWithEveryCardInRange) {
  const std::string deal = "iOk=1|iCd1=52|iCp1=1|iCp2=2|iCp3=3|iCp4=4|iCp5=5";
  StepReply r = ReadStepReply(kStageDeal, ReplyReader(deal));
  ASSERT_TRUE(r.good);
  EXPECT_EQ(r.upCard, 52);
  EXPECT_EQ(r.cards[0], 1);
  EXPECT_EQ(r.cards[4], 5);
  const std::string play = "iOk=1|iCd1=6|iCd2=7|iCd3=8|iCd4=9|iDbalance=90|iPot=50|iJp=1000020";
  r = ReadStepReply(kStagePlay, ReplyReader(play));
  ASSERT_TRUE(r.good);
  EXPECT_EQ(r.cards[3], 9);
  EXPECT_EQ(r.dollars, 90);
  EXPECT_EQ(r.pot, 50);
  EXPECT_EQ(r.jackpot, 1000020);
  r = ReadStepReply(kStageFold, ReplyReader("iOk=1|iCd1=6|iCd2=7|iCd3=8|iCd4=9"));
  ASSERT_TRUE(r.good);
  EXPECT_FALSE(r.jackpot) << "the jackpot is optional: the window keeps its value";
  r = ReadStepReply(kStagePlay, ReplyReader("iOk=1|iCd1=6|iCd2=7|iCd3=8|iCd4=9|iDbalance=0"));
  ASSERT_TRUE(r.good);
  EXPECT_EQ(r.pot, 0) << "no side bet's part";

  const struct {
    int stage;
    const char* reply;
  } bad[] = {
      {kStageDeal, "iOk=1|iCd1=0|iCp1=1|iCp2=2|iCp3=3|iCp4=4|iCp5=5"},     // a card 0
      {kStageDeal, "iOk=1|iCd1=53|iCp1=1|iCp2=2|iCp3=3|iCp4=4|iCp5=5"},    // a card 53
      {kStageDeal, "iOk=1|iCd1=5|iCp1=1|iCp2=2|iCp3=3|iCp4=4"},            // a card missing
      {kStageDeal, "iOk=1|iCd1=5|iCp1=1|iCp2=2|iCp3=3|iCp4=4|iCp5=-7"},    // negative
      {kStageFold, "iOk=1|iCd1=6|iCd2=7|iCd3=99|iCd4=9"},
      {kStagePlay, "iOk=1|iCd1=6|iCd2=7|iCd3=8|iCd4=9"},                   // no return
      {kStagePlay, "iOk=1|iCd1=6|iCd2=7|iCd3=8|iCd4=9|iDbalance=40.50"},   // not whole dollars
      {kStagePlay, "iOk=1|iCd1=6|iCd2=7|iCd3=8|iCd4=9|iDbalance=-40"},
      {kStagePlay, "iOk=1|iCd1=6|iCd2=7|iCd3=8|iCd4=9|iDbalance=40|iPot=50"},  // more than the return
      {kStagePlay, "iOk=1|iCd1=6|iCd2=7|iCd3=8|iCd4=9|iDbalance=40|iPot=-5"},
  };
  for (const auto& b : bad) EXPECT_FALSE(ReadStepReply(b.stage, ReplyReader(b.reply)).good) << b.reply;
}

// Ante 10 with the play bet of 20: what comes back decides the ending, the side bet's award
// apart.
TEST(StudRound, APlayedHandsReturnShowsWhatTheHandsDid) {
  const struct {
    long long returned, award;
    bool qualified;
    Ending ending;
    unsigned text;
    int net, playWin;
  } cases[] = {
      {0, 0, true, Ending::Lost, 10006, 0, 0},
      {30, 0, true, Ending::Push, 10010, 0, 0},
      {80, 0, true, Ending::Won, 10005, 50, 40},     // two pairs: 2 to 1
      {40, 0, false, Ending::Won, 10005, 10, 0},     // the dealer out: no play win chip
      {90, 50, false, Ending::Won, 10005, 60, 0},    // with the side bet's flush
      {50, 50, true, Ending::Lost, 10006, 0, 0},     // lost, the side bet won: never a win
      {80, 50, true, Ending::Push, 10010, 0, 0},     // pushed, the side bet won
      {2040, 1000, true, Ending::Won, 10005, 2010, 1000},
      {-80, 0, true, Ending::Won, 10004, 50, 40},    // free chips
      {-100, -100, true, Ending::Lost, 10006, 0, 0},
      {-1000030, -1000000, true, Ending::Push, 10010, 0, 0},
  };
  for (const auto& c : cases) {
    const PlayEnding e = JudgePlay(10, 20, c.returned, c.award, c.qualified);
    EXPECT_EQ(e.ending, c.ending) << c.returned << " " << c.award;
    EXPECT_EQ(e.text, c.text) << c.returned << " " << c.award;
    EXPECT_EQ(e.net, c.net) << c.returned << " " << c.award;
    EXPECT_EQ(e.playWin, c.playWin) << c.returned << " " << c.award;
  }
  // A play win beyond what a chip can name flies without its chip.
  EXPECT_EQ(JudgePlay(1000, 2000, 4000 + 200000, 0, true).playWin, 0);
}

TEST(StudRound, TheHandsAnimateFromTheirDealtPlaces) {
  auto same = [](RECT a, RECT b) { return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom; };
  EXPECT_TRUE(same(DealerSpread(0), RECT{86, 20, 173, 100}));
  EXPECT_TRUE(same(DealerSpread(54), RECT{4, 20, 335, 100}));
  EXPECT_TRUE(same(PlayerSpread(0), RECT{120, 6, 220, 150}));
  EXPECT_TRUE(same(PlayerSpread(48), RECT{24, 6, 364, 150}));
  EXPECT_TRUE(same(PlayerClose(0), PlayerSpread(48))) << "the fold closes the spread hand";
  EXPECT_TRUE(same(PlayerClose(23), RECT{116, 6, 226, 150}));
}
