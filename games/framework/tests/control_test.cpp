// The test control opened by ProgID in a stand-in of the floor's frame: the start-up
// handshake accepted and refused, the toolbar laid out from its text, the log-in split,
// Exit and Esc, a round step through the worker, and closing with a step still waiting.
// Against casino-server on a free port: rounds of the game button settled through the
// server, the retry box closed by the frame, and closing during a request or the retry box,
// each leaving no thread of the process behind.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>

#include "games/framework/GameCtrl.h"
#include "games/framework/testing/Probe.h"
#include "games/framework/testing/TestKit.h"
#include "games/framework/tests/TestControl.h"
#include "outside/identity/CIDObj.h"
#include "outside/server/src/Faults.h"
#include "outside/server/src/Server.h"
#include "platform/base/Module.h"
#include "platform/base/Thread.h"
#include "platform/com/Control.h"
#include "platform/registry/Registry.h"
#include "platform/res/Resources.h"
#include "services/ClientMultimedia.h"
#include "services/ClientNetwork.h"
#include "services/ClientSettings.h"
#include "services/DibBitmapButton.h"
#include "services/Globals.h"
#include "games/framework/tests/ServerLogin.h"

namespace fs = std::filesystem;
using namespace casino::framework;

namespace {

// The floor's frame sends the control an Esc of its own when asked.
constexpr UINT kFrameSendsEsc = WM_USER + 50;

using fwtest::Pump;
using fwtest::PumpUntil;

// The process's threads, every one of them (not only the platform's).
int ProcessThreads() {
  int n = 0;
  for ([[maybe_unused]] const auto& e : fs::directory_iterator("/proc/self/task")) ++n;
  return n;
}

// Waits (pumping) until the process has no more threads than `count`.
bool ThreadsBackTo(int count) {
  return PumpUntil([&] { return ProcessThreads() <= count; }, 3000);
}

class FwControl : public ::testing::Test {
 protected:
  virtual const char* Module() const { return FRAMEWORK_TEST_CONTROL; }
  virtual const char* ProgId() const { return kFrameTestProgId; }
  void SetUp() override {
    // The table's pictures are the installation's (the test control's folder has none).
    ASSERT_EQ(::chdir((fs::path(std::getenv("CASINO_DIR")) / ".." / ".." / "casino").c_str()), 0);
    process = std::make_unique<fwtest::ClientProcess>();
    network = process->network.get();
    settings = process->settings.get();
    ASSERT_TRUE(fwtest::OpenControlModule(Module()));
    process->app.m_pszHelpFilePath = "Casino.hlp";
    ASSERT_TRUE(frame.CreateHost());
    frame.onMessage = [this](UINT message, WPARAM, LPARAM) {
      if (message == kFrameSendsEsc) escTaken = ::SendMessage(site.m_hWnd, kAskKey, VK_ESCAPE, 0);
    };
    threadsBefore = platform::base::RunningThreadCount();
    ASSERT_TRUE(platform::com::CreateControl(site, ProgId(), nullptr, WS_VISIBLE, RECT{0, 0, 800, 600}, &frame, 1));
    SetDialogs(AccountDialogs{});  // every dialog cancelled unless a test hands over its own
  }
  void TearDown() override {
    if (site.m_hWnd) site.DestroyWindow();
    Pump(20);
    EXPECT_EQ(platform::base::RunningThreadCount(), threadsBefore);  // no thread outlives the control
    if (frame.m_hWnd) frame.DestroyWindow();
    process.reset();
  }

  TestControlState State() {
    TestControlState s;
    site.SendMessage(kAskState, 0, LPARAM(&s));
    return s;
  }
  void SetDialogs(const AccountDialogs& d) { site.SendMessage(fwtest::kProbeSetDialogs, 0, LPARAM(&d)); }
  LRESULT Start(WPARAM guard = kGameStartGuard) { return site.SendMessage(WM_GAME_START, guard, LPARAM(&process->block)); }
  POINT ButtonAt(int id) {
    HWND b = ::GetDlgItem(site.m_hWnd, id);
    RECT r{};
    if (!b) return {-1, -1};
    ::GetWindowRect(b, &r);
    POINT p{r.left, r.top};
    ::ScreenToClient(site.m_hWnd, &p);
    return p;
  }

  std::unique_ptr<fwtest::ClientProcess> process;
  CClientNetwork* network = nullptr;
  CClientSettings* settings = nullptr;
  fwtest::TableHost frame;
  LRESULT escTaken = -1;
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
  GameStartBlock stray = process->block;
  stray.dwMagic = 0;
  struct {
    WPARAM guard;
    LPARAM block;
  } cases[] = {{kGameStartGuard + 1, LPARAM(&process->block)}, {kGameStartGuard, 0}, {kGameStartGuard, LPARAM(&stray)}};
  for (const auto& c : cases) {
    EXPECT_EQ(site.SendMessage(WM_GAME_START, c.guard, c.block), 0);
    EXPECT_EQ(State().enabled, FALSE);
    EXPECT_EQ(::GetDlgItem(site.m_hWnd, ID_TOOLBAR_EXIT), nullptr);
  }
  CClientNetwork other;
  process->block.pNetwork = &other;  // not the process's own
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
  process->block.bEstablished = 0;
  EXPECT_EQ(Start(), 0);
  EXPECT_EQ(establishRuns, 1);
  EXPECT_EQ(process->block.bEstablished, 2);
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

// While a step runs the rack's press on real chips never starts a log-in: its request would
// go out beside the round's and its table reset would clear the round's bet.
TEST_F(FwControl, NoLogInFromTheRackWhileAStepRuns) {
  int establishRuns = 0;
  AccountDialogs d;
  d.establish = [&] {
    ++establishRuns;
    return 2;
  };
  SetDialogs(d);
  Start();
  ASSERT_EQ(establishRuns, 1);
  ASSERT_EQ(site.SendMessage(kAskStartStep, 0, 0), 1);
  EXPECT_EQ(site.SendMessage(WM_CHECK_CONNECTION, 0, 0), 1);  // the press is dropped
  EXPECT_EQ(establishRuns, 1);
  site.SendMessage(kAskAnimationDone);
  ASSERT_TRUE(PumpUntil([&] { return State().results == 1; }));
  EXPECT_EQ(site.SendMessage(WM_CHECK_CONNECTION, 0, 0), 1);  // now the log-in runs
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
  process->block.bEstablished = 1;
  Start();
  EXPECT_EQ(establishRuns, 0);  // already connected: no dialog, the limits read at once
  EXPECT_EQ(process->block.bEstablished, 1);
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
  process->app.m_pszAppName = nullptr;
  Start();
  EXPECT_EQ(frame.boxes, 1);
  Pump(50);
  EXPECT_EQ(frame.closeRequests, 1);
  EXPECT_EQ(State().enabled, FALSE);
}

// The skeleton's definition without its spot table makes no table: the start-up says what it
// lacks and the game closes again.
class FwControlNoSpots : public FwControl {
  const char* Module() const override { return FRAMEWORK_NO_SPOTS_CONTROL; }
  const char* ProgId() const override { return kFrameNoSpotsProgId; }
};

TEST_F(FwControlNoSpots, ADefinitionWithoutItsSpotTableFailsWithAClearMessage) {
  EXPECT_EQ(::GetDlgItem(site.m_hWnd, ID_TOOLBAR_BUY), nullptr);
  std::string text, caption;
  AccountDialogs d;
  d.message = [&](const CString& t, const CString& c, UINT) {
    text = t.str();
    caption = c.str();
    return IDOK;
  };
  SetDialogs(d);
  Start();
  EXPECT_EQ(text, "The definition of game FrameNoSpots has no spot table.");
  EXPECT_EQ(caption, "Unable to start client:");
  Pump(50);
  EXPECT_EQ(frame.closeRequests, 1);
  EXPECT_EQ(State().enabled, FALSE);
  EXPECT_EQ(State().fieldTotal, 0);
}

// The skeleton with no betting field at all, as the coin machines are built: the table starts,
// logs in, buys and plays its steps without a field window, and chips dropped anywhere on
// the table go back to the rack.
class FwControlNoField : public FwControl {
 protected:
  const char* Module() const override { return FRAMEWORK_NO_FIELD_CONTROL; }
  const char* ProgId() const override { return kFrameNoFieldProgId; }
  HWND ChildNamed(const std::string& caption) {
    struct Find {
      std::string caption;
      HWND found = nullptr;
    } find{caption};
    ::EnumChildWindows(
        site.m_hWnd,
        [](HWND w, LPARAM p) -> BOOL {
          auto* f = reinterpret_cast<Find*>(p);
          char text[128] = {};
          ::GetWindowText(w, text, sizeof text);
          if (f->caption == text) f->found = w;
          return f->found ? FALSE : TRUE;
        },
        LPARAM(&find));
    return find.found;
  }
};

TEST_F(FwControlNoField, ATableWithoutAFieldPlaysOn) {
  AccountDialogs d;
  d.establish = [] { return 1; };
  d.login = [](int* balance, CString* user, CString*, int*, const char*, int) {
    *balance = 1500;
    *user = "ann";
    return 1;
  };
  d.buy = [](int* ones, int* fives, int* tens, int*, CString*) {
    *ones = 2;
    *fives = *tens = 0;
    return 1;
  };
  SetDialogs(d);
  process->block.bEstablished = 1;
  Start();
  EXPECT_EQ(frame.boxes, 0);
  EXPECT_EQ(frame.closeRequests, 0);
  TestControlState s = State();
  EXPECT_EQ(s.enabled, TRUE);
  EXPECT_EQ(s.user, "ann");
  EXPECT_EQ(s.chips, (ChipCounts{0, 1, 1, 25}));
  EXPECT_EQ(s.line, "Place your bets");
  HWND rack = ChildNamed("Ombrel Chips Window");
  ASSERT_NE(rack, nullptr);
  EXPECT_EQ(ChildNamed("Ombrel Field Window"), nullptr);

  // A ten dragged from its stack and let go over the table's middle comes back.
  const POINT ten{60 + 14, 189 - 2};  // the tens' stack, in the rack's coordinates
  network->UpdateConnectionTime();    // a fresh session: the press takes the chips at once
  ::SendMessage(rack, WM_LBUTTONDOWN, 0, MAKELPARAM(ten.x, ten.y));
  EXPECT_EQ(State().chips.tens, 0);
  ::SendMessage(rack, WM_LBUTTONUP, 0, MAKELPARAM(WORD(short(-300)), WORD(short(-200))));
  EXPECT_EQ(State().chips, (ChipCounts{0, 1, 1, 25}));

  site.SendMessage(WM_COMMAND, MAKEWPARAM(ID_TOOLBAR_BUY, 1), 0);
  EXPECT_EQ(State().chips, (ChipCounts{2, 1, 1, 25}));
  ASSERT_EQ(site.SendMessage(kAskStartStep, 0, 0), 1);
  site.SendMessage(kAskAnimationDone);
  ASSERT_TRUE(PumpUntil([&] { return State().results == 1; }));
  EXPECT_EQ(site.SendMessage(fwtest::kProbeBet, 5, 0), 0);  // no field takes chips
  EXPECT_EQ(State().fieldTotal, 0);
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
  ::PostMessage(frame.m_hWnd, kFrameSendsEsc, 0, 0);
  EXPECT_EQ(site.SendMessage(kAskKey, 'S', 1), 1);  // Settings: a 300 ms press and a 100 ms wait
  EXPECT_EQ(escTaken, 0);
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
  const int threads = ProcessThreads();
  ASSERT_EQ(site.SendMessage(kAskStartStep, 0, 0), 1);
  Pump(150);
  EXPECT_GT(platform::base::RunningThreadCount(), threadsBefore);
  EXPECT_EQ(ProcessThreads(), threads + 1);
  site.DestroyWindow();  // TearDown checks that the thread ended with the control
  EXPECT_TRUE(ThreadsBackTo(threads)) << ProcessThreads() << " threads, " << threads << " before";
}

// ---- against the server ------------------------------------------------------------------------

namespace {

// The control logged in as a player with money on a server of its own; the test game "flip"
// behind the game button. The log-in dialog's part is done by a fake that asks the server.
class FwControlServer : public FwControl {
 protected:
  virtual std::vector<std::string> Faults() const { return {}; }
  virtual std::string Config() const { return {}; }
  void SetUp() override {
    // The identity reads the server's address when it is made: the server comes first.
    fwtest::GameServer::Options o;
    o.identity = (fs::path(std::getenv("CASINO_DIR")) / ".." / ".." / "casino" / "identity.dat").string();
    o.faults = Faults();
    o.config = Config();
    ASSERT_EQ(game.Start(o), "");
    FwControl::SetUp();
    if (HasFatalFailure()) return;
    ASSERT_EQ(network->EstablishConnection(), 0);
    network->SaveResponse();
    account = game.CreatePlayer("ann", "secret1", 5050);
    ASSERT_NE(account, 0);

    dialogs.login = fwtest::ServerLogin(network, &logins);
    dialogs.message = [this](const CString& text, const CString& caption, UINT) {
      boxes.push_back({text.str(), caption.str()});
      return IDOK;
    };
    SetDialogs(dialogs);
    process->block.bEstablished = 1;
    Start();
    ASSERT_EQ(State().user, "ann");
  }
  long long ServerCents() { return game.Cents(account); }
  // The stakes of the test game the server took from the player.
  int StakesBooked() { return game.StakesBooked(account, "flip"); }
  static int RackDollars(const TestControlState& s) { return s.chips.ones + 5 * s.chips.fives + 10 * s.chips.tens; }
  // Chips of `dollars` onto the spot, then the game button.
  void BetAndPlay(int dollars) {
    ASSERT_EQ(site.SendMessage(fwtest::kProbeBet, WPARAM(dollars), 0), 1);
    ASSERT_TRUE(PumpUntil([&] { return State().playEnabled; }));
    site.SendMessage(WM_COMMAND, MAKEWPARAM(kPlayButton, BN_CLICKED), 0);
  }

  fwtest::GameServer game;
  casino::server::CasinoServer& server = game.server();
  long long account = 0;
  AccountDialogs dialogs;
  std::vector<std::pair<std::string, std::string>> boxes;  // text and caption of each box shown
  void Press(int id) { site.SendMessage(WM_COMMAND, MAKEWPARAM(id, DBN_CLICK), 0); }
  int logins = 0;
};

class FwControlServerDrop : public FwControlServer {
  std::vector<std::string> Faults() const override { return {"drop@flip"}; }
};
class FwControlServerHeld : public FwControlServer {
  std::vector<std::string> Faults() const override { return {"delay=4000@flip"}; }
};
// The establish reply offers Friend and gives the table's limits (a pair no table can have
// is kept out).
class FwControlServerOffers : public FwControlServer {
  std::string Config() const override {
    return "establish.sFriend = 1\nestablish.iOmbrelMin = 10\nestablish.iOmbrelMax = 200\n";
  }
};

}  // namespace

TEST_F(FwControlServer, RoundsOfTheGameButtonLeaveTheRackAsTheLedgerSays) {
  TestControlState s = State();
  ASSERT_EQ(RackDollars(s), 50);
  ASSERT_EQ(s.moneyShown, 5050);
  int wins = 0;
  for (int round = 0; round < 6; ++round) {
    const int before = RackDollars(State());
    BetAndPlay(7);
    s = State();
    EXPECT_EQ(RackDollars(s), before - 7);  // the stake left the rack for the spot
    EXPECT_EQ(s.fieldTotal, 7);
    EXPECT_FALSE(s.playEnabled);
    EXPECT_FALSE(::IsWindowEnabled(::GetDlgItem(site.m_hWnd, ID_TOOLBAR_EXIT)));
    ASSERT_TRUE(PumpUntil([&] { return State().rounds == round + 1; })) << round;
    s = State();
    EXPECT_EQ(s.lastStatus, kResultGood);
    EXPECT_EQ(s.fieldTotal, 0);
    EXPECT_TRUE(s.lastWin == 0 || s.lastWin == 14) << s.lastWin;
    wins += s.lastWin != 0;
    EXPECT_EQ(RackDollars(s), before - 7 + s.lastWin);
    EXPECT_EQ(100LL * RackDollars(s) + 50, ServerCents()) << round;  // the rack is the ledger's balance
    EXPECT_EQ(s.moneyShown, ServerCents());
    EXPECT_EQ(s.stepQueries, 1);
    EXPECT_EQ(s.betState, 3);
    EXPECT_TRUE(::IsWindowEnabled(::GetDlgItem(site.m_hWnd, ID_TOOLBAR_EXIT)));
  }
  EXPECT_EQ(StakesBooked(), 6);
  EXPECT_EQ(logins, 1);
  EXPECT_EQ(frame.boxes, 0);
}

// Log In while a player is logged in asks whether to log in as another, naming the player. No
// keeps the player; Yes opens the log-in dialog with no user filled in, and the rack is the
// ledger's again after it.
TEST_F(FwControlServer, LogInWhileLoggedInAsksBeforeLoggingInAnother) {
  std::string question, caption;
  ASSERT_TRUE(platform::res::LoadText(kTextLogInAsAnother, question));
  ASSERT_TRUE(platform::res::LoadText(kTextCasinoCaption, caption));
  CString expected;
  expected.Format(question.c_str(), "ann");
  const auto login = dialogs.login;
  const struct {
    int answer;
    int loginsAfter;
  } cases[] = {{IDNO, 1}, {IDYES, 2}};
  std::vector<UINT> flags;
  std::string userInDialog;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.answer == IDYES ? "Yes" : "No");
    ASSERT_EQ(logins, c.loginsAfter - (c.answer == IDYES));
    flags.clear();
    userInDialog = "-";
    dialogs.message = [&, answer = c.answer](const CString& text, const CString& cap, UINT f) {
      boxes.push_back({text.str(), cap.str()});
      flags.push_back(f);
      return answer;
    };
    dialogs.login = [&](int* cents, CString* user, CString* message, int* card, const char* letter, int again) {
      userInDialog = user->str();
      return login(cents, user, message, card, letter, again);
    };
    SetDialogs(dialogs);
    boxes.clear();
    Press(ID_TOOLBAR_LOGIN);
    ASSERT_GE(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].first, expected.str());
    EXPECT_EQ(boxes[0].second, caption);
    EXPECT_EQ(flags[0], UINT(MB_YESNO | MB_ICONEXCLAMATION));
    EXPECT_EQ(logins, c.loginsAfter);
    EXPECT_EQ(userInDialog, c.answer == IDYES ? "" : "-");
    TestControlState s = State();
    EXPECT_EQ(s.user, "ann");
    EXPECT_EQ(100LL * RackDollars(s) + 50, ServerCents());
    EXPECT_EQ(s.moneyShown, ServerCents());
  }
}

// The floor closes the retry question (the box's close request answers Cancel): the round
// ends as a request without a reply, the server saw it once, and the log-in again shows
// what the server kept.
TEST_F(FwControlServerDrop, ARetryBoxClosedByTheFrameSendsTheRoundOnce) {
  BetAndPlay(10);
  ASSERT_TRUE(PumpUntil([&] { return State().rounds == 1; }));
  TestControlState s = State();
  EXPECT_EQ(s.lastStatus, kResultNoReply);
  EXPECT_EQ(frame.boxes, 1);  // the retry question
  EXPECT_EQ(s.stepQueries, 1);
  EXPECT_EQ(StakesBooked(), 1);
  EXPECT_EQ(s.boxes, 1);   // the unexpected-reply message
  EXPECT_EQ(logins, 2);    // and the log-in again
  EXPECT_EQ(100LL * RackDollars(s) + 50, ServerCents());
  EXPECT_EQ(s.fieldTotal, 0);
}

TEST_F(FwControlServerDrop, ClosingDuringTheRetryBoxTakesItDownAndSendsNothingMore) {
  const int threads = ProcessThreads();
  frame.destroyOnBox = site.m_hWnd;  // the game closed while its retry question waits
  BetAndPlay(10);
  const auto begun = std::chrono::steady_clock::now();
  ASSERT_TRUE(PumpUntil([&] { return !::IsWindow(site.m_hWnd); }));
  EXPECT_LT(std::chrono::steady_clock::now() - begun, std::chrono::seconds(5));  // not the 10 s wait
  EXPECT_EQ(frame.boxes, 1);
  std::string caption;
  platform::res::LoadText(kTextErrorCaption, caption);
  EXPECT_EQ(::FindWindow(nullptr, caption.c_str()), nullptr);  // no question left without its game
  EXPECT_TRUE(ThreadsBackTo(threads)) << ProcessThreads() << " threads, " << threads << " before";
  EXPECT_EQ(StakesBooked(), 1);
}

TEST_F(FwControlServerHeld, ClosingDuringARequestLeavesNoThreadBehind) {
  const int threads = ProcessThreads();
  BetAndPlay(5);
  ASSERT_TRUE(PumpUntil([&] { return State().stepQueries == 1; }));
  Pump(200);  // the request is under way
  EXPECT_GT(ProcessThreads(), threads);
  const auto begun = std::chrono::steady_clock::now();
  site.DestroyWindow();
  EXPECT_LT(std::chrono::steady_clock::now() - begun, std::chrono::seconds(3));  // cancelled, not waited out
  EXPECT_TRUE(ThreadsBackTo(threads)) << ProcessThreads() << " threads, " << threads << " before";
}

// Limits no table can have are a bad reply: the table keeps its own.
class FwControlServerBadLimits : public FwControlServer {
  std::string Config() const override { return "establish.iOmbrelMin = 500\nestablish.iOmbrelMax = 100\n"; }
};

TEST_F(FwControlServerBadLimits, TheTableKeepsItsOwnLimits) {
  TestControlState s = State();
  EXPECT_EQ(s.tableMin, 5);
  EXPECT_EQ(s.tableMax, 100);
  EXPECT_EQ(::GetDlgItem(site.m_hWnd, ID_TOOLBAR_FRIEND), nullptr);  // no "sFriend": no Friend
}

// The account commands from a table: Contact shows what the dialog left under its caption,
// Friend runs with the player, Buy that fails logs the player in again.
TEST_F(FwControlServerOffers, ContactFriendAndAFailedBuyFromTheTable) {
  TestControlState s = State();
  EXPECT_EQ(s.tableMin, 10);
  EXPECT_EQ(s.tableMax, 200);
  EXPECT_EQ(s.maxBet, 200);

  struct {
    int result;
    const char* caption;
  } contacts[] = {{1, "Message sent"}, {0, "Message not sent"}};
  for (const auto& c : contacts) {
    std::string contactUser;
    dialogs.contact = [&](CString* user, CString* message) {
      contactUser = user->str();
      *message = "Thank you";
      return c.result;
    };
    SetDialogs(dialogs);
    boxes.clear();
    Press(ID_TOOLBAR_CONTACT);
    EXPECT_EQ(contactUser, "ann");
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], (std::pair<std::string, std::string>("Thank you", c.caption)));
  }

  ASSERT_NE(::GetDlgItem(site.m_hWnd, ID_TOOLBAR_FRIEND), nullptr);  // offered by "sFriend"
  std::string friendUser;
  dialogs.friendDialog = [&](CString* user) {
    friendUser = user->str();
    return 1;
  };
  SetDialogs(dialogs);
  const int loginsBefore = logins;
  Press(ID_TOOLBAR_FRIEND);
  EXPECT_EQ(friendUser, "ann");
  EXPECT_EQ(logins, loginsBefore);  // logged in already: no log-in first

  // A purchase that fails with the session gone: the log-in again keeps the player.
  int reLogin = -1;
  dialogs.buy = [](int*, int*, int*, int*, CString*) { return -1; };
  dialogs.login = [&, inner = fwtest::ServerLogin(network, &logins)](int* b, CString* u, CString* m, int* c,
                                                                     const char* l, int again) {
    reLogin = again;
    EXPECT_EQ(u->str(), "ann");
    return inner(b, u, m, c, l, again);
  };
  SetDialogs(dialogs);
  Press(ID_TOOLBAR_BUY);
  EXPECT_EQ(reLogin, 1);
  EXPECT_EQ(logins, loginsBefore + 1);
  s = State();
  EXPECT_EQ(s.user, "ann");
  EXPECT_EQ(RackDollars(s), 50);
}
