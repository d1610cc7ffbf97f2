// The class library's window object, application pump and message box.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

#include "platform/ui/App.h"
#include "platform/ui/Ui.h"
#include "platform/ui/Window.h"
#include "platform/ui/Wnd.h"
#include "Recorder.h"

using namespace uitest;

namespace {

// Writes each message its handlers receive to a log the test owns, which has to outlive the
// window. Comparing that log checks both arrival and order.
struct Trace : CWnd {
  std::vector<std::string>* log;
  explicit Trace(std::vector<std::string>* l) : log(l) {}
  int OnCreate(LPCREATESTRUCT cs) override {
    log->push_back(std::string("create ") + cs->lpszName);
    // The base's result goes back to the caller because it decides whether creation continues.
    return CWnd::OnCreate(cs);
  }
  void OnPaint() override {
    // The CPaintDC validates the window's dirty area; without it WM_PAINT would keep coming back
    // and fill the log.
    CPaintDC dc(this);
    log->push_back("paint " + std::to_string(dc.m_ps.rcPaint.right));
  }
  void OnTimer(UINT_PTR id) override {
    log->push_back("timer " + std::to_string(id));
    // Stopping the timer at its first tick keeps the log to one timer entry.
    KillTimer(id);
  }
  void OnLButtonDown(UINT flags, CPoint p) override {
    log->push_back("down " + std::to_string(p.x) + "," + std::to_string(p.y));
  }
  void OnKeyDown(UINT key, UINT repeat, UINT) override {
    log->push_back("key " + std::to_string(key) + " x" + std::to_string(repeat));
  }
  BOOL OnCommand(WPARAM w, LPARAM) override {
    log->push_back("command " + std::to_string(LOWORD(w)) + " " + std::to_string(HIWORD(w)));
    return TRUE;
  }
  LRESULT WindowProc(UINT m, WPARAM w, LPARAM l) override {
    // The reply is wParam plus one, so sending 4 gives 5 and shows that results travel back
    // through SendMessage.
    if (m == WM_USER + 31) return LRESULT(w + 1);  // a private message
    return CWnd::WindowProc(m, w, l);
  }
};

}  // namespace

TEST(UiWnd, MessagesReachTheObjectsHandlers) {
  std::vector<std::string> log;
  Trace t(&log);
  ASSERT_TRUE(t.CreateEx(0, nullptr, "traced", WS_POPUP | WS_VISIBLE, 0, 0, 120, 80, nullptr, nullptr));
  EXPECT_EQ(CWnd::FromHandlePermanent(t.m_hWnd), &t);
  t.SetTimer(42, 10);
  t.SendMessage(WM_COMMAND, MAKEWPARAM(7, BN_CLICKED), 0);
  EXPECT_EQ(t.SendMessage(WM_USER + 31, 4), 5);
  platform::ui::InjectMouseButton(30, 20, VK_LBUTTON, true);
  t.SetFocus();
  platform::ui::InjectKey(VK_SPACE, true);
  t.SetWindowText("renamed");
  CString text;
  t.GetWindowText(text);
  EXPECT_EQ(text, "renamed");
  auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  // Timers rank behind input and painting, so once the timer's entry is there the others are too.
  // The ten-second limit is looked at between messages.
  while (std::find(log.begin(), log.end(), "timer 42") == log.end() && std::chrono::steady_clock::now() < until) {
    MSG m;
    if (PeekMessage(&m, nullptr, 0, 0, PM_REMOVE)) DispatchMessage(&m);
    else WaitMessage();
  }
  // Creation and the sent command log at once. The injected click and key wait in the queue and
  // come out ahead of the paint, whose 120 is the window's width; 32 is VK_SPACE.
  std::vector<std::string> expected{"create traced", "command 7 0", "down 30,20", "key 32 x1", "paint 120",
                                    "timer 42"};
  EXPECT_EQ(log, expected);
}

TEST(UiWnd, ObjectDeletingItselfWaitsUntilItsHandlersHaveReturned) {
  static std::vector<std::string> events;
  events.clear();
  struct Frame : CWnd {
    int value = 0;
    ~Frame() override { events.push_back("deleted"); }
    // The object frees itself here, so it has to come from new and the test must not delete it.
    void PostNcDestroy() override { delete this; }
    void OnLButtonDown(UINT, CPoint) override {
      // Handling a message, the window destroys itself, then reads its own members.
      SendMessage(WM_USER + 1);
      // The inner message has already added 10 to the starting 0, so this gives 11. A correct sum
      // shows the members were still alive after the window was destroyed.
      value += 1;
      events.push_back("handler done " + std::to_string(value));
    }
    LRESULT WindowProc(UINT m, WPARAM w, LPARAM l) override {
      if (m == WM_USER + 1) {
        // The window is gone when this returns, yet the next line writes to a member, so the
        // deletion in PostNcDestroy has to be held back until both nested handlers are done.
        DestroyWindow();
        value += 10;
        events.push_back("destroyed");
        return 0;
      }
      if (m == WM_DESTROY) events.push_back("WM_DESTROY");
      return CWnd::WindowProc(m, w, l);
    }
  };
  auto* f = new Frame;
  ASSERT_TRUE(f->CreateEx(0, nullptr, "frame", WS_POPUP | WS_VISIBLE, 0, 0, 50, 50, nullptr, nullptr));
  HWND h = f->m_hWnd;
  platform::ui::InjectMouseButton(5, 5, VK_LBUTTON, true);
  Drain();
  EXPECT_FALSE(IsWindow(h));
  // "deleted" must come last: the window ends inside the inner handler, but the outer one still
  // finishes first.
  std::vector<std::string> expected{"WM_DESTROY", "destroyed", "handler done 11", "deleted"};
  EXPECT_EQ(events, expected);
}

TEST(UiWnd, ChildNotificationsAreOfferedToTheChildFirst) {
  std::vector<std::string> log;
  Trace parent(&log);
  ASSERT_TRUE(parent.CreateEx(0, nullptr, "parent", WS_POPUP | WS_VISIBLE, 0, 0, 100, 100, nullptr, nullptr));
  struct Control : CWnd {
    bool take = false;
    int offered = 0;
    // Returning FALSE lets the notification go on to the parent's OnCommand; TRUE ends it at the
    // control.
    BOOL OnChildNotify(UINT m, WPARAM, LPARAM, LRESULT* r) override {
      if (m != WM_COMMAND) return FALSE;
      ++offered;
      *r = 0;
      return take;
    }
  } control;
  ASSERT_TRUE(control.Create(nullptr, "control", WS_CHILD | WS_VISIBLE, CRect(0, 0, 10, 10), &parent, 55));
  EXPECT_EQ(parent.GetDlgItem(55), &control);
  EXPECT_EQ(control.GetDlgCtrlID(), 55);
  // Drops the parent's creation entries, leaving only the notifications to compare.
  log.clear();
  // The first click is declined and reaches the parent; the second, with take set, does not. The
  // control is offered both.
  parent.SendMessage(WM_COMMAND, MAKEWPARAM(55, BN_CLICKED), reinterpret_cast<LPARAM>(control.m_hWnd));
  control.take = true;
  parent.SendMessage(WM_COMMAND, MAKEWPARAM(55, BN_CLICKED), reinterpret_cast<LPARAM>(control.m_hWnd));
  EXPECT_EQ(control.offered, 2);
  EXPECT_EQ(log, std::vector<std::string>{"command 55 0"});  // the second was the control's
}

TEST(UiWnd, PlainWindowsGetTemporaryObjects) {
  RegisterRecorder();
  HWND plain = TopWindow(0, 0, 10, 10);
  EXPECT_EQ(CWnd::FromHandlePermanent(plain), nullptr);
  CWnd* temp = CWnd::FromHandle(plain);
  ASSERT_NE(temp, nullptr);
  EXPECT_EQ(temp->m_hWnd, plain);
  EXPECT_EQ(CWnd::FromHandle(plain), temp);
  DestroyWindow(plain);
  // Once the window is destroyed the old handle must no longer lead to the temporary object.
  EXPECT_EQ(CWnd::FromHandle(plain), nullptr);
}

TEST(UiWnd, ApplicationPumpPreTranslatesAndTranslatesAccelerators) {
  struct App : CWinApp {
    HACCEL accel = nullptr;
    BOOL PreTranslateMessage(MSG* m) override {
      // Accelerators are tried first; what they do not use goes to the base, through which the
      // main window gets its own look at the message.
      if (TranslateAccelerator(m_pMainWnd->m_hWnd, accel, m)) return TRUE;
      return CWinApp::PreTranslateMessage(m);
    }
  } app;
  std::vector<std::string> log;
  struct Main : Trace {
    using Trace::Trace;
    BOOL PreTranslateMessage(MSG* m) override {
      if (m->message == WM_KEYDOWN && m->wParam == 'Q') {
        log->push_back("eaten Q");
        // TRUE stops the message before dispatch, so Q leaves no "key 81" entry.
        return TRUE;
      }
      return FALSE;
    }
    BOOL OnCommand(WPARAM w, LPARAM l) override {
      // The command is logged before the quit request is posted, so it appears in the log even
      // though it ends the loop.
      Trace::OnCommand(w, l);
      if (LOWORD(w) == 32779) PostQuitMessage(9);
      return TRUE;
    }
  } main(&log);
  ASSERT_TRUE(main.CreateEx(0, nullptr, "main", WS_POPUP | WS_VISIBLE, 0, 0, 100, 100, nullptr, nullptr));
  app.m_pMainWnd = &main;
  ACCEL escape{FVIRTKEY, VK_ESCAPE, 32779};
  app.accel = CreateAcceleratorTable(&escape, 1);
  main.SetFocus();
  platform::ui::InjectKey('Q', true);
  platform::ui::InjectKey('W', true);
  platform::ui::InjectKey(VK_ESCAPE, true);
  // Run returns the code given to PostQuitMessage.
  EXPECT_EQ(app.Run(), 9);
  // Input comes before the pending paint, and the quit request before it too.
  std::vector<std::string> expected{"create main", "eaten Q", "key 87 x1", "command 32779 1"};
  // W is key 87, and the 1 after 32779 is the high word that marks a command as coming from an
  // accelerator. No paint entry appears.
  EXPECT_EQ(log, expected);
}

namespace {
// Presses a key once a message box is up (a timer runs inside the box's own loop).
UINT g_press = 0;
void PressWhenBoxShows(HWND owner, UINT vk) {
  // The key sits in a global because the timer callback must be a plain function pointer, so its
  // lambda cannot capture.
  g_press = vk;
  SetTimer(owner, 77, 10, [](HWND h, UINT, UINT_PTR id, DWORD) {
    // Until the box exists the timer simply ticks again 10 ms later.
    if (!FindWindow("#MessageBox", nullptr)) return;
    // The timer is stopped before the key goes in, so only one press is made.
    KillTimer(h, id);
    platform::ui::InjectKey(g_press, true);
  });
}
}  // namespace

TEST(UiWnd, MessageBoxAnswersFromTheKeyboardAndFromAWorker) {
  RegisterRecorder();
  HWND owner = TopWindow(0, 0, 400, 300);
  Drain();
  // This has to be armed first, since MessageBox does not return until it is answered.
  PressWhenBoxShows(owner, VK_ESCAPE);
  EXPECT_EQ(MessageBox(owner, "Retry the request?", "Question", MB_OKCANCEL | MB_ICONEXCLAMATION), IDCANCEL);
  EXPECT_TRUE(IsWindowEnabled(owner));  // the owner was disabled only while the box was up
  EXPECT_EQ(FindWindow("#MessageBox", nullptr), nullptr);
  // A worker's box: shown by the UI thread while the worker waits.
  std::atomic<int> answer{-1};
  PressWhenBoxShows(owner, VK_RETURN);
  std::thread worker([&] {
    answer = MessageBox(nullptr, "From a worker", "Worker", MB_OK);
    PostMessage(owner, WM_NULL, 0, 0);  // so the loop below looks at the answer
  });
  // -1 means no answer yet, as IDOK is positive. This thread must keep pumping before it joins:
  // the worker waits for a box that is shown here, so joining first would block both.
  while (answer < 0) {
    MSG m;
    if (GetMessage(&m, nullptr, 0, 0)) DispatchMessage(&m);
  }
  worker.join();
  EXPECT_EQ(answer.load(), IDOK);
}

TEST(UiWnd, QuitWhileAMessageBoxIsUpEndsItAndTheOuterLoop) {
  std::thread quitter([] {
    // The pause gives the box time to come up, so the quit request meets its inner loop.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    PostQuitMessage(4);
  });
  // 0 is neither IDYES nor IDNO, so a caller can tell that nobody answered.
  EXPECT_EQ(MessageBox(nullptr, "text", "caption", MB_YESNO), 0);
  quitter.join();
  MSG m;
  // The box passes the quit request on instead of using it up, so the outer loop ends too and
  // still gets exit code 4.
  EXPECT_FALSE(GetMessage(&m, nullptr, 0, 0));
  EXPECT_EQ(m.wParam, 4u);
}
