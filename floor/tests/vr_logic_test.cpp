// The walk-through's decisions: the station and button tables, station lookup, the path
// search and the automatic walk's turns and frames, the movement step and steering, the
// two-sided walls, the saved position and the identity palette.
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "floor/VRLogic.h"

using namespace halvane::vr;

namespace {

TEST(Stations, CellsAreUniqueInObjectOrderAndButtonsMatchTheirObjects) {
  const std::vector<Station> cells = StationCells();
  // 36 objects with three cells each make 108; the help cell and the closing entry with object -1
  // bring it to 110.
  ASSERT_EQ(cells.size(), 110u);
  EXPECT_EQ(cells.back().object, -1);
  std::set<std::pair<int, int>> seen;
  // Stops one short of the end so that the closing entry is not taken for a cell.
  for (std::size_t i = 0; i + 1 < cells.size(); ++i) {
    EXPECT_TRUE(seen.insert({cells[i].x, cells[i].y}).second) << cells[i].x << "," << cells[i].y;
    // Three cells in a row belong to one object: indices 0 to 2 give 0, 105 to 107 give 35, and
    // index 108 is the help cell of object 36.
    EXPECT_EQ(cells[i].object, i < 108 ? int(i / 3) : 36);
  }
  // Along x for object 0, along y for object 1, the single help cell last.
  EXPECT_EQ(cells[0].x, 35);
  EXPECT_EQ(cells[2].x, 37);
  EXPECT_EQ(cells[3].y, 13);
  EXPECT_EQ(cells[108].x, 14);
  EXPECT_EQ(cells[108].y, 2);
  for (const ChooserButton& b : kChooserButtons) {
    // Button 601 names no object (its rightObject is -1, checked below), so it has no station to
    // compare.
    if (b.id == 601) continue;
    // A button's station number is one less than its index in kStationTable, hence the + 1
    // wherever the two meet.
    EXPECT_EQ(kStationTable[b.station + 1].object, b.rightObject) << b.id;
    // The walk target lies on one of the object's own cells.
    EXPECT_EQ(StationObjectAt(cells, {kStationTable[b.station + 1].x, kStationTable[b.station + 1].y}), b.rightObject);
  }
  EXPECT_EQ(kStationTable[ChooserButtonById(511)->station + 1].x, 16);
  EXPECT_EQ(kStationTable[ChooserButtonById(511)->station + 1].y, 49);
  EXPECT_EQ(ChooserButtonById(511)->rightObject, 34);
  EXPECT_EQ(StationObjectAt(cells, {14, 2}), 36);
  EXPECT_EQ(StationObjectAt(cells, {14, 3}), -1);
  EXPECT_EQ(ChooserButtonById(601)->rightObject, -1);
  EXPECT_EQ(ChooserButtonById(700), nullptr);
}

TEST(Stations, ObjectsFindTheirGameByFileIgnoringCaseAndByVariant) {
  // The first and last entries name the same game in different case. Objects 9 and 11 must get
  // index 0, so the first match wins.
  const std::vector<ListedGame> list = {{"OMBREL.OCX", 0}, {"Slots.ocx", 0}, {"slots.OCX", 2}, {"Ombrel.ocx", 0}};
  // Objects 0 and 2 ask for variant 0 of the slots and 6 for variant 2. Objects 3 and 5 find
  // nothing, because a matching file with another variant is not enough.
  const struct { int object, index; } cases[] = {{9, 0}, {11, 0}, {0, 1}, {2, 1}, {3, -1}, {5, -1}, {6, 2},
                                                 {33, -1}, {36, -1}, {-1, -1}};
  for (const auto& c : cases) EXPECT_EQ(GameIndexForObject(c.object, list), c.index) << c.object;
}

// A 64 x 64 hall with no walls but those a case adds.
struct Grid {
  // 64 x 64 entries indexed as y * 64 + x, the layout FindPath reads. x holds the walls crossed
  // when moving along x, y those crossed when moving along y.
  std::vector<std::uint16_t> x = std::vector<std::uint16_t>(4096, 0), y = std::vector<std::uint16_t>(4096, 0);
  std::vector<bool> blocked = std::vector<bool>(4096, false);
  bool Path(Cell from, Cell to, std::vector<Cell>* path) { return FindPath(x.data(), y.data(), blocked, from, to, path); }
  // A closed box round cell c with `code` on every side.
  void Box(Cell c, std::uint16_t code) {
    // A cell's own entry is its west or north edge; the east and south edges belong to the next
    // column and row. For cell (10, 10) these are x[650], x[651], y[650] and y[714]. The cell must
    // lie below 63 both ways, or its far edges fall outside its row or the grid.
    x[c.y * 64 + c.x] = x[c.y * 64 + c.x + 1] = code;
    y[c.y * 64 + c.x] = y[(c.y + 1) * 64 + c.x] = code;
  }
};

TEST(PathSearch, CrossesOpenCodesAndDoorsButNotWallsRailingsOrSolidObjects) {
  // The panel 2350 (0x92E) and the railing 2308 (0x904) both carry the bits 0x900, yet only the
  // panel may be crossed. A search that tested those bits alone would walk through railings.
  const struct { const char* name; std::uint16_t code; bool blockTarget, reachable; } cases[] = {
      {"wall", 1, false, false},          {"door", 0x100 | 3, false, true}, {"panel", 2350, false, true},
      {"railing", 2308, false, false},    {"open", 0, false, true},         {"solid object", 0, true, false},
  };
  for (const auto& c : cases) {
    // A fresh grid for each case, so no wall or blocked cell carries over.
    Grid g;
    g.Box({10, 10}, c.code);
    if (c.blockTarget) g.blocked[10 * 64 + 10] = true;
    std::vector<Cell> path;
    EXPECT_EQ(g.Path({5, 10}, {10, 10}, &path), c.reachable) << c.name;
  }
  Grid g;
  std::vector<Cell> path;
  ASSERT_TRUE(g.Path({3, 3}, {3, 3}, &path));
  // A walk to the cell one stands on succeeds with no steps: the path leaves out the start and
  // ends with the target.
  EXPECT_TRUE(path.empty());
  EXPECT_FALSE(g.Path({3, 3}, {64, 3}, &path));
  // Neighbours x - 1, x + 1, y - 1, y + 1: of equal paths the x moves come first, and the
  // edge of the map is kept to.
  ASSERT_TRUE(g.Path({0, 0}, {2, 2}, &path));
  const std::vector<Cell> want = {{1, 0}, {2, 0}, {2, 1}, {2, 2}};
  EXPECT_EQ(path, want);
  ASSERT_TRUE(g.Path({63, 63}, {61, 63}, &path));
  EXPECT_EQ(path.back(), (Cell{61, 63}));
  // West edge of a cell is the x-grid entry at its own column: a wall there stops x - 1 only.
  Grid w;
  // The wall runs through all 64 rows. With a gap the search would simply go round it, and the
  // refusal below would prove nothing.
  for (int r = 0; r < 64; ++r) w.x[r * 64 + 20] = 1;
  EXPECT_FALSE(w.Path({20, 5}, {19, 5}, &path));
  EXPECT_TRUE(w.Path({20, 5}, {21, 5}, &path));
}

TEST(AutomaticWalk, TurnsTheShorterWayInStepsOfFortyAndMovesInFourFrames) {
  std::vector<int> quarter;
  // Eleven full steps reach 440; the last one is cut to 10 so that the turn ends exactly on 450.
  for (int a = 40; a <= 440; a += 40) quarter.push_back(a);
  quarter.push_back(450);
  EXPECT_EQ(TurnSteps(0, 450), quarter);
  // Going up is 200 units, going down 1600. The angle wraps at 1800: 1780 + 40 = 1820 becomes 20.
  EXPECT_EQ(TurnSteps(1700, 100), (std::vector<int>{1740, 1780, 20, 60, 100}));
  EXPECT_EQ(TurnSteps(100, 1700), (std::vector<int>{60, 20, 1780, 1740, 1700}));
  // 900 / 40 = 22.5, so 22 full steps and a short one.
  EXPECT_EQ(TurnSteps(450, 1350).size(), 23u);  // exactly 900 apart: the plain way round
  EXPECT_EQ(TurnSteps(450, 1350).back(), 1350);
  EXPECT_TRUE(TurnSteps(900, 900).empty());
  EXPECT_EQ(HeadingOf(1, 0), 0);
  EXPECT_EQ(HeadingOf(-1, 0), 900);
  // y grows downwards on the map, so +y is a quarter turn (450) and -y three quarters (1350).
  EXPECT_EQ(HeadingOf(0, 1), 450);
  EXPECT_EQ(HeadingOf(0, -1), 1350);
  // A cell is 64 units wide and a walk goes from centre to centre, 16 units a frame. Frame 1 lies
  // one unit further up the moving axis: 32 + 16 + 1 = 49 going up, 32 - 16 + 1 = 17 going down.
  // Frame 4 must land exactly on the next centre, or the error would add up from cell to cell.
  const struct { int dx, dy, frame, x, y; } frames[] = {
      {1, 0, 1, 3 * 64 + 49, 5 * 64 + 32},  {1, 0, 2, 3 * 64 + 64, 5 * 64 + 32}, {1, 0, 3, 3 * 64 + 81, 5 * 64 + 32},
      {1, 0, 4, 4 * 64 + 32, 5 * 64 + 32},  {0, -1, 1, 3 * 64 + 32, 5 * 64 + 17}, {0, -1, 4, 3 * 64 + 32, 4 * 64 + 32},
  };
  for (const auto& f : frames) {
    int x, y;
    FramePosition({3, 5}, f.dx, f.dy, f.frame, &x, &y);
    EXPECT_EQ(x, f.x) << f.frame;
    EXPECT_EQ(y, f.y) << f.frame;
  }
}

TEST(Movement, StepsTurnWrapAndKeepTheSpeedsWithinTheirLimits) {
  Motion m;
  m.left = true;
  m.turnSpeed = 5;
  StepResult r = MovementStep(m, 10);
  // A turn is 30 plus the speed: 10 - 35 = -25, which wraps to 1775. The step then takes 3 off the
  // speed.
  EXPECT_EQ(r.angle, 1775);
  EXPECT_EQ(r.moves, 0);
  EXPECT_EQ(m.turnSpeed, 2);
  m = Motion{};
  m.right = true;
  m.turnSpeed = 200;
  EXPECT_EQ(MovementStep(m, 1780).angle, 100);  // 1780 + 90 + 30 - 1800
  // The speed of 200 is first held to 90, used for the turn, and then reduced by 3.
  EXPECT_EQ(m.turnSpeed, 87);
  m = Motion{};
  m.back = true;
  r = MovementStep(m, 1000);
  ASSERT_EQ(r.moves, 1);
  // Backing up moves along the opposite heading, half a turn (900) away: 1000 + 900 - 1800 = 100.
  // The view's own angle is not what the move uses.
  EXPECT_EQ(r.moveAngles[0], 100);
  EXPECT_EQ(MovementStep(m, 200).moveAngles[0], 1100);
  // Up held: a key-down adds 5 before each step, a step takes 3 off; a step moves 16 to 32
  // units, 32 to 48 with Ctrl.
  for (bool fast : {false, true}) {
    m = Motion{};
    m.forward = true;
    m.fast = fast;
    // The speed gains 2 a round, 5 on and 3 off. It is 12 after six rounds, so the seventh reaches
    // the limit of 16, and 20 rounds are ample for the full distance checked after the loop.
    for (int i = 0; i < 20; ++i) {
      m.forwardSpeed += 5;
      r = MovementStep(m, 0);
      ASSERT_EQ(r.moves, 1);
      EXPECT_GE(r.distance, fast ? 32 : 16);
      EXPECT_LE(r.distance, fast ? 48 : 32);
      EXPECT_GE(m.forwardSpeed, 0);
      EXPECT_LE(m.forwardSpeed, 16);
    }
    EXPECT_EQ(r.distance, fast ? 48 : 32);
  }
}

TEST(Movement, SteeringByTheMouseDependsOnTheZone) {
  // The borders are 60 wide in a 640 x 400 view and the points sit on either side of them: 59
  // steers and 60 does not, 341 steers and 340 does not. In a corner both directions apply at
  // once.
  const struct { int x, y; bool forward, back, left, right; } cases[] = {
      {30, 30, true, false, true, false},    {320, 200, false, false, false, false},
      {630, 390, false, true, false, true},  {59, 341, false, true, true, false},
      {60, 340, false, false, false, false}, {581, 59, true, false, false, true},
  };
  for (const auto& c : cases) {
    Motion m;
    // Set beforehand to show that steering by the mouse clears what the keys left behind.
    m.fast = m.escape = true;
    const bool any = Steer(m, c.x, c.y, 640, 400);
    EXPECT_EQ(any, c.forward || c.back || c.left || c.right) << c.x << "," << c.y;
    EXPECT_EQ(m.forward, c.forward) << c.x << "," << c.y;
    EXPECT_EQ(m.back, c.back) << c.x << "," << c.y;
    EXPECT_EQ(m.left, c.left) << c.x << "," << c.y;
    EXPECT_EQ(m.right, c.right) << c.x << "," << c.y;
    EXPECT_FALSE(m.fast || m.escape);
    // Forward and back share one speed, and a steer adds the same 5 as a key-down.
    EXPECT_EQ(m.forwardSpeed, (c.forward || c.back) ? 5 : 0);
  }
}

TEST(TwoSidedWalls, FollowThePlayersColumn) {
  // A panel shows its other face once the player's column is equal to or beyond its own: at column
  // 10 the panel of column 10 has turned and that of column 11 has not. Row 6 always holds the
  // opposite code of row 5.
  const struct { int column; std::uint16_t r5c10, r6c10, r5c11, r5c23, r6c23, r5c24; } cases[] = {
      {9, 2350, 2351, 2350, 2356, 2357, 2356},  {10, 2351, 2350, 2350, 2356, 2357, 2356},
      {11, 2351, 2350, 2351, 2356, 2357, 2356}, {22, 2351, 2350, 2351, 2356, 2357, 2356},
      {23, 2351, 2350, 2351, 2357, 2356, 2356}, {24, 2351, 2350, 2351, 2357, 2356, 2357},
  };
  for (const auto& c : cases) {
    // 7 is none of the codes written, so the entries that differ afterwards can be counted: two
    // rows of four columns make 8.
    std::vector<std::uint16_t> x(4096, 7);
    SetTwoSidedWalls(x.data(), c.column);
    EXPECT_EQ(x[5 * 64 + 10], c.r5c10) << c.column;
    EXPECT_EQ(x[6 * 64 + 10], c.r6c10) << c.column;
    EXPECT_EQ(x[5 * 64 + 11], c.r5c11) << c.column;
    EXPECT_EQ(x[6 * 64 + 11], c.r5c11 == 2350 ? 2351 : 2350) << c.column;
    EXPECT_EQ(x[5 * 64 + 23], c.r5c23) << c.column;
    EXPECT_EQ(x[6 * 64 + 23], c.r6c23) << c.column;
    EXPECT_EQ(x[5 * 64 + 24], c.r5c24) << c.column;
    int changed = 0;
    for (std::uint16_t v : x) changed += v != 7;
    EXPECT_EQ(changed, 8);
  }
}

TEST(SavedPosition, OnlyInsideTheMapWithAnAngle) {
  EXPECT_TRUE(ValidSavedPosition(0, 4095, 0));
  // The map ends at 64 * 64 - 1 = 4095. An angle beyond a full turn of 1800 is still accepted; a
  // negative one is refused.
  EXPECT_TRUE(ValidSavedPosition(3104, 928, 2000));
  EXPECT_FALSE(ValidSavedPosition(5000, 900, 0));
  EXPECT_FALSE(ValidSavedPosition(900, 4096, 0));
  EXPECT_FALSE(ValidSavedPosition(-1, 900, 0));
  EXPECT_FALSE(ValidSavedPosition(900, 900, -1));
}

TEST(Palette, IdentityPaletteWithAndWithoutStaticColours) {
  unsigned char rgb6[768];
  for (int i = 0; i < 768; ++i) rgb6[i] = (unsigned char)(i % 64);
  PaletteColour table[256], system[256], out[256];
  ColourTable(rgb6, table);
  // Entry 1 is bytes 3 to 5 in the order red, green, blue, and the six-bit values are multiplied
  // by 4: 3 becomes 12 and 5 becomes 20.
  EXPECT_EQ(table[1].r, 3 * 4);
  EXPECT_EQ(table[1].b, 5 * 4);
  // 9 is no multiple of 4, so it cannot come from the table and marks an entry as taken from the
  // system colours.
  for (int i = 0; i < 256; ++i) system[i] = PaletteColour{9, 9, 9, 0};
  IdentityPalette(table, true, 0, system, out);
  EXPECT_EQ(out[0].r + out[0].g + out[0].b + out[0].flags, 0);
  EXPECT_EQ(out[255].r, 255);
  EXPECT_EQ(out[255].flags, 0);
  EXPECT_EQ(out[100].r, table[100].r);
  EXPECT_EQ(out[100].flags, kReserved);
  IdentityPalette(table, false, 10, system, out);
  // With 10 static colours the system keeps ten entries at each end, 0 to 9 and 246 to 255. Both
  // sides of the two borders are checked, here and in the next loop.
  for (int i : {0, 9, 246, 255}) {
    EXPECT_EQ(out[i].r, 9) << i;
    EXPECT_EQ(out[i].flags, 0) << i;
  }
  for (int i : {10, 128, 245}) {
    EXPECT_EQ(out[i].g, table[i].g) << i;
    EXPECT_EQ(out[i].flags, kReserved) << i;
  }
}

}  // namespace
