// The video poker control opened by ProgID in a stand-in of the floor's frame on the headless
// screen: free hands played by the machine itself, then real hands through the network client
// against casino-server in the process with a stacked deck (the tray and the credits equal to
// the server's balance after each), a hand left open and laid out again at the next log-in, and
// the deal and the draw against each of the server's faults.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>

#include "games/framework/testing/TestKit.h"
#include "games/framework/tests/ServerLogin.h"
#include "games/videopoker/QuarnelCtrl.h"
#include "games/videopoker/QuarnelIds.h"
#include "games/videopoker/VideoPokerRules.h"
#include "games/videopoker/tests/QuarnelProbe.h"
#include "outside/identity/CIDObj.h"
#include "outside/server/src/Server.h"
#include "platform/com/Control.h"
#include "platform/screen/Screen.h"
#include "services/ClientNetwork.h"
#include "services/ClientSettings.h"
#include "services/DibBitmapButton.h"
#include "services/Reply.h"

namespace fs = std::filesystem;
using namespace casino::framework;
using namespace casino::videopoker;
using fwtest::PumpUntil;

namespace {

const char* const kRoot = "SOFTWARE\\Lantern Gaming Ltd\\Silver Lantern Casino";

// A card as the server numbers it: rank 2 to 14 (ace), suit 0 to 3.
constexpr int C(int rank, int suit) { return suit * 13 + (rank - 2) + 1; }
constexpr int J = 11, Q = 12, K = 13, A = 14;

class QuarnelTable : public ::testing::Test {
 protected:
  virtual bool WithServer() const { return false; }
  virtual std::vector<std::string> FaultSpecs() const { return {}; }
  virtual std::vector<int> TestDeck() const { return {}; }
  virtual long StallTimeoutMs() const { return 0; }

  void SetUp() override {
    if (long ms = StallTimeoutMs()) setenv("CASINO_NET_STALL_TIMEOUT_MS", std::to_string(ms).c_str(), 1);
    ASSERT_EQ(::chdir(QUARNEL_INSTALL), 0);  // the pictures are found from the installation folder
    dialogs.message = [](const CString&, const CString&, UINT) { return IDOK; };
    if (WithServer()) {
      fwtest::GameServer::Options o;
      o.identity = std::string(QUARNEL_INSTALL) + "/identity.dat";
      o.faults = FaultSpecs();
      o.testShoe = TestDeck();
      o.testGame = false;
      ASSERT_EQ(fwtest::ConnectToServer(o, kRoot, game, process, &account, dialogs, &logins), "");
      network = process->network.get();
      process->settings->SetSetting("Misc", "LastUser", "ann", 0);
    } else {
      process = std::make_unique<fwtest::ClientProcess>();
      process->block.bEstablished = 0;
      dialogs.establish = [] { return 2; };  // not connected: free coins only
    }
    ASSERT_TRUE(fwtest::OpenControlModule(QUARNEL_PROBE));
    ASSERT_TRUE(frame.CreateHost());
    Open();
  }
  void Open() {
    site = std::make_unique<CWnd>();
    ASSERT_TRUE(platform::com::CreateControl(*site, kQuarnelProgId, nullptr, WS_VISIBLE, RECT{0, 0, 800, 600}, &frame, 1));
    site->SendMessage(fwtest::kProbeSetDialogs, 0, LPARAM(&dialogs));
  }
  void TearDown() override {
    if (site && site->m_hWnd) site->DestroyWindow();
    if (frame.m_hWnd) frame.DestroyWindow();
    process.reset();
    game.reset();
  }

  QuarnelState State() {
    QuarnelState s;
    site->SendMessage(fwtest::kProbeGame, 0, LPARAM(&s));
    return s;
  }
  void Start() { site->SendMessage(WM_GAME_START, kGameStartGuard, LPARAM(&process->block)); }
  void Press(int id) { site->SendMessage(WM_COMMAND, MAKEWPARAM(id, DBN_CLICK), 0); }
  void Key(char key) {
    site->SendMessage(WM_KEYDOWN, WPARAM(key), 1);
    site->SendMessage(WM_KEYUP, WPARAM(key), 0xC0000001);
  }
  int Insert(int cents) { return int(site->SendMessage(quarneltest::kProbeInsert, 0, LPARAM(cents))); }
  // Deal pressed: the dealt hand on screen, holds open.
  bool Dealt() {
    Press(ID_DEAL);
    return PumpUntil([&] {
      QuarnelState t = State();
      return (t.stage == 1 && t.holds && !t.stepRunning) || t.errors > 0;
    });
  }
  // Draw pressed: the hand paid and the machine ready again.
  bool Drawn() {
    const int before = State().payOuts;
    Press(ID_DEAL);
    return PumpUntil([&] {
      QuarnelState t = State();
      return t.payOuts > before || t.errors > 0;
    });
  }
  void Shot(const std::string& name) {
    ::UpdateWindow(site->m_hWnd);
    fs::create_directories(QUARNEL_SHOTS);
    EXPECT_TRUE(platform::screen::WriteScreenshot(std::string(QUARNEL_SHOTS) + "/" + name));
  }
  long long ServerCents() { return game->Cents(account); }
  static long long Money(const QuarnelState& s) { return s.trayCents + 1LL * s.credits * s.coinValue; }

  AccountDialogs dialogs;
  int logins = 0;
  std::unique_ptr<fwtest::GameServer> game;
  long long account = 0;
  std::unique_ptr<fwtest::ClientProcess> process;
  CClientNetwork* network = nullptr;
  fwtest::TableHost frame;
  std::unique_ptr<CWnd> site;
};

TEST_F(QuarnelTable, FreeHandsAreDealtDrawnAndPaidByTheMachine) {
  Start();
  QuarnelState s = State();
  ASSERT_EQ(s.chips.free, 27);
  ASSERT_EQ(s.kind, 0);
  EXPECT_EQ(s.lastText, kTextInsertCoins);
  EXPECT_EQ(Insert(-27 * 25), -27 * 25);
  s = State();
  EXPECT_EQ(s.credits, 27);
  EXPECT_EQ(s.bet, 1);
  EXPECT_EQ(s.markedColumn, 0);
  EXPECT_TRUE(s.deal && s.collect && s.betOne && s.betMax);
  Key('M');  // Bet max
  s = State();
  EXPECT_EQ(s.bet, 5);
  EXPECT_EQ(s.markedColumn, 4);
  EXPECT_FALSE(s.betOne || s.betMax);
  for (int hand = 0; hand < 3; ++hand) {
    const QuarnelState before = State();
    ASSERT_TRUE(Dealt()) << "hand " << hand;
    s = State();
    ASSERT_EQ(s.errors, 0);
    EXPECT_EQ(s.credits, before.credits - before.bet) << "the bet leaves the credits at the deal";
    EXPECT_EQ(s.lastText, kTextHoldAndDraw);
    EXPECT_EQ(std::set<int>(s.cards, s.cards + 5).size(), 5u) << "five different cards";
    Key('1');
    Key('3');
    s = State();
    EXPECT_TRUE(s.held[0] && s.held[2] && !s.held[1]);
    const int kept[2] = {s.cards[0], s.cards[2]};
    ASSERT_TRUE(Drawn()) << "hand " << hand;
    s = State();
    EXPECT_EQ(s.cards[0], kept[0]);
    EXPECT_EQ(s.cards[2], kept[1]);
    int wire[5];
    for (int i = 0; i < 5; ++i) wire[i] = s.cards[i] + 1;
    int code = -1;
    const long long win = std::min<long long>(FreeWinCents(wire, before.bet, 25, &code), 27 * 25);
    EXPECT_EQ(s.chips.free, before.chips.free + win / 25) << "hand " << hand;
    EXPECT_EQ(s.handCode, code);
    EXPECT_EQ(s.credits, before.credits - before.bet);
    EXPECT_FALSE(s.rowShown) << "the won row is marked only while it is paid";
    EXPECT_EQ(s.hands, hand + 1);
    if (s.credits < 5) break;
  }
}

// Real hands from a stacked deck (each deal takes its five cards and the five that replace).
class QuarnelServer : public QuarnelTable {
 protected:
  bool WithServer() const override { return true; }
  std::vector<int> TestDeck() const override {
    return {// a hand that loses: 3 5 8 10 K of four suits after drawing five
            C(2, 0), C(7, 1), C(9, 2), C(J, 3), C(4, 0), C(3, 1), C(8, 2), C(10, 3), C(5, 0), C(K, 1),
            // three kings held, two cards drawn: three of a kind
            C(K, 0), C(K, 1), C(4, 2), C(K, 2), C(9, 3), C(2, 3), C(7, 0), C(5, 1), C(6, 2), C(8, 0),
            // two queens, left open and held after the next log-in: jacks or better
            C(Q, 0), C(Q, 1), C(3, 3), C(8, 1), C(J, 2), C(2, 2), C(5, 3), C(9, 0), C(4, 1), C(6, 3)};
  }
};

TEST_F(QuarnelServer, RealHandsKeepTheMachineEqualToTheServerAndAnOpenHandComesBack) {
  Start();
  QuarnelState s = State();
  ASSERT_EQ(s.connected, 1);
  ASSERT_EQ(s.user, "ann");
  ASSERT_EQ(s.trayCents, 20000);
  Press(ID_SWITCH1);  // $1 coins
  ASSERT_EQ(State().coinValue, 100);
  EXPECT_EQ(Insert(1000), 1000);
  s = State();
  EXPECT_EQ(s.credits, 10);
  EXPECT_EQ(Money(s), ServerCents());

  // A losing hand of one coin, nothing held.
  ASSERT_TRUE(Dealt());
  s = State();
  EXPECT_EQ(s.cards[0], C(2, 0) - 1);
  EXPECT_EQ(s.cards[4], C(4, 0) - 1);
  EXPECT_EQ(ServerCents(), 19900) << "the deal took the bet";
  ASSERT_TRUE(Drawn());
  s = State();
  ASSERT_EQ(s.errors, 0);
  EXPECT_EQ(s.cards[0], C(3, 1) - 1);
  EXPECT_EQ(s.cards[4], C(K, 1) - 1);
  EXPECT_EQ(s.lastText, kTextPressDeal);
  EXPECT_EQ(s.credits, 9);
  EXPECT_EQ(Money(s), ServerCents());
  EXPECT_EQ(ServerCents(), 19900);

  // Two coins on three kings: they are held, the two others drawn, six coins paid.
  Key('N');  // Bet one
  ASSERT_EQ(State().bet, 2);
  EXPECT_EQ(State().markedColumn, 1);
  ASSERT_TRUE(Dealt());
  Shot("quarnel-dealt.png");
  for (char k : {'1', '2', '4'}) Key(k);
  Shot("quarnel-held.png");
  fs::create_directories(QUARNEL_SHOTS);
  const std::string wonShot = std::string(QUARNEL_SHOTS) + "/quarnel-won.png";
  site->SendMessage(quarneltest::kProbeShotOnPay, 0, LPARAM(wonShot.c_str()));
  const int trayBefore = State().trayCents;
  ASSERT_TRUE(Drawn());
  s = State();
  ASSERT_EQ(s.errors, 0);
  EXPECT_EQ(s.shots, 1) << "the win was shown while it was paid";
  EXPECT_EQ(s.cards[0], C(K, 0) - 1);
  EXPECT_EQ(s.cards[1], C(K, 1) - 1);
  EXPECT_EQ(s.cards[2], C(2, 3) - 1);
  EXPECT_EQ(s.cards[3], C(K, 2) - 1);
  EXPECT_EQ(s.cards[4], C(7, 0) - 1);
  EXPECT_EQ(s.handCode, 2);
  EXPECT_EQ(s.trayCents, trayBefore + 600) << "six $1 coins into the tray";
  EXPECT_EQ(s.credits, 7);
  EXPECT_EQ(ServerCents(), 20300);
  EXPECT_EQ(Money(s), ServerCents());
  EXPECT_TRUE(s.buy && s.exit && s.login && s.cashout);

  // Collect: the seven credits back into the tray.
  Press(ID_COLLECT);
  ASSERT_TRUE(PumpUntil([&] { return State().payOuts == 3; }));
  s = State();
  EXPECT_EQ(s.credits, 0);
  EXPECT_EQ(s.trayCents, 20300);
  EXPECT_EQ(s.lastText, kTextInsertCoins);
  EXPECT_EQ(s.playMode, kPlayNone);

  // A hand dealt and left: the machine is closed before the draw.
  EXPECT_EQ(Insert(100), 100);
  ASSERT_TRUE(Dealt());
  EXPECT_EQ(ServerCents(), 20200);
  site->DestroyWindow();
  Open();
  Start();
  s = State();
  ASSERT_EQ(s.restored, 1);
  EXPECT_EQ(s.stage, 1);
  EXPECT_EQ(s.bet, 1);
  EXPECT_EQ(s.credits, 0);
  EXPECT_EQ(s.markedColumn, 0);
  EXPECT_EQ(s.cards[0], C(Q, 0) - 1);
  EXPECT_EQ(s.cards[1], C(Q, 1) - 1);
  EXPECT_EQ(s.kind, 1) << "the player's coin kind was kept";
  EXPECT_TRUE(s.deal && s.holds);
  EXPECT_FALSE(s.collect || s.betOne || s.betMax || s.coinWindow || s.buy || s.exit);
  EXPECT_EQ(s.lastText, kTextHoldAndDraw);
  EXPECT_EQ(s.trayCents, ServerCents());
  Key('1');
  Key('2');
  ASSERT_TRUE(Drawn());
  s = State();
  ASSERT_EQ(s.errors, 0);
  EXPECT_EQ(s.handCode, 0);
  EXPECT_EQ(ServerCents(), 20300);
  EXPECT_EQ(s.credits, 0);
  EXPECT_EQ(Money(s), ServerCents());
  EXPECT_EQ(game->StakesBooked(account, "videopoker"), 3) << "one stake a deal, none at a draw";
}

// The deal and the draw against every fault of the server's: the machine ends as the rules
// say for what it got back, and its money equals the server's.
enum class Ends { LogInAgain, GoesOn, Closes };
struct FaultCase {
  const char* name;
  const char* kind;  // the fault spec before "@draw#n"; null: the session is refused
  int step;          // 1 the deal, 2 the draw
  Ends ends;
};
// The client waits 1.5 s for a silent server.
const FaultCase kFaults[] = {
    {"DealDrop", "drop", 1, Ends::LogInAgain},
    {"DealSlowBeyondTheTimeOut", "delay=3500", 1, Ends::LogInAgain},
    {"DealSlowWithinTheTimeOut", "delay=700", 1, Ends::GoesOn},
    {"DealHttp500", "http=500", 1, Ends::LogInAgain},
    {"DealNoOk", "no-ok", 1, Ends::LogInAgain},
    {"DealMalformed", "malformed", 1, Ends::LogInAgain},
    {"DealRefused", nullptr, 1, Ends::Closes},
    {"DrawDrop", "drop", 2, Ends::LogInAgain},
    {"DrawSlowBeyondTheTimeOut", "delay=3500", 2, Ends::LogInAgain},
    {"DrawSlowWithinTheTimeOut", "delay=700", 2, Ends::GoesOn},
    {"DrawHttp500", "http=500", 2, Ends::LogInAgain},
    {"DrawNoOk", "no-ok", 2, Ends::LogInAgain},
    {"DrawMalformed", "malformed", 2, Ends::LogInAgain},
    {"DrawRefused", nullptr, 2, Ends::Closes},
};
void PrintTo(const FaultCase& c, std::ostream* os) { *os << c.name; }

class QuarnelFault : public QuarnelServer, public ::testing::WithParamInterface<FaultCase> {
 protected:
  long StallTimeoutMs() const override { return 1500; }
  std::vector<std::string> FaultSpecs() const override {
    if (!GetParam().kind) return {};
    return {std::string(GetParam().kind) + "@draw#" + std::to_string(GetParam().step)};
  }
};

TEST_P(QuarnelFault, EndsAsTheRulesSayWithTheMoneyEqual) {
  const FaultCase& c = GetParam();
  Start();
  ASSERT_EQ(State().trayCents, 20000);
  Press(ID_SWITCH1);
  ASSERT_EQ(Insert(500), 500);
  const int loginsBefore = logins;
  CString stale("not-a-session");
  if (c.step == 2) {
    ASSERT_TRUE(Dealt());
    ASSERT_EQ(State().errors, 0);
  }
  if (!c.kind) network->SetConnID(&stale);
  const long long serverBefore = ServerCents();
  ASSERT_TRUE(c.step == 1 ? Dealt() : Drawn());
  ASSERT_TRUE(PumpUntil([&] {
    QuarnelState t = State();
    return !t.stepRunning && !t.payingOut;
  }));
  QuarnelState s = State();
  switch (c.ends) {
    case Ends::LogInAgain:
      EXPECT_EQ(s.errors, 1);
      EXPECT_EQ(logins, loginsBefore + 1);
      EXPECT_EQ(s.credits, 0);
      EXPECT_EQ(s.bet, 0);
      EXPECT_EQ(s.stage, 0);
      EXPECT_FALSE(s.deal || s.holds);
      EXPECT_TRUE(s.buy && s.exit && s.login && s.coinWindow);
      EXPECT_EQ(s.lastText, kTextInsertCoins);
      // The log-in again fills the tray from the balance (credits never left it).
      EXPECT_EQ(s.trayCents, ServerCents());
      EXPECT_EQ(frame.closeRequests, 0);
      // The machine takes coins again.
      EXPECT_EQ(Insert(100), 100);
      EXPECT_TRUE(State().deal);
      break;
    case Ends::GoesOn:
      EXPECT_EQ(s.errors, 0);
      EXPECT_EQ(s.stage, c.step == 1 ? 1 : 0);
      EXPECT_EQ(Money(s), ServerCents());
      EXPECT_EQ(frame.closeRequests, 0);
      break;
    case Ends::Closes:
      EXPECT_EQ(s.errors, 1);
      EXPECT_EQ(frame.closeRequests, 1);
      EXPECT_EQ(ServerCents(), serverBefore);
      break;
  }
}

INSTANTIATE_TEST_SUITE_P(Faults, QuarnelFault, ::testing::ValuesIn(kFaults),
                         [](const ::testing::TestParamInfo<FaultCase>& info) { return std::string(info.param.name); });

}  // namespace
