// Input routing: capture, disabled windows, double clicks, merged moves, keys, focus.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <tuple>
#include <thread>

#include "platform/ui/Ui.h"
#include "platform/ui/Window.h"
#include "platform/ui/Wnd.h"
#include "Recorder.h"

using namespace uitest;
using platform::ui::InjectKey;
using platform::ui::InjectMouseButton;
using platform::ui::InjectMouseMove;

namespace {

class UiInput : public ::testing::Test {
 protected:
  void SetUp() override {
    UseManualClock();
    RegisterRecorder();
    top = TopWindow(100, 100, 300, 200);
    child = ChildWindow(top, 10, 50, 40, 100, 60);
    grandchild = ChildWindow(child, 11, 10, 10, 30, 20);
    Drain();
    Log().clear();
  }
  std::vector<Received> Mouse() {
    Drain();
    std::vector<Received> out;
    for (auto& r : Log())
      if (r.message >= WM_MOUSEFIRST && r.message <= WM_MOUSELAST) out.push_back(r);
    Log().clear();
    return out;
  }
  HWND top = nullptr, child = nullptr, grandchild = nullptr;
};

}  // namespace

TEST_F(UiInput, ClicksGoToTheDeepestWindowInClientCoordinates) {
  InjectMouseButton(100 + 50 + 10 + 5, 100 + 40 + 10 + 6, VK_LBUTTON, true);
  auto got = Mouse();
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].hwnd, grandchild);
  EXPECT_EQ(got[0].message, UINT(WM_LBUTTONDOWN));
  EXPECT_EQ(GET_X_LPARAM(got[0].lParam), 5);
  EXPECT_EQ(GET_Y_LPARAM(got[0].lParam), 6);
  EXPECT_TRUE(got[0].wParam & MK_LBUTTON);
  EXPECT_TRUE(GetKeyState(VK_LBUTTON) & 0x8000);
}

TEST_F(UiInput, CaptureRoutesMovesOutsideTheWindowRelativeToIt) {
  SetCapture(grandchild);
  InjectMouseMove(5, 7);  // far outside, above and left
  InjectMouseButton(600, 500, VK_LBUTTON, false);
  auto got = Mouse();
  ASSERT_EQ(got.size(), 2u);
  for (auto& r : got) EXPECT_EQ(r.hwnd, grandchild);
  EXPECT_EQ(GET_X_LPARAM(got[0].lParam), 5 - 160);
  EXPECT_EQ(GET_Y_LPARAM(got[0].lParam), 7 - 150);
  EXPECT_EQ(GET_X_LPARAM(got[1].lParam), 600 - 160);
  ReleaseCapture();
  EXPECT_EQ(GetCapture(), nullptr);
  // Released: the window under the mouse gets it again, nobody outside every window.
  InjectMouseMove(5, 7);
  EXPECT_TRUE(Mouse().empty());
}

TEST_F(UiInput, CaptureChangesAreAnnounced) {
  SetCapture(child);
  SetCapture(grandchild);
  ReleaseCapture();
  Drain();
  std::vector<std::pair<HWND, LPARAM>> changes;
  for (auto& r : Log())
    if (r.message == WM_CAPTURECHANGED) changes.push_back({r.hwnd, r.lParam});
  ASSERT_EQ(changes.size(), 2u);
  EXPECT_EQ(changes[0].first, child);
  EXPECT_EQ(changes[0].second, reinterpret_cast<LPARAM>(grandchild));
  EXPECT_EQ(changes[1].first, grandchild);
  EXPECT_EQ(changes[1].second, 0);
}

TEST_F(UiInput, DisabledWindowsAndTheirChildrenGetNoInput) {
  struct Case {
    HWND disable;
    HWND expected;  // who gets a click on the grandchild; null: nobody
  } cases[] = {
      {nullptr, nullptr},  // nothing disabled: the grandchild (filled in below)
      {grandchild, nullptr},
      {child, nullptr},
      {top, nullptr},
  };
  cases[0].expected = grandchild;
  cases[1].expected = child;  // a disabled window is transparent: its parent gets the click
  cases[2].expected = top;    // the disabled parent blocks its children
  for (const Case& c : cases) {
    if (c.disable) EnableWindow(c.disable, FALSE);
    InjectMouseButton(165, 156, VK_LBUTTON, true);
    InjectMouseButton(165, 156, VK_LBUTTON, false);
    auto got = Mouse();
    if (!c.expected) {
      EXPECT_TRUE(got.empty());
    } else {
      ASSERT_EQ(got.size(), 2u);
      EXPECT_EQ(got[0].hwnd, c.expected);
    }
    if (c.disable) EnableWindow(c.disable, TRUE);
  }
  // A disabled parent keeps keys from its children too.
  SetFocus(grandchild);
  EnableWindow(child, FALSE);
  Log().clear();
  InjectKey('A', true);
  Drain();
  for (auto& r : Log()) EXPECT_NE(r.hwnd, grandchild);
}

TEST_F(UiInput, DisablingEndsCaptureWithCancelMode) {
  SetCapture(grandchild);
  EnableWindow(grandchild, FALSE);
  EXPECT_EQ(GetCapture(), nullptr);
  Drain();
  bool cancel = false;
  for (auto& r : Log())
    if (r.hwnd == grandchild && r.message == WM_CANCELMODE) cancel = true;
  EXPECT_TRUE(cancel);
}

TEST_F(UiInput, ModalLoopReleasesCaptureWhenItStarts) {
  SetCapture(grandchild);
  struct Box : CWnd {
    LRESULT WindowProc(UINT m, WPARAM w, LPARAM l) override {
      if (m == WM_USER + 1) EndModalLoop(7);
      return CWnd::WindowProc(m, w, l);
    }
  } box;
  ASSERT_TRUE(box.CreateEx(0, nullptr, "box", WS_POPUP | WS_VISIBLE, 0, 0, 50, 50, top, nullptr));
  Drain();
  HWND h = box.m_hWnd;
  std::thread later([h] {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    PostMessage(h, WM_USER + 1, 0, 0);
  });
  EXPECT_EQ(box.RunModalLoop(), 7);
  later.join();
  EXPECT_EQ(GetCapture(), nullptr);
  bool cancel = false, idle = false;
  for (auto& r : Log()) {
    if (r.hwnd == grandchild && r.message == WM_CANCELMODE) cancel = true;
    if (r.hwnd == top && r.message == WM_ENTERIDLE) idle = true;
  }
  EXPECT_TRUE(cancel);
  EXPECT_TRUE(idle);  // the owner heard that the loop had nothing to do
}

TEST_F(UiInput, DoubleClicksOnlyForClassesThatAskForThem) {
  WNDCLASS wc;
  wc.style = CS_DBLCLKS;
  wc.lpfnWndProc = RecordingProc;
  wc.lpszClassName = "Doubles";
  RegisterClass(&wc);
  HWND doubles = CreateWindowEx(0, "Doubles", "", WS_POPUP | WS_VISIBLE, 500, 0, 50, 50, nullptr, nullptr, nullptr,
                                nullptr);
  Drain();
  Log().clear();
  auto clickTwice = [](int x, int y, DWORD gap) {
    InjectMouseButton(x, y, VK_LBUTTON, true);
    InjectMouseButton(x, y, VK_LBUTTON, false);
    Drain();
    Advance(gap);
    InjectMouseButton(x + 1, y, VK_LBUTTON, true);
    InjectMouseButton(x + 1, y, VK_LBUTTON, false);
  };
  clickTwice(510, 10, 100);
  auto got = Mouse();
  ASSERT_EQ(got.size(), 4u);
  EXPECT_EQ(got[2].message, UINT(WM_LBUTTONDBLCLK));
  Advance(1000);
  clickTwice(510, 10, 600);  // too slow
  got = Mouse();
  ASSERT_EQ(got.size(), 4u);
  EXPECT_EQ(got[2].message, UINT(WM_LBUTTONDOWN));
  Advance(1000);
  clickTwice(165, 156, 100);  // the recorder class does not ask
  got = Mouse();
  ASSERT_EQ(got.size(), 4u);
  EXPECT_EQ(got[2].message, UINT(WM_LBUTTONDOWN));
  DestroyWindow(doubles);
}

TEST_F(UiInput, MovesAreMergedButClicksKeepTheirPlace) {
  InjectMouseMove(150, 150);
  InjectMouseMove(151, 150);
  InjectMouseMove(152, 150);
  InjectMouseButton(152, 150, VK_RBUTTON, true);
  InjectMouseMove(153, 150);
  InjectMouseMove(154, 151);
  auto got = Mouse();
  ASSERT_EQ(got.size(), 3u);
  EXPECT_EQ(got[0].message, UINT(WM_MOUSEMOVE));
  EXPECT_EQ(GET_X_LPARAM(got[0].lParam), 152 - 150);  // the child's client coordinates
  EXPECT_EQ(got[1].message, UINT(WM_RBUTTONDOWN));
  EXPECT_EQ(got[2].message, UINT(WM_MOUSEMOVE));
  EXPECT_EQ(GET_X_LPARAM(got[2].lParam), 154 - 150);
  EXPECT_EQ(GET_Y_LPARAM(got[2].lParam), 151 - 140);
  POINT p;
  GetCursorPos(&p);
  EXPECT_EQ(p.x, 154);
  EXPECT_EQ(p.y, 151);
}

TEST_F(UiInput, KeysGoToTheFocusWithRepeatCountsAndState) {
  SetFocus(child);
  InjectKey(VK_CONTROL, true);
  InjectKey('E', true);
  InjectKey('E', true);  // auto-repeats waiting in the queue add up
  InjectKey('E', true);
  InjectKey('E', false);
  EXPECT_TRUE(GetAsyncKeyState('E') == 0);  // already up now
  MSG m;
  std::vector<MSG> keys;
  while (PeekMessage(&m, nullptr, WM_KEYFIRST, WM_KEYLAST, PM_REMOVE)) {
    keys.push_back(m);
    if (m.message == WM_KEYDOWN && m.wParam == 'E') {
      EXPECT_TRUE(GetKeyState(VK_CONTROL) & 0x8000);
    }
  }
  ASSERT_EQ(keys.size(), 4u);
  for (auto& k : keys) EXPECT_EQ(k.hwnd, child);
  EXPECT_EQ(keys[1].wParam, WPARAM('E'));
  EXPECT_EQ(LOWORD(std::uintptr_t(keys[1].lParam)), 1);
  EXPECT_EQ(LOWORD(std::uintptr_t(keys[2].lParam)), 2);  // the two repeats in one message
  EXPECT_TRUE(keys[2].lParam & (1 << 30));                // the key was down before
  EXPECT_EQ(keys[3].message, UINT(WM_KEYUP));
  EXPECT_FALSE(GetKeyState('E') & 0x8000);
  EXPECT_TRUE(GetKeyState(VK_CONTROL) & 0x8000);
}

TEST_F(UiInput, TranslateMakesCharacters) {
  SetFocus(top);
  InjectKey(VK_SHIFT, true);
  InjectKey('A', true);
  InjectKey(VK_SHIFT, false);
  InjectKey('B', true);
  std::string typed;
  MSG m;
  while (PeekMessage(&m, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&m);
    if (m.message == WM_CHAR) typed += char(m.wParam);
  }
  EXPECT_EQ(typed, "Ab");
}

TEST_F(UiInput, FocusAndActivationMessages) {
  HWND second = TopWindow(400, 0, 50, 50);
  Drain();
  EXPECT_EQ(GetActiveWindow(), second);
  EXPECT_EQ(GetFocus(), second);  // an activated window takes the focus
  // A click in another top-level window activates it and brings it up.
  InjectMouseButton(110, 110, VK_LBUTTON, true);
  Drain();
  EXPECT_EQ(GetActiveWindow(), top);
  EXPECT_EQ(GetTopWindow(nullptr), top);
  HWND old = SetFocus(grandchild);
  EXPECT_EQ(old, top);
  EXPECT_EQ(GetFocus(), grandchild);
  DestroyWindow(child);  // the focus goes with the window that had it
  EXPECT_EQ(GetFocus(), nullptr);
  DestroyWindow(top);
  EXPECT_EQ(GetActiveWindow(), second);
}

// Activation asks the window coming to the front for its palette; when it realised one,
// every top-level window hears of it, with the handle of the window that did.
std::vector<Received> g_palette;
std::vector<HWND> g_realises;
LRESULT PaletteProc(HWND h, UINT m, WPARAM w, LPARAM l) {
  if (m == WM_QUERYNEWPALETTE || m == WM_PALETTECHANGED) g_palette.push_back({h, m, w, l});
  if (m == WM_QUERYNEWPALETTE)
    return std::find(g_realises.begin(), g_realises.end(), h) != g_realises.end() ? TRUE : FALSE;
  return DefWindowProc(h, m, w, l);
}

TEST_F(UiInput, ActivationAsksForThePaletteAndAnnouncesARealisedOne) {
  WNDCLASS wc;
  wc.lpfnWndProc = PaletteProc;
  wc.lpszClassName = "PaletteRecorder";
  RegisterClass(&wc);
  auto make = [] {
    return CreateWindowEx(0, "PaletteRecorder", "p", WS_POPUP | WS_VISIBLE, 0, 0, 50, 50, nullptr, nullptr, nullptr,
                          nullptr);
  };
  HWND realising = make(), plain = make();
  g_realises = {realising};
  SetActiveWindow(top);
  Drain();
  g_palette.clear();
  auto seen = [] {
    std::vector<std::tuple<HWND, UINT, WPARAM>> out;
    for (const Received& r : g_palette) out.emplace_back(r.hwnd, r.message, r.wParam);
    std::sort(out.begin(), out.end());
    g_palette.clear();
    return out;
  };
  using Seen = std::vector<std::tuple<HWND, UINT, WPARAM>>;
  auto sorted = [](Seen v) {
    std::sort(v.begin(), v.end());
    return v;
  };
  const WPARAM by = reinterpret_cast<WPARAM>(realising);
  SetActiveWindow(realising);
  EXPECT_EQ(seen(), sorted({{realising, WM_QUERYNEWPALETTE, 0},
                            {realising, WM_PALETTECHANGED, by},
                            {plain, WM_PALETTECHANGED, by}}));
  SetActiveWindow(realising);  // already in front: nothing is asked
  EXPECT_EQ(seen(), Seen{});
  SetActiveWindow(plain);  // asked, realises nothing: nobody is told
  EXPECT_EQ(seen(), (Seen{{plain, WM_QUERYNEWPALETTE, 0}}));
  EXPECT_EQ(GetActiveWindow(), plain);
  DestroyWindow(plain);
  DestroyWindow(realising);
  g_palette.clear();
}

TEST_F(UiInput, SetCursorPosMovesTheMouseAndQueuesTheMove) {
  EXPECT_TRUE(SetCursorPos(165, 156));
  POINT p{};
  GetCursorPos(&p);
  EXPECT_EQ(p.x, 165);
  EXPECT_EQ(p.y, 156);
  auto got = Mouse();
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].hwnd, grandchild);
  EXPECT_EQ(got[0].message, UINT(WM_MOUSEMOVE));
  SetCursorPos(-50, 100000);  // kept on the desktop
  GetCursorPos(&p);
  EXPECT_EQ(p.x, 0);
  EXPECT_EQ(p.y, GetSystemMetrics(SM_CYSCREEN) - 1);
  EXPECT_EQ(ShowCursor(FALSE), -1);
  EXPECT_EQ(ShowCursor(TRUE), 0);
}

// A press on one window posts a request to another, which captures the mouse: the
// release already waiting in the queue goes to the capturing window, because input is
// routed when it is taken, and posted messages are taken before input.
TEST_F(UiInput, InputIsRoutedWhenTakenSoAPostedHandOffCapturesTheRelease) {
  static HWND s_chips = nullptr;
  WNDCLASS wc;
  wc.lpfnWndProc = [](HWND h, UINT m, WPARAM w, LPARAM l) -> LRESULT {
    if (m == WM_LBUTTONDOWN) PostMessage(s_chips, WM_USER + 50, 0, 0);
    if (m == WM_USER + 50) SetCapture(h);
    return RecordingProc(h, m, w, l);
  };
  wc.lpszClassName = "HandOff";
  RegisterClass(&wc);
  HWND field = CreateWindowEx(0, "HandOff", "field", WS_CHILD | WS_VISIBLE, 0, 0, 40, 40, top,
                              reinterpret_cast<HMENU>(20), nullptr, nullptr);
  s_chips = CreateWindowEx(0, "HandOff", "chips", WS_CHILD | WS_VISIBLE, 200, 150, 50, 40, top,
                           reinterpret_cast<HMENU>(21), nullptr, nullptr);
  Drain();
  Log().clear();
  InjectMouseButton(110, 110, VK_LBUTTON, true);  // on the field
  InjectMouseButton(110, 110, VK_LBUTTON, false);
  auto got = Mouse();
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(got[0].hwnd, field);
  EXPECT_EQ(got[1].hwnd, s_chips);
  EXPECT_EQ(got[1].message, UINT(WM_LBUTTONUP));
  EXPECT_EQ(GET_X_LPARAM(got[1].lParam), 110 - 300);  // relative to the chips window
}
