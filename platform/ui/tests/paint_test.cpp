// Painting and the desktop: invalidation and erase, clipping of window DCs, drawing
// outside paint that shows at once, stacking of top-level windows, the drag image.
#include <gtest/gtest.h>

#include "platform/base/Time.h"
#include "platform/controls/Controls.h"
#include "platform/gfx/Gdi.h"
#include "platform/screen/Screen.h"
#include "platform/ui/ImageList.h"
#include "platform/ui/Paint.h"
#include "platform/ui/Ui.h"
#include "platform/ui/Window.h"
#include "platform/ui/Wnd.h"
#include "Recorder.h"

using namespace uitest;

namespace {

COLORREF ScreenPixel(int x, int y) {
  DWORD v = reinterpret_cast<const DWORD*>(platform::screen::Frame().Row(y))[x];
  return RGB(BYTE(v >> 16), BYTE(v >> 8), BYTE(v));
}

void Fill(HWND hwnd, COLORREF colour, const RECT* area = nullptr) {
  HDC dc = GetDC(hwnd);
  RECT r;
  if (area) r = *area;
  else GetClientRect(hwnd, &r);
  HBRUSH b = CreateSolidBrush(colour);
  FillRect(dc, &r, b);
  DeleteObject(b);
  ReleaseDC(hwnd, dc);
}

constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kGreen = RGB(0, 255, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);
constexpr COLORREF kWhite = RGB(255, 255, 255);

class UiPaint : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterRecorder();
    top = TopWindow(10, 10, 200, 100);
    Drain();
    Log().clear();
  }
  HWND top = nullptr;
};

}  // namespace

TEST_F(UiPaint, DrawingOutsidePaintShowsWhenTheUiThreadSleepsOrUpdates) {
  Fill(top, kRed);
  Sleep(1);  // no message loop: the sleep itself shows what was drawn
  EXPECT_EQ(ScreenPixel(20, 20), kRed);
  EXPECT_EQ(ScreenPixel(5, 5), ScreenPixel(300, 300));  // the desktop around it
  Fill(top, kBlue);
  UpdateWindow(top);
  EXPECT_EQ(ScreenPixel(209, 109), kBlue);
  EXPECT_NE(ScreenPixel(210, 110), kBlue);  // right and bottom edges excluded
}

TEST_F(UiPaint, PaintGetsTheUpdateAreaAndEraseOnlyWhenAsked) {
  static RECT painted;
  static int erases;
  erases = 0;
  WNDCLASS wc;
  wc.lpfnWndProc = [](HWND h, UINT m, WPARAM w, LPARAM l) -> LRESULT {
    if (m == WM_ERASEBKGND) {
      ++erases;
      return 1;
    }
    if (m == WM_PAINT) {
      PAINTSTRUCT ps;
      BeginPaint(h, &ps);
      painted = ps.rcPaint;
      EndPaint(h, &ps);
      return 0;
    }
    return DefWindowProc(h, m, w, l);
  };
  wc.lpszClassName = "Painter";
  RegisterClass(&wc);
  HWND w = CreateWindowEx(0, "Painter", "", WS_POPUP | WS_VISIBLE, 300, 300, 100, 100, nullptr, nullptr, nullptr,
                          nullptr);
  Drain();
  erases = 0;
  RECT a{10, 10, 20, 20}, b{30, 5, 40, 15};
  InvalidateRect(w, &a, FALSE);
  InvalidateRect(w, &b, FALSE);
  EXPECT_EQ(Drain(w), std::vector<UINT>{WM_PAINT});  // one paint for both areas, then none
  EXPECT_EQ(painted.left, 10);
  EXPECT_EQ(painted.top, 5);
  EXPECT_EQ(painted.right, 40);
  EXPECT_EQ(painted.bottom, 20);
  EXPECT_EQ(erases, 0);
  InvalidateRect(w, nullptr, TRUE);
  UpdateWindow(w);  // painted at once, without the queue
  EXPECT_EQ(erases, 1);
  EXPECT_EQ(painted.right, 100);
  MSG m;
  EXPECT_FALSE(PeekMessage(&m, nullptr, WM_PAINT, WM_PAINT, PM_NOREMOVE));
  // A hidden window is not painted; showing it is.
  ShowWindow(w, SW_HIDE);
  InvalidateRect(w, nullptr, TRUE);
  EXPECT_FALSE(PeekMessage(&m, nullptr, WM_PAINT, WM_PAINT, PM_NOREMOVE));
  ShowWindow(w, SW_SHOW);
  EXPECT_TRUE(PeekMessage(&m, nullptr, WM_PAINT, WM_PAINT, PM_NOREMOVE));
}

TEST_F(UiPaint, WindowDcsAreClippedToTheVisiblePart) {
  // A child partly outside its parent, and a sibling above it that it must leave alone.
  HWND child = ChildWindow(top, 1, 150, 20, 100, 50, WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS);
  HWND above = ChildWindow(top, 2, 160, 30, 20, 20);
  Drain();
  Fill(top, kWhite);
  Fill(above, kGreen);
  Fill(child, kBlue);
  UpdateWindow(top);
  EXPECT_EQ(ScreenPixel(10 + 155, 10 + 25), kBlue);
  EXPECT_EQ(ScreenPixel(10 + 165, 10 + 35), kGreen);  // the sibling above is not drawn over
  EXPECT_NE(ScreenPixel(10 + 205, 10 + 25), kBlue);   // nor anything outside the parent
  // Without WS_CLIPCHILDREN the parent draws over its children; with it, not.
  Fill(top, kRed);
  UpdateWindow(top);
  EXPECT_EQ(ScreenPixel(10 + 155, 10 + 25), kRed);
  SetWindowLong(top, GWL_STYLE, GetWindowLong(top, GWL_STYLE) | WS_CLIPCHILDREN);
  Fill(child, kBlue);
  Fill(top, kWhite);
  UpdateWindow(top);
  EXPECT_EQ(ScreenPixel(10 + 155, 10 + 25), kBlue);
  EXPECT_EQ(ScreenPixel(10 + 20, 10 + 20), kWhite);
  // Invalidating a parent without WS_CLIPCHILDREN repaints its children too.
  SetWindowLong(top, GWL_STYLE, GetWindowLong(top, GWL_STYLE) & ~WS_CLIPCHILDREN);
  Log().clear();
  InvalidateRect(top, nullptr, TRUE);
  Drain();
  int childPaints = 0;
  for (auto& r : Log())
    if (r.message == WM_PAINT && r.hwnd == child) ++childPaints;
  EXPECT_EQ(childPaints, 1);
}

TEST_F(UiPaint, SiblingsAboveAreClippedOnlyWithTheStyle) {
  HWND lower = ChildWindow(top, 1, 10, 10, 100, 50);
  HWND above = ChildWindow(top, 2, 20, 20, 20, 20);
  Drain();
  Fill(above, kGreen);
  Fill(lower, kBlue);
  UpdateWindow(top);
  EXPECT_EQ(ScreenPixel(10 + 25, 10 + 25), kBlue);  // drawn over, as the platform does
  SetWindowLong(lower, GWL_STYLE, GetWindowLong(lower, GWL_STYLE) | WS_CLIPSIBLINGS);
  Fill(above, kGreen);
  Fill(lower, kBlue);
  UpdateWindow(top);
  EXPECT_EQ(ScreenPixel(10 + 25, 10 + 25), kGreen);
}

// A dialog's group box comes before its items in the template, so it is above them; the
// items have no WS_CLIPSIBLINGS. Whichever of them repaints, the items stay seen.
TEST_F(UiPaint, ItemsInsideAGroupBoxDeclaredBeforeThemAreSeen) {
  HWND group = CreateWindowEx(0, "Button", "Group", WS_CHILD | WS_VISIBLE | BS_GROUPBOX, 5, 5, 150, 80, top,
                              reinterpret_cast<HMENU>(1), nullptr, nullptr);
  HWND item = CreateWindowEx(0, "Static", "", WS_CHILD | WS_VISIBLE | SS_BLACKRECT, 20, 30, 40, 20, top,
                             reinterpret_cast<HMENU>(2), nullptr, nullptr);
  ASSERT_TRUE(group && item);
  SetWindowPos(item, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);  // the dialog manager's order
  ASSERT_EQ(ChildWindowFromPoint(top, POINT{30, 35}), group);
  const COLORREF black = RGB(0, 0, 0);
  struct Case {
    const char* what;
    HWND invalid;
    bool spoil;  // draw over the item first: its repaint must put it right
  } cases[] = {{"the whole dialog", top, true}, {"the item", item, true}, {"the group box", group, false}};
  for (const Case& c : cases) {
    if (c.spoil) Fill(item, kRed);
    InvalidateRect(c.invalid, nullptr, TRUE);
    Drain();
    UpdateWindow(top);
    EXPECT_EQ(ScreenPixel(10 + 30, 10 + 35), black) << c.what;
  }
}

// A parent without WS_CLIPCHILDREN paints over its children: a child made and painted after
// the parent's area was marked (a game opened in the lobby's frame) paints again after it.
TEST_F(UiPaint, ChildMadeAfterItsParentWasMarkedPaintsAgainAfterIt) {
  InvalidateRect(top, nullptr, TRUE);
  HWND child = ChildWindow(top, 1, 10, 10, 100, 50);
  UpdateWindow(child);
  Log().clear();
  Drain();
  std::vector<HWND> painted;
  for (auto& r : Log())
    if (r.message == WM_PAINT) painted.push_back(r.hwnd);
  EXPECT_EQ(painted, (std::vector<HWND>{top, child}));

  // With the style, the parent's paint leaves the child alone.
  SetWindowLong(top, GWL_STYLE, GetWindowLong(top, GWL_STYLE) | WS_CLIPCHILDREN);
  InvalidateRect(top, nullptr, TRUE);
  Log().clear();
  Drain();
  painted.clear();
  for (auto& r : Log())
    if (r.message == WM_PAINT) painted.push_back(r.hwnd);
  EXPECT_EQ(painted, (std::vector<HWND>{top}));
}

TEST_F(UiPaint, TopLevelWindowsStackOnTheDesktop) {
  HWND second = TopWindow(100, 50, 100, 100);
  Drain();
  Fill(top, kRed);
  Fill(second, kBlue);
  UpdateWindow(second);
  EXPECT_EQ(ScreenPixel(150, 80), kBlue);
  SetWindowPos(top, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  UpdateWindow(top);
  EXPECT_EQ(ScreenPixel(150, 80), kRed);
  // Moving keeps the picture; hiding shows what is below.
  MoveWindow(top, 20, 10, 200, 100, TRUE);
  UpdateWindow(top);
  EXPECT_EQ(ScreenPixel(215, 80), kRed);
  ShowWindow(top, SW_HIDE);
  UpdateWindow(second);
  EXPECT_EQ(ScreenPixel(150, 80), kBlue);
  // Topmost windows stay above the others.
  ShowWindow(top, SW_SHOWNA);
  SetWindowPos(second, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  SetWindowPos(top, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  UpdateWindow(top);
  EXPECT_EQ(ScreenPixel(150, 80), kBlue);
  // A minimised window leaves the desktop until restored.
  ShowWindow(second, SW_MINIMIZE);
  EXPECT_TRUE(IsIconic(second));
  UpdateWindow(top);
  EXPECT_EQ(ScreenPixel(150, 80), kRed);
  ShowWindow(second, SW_RESTORE);
  UpdateWindow(second);
  EXPECT_EQ(ScreenPixel(150, 80), kBlue);
}

// An owner's minimising takes the windows it owns with it; a window it owns that is shown
// while it is minimised (a message box asked from a minimised frame) is on the desktop.
TEST_F(UiPaint, OwnedWindowsGoWithTheMinimisingButOneShownLaterIsSeen) {
  HWND before = CreateWindowEx(0, "Recorder", "", WS_POPUP | WS_VISIBLE, 20, 20, 40, 40, top, nullptr, nullptr, nullptr);
  ASSERT_TRUE(before);
  Fill(before, kRed);
  UpdateWindow(before);
  EXPECT_EQ(ScreenPixel(40, 40), kRed);
  ShowWindow(top, SW_MINIMIZE);
  HWND later = CreateWindowEx(0, "Recorder", "", WS_POPUP | WS_VISIBLE, 80, 20, 40, 40, top, nullptr, nullptr, nullptr);
  ASSERT_TRUE(later);
  Fill(later, kGreen);
  UpdateWindow(later);
  EXPECT_EQ(ScreenPixel(100, 40), kGreen);
  EXPECT_NE(ScreenPixel(40, 40), kRed) << "gone with its owner";
  ShowWindow(top, SW_RESTORE);
  Fill(before, kRed);
  UpdateWindow(before);
  EXPECT_EQ(ScreenPixel(40, 40), kRed) << "back with its owner";
  DestroyWindow(later);
  DestroyWindow(before);
}

TEST_F(UiPaint, DragImageFollowsItsHotSpotAboveEverythingUntilTheDragEnds) {
  Fill(top, kWhite);
  // A 4 x 4 red picture with a magenta key in its corner.
  auto bits = platform::gfx::Bitmap::Create(4, 4, 32, nullptr, 0, true);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) bits->PutValue(x, y, (x == 0 && y == 0) ? 0xFF00FF : 0xFF0000);
  HBITMAP hb = platform::gfx::NewBitmapHandle(bits);
  CImageList list;
  ASSERT_TRUE(list.Create(4, 4, ILC_MASK | ILC_COLOR32, 1, 1));
  EXPECT_EQ(list.Add(CBitmap::FromHandle(hb), RGB(255, 0, 255)), 0);
  ASSERT_TRUE(list.BeginDrag(0, CPoint(1, 1)));
  CWnd* w = CWnd::FromHandle(top);
  ASSERT_TRUE(CImageList::DragEnter(w, CPoint(50, 40)));
  list.DeleteImageList();  // the drag keeps its own picture
  Sleep(1);
  EXPECT_EQ(ScreenPixel(10 + 49, 10 + 39), kWhite);  // the key colour is transparent
  EXPECT_EQ(ScreenPixel(10 + 50, 10 + 40), kRed);
  EXPECT_EQ(ScreenPixel(10 + 52, 10 + 42), kRed);
  CImageList::DragMove(CPoint(100, 60));
  Fill(top, kWhite);  // redrawing the window does not lose the drag image
  Sleep(1);
  EXPECT_EQ(ScreenPixel(10 + 50, 10 + 40), kWhite);
  EXPECT_EQ(ScreenPixel(10 + 100, 10 + 60), kRed);
  CImageList::DragLeave(w);
  Sleep(1);
  EXPECT_EQ(ScreenPixel(10 + 100, 10 + 60), kWhite);
  CImageList::DragEnter(w, CPoint(100, 60));
  CImageList::EndDrag();
  Sleep(1);
  EXPECT_EQ(ScreenPixel(10 + 100, 10 + 60), kWhite);
  EXPECT_FALSE(platform::screen::OverlayShown());
}
