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

// Each hand's cards lie whole inside its window, and never on one another once spread (the
// card turn draws where the hand lays its card).
TEST(RideTable, TheHandsLayTheirCardsWholeInsideTheirWindows) {
  struct Case {
    const char* name;
    RECT window, layout;
    int n;
    bool overlap;
  } cases[] = {
      {"community", kCommunityRect, kCommunityLayout, 2, false},
      {"dealt", kPlayerRect, kPlayerDealt, 3, true},
      {"spread", kPlayerRect, kPlayerSpread, 3, false},
  };
  for (const Case& c : cases) {
    const int w = c.window.right - c.window.left, h = c.window.bottom - c.window.top;
    for (int i = 0; i < c.n; ++i) {
      const POINT p = RideCardPlace(c.layout, c.n, i);
      EXPECT_TRUE(p.x >= 0 && p.y >= 0 && p.x + kCardWidth <= w && p.y + kCardHeight <= h)
          << c.name << " card " << i << " at " << p.x << "," << p.y;
      if (i > 0 && !c.overlap) EXPECT_GE(p.x - RideCardPlace(c.layout, c.n, i - 1).x, kCardWidth) << c.name;
    }
  }
  EXPECT_EQ(RideCardPlace(kCommunityLayout, 2, 1).x, 5 + 45 + 55 + 10) << "at most 45 apart";
}
