// The built hall through the real engine and binding: every station reachable from the start
// and never under a solid object, a frame of the view (written as a picture to look at), and
// the view walking to every station and reporting its arrival.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "floor/VREngine.h"
#include "floor/VRLogic.h"
#include "floor/VRWnd.h"
#include "platform/base/Module.h"
#include "platform/base/Paths.h"
#include "platform/base/Time.h"
#include "platform/gfx/Png.h"
#include "platform/ui/Window.h"

using namespace halvane::vr;

namespace {

CVREngine& Engine() {
  static CVREngine* engine = [] {
    auto* e = new CVREngine(CVREngine::Hooks{
        [](EngineApi* api) {
          platform::base::LoadedModule* m = platform::base::OpenModule(platform::base::InstallDir() + "/Norrow1.dll");
          if (!m) return BindResult::NoLibrary;
          return ResolveEngine([m](const char* n) { return platform::base::ModuleSymbol(m, n); }, api);
        },
        [](unsigned id, const std::string&, const std::string&, unsigned) { ADD_FAILURE() << "box " << id; },
        [](const char* name) { return platform::base::InstallDir() + "/" + name; }});
    e->LoadEngine();
    return e;
  }();
  return *engine;
}

std::vector<bool> Blocked(const ACKENG* ae) {
  std::vector<bool> b(4096, false);
  for (int i = 1; i < 255; ++i)
    if (const NEWOBJECT* o = ae->ObjList[i]; o && o->x >= 0 && !(o->Flags & 0x80)) b[std::size_t(o->y / 64 * 64 + o->x / 64)] = true;
  return b;
}

void WriteView(const std::string& name) {
  EngineApi& api = Engine().Api();
  RGBQUAD table[256];
  for (int i = 0; i < 256; ++i)
    table[i] = RGBQUAD{BYTE(api.colordat[i * 3 + 2] * 4), BYTE(api.colordat[i * 3 + 1] * 4), BYTE(api.colordat[i * 3] * 4), 0};
  auto bitmap = platform::gfx::Bitmap::Create(320, 200, 8, table, 256);
  for (int y = 0; y < 200; ++y) std::memcpy(bitmap->Row(y), Engine().EngineStructure()->ScreenBuffer + y * 320, 320);
  std::error_code ignored;
  std::filesystem::create_directories(VR_SHOTS, ignored);
  EXPECT_TRUE(platform::gfx::WritePng(*bitmap, std::string(VR_SHOTS) + "/" + name)) << name;
}

TEST(Hall, EveryStationIsReachableFromTheStartAndFreeOfSolidObjects) {
  ASSERT_EQ(Engine().Loaded(), 1);
  ACKENG* ae = Engine().EngineStructure();
  const std::vector<bool> blocked = Blocked(ae);
  const Cell start{ae->xPlayer / 64, ae->yPlayer / 64};
  for (const Station& s : StationCells()) {
    if (s.object < 0) break;
    EXPECT_FALSE(blocked[std::size_t(s.y * 64 + s.x)]) << "object on station cell " << s.x << "," << s.y;
  }
  for (const Station& t : kStationTable) {
    if (t.object < 0) break;
    std::vector<Cell> path;
    EXPECT_TRUE(FindPath(ae->xGrid, ae->yGrid, blocked, start, {t.x, t.y}, &path)) << "target of " << t.object;
  }
  // The floor turns the panels at columns 10, 11, 23 and 24 of rows 5 and 6; the hall has
  // see-through panels there.
  for (int c : {10, 11, 23, 24})
    for (int r : {5, 6}) EXPECT_EQ(ae->xGrid[r * 64 + c] & 0x900, 0x900) << c << "," << r;
  int objects = 0;
  for (int i = 1; i < 255; ++i) objects += ae->ObjList[i] && ae->ObjList[i]->Active;
  EXPECT_GE(objects, 49);
}

TEST(Hall, DrawsTheViewInThePalette) {
  ACKENG* ae = Engine().EngineStructure();
  ASSERT_NE(ae, nullptr);
  std::vector<std::uint8_t> screen(320 * 200, 0);
  ae->ScreenBuffer = screen.data();
  Engine().Api().RegisterStructure(ae);
  const struct { int x, y, angle; const char* shot; } views[] = {
      {18 * 64 + 32, 3 * 64 + 32, 450, "hall-lobby.png"},
      {30 * 64 + 32, 26 * 64 + 32, 1570, "hall-blackjack.png"},
      {20 * 64 + 10, 47 * 64 + 32, 0, "hall-south.png"},
      {16 * 64 + 32, 6 * 64, 900, "hall-banner.png"},
  };
  for (const auto& v : views) {
    ae->xPlayer = std::int16_t(v.x);
    ae->yPlayer = std::int16_t(v.y);
    ae->PlayerAngle = std::int16_t(v.angle);
    SetTwoSidedWalls(ae->xGrid, v.x / 64);
    Engine().Api().CheckObjectMovement();
    Engine().Api().BuildView();
    std::set<int> colours(screen.begin(), screen.end());
    EXPECT_GT(colours.size(), 24u) << v.shot;  // textures, not flat fills
    WriteView(v.shot);
  }
  ae->ScreenBuffer = nullptr;
}

// Each frame of a walk takes 50 ms of a clock that moves 50 ms at each reading.
DWORD FastClock() {
  static DWORD now = 0;
  return now += 50;
}

TEST(View, WalksToEveryStationAndReportsItsObjectOnArrival) {
  ACKENG* ae = Engine().EngineStructure();
  ASSERT_NE(ae, nullptr);
  CWnd parent;
  ASSERT_TRUE(parent.CreateEx(0, nullptr, "parent", WS_POPUP | WS_VISIBLE, CRect(0, 0, 700, 500), nullptr, 0));
  CVRWnd view(&Engine());
  for (const Station& s : StationCells())
    if (s.object >= 0) ASSERT_EQ(view.AddStationCell(s.x, s.y, s.object), 1);
  ASSERT_EQ(view.Create(10, 10, 640, 400, &parent), 1);
  EXPECT_NE(Engine().Palette(), nullptr);
  platform::base::SetTickSource(FastClock);
  for (const Station& t : kStationTable) {
    if (t.object < 0) break;
    ASSERT_EQ(view.WalkToCell(t.x, t.y, 0), 1) << t.object;
    EXPECT_EQ(ae->xPlayer / 64, t.x);
    EXPECT_EQ(ae->yPlayer / 64, t.y);
    EXPECT_EQ(view.LastCell(), (Cell{-1, -1}));
    view.Invalidate(FALSE);
    view.UpdateWindow();
    MSG msg;
    int arrived = -1;
    while (::PeekMessage(&msg, parent.m_hWnd, WM_COMMAND, WM_COMMAND, PM_REMOVE))
      if (HIWORD(msg.wParam) == 3) arrived = LOWORD(msg.wParam);
    EXPECT_EQ(arrived, t.object);
    // Standing still reports nothing more.
    view.Invalidate(FALSE);
    view.UpdateWindow();
    EXPECT_FALSE(::PeekMessage(&msg, parent.m_hWnd, WM_COMMAND, WM_COMMAND, PM_REMOVE)) << t.object;
  }
  // An unreachable cell (inside the bar) moves nothing.
  const int x = ae->xPlayer, y = ae->yPlayer;
  EXPECT_EQ(view.WalkToCell(29, 32, 0), 0);
  EXPECT_EQ(ae->xPlayer, x);
  EXPECT_EQ(ae->yPlayer, y);
  platform::base::SetTickSource(nullptr);
  view.DestroyWindow();
  // Nothing of the view is left to the engine or to the chooser.
  EXPECT_EQ(ae->ScreenBuffer, nullptr);
  EXPECT_EQ(Engine().Palette(), nullptr);
  parent.DestroyWindow();
}

}  // namespace

namespace {

// The view's keys and mouse, sent as the chooser and the window layer send them.
TEST(View, KeysAndTheMouseMoveAndTurnThePlayerAndLettingGoStopsIt) {
  ACKENG* ae = Engine().EngineStructure();
  ASSERT_NE(ae, nullptr);
  CWnd parent;
  ASSERT_TRUE(parent.CreateEx(0, nullptr, "parent", WS_POPUP | WS_VISIBLE, CRect(0, 0, 700, 500), nullptr, 0));
  CVRWnd view(&Engine());
  for (const Station& s : StationCells())
    if (s.object >= 0) view.AddStationCell(s.x, s.y, s.object);
  ASSERT_EQ(view.Create(10, 10, 640, 400, &parent), 1);
  ae->xPlayer = 30 * 64 + 32;
  ae->yPlayer = 26 * 64 + 32;
  ae->PlayerAngle = 1350;  // north, into the open hall
  const int y0 = ae->yPlayer;
  view.SendMessage(WM_KEYDOWN, VK_UP, 0);
  EXPECT_EQ(ae->yPlayer, y0 - 21) << "16 and the speed of one press";
  view.SendMessage(WM_KEYUP, VK_UP, 0);
  view.SendMessage(WM_KEYDOWN, VK_LEFT, 0);
  EXPECT_EQ(ae->PlayerAngle, 1350 - 35);
  view.SendMessage(WM_KEYUP, VK_LEFT, 0);
  view.SendMessage(WM_TIMER, 333, 0);
  EXPECT_EQ(ae->PlayerAngle, 1350 - 35) << "nothing held, nothing turns";
  ae->PlayerAngle = 1350;
  view.SendMessage(WM_KEYDOWN, VK_CONTROL, 0);
  const int y1 = ae->yPlayer;
  view.SendMessage(WM_KEYDOWN, VK_UP, 0);
  EXPECT_EQ(ae->yPlayer, y1 - 37) << "fast";
  view.SendMessage(WM_KEYUP, VK_UP, 0);
  view.SendMessage(WM_KEYUP, VK_CONTROL, 0);

  // A press near the top-left corner steers forward and left at once; letting go stops.
  const int y2 = ae->yPlayer;
  view.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(30, 30));
  EXPECT_EQ(ae->PlayerAngle, 1350 - 35);
  EXPECT_LT(ae->yPlayer, y2);
  view.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(30, 30));
  const int x3 = ae->xPlayer, y3 = ae->yPlayer;
  view.SendMessage(WM_TIMER, 333, 0);
  EXPECT_EQ(ae->xPlayer, x3);
  EXPECT_EQ(ae->yPlayer, y3);

  // Walking onto a station's cell by the keys reports its object once.
  MSG msg;
  while (::PeekMessage(&msg, parent.m_hWnd, WM_COMMAND, WM_COMMAND, PM_REMOVE)) {
  }
  ae->xPlayer = 30 * 64 + 32;
  ae->yPlayer = 24 * 64 + 10;  // just south of object 7's cells (29 to 31, 23)
  ae->PlayerAngle = 1350;
  view.SendMessage(WM_KEYDOWN, VK_UP, 0);
  view.SendMessage(WM_KEYUP, VK_UP, 0);
  ASSERT_EQ(ae->yPlayer / 64, 23);
  int arrivals = 0, object = -1;
  while (::PeekMessage(&msg, parent.m_hWnd, WM_COMMAND, WM_COMMAND, PM_REMOVE))
    if (HIWORD(msg.wParam) == 3) ++arrivals, object = LOWORD(msg.wParam);
  EXPECT_EQ(arrivals, 1);
  EXPECT_EQ(object, 7);
  view.DestroyWindow();
  parent.DestroyWindow();
}

}  // namespace
