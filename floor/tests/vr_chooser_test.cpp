// The three-dimensional chooser in the built hall with the real engine: each game button
// walks to its station, where the arrival opens the game it names (or none); a right click
// opens at once where the player stands; the exit button asks for the flat chooser.
#include <gtest/gtest.h>
#include <unistd.h>

#include <vector>

#include "floor/GameChooser3DWnd.h"
#include "floor/GameList.h"
#include "floor/GameStartBlock.h"
#include "floor/VRLogic.h"
#include "platform/base/Paths.h"
#include "platform/base/Time.h"
#include "platform/ui/Window.h"

// The program's one list (the application defines it).
std::vector<GameRecord*> GameList;

using namespace halvane::vr;

namespace {

// The frame: what the chooser asks of it.
class Frame : public CWnd {
 public:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_FLOOR_OPENGAME || message == WM_FLOOR_SHOW2D) asked.push_back({message, int(wParam), int(lParam)});
    return CWnd::WindowProc(message, wParam, lParam);
  }
  struct Ask {
    UINT message;
    int w, l;
  };
  std::vector<Ask> asked;
};

DWORD FastClock() {
  static DWORD now = 0;
  return now += 50;
}

// Runs the queue (the view's movement timer paints and so reports arrivals) until the frame
// was asked something.
bool PumpUntilAsked(Frame& frame) {
  // The fast clock keeps a timer always due: one message at a time.
  MSG msg;
  for (int i = 0; i < 2000 && frame.asked.empty(); ++i)
    if (::PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) ::DispatchMessage(&msg);
  return !frame.asked.empty();
}

GameRecord* Record(const char* file, int variant) {
  auto* r = new GameRecord;
  r->strFileName = file;
  r->nVariant = variant;
  return r;
}

TEST(Chooser3D, ButtonsWalkToTheirStationsWhereTheArrivalOpensTheirGame) {
  ASSERT_EQ(::chdir(platform::base::InstallDir().c_str()), 0);
  // Blackjack and two of the three slot machines are listed.
  GameList = {Record("Ombrel.ocx", 0), Record("SLOTS.OCX", 0), Record("Slots.ocx", 2)};
  CVREngine engine;
  ASSERT_EQ(engine.LoadEngine(), 1);
  Frame frame;
  ASSERT_TRUE(frame.CreateEx(0, nullptr, "frame", WS_POPUP | WS_VISIBLE, CRect(0, 0, 800, 600), nullptr, 0));
  CGameChooser3DWnd chooser(&frame, &engine);
  ASSERT_TRUE(chooser.Create(&frame));
  ASSERT_NE(chooser.View(), nullptr);
  ACKENG* ae = engine.EngineStructure();
  platform::base::SetTickSource(FastClock);

  const std::vector<ListedGame> listed = {{"Ombrel.ocx", 0}, {"SLOTS.OCX", 0}, {"Slots.ocx", 2}};
  for (const ChooserButton& b : kChooserButtons) {
    if (b.id == 600 || b.id == 601) continue;  // help opens a modal viewer (the floor's test)
    frame.asked.clear();
    chooser.SendMessage(WM_COMMAND, MAKEWPARAM(WORD(b.id), 1), 0);
    const Station& target = kStationTable[b.station + 1];
    EXPECT_EQ(ae->xPlayer / 64, target.x) << b.id;
    EXPECT_EQ(ae->yPlayer / 64, target.y) << b.id;
    ASSERT_TRUE(PumpUntilAsked(frame)) << b.id;
    ASSERT_EQ(frame.asked.size(), 1u) << b.id;
    EXPECT_EQ(frame.asked[0].message, UINT(WM_FLOOR_OPENGAME)) << b.id;
    EXPECT_EQ(frame.asked[0].w, GameIndexForObject(b.rightObject, listed)) << b.id;
    EXPECT_EQ(frame.asked[0].l, 0) << "from the walk-through";
  }
  // The slot machines: 0 and 2 are listed, machine 1 opens nothing.
  const struct { unsigned id; int index; } right[] = {{500, 0}, {506, 1}, {507, -1}, {508, 2}, {511, -1}};
  for (const auto& r : right) {
    frame.asked.clear();
    const int x = ae->xPlayer, y = ae->yPlayer;
    chooser.SendMessage(WM_COMMAND, MAKEWPARAM(WORD(r.id), 4), 0);
    ASSERT_TRUE(PumpUntilAsked(frame)) << r.id;
    EXPECT_EQ(frame.asked[0].w, r.index) << r.id;
    EXPECT_EQ(ae->xPlayer, x) << "a right click does not walk";
    EXPECT_EQ(ae->yPlayer, y);
  }
  frame.asked.clear();
  chooser.SendMessage(WM_COMMAND, MAKEWPARAM(601, 1), 0);
  ASSERT_TRUE(PumpUntilAsked(frame));
  EXPECT_EQ(frame.asked[0].message, UINT(WM_FLOOR_SHOW2D));

  platform::base::SetTickSource(nullptr);
  chooser.DestroyWindow();
  EXPECT_EQ(engine.Palette(), nullptr) << "nothing of the view is left to the chooser";
  EXPECT_EQ(ae->ScreenBuffer, nullptr);
  frame.DestroyWindow();
  for (GameRecord* r : GameList) delete r;
  GameList.clear();
}

}  // namespace
