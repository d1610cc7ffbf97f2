// Norrow1 as the floor binds it, on small maps of its own: moves stop at walls, closed doors,
// railings and solid objects and pass open doors, panels and passable objects; doors open,
// hold and close; animation follows the object's speed; the view draws a wall ahead at the
// height its distance gives and shows through a panel's see-through colour.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "outside/engine/AckEngine.h"
#include "platform/base/Module.h"
#include "platform/base/Paths.h"

namespace {

struct Engine {
  platform::base::LoadedModule* m = platform::base::OpenModule(platform::base::InstallDir() + "/Norrow1.dll");
  template <class F>
  F Get(const char* name) {
    return reinterpret_cast<F>(platform::base::ModuleSymbol(m, name));
  }
};

class Norrow1 : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NE(e.m, nullptr);
    ae = static_cast<ACKENG*>(std::calloc(1, sizeof(ACKENG)));
    ASSERT_EQ(e.Get<AckOpenResourceFn>("_AckOpenResource")((platform::base::InstallDir() + "/Norrow2.dll").c_str()), 0);
    ASSERT_EQ(e.Get<AckInitializeFn>("_AckInitialize")(ae), 0);
    e.Get<AckCloseResourceFn>("_AckCloseResource")();
    ae->DoorSpeed = 6;
    ae->WinEndX = 319;
    ae->WinEndY = 199;
    ae->ScreenBuffer = screen.data();
    e.Get<AckRegisterStructureFn>("_AckRegisterStructure")(ae);
  }
  void TearDown() override {
    e.Get<AckRegisterStructureFn>("_AckRegisterStructure")(nullptr);
    for (int i = 0; i < ack::kMaxObjects; ++i) std::free(ae->ObjList[i]);
    for (int i = 0; i < ack::kMaxBitmaps; ++i) std::free(ae->bMaps[i]);
    std::free(ae);
  }
  void At(int cx, int cy, int angle) {
    ae->xPlayer = std::int16_t(cx * 64 + 32);
    ae->yPlayer = std::int16_t(cy * 64 + 32);
    ae->PlayerAngle = std::int16_t(angle);
  }
  int Move(int angle, int distance) { return e.Get<AckMovePOVFn>("_AckMovePOV")(angle, distance); }
  void Tick(int n = 1) {
    for (int i = 0; i < n; ++i) e.Get<AckCheckObjectMovementFn>("_AckCheckObjectMovement")();
  }
  NEWOBJECT* Object(int n, int cx, int cy, int flags) {
    auto* o = static_cast<NEWOBJECT*>(std::calloc(1, sizeof(NEWOBJECT)));
    o->x = std::int16_t(cx * 64 + 32);
    o->y = std::int16_t(cy * 64 + 32);
    o->Flags = std::uint8_t(flags);
    o->Active = 1;
    o->CurSeq = 1;
    ae->ObjList[n] = o;
    return o;
  }
  // A wall bitmap of one colour, with colour 0 in its left half when asked.
  void Bitmap(int n, std::uint8_t colour, bool holed = false) {
    auto* b = static_cast<std::uint8_t*>(std::malloc(4096));
    for (int u = 0; u < 64; ++u)
      for (int v = 0; v < 64; ++v) b[u * 64 + v] = holed && u < 32 ? 0 : colour;
    std::free(ae->bMaps[n]);
    ae->bMaps[n] = b;
  }
  Engine e;
  ACKENG* ae = nullptr;
  std::vector<std::uint8_t> screen = std::vector<std::uint8_t>(320 * 200, 0);
};

TEST_F(Norrow1, MovesStopAtWhatBlocksAndPassWhatDoesNot) {
  const struct { const char* name; std::uint16_t code; int object; bool passes; } cases[] = {
      {"nothing", 0, 0, true},       {"wall", 1, 0, false},           {"closed door", 0x103, 0, false},
      {"panel", 2350, 0, true},      {"railing", 2308, 0, false},     {"solid object", 0, 0x00, false},
      {"passable object", 0, 0x80, true},
  };
  for (const auto& c : cases) {
    std::memset(ae->xGrid, 0, sizeof ae->xGrid);
    for (NEWOBJECT*& o : ae->ObjList) std::free(o), o = nullptr;
    ae->xGrid[10 * 64 + 11] = c.code;  // the east edge of cell (10, 10)
    if (std::string(c.name).find("object") != std::string::npos) Object(1, 11, 10, c.object);
    At(10, 10, 0);
    const int blocked = Move(0, 48);
    EXPECT_EQ(blocked == 0, c.passes) << c.name;
    EXPECT_EQ(ae->xPlayer / 64, c.passes ? 11 : 10) << c.name;
    EXPECT_EQ(ae->yPlayer, 10 * 64 + 32) << c.name;
  }
}

TEST_F(Norrow1, DoorsOpenHoldAndCloseWhenThePlayerHasGone) {
  ae->yGrid[20 * 64 + 5] = 0x103;  // the north edge of cell (5, 20)
  At(5, 23, 1350);                  // three cells south, facing north
  auto door = [&] {
    for (const DOORSTATE& d : ae->Doors)
      if (d.Index == 20 * 64 + 5 && d.Axis == 1) return int(d.Open);
    return -1;
  };
  Tick();
  EXPECT_EQ(door(), -1) << "too far to open by itself";
  EXPECT_EQ(e.Get<AckCheckDoorOpenFn>("_AckCheckDoorOpen")(ae->xPlayer, ae->yPlayer, 1350), 0) << "out of reach";
  At(5, 21, 1350);
  EXPECT_EQ(e.Get<AckCheckDoorOpenFn>("_AckCheckDoorOpen")(ae->xPlayer, ae->yPlayer, 1350), 1);
  EXPECT_NE(Move(1350, 128), 0) << "still closed";
  EXPECT_EQ(ae->yPlayer, 20 * 64 + 16) << "stopped short of the door";
  Tick(11);
  EXPECT_EQ(door(), 64);
  EXPECT_EQ(Move(1350, 64), 0);
  EXPECT_EQ(ae->yPlayer / 64, 19);
  At(5, 30, 0);
  Tick(61 + 11);
  EXPECT_EQ(door(), -1) << "closed and forgotten";
}

TEST_F(Norrow1, AnimatesAtTheObjectsSpeedAndOnceForShowOnce) {
  NEWOBJECT* a = Object(1, 40, 40, 0x40);
  a->Speed = 3;
  a->Seq[1].views = 1;
  a->Seq[1].frames = 4;
  NEWOBJECT* once = Object(2, 41, 40, 0x40 | 0x08);
  once->Speed = 1;
  once->Seq[1].views = 1;
  once->Seq[1].frames = 3;
  At(10, 10, 0);
  Tick(7);
  EXPECT_EQ(a->Frame, 2);
  Tick(20);
  EXPECT_EQ(once->Frame, 2) << "stays on its last frame";
}

TEST_F(Norrow1, DrawsAWallAheadAtItsHeightAndShowsThroughAPanel) {
  ae->SysFlags = ack::kNoFloors;
  ae->TopColor = 7;
  ae->BottomColor = 9;
  Bitmap(1, 50);
  Bitmap(2, 60, true);
  for (int r = 0; r < 64; ++r) ae->xGrid[r * 64 + 20] = 1;  // a wall along x = 20
  At(12, 30, 0);                                            // 7.5 cells before it
  e.Get<AckBuildViewFn>("_AckBuildView")();
  auto column = [&](int x) {
    int top = -1, bottom = -1;
    for (int y = 0; y < 200; ++y)
      if (screen[y * 320 + x] == 50) {
        if (top < 0) top = y;
        bottom = y;
      }
    return std::pair{top, bottom};
  };
  auto [top, bottom] = column(160);
  // One cell at 7.5 cells is 277 / 7.5 = 37 rows; the wall rises two cells from the floor,
  // the eye half a cell above it.
  EXPECT_NEAR(bottom - 100, 37 / 2, 2);
  EXPECT_NEAR(100 - top, 37 * 3 / 2, 2);
  EXPECT_EQ(screen[199 * 320 + 160], 9);
  // A panel in front whose left half is see-through: the wall shows through it there.
  for (int r = 0; r < 64; ++r) ae->xGrid[r * 64 + 18] = std::uint16_t(0x900 | 2);
  At(12, 30, 0);
  e.Get<AckBuildViewFn>("_AckBuildView")();
  int panel = 0, wall = 0;
  for (int x = 0; x < 320; ++x) {
    panel += screen[100 * 320 + x] == 60;
    wall += screen[100 * 320 + x] == 50;
  }
  EXPECT_GT(panel, 40);
  EXPECT_GT(wall, 40);
}

}  // namespace
