// The test control opened by ProgID in a stand-in of the floor's frame: the start-up
// handshake accepted and refused, the toolbar laid out from its text, the log-in split,
// Exit and Esc, a round step through the worker, and closing with a step still waiting.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>

#include "games/framework/GameCtrl.h"
#include "games/framework/tests/TestControl.h"
#include "outside/identity/CIDObj.h"
#include "platform/base/Module.h"
#include "platform/base/Thread.h"
#include "platform/com/Control.h"
#include "platform/registry/Registry.h"
#include "platform/res/Resources.h"
#include "services/ClientMultimedia.h"
#include "services/ClientNetwork.h"
#include "services/ClientSettings.h"
#include "services/Globals.h"

namespace fs = std::filesystem;
using namespace casino::framework;

namespace {

// The floor's frame: notes what the control posts it and closes message boxes as they wait.
constexpr UINT kFrameSendsEsc = WM_USER + 50;

class Frame : public CWnd {
 public:
  int closeRequests = 0;
  int boxes = 0;
  HWND control = nullptr;
  LRESULT escTaken = -1;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == kFrameSendsEsc) {
      escTaken = ::SendMessage(control, kAskKey, VK_ESCAPE, 0);
      return 0;
    }
    if (message == WM_FLOOR_GAMECLOSED) {
      ++closeRequests;
      return 0;
    }
    if (message == WM_ENTERIDLE && wParam == MSGF_MESSAGEBOX) {
      ++boxes;
      ::PostMessage(reinterpret_cast<HWND>(lParam), WM_CLOSE, 0, 0);
      return 0;
    }
    return CWnd::WindowProc(message, wParam, lParam);
  }
};

void Pump(int milliseconds) {
  DWORD start = timeGetTime();
  MSG msg;
  while (timeGetTime() - start < DWORD(milliseconds)) {
    while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessage(&msg);
    Sleep(5);
  }
}

template <class F>
bool PumpUntil(F done, int milliseconds = 20000) {
  DWORD start = timeGetTime();
  MSG msg;
  while (!done()) {
    if (timeGetTime() - start > DWORD(milliseconds)) return false;
    while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessage(&msg);
    Sleep(5);
  }
  return true;
}

class FwControl : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::registry::UseStore(platform::registry::NewMemoryStore());
    identity = std::make_unique<CCIDObj>();
    SetGlobalClasses(nullptr, nullptr, nullptr, identity.get(), nullptr);
    network = std::make_unique<CClientNetwork>();
    settings = std::make_unique<CClientSettings>("SOFTWARE\\T\\T");
    multimedia = std::make_unique<CClientMultimedia>();
    SetGlobalClasses(network.get(), multimedia.get(), settings.get(), identity.get(), nullptr);

    auto* module = platform::base::OpenModule(fs::canonical(FRAMEWORK_TEST_CONTROL).string());
    ASSERT_NE(module, nullptr);
    auto reg = platform::base::ModuleFunction<HRESULT (*)()>(module, "DllRegisterServer");
    ASSERT_TRUE(reg);
    ASSERT_EQ(reg(), S_OK);

    app.m_pszHelpFilePath = "Casino.hlp";
    block.dwMagic = kGameStartMagic;
    block.cbSize = sizeof block;
    block.pApp = &app;
    block.pMultimedia = multimedia.get();
    block.pNetwork = network.get();
    block.pSettings = settings.get();
    block.pCCIDObj = identity.get();
    ASSERT_TRUE(frame.CreateEx(0, nullptr, "Floor", WS_POPUP | WS_VISIBLE, 0, 0, 800, 600, nullptr, nullptr));
    threadsBefore = platform::base::RunningThreadCount();
    ASSERT_TRUE(platform::com::CreateControl(site, kFrameTestProgId, nullptr, WS_VISIBLE, RECT{0, 0, 800, 600},
                                             &frame, 1));
    SetDialogs(AccountDialogs{});  // every dialog cancelled unless a test hands over its own
  }
  void TearDown() override {
    if (site.m_hWnd) site.DestroyWindow();
    Pump(20);
    EXPECT_EQ(platform::base::RunningThreadCount(), threadsBefore);  // no thread outlives the control
    if (frame.m_hWnd) frame.DestroyWindow();
    SetGlobalClasses(nullptr, nullptr, nullptr, nullptr, nullptr);
  }

  TestControlState State() {
    TestControlState s;
    site.SendMessage(kAskState, 0, LPARAM(&s));
    return s;
  }
  void SetDialogs(const AccountDialogs& d) { site.SendMessage(kAskSetDialogs, 0, LPARAM(&d)); }
  LRESULT Start(WPARAM guard = kGameStartGuard) { return site.SendMessage(WM_GAME_START, guard, LPARAM(&block)); }
  POINT ButtonAt(int id) {
    HWND b = ::GetDlgItem(site.m_hWnd, id);
    RECT r{};
    if (!b) return {-1, -1};
    ::GetWindowRect(b, &r);
    POINT p{r.left, r.top};
    ::ScreenToClient(site.m_hWnd, &p);
    return p;
  }

  CWinApp app{"Halvane"};
  std::unique_ptr<CCIDObj> identity;
  std::unique_ptr<CClientNetwork> network;
  std::unique_ptr<CClientSettings> settings;
  std::unique_ptr<CClientMultimedia> multimedia;
  GameStartBlock block;
  Frame frame;
  CWnd site;
  int threadsBefore = 0;
};

}  // namespace

TEST_F(FwControl, TheGamePackComesBeforeTheCommonPackInTheControlsChain) {
  auto text = [&](UINT id) {
    std::string out;
    return site.SendMessage(kAskText, id, LPARAM(&out)) ? out : std::string("<none>");
  };
  EXPECT_EQ(text(11000), "TST");
  EXPECT_EQ(text(11002), "560,2,76,298,375,451,670,738,527");
  EXPECT_EQ(text(10019), "Casino");                  // only the common pack has it
  EXPECT_EQ(text(10999), "FrameTest's own text");    // the control's own, before its chain
  std::vector<std::string> chain;
  site.SendMessage(kAskChain, 0, LPARAM(&chain));
  ASSERT_GE(chain.size(), 2u);
  EXPECT_EQ(chain[0], "FrameTestPack.dll");
  EXPECT_EQ(chain[1], "Halrix.dll");
  // Loaded with the control, each pack also joined the chain current then: the program's.
  std::vector<std::string> program;
  for (const platform::res::Module* m : platform::res::Chain(platform::res::ApplicationModule()))
    program.push_back(platform::res::ModuleName(m));
  EXPECT_EQ(std::count(program.begin(), program.end(), "FrameTestPack.dll"), 1);
  EXPECT_EQ(std::count(program.begin(), program.end(), "Halrix.dll"), 1);
}

TEST_F(FwControl, RefusedStartChangesNothing) {
  EXPECT_EQ(State().enabled, FALSE);  // disabled until the floor starts the game
  GameStartBlock stray = block;
  stray.dwMagic = 0;
  struct {
    WPARAM guard;
    LPARAM block;
  } cases[] = {{kGameStartGuard + 1, LPARAM(&block)}, {kGameStartGuard, 0}, {kGameStartGuard, LPARAM(&stray)}};
  for (const auto& c : cases) {
    EXPECT_EQ(site.SendMessage(WM_GAME_START, c.guard, c.block), 0);
    EXPECT_EQ(State().enabled, FALSE);
    EXPECT_EQ(::GetDlgItem(site.m_hWnd, ID_TOOLBAR_EXIT), nullptr);
  }
  CClientNetwork other;
  block.pNetwork = &other;  // not the process's own
  Start();
  EXPECT_EQ(State().enabled, FALSE);
}

TEST_F(FwControl, StartWithTheEstablishDialogCancelled) {
  int establishRuns = 0, loginRuns = 0;
  AccountDialogs d;
  d.establish = [&] {
    ++establishRuns;
    return 2;
  };
  d.login = [&](int*, CString*, CString*, int*, const char*, int) { return ++loginRuns; };
  SetDialogs(d);
  block.bEstablished = 0;
  EXPECT_EQ(Start(), 0);
  EXPECT_EQ(establishRuns, 1);
  EXPECT_EQ(block.bEstablished, 2);
  EXPECT_EQ(loginRuns, 0);
  TestControlState s = State();
  EXPECT_EQ(s.enabled, TRUE);
  EXPECT_EQ(s.connected, 0);
  EXPECT_FALSE(::IsWindowEnabled(::GetDlgItem(site.m_hWnd, ID_TOOLBAR_CASHOUT)));
  EXPECT_TRUE(::IsWindowEnabled(::GetDlgItem(site.m_hWnd, ID_TOOLBAR_BUY)));
  EXPECT_EQ(s.maxBet, 100);
  EXPECT_EQ(frame.closeRequests, 0);

  // The rack asks before real chips are taken: not connected, so the log-in runs again
  // (establishing first) and the press is dropped.
  EXPECT_EQ(site.SendMessage(WM_CHECK_CONNECTION, 0, 0), 1);
  EXPECT_EQ(establishRuns, 2);
  EXPECT_EQ(site.SendMessage(WM_CHECK_CONNECTION, 1, 0), 0);
  EXPECT_EQ(establishRuns, 2);
}

TEST_F(FwControl, StartConnectedLogsInAndSplitsTheBalance) {
  settings->SetSetting("Misc", "LastUser", "ann", 0);
  settings->SetSetting("User_ann", "Chip1", 3);
  settings->SetSetting("User_ann", "Chip5", 0);
  settings->SetSetting("User_ann", "Chip10", 2);
  int establishRuns = 0;
  std::string offered, letter;
  int reLoginSeen = -1;
  AccountDialogs d;
  d.establish = [&] { return ++establishRuns; };
  d.login = [&](int* balance, CString* user, CString*, int* cardStatus, const char* l, int reLogin) {
    offered = user->str();
    letter = l;
    reLoginSeen = reLogin;
    *balance = 2345;
    *cardStatus = 1;
    return 1;
  };
  SetDialogs(d);
  block.bEstablished = 1;
  Start();
  EXPECT_EQ(establishRuns, 0);  // already connected: no dialog, the limits read at once
  EXPECT_EQ(block.bEstablished, 1);
  EXPECT_EQ(offered, "ann");
  EXPECT_EQ(letter, "B");
  EXPECT_EQ(reLoginSeen, 0);
  TestControlState s = State();
  EXPECT_EQ(s.connected, 1);
  EXPECT_EQ(s.user, "ann");
  EXPECT_EQ(s.chips, (ChipCounts{3, 0, 2, 25}));
  EXPECT_EQ(s.moneyShown, 2345);
  EXPECT_TRUE(s.moneyWindow);
  EXPECT_NEAR(s.moneyCents, 0.45, 1e-9);  // a dollar table shows the balance's cents
  EXPECT_EQ(s.line, "Place your bets");   // the common pack's table-open text
  EXPECT_EQ(s.betState, 3);
  EXPECT_TRUE(::IsWindowEnabled(::GetDlgItem(site.m_hWnd, ID_TOOLBAR_CASHOUT)));

  // The toolbar as text 11002 lays it out; no Friend without "sFriend".
  struct {
    int id;
    int x;
  } buttons[] = {{ID_TOOLBAR_SETTINGS, 2}, {ID_TOOLBAR_CONTACT, 76}, {ID_TOOLBAR_BUY, 298},
                 {ID_TOOLBAR_CASHOUT, 375}, {ID_TOOLBAR_RULES, 451}, {ID_TOOLBAR_LOGIN, 670},
                 {ID_TOOLBAR_EXIT, 738}};
  for (const auto& b : buttons) {  // the game pack's layout, not the common pack's
    POINT p = ButtonAt(b.id);
    EXPECT_EQ(p.x, b.x) << b.id;
    EXPECT_EQ(p.y, 560) << b.id;
  }
  EXPECT_EQ(::GetDlgItem(site.m_hWnd, ID_TOOLBAR_FRIEND), nullptr);

  // A cash-out whose reply holds no "iAmount" leaves the rack as it was.
  double cashedOut = -1;
  d.cashout = [&](double dollars, CString*) {
    cashedOut = dollars;
    return 1;
  };
  SetDialogs(d);
  site.SendMessage(WM_COMMAND, MAKEWPARAM(ID_TOOLBAR_CASHOUT, 1), 0);
  EXPECT_EQ(cashedOut, 23.0);
  EXPECT_EQ(State().chips, (ChipCounts{3, 0, 2, 25}));

  // Leaving saves the player's split.
  site.DestroyWindow();
  int tens = -1;
  settings->GetSetting("User_ann", "Chip10", tens);
  EXPECT_EQ(tens, 2);
}

TEST_F(FwControl, FloorWithoutANameGetsTheControlClosed) {
  app.m_pszAppName = nullptr;
  Start();
  EXPECT_EQ(frame.boxes, 1);
  Pump(50);
  EXPECT_EQ(frame.closeRequests, 1);
  EXPECT_EQ(State().enabled, FALSE);
}

TEST_F(FwControl, EscAndControlEAskTheFloorToClose) {
  Start();
  EXPECT_EQ(site.SendMessage(kAskKey, VK_ESCAPE, 0), 1);
  Pump(50);
  EXPECT_EQ(frame.closeRequests, 1);
  // A button the size of its picture (the test has no pictures), pressed once with Ctrl+E.
  ::MoveWindow(::GetDlgItem(site.m_hWnd, ID_TOOLBAR_EXIT), 736, 570, 60, 26, FALSE);
  EXPECT_EQ(site.SendMessage(kAskKey, 'E', 1), 1);
  Pump(100);
  EXPECT_EQ(frame.closeRequests, 2);
  // A key that arrives while another key's simulated press waits is ignored.
  frame.control = site.m_hWnd;
  ::PostMessage(frame.m_hWnd, kFrameSendsEsc, 0, 0);
  EXPECT_EQ(site.SendMessage(kAskKey, 'S', 1), 1);  // Settings: a 300 ms press and a 100 ms wait
  EXPECT_EQ(frame.escTaken, 0);
  Pump(50);
  EXPECT_EQ(frame.closeRequests, 2);
  // With Exit disabled, Esc does nothing.
  ::EnableWindow(::GetDlgItem(site.m_hWnd, ID_TOOLBAR_EXIT), FALSE);
  site.SendMessage(kAskKey, VK_ESCAPE, 0);
  Pump(50);
  EXPECT_EQ(frame.closeRequests, 2);
}

TEST_F(FwControl, SpriteFlightsEndWithTheTableEnabled) {
  Start();
  // The installation's card back (the test control's own folder has no pictures).
  std::string picture =
      (fs::path(std::getenv("CASINO_DIR")) / ".." / ".." / "casino" / "Bitmaps" / "Shared" / "CardBack16.bmp").string();
  for (int distance : {0, 120}) {
    DWORD start = timeGetTime();
    EXPECT_EQ(site.SendMessage(kAskFly, WPARAM(distance), LPARAM(picture.c_str())), 1) << distance;
    EXPECT_GE(timeGetTime() - start, DWORD(distance / 12 * 10)) << distance;  // one wait per step
  }
}

TEST_F(FwControl, ARoundStepPostsItsResultAfterTheAnimation) {
  Start();
  ASSERT_EQ(site.SendMessage(kAskStartStep, 0, 0), 1);
  EXPECT_EQ(site.SendMessage(kAskStartStep, 0, 0), 0);  // one step at a time
  EXPECT_FALSE(::IsWindowEnabled(::GetDlgItem(site.m_hWnd, ID_TOOLBAR_SETTINGS)));
  Pump(300);
  EXPECT_EQ(State().results, 0);
  site.SendMessage(kAskAnimationDone);
  ASSERT_TRUE(PumpUntil([&] { return State().results == 1; }));
  TestControlState s = State();
  EXPECT_EQ(s.lastStatus, kResultFree);
  EXPECT_FALSE(s.roundRunning);
  EXPECT_TRUE(::IsWindowEnabled(::GetDlgItem(site.m_hWnd, ID_TOOLBAR_SETTINGS)));
}

TEST_F(FwControl, ClosingWithAStepWaitingStopsItsThread) {
  Start();
  ASSERT_EQ(site.SendMessage(kAskStartStep, 0, 0), 1);
  Pump(150);
  EXPECT_GT(platform::base::RunningThreadCount(), threadsBefore);
  site.DestroyWindow();  // TearDown checks that the thread ended with the control
  Pump(50);
}
