// The Let It Ride table: a whole definition, the field's spots where the player drops chips
// (the first spot holding the point wins where two overlap), the maximum per spot.
#include <gtest/gtest.h>

#include "games/framework/TableModel.h"
#include "games/letitride/RideTable.h"

using namespace casino::framework;
using namespace casino::letitride;

TEST(RideTable, TheDefinitionIsWholeAndItsSpotsAreWhereTheTableShowsThem) {
  EXPECT_EQ(DefinitionFault(kRideDefinition), "");
  EXPECT_EQ(SpotCount(kRideSpots), 4);
  struct Case {
    int x, y, spot;
  } cases[] = {
      {246, 71, 0}, {173, 79, 1}, {102, 73, 2}, {178, 20, 3},  // the chip points
      {207, 52, 0}, {282, 93, 0}, {283, 93, -1},               // edges are inside
      {208, 60, 0},                                            // spots 0 and 1 overlap: the first
      {135, 99, 1}, {64, 53, 2}, {211, 42, 3}, {212, 42, -1}, {20, 20, -1},
  };
  for (const Case& c : cases) EXPECT_EQ(SpotHitTest(kRideSpots, c.x, c.y), c.spot) << c.x << "," << c.y;
}

TEST(RideTable, TheMaximumHoldsForEachSpot) {
  BetField field(kRideSpots, kRideField.maxRule);
  field.SetMaxBet(100);
  EXPECT_EQ(field.PlaceBet(1, 95), PlaceResult::Placed);
  EXPECT_EQ(field.PlaceBet(1, 10), PlaceResult::OverMaximum);
  EXPECT_EQ(field.PlaceBet(0, 10), PlaceResult::Placed);
  EXPECT_EQ(field.PlaceBet(2, 100), PlaceResult::Placed);
  field.SetBetState(kBetMoney);
  EXPECT_EQ(field.PlaceBet(0, -5), PlaceResult::WrongKind) << "free chips on a money round";
}
