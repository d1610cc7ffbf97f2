// The baccarat table's own layout rules and its reply judge, as tables.
#include <gtest/gtest.h>

#include "games/baccarat/SarvelTable.h"
#include "games/framework/RoundWorker.h"

namespace {

using namespace casino::baccarat;

// DefinitionFault gives an empty text for a definition it accepts, so a failing run prints the
// fault it found.
TEST(SarvelTable, TheDefinitionIsWhole) { EXPECT_EQ(casino::framework::DefinitionFault(kSarvelDefinition), ""); }

// Two cards stand 75 apart in either rectangle (33 to 108, 12 to 87). A third closes the step to
// 58, giving 12, 70, 128, so the second card moves when the third comes.
TEST(SarvelTable, CardsStandAtTheirPlacesInEachHandRectangle) {
  struct Case {
    RECT hand;
    int n;
    std::vector<int> xs;
  } cases[] = {
      {kHandDealing, 1, {33}},          {kHandDealing, 2, {33, 108}}, {kHandDealt, 2, {12, 87}},
      {kHandDealt, 3, {12, 70, 128}},   {kHandDealt, 0, {}},          {kHandDealt, 1, {12}},
  };
  for (const Case& c : cases) EXPECT_EQ(CardXs(c.hand, c.n), c.xs) << c.hand.left << " " << c.n;
}

// A spot's number is its index in the array. Zero is still sent as "=0"; a negative amount leaves
// the spot out.
TEST(SarvelTable, TheBetPartOfTheRequestNamesEverySpotNotNegative) {
  struct Case {
    int amounts[3];
    const char* query;
  } cases[] = {
      {{0, 15, 0}, "&x0=0&x1=15&x2=0"},
      {{5, 10, 2}, "&x0=5&x1=10&x2=2"},
      {{-3, -1, -2}, ""},
      {{0, 0, 0}, "&x0=0&x1=0&x2=0"},
  };
  for (const Case& c : cases) EXPECT_EQ(BetQuery(c.amounts), c.query);
}

// A single digit takes the left place, 83, and not the second one at 92. Zero, negative values and
// 100 draw nothing.
TEST(SarvelTable, TheCommissionDisplayDrawsOneGlyphADigitOfOneToNinetyNine) {
  struct Case {
    int value;
    std::vector<std::pair<int, int>> glyphs;  // x, digit
  } cases[] = {{0, {}}, {5, {{83, 5}}}, {95, {{83, 9}, {92, 5}}}, {100, {}}, {-5, {}}, {10, {{83, 1}, {92, 0}}}};
  for (const Case& c : cases) {
    std::vector<std::pair<int, int>> got;
    for (const DebtGlyph& g : DebtGlyphs(c.value, 9)) got.emplace_back(g.x, g.digit);
    EXPECT_EQ(got, c.glyphs) << c.value;
  }
}

// Card numbers run from 1 to 52. A 0 is refused among the first four cards but accepted as iCp3,
// where it stands for no third card.
TEST(SarvelTable, ACoupReplyIsUsableOnlyWithEveryCardItNeeds) {
  using casino::framework::kResultGood;
  using casino::framework::kResultUnusable;
  const std::string cards = "iOk=1|iCp1=4|iCp2=18|iCd1=10|iCd2=7";
  struct Case {
    std::string reply;
    int status;
    long long back;
  } cases[] = {
      {cards + "|iDbalance=20", kResultGood, 20},
      {cards + "|iCp3=52|iCd3=1|iDbalance=0|iDebt=75", kResultGood, 0},
      {cards + "|iCp3=0|iDbalance=9", kResultGood, 9},
      {cards, kResultUnusable, 0},                                     // no return
      {cards + "|iDbalance=1.5", kResultUnusable, 0},                  // not a whole number
      {cards + "|iDbalance=-4", kResultUnusable, 0},
      {"iOk=1|iCp1=4|iCp2=18|iCd1=10|iDbalance=20", kResultUnusable, 0},  // a first card missing
      {"iOk=1|iCp1=53|iCp2=18|iCd1=10|iCd2=7|iDbalance=20", kResultUnusable, 0},  // no such card
      {"iOk=1|iCp1=0|iCp2=18|iCd1=10|iCd2=7|iDbalance=20", kResultUnusable, 0},
      {cards + "|iCd3=60|iDbalance=20", kResultUnusable, 0},
      {cards + "|iDbalance=20|iDebt=-100", kResultUnusable, 0},
  };
  for (const Case& c : cases) {
    // The unusable rows expect this 0 back, so a refused reply must not leak its amount, such as
    // the 20 sent along with card 53.
    long long back = 0;
    EXPECT_EQ(JudgeCoupReply(c.reply, &back), c.status) << c.reply;
    EXPECT_EQ(back, c.back) << c.reply;
  }
}

}  // namespace
