// The library's message queue over the window layer: the pump of an asynchronous request,
// and download messages reaching a real window.
#include <gtest/gtest.h>
#include <time.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "platform/ui/Window.h"
#include "services/ClientNetwork.h"
#include "services/tests/Fakes.h"

namespace {

using namespace tavrin::test;

// The window procedure and the tests share this one list, since a plain callback has no access to
// the fixture. SetUp empties it, so no test sees messages from the one before.
std::vector<MSG>& Seen() {
  static std::vector<MSG> seen;
  return seen;
}

LRESULT Proc(HWND h, UINT m, WPARAM w, LPARAM l) {
  // System messages such as WM_PAINT are left out, which lets the tests check exact counts and
  // positions in the list.
  if (m >= WM_USER || m == WM_COMMAND) Seen().push_back(MSG{h, m, w, l});
  return DefWindowProc(h, m, w, l);
}

class Pump : public ::testing::Test {
 protected:
  void SetUp() override {
    WNDCLASS wc;
    wc.lpfnWndProc = Proc;
    wc.lpszClassName = "PumpTest";
    RegisterClass(&wc);
    win = CreateWindowEx(0, "PumpTest", "pump", WS_POPUP | WS_VISIBLE, 0, 0, 100, 100, nullptr, nullptr, nullptr,
                         nullptr);
    ASSERT_NE(win, nullptr);
    // Creating a visible window can queue messages of its own. They are drained first and the list
    // is cleared afterwards, so each test starts from nothing.
    MSG m;
    while (PeekMessage(&m, nullptr, 0, 0, PM_REMOVE)) DispatchMessage(&m);
    Seen().clear();
  }
  std::unique_ptr<CClientNetwork> Make() {
    tavrin::NetworkSeams s;
    // The lambda holds the fixture's address, so a client from Make() must not outlive the
    // fixture.
    s.makeSession = [this] { return http.NewSession(); };
    return std::make_unique<CClientNetwork>(s);
  }
  HWND win = nullptr;
  FakeHttp http;
};

// The second argument 1 of DoQuery asks for the asynchronous form, which pumps messages while it
// waits. The three messages are queued before the call, so the pump meets a command, a user
// message and a quit at once.
TEST_F(Pump, DispatchesWhileTheRequestRunsButNeverACommand) {
  http.Add("http://g.test/", {.body = "iOk=1", .hold = true});
  auto n = Make();
  n->SetQueryPrefix("http://g.test/c?");
  PostMessage(win, WM_COMMAND, 1, 0);
  PostMessage(win, WM_USER + 5, 0, 0);
  PostQuitMessage(3);
  // The user message goes out at about 100 ms and the held reply is released at about 200 ms, so
  // the second message can only be seen by a pump that is still running after the quit.
  std::thread later([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    PostMessage(win, WM_USER + 6, 0, 0);  // wakes the sleeping pump
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    http.Release();
  });
  EXPECT_EQ(n->DoQuery("x", 1), 1);
  later.join();
  ASSERT_EQ(Seen().size(), 2u);
  EXPECT_EQ(Seen()[0].message, UINT(WM_USER + 5));
  EXPECT_EQ(Seen()[1].message, UINT(WM_USER + 6));
  EXPECT_EQ(n->GetResponse(), "iOk=1");
  // The quit the pump came across is still there for the loop outside.
  MSG m;
  ASSERT_TRUE(PeekMessage(&m, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(m.message, UINT(WM_QUIT));
  // The 3 given to PostQuitMessage travels in wParam. As this is the first message left, the
  // command was not waiting ahead of it.
  EXPECT_EQ(m.wParam, 3u);
}

TEST_F(Pump, AWorkersAsynchronousRequestOnlyWaits) {
  http.Add("http://g.test/", {.body = "iOk=1", .hold = true});
  auto n = Make();
  n->SetQueryPrefix("http://g.test/c?");
  double cpu = -1;
  std::thread worker([&] {
    timespec a, b;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &a);
    EXPECT_EQ(n->DoQuery("x", 1), 1);
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &b);
    // The nanosecond part may be negative and still adds up: from 1.9 s to 2.1 s gives 1 - 0.8 =
    // 0.2.
    cpu = double(b.tv_sec - a.tv_sec) + double(b.tv_nsec - a.tv_nsec) / 1e9;
  });
  // The request is held for about 0.3 s of wall time. A busy loop would use close to that much
  // processor time, while a blocked thread uses almost none, so the 0.15 limit separates the two.
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  http.Release();
  worker.join();
  EXPECT_LT(cpu, 0.15);  // no spinning on a queue it cannot wait on
  EXPECT_EQ(n->GetResponse(), "iOk=1");
}

TEST_F(Pump, DownloadMessagesReachTheWindowInOrder) {
  char t[] = "/tmp/tavrin-pump-XXXXXX";
  ASSERT_TRUE(mkdtemp(t));
  const std::string path = std::string(t) + "/comp.exe";
  http.Add("http://files.test/", {.body = std::string(5000, 'q')});
  auto n = Make();
  int result = -1;
  // Messages posted by the worker wait in the queue of the thread that owns the window, so they
  // can be read after the join in the order they were posted.
  std::thread worker([&] { result = n->DownloadFile("http://files.test/comp.exe", path.c_str(), win); });
  worker.join();
  EXPECT_EQ(result, 1);
  MSG m;
  while (PeekMessage(&m, nullptr, 0, 0, PM_REMOVE)) DispatchMessage(&m);
  // The 5000 bytes give progress at 4096 and at 5000, then a third message with lParam 0, and last
  // the done message, whose wParam 1 means success.
  ASSERT_EQ(Seen().size(), 4u);
  EXPECT_EQ(Seen()[0].message, UINT(WM_DOWNLOAD_PROGRESS));
  EXPECT_EQ(Seen()[0].wParam, 4096u);
  EXPECT_EQ(Seen()[1].wParam, 5000u);
  EXPECT_EQ(Seen()[2].lParam, 0);
  EXPECT_EQ(Seen()[3].message, UINT(WM_DOWNLOAD_DONE));
  EXPECT_EQ(Seen()[3].wParam, 1u);
  // A window that is gone hears nothing.
  DestroyWindow(win);
  Seen().clear();
  // The download still returns 1, because its result does not depend on anybody listening.
  EXPECT_EQ(n->DownloadFile("http://files.test/comp.exe", path.c_str(), win), 1);
  while (PeekMessage(&m, nullptr, 0, 0, PM_REMOVE)) DispatchMessage(&m);
  EXPECT_TRUE(Seen().empty());
  std::filesystem::remove_all(t);
}

}  // namespace
