// The widgets as windows on the headless screen: button states and notifications, animation
// frames and its timer, the message line, the money display and chip stacks.
#include <gtest/gtest.h>

#include <cstring>

#include "Fixtures.h"
#include "Host.h"
#include "services/ClientAnim.h"
#include "services/ClientMessage.h"
#include "services/ClientMoney.h"
#include "services/ClientStack.h"
#include "services/DibBitmapButton.h"

using namespace wtest;
using platform::ui::InjectMouseButton;
using platform::ui::InjectMouseMove;

namespace {

// Away from the screen's origin, so client and screen coordinates differ: client 15 is screen 115.
// Injected mouse positions and ScreenPixel use the screen's.
constexpr int kHostX = 100, kHostY = 100;

// Each test gets a new host window and temporary folder, so no notification or picture carries
// over from another test.
class Widgets : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(host.Open(kHostX, kHostY, 400, 300));
    // Handles the messages of opening the window, so they don't mix with those a test causes.
    Drain();
  }
  void TearDown() override { host.DestroyWindow(); }
  // Returns the notification codes since the last call and clears them. Draining first lets
  // waiting input reach the button, so each check covers just the steps before it.
  std::vector<UINT> Codes() {
    Drain();
    std::vector<UINT> c;
    for (auto& k : host.commands) c.push_back(k.code);
    host.commands.clear();
    return c;
  }
  Host host;
  TempDir dir;
};

// Four 20 x 10 frames in greys 50, 100, 150 and 200.
std::string Strip(const TempDir& dir) {
  // The tests read the frames as normal, pressed, hover and disabled. For example, x = 45 gives 45
  // / 20 = 2, so grey 150, the hover frame.
  std::vector<std::vector<int>> px(10, std::vector<int>(80));
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 80; ++x) px[y][x] = 50 * (x / 20 + 1);
  return dir.Write("strip.bmp", MakeBmp(80, 10, 8, Greys(), px));
}

}  // namespace

TEST_F(Widgets, ButtonPressDragOutBackInAndReleaseClicks) {
  CDibBitmapButton b;
  ASSERT_TRUE(b.Create("Deal", WS_CHILD | WS_VISIBLE, CRect(10, 10, 30, 20), &host, 77));
  ASSERT_TRUE(b.LoadButton(Strip(dir).c_str(), 15, 0, 0));
  b.SizeToContent();
  // Five pixels inside the button, which starts at client 10 and is one frame, 20 x 10, in size.
  const int bx = kHostX + 15, by = kHostY + 15;
  EXPECT_EQ(ScreenPixel(bx, by), RGB(50, 50, 50));
  EXPECT_EQ(b.GetButtonState(), CDibBitmapButton::kNormal);
  InjectMouseMove(bx, by);
  EXPECT_EQ(Codes(), std::vector<UINT>{DBN_HOVER});
  EXPECT_EQ(ScreenPixel(bx, by), RGB(150, 150, 150));
  InjectMouseButton(bx, by, VK_LBUTTON, true);
  EXPECT_EQ(Codes(), std::vector<UINT>{DBN_PRESS});
  EXPECT_EQ(ScreenPixel(bx, by), RGB(100, 100, 100));
  // Fifty pixels right is past the button's 20, with the left button still held.
  InjectMouseMove(bx + 50, by);
  Drain();
  EXPECT_EQ(b.GetButtonState(), CDibBitmapButton::kNormal);
  EXPECT_EQ(ScreenPixel(bx, by), RGB(50, 50, 50));
  EXPECT_EQ(CWnd::GetCapture(), &b);  // the release is still seen
  InjectMouseMove(bx, by);
  Drain();
  EXPECT_EQ(b.GetButtonState(), CDibBitmapButton::kPressed);
  InjectMouseButton(bx, by, VK_LBUTTON, false);
  // Codes was last read after the press, so this also proves that dragging out and back in sent
  // nothing: the click is the single new code.
  EXPECT_EQ(Codes(), std::vector<UINT>{DBN_CLICK});
  EXPECT_EQ(b.GetButtonState(), CDibBitmapButton::kHover);
  EXPECT_EQ(ScreenPixel(bx, by), RGB(150, 150, 150));
  ASSERT_FALSE(host.commands.size());
}

TEST_F(Widgets, ButtonReleasedOutsideOnlyPressesAndRightClicksInEveryState) {
  CDibBitmapButton b;
  ASSERT_TRUE(b.Create("", WS_CHILD | WS_VISIBLE, CRect(10, 10, 30, 20), &host, 5));
  ASSERT_TRUE(b.LoadButton(Strip(dir).c_str(), 15, 0, 0));
  b.SizeToContent();
  const int bx = kHostX + 15, by = kHostY + 15;
  Drain();
  // No move has come before this, so the button is still in its normal state; the second pair
  // comes after a hover.
  InjectMouseButton(bx, by, VK_RBUTTON, true);
  InjectMouseButton(bx, by, VK_RBUTTON, false);  // normal
  InjectMouseMove(bx, by);
  InjectMouseButton(bx, by, VK_RBUTTON, true);
  InjectMouseButton(bx, by, VK_RBUTTON, false);  // hover
  EXPECT_EQ(Codes(), (std::vector<UINT>{DBN_RIGHTCLICK, DBN_HOVER, DBN_RIGHTCLICK}));
  InjectMouseButton(bx, by, VK_LBUTTON, true);
  // The release lands outside, so the press stays the only code and no click follows. Capture must
  // still end, or the button would go on taking the mouse.
  InjectMouseMove(bx + 60, by + 60);
  InjectMouseButton(bx + 60, by + 60, VK_LBUTTON, false);
  EXPECT_EQ(Codes(), std::vector<UINT>{DBN_PRESS});
  EXPECT_EQ(CWnd::GetCapture(), nullptr);
  EXPECT_EQ(b.GetButtonState(), CDibBitmapButton::kNormal);
}

TEST_F(Widgets, DisabledButtonIgnoresTheMouseAndEnablingUnderThePointerHovers) {
  CDibBitmapButton b;
  ASSERT_TRUE(b.Create("", WS_CHILD | WS_VISIBLE, CRect(10, 10, 30, 20), &host, 5));
  ASSERT_TRUE(b.LoadButton(Strip(dir).c_str(), 15, 0, 0));
  b.SizeToContent();
  const int bx = kHostX + 15, by = kHostY + 15;
  Drain();
  b.EnableWindow(FALSE);
  EXPECT_EQ(b.GetButtonState(), CDibBitmapButton::kDisabled);
  EXPECT_EQ(ScreenPixel(bx, by), RGB(200, 200, 200));
  // The pointer is left on the button on purpose: enabling it below must find it there.
  InjectMouseMove(bx, by);
  InjectMouseButton(bx, by, VK_LBUTTON, true);
  InjectMouseButton(bx, by, VK_LBUTTON, false);
  EXPECT_TRUE(Codes().empty());
  b.EnableWindow(TRUE);
  // The hover comes from enabling alone, with no further mouse move.
  EXPECT_EQ(Codes(), std::vector<UINT>{DBN_HOVER});
  EXPECT_EQ(b.GetButtonState(), CDibBitmapButton::kHover);
  // Goes back to normal even though the pointer hasn't left.
  b.Deactivate();
  EXPECT_EQ(b.GetButtonState(), CDibBitmapButton::kNormal);
  EXPECT_EQ(CWnd::GetCapture(), nullptr);
}

TEST_F(Widgets, ButtonWithoutItsPictureIsRefused) {
  CDibBitmapButton b;
  // A failed load returns 0 and leaves the state at kReset, distinct from a loaded button's
  // kNormal. No window is needed for this.
  EXPECT_EQ(b.LoadButton((dir.Path() + "/missing.bmp").c_str(), 15, 0, 0), 0);
  EXPECT_EQ(b.GetButtonState(), CDibBitmapButton::kReset);
}

TEST_F(Widgets, AnimationRangesSeekAndItsOwnTimer) {
  // Ten frames, each 64 wide, with grey 10 plus the frame number: x = 130 gives 130 / 64 = 2, so
  // grey 12. A pixel on the screen thus tells which frame is shown.
  std::vector<std::vector<int>> px(4, std::vector<int>(640));
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 640; ++x) px[y][x] = 10 + x / 64;
  const std::string file = dir.Write("anim.bmp", MakeBmp(640, 4, 8, Greys(), px));
  CClientAnim a;
  ASSERT_TRUE(a.CreateAnimWindow(CRect(50, 50, 60, 60), &host, nullptr, 0));
  // A frame width of 0 is refused, as no frame count could be worked out from it.
  EXPECT_EQ(a.Load(file.c_str(), 0), 0);
  ASSERT_TRUE(a.Load(file.c_str(), 64));
  a.SizeToContent();
  EXPECT_EQ(a.FrameCount(), 10);
  // Both ends belong to the range. The first Advance lands on frame 1, and after frame 2 it wraps
  // to 1 again.
  ASSERT_TRUE(a.SetRange(1, 2));
  std::vector<int> seen;
  for (int i = 0; i < 4; ++i) {
    a.Advance();
    seen.push_back(a.CurrentFrame());
  }
  EXPECT_EQ(seen, (std::vector<int>{1, 2, 1, 2}));
  EXPECT_EQ(ScreenPixel(kHostX + 60, kHostY + 52), RGB(12, 12, 12));
  // Frames run from 0 to 9, so a range that starts at 10 is refused and the current frame stays.
  EXPECT_FALSE(a.SetRange(10, 12));
  a.SendMessage(WM_TIMER, 99);  // another timer's tick
  EXPECT_EQ(a.CurrentFrame(), 2);
  a.Play(100);
  EXPECT_TRUE(a.Playing());
  // 123 is the timer id the animation answers to. Sending the message gives one tick at once,
  // without waiting out the 100 ms, and wraps frame 2 to 1.
  a.SendMessage(WM_TIMER, 123);
  EXPECT_EQ(a.CurrentFrame(), 1);
  // A seek out of range fails and keeps the frame, but still stops the playing. A good seek stops
  // it too, as checked further down.
  EXPECT_EQ(a.Seek(10), 0);
  EXPECT_FALSE(a.Playing());
  EXPECT_EQ(a.CurrentFrame(), 1);
  EXPECT_EQ(a.Seek(-1), 0);
  a.Play(100);
  EXPECT_EQ(a.Seek(0), 1);
  EXPECT_FALSE(a.Playing());
  EXPECT_EQ(ScreenPixel(kHostX + 60, kHostY + 52), RGB(10, 10, 10));
}

TEST_F(Widgets, AnimationOverABackdropKeepsTheBackdropWhereTheKeyIs) {
  CDibBitmap back;
  ASSERT_TRUE(back.LoadBitmapA(dir.Write("back.bmp", MakeBmp(100, 100, 8, Greys(), Fill(100, 100, 3))).c_str()));
  // Two frames of 2 x 2 lie side by side; frame 1 is the last two columns, with top row 1, 2.
  // Index 1 has the key colour.
  std::vector<std::vector<int>> px = {{1, 2, 1, 2}, {2, 1, 2, 1}};
  const std::string file = dir.Write("a.bmp", MakeBmp(4, 2, 8, Greys(), px));
  CClientAnim a;
  ASSERT_TRUE(a.CreateAnimWindow(CRect(20, 20, 22, 22), &host, &back, RGB(255, 0, 255)));
  ASSERT_TRUE(a.Load(file.c_str(), 2));
  a.SizeToContent();
  ASSERT_TRUE(a.Seek(1));
  EXPECT_EQ(a.Work().RowFromTop(0)[0], 3);  // key: the backdrop shows
  EXPECT_EQ(a.Work().RowFromTop(0)[1], 2);
  // The work picture holds palette indices, the screen their colours: index 2 is red, and index 3,
  // the backdrop, is green.
  EXPECT_EQ(ScreenPixel(kHostX + 21, kHostY + 20), RGB(255, 0, 0));
  EXPECT_EQ(ScreenPixel(kHostX + 20, kHostY + 20), RGB(0, 255, 0));
}

namespace {
// A strip for codes 32 ('space', 3 wide), 33 ('!', 2 wide, white), 34 ('"', 2 wide, grey).
std::string FontStrip(const TempDir& dir) {
  // Rows 0 to 3 hold the glyphs. The last row marks where each glyph starts, so the glyph height
  // is 6 - 2 = 4.
  std::vector<std::vector<int>> px(6, std::vector<int>(8, 0));
  for (int y = 0; y < 4; ++y) {
    px[y][3] = px[y][4] = 255;
    px[y][5] = px[y][6] = 128;
  }
  // Marks at 0, 3, 5 and 7 give widths of 3, 2 and 2; the final mark only ends the last glyph.
  for (int x : {0, 3, 5, 7}) px[5][x] = 255;
  return dir.Write("font.bmp", MakeBmp(8, 6, 8, Greys(), px));
}
}  // namespace

TEST_F(Widgets, MessageLineDrawsGlyphsInTheColourAndCountsTimers) {
  CRect where(20, 200, 100, 12);  // x, y, width, height
  // The 3 passed with this rectangle is the number of characters the line is meant for.
  CClientMessage line(3, &where);
  ASSERT_TRUE(line.CreateMsgWindow(&host, FontStrip(dir).c_str(), nullptr));
  EXPECT_EQ(line.Font().GlyphHeight(), 4);
  char text[] = "!\"";
  EXPECT_EQ(line.DisplayMessage(text, RGB(255, 0, 0)), 1);
  // The text is 4 wide, centred in the line less 4 pixels each side: x = 4 + 46 - 2.
  const int x = kHostX + 20 + 48, y = kHostY + 200;
  EXPECT_EQ(ScreenPixel(x, y), RGB(255, 0, 0));
  EXPECT_EQ(ScreenPixel(x + 2, y), RGB(128, 0, 0));  // grey AND red: a darker red
  EXPECT_EQ(ScreenPixel(x - 1, y), RGB(0, 0, 0));
  char longer[] = "!!!!";
  // Four characters exceed the limit of 3, so the result is 0. The text is 8 wide and starts at 4
  // + 46 - 4 = 46.
  EXPECT_EQ(line.DisplayMessage(longer, RGB(255, 255, 0)), 0);  // drawn all the same
  EXPECT_EQ(ScreenPixel(kHostX + 20 + 46, y), RGB(255, 255, 0));
  // With a time and a window the result is a timer id instead. Ids count up from 101 with each
  // call, even when there is no text.
  EXPECT_EQ(line.DisplayMessage(text, 0, 1000, &host), 101u);
  EXPECT_EQ(line.DisplayMessage(nullptr, 0, 1000, &host), 102u);
  EXPECT_EQ(line.DisplayMessage(nullptr, 0, 1000, &host), 103u);
  // The timers belong to the host, so they are stopped before one can fire.
  for (UINT id : {101u, 102u, 103u}) host.KillTimer(id);
}

TEST_F(Widgets, MoneyShowsOnlyAfterInitAndRestoresItsBand) {
  CDibBitmap back;
  ASSERT_TRUE(back.LoadBitmapA(dir.Write("back.bmp", MakeBmp(200, 100, 8, Greys(), Fill(200, 100, 60))).c_str()));
  CClientMoney money;
  ASSERT_TRUE(money.CreateMoneyWindow(&host, CRect(10, 10, 110, 60), &back));
  // Copies the pixels, so two moments can be compared byte for byte.
  auto bytes = [&] {
    CDibBitmap& p = money.Picture();
    return std::vector<BYTE>(p.Bits(), p.Bits() + p.ImageSize());
  };
  const auto clean = bytes();
  money.UpdateWindow(12);
  EXPECT_EQ(bytes(), clean);
  // A negative amount doesn't count as initialising, so the next update still draws nothing.
  money.InitWindow(-1);
  money.UpdateWindow(12);
  EXPECT_EQ(bytes(), clean);
  money.InitWindow(1234);
  EXPECT_NEAR(money.CentsFraction(), 0.34, 1e-9);
  money.UpdateWindow(-5);
  money.SetCentsChips(1);
  money.InitWindow(2345);
  // Of 45 cents, one quarter is left to chips: 45 - 25 = 20. Below, 50 cents are two quarters and
  // leave nothing.
  EXPECT_NEAR(money.CentsFraction(), 0.20, 1e-9);  // the quarters are the table's chips
  money.InitWindow(2350);
  EXPECT_NEAR(money.CentsFraction(), 0.0, 1e-9);
}

TEST_F(Widgets, StackOverflowCountsAndPushPopRestoresThePicture) {
  std::vector<std::vector<int>> chip(6, std::vector<int>(10, 2));
  chip[0][0] = 1;  // a key pixel
  const std::string file = dir.Write("chip.bmp", MakeBmp(10, 6, 8, Greys(), chip));
  CDibBitmap back;
  ASSERT_TRUE(back.LoadBitmapA(dir.Write("back.bmp", MakeBmp(100, 100, 8, Greys(), Fill(100, 100, 60))).c_str()));
  const std::vector<BYTE> clean(back.Bits(), back.Bits() + back.ImageSize());
  // Chips stand on y = 80 and each lies 5 pixels above the one below, with at most ten drawn.
  CClientStack s(40, 80, file.c_str(), RGB(255, 0, 255), 5, 10, 0);
  s.SetBackgroundDIB(&back);
  for (int i = 0; i < 10; ++i) EXPECT_LE(std::abs(s.Wobble()[i]), 6);
  RECT changed;
  // A null device context is accepted; the chips still go into the background picture. Ten are
  // drawn and the other two only counted.
  s.Push(nullptr, &changed, 12, 0);
  EXPECT_EQ(s.Count(), 10);
  EXPECT_EQ(s.Overflow(), 2);
  EXPECT_EQ(s.GetItemsCount(), 12);
  EXPECT_EQ(changed.bottom, 80);
  // Ten chips take nine steps of 5 plus one chip height of 6, 51 rows in all, so the top is at 29.
  EXPECT_EQ(changed.top, 80 - 45 - 6);
  EXPECT_EQ(s.GetYTop(), 80 - 6 - 45);
  // Row 79 belongs to the bottom chip alone; the result is the ten drawn chips, not the twelve
  // held.
  EXPECT_EQ(s.HitTest(45, 79, nullptr), 10);
  // The two undrawn chips go first, then one drawn chip, which leaves 9.
  ASSERT_EQ(s.Pop(nullptr, &changed, 3), 1);
  EXPECT_EQ(s.Overflow(), 0);
  EXPECT_EQ(s.Count(), 9);
  // Hiding takes the chips out of the picture but keeps their number, which Show needs to draw
  // them again.
  s.Hide(nullptr, &changed);
  EXPECT_EQ(s.GetItemsCount(), 9);
  EXPECT_EQ(s.Count(), 0);
  s.Show(nullptr, &changed);
  EXPECT_EQ(s.Count(), 9);
  EXPECT_EQ(s.Pop(nullptr, &changed, 9), 1);
  // Nothing left to take, and a count of zero, both return 0.
  EXPECT_EQ(s.Pop(nullptr, &changed, 1), 0);
  EXPECT_EQ(s.Pop(nullptr, &changed, 0), 0);
  // After all the pushes, pops, hiding and showing, every byte is back, so each chip's background
  // was restored exactly.
  EXPECT_EQ(std::vector<BYTE>(back.Bits(), back.Bits() + back.ImageSize()), clean);

  // At x = 5 a wobble of up to 6 can start a chip at -1. With the closing 1 here and in Push, the
  // eleventh chip isn't counted and the count's rectangle is empty.
  CClientStack free(5, 90, file.c_str(), RGB(255, 0, 255), 5, 10, 1);
  free.SetBackgroundDIB(&back);
  free.Push(nullptr, &changed, 11, 1);  // near the left edge: the wobble may reach past it
  EXPECT_EQ(free.GetItemsCount(), 10);
  free.GetChipsCountRect(&changed);
  EXPECT_EQ(changed.right, 0);
  EXPECT_EQ(changed.bottom, 0);
}
