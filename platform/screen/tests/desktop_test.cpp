// The screen's own window follows the program's windows: up only while one is visible,
// minimised while all are, titled after the main one; a restore from outside restores it.
#include <gtest/gtest.h>

#include <memory>

#include "platform/base/Time.h"
#include "platform/screen/Screen.h"
#include "platform/ui/Window.h"

namespace {

using platform::screen::DesktopState;

// Records what the screen's window is told, and reports what a window manager would.
struct Recording : platform::screen::Backend {
  DesktopState* told;
  bool* restoreFromOutside;
  Recording(DesktopState* t, bool* r) : told(t), restoreFromOutside(r) {}
  const char* Name() const override { return "recording"; }
  void Show(const platform::gfx::Bitmap&, const std::vector<RECT>&) override {}
  void Pump(platform::screen::InputSink& sink) override {
    if (*restoreFromOutside) sink.Minimise(false);
    *restoreFromOutside = false;
  }
  void Wait(std::unique_lock<std::mutex>& lock, std::condition_variable& cv, DWORD ms,
            const std::function<bool()>& ready, platform::screen::InputSink& sink) override {
    Pump(sink);
    cv.wait_for(lock, std::chrono::milliseconds(ms == INFINITE ? 1 : ms), ready);
  }
  void Wake() override {}
  void SetState(const DesktopState& state) override { *told = state; }
};

LRESULT Plain(HWND h, UINT m, WPARAM w, LPARAM l) { return DefWindowProc(h, m, w, l); }

void Settle() {
  MSG m;
  for (int round = 0; round < 3; ++round) {
    while (PeekMessage(&m, nullptr, 0, 0, PM_REMOVE)) DispatchMessage(&m);
    Sleep(20);  // presents
  }
}

TEST(ScreenWindow, FollowsTheProgramsTopLevelWindows) {
  DesktopState told;
  bool restore = false;
  platform::screen::UseBackendForTesting(std::make_unique<Recording>(&told, &restore), SIZE{800, 600});
  WNDCLASS wc{};
  wc.lpfnWndProc = Plain;
  wc.lpszClassName = "ScreenWindowTest";
  RegisterClass(&wc);
  auto make = [](const char* title, DWORD style, int size, HWND owner) {
    return CreateWindowEx(0, "ScreenWindowTest", title, style, 10, 10, size, size, owner, nullptr, nullptr, nullptr);
  };
  // A hidden window (the chat program's until it is asked for) and a one-pixel one (the
  // multimedia window) show nothing.
  HWND chat = make("Chat", WS_OVERLAPPEDWINDOW, 300, nullptr);
  HWND pixel = make("Client Multimedia Window", WS_POPUP | WS_VISIBLE, 1, nullptr);
  Settle();
  EXPECT_FALSE(told.shown);
  ShowWindow(chat, SW_SHOW);
  Settle();
  EXPECT_TRUE(told.shown);
  EXPECT_FALSE(told.minimised);
  EXPECT_EQ(told.title, "Chat");
  ShowWindow(chat, SW_HIDE);
  Settle();
  EXPECT_FALSE(told.shown);

  // A frame with a dialog over it: titled after the frame; minimising the frame (its dialog
  // goes with it) minimises the screen's window, and a restore from outside brings it back.
  HWND frame = make("Silver Lantern Casino", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 400, nullptr);
  HWND dialog = make("Log in", WS_POPUP | WS_VISIBLE, 200, frame);
  Settle();
  EXPECT_TRUE(told.shown);
  EXPECT_EQ(told.title, "Silver Lantern Casino");
  ShowWindow(frame, SW_MINIMIZE);
  Settle();
  EXPECT_TRUE(told.shown);
  EXPECT_TRUE(told.minimised);
  restore = true;
  Settle();
  EXPECT_FALSE(IsIconic(frame));
  EXPECT_TRUE(IsWindowVisible(dialog));
  EXPECT_FALSE(told.minimised);
  EXPECT_TRUE(told.shown);

  for (HWND h : {dialog, frame, pixel, chat}) DestroyWindow(h);
  Settle();
  EXPECT_FALSE(told.shown);
  platform::screen::UseBackendForTesting(nullptr, SIZE{800, 600});
}

}  // namespace
