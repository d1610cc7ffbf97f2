// Where the spots lie: the table's telling rows, a drop at a point reaching the spot under
// it, and every spot reachable at its own chip point.
#include <gtest/gtest.h>

#include "games/roulette/RouletteLayout.h"
#include "games/roulette/RouletteSpots.h"

namespace casino::roulette {
namespace {

TEST(RouletteLayout, TheTablesOwnRowsStandAsGiven) {
  const struct { int index; SpotPlace p; } rows[] = {
      {0, {316, 49, 300, 38, 347, 53}},    {22, {346, 333, 326, 324, 385, 348}}, {115, {153, 38, 137, 18, 168, 42}},
      {139, {122, 84, 90, 37, 136, 131}},  {142, {300, 30, 274, 10, 347, 37}},   {143, {201, 30, 169, 10, 224, 37}},
      {146, {55, 152, 21, 132, 86, 173}},  {150, {350, 369, 308, 349, 389, 386}}, {153, {249, 30, 225, 18, 273, 37}}};
  for (const auto& r : rows) {
    const SpotPlace& p = PlaceAt(r.index);
    EXPECT_EQ((std::array{p.x, p.y, p.left, p.top, p.right, p.bottom}),
              (std::array{r.p.x, r.p.y, r.p.left, r.p.top, r.p.right, r.p.bottom}))
        << r.index;
  }
}

TEST(RouletteLayout, APointReachesTheSpotUnderIt) {
  const struct { int x, y, spot; } cases[] = {
      {250, 30, 153},  // between 0 and 00
      {250, 15, -1},   // a pixel above the slack of that split
      {250, 16, 153},  // its top less the 2 pixels of slack
      {316, 49, 0},    // 3
      {346, 333, 22},  // 36
      {153, 38, 115},  // the five numbers
      {122, 84, 139},  // the first dozen
      {55, 152, 146},  // red
      {350, 369, 150}, // the column of 3 .. 36
      {0, 0, -1},      {396, 389, -1}, {-5, 100, -1},
  };
  for (const auto& c : cases) EXPECT_EQ(SpotAtPoint(c.x, c.y), c.spot) << c.x << "," << c.y;
}

TEST(RouletteLayout, EverySpotIsTheOneFoundAtItsChipPointAndLiesInTheField) {
  for (int i = 0; i < kSpotCount; ++i) {
    const SpotPlace& p = PlaceAt(i);
    EXPECT_EQ(SpotAtPoint(p.x, p.y), i) << "spot " << i;
    EXPECT_LE(p.left, p.right) << i;
    EXPECT_LE(p.top, p.bottom) << i;
    EXPECT_GE(p.left, 0) << i;
    EXPECT_LT(p.right, 397) << i;
    EXPECT_GE(p.top, 0) << i;
    EXPECT_LT(p.bottom, 390) << i;
  }
}

}  // namespace
}  // namespace casino::roulette
