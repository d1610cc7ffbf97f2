// The message queue: retrieval order, quit across nested loops, dead handles,
// cross-thread sends, filters, timers, waiting without using the processor.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <ctime>
#include <thread>

#include "platform/base/Thread.h"
#include "platform/ui/Ui.h"
#include "platform/ui/Window.h"
#include "platform/ui/Wnd.h"
#include "Recorder.h"

using namespace uitest;

namespace {

class UiQueue : public ::testing::Test {
 protected:
  void SetUp() override {
    UseManualClock();
    RegisterRecorder();
    win = TopWindow(0, 0, 200, 100);
    ASSERT_NE(win, nullptr);
    Drain();
    Log().clear();
  }
  HWND win = nullptr;
};

}  // namespace

TEST_F(UiQueue, RetrievalOrderIsSentPostedInputPaintTimer) {
  SetTimer(win, 7, 10, nullptr);
  Advance(50);  // the timer is due before anything else is queued
  InvalidateRect(win, nullptr, FALSE);
  platform::ui::InjectMouseButton(20, 20, VK_LBUTTON, true);
  PostMessage(win, WM_USER + 1, 0, 0);
  // A worker's send waits in the queue too: it is handled before anything is returned.
  std::atomic<bool> sent{false};
  std::thread worker([&] {
    SendMessage(win, WM_USER + 2, 0, 0);
    sent = true;
  });
  while (Log().empty()) {  // until the send has arrived and been handled
    MSG m;
    PeekMessage(&m, nullptr, 0, 0, PM_NOREMOVE);
  }
  std::vector<UINT> order = Drain();
  worker.join();
  // The send was handled inside PeekMessage, before the first message came out.
  ASSERT_FALSE(Log().empty());
  EXPECT_EQ(Log().front().message, UINT(WM_USER + 2));
  std::vector<UINT> expected{WM_USER + 1, WM_LBUTTONDOWN, WM_PAINT, WM_TIMER};
  EXPECT_EQ(order, expected);
}

TEST_F(UiQueue, PostedMessageOvertakesDueTimerAndPaintComesAfterPosted) {
  SetTimer(win, 1, 10, nullptr);
  Advance(10);
  InvalidateRect(win, nullptr, TRUE);
  MSG m;
  ASSERT_TRUE(PeekMessage(&m, nullptr, 0, 0, PM_NOREMOVE));
  EXPECT_EQ(m.message, UINT(WM_PAINT));
  PostMessage(win, WM_USER + 5, 1, 2);  // posted after the paint and the timer were pending
  ASSERT_TRUE(PeekMessage(&m, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(m.message, UINT(WM_USER + 5));
  EXPECT_EQ(m.wParam, 1u);
  EXPECT_EQ(m.lParam, 2);
  ASSERT_TRUE(PeekMessage(&m, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(m.message, UINT(WM_PAINT));
  DispatchMessage(&m);
  ASSERT_TRUE(PeekMessage(&m, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(m.message, UINT(WM_TIMER));
  EXPECT_FALSE(PeekMessage(&m, nullptr, 0, 0, PM_REMOVE));
}

TEST_F(UiQueue, TimersFireByIdAtTheirPeriodAndStopWhenKilled) {
  EXPECT_EQ(SetTimer(win, 101, 40, nullptr), 101u);
  EXPECT_EQ(SetTimer(win, 102, 0, nullptr), 102u);  // 0 ms becomes the platform's minimum
  std::vector<UINT_PTR> fired;
  auto run = [&](DWORD ms) {
    for (DWORD t = 0; t < ms; t += 5) {
      Advance(5);
      MSG m;
      while (PeekMessage(&m, nullptr, WM_TIMER, WM_TIMER, PM_REMOVE)) fired.push_back(m.wParam);
    }
  };
  run(40);
  EXPECT_EQ(std::count(fired.begin(), fired.end(), 101u), 1);
  EXPECT_EQ(std::count(fired.begin(), fired.end(), 102u), 4);
  EXPECT_TRUE(KillTimer(win, 102));
  EXPECT_FALSE(KillTimer(win, 102));
  fired.clear();
  run(80);
  EXPECT_EQ(fired, (std::vector<UINT_PTR>{101, 101}));
  // Setting an id again restarts it with the new period.
  SetTimer(win, 101, 200, nullptr);
  fired.clear();
  run(150);
  EXPECT_TRUE(fired.empty());
  DestroyWindow(win);  // a window's timers go with it
  fired.clear();
  run(400);
  EXPECT_TRUE(fired.empty());
}

TEST_F(UiQueue, TimerProcedureIsCalledOnlyForItsOwnTimer) {
  static int calls = 0;
  calls = 0;
  TIMERPROC proc = [](HWND, UINT, UINT_PTR, DWORD) { ++calls; };
  SetTimer(win, 3, 10, proc);
  Advance(10);
  Drain();
  EXPECT_EQ(calls, 1);
  // A posted WM_TIMER carrying some other address is an ordinary message, not a call.
  PostMessage(win, WM_TIMER, 9, LPARAM(0x1234));
  Drain();
  EXPECT_EQ(calls, 1);
  ASSERT_FALSE(Log().empty());
  EXPECT_EQ(Log().back().message, UINT(WM_TIMER));
  EXPECT_EQ(Log().back().wParam, 9u);
}

TEST_F(UiQueue, PostToDestroyedWindowIsRefusedEvenWhenTheSlotIsReused) {
  HWND old = win;
  EXPECT_TRUE(PostMessage(old, WM_USER, 0, 0));
  EXPECT_TRUE(DestroyWindow(old));
  EXPECT_FALSE(IsWindow(old));
  EXPECT_FALSE(PostMessage(old, WM_USER, 0, 0));
  EXPECT_EQ(SendMessage(old, WM_USER + 100, 1, 0), 0);
  // What was queued for it went with it.
  MSG m;
  EXPECT_FALSE(PeekMessage(&m, nullptr, 0, 0, PM_REMOVE));
  std::vector<HWND> fresh;
  for (int i = 0; i < 200; ++i) fresh.push_back(TopWindow(0, 0, 10, 10, WS_POPUP));
  for (HWND h : fresh) {
    EXPECT_NE(h, old);
    EXPECT_TRUE(IsWindow(h));
  }
  EXPECT_FALSE(PostMessage(old, WM_USER, 0, 0));
  // From another thread too.
  bool fromWorker = true;
  std::thread([&] { fromWorker = PostMessage(old, WM_USER, 0, 0); }).join();
  EXPECT_FALSE(fromWorker);
}

TEST_F(UiQueue, CrossThreadSendReturnsTheHandlersValue) {
  LRESULT got = 0;
  std::thread worker([&] {
    got = SendMessage(win, WM_USER + 100, 20, 0);
    PostMessage(win, WM_USER + 9, 0, 0);
  });
  MSG m;
  while (GetMessage(&m, nullptr, 0, 0)) {
    DispatchMessage(&m);
    if (m.message == WM_USER + 9) break;
  }
  worker.join();
  EXPECT_EQ(got, 41);
}

TEST_F(UiQueue, WorkerRequestFailsFastWhileTheUiThreadJoinsIt) {
  std::atomic<LRESULT> got{-1};
  HANDLE t = platform::base::StartThread([&]() -> DWORD {
    got = SendMessage(win, WM_USER + 100, 20, 0);
    int box = MessageBox(nullptr, "never shown", "worker", MB_OK);
    return DWORD(box + 10);
  });
  ASSERT_NE(t, nullptr);
  // The UI thread waits for the worker without pumping, in short waits that alone would
  // not turn the worker away: neither request can be served.
  int waits = 0;
  while (WaitForSingleObject(t, 100) == WAIT_TIMEOUT && ++waits < 200) {
  }
  EXPECT_LT(waits, 200);
  DWORD code = 0;
  GetExitCodeThread(t, &code);
  EXPECT_EQ(got.load(), 0);
  EXPECT_EQ(code, 10u);  // the box returned 0 without showing
  CloseHandle(t);
}

TEST_F(UiQueue, QuitPostedInsideNestedModalLoopsEndsTheOuterLoop) {
  // The outer loop's handler opens a modal loop, whose handler opens another; the
  // innermost posts the quit request.
  struct Modal : CWnd {
    int depth = 0;
    LRESULT WindowProc(UINT m, WPARAM w, LPARAM l) override {
      if (m == WM_USER + 20) {
        if (depth == 2) {
          PostQuitMessage(5);
          return 0;
        }
        auto* inner = new Modal;
        inner->depth = depth + 1;
        inner->CreateEx(0, nullptr, "modal", WS_POPUP | WS_VISIBLE, 10, 10, 50, 50, m_hWnd, nullptr);
        inner->PostMessage(WM_USER + 20);
        int r = inner->RunModalLoop();
        EXPECT_EQ(r, -1);
        inner->DestroyWindow();
        delete inner;
        return 0;
      }
      return CWnd::WindowProc(m, w, l);
    }
  };
  Modal outer;
  ASSERT_TRUE(outer.CreateEx(0, nullptr, "outer", WS_POPUP | WS_VISIBLE, 0, 0, 100, 100, nullptr, nullptr));
  outer.PostMessage(WM_USER + 20);
  MSG m;
  int loops = 0;
  while (GetMessage(&m, nullptr, 0, 0)) {
    DispatchMessage(&m);
    ASSERT_LT(++loops, 10000);
  }
  EXPECT_EQ(m.message, UINT(WM_QUIT));
  EXPECT_EQ(m.wParam, 5u);
}

TEST_F(UiQueue, QuitTakenAndDispatchedByAnInnerPumpIsKept) {
  PostQuitMessage(3);
  // A pump that removes and dispatches everything, as animation delays do.
  MSG m;
  ASSERT_TRUE(PeekMessage(&m, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(m.message, UINT(WM_QUIT));
  DispatchMessage(&m);
  EXPECT_FALSE(GetMessage(&m, nullptr, 0, 0));
  EXPECT_EQ(m.wParam, 3u);
}

TEST_F(UiQueue, PeekFiltersByWindowWithChildrenAndByRange) {
  HWND child = ChildWindow(win, 5, 0, 0, 10, 10);
  HWND grandchild = ChildWindow(child, 6, 0, 0, 5, 5);
  HWND other = TopWindow(300, 0, 50, 50);
  Drain();
  PostMessage(other, WM_USER + 1, 0, 0);
  PostMessage(grandchild, WM_USER + 2, 0, 0);
  PostMessage(nullptr, WM_USER + 3, 0, 0);  // a thread message
  PostMessage(win, WM_USER + 4, 0, 0);
  MSG m;
  struct Case {
    HWND filter;
    UINT lo, hi;
    bool found;
    UINT message;
  } cases[] = {
      {win, 0, 0, true, WM_USER + 2},                      // a descendant's message counts
      {child, WM_USER + 4, WM_USER + 4, false, 0},         // the parent's does not
      {reinterpret_cast<HWND>(-1), 0, 0, true, WM_USER + 3},  // thread messages only
      {nullptr, WM_USER + 4, WM_USER + 10, true, WM_USER + 4},
      {other, WM_USER + 2, WM_USER + 2, false, 0},
  };
  for (const Case& c : cases) {
    BOOL got = PeekMessage(&m, c.filter, c.lo, c.hi, PM_NOREMOVE);
    EXPECT_EQ(bool(got), c.found);
    if (got) {
      EXPECT_EQ(m.message, c.message);
    }
  }
  // PM_NOREMOVE kept everything.
  EXPECT_EQ(Drain(), (std::vector<UINT>{WM_USER + 1, WM_USER + 2, WM_USER + 3, WM_USER + 4}));
}

TEST_F(UiQueue, ManyThreadsPostWhileWindowsComeAndGo) {
  std::atomic<bool> stop{false};
  std::atomic<int> accepted{0};
  std::vector<std::thread> posters;
  for (int i = 0; i < 4; ++i)
    posters.emplace_back([&] {
      while (!stop)
        if (PostMessage(win, WM_USER + 7, 0, 0)) ++accepted;
    });
  // Until the posters have surely been running a while (bounded: they start at once).
  auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  for (int i = 0; (i < 50 || accepted < 1000) && std::chrono::steady_clock::now() < until; ++i) {
    HWND w = TopWindow(0, 0, 10, 10, WS_POPUP);
    PostMessage(w, WM_USER + 8, 0, 0);
    Drain(w);
    DestroyWindow(w);
  }
  stop = true;
  for (auto& t : posters) t.join();
  EXPECT_GT(accepted.load(), 0);
  Log().clear();
  Drain();
  for (const auto& r : Log()) EXPECT_EQ(r.hwnd, win);
}

TEST_F(UiQueue, WaitingForMessagesUsesNoProcessor) {
  platform::base::SetTickSource(nullptr);
  std::thread poster([this] {
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    PostMessage(win, WM_USER + 1, 0, 0);
  });
  timespec before{}, after{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &before);
  MSG m;
  ASSERT_TRUE(GetMessage(&m, nullptr, 0, 0));
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &after);
  poster.join();
  EXPECT_EQ(m.message, UINT(WM_USER + 1));
  double used = double(after.tv_sec - before.tv_sec) + double(after.tv_nsec - before.tv_nsec) / 1e9;
  EXPECT_LT(used, 0.1);  // blocked, not polling, for the 400 ms
}

// The wait for a message or a time (an animation's step): it sleeps through the time, ends
// at once for a message, and takes no handles.
TEST_F(UiQueue, TimedMessageWaitSleepsAndEndsForAMessage) {
  platform::base::SetTickSource(nullptr);
  timespec before{}, after{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &before);
  const DWORD start = timeGetTime();
  EXPECT_EQ(MsgWaitForMultipleObjects(0, nullptr, FALSE, 300, QS_ALLINPUT), WAIT_TIMEOUT);
  EXPECT_GE(timeGetTime() - start, 300u);
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &after);
  EXPECT_LT(double(after.tv_sec - before.tv_sec) + double(after.tv_nsec - before.tv_nsec) / 1e9, 0.1);

  std::thread poster([this] {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    PostMessage(win, WM_USER + 2, 0, 0);
  });
  EXPECT_EQ(MsgWaitForMultipleObjects(0, nullptr, FALSE, INFINITE, QS_ALLINPUT), WAIT_OBJECT_0);
  poster.join();
  MSG m;
  ASSERT_TRUE(PeekMessage(&m, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(m.message, UINT(WM_USER + 2));  // still there for the caller

  HANDLE none = nullptr;
  EXPECT_EQ(MsgWaitForMultipleObjects(1, &none, FALSE, 0, QS_ALLINPUT), WAIT_FAILED);
}

TEST_F(UiQueue, QueueStatusAndWaitMessage) {
  EXPECT_EQ(GetQueueStatus(QS_ALLINPUT) & 0xFFFF, 0u);
  PostMessage(win, WM_USER, 0, 0);
  InvalidateRect(win, nullptr, FALSE);
  DWORD status = GetQueueStatus(QS_ALLINPUT);
  EXPECT_TRUE(status & QS_POSTMESSAGE);
  EXPECT_TRUE(status & QS_PAINT);
  EXPECT_FALSE(status & QS_TIMER);
  EXPECT_TRUE(WaitMessage());  // returns at once: something is waiting
}

TEST_F(UiQueue, WorkersMinimiseRaiseAndSetTheCursorThroughTheUiThread) {
  std::atomic<bool> done{false};
  std::thread worker([&] {
    EXPECT_TRUE(SetWindowPos(win, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE));
    ShowWindow(win, SW_MINIMIZE);
    SetCursor(LoadCursor(nullptr, IDC_APPSTARTING));
    done = true;
    PostMessage(win, WM_NULL, 0, 0);
  });
  MSG m;
  while (!done && GetMessage(&m, nullptr, 0, 0)) DispatchMessage(&m);
  worker.join();
  EXPECT_TRUE(IsIconic(win));
  EXPECT_TRUE(GetWindowLong(win, GWL_EXSTYLE) & WS_EX_TOPMOST);
  EXPECT_EQ(GetCursor(), LoadCursor(nullptr, IDC_APPSTARTING));
}

// A platform worker that asked the UI thread for a message box waits for the player as the
// UI thread does: the program is idle while the box is up, and busy while the worker runs.
TEST_F(UiQueue, AWorkerWaitingOnTheBoxItAskedForLeavesTheProgramIdle) {
  std::atomic<bool> running{true}, asked{false};
  HANDLE busy = platform::base::StartThread([&]() -> DWORD {
    while (running) Sleep(1);
    return 0;
  });
  ASSERT_TRUE(busy);
  HWND self = win;
  HANDLE asking = platform::base::StartThread([&, self]() -> DWORD {
    asked = true;
    MessageBox(self, "Try again?", "Worker question", MB_OKCANCEL);
    PostMessage(self, WM_USER + 9, 0, 0);
    return 0;
  });
  ASSERT_TRUE(asking);
  bool idleWhileBusy = true, idleWithTheBox = false;
  std::thread observer([&] {
    while (!asked) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    idleWhileBusy = platform::ui::ProgramIdle();  // the other worker still runs
    running = false;
    for (int i = 0; i < 2000 && !idleWithTheBox; ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
      idleWithTheBox = platform::ui::ProgramIdle() && platform::base::RunningThreadCount() == 1;
    }
    // The player answers with Escape.
    platform::ui::InjectKey(VK_ESCAPE, true);
    platform::ui::InjectKey(VK_ESCAPE, false);
  });
  MSG m;
  while (GetMessage(&m, nullptr, 0, 0) && m.message != WM_USER + 9) DispatchMessage(&m);
  observer.join();
  WaitForSingleObject(asking, 5000);
  WaitForSingleObject(busy, 5000);
  CloseHandle(asking);
  CloseHandle(busy);
  EXPECT_FALSE(idleWhileBusy);
  EXPECT_TRUE(idleWithTheBox);
}
