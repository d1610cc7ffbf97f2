// The keno control opened by ProgID in a stand-in of the floor's frame on the headless
// screen: free draws played by the table itself, real draws through the network client
// against casino-server in the process with stacked draws (the table's money equal to the
// server's after each), every draw against the server's faults, and a second keno table of
// the process refused.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "games/framework/testing/TestKit.h"
#include "games/framework/tests/ServerLogin.h"
#include "games/keno/KenoCtrl.h"
#include "games/keno/KenoIds.h"
#include "games/keno/KenoRules.h"
#include "games/keno/tests/KenoProbe.h"
#include "platform/base/Random.h"
#include "platform/com/Control.h"
#include "platform/screen/Screen.h"
#include "platform/ui/Window.h"
#include "services/ClientNetwork.h"
#include "services/DibBitmapButton.h"
#include "services/Reply.h"

namespace fs = std::filesystem;
using namespace casino::framework;
using namespace casino::keno;
using fwtest::PumpUntil;

namespace {

const char* const kRoot = "SOFTWARE\\Lantern Gaming Ltd\\Silver Lantern Casino";

// The numbers 1 to 20, 41 to 60 ... : a draw of the stacked server.
std::vector<int> Numbers(int from, int count) {
  std::vector<int> v;
  for (int i = 0; i < count; ++i) v.push_back(from + i);
  return v;
}
std::vector<int> Join(std::vector<std::vector<int>> parts) {
  std::vector<int> v;
  for (auto& p : parts) v.insert(v.end(), p.begin(), p.end());
  return v;
}

bool IsResultText(unsigned t) {
  return t == kTextFreeWin || t == kTextNoWin || t == kTextWinCents || t == kTextWinDollars;
}

class KenoTable : public ::testing::Test {
 protected:
  virtual bool WithServer() const { return false; }
  virtual std::vector<std::string> FaultSpecs() const { return {}; }
  virtual std::vector<int> Stack() const { return {}; }
  virtual long StallTimeoutMs() const { return 0; }
  virtual std::string Config() const { return "establish.sFriend = 1\n"; }  // the Friend button on the toolbar

  void SetUp() override {
    if (long ms = StallTimeoutMs()) setenv("CASINO_NET_STALL_TIMEOUT_MS", std::to_string(ms).c_str(), 1);
    ASSERT_EQ(::chdir(KENO_INSTALL), 0);  // the pictures are found from the installation folder
    AccountDialogs d;
    d.message = [this](const CString& text, const CString&, UINT) {
      boxText = text.str();
      ++boxes;
      return IDOK;
    };
    if (WithServer()) {
      game = std::make_unique<fwtest::GameServer>();
      fwtest::GameServer::Options o;
      o.identity = std::string(KENO_INSTALL) + "/identity.dat";
      o.faults = FaultSpecs();
      o.testShoe = Stack();
      o.testGame = false;
      o.config = Config();
      ASSERT_EQ(game->Start(o), "");
      process = std::make_unique<fwtest::ClientProcess>(kRoot);
      ASSERT_TRUE(process->identity->IsLoaded());
      network = process->network.get();
      std::string hand = game->Base() + "/hand";
      tavrin::Substitute(hand, process->identity->GetCryptMap(0));
      process->settings->SetSetting("Misc", "HAND", hand.c_str(), 1);
      ASSERT_EQ(network->EstablishConnection(), 0);
      network->SaveResponse();
      account = game->CreatePlayer("ann", "secret1", 5000);
      ASSERT_NE(account, 0);
      process->block.bEstablished = 1;
      d.login = fwtest::ServerLogin(network, &logins);
      d.establish = [net = network] {
        if (net->EstablishConnection() != 0) return 2;
        net->SaveResponse();
        return 1;
      };
    } else {
      process = std::make_unique<fwtest::ClientProcess>();
      process->block.bEstablished = 0;
      d.establish = [] { return 2; };  // not connected: free chips only
    }
    dialogs = d;
    ASSERT_TRUE(fwtest::OpenControlModule(KENO_PROBE));
    ASSERT_TRUE(frame.CreateHost());
    ASSERT_TRUE(platform::com::CreateControl(site, kKenoProgId, nullptr, WS_VISIBLE, RECT{0, 0, 800, 600}, &frame, 1));
    site.SendMessage(fwtest::kProbeSetDialogs, 0, LPARAM(&dialogs));
    // The draw's result is seen during the wait before the table opens again, from a timer;
    // then a key ends the wait, as a player's key does. A startup error box is closed.
    frame.onTimer = [this] {
      if (HWND box = ::FindWindow(nullptr, "Startup Error:")) {
        ++startupBoxes;
        ::PostMessage(box, WM_CLOSE, 0, 0);
        return;
      }
      KenoState t = State();
      if (onTick && !t.refused) onTick(t);
      if (t.refused || !IsResultText(t.lastText) || t.stepRunning || t.draws != cutShort) return;
      if (onResult) onResult(t);
      ++cutShort;
      ::PostMessage(site.m_hWnd, WM_KEYDOWN, 'Z', 1);
    };
    ::SetTimer(frame.m_hWnd, 1, 200, nullptr);
  }
  void TearDown() override {
    if (site.m_hWnd) site.DestroyWindow();
    if (frame.m_hWnd) frame.DestroyWindow();
    process.reset();
    game.reset();
  }

  KenoState State(CWnd* control = nullptr) {
    KenoState s;
    (control ? control : &site)->SendMessage(fwtest::kProbeGame, 0, LPARAM(&s));
    return s;
  }
  void Start() { site.SendMessage(WM_GAME_START, kGameStartGuard, LPARAM(&process->block)); }
  // A click on number n of its ticket, as the player's button coming up over its cell.
  void Mark(int n) {
    const int i = (n - 1) % 40;
    const int x = (i % 10) * 43 + 22, y = (i / 10) * 37 + 19;
    ::SendMessage(State().ticket[n <= 40 ? 0 : 1], WM_LBUTTONUP, 0, MAKELPARAM(x, y));
  }
  void MarkAll(const std::vector<int>& numbers) {
    for (int n : numbers) Mark(n);
    fwtest::Pump(50);
  }
  bool Bet(int cents, bool freeChips) {
    if (site.SendMessage(fwtest::kProbeBet, WPARAM(cents), freeChips ? 1 : 0) != 1) return false;
    fwtest::Pump(50);
    return true;
  }
  static bool On(const KenoState& s, int id) { return s.buttons[id - ID_BET]; }
  void Press(int id) { site.SendMessage(WM_COMMAND, MAKEWPARAM(id, DBN_CLICK), 0); }
  // Starts the draw and waits until it is played back and the table open again (or the
  // error met).
  bool Draw(int id, char key = 0) {
    const KenoState before = State();
    if (key) {
      site.SendMessage(WM_KEYDOWN, key, 1);
    } else {
      Press(id);
    }
    return PumpUntil([&] {
      KenoState t = State();
      return (t.draws > before.draws || t.errors > before.errors) && !t.stepRunning &&
             (t.fieldEnabled || frame.closeRequests > 0);
    }, 120000);
  }
  void Shot(const std::string& name) {
    ::UpdateWindow(site.m_hWnd);
    fs::create_directories(KENO_SHOTS);
    EXPECT_TRUE(platform::screen::WriteScreenshot(std::string(KENO_SHOTS) + "/" + name));
  }
  static long long MoneyCents(const KenoState& s) { return 25LL * s.chips.ones + 100LL * s.chips.fives + 500LL * s.chips.tens; }
  long long ServerCents() { return game->Cents(account); }

  int boxes = 0, logins = 0, cutShort = 0, startupBoxes = 0;
  std::string boxText;
  std::function<void(const KenoState&)> onResult;
  std::function<void(const KenoState&)> onTick;  // every timer tick, during the draw's playback too
  AccountDialogs dialogs;
  std::unique_ptr<fwtest::GameServer> game;
  long long account = 0;
  std::unique_ptr<fwtest::ClientProcess> process;
  CClientNetwork* network = nullptr;
  fwtest::TableHost frame;
  CWnd site;
};

// What the free payout of a draw's standing balls gives for the marks.
long long Expected(int betType, const std::vector<int>& marks, const std::vector<int>& drawn, int stake) {
  int catches = 0, top = 0;
  for (int n : drawn) top += n <= 40;
  for (int m : marks) catches += std::count(drawn.begin(), drawn.end(), m) > 0;
  return FreeGamePayout(betType, int(marks.size()), catches, top, int(drawn.size()) - top, stake);
}

// A seed whose free draw misses every mark, with the table's own generator.
unsigned LosingSeed(const std::vector<int>& marks) {
  for (unsigned seed = 1;; ++seed) {
    platform::base::srand(seed);
    bool drawn[kNumbers];
    FreeGameDraw(drawn, [] { return platform::base::rand(); });
    bool hit = false;
    for (int m : marks) hit = hit || drawn[m - 1];
    if (!hit) return seed;
  }
}

TEST_F(KenoTable, FreeDrawsPlayByTheTablesOwnRules) {
  Start();
  KenoState s = State();
  ASSERT_EQ(s.chips.free, 10);
  EXPECT_EQ(s.connected, 0);
  for (int id = ID_BET; id <= ID_CLEAR; ++id) EXPECT_FALSE(On(s, id)) << id;

  // Marks on both tickets: the count shown, Clear on; free chips open the bet types allowed.
  MarkAll({7, 33, 41});
  s = State();
  EXPECT_EQ(s.marked, (std::vector<int>{7, 33, 41}));
  EXPECT_EQ(s.spotsShown, 3);
  EXPECT_TRUE(On(s, ID_CLEAR));
  ASSERT_TRUE(Bet(100, true));
  s = State();
  EXPECT_EQ(s.fieldTotal, -100);
  EXPECT_EQ(s.chips.free, 6);
  EXPECT_TRUE(On(s, ID_BET) && On(s, ID_HIGHROLLER) && On(s, ID_CATCHALL));
  EXPECT_FALSE(On(s, ID_BETAGAINST) || On(s, ID_TOPBOTTOM) || On(s, ID_REPEAT));
  Shot("keno-free-marked.png");

  // Mid-draw: the buttons, tickets and rack are off; Friend and Settings too.
  KenoState mid;
  onTick = [&](const KenoState& t) {
    if (mid.standing.empty() && t.standing.size() >= 10 && t.draws == 0) {
      mid = t;
      Shot("keno-free-mid-draw.png");
    }
  };
  onResult = [&](const KenoState& t) { if (t.draws == 0) Shot("keno-free-settled.png"); };
  Press(ID_BET);
  s = State();
  EXPECT_TRUE(s.stepRunning);
  EXPECT_EQ(s.lastText, kTextDrawing);
  for (int id = ID_BET; id <= ID_CLEAR; ++id) EXPECT_FALSE(On(s, id)) << id;
  EXPECT_FALSE(s.ticketsEnabled || s.chipsEnabled || s.fieldEnabled || s.controlEnabled);
  EXPECT_FALSE(s.buyEnabled || s.exitEnabled || s.friendEnabled || s.settingsEnabled);
  ASSERT_TRUE(PumpUntil([&] { KenoState t = State(); return t.draws == 1 && t.fieldEnabled; }, 120000));
  onTick = nullptr;
  // While the balls roll each stopped one is lit on its ticket; the table stays closed.
  ASSERT_GE(mid.standing.size(), 10u);
  EXPECT_EQ(mid.drawnOnTickets, int(mid.standing.size()));
  EXPECT_FALSE(mid.ticketsEnabled || mid.chipsEnabled || mid.fieldEnabled || mid.controlEnabled);
  for (int id = ID_BET; id <= ID_CLEAR; ++id) EXPECT_FALSE(On(mid, id)) << id;
  s = State();
  ASSERT_EQ(s.standing.size(), 20u);
  std::vector<int> sorted = s.standing;
  std::sort(sorted.begin(), sorted.end());
  EXPECT_EQ(std::unique(sorted.begin(), sorted.end()), sorted.end()) << "20 distinct balls";
  const long long ret = Expected(ID_BET, {7, 33, 41}, s.standing, -100);
  EXPECT_EQ(s.lastReturn, ret);
  EXPECT_EQ(s.chips.free, 6 + int(ret / 25));
  EXPECT_EQ(s.marks, 0) << "the tickets are cleared";
  EXPECT_EQ(s.fieldTotal, 0);
  EXPECT_EQ(s.lastText, kTextTableOpen);
  EXPECT_TRUE(On(s, ID_REPEAT));
  EXPECT_FALSE(On(s, ID_CLEAR));
  EXPECT_TRUE(s.settingsEnabled);

  // R lays the last draw's marks and stake again; H plays High Roller on them.
  site.SendMessage(WM_KEYDOWN, 'R', 1);
  ASSERT_TRUE(PumpUntil([&] { KenoState t = State(); return t.fieldTotal == -100 && On(t, ID_HIGHROLLER); }, 20000));
  EXPECT_EQ(State().marked, (std::vector<int>{7, 33, 41}));
  const int freeBefore = State().chips.free;
  ASSERT_TRUE(Draw(ID_HIGHROLLER, 'H'));
  s = State();
  EXPECT_EQ(s.betType, ID_HIGHROLLER);
  EXPECT_EQ(s.chips.free, freeBefore + int(Expected(ID_HIGHROLLER, {7, 33, 41}, s.standing, -100) / 25));

  // Every free chip on Bet with one mark that the draw misses: the stack is refilled with 27.
  site.SendMessage(WM_KEYDOWN, 'L', 1);  // Clear (nothing marked: no effect)
  MarkAll({5});
  ASSERT_TRUE(Bet(25 * State().chips.free, true));
  ASSERT_EQ(State().chips.free, 0);
  site.SendMessage(kenotest::kProbeSeed, LosingSeed({5}), 0);
  ASSERT_TRUE(Draw(ID_BET));
  s = State();
  EXPECT_EQ(s.lastReturn, 0);
  EXPECT_EQ(s.chips.free, 27);
  EXPECT_EQ(s.draws, 3);
}

TEST_F(KenoTable, TicketsMarksButtonsAndTheMinimum) {
  Start();
  // Clicks toggle; a click below the fourth row marks nothing.
  Mark(12);
  Mark(12);
  ::SendMessage(State().ticket[1], WM_LBUTTONUP, 0, MAKELPARAM(20, 150));
  fwtest::Pump(50);
  EXPECT_EQ(State().marks, 0);
  // Over a cell the ticket takes the mouse and shows the control's own hand cursor; off the
  // cells it lets go and shows the arrow.
  const HWND ticket = State().ticket[0];
  const HCURSOR arrow = ::LoadCursor(nullptr, IDC_ARROW);
  ::SendMessage(ticket, WM_MOUSEMOVE, 0, MAKELPARAM(30, 30));
  EXPECT_EQ(::GetCapture(), ticket);
  EXPECT_NE(::GetCursor(), nullptr);
  EXPECT_NE(::GetCursor(), arrow);
  ::SendMessage(ticket, WM_MOUSEMOVE, 0, MAKELPARAM(30, 150));
  EXPECT_NE(::GetCapture(), ticket);
  EXPECT_EQ(::GetCursor(), arrow);
  // The bet types each count of marks allows, with a valid stake.
  ASSERT_TRUE(Bet(50, true));
  const struct {
    int marks;
    bool bet, against, all, high, topBottom;
  } cases[] = {
      {0, false, false, false, false, true}, {1, true, false, false, true, false},
      {2, true, false, true, true, false},   {7, true, false, true, true, false},
      {8, true, true, false, true, false},   {15, true, true, false, true, false},
      {16, false, false, false, false, false},
  };
  int marked = 0;
  for (const auto& c : cases) {
    while (marked < c.marks) Mark(41 + marked++);
    fwtest::Pump(100);
    KenoState s = State();
    ASSERT_EQ(s.marks, c.marks);
    EXPECT_EQ(On(s, ID_BET), c.bet) << c.marks;
    EXPECT_EQ(On(s, ID_BETAGAINST), c.against) << c.marks;
    EXPECT_EQ(On(s, ID_CATCHALL), c.all) << c.marks;
    EXPECT_EQ(On(s, ID_HIGHROLLER), c.high) << c.marks;
    EXPECT_EQ(On(s, ID_TOPBOTTOM), c.topBottom) << c.marks;
    EXPECT_EQ(s.spotsShown, c.marks);
  }
  // Clear empties both tickets.
  Press(ID_CLEAR);
  fwtest::Pump(100);
  EXPECT_EQ(State().marks, 0);
  EXPECT_TRUE(On(State(), ID_TOPBOTTOM));
}

// A second keno control in the process: the box, the quit request, nothing built, and the
// first table untouched by its life and end.
TEST_F(KenoTable, ASecondKenoTableIsRefused) {
  Start();
  MarkAll({9});
  CWnd second;
  ASSERT_TRUE(platform::com::CreateControl(second, kKenoProgId, nullptr, WS_VISIBLE, RECT{0, 0, 800, 600}, &frame, 2));
  MSG quit;
  EXPECT_TRUE(::PeekMessage(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) << "the program's loop is asked to end";
  EXPECT_EQ(startupBoxes, 1);
  EXPECT_TRUE(State(&second).refused);
  second.SendMessage(WM_GAME_START, kGameStartGuard, LPARAM(&process->block));
  EXPECT_EQ(::GetWindow(second.m_hWnd, GW_CHILD), nullptr) << "the refused table builds nothing";
  second.DestroyWindow();
  KenoState s = State();
  EXPECT_FALSE(s.refused);
  EXPECT_EQ(s.marked, std::vector<int>{9});
  // The first table still holds the process's keno flag: a third is refused as well.
  CWnd third;
  ASSERT_TRUE(platform::com::CreateControl(third, kKenoProgId, nullptr, WS_VISIBLE, RECT{0, 0, 800, 600}, &frame, 3));
  ::PeekMessage(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE);
  EXPECT_TRUE(State(&third).refused);
  third.DestroyWindow();
  // Once the table is gone a new one opens.
  site.DestroyWindow();
  CWnd again;
  ASSERT_TRUE(platform::com::CreateControl(again, kKenoProgId, nullptr, WS_VISIBLE, RECT{0, 0, 800, 600}, &frame, 4));
  EXPECT_FALSE(::PeekMessage(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
  EXPECT_FALSE(State(&again).refused);
  again.DestroyWindow();
}

// Real draws from stacked numbers: each bet type, wins and losses, the money equal to the
// server's after each.
class KenoReal : public KenoTable {
 protected:
  bool WithServer() const override { return true; }
  std::vector<int> Stack() const override {
    return Join({Numbers(1, 20), Numbers(41, 20), Numbers(1, 20), Numbers(3, 20), Join({Numbers(1, 7), Numbers(41, 13)})});
  }
};

TEST_F(KenoReal, DrawsKeepTheTablesMoneyEqualToTheServers) {
  Start();
  KenoState s = State();
  ASSERT_EQ(MoneyCents(s), 5000);
  EXPECT_EQ(s.connected, 1);
  EXPECT_EQ(s.chips.free, 27);
  EXPECT_EQ(s.tableMin, 100);
  EXPECT_EQ(s.tableMax, 1000);
  onResult = [&](const KenoState& t) {
    if (t.draws == 0) Shot("keno-real-settled.png");
  };
  // Friend shares the network client with the request: it is off while the request runs.
  bool sawRequest = false, friendDuringRequest = false;
  onTick = [&](const KenoState& t) {
    if (!t.stepRunning) return;
    sawRequest = true;
    friendDuringRequest = friendDuringRequest || t.friendEnabled;
  };
  EXPECT_TRUE(s.friendEnabled);
  const struct {
    int betType;
    std::vector<int> marks;
    int stake;
    long long back;  // cents, stake included
    const char* query;
    const char* money;  // the money display: the rack's value, its cents counted once
  } cases[] = {
      {ID_BET, {1, 2, 3}, 100, 2500, "&iAmount=1.00&iBtype=1&iX1=1&iX2=1&iX3=1", "74"},
      {ID_HIGHROLLER, {41}, 125, 350, "&iAmount=1.25&iBtype=2&iX41=1", "76.25"},
      {ID_BETAGAINST, {61, 62, 63, 64, 65, 66, 67, 68}, 200, 1200,
       "&iAmount=2.00&iBtype=3&iX61=1&iX62=1&iX63=1&iX64=1&iX65=1&iX66=1&iX67=1&iX68=1", "86.25"},
      {ID_CATCHALL, {1, 2}, 100, 0, "&iAmount=1.00&iBtype=4&iX1=1&iX2=1", "85.25"},
      {ID_TOPBOTTOM, {}, 100, 100, "&iAmount=1.00&iBtype=5", "85.25"},
  };
  int draw = 0;
  for (const auto& c : cases) {
    MarkAll(c.marks);
    // Below the minimum nothing opens; the minimum text names it in dollars.
    if (draw == 0) {
      ASSERT_TRUE(Bet(75, false));
      s = State();
      EXPECT_EQ(s.lastText, kTextMinimum);
      EXPECT_NE(s.line.find("1.00"), std::string::npos) << s.line;
      EXPECT_FALSE(On(s, ID_BET));
      ASSERT_TRUE(Bet(25, false));
    } else {
      ASSERT_TRUE(Bet(c.stake, false));
    }
    ASSERT_TRUE(PumpUntil([&] { return On(State(), c.betType); }, 20000)) << "draw " << draw;
    const long long before = ServerCents();
    ASSERT_TRUE(Draw(c.betType)) << "draw " << draw;
    s = State();
    ASSERT_EQ(s.errors, 0) << "draw " << draw;
    EXPECT_EQ(s.lastQuery.substr(s.lastQuery.find("&iAmount")), c.query) << "draw " << draw;
    EXPECT_EQ(s.lastReturn, c.back) << "draw " << draw;
    EXPECT_EQ(ServerCents(), before - c.stake + c.back) << "draw " << draw;
    EXPECT_EQ(MoneyCents(s), ServerCents()) << "draw " << draw;
    EXPECT_EQ(s.moneyText, c.money) << "draw " << draw;
    EXPECT_EQ(s.standing.size(), 20u);
    EXPECT_TRUE(s.buyEnabled && s.exitEnabled && s.cashoutEnabled) << "draw " << draw;
    ++draw;
  }
  EXPECT_EQ(game->StakesBooked(account, "keno"), 5);
  EXPECT_TRUE(sawRequest);
  EXPECT_FALSE(friendDuringRequest);
  EXPECT_TRUE(State().friendEnabled);
}

// Closing the table: a real bet never played goes back to the rack before the chip split is
// saved; closed while a draw's request runs, the round's worker is stopped before the
// table's windows go, and the process may open keno again.
TEST_F(KenoReal, ClosingReturnsTheUnplayedBetAndStopsTheRequest) {
  Start();
  MarkAll({4});
  ASSERT_TRUE(Bet(150, false));
  site.DestroyWindow();
  auto saved = [&] {
    int q = 0, d = 0, f = 0;
    process->settings->GetSetting("User_ann", "Chip25c", q);
    process->settings->GetSetting("User_ann", "Chip1", d);
    process->settings->GetSetting("User_ann", "Chip5", f);
    return 25 * q + 100 * d + 500 * f;
  };
  EXPECT_EQ(saved(), 5000);

  CWnd reopened;
  ASSERT_TRUE(platform::com::CreateControl(reopened, kKenoProgId, nullptr, WS_VISIBLE, RECT{0, 0, 800, 600}, &frame, 1));
  reopened.SendMessage(fwtest::kProbeSetDialogs, 0, LPARAM(&dialogs));
  ASSERT_FALSE(State(&reopened).refused);
  reopened.SendMessage(WM_GAME_START, kGameStartGuard, LPARAM(&process->block));
  const KenoState open = State(&reopened);
  ::SendMessage(open.ticket[0], WM_LBUTTONUP, 0, MAKELPARAM(3 * 43 + 22, 19));  // number 4
  ASSERT_EQ(reopened.SendMessage(fwtest::kProbeBet, 100, 0), 1);
  ASSERT_TRUE(PumpUntil([&] { return On(State(&reopened), ID_BET); }, 20000));
  reopened.SendMessage(WM_COMMAND, MAKEWPARAM(ID_BET, DBN_CLICK), 0);
  ASSERT_TRUE(State(&reopened).stepRunning);
  fwtest::Pump(300);
  reopened.DestroyWindow();
  fwtest::Pump(300);
  EXPECT_EQ(frame.closeRequests, 0);
  CWnd again;
  ASSERT_TRUE(platform::com::CreateControl(again, kKenoProgId, nullptr, WS_VISIBLE, RECT{0, 0, 800, 600}, &frame, 2));
  EXPECT_FALSE(State(&again).refused);
  again.DestroyWindow();
}

// Limits of the establish reply: a missing one keeps the table's own, a dollar text becomes
// cents by rounding; the score window and the field's maximum follow.
class KenoLimits : public KenoReal {
 protected:
  std::string Config() const override { return "establish.iKenoMax = 12.349\n"; }
};

TEST_F(KenoLimits, AMissingLimitKeepsItsValueAndDollarsRoundToCents) {
  Start();
  const KenoState s = State();
  EXPECT_EQ(s.tableMin, 100);
  EXPECT_EQ(s.tableMax, 1235);
  fwtest::TableState t;
  site.SendMessage(fwtest::kProbeTable, 0, LPARAM(&t));
  EXPECT_EQ(t.maxBet, 1235);
}

// A draw against every fault of the server's: the table ends as the rules say for what it got
// back, and its money equals the server's when it stays open.
enum class Ends { LogInAgain, GoesOn, Closes };
struct FaultCase {
  const char* name;
  const char* kind;  // the fault spec before "@keno#1"; null: the session is refused
  Ends ends;
  bool settled;  // the server booked the draw
};
// The client waits 1.5 s for a silent server.
const FaultCase kFaults[] = {
    {"Drop", "drop", Ends::LogInAgain, true},
    {"SlowBeyondTheTimeOut", "delay=3500", Ends::LogInAgain, true},
    {"SlowWithinTheTimeOut", "delay=700", Ends::GoesOn, true},
    {"Http500", "http=500", Ends::LogInAgain, true},
    {"NoOk", "no-ok", Ends::LogInAgain, true},
    {"Malformed", "malformed", Ends::LogInAgain, true},
    {"RepeatedNumber", "pair=iX2:1", Ends::Closes, true},
    {"NumberOutOfRange", "pair=iX7:81", Ends::Closes, true},
    {"NoReturn", "pair=iDbalance:x", Ends::Closes, true},
    {"Refused", nullptr, Ends::Closes, false},
};
void PrintTo(const FaultCase& c, std::ostream* os) { *os << c.name; }

class KenoFault : public KenoReal, public ::testing::WithParamInterface<FaultCase> {
 protected:
  long StallTimeoutMs() const override { return 1500; }
  std::vector<std::string> FaultSpecs() const override {
    if (!GetParam().kind) return {};
    return {std::string(GetParam().kind) + "@keno#1"};
  }
};

TEST_P(KenoFault, EndsAsTheRulesSayWithTheMoneyEqual) {
  Start();
  ASSERT_EQ(MoneyCents(State()), 5000);
  const int loginsBefore = logins;
  MarkAll({1, 2, 3});
  ASSERT_TRUE(Bet(100, false));
  ASSERT_TRUE(PumpUntil([&] { return On(State(), ID_BET); }, 20000));
  CString stale("not-a-session");
  if (!GetParam().kind) network->SetConnID(&stale);
  const long long serverBefore = ServerCents();
  ASSERT_TRUE(Draw(ID_BET));
  KenoState s = State();
  EXPECT_EQ(ServerCents(), GetParam().settled ? serverBefore - 100 + 2500 : serverBefore);
  switch (GetParam().ends) {
    case Ends::LogInAgain:
      EXPECT_EQ(s.errors, 1);
      EXPECT_EQ(boxes, 1);
      EXPECT_EQ(logins, loginsBefore + 1);
      EXPECT_EQ(s.connected, 1);
      EXPECT_EQ(s.fieldTotal, 0);
      EXPECT_TRUE(s.buyEnabled && s.exitEnabled && s.fieldEnabled && s.ticketsEnabled && s.controlEnabled);
      EXPECT_TRUE(On(s, ID_CLEAR)) << "the marks stay";
      EXPECT_EQ(MoneyCents(s), ServerCents());
      EXPECT_EQ(frame.closeRequests, 0);
      // The table is open again: a bet brings the bet types back.
      EXPECT_TRUE(Bet(100, false));
      EXPECT_TRUE(PumpUntil([&] { return On(State(), ID_BET); }, 20000));
      break;
    case Ends::GoesOn:
      EXPECT_EQ(s.errors, 0);
      EXPECT_EQ(s.draws, 1);
      EXPECT_EQ(MoneyCents(s), ServerCents());
      EXPECT_EQ(frame.closeRequests, 0);
      break;
    case Ends::Closes:
      EXPECT_EQ(s.errors, 1);
      EXPECT_EQ(boxes, 1);
      EXPECT_EQ(frame.closeRequests, 1);
      EXPECT_TRUE(s.standing.empty()) << "no ball of a bad reply is shown";
      break;
  }
}

INSTANTIATE_TEST_SUITE_P(Faults, KenoFault, ::testing::ValuesIn(kFaults),
                         [](const ::testing::TestParamInfo<FaultCase>& info) { return std::string(info.param.name); });

}  // namespace
