// The reels and the handle: which strip rows a draw copies, the pay-line stop, three reels
// stopping in turn on their targets, the edge shading's byte rule, the handle's frames; then
// the windows on the headless screen with the installation's pictures, written as pictures.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <vector>

#include "games/slots/ReelMechanics.h"
#include "games/slots/SlotsRules.h"
#include "games/slots/SlotsHandleWnd.h"
#include "games/slots/SlotsReelWnd.h"
#include "platform/gfx/Png.h"
#include "platform/ui/Window.h"

using namespace casino::slots;

namespace {

TEST(SlotsReels, ADrawCopiesTheStripRowsAroundItsOffset) {
  // The window shows 168 rows of a 1232-row strip, in two pieces when it runs over the end. Offset
  // -56 wraps to 1176: 56 rows up to the end, then 112 from the top. Offset 1300 wraps to 68, but
  // 1232 itself is kept as the position, with an empty first piece.
  struct Case {
    int offset, from1, count1, from2, count2, position;
  } cases[] = {
      {0, 0, 168, 0, 0, 0},           {-56, 1176, 56, 0, 112, 1176}, {-28, 1204, 28, 0, 140, 1204},
      {1200, 1200, 32, 0, 136, 1200}, {1064, 1064, 168, 0, 0, 1064},  {1065, 1065, 167, 0, 1, 1065},
      {1232, 1232, 0, 0, 168, 1232},  {1300, 68, 168, 0, 0, 68},
  };
  for (const Case& c : cases) {
    const DrawPlan p = PlanDrawAt(c.offset);
    EXPECT_EQ(p.first.from, c.from1) << c.offset;
    EXPECT_EQ(p.first.count, c.count1) << c.offset;
    EXPECT_EQ(p.second.from, c.from2) << c.offset;
    EXPECT_EQ(p.second.count, c.count2) << c.offset;
    EXPECT_EQ(p.position, c.position) << c.offset;
  }
  // Showing a stop puts it on the pay line, the stop before it above.
  for (int stop = 0; stop < kStops; ++stop) {
    // The window holds three stops and the pay line is on the middle one, so the draw starts one
    // stop earlier. Stop 0 gives offset -56, position 1176, with the strip's last stop above it.
    const int position = PlanDrawAt(kStopRows * stop - kStopRows).position;
    EXPECT_EQ(MiddleStop(position), stop);
    // Stop 1 has position 0, and one stop back would be negative, so a whole strip is added: 0 -
    // 56 + 1232 = 1176, whose middle is stop 0.
    EXPECT_EQ(MiddleStop(position - kStopRows + (position == 0 ? kStripRows : 0)), (stop + kStops - 1) % kStops);
  }
  int counts[kSymbols] = {};
  for (int s : ReelStrip) ++counts[s];
  // The counts add up to the strip's 22 stops, and symbol 6 takes half of them. Changing the strip
  // changes how often a reel can stop on each symbol.
  EXPECT_EQ(std::vector<int>(counts, counts + kSymbols), (std::vector<int>{1, 1, 1, 3, 3, 2, 11}));
}

// Three reels as the control ticks them; the tick at which each stood.
struct Stops {
  // -1 marks a reel that has not stood yet; the loop in Spin runs until the third entry is set.
  int stood[3] = {-1, -1, -1};
  int position[3] = {};
};
Stops Spin(int startStop, int target, int targetAfter) {
  // The numbers are the ticks each reel waits before it moves, so the reels set off one after
  // another.
  ReelMotion reels[3] = {ReelMotion(0), ReelMotion(12), ReelMotion(24)};
  for (ReelMotion& r : reels) {
    r.position = PlanDrawAt(kStopRows * startStop - kStopRows).position;
    r.Start();
  }
  Stops run;
  for (int tick = 0; tick < 2000 && run.stood[2] < 0; ++tick) {
    // Until a target is set the reels keep turning, so this tick stands for the arrival of the
    // reply.
    if (tick == targetAfter)
      for (ReelMotion& r : reels) r.SetTarget(target);
    // Tick returns nonzero once the reel stands, and its argument says whether the reels before it
    // stand. The first has none before it and gets true. The order matters: each reel uses the
    // result of this same tick, and all three are ticked whether or not the others stand.
    const int a = reels[0].Tick(true);
    const int b = reels[1].Tick(a != 0);
    const int c = reels[2].Tick(a && b);
    const int now[3] = {a, b, c};
    // Only the first tick at which a reel stands is kept, since a standing reel goes on returning
    // nonzero.
    for (int i = 0; i < 3; ++i)
      if (now[i] && run.stood[i] < 0) {
        run.stood[i] = tick;
        run.position[i] = reels[i].position;
      }
  }
  return run;
}

TEST(SlotsReels, EveryReelStopsOnItsTargetInTurnWithinTwoTurns) {
  // Runs all 22 starting stops against all 7 symbols with both reply times, 308 spins, so a target
  // just passed or already on the line is covered too.
  for (int start = 0; start < kStops; ++start)
    for (int target = 0; target < kSymbols; ++target)
      for (int after : {75, 3}) {  // a reply after the spin's seconds, and one before reel 3 moves
        // At tick 3 the second and third reels are still waiting out their delays of 12 and 24, so
        // a target must be accepted by a reel that has started but not yet moved.
        const Stops run = Spin(start, target, after);
        for (int i = 0; i < 3; ++i) {
          ASSERT_GE(run.stood[i], 0) << start << " " << target << " " << after;
          EXPECT_EQ(run.position[i] % kStopRows, 0);
          EXPECT_EQ(ReelStrip[MiddleStop(run.position[i])], target) << start << " " << target << " reel " << i;
        }
        // A full turn is 44 ticks, so the first reel has two turns from the reply, and each later
        // reel two turns after the pause that follows the stop before it.
        EXPECT_LE(run.stood[0], after + 2 * 44) << start << " " << target;
        for (int i = 1; i < 3; ++i) {
          EXPECT_GE(run.stood[i], run.stood[i - 1] + kFollowTicks) << start << " " << target << " " << after;
          EXPECT_LE(run.stood[i], run.stood[i - 1] + kFollowTicks + 2 * 44);
        }
      }
}

TEST(SlotsReels, ReelsWaitTheirDelayAndATurnIsFortyFourTicks) {
  ReelMotion late(12);
  late.Start();
  // A waiting reel returns 0, as a turning one does, so it is not taken for a standing reel; moved
  // tells the two apart.
  for (int i = 0; i < 12; ++i) {
    EXPECT_EQ(late.Tick(true), 0);
    EXPECT_FALSE(late.moved) << i;
  }
  const int from = late.position;
  int moves = 0;
  // Counts ticks until the position comes round again: 1232 rows in 44 ticks, an average of 28
  // rows, half a stop. The limit of 100 ends the loop if the reel never returns to its start.
  do {
    late.Tick(false);
    ++moves;
  } while (late.position != from && moves < 100);
  EXPECT_EQ(moves, 44);
  late.SetTarget(0);
  // 200 ticks are more than four turns, so the target passes the pay line several times and the
  // reel must still not stop.
  for (int i = 0; i < 200; ++i) ASSERT_EQ(late.Tick(false), 0) << "waits for the reel before it";
  // A standing reel neither takes a target nor moves; Start only starts a standing reel.
  ReelMotion still(0);
  still.SetTarget(3);
  // The target stays at -1, none, so a late reply cannot leave a target behind for the next spin.
  EXPECT_EQ(still.target, -1);
  EXPECT_EQ(still.Tick(false), 1);
  EXPECT_FALSE(still.moved);
}

TEST(SlotsReels, TheShadingReplacesTheKeyInTheEdgeRowsOnly) {
  // The whole buffer starts as the key, so every edge byte is due for replacement except the two
  // set to other values below.
  std::vector<std::uint8_t> work(kWorkBytes, kShadeKey), shade(kShadeBytes);
  // The pattern repeats every 241 bytes, which is no multiple of the 72-byte row, so shading taken
  // from the wrong row would show.
  for (int i = 0; i < kShadeBytes; ++i) shade[std::size_t(i)] = std::uint8_t(i % 241);
  work[10] = 7;                 // not the key: kept
  work[kWorkBytes - 1 - 20] = 9;
  ApplyShading(work.data(), shade.data());
  EXPECT_EQ(work[10], 7);
  EXPECT_EQ(work[kWorkBytes - 21], 9);
  for (int i = 0; i < kShadeBytes; ++i) {
    if (i != 10) ASSERT_EQ(work[std::size_t(i)], shade[std::size_t(i)]) << i;
    // The far edge is filled backwards from the buffer's last byte: byte kWorkBytes - 1 - i takes
    // shade[i]. One half of the shading thus serves both edges, turned round. Index 20 is left out
    // because the 9 was put there.
    if (i != 20) ASSERT_EQ(work[std::size_t(kWorkBytes - 1 - i)], shade[std::size_t(i)]) << i;
  }
  // Between the edges the key must stay even though it matches, because the rule goes by place as
  // well as by value.
  for (int i = kShadeBytes; i < kWorkBytes - kShadeBytes; ++i) ASSERT_EQ(work[std::size_t(i)], kShadeKey) << i;
  // The top edge mirrored: pixel column c of the top row reads the shading's column 71 - c.
  EXPECT_EQ(work[std::size_t(kWorkBytes - kReelStride + 5)], shade[71 - 5]);
}

TEST(SlotsReels, TheHandleFollowsThePointerAndSpringsBack) {
  // A frame is 16 pixels of pointer travel, rounded down and held to 0 to 10: 100 gives 6, 159
  // gives 9, 160 gives 10, and so does 250. A pointer above the window gives 0.
  const int points[][2] = {{-5, 0}, {0, 0}, {15, 0}, {16, 1}, {100, 6}, {159, 9}, {160, 10}, {250, 10}};
  for (const auto& p : points) EXPECT_EQ(HandleFrameFromPoint(p[0]), p[1]) << p[0];
  std::vector<int> frames;
  // Each frame is fed back in to get the next. Frame 11 lies past the furthest frame the pointer
  // can reach and is followed by 0, the rest. The limit of 20 stops a sequence that never gets
  // back to 0.
  for (int f = 0; frames.size() < 20;) {
    f = HandleSpringFrame(f);
    frames.push_back(f);
    if (f == 0) break;
  }
  EXPECT_EQ(frames, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 0}));
  // Frame 9 is the lowest release that sounds like a pull; 8 and below get the other sound.
  EXPECT_EQ(HandleReleaseSound(9), kSoundPull);
  EXPECT_EQ(HandleReleaseSound(8), kSoundLetGoEarly);
  EXPECT_EQ(HandleReleaseSound(0), kSoundLetGoEarly);
}

// Pictures side by side (gap pixels apart) written as a PNG to look at.
void WriteShot(const std::vector<CDibBitmap*>& parts, int gap, const char* name) {
  int w = 0, h = 0;
  for (CDibBitmap* p : parts) {
    w += int(p->Width()) + gap;
    h = std::max(h, int(p->Height()));
  }
  // The first part's colour table serves the whole picture, and the pixels are copied as bare
  // indexes. The parts must therefore be 8-bit and share that table for the colours to come out
  // right.
  auto shot = platform::gfx::Bitmap::Create(w, h, 8, parts[0]->ColorTable(), 256);
  ASSERT_TRUE(shot);
  int x = 0;
  for (CDibBitmap* p : parts) {
    for (int y = 0; y < int(p->Height()); ++y) std::memcpy(shot->Row(y) + x, p->RowFromTop(y), p->Width());
    x += int(p->Width()) + gap;
  }
  // A folder that can't be created isn't reported here; it shows as a failed write below.
  std::error_code ignored;
  std::filesystem::create_directories(SLOTS_SHOTS, ignored);
  EXPECT_TRUE(platform::gfx::WritePng(*shot, std::string(SLOTS_SHOTS) + "/" + name));
}

class SlotsWindows : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* dir = std::getenv("CASINO_DIR");
    ASSERT_NE(dir, nullptr);
    // The pictures are opened by paths relative to the installation folder, so the working folder
    // must be set before a test loads one. It holds for the whole process.
    ASSERT_EQ(::chdir(dir), 0);
    ASSERT_TRUE(frame.CreateEx(0, nullptr, "Machine", WS_POPUP | WS_VISIBLE, 0, 0, 800, 600, nullptr, nullptr));
  }
  void TearDown() override {
    // The child windows go before the frame that owns them. The handle is tested because a test
    // may create only some of the windows, and TearDown also runs when SetUp has failed.
    for (CWnd* w : {static_cast<CWnd*>(&reels[0]), static_cast<CWnd*>(&reels[1]), static_cast<CWnd*>(&reels[2]),
                    static_cast<CWnd*>(&handle), &frame})
      if (w->m_hWnd) w->DestroyWindow();
  }
  int Posted(UINT message) {
    // The messages are taken off the queue as they are counted, so each call reports those posted
    // since the last one. The filter leaves other messages waiting.
    int n = 0;
    MSG m;
    while (::PeekMessage(&m, frame.m_hWnd, message, message, PM_REMOVE)) ++n;
    return n;
  }
  CWnd frame;
  // The last numbers are the same 0, 12 and 24 tick delays that Spin uses.
  CSlotsReelWnd reels[3] = {{140, 242, 0}, {245, 242, 12}, {348, 242, 24}};
  CSlotsHandleWnd handle;
};

TEST_F(SlotsWindows, ReelsShowTheirStripWithThePayLineAndShadedEdgesAndStopOnTargets) {
  for (int m = 0; m < 3; ++m) {
    CSlotsReelWnd& reel = reels[m];
    ASSERT_TRUE(reel.Create(&frame));
    reel.SetMachine(m);
    const std::string path = "Bitmaps\\Games\\Slots\\Reel" + std::to_string(m) + ".bmp";
    ASSERT_TRUE(reel.LoadStrip(path.c_str())) << path;
    EXPECT_GE(reel.ShownStop(), 0);
    // With stop 3 on the pay line, the window's rows 56 to 111 are strip rows 168 to 223, and its
    // top rows begin at stop 2, strip row 112.
    reel.ShowStop(3);
    CDibBitmap& b = reel.BackBuffer();
    CDibBitmap strip;
    ASSERT_TRUE(strip.LoadBitmapA(path.c_str()));
    // The middle rows are the stop's rows; the edges hold no unshaded key.
    for (int y = 56; y < 112; ++y) {
      // The pay line is drawn over these three rows, so they differ from the strip; their pens are
      // compared further down.
      if (y >= 79 && y <= 81) continue;
      ASSERT_EQ(std::memcmp(b.RowFromTop(y), strip.RowFromTop(3 * 56 + (y - 56)), kReelWidth), 0) << m << " " << y;
    }
    // Counts the key in the strip rows as well as in the drawn ones. Without the strip's count, a
    // picture that has no key at all would pass as shaded.
    int keys = 0, stripKeys = 0;
    for (int y = 0; y < kShadeRows; ++y)
      for (int x = 0; x < kReelWidth; ++x) {
        keys += b.RowFromTop(y)[x] == kShadeKey;
        stripKeys += strip.RowFromTop(2 * 56 + y)[x] == kShadeKey;
      }
    EXPECT_GT(stripKeys, 1000) << "the reel's face is the shading key";
    EXPECT_EQ(keys, 0);
    EXPECT_NE(b.RowFromTop(80)[30], b.RowFromTop(79)[30]) << "the centre and outer pens differ";
    EXPECT_EQ(b.RowFromTop(79)[30], b.RowFromTop(81)[30]);
  }
  // A spin to three sevens (symbol 0), reels ticked as the control does.
  for (CSlotsReelWnd& r : reels) r.Start();
  int stood[3] = {-1, -1, -1};
  for (int tick = 0; tick < 1000 && stood[2] < 0; ++tick) {
    if (tick == 75)
      for (CSlotsReelWnd& r : reels) r.SetTarget(1);
    // The initialisers run from left to right, so each reel already sees whether the one before it
    // stands in this tick.
    const int a = reels[0].Tick(1), b = reels[1].Tick(a), c = reels[2].Tick(a && b);
    const int now[3] = {a, b, c};
    for (int i = 0; i < 3; ++i)
      if (now[i] && stood[i] < 0) stood[i] = tick;
  }
  for (int i = 0; i < 3; ++i) {
    ASSERT_GE(stood[i], 0);
    EXPECT_EQ(ReelStrip[MiddleStop(reels[i].Position())], 1);
    EXPECT_FALSE(reels[i].Turning());
  }
  EXPECT_GT(stood[1], stood[0]);
  EXPECT_GT(stood[2], stood[1]);
  WriteShot({&reels[0].BackBuffer(), &reels[1].BackBuffer(), &reels[2].BackBuffer()}, 10, "reels-stopped.png");
}

// Each machine with its reels on the top symbol, as pictures to look at.
TEST_F(SlotsWindows, EachMachineShowsItsReelsInItsGlass) {
  const char* pictures[3] = {"SMachine.bmp", "SMachine1.bmp", "SMachine2.bmp"};
  for (int m = 0; m < 3; ++m) {
    CDibBitmap machine;
    ASSERT_TRUE(machine.LoadBitmapA((std::string("Bitmaps\\Games\\Slots\\") + pictures[m]).c_str()));
    for (int i = 0; i < 3; ++i) {
      // The windows live through all three machines, so they are created on the first pass and
      // only get a new strip after that.
      if (!reels[i].m_hWnd) ASSERT_TRUE(reels[i].Create(&frame));
      ASSERT_TRUE(reels[i].LoadStrip(("Bitmaps\\Games\\Slots\\Reel" + std::to_string(m) + ".bmp").c_str()));
      reels[i].SetMachine(m);
      reels[i].ShowStop(i == 2 ? 2 : 3);  // two tops and a cherry's place
      CDibBitmap& b = reels[i].BackBuffer();
      // The glass begins 61 pixels left of the reel's own x, so the columns are 79, 184 and 287 in
      // the machine's picture.
      const int left = (i == 0 ? 140 : i == 1 ? 245 : 348) - 61;
      for (int y = 0; y < kReelHeight; ++y) std::memcpy(machine.RowFromTop(242 + y) + left, b.RowFromTop(y), kReelWidth);
    }
    WriteShot({&machine}, 0, ("machine-" + std::to_string(m) + ".png").c_str());
  }
}

TEST_F(SlotsWindows, TheHandlePullsOnAFullPullAndAgainWhenItHasSprungBack) {
  ASSERT_TRUE(handle.Create(&frame));
  // Sends the timer message directly, so the spring-back moves one frame a call and does not
  // depend on the clock.
  auto tick = [&] { handle.SendMessage(WM_TIMER, CSlotsHandleWnd::kSpringTimer, 0); };
  // A full pull: one pull at once, one more at the end of the spring-back.
  handle.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(20, 20));
  // The frame follows the pointer's y from the moment of the press: 20 / 16 gives 1, and the move
  // to 100 gives 6.
  EXPECT_EQ(handle.Frame(), 1);
  EXPECT_TRUE(handle.Dragging());
  handle.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(20, 100));
  EXPECT_EQ(handle.Frame(), 6);
  EXPECT_EQ(Posted(WM_PULL), 0);
  handle.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(20, 300));
  EXPECT_EQ(handle.Frame(), 10);
  // The pull is posted on reaching frame 10, with the button still down; the drag ends there and
  // the spring-back begins by itself.
  EXPECT_EQ(Posted(WM_PULL), 1);
  EXPECT_FALSE(handle.Dragging());
  EXPECT_TRUE(handle.SpringingBack());
  handle.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(20, 20));
  handle.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(20, 20));
  EXPECT_EQ(handle.Frame(), 10) << "moves after the pull no longer drag";
  // From frame 10 only the overshoot, 11, and the rest, 0, remain, so two ticks finish it, and the
  // second pull comes with the last.
  tick();
  EXPECT_EQ(handle.Frame(), 11);
  EXPECT_EQ(Posted(WM_PULL), 0);
  tick();
  EXPECT_EQ(handle.Frame(), 0);
  EXPECT_EQ(Posted(WM_PULL), 1);
  EXPECT_FALSE(handle.SpringingBack());
  tick();
  EXPECT_EQ(Posted(WM_PULL), 0) << "a stray tick pulls nothing";
  // Let go early: it springs back through the overshoot and pulls once at the end.
  handle.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(20, 50));
  EXPECT_EQ(handle.Frame(), 3);
  handle.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(20, 50));
  EXPECT_TRUE(handle.SpringingBack());
  int ticks = 0;
  while (handle.SpringingBack() && ticks < 50) {
    tick();
    ++ticks;
  }
  // From frame 3 there are eight ticks up to 11 and a ninth to 0.
  EXPECT_EQ(ticks, 9);
  EXPECT_EQ(Posted(WM_PULL), 1);
  // The handle's frames side by side, to look at.
  CDibBitmap strip;
  ASSERT_TRUE(strip.LoadBitmapA("Bitmaps\\Games\\Slots\\Handle.bmp"));
  // The picture may be wider than its frames together but not narrower, or the last frames would
  // lie outside it.
  EXPECT_GE(int(strip.Width()), kHandleWidth * kHandleFrames);
  EXPECT_EQ(int(strip.Height()), kHandleHeight);
  WriteShot({&strip}, 0, "handle-frames.png");
}

}  // namespace
