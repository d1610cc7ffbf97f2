// The framework's plain decisions: start-up block checks, toolbar layout, limits, chip
// arithmetic and log-in split, chip labels, the spot table, plaque and hand layout,
// flights, keys and the shoe.
#include <gtest/gtest.h>

#include <climits>
#include <map>

#include "games/framework/FrameworkLogic.h"
#include "games/framework/TableModel.h"
#include "games/framework/GameStartBlock.h"
#include "games/framework/Shoe.h"
#include "platform/base/Random.h"

using namespace casino::framework;

namespace {

// Stand-in objects: only their addresses are compared.
alignas(8) char gNet[8], gMedia[8], gSettings[8], gIdent[8], gChat[8];

struct BlockFixture {
  CWinApp app{"Halvane"};
  GameStartBlock block;
  ProcessObjects process;
  BlockFixture() {
    block.dwMagic = kGameStartMagic;
    block.cbSize = sizeof(GameStartBlock);
    block.pApp = &app;
    block.pMultimedia = reinterpret_cast<CClientMultimedia*>(gMedia);
    block.pNetwork = reinterpret_cast<CClientNetwork*>(gNet);
    block.pSettings = reinterpret_cast<CClientSettings*>(gSettings);
    block.pCCIDObj = reinterpret_cast<CCIDObj*>(gIdent);
    block.pChat = reinterpret_cast<CChatInterface*>(gChat);
    process = {block.pMultimedia, block.pNetwork, block.pSettings, block.pCCIDObj, block.pChat};
  }
  StartCheck Check(WPARAM guard = kGameStartGuard) { return CheckGameStart(guard, LPARAM(&block), process); }
};

}  // namespace

TEST(FwGameStart, AcceptsOnlyAWholeBlockOfThisProcess) {
  {
    BlockFixture f;
    EXPECT_EQ(f.Check(), StartCheck::Accepted);
    EXPECT_EQ(f.Check(kGameStartGuard + 1), StartCheck::Ignored);
    EXPECT_EQ(CheckGameStart(kGameStartGuard, 0, f.process), StartCheck::Ignored);
  }
  struct Case {
    const char* what;
    void (*spoil)(BlockFixture&);
    StartCheck expected;
  } cases[] = {
      {"magic", [](BlockFixture& f) { f.block.dwMagic = 0; }, StartCheck::Ignored},
      {"size", [](BlockFixture& f) { f.block.cbSize = 12; }, StartCheck::Ignored},
      {"null network", [](BlockFixture& f) { f.block.pNetwork = nullptr; }, StartCheck::Ignored},
      {"null settings", [](BlockFixture& f) { f.block.pSettings = nullptr; }, StartCheck::Ignored},
      {"another network", [](BlockFixture& f) { f.block.pNetwork = reinterpret_cast<CClientNetwork*>(gChat); },
       StartCheck::Ignored},
      {"another chat", [](BlockFixture& f) { f.block.pChat = reinterpret_cast<CChatInterface*>(gNet); },
       StartCheck::Ignored},
      {"no chat", [](BlockFixture& f) { f.block.pChat = nullptr; }, StartCheck::Accepted},
      {"library not yet told", [](BlockFixture& f) { f.process = {}; }, StartCheck::Accepted},
      {"null app", [](BlockFixture& f) { f.block.pApp = nullptr; }, StartCheck::NoFloorName},
      {"null app name", [](BlockFixture& f) { f.app.m_pszAppName = nullptr; }, StartCheck::NoFloorName},
  };
  for (const Case& c : cases) {
    BlockFixture f;
    c.spoil(f);
    EXPECT_EQ(f.Check(), c.expected) << c.what;
  }
}

TEST(FwToolbar, LayoutFromText) {
  ToolbarLayout l = ParseToolbarLayout("570,0,74,296,373,449,668,736,525");
  EXPECT_EQ(l.top, 570);
  int expected[8] = {0, 74, 296, 373, 449, 668, 736, 525};
  for (int i = 0; i < 8; ++i) EXPECT_EQ(l.left[i], expected[i]) << i;
  EXPECT_EQ(kToolbarButtons[0].id, ID_TOOLBAR_SETTINGS);
  EXPECT_EQ(kToolbarButtons[7].id, ID_TOOLBAR_FRIEND);
  // Blanks after the commas and a short text: the missing numbers are 0.
  ToolbarLayout s = ParseToolbarLayout(" 10, 20,30");
  EXPECT_EQ(s.top, 10);
  EXPECT_EQ(s.left[0], 20);
  EXPECT_EQ(s.left[1], 30);
  EXPECT_EQ(s.left[2], 0);
  EXPECT_EQ(s.left[7], 0);
  EXPECT_EQ(ParseToolbarLayout("").top, 0);
}

TEST(FwToolbar, FriendOfferedOnlyForARealValue) {
  EXPECT_TRUE(FriendOffered(std::string("1")));
  EXPECT_FALSE(FriendOffered(std::string("-1")));
  EXPECT_FALSE(FriendOffered(std::string("")));
  EXPECT_FALSE(FriendOffered(std::nullopt));
}

TEST(FwKeys, ControlLetters) {
  std::map<char, int> expected = {{'B', ID_TOOLBAR_BUY},      {'C', ID_TOOLBAR_CONTACT}, {'E', ID_TOOLBAR_EXIT},
                                  {'F', ID_TOOLBAR_FRIEND},   {'L', ID_TOOLBAR_LOGIN},   {'O', ID_TOOLBAR_CASHOUT},
                                  {'R', ID_TOOLBAR_RULES},    {'S', ID_TOOLBAR_SETTINGS}};
  for (char k = 'A'; k <= 'Z'; ++k) {
    auto it = expected.find(k);
    EXPECT_EQ(CtrlKeyCommand(UINT(k)), it == expected.end() ? 0 : it->second) << k;
  }
}

TEST(FwLimits, DollarsAndCents) {
  EXPECT_EQ(ParseLimitDollars("5"), 5);
  EXPECT_EQ(ParseLimitDollars(" 100"), 100);
  EXPECT_EQ(ParseLimitDollars("x"), std::nullopt);
  struct {
    const char* text;
    std::optional<int> cents;
  } cents[] = {{"2.50", 250}, {"100", 10000}, {"1.15", 115}, {"0.29", 29}, {"4.35", 435},
               {"0.01", 1},   {"", std::nullopt}, {"abc", std::nullopt}, {"99999999999", std::nullopt}};
  for (const auto& c : cents) EXPECT_EQ(ParseLimitCents(c.text), c.cents) << c.text;
}

TEST(FwChips, AddAndTake) {
  ChipCounts c;
  AddChips(c, 38);
  EXPECT_EQ(c, (ChipCounts{3, 1, 3, 0}));
  AddChips(c, -7);
  EXPECT_EQ(c.free, 7);
  AddChips(c, 0);
  EXPECT_EQ(c, (ChipCounts{3, 1, 3, 7}));

  struct Case {
    ChipCounts before;
    int take;
    bool ok;
    ChipCounts after;
  } cases[] = {
      {{0, 0, 1, 0}, 8, true, {2, 0, 0, 0}},    // a ten broken
      {{0, 2, 0, 0}, 8, true, {2, 0, 0, 0}},    // a five broken
      {{0, 1, 1, 0}, 9, true, {1, 1, 0, 0}},    // the five taken, then a ten broken
      {{0, 0, 2, 0}, 13, true, {2, 1, 0, 0}},
      {{15, 0, 1, 0}, 20, true, {5, 0, 0, 0}},  // too few tens: the ones pay the rest
      {{3, 1, 3, 0}, 38, true, {0, 0, 0, 0}},
      {{1, 0, 0, 0}, 5, false, {1, 0, 0, 0}},   // more than the rack holds: nothing taken
      {{0, 0, 0, 4}, -6, true, {0, 0, 0, 0}},   // free chips not below 0
      {{2, 0, 0, 4}, 0, true, {2, 0, 0, 4}},
  };
  for (const Case& k : cases) {
    ChipCounts n = k.before;
    EXPECT_EQ(TakeChips(n, k.take), k.ok) << k.take;
    EXPECT_EQ(n, k.after) << k.take;
    if (k.ok && k.take > 0) {
      EXPECT_EQ(MoneyValue(n), MoneyValue(k.before) - k.take);
    }
  }
  // Every amount a rack can pay leaves exactly the rest.
  for (int amount = 1; amount <= 27; ++amount) {
    ChipCounts n{2, 1, 2, 0};
    ASSERT_TRUE(TakeChips(n, amount)) << amount;
    EXPECT_EQ(MoneyValue(n), 27 - amount) << amount;
    EXPECT_GE(std::min({n.ones, n.fives, n.tens}), 0) << amount;
  }
}

TEST(FwChips, LoginSplit) {
  struct Case {
    const char* what;
    int balance;
    std::optional<ChipCounts> saved;
    ChipValues values;
    ChipCounts expected;
  } cases[] = {
      {"saved split matches", 2345, ChipCounts{3, 0, 2, 0}, kDollarChips, {3, 0, 2, 25}},
      {"saved split off by one", 2345, ChipCounts{2, 0, 2, 0}, kDollarChips, {3, 0, 2, 25}},
      {"no saved split", 3800, std::nullopt, kDollarChips, {3, 1, 3, 25}},
      {"zero balance, zero split", 0, ChipCounts{0, 0, 0, 0}, kDollarChips, {0, 0, 0, 25}},
      {"negative saved count", 500, ChipCounts{10, 0, -1, 0}, kDollarChips, {0, 1, 0, 25}},
      {"cents: split matches", 650, ChipCounts{2, 1, 1, 0}, kCentsChips, {2, 1, 1, 27}},
      {"cents: fewest chips", 650, std::nullopt, kCentsChips, {2, 1, 1, 27}},
      {"cents: odd cents dropped", 1260, std::nullopt, kCentsChips, {2, 2, 2, 27}},
  };
  for (const Case& c : cases) EXPECT_EQ(LoginChips(c.balance, c.saved, c.values), c.expected) << c.what;
}

TEST(FwChips, WhereChipsGoBack) {
  EXPECT_EQ(ReturnStackFor(-4), 3);
  EXPECT_EQ(ReturnStackFor(20), 2);
  EXPECT_EQ(ReturnStackFor(15), 1);
  EXPECT_EQ(ReturnStackFor(7), 0);
  // $15 dropped on the $5 stack: three fives; on the $10 stack: back where it came from.
  EXPECT_EQ(DropReturnStack(0, 1, 15), 1);
  EXPECT_EQ(DropReturnStack(0, 2, 15), 0);
  EXPECT_EQ(DropReturnStack(1, -1, 15), 1);
  // Free chips never become money chips.
  EXPECT_EQ(DropReturnStack(3, 0, 5), 3);
  EXPECT_EQ(DropReturnStack(3, 1, 5), 3);
  // Picks of 1000 or more money are cut below 1000; free picks are not.
  EXPECT_EQ(CutPick(120, 10, false), 99);
  EXPECT_EQ(CutPick(99, 10, false), 99);
  EXPECT_EQ(CutPick(250, 5, false), 199);
  EXPECT_EQ(CutPick(1500, 1, true), 1500);
}

TEST(FwChips, Labels) {
  struct {
    int amount;
    const char* digits;
    int x;
  } cases[] = {{7, "7", 16},     {25, "25", 13},       {100, "100", 10},     {1000, "1000", 7},
               {12345, "12345", 0}, {100000, "99999", 0}, {0, "99999", 0}, {-3, "99999", 0}};
  for (const auto& c : cases) {
    ChipLabel l = ChipLabelFor(c.amount);
    EXPECT_EQ(l.digits, c.digits) << c.amount;
    EXPECT_EQ(l.firstX, c.x) << c.amount;
  }
}

// The cents build: quarters, dollars and fives, free chips worth the coin value.
TEST(FwCentsChips, AddTakeAndValue) {
  struct Case {
    const char* what;
    ChipCounts before;
    int amount;  // added when add, else taken
    bool add;
    ChipCounts after;
  } cases[] = {
      {"630 added: five, dollar, quarter", {}, 630, true, {1, 1, 1, 0}},
      {"-75 added: three free chips", {}, -75, true, {0, 0, 0, 3}},
      {"below a quarter is dropped", {}, 110, true, {0, 1, 0, 0}},
      {"50 from a dollar", {0, 1, 0, 0}, 50, false, {2, 0, 0, 0}},
      {"50 from a five", {0, 0, 1, 0}, 50, false, {2, 4, 0, 0}},
      {"175 from a five and a quarter", {1, 0, 1, 0}, 175, false, {2, 3, 0, 0}},
      {"900 from two fives", {0, 0, 2, 0}, 900, false, {0, 1, 0, 0}},
      {"-50 takes two free chips", {0, 0, 0, 3}, -50, false, {0, 0, 0, 1}},
      {"free chips not below 0", {0, 0, 0, 1}, -100, false, {0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    ChipCounts n = c.before;
    if (c.add)
      AddChips(n, c.amount, kCentsChips);
    else
      EXPECT_TRUE(TakeChips(n, c.amount, kCentsChips)) << c.what;
    EXPECT_EQ(n, c.after) << c.what;
  }
  // Every quarter amount a rack can pay leaves exactly the rest.
  for (int amount = 25; amount <= 1150; amount += 25) {
    ChipCounts n{2, 1, 2, 0};
    ASSERT_TRUE(TakeChips(n, amount, kCentsChips)) << amount;
    EXPECT_EQ(MoneyValue(n, kCentsChips), 1150 - amount) << amount;
  }
  // A huge free win neither overflows nor turns negative.
  ChipCounts big{0, 0, 0, INT_MAX - 5};
  AddChips(big, INT_MIN, kCentsChips);
  EXPECT_EQ(big.free, INT_MAX);

  ChipRack rack(kCentsChips);
  rack.SetChipCounts(1, 1, 1, 4, 0);
  EXPECT_EQ(rack.GetValue(1), 625);
  EXPECT_EQ(rack.GetValue(2), 100);  // four chips of 25 cents
  rack.SetFreeValue(5);              // a nickel machine's coin
  EXPECT_EQ(rack.GetValue(2), 20);
  EXPECT_EQ(rack.Pick(3, 3), 15);
  EXPECT_EQ(rack.SignedInHand(), -15);
  rack.Return(0);  // free chips go home even over a money stack
  EXPECT_EQ(rack.Counts(), (ChipCounts{1, 1, 1, 4}));
  // Four quarters dropped on the dollar stack become a dollar chip.
  rack.SetChipCounts(4, 0, 0, -1, 0);
  EXPECT_EQ(rack.Pick(0, 4), 100);
  rack.Return(1);
  EXPECT_EQ(rack.Counts(), (ChipCounts{0, 1, 0, 4}));
}

TEST(FwCentsChips, Labels) {
  // Glyphs 10, 11 and 12 are the quarter, half and three quarters.
  const std::string q(1, char('0' + 10)), h(1, char('0' + 11)), t(1, char('0' + 12));
  struct {
    int cents;
    std::string glyphs;
    int x, advance;
  } cases[] = {
      {25, q, 16, 10},           {50, h, 16, 10},          {100, "1", 16, 10},   {125, "1" + q, 13, 6},
      {99900, "999", 10, 6},     {10050, "99" + t, 10, 6}, {100000, "999", 10, 6}, {9975, "99" + t, 10, 6},
      {1000, "10", 13, 6},       {0, "", 0, 6},            {-25, "", 0, 6},      {10, "", 0, 6},
  };
  for (const auto& c : cases) {
    ChipLabel l = CentsChipLabelFor(c.cents);
    EXPECT_EQ(l.digits, c.glyphs) << c.cents;
    if (!c.glyphs.empty()) {
      EXPECT_EQ(l.firstX, c.x) << c.cents;
      EXPECT_EQ(l.advance, c.advance) << c.cents;
    }
  }
}

// One spot of 59 x 73 pixels and a side spot beside it, then the end record.
const SpotRecord kTwoSpots[3] = {
    {28, 42, 0, 0, 58, 72, 0, {0, 0, 0, 0}, 0, nullptr, 0},
    {80, 42, 60, 0, 100, 72, 0, {0, 0, 0, 0}, 0, nullptr, 0},
    {-1, -1, -1, -1, -1, -1, 0, {0, 0, 0, 0}, 0, nullptr, -1},
};

TEST(FwField, SpotTableAndBets) {
  EXPECT_EQ(SpotCount(kTwoSpots), 2);
  EXPECT_EQ(SpotHitTest(kTwoSpots, 0, 0), 0);
  EXPECT_EQ(SpotHitTest(kTwoSpots, 58, 72), 0);  // edges belong to the spot
  EXPECT_EQ(SpotHitTest(kTwoSpots, 59, 10), -1);
  EXPECT_EQ(SpotHitTest(kTwoSpots, 10, 73), -1);
  EXPECT_EQ(SpotHitTest(kTwoSpots, -1, -1), -1);
  EXPECT_EQ(SpotHitTest(kTwoSpots, 60, 0), 1);

  struct {
    int state, total, amount, max;
    PlaceResult expected;
  } cases[] = {
      {0, 0, 5, 100, PlaceResult::Closed},       {2, 0, 5, 100, PlaceResult::WrongKind},
      {1, 0, -5, 100, PlaceResult::WrongKind},   {3, 95, 5, 100, PlaceResult::Placed},
      {3, 95, 6, 100, PlaceResult::OverMaximum}, {3, -95, -500, 100, PlaceResult::Placed},
      {1, 60, 40, 100, PlaceResult::Placed},     {2, -10, -10, 5, PlaceResult::Placed},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(CheckPlaceBet(c.state, c.total, c.amount, c.max), c.expected)
        << c.state << " " << c.total << " " << c.amount;
  }
  EXPECT_EQ(CheckAddToSpot(3, 500), PlaceResult::Placed);
  EXPECT_EQ(CheckAddToSpot(2, 5), PlaceResult::WrongKind);
}

// A closed spot neither takes chips nor answers a click; clearing the bets opens it again.
TEST(FwField, ClosedSpots) {
  BetField field(kTwoSpots);
  ASSERT_EQ(field.PlaceBet(1, 5), PlaceResult::Placed);
  field.SetSpotOpen(1, false);
  field.SetSpotOpen(7, false);  // no such spot: nothing
  EXPECT_FALSE(field.SpotOpen(1));
  EXPECT_TRUE(field.SpotOpen(0));
  EXPECT_EQ(field.HitTest(80, 40), -1);
  EXPECT_EQ(field.HitTest(30, 40), 0);
  EXPECT_EQ(field.PlaceBet(1, 5), PlaceResult::Closed);
  EXPECT_EQ(field.GetSpotAmount(1), 5);
  // The game takes a bet back itself even while bets are closed.
  field.SetBetState(kBetClosed);
  EXPECT_EQ(field.TakeBack(1), 0);
  field.Erase(1);
  EXPECT_EQ(field.GetSpotAmount(1), 0);
  field.ClearBets();
  EXPECT_TRUE(field.SpotOpen(1));
  EXPECT_EQ(field.HitTest(80, 40), 1);
}

// What the maximum of 10 measures, with 8 on the first spot: the total, each spot on its
// own, or the first spot only (the side spot is then not limited).
TEST(FwField, MaximumRules) {
  struct {
    MaxRule rule;
    int spot, amount;
    PlaceResult expected;
  } cases[] = {
      {MaxRule::Total, 1, 3, PlaceResult::OverMaximum},    {MaxRule::Total, 1, 2, PlaceResult::Placed},
      {MaxRule::EachSpot, 1, 10, PlaceResult::Placed},     {MaxRule::EachSpot, 0, 3, PlaceResult::OverMaximum},
      {MaxRule::FirstSpot, 1, 500, PlaceResult::Placed},   {MaxRule::FirstSpot, 0, 3, PlaceResult::OverMaximum},
  };
  for (const auto& c : cases) {
    BetField field(kTwoSpots, c.rule);
    field.SetMaxBet(10);
    ASSERT_EQ(field.PlaceBet(0, 8), PlaceResult::Placed);
    EXPECT_EQ(field.PlaceBet(c.spot, c.amount), c.expected) << int(c.rule) << " " << c.spot << " " << c.amount;
  }
}

// Blackjack's cards are picture rows; poker's run from the two to the ace in each suit and
// are painted from the same rows.
TEST(FwHands, CardNumberings) {
  struct {
    int card;
    CardNumbering numbering;
    int row;
  } cases[] = {{0, CardNumbering::Poker, 0},  {1, CardNumbering::Row, 1},    {52, CardNumbering::Row, 52},
               {1, CardNumbering::Poker, 2},  {12, CardNumbering::Poker, 13}, {13, CardNumbering::Poker, 1},
               {14, CardNumbering::Poker, 15}, {26, CardNumbering::Poker, 14}, {52, CardNumbering::Poker, 40}};
  for (const auto& c : cases) EXPECT_EQ(CardRow(c.card, c.numbering), c.row) << c.card;
}

TEST(FwLimitsPlaque, Digits) {
  EXPECT_EQ(LimitText(5), "5");
  auto five = LayoutDigits("5", 60, 6);
  ASSERT_EQ(five.size(), 1u);
  EXPECT_EQ(five[0].x, 60);
  EXPECT_EQ(five[0].digit, 5);
  auto hundred = LayoutDigits("100", 56, 6);
  ASSERT_EQ(hundred.size(), 3u);
  EXPECT_EQ(hundred[0].x, 56);
  EXPECT_EQ(hundred[2].x, 68);
  EXPECT_EQ(hundred[1].digit, 0);
  auto blank = LayoutDigits("1 2", 0, 7);
  EXPECT_EQ(blank[1].digit, -1);
  EXPECT_EQ(blank[2].x, 14);
}

TEST(FwHands, Layout) {
  HandLayout five = LayOutHand({0, 0, 254, 98}, 5, 1);
  EXPECT_EQ(five.gap, -16);
  EXPECT_EQ(five.offset, 29);
  EXPECT_EQ(five.cards[0].x, 29);
  EXPECT_EQ(five.cards[1].x, 29 + 39);
  EXPECT_EQ(five.cards[0].y, 14);
  EXPECT_EQ(five.totalAt.x, 23);
  HandLayout two = LayOutHand({0, 0, 254, 98}, 2, 1);
  EXPECT_EQ(two.gap, 20);
  EXPECT_EQ(two.offset, (254 - 150) / 2);

  auto r2 = HandRects(254, 98, 2);
  EXPECT_EQ(r2[0].left, 0);
  EXPECT_EQ(r2[0].right, 126);
  EXPECT_EQ(r2[1].left, 127);
  EXPECT_EQ(r2[1].right, 253);
  auto r3 = HandRects(254, 98, 3);
  EXPECT_EQ(r3[1].left, 84);
  EXPECT_EQ(r3[1].right, 167);
  EXPECT_EQ(r3[2].left, 168);
  EXPECT_EQ(r3[2].right, 251);
  EXPECT_EQ(LayOutHand(r2[1], 1, 2).offset, 10);
  EXPECT_EQ(LayOutHand(r3[1], 1, 3).offset, 5);
  EXPECT_EQ(LayOutHand(r3[0], 1, 3).totalAt.x, 2);

  EXPECT_EQ(HandTotalColour(">21"), RGB(255, 0, 0));
  EXPECT_EQ(HandTotalColour("21"), RGB(0, 255, 255));
  EXPECT_EQ(HandTotalColour("7/17"), RGB(255, 255, 0));
}

TEST(FwFlight, StepsEndOnTheTarget) {
  auto still = FlightPath({40, 40}, {40, 40}, 12);
  ASSERT_EQ(still.size(), 1u);
  EXPECT_EQ(still[0].x, 40);

  auto path = FlightPath({100, 0}, {0, 0}, 12);  // leftwards
  ASSERT_EQ(path.size(), 9u);
  EXPECT_EQ(path[0].x, 88);
  EXPECT_EQ(path.back().x, 0);
  EXPECT_EQ(path.back().y, 0);

  auto diag = FlightPath({0, 100}, {30, 60}, 10);  // up and right: 50 long
  ASSERT_EQ(diag.size(), 5u);
  EXPECT_EQ(diag[0].x, 6);
  EXPECT_EQ(diag[0].y, 92);
  EXPECT_EQ(diag.back().x, 30);
  EXPECT_EQ(diag.back().y, 60);

  EXPECT_EQ(FlightPath({0, 0}, {5, 0}, 0).back().x, 5);  // a zero step still arrives
}

TEST(FwShoe, OrderFromASeed) {
  CShoe a;
  for (int i = 0; i < CShoe::kCards; ++i) EXPECT_EQ(a.Cards()[i], i % 52 + 1);
  platform::base::srand(77);
  a.ShuffleOrder();
  std::vector<int> first(a.Cards(), a.Cards() + CShoe::kCards);
  std::map<int, int> counts;
  for (int c : first) ++counts[c];
  EXPECT_EQ(counts.size(), 52u);
  for (auto [card, n] : counts) EXPECT_EQ(n, 2) << card;

  // The same seed gives the same order; the order follows the generator's rule.
  CShoe b;
  platform::base::srand(77);
  b.ShuffleOrder();
  EXPECT_EQ(std::vector<int>(b.Cards(), b.Cards() + CShoe::kCards), first);
  platform::base::srand(77);
  int place = platform::base::rand() % 104;
  EXPECT_EQ(first[place], 1);

  // 103 cards are dealt; the 104th draw shuffles again and deals the new first card.
  for (int i = 0; i < 103; ++i) EXPECT_EQ(b.DrawCard(), first[i]);
  EXPECT_EQ(b.Next(), 103);
  int after = b.DrawCard();
  EXPECT_EQ(b.Next(), 1);
  EXPECT_EQ(after, b.Cards()[0]);
}

#include "games/framework/TableModel.h"

TEST(FwTable, DragFromRackToSpotAndBackWithinTheMaximum) {
  ChipRack rack(kDollarChips);
  rack.SetChipCounts(4, 2, 3, 10, 0);
  BetField field(kTwoSpots);
  field.SetMaxBet(25);

  // Two tens onto the spot.
  EXPECT_EQ(rack.Pick(2, 2), 20);
  int spot = field.HitTest(30, 40);
  ASSERT_EQ(spot, 0);
  EXPECT_EQ(field.PlaceBet(spot, rack.SignedInHand()), PlaceResult::Placed);
  rack.Placed();
  EXPECT_EQ(rack.Counts(), (ChipCounts{4, 2, 1, 10}));

  // A third ten would pass the maximum: refused, back to its stack.
  EXPECT_EQ(rack.Pick(2, 1), 10);
  EXPECT_EQ(field.PlaceBet(spot, rack.SignedInHand()), PlaceResult::OverMaximum);
  rack.Return(-1);
  EXPECT_EQ(rack.Counts().tens, 1);
  // A five brings it to exactly the maximum.
  EXPECT_EQ(rack.Pick(1, 1), 5);
  EXPECT_EQ(field.PlaceBet(spot, rack.SignedInHand()), PlaceResult::Placed);
  rack.Placed();
  EXPECT_EQ(field.GetTotalBet(), 25);

  // Free chips are refused on a real-money table state, and stay free when dropped on a
  // money stack.
  field.SetBetState(1);
  EXPECT_EQ(rack.Pick(3, 5), 5);
  EXPECT_EQ(rack.SignedInHand(), -5);
  EXPECT_EQ(field.PlaceBet(spot, rack.SignedInHand()), PlaceResult::WrongKind);
  rack.Return(1);
  EXPECT_EQ(rack.Counts(), (ChipCounts{4, 1, 1, 10}));

  // Taking the spot's 25 back: the hand holds 25 that goes back as fives (its source),
  // or as 25 ones when dropped on the $1 stack.
  int back = field.TakeBack(spot);
  EXPECT_EQ(back, 25);
  rack.PickFromField(back);
  EXPECT_EQ(rack.Source(), 1);
  rack.Return(0);
  EXPECT_EQ(rack.Counts(), (ChipCounts{29, 1, 1, 10}));
  EXPECT_EQ(field.GetTotalBet(), 0);

  // A pick while chips are in the hand, or of an empty stack, picks nothing.
  EXPECT_EQ(rack.Pick(0, 3), 3);
  EXPECT_EQ(rack.Pick(0, 3), 0);
  rack.Return(-1);
  rack.SetChipCounts(-1, -1, 0, -1, 0);
  EXPECT_EQ(rack.Pick(2, 1), 0);

  // Money picks of 1000 or more are cut below 1000.
  rack.SetChipCounts(0, 0, 150, -1, 0);
  EXPECT_EQ(rack.Pick(2, 120), 990);
  rack.Return(-1);
  EXPECT_EQ(rack.Counts().tens, 150);
}

#include "games/blackjack/OmbrelTable.h"
#include "games/framework/GameDefinition.h"

// A whole definition makes a table; each piece left out is named in the start-up's message.
TEST(FwDefinition, APieceLeftOutIsNamed) {
  EXPECT_EQ(DefinitionFault(casino::blackjack::kOmbrelDefinition), "");
  const FieldBuild noSpots{nullptr, "Field", MaxRule::Total, false};
  struct {
    void (*change)(GameDefinition&);
    const char* message;
  } cases[] = {
      {[](GameDefinition& d) { d.fieldRect = {0, 0, 0, 0}; }, "The definition of game Ombrel has no field rectangle."},
      {[](GameDefinition& d) { d.chips = nullptr; }, "The definition of game Ombrel has no chips build."},
      {[](GameDefinition& d) { d.tablePicture = ""; }, "The definition of game Ombrel has no table picture."},
      {[](GameDefinition& d) { d.maxKey = nullptr; }, "The definition of game Ombrel has no pair of limit keys."},
      {[](GameDefinition& d) { d.limits = nullptr; }, "The definition of game Ombrel has no plaque for its limits."},
      {[](GameDefinition& d) { d.messageLine.font = nullptr; }, "The definition of game Ombrel has no message line."},
      {[](GameDefinition& d) { d.buttons = nullptr; }, "The definition of game Ombrel has no game buttons."},
      {[](GameDefinition& d) { d.moduleName = nullptr; }, "The definition of a game has no module name."},
  };
  for (const auto& c : cases) {
    GameDefinition d = casino::blackjack::kOmbrelDefinition;
    c.change(d);
    EXPECT_EQ(DefinitionFault(d), c.message);
  }
  GameDefinition d = casino::blackjack::kOmbrelDefinition;
  d.field = &noSpots;
  EXPECT_EQ(DefinitionFault(d), "The definition of game Ombrel has no spot table.");
  // A coin machine has no field at all, and so no field rectangle either.
  d.field = nullptr;
  d.fieldRect = {0, 0, 0, 0};
  EXPECT_EQ(DefinitionFault(d), "");
}
