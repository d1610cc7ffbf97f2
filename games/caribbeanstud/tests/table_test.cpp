// The Caribbean stud table: a whole definition, the field's spots where the player drops chips,
// and the maximum that limits the ante only.
#include <gtest/gtest.h>

#include "games/caribbeanstud/StudTable.h"
#include "games/framework/TableModel.h"

using namespace casino::framework;
using namespace casino::stud;

TEST(StudTable, TheDefinitionIsWholeAndItsSpotsAreWhereTheTableShowsThem) {
  EXPECT_EQ(DefinitionFault(kStudDefinition), "");
  EXPECT_EQ(SpotCount(kStudSpots), 3);
  struct Case {
    int x, y, spot;
  } cases[] = {
      {58, 81, kAnteSpot}, {58, 138, kPlaySpot}, {71, 45, kSideBetSpot},  // the chip points
      {15, 61, kAnteSpot}, {90, 110, kAnteSpot}, {91, 110, -1},           // edges are inside
      {30, 117, kPlaySpot}, {85, 157, kPlaySpot}, {50, 113, -1},          // between ante and play
      {105, 22, kSideBetSpot}, {106, 22, -1}, {50, 10, -1},
  };
  for (const Case& c : cases) EXPECT_EQ(SpotHitTest(kStudSpots, c.x, c.y), c.spot) << c.x << "," << c.y;
}

TEST(StudTable, TheMaximumLimitsTheAnteOnly) {
  BetField field(kStudSpots, kStudField.maxRule);
  field.SetMaxBet(100);
  EXPECT_EQ(field.PlaceBet(kAnteSpot, 105), PlaceResult::OverMaximum);
  EXPECT_EQ(field.PlaceBet(kAnteSpot, 100), PlaceResult::Placed);
  EXPECT_EQ(field.PlaceBet(kPlaySpot, 200), PlaceResult::Placed) << "the play bet is twice the ante";
  EXPECT_EQ(field.PlaceBet(kSideBetSpot, 1), PlaceResult::Placed);
  field.SetBetState(kBetFree);
  EXPECT_EQ(field.PlaceBet(kAnteSpot, 5), PlaceResult::WrongKind) << "money chips on a free round";
}
