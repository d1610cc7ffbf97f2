// The Let It Ride control's round as tables: completing the bets at the deal, each step's
// request and reply, the restore block (each stage, and the blocks refused), the settlement's
// numbers and the space bar's repeat.
#include <gtest/gtest.h>

#include "games/letitride/RideRound.h"

using namespace casino::letitride;
using casino::framework::ReplyReader;

// A spot at zero is empty and takes the bet that the filled spots share; the take is that bet
// times the empty spots. Three equal bets deal even with nothing available, and unequal ones are
// refused before any filling, so 5, 10, 0 is NotEqual although a spot is empty. One bet of 5 needs
// 10 more: 9 available gives NotEnough, 10 gives Fill.
TEST(RideRound, TheDealCompletesTheThreeBetsOrSaysWhyNot) {
  struct Case {
    // Bets carry a sign, negative for free chips, while the amount available stays positive. It is
    // held against the size of the take: -3 on one spot needs 6, so 5 is not enough.
    int a, b, c, available;
    FillKind kind;
    // The filled spots are expected in ascending order, with -1 in each place not used; fill is
    // the bet for one spot, take the sum for all of them.
    int spot1, spot2, fill, take;
  } cases[] = {
      {5, 5, 5, 0, FillKind::Deal, -1, -1, 0, 0},
      {5, 5, 0, 100, FillKind::Fill, 2, -1, 5, 5},
      {0, 5, 5, 100, FillKind::Fill, 0, -1, 5, 5},
      {5, 0, 5, 100, FillKind::Fill, 1, -1, 5, 5},
      {5, 0, 0, 100, FillKind::Fill, 1, 2, 5, 10},
      {0, 0, 10, 100, FillKind::Fill, 0, 1, 10, 20},
      {5, 10, 0, 100, FillKind::NotEqual, -1, -1, 0, 0},
      {5, 10, 15, 100, FillKind::NotEqual, -1, -1, 0, 0},
      {5, 5, 0, 4, FillKind::NotEnough, -1, -1, 0, 0},
      {5, 0, 0, 9, FillKind::NotEnough, -1, -1, 0, 0},
      {5, 0, 0, 10, FillKind::Fill, 1, 2, 5, 10},
      {-3, -3, 0, 3, FillKind::Fill, 2, -1, -3, -3},  // free chips
      {-3, 0, 0, 5, FillKind::NotEnough, -1, -1, 0, 0},
  };
  for (const Case& c : cases) {
    FillDecision d = DecideFill(c.a, c.b, c.c, c.available);
    SCOPED_TRACE(::testing::Message() << c.a << "," << c.b << "," << c.c << " with " << c.available);
    EXPECT_EQ(d.kind, c.kind);
    EXPECT_EQ(d.spots[0], c.spot1);
    EXPECT_EQ(d.spots[1], c.spot2);
    EXPECT_EQ(d.fill, c.fill);
    EXPECT_EQ(d.take, c.take);
  }
}

// The round's stage counts from 1 and iStage from 0, so stage 2 sends iStage=1. The amount adds up
// the three main bets alone: 0, 5, 5 with a side bet of 1 sends 10.00. The side bet travels as
// iJp, and only with the deal.
TEST(RideRound, EachStepsRequestNamesWhatRides) {
  struct Case {
    int stage;
    int spots[4];
    const char* query;
  } cases[] = {
      {1, {5, 5, 5, 0}, "ride&sConn=K1&iStage=0&iJp=0&iAmount=15.00"},
      {1, {10, 10, 10, 1}, "ride&sConn=K1&iStage=0&iJp=1&iAmount=30.00"},
      {2, {5, 5, 5, 1}, "ride&sConn=K1&iStage=1&iAmount=15.00"},  // let it ride
      {2, {0, 5, 5, 1}, "ride&sConn=K1&iStage=1&iAmount=10.00"},  // bet 1 back
      {3, {0, 5, 5, 0}, "ride&sConn=K1&iStage=2&iAmount=10.00"},
      {3, {0, 0, 5, 0}, "ride&sConn=K1&iStage=2&iAmount=5.00"},   // both back
      {3, {5, 0, 5, 0}, "ride&sConn=K1&iStage=2&iAmount=10.00"},
  };
  for (const Case& c : cases) EXPECT_EQ(StepQuery(c.stage, "K1", c.spots), c.query);
}

// Status 1 is a reply read whole, -1 one without iOk, -3 one with iOk=0, and -2 one whose cards or
// balance are absent or out of range. Cards run from 1 to 52, so 52 is read while 0 and 53 are
// refused. The last step must also bring a balance in whole dollars; zero is valid, 2.50 and -5
// are not.
TEST(RideRound, EachStepsReplyIsReadOrRefused) {
  struct Case {
    int stage;
    const char* reply;
    int status;
    // The deal fills the array of cards, checked by its first, and leaves card at 0; the later
    // steps put their single card in card.
    int card, c1, dollars;
  } cases[] = {
      {1, "iOk=1|iC1=1|iC2=52|iC3=13", 1, 0, 1, 0},
      {1, "iOk=1|iC1=1|iC2=53|iC3=13", -2, 0, 0, 0},
      {1, "iOk=1|iC1=0|iC2=5|iC3=13", -2, 0, 0, 0},
      {1, "iOk=1|iC1=1|iC2=5", -2, 0, 0, 0},
      {1, "iC1=1|iC2=5|iC3=6", -1, 0, 0, 0},
      {1, "iOk=0|sMsg=No", -3, 0, 0, 0},
      {2, "iOk=1|iC4=36", 1, 36, 0, 0},
      {2, "iOk=1|iC4=-1", -2, 0, 0, 0},
      {2, "iOk=1", -2, 0, 0, 0},
      {3, "iOk=1|iC5=38|iDbalance=230", 1, 38, 0, 230},
      {3, "iOk=1|iC5=38|iDbalance=0", 1, 38, 0, 0},
      {3, "iOk=1|iC5=38", -2, 0, 0, 0},
      {3, "iOk=1|iC5=38|iDbalance=2.50", -2, 0, 0, 0},
      {3, "iOk=1|iC5=38|iDbalance=-5", -2, 0, 0, 0},
      {3, "iOk=1|iC5=99|iDbalance=5", -2, 0, 0, 0},
  };
  for (const Case& c : cases) {
    StepReply r = ReadStepReply(c.stage, ReplyReader(c.reply));
    EXPECT_EQ(r.status, c.status) << c.reply;
    // For a refused reply only the status counts, so the zeros in those rows are not compared.
    if (r.status != 1) continue;
    EXPECT_EQ(r.card, c.card) << c.reply;
    EXPECT_EQ(r.cards[0], c.c1) << c.reply;
    EXPECT_EQ(r.dollars, c.dollars) << c.reply;
  }
}

// All three bets must be there at iStage 0; at iStage 1 only bet 1 may be zero, since it is the
// one the first decision can take back. iStage 2 is refused, as is a block with a card outside 1
// to 52 or without iJpset or one of the amounts.
TEST(RideRound, TheRestoreBlockOfEachStageAndTheBlocksRefused) {
  const std::string base = "iOk=1|sConn=K|iAmount=39|iCents=0|iJackpot=1000020|iRestore=1";
  struct Case {
    const char* block;
    bool restored;
    // An accepted block continues one above its iStage: 0 goes to 1, 1 to 2. The 0 in refused rows
    // is never compared.
    int next;  // the round stage the table continues at
  } cases[] = {
      {"|iStage=0|iC1=28|iC2=31|iC3=33|iC4=36|iJpset=1|iAmount1=5|iAmount2=5|iAmount3=5", true, 1},
      {"|iStage=1|iC1=28|iC2=31|iC3=33|iC4=36|iJpset=1|iAmount1=5|iAmount2=5|iAmount3=5", true, 2},
      // Bet 1 taken back at the first decision: the round is restored all the same.
      {"|iStage=1|iC1=28|iC2=31|iC3=33|iC4=36|iJpset=0|iAmount1=0|iAmount2=5|iAmount3=5", true, 2},
      {"|iStage=0|iC1=28|iC2=31|iC3=33|iC4=36|iJpset=0|iAmount1=0|iAmount2=5|iAmount3=5", false, 0},
      {"|iStage=1|iC1=28|iC2=31|iC3=33|iC4=36|iJpset=0|iAmount1=5|iAmount2=5|iAmount3=0", false, 0},
      {"|iStage=1|iC1=28|iC2=31|iC3=33|iC4=36|iJpset=0|iAmount1=5|iAmount2=0|iAmount3=5", false, 0},
      {"|iStage=2|iC1=28|iC2=31|iC3=33|iC4=36|iJpset=0|iAmount1=5|iAmount2=5|iAmount3=5", false, 0},
      {"|iStage=0|iC1=0|iC2=31|iC3=33|iC4=36|iJpset=0|iAmount1=5|iAmount2=5|iAmount3=5", false, 0},
      {"|iStage=0|iC1=28|iC2=31|iC3=33|iC4=53|iJpset=0|iAmount1=5|iAmount2=5|iAmount3=5", false, 0},
      {"|iStage=0|iC1=28|iC2=31|iC3=33|iC4=36|iAmount1=5|iAmount2=5|iAmount3=5", false, 0},
      {"|iStage=0|iC1=28|iC2=31|iC3=33|iC4=36|iJpset=0|iAmount1=5|iAmount2=5", false, 0},
  };
  for (const Case& c : cases) {
    auto b = ReadRestore(ReplyReader(base + c.block));
    EXPECT_EQ(b.has_value(), c.restored) << c.block;
    if (b) EXPECT_EQ(StageAfterRestore(*b), c.next) << c.block;
  }
  // This picks the row with bet 1 taken back by its index, so a row inserted above it would change
  // what is checked here.
  auto b = ReadRestore(ReplyReader(base + cases[2].block));
  ASSERT_TRUE(b);
  EXPECT_EQ(b->cards[3], 36);
  EXPECT_FALSE(b->sideBet);
  EXPECT_EQ(b->amounts[0], 0);
  // Stage, cards and bets are all present here, but iRestore=0 means no round is to be restored.
  EXPECT_FALSE(ReadRestore(ReplyReader("iOk=1|iRestore=0|iStage=0|iC1=28|iC2=31|iC3=33|iC4=36|iJpset=0|iAmount1=5|"
                                       "iAmount2=5|iAmount3=5")));
}

// The net win is the size of the return less the main bets still riding, with the bonus included
// and the side bet's own chip not deducted: 320 - 30 = 290, of which 50 is the bonus. With bet 1
// taken back it is 230 - 20 = 210. Free chips come in negative but settle to positive numbers: 185
// - 15 = 170. A losing hand gives a net of 0, not -30.
TEST(RideRound, SettlementNamesTheNetWinAndTheBonus) {
  const int flush[5] = {28, 31, 33, 36, 38}, nothing[5] = {3, 18, 33, 48, 10};
  struct Case {
    const int* cards;
    int spots[4];
    int returned;
    int hand, net, bonus;
    // The bonus is shown only when the side bet was placed and the hand earns one; the losing row
    // has the side bet and still shows none.
    bool showBonus;
  } cases[] = {
      {flush, {10, 10, 10, 1}, 320, 5, 290, 50, true},
      {flush, {0, 10, 10, 1}, 230, 5, 210, 50, true},
      {flush, {10, 10, 10, 0}, 270, 5, 240, 0, false},
      {flush, {-5, -5, -5, -1}, -185, 5, 170, 50, true},  // free chips
      {nothing, {10, 10, 10, 1}, 0, 0, 0, 0, false},
  };
  for (const Case& c : cases) {
    Settlement s = SettleRound(c.cards, c.spots, c.returned);
    EXPECT_EQ(s.hand, c.hand) << c.returned;
    EXPECT_EQ(s.net, c.net) << c.returned;
    EXPECT_EQ(s.bonus, c.bonus) << c.returned;
    EXPECT_EQ(s.showBonus, c.showBonus) << c.returned;
  }
}

// The repeat must cover the last bets and the side bet together: 15 and 1 need 16, so 15 available
// is refused. Money bets also need a connection, whereas free chips, -15 and -1, repeat without
// one. With no last bets, or with the field flag off, nothing is repeated.
TEST(RideRound, TheSpaceBarRepeatsTheLastBetsOnlyOnAnEmptyTable) {
  // The second array has the side bet alone, which is enough for the table not to count as empty.
  const int empty[4] = {0, 0, 0, 0}, side[4] = {0, 0, 0, 1};
  struct Case {
    bool field;
    int lastTotal, lastSide;
    const int* spots;
    bool connected;
    int available;
    bool repeat;
  } cases[] = {
      {true, 15, 1, empty, true, 16, true},   {true, 15, 1, empty, true, 15, false},
      {true, 15, 0, empty, false, 100, false}, {true, -15, -1, empty, false, 16, true},
      {true, 0, 0, empty, true, 100, false},   {false, 15, 0, empty, true, 100, false},
      {true, 15, 0, side, true, 100, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(CanRepeatBets(c.field, c.lastTotal, c.lastSide, c.spots, c.connected, c.available), c.repeat)
        << c.lastTotal << " " << c.available;
}
