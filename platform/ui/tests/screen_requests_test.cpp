// What the screen reports reaches the program: closing and minimising the screen's
// window, its keys, and a display change.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "platform/screen/Screen.h"
#include "platform/ui/Window.h"
#include "Recorder.h"

using namespace uitest;
using platform::screen::InputSink;

namespace {

// Stands in for a display: events queue as closures and run against the sink on whichever thread
// pumps.
struct FakeScreen : platform::screen::Backend {
  std::vector<std::function<void(InputSink&)>> pending;
  int shows = 0;
  const char* Name() const override { return "fake"; }
  void Show(const platform::gfx::Bitmap&, const std::vector<RECT>&) override { ++shows; }
  void Pump(InputSink& sink) override {
    // Moving the list out first lets an event queue another without upsetting this loop; the new
    // one waits for the next pump.
    auto events = std::move(pending);
    pending.clear();
    for (auto& e : events) e(sink);
  }
  void Wait(std::unique_lock<std::mutex>& lock, std::condition_variable& cv, DWORD ms,
            const std::function<bool()>& ready, InputSink& sink) override {
    if (!pending.empty()) {
      // The caller's lock is dropped while events run, as a sink call taking the same mutex would
      // deadlock, and is held again on return, as after a condition wait.
      lock.unlock();
      Pump(sink);
      lock.lock();
      return;
    }
    // An infinite wait is cut to 1000 ms, so a wait that nothing signals still returns to its
    // caller.
    cv.wait_for(lock, std::chrono::milliseconds(ms == INFINITE ? 1000 : ms), ready);
  }
  void Wake() override {}
};

class UiScreenRequests : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterRecorder();
    GetSystemMetrics(SM_CXSCREEN);  // the desktop exists before it is replaced
    auto fake = std::make_unique<FakeScreen>();
    // A plain pointer is kept because ownership moves to the window layer two lines down.
    screen = fake.get();
    platform::screen::UseBackendForTesting(std::move(fake), SIZE{640, 480});
    main = TopWindow(0, 0, 640, 480, WS_OVERLAPPED | WS_CAPTION | WS_VISIBLE);
    Drain();
    // Creation messages are dropped, so the log holds only what a test reports.
    Log().clear();
  }
  void Report(std::function<void(InputSink&)> event) {
    screen->pending.push_back(std::move(event));
    MSG m;
    // GetMessage returns only with a message in hand, so a reported event has to lead to at least
    // one; Drain handles the rest.
    GetMessage(&m, nullptr, 0, 0);  // the wait reads the screen's events
    DispatchMessage(&m);
    Drain();
  }
  FakeScreen* screen = nullptr;
  HWND main = nullptr;
};

}  // namespace

TEST_F(UiScreenRequests, MinimiseRestoreAndCloseReachTheMainWindow) {
  EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 640);
  Report([](InputSink& s) { s.Minimise(true); });
  EXPECT_TRUE(IsIconic(main));
  Report([](InputSink& s) { s.Minimise(false); });
  EXPECT_FALSE(IsIconic(main));
  EXPECT_GT(screen->shows, 0);
  Report([](InputSink& s) { s.Close(); });
  EXPECT_FALSE(IsWindow(main));  // SC_CLOSE, WM_CLOSE, destroyed by the default procedure
}

TEST_F(UiScreenRequests, KeysAndDisplayChangesArrive) {
  Report([](InputSink& s) {
    s.Key(VK_F5, true, false);
    s.DisplayChanged();
  });
  bool key = false, display = false;
  for (auto& r : Log()) {
    if (r.message == WM_KEYDOWN && r.wParam == VK_F5 && r.hwnd == main) key = true;
    // The lParam packs width in the low word and height in the high word, here the 640 by 480
    // given in SetUp.
    if (r.message == WM_DISPLAYCHANGE && r.hwnd == main && r.lParam == MAKELPARAM(640, 480)) display = true;
  }
  EXPECT_TRUE(key);
  EXPECT_TRUE(display);
}
