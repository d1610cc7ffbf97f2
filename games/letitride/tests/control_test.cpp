// The Let It Ride control with free chips and no server: rounds with each decision and the
// side bet dealt and settled at the table, the free chips counted after each; the side bet's
// one-chip rule and the completing of the bets at the deal.
#include "games/letitride/tests/RideFixture.h"

#include "games/poker/RideRules.h"

using namespace casino::framework;
using namespace casino::letitride;

namespace {

class RideFree : public RideFixture {
 protected:
  void Start() {
    AccountDialogs d;
    d.establish = [] { return 2; };  // not connected: free chips only
    d.message = [this](const CString&, const CString&, UINT flags) {
      ++boxes;
      return (flags & MB_YESNO) ? IDYES : IDOK;
    };
    site.SendMessage(fwtest::kProbeSetDialogs, 0, LPARAM(&d));
    process->block.bEstablished = 0;
    site.SendMessage(WM_GAME_START, kGameStartGuard, LPARAM(&process->block));
  }
  int boxes = 0;
};

struct FreeCase {
  int first, second;  // ID_LETITRIDE or ID_BETBACK
  bool side;
};
const FreeCase kFreeRounds[] = {
    {ID_LETITRIDE, ID_LETITRIDE, true},
    {ID_BETBACK, ID_BETBACK, false},
    {ID_BETBACK, ID_LETITRIDE, true},
    {ID_LETITRIDE, ID_BETBACK, false},
};

}  // namespace

TEST_F(RideFree, RoundsWithEachDecisionKeepTheFreeChipsRight) {
  Start();
  RideState s = State();
  ASSERT_EQ(s.chips.free, 25);
  EXPECT_EQ(s.light, 3);
  EXPECT_EQ(s.lightShown, 3);
  EXPECT_EQ(s.jackpot, 1000000);
  int round = 0;
  // Bets of one free chip: four rounds never empty the stack below the refill.
  for (const FreeCase& c : kFreeRounds) {
    SCOPED_TRACE(round);
    s = State();
    const int before = s.chips.free;
    for (int spot = 0; spot < 3; ++spot) ASSERT_TRUE(Bet(spot, -1));
    if (c.side) ASSERT_TRUE(Bet(kSideBetSpot, -1));
    ASSERT_TRUE(fwtest::PumpUntil([&] { return State().deal; }));
    Press(ID_DEAL);
    ASSERT_TRUE(UntilDecision(round));
    s = State();
    EXPECT_EQ(s.stage, 1);
    EXPECT_EQ(s.player, 3);
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(s.cards[i] >= 1 && s.cards[i] <= 52);
    EXPECT_EQ(s.community, 2);
    EXPECT_EQ(s.communityUp[1], 0);
    for (bool open : s.spotOpen) EXPECT_FALSE(open);
    EXPECT_EQ(s.light, c.side ? 4 : 2);
    EXPECT_EQ(s.lightShown, s.light);
    EXPECT_FALSE(s.fieldEnabled || s.exitEnabled);
    if (round == 0) Shot("ride-control-decision.png");
    Press(c.first);
    ASSERT_TRUE(UntilDecision(round));
    s = State();
    EXPECT_EQ(s.stage, 2);
    EXPECT_EQ(s.communityUp[1], s.cards[3]);
    EXPECT_EQ(s.spots[0], c.first == ID_BETBACK ? 0 : -1);
    Press(c.second);
    ASSERT_TRUE(UntilSettled(round));
    s = State();
    ASSERT_EQ(s.errors, 0);
    const int rode = (1 + (c.first == ID_LETITRIDE) + (c.second == ID_LETITRIDE));
    EXPECT_EQ(s.lastStaked, rode);
    int bonus = 0;
    const int hand = casino::ride::EvaluatePokerHand(s.cards);
    EXPECT_EQ(-s.lastReturn, casino::ride::FreeGamePayout(hand, c.side ? -1 : 0, rode, &bonus));
    // What left the rack came back as the bets taken back and the round's return.
    const int expected = before - 3 - (c.side ? 1 : 0) + (3 - rode) - s.lastReturn;
    EXPECT_EQ(s.chips.free, expected < 4 ? 25 : expected);
    EXPECT_EQ(s.stage, 0);
    EXPECT_TRUE(s.fieldEnabled && s.exitEnabled);
    for (bool open : s.spotOpen) EXPECT_TRUE(open);
    for (int a : s.spots) EXPECT_EQ(a, 0);
    EXPECT_EQ(s.light, 3);
    EXPECT_EQ(s.lightShown, 3);
    EXPECT_EQ(s.lastText, 10000u);
    ++round;
  }
  EXPECT_EQ(frame.closeRequests, 0);
}

TEST_F(RideFree, TheSideBetIsOneDollarChipAndTheDealCompletesTheBets) {
  Start();
  EXPECT_FALSE(Bet(kSideBetSpot, -5));
  EXPECT_EQ(State().lastText, unsigned(kTextSideBetChip));
  ASSERT_TRUE(Bet(kSideBetSpot, -1));
  EXPECT_FALSE(Bet(kSideBetSpot, -1));
  EXPECT_EQ(State().light, 4);
  // One bet: the question, then spots 1 and 2 get 5 each from the rack and the cards come.
  ASSERT_TRUE(Bet(0, -5));
  ASSERT_TRUE(fwtest::PumpUntil([&] { return State().deal; }));
  Press(ID_DEAL);
  EXPECT_EQ(boxes, 1);
  ASSERT_TRUE(UntilDecision(0));
  RideState s = State();
  EXPECT_EQ(s.spots[0], -5);
  EXPECT_EQ(s.spots[1], -5);
  EXPECT_EQ(s.spots[2], -5);
  EXPECT_EQ(s.chips.free, 25 - 16);
  Press(ID_LETITRIDE);
  ASSERT_TRUE(UntilDecision(0));
  Press(ID_LETITRIDE);
  ASSERT_TRUE(UntilSettled(0));
  // Unequal bets are refused and stay on the field; the question is not asked again.
  boxes = 0;
  ASSERT_TRUE(Bet(0, -5));
  ASSERT_TRUE(Bet(1, -3));
  ASSERT_TRUE(fwtest::PumpUntil([&] { return State().deal; }));
  Press(ID_DEAL);
  s = State();
  EXPECT_EQ(boxes, 1);
  EXPECT_EQ(s.stage, 0);
  EXPECT_EQ(s.spots[1], -3);
  EXPECT_TRUE(s.deal);
}

// Another program's palette taken: the jackpot and both hands draw in the background mode as
// the table's other windows do, and come back to the foreground mode with the table's palette.
TEST_F(RideFree, TheJackpotAndTheHandsFollowTheTablesPalette) {
  Start();
  for (int mode : State().palette) EXPECT_EQ(mode, 0);
  fwtest::TableHost other;
  ASSERT_TRUE(other.CreateHost());
  site.SendMessage(WM_PALETTECHANGED, WPARAM(other.m_hWnd), 0);
  for (int mode : State().palette) EXPECT_EQ(mode, 1);
  site.SendMessage(WM_PALETTECHANGED, WPARAM(site.m_hWnd), 0);  // the table realised its own
  for (int mode : State().palette) EXPECT_EQ(mode, 0);
  site.SendMessage(WM_PALETTECHANGED, WPARAM(other.m_hWnd), 0);
  site.SendMessage(WM_QUERYNEWPALETTE, 0, 0);
  for (int mode : State().palette) EXPECT_EQ(mode, 0);
  other.DestroyWindow();
}

// The settlement flies the bets that rode, each with its win chip below it, from where they
// lay: a bet taken back leaves its place empty.
TEST_F(RideFree, TheWinFliesTheBetsThatRodeWithTheirWinChips) {
  Start();
  struct Case {
    const char* name;
    int spots[4];
    bool rode[3];  // bet 3, bet 2, bet 1
  } cases[] = {
      {"all rode", {5, 5, 5, 0}, {true, true, true}},
      {"bet 1 back", {0, 5, 5, 1}, {true, true, false}},
      {"both back", {0, 0, 5, 0}, {true, false, false}},
  };
  for (const Case& c : cases) {
    RideWinSprite w;
    for (int i = 0; i < 4; ++i) w.spots[i] = c.spots[i];
    ASSERT_EQ(site.SendMessage(kRideProbeWinSprite, WPARAM(1) /* a pair of tens or better */, LPARAM(&w)), 1) << c.name;
    EXPECT_EQ(w.width, 181);
    EXPECT_EQ(w.height, 80);
    for (int p = 0; p < 3; ++p)
      for (int k = 0; k < 2; ++k) EXPECT_EQ(w.chip[p][k], c.rode[p]) << c.name << " place " << p << " chip " << k;
  }
}
