// Real-money rounds of the blackjack control through the network client against the stand-in
// game server on a free loopback port: log-in, chips split from the balance, rounds with
// every action the cards allow, and after each round the client's money equal to the server's.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <tuple>

#include "games/blackjack/OmbrelCtrl.h"
#include "games/blackjack/tests/OmbrelProbe.h"
#include "games/framework/testing/FaultCases.h"
#include "games/framework/testing/TableSeat.h"
#include "games/framework/testing/TestKit.h"
#include "outside/identity/CIDObj.h"
#include "outside/server/src/Faults.h"
#include "outside/server/src/Server.h"
#include "platform/base/Module.h"
#include "platform/com/Control.h"
#include "platform/registry/Registry.h"
#include "platform/screen/Screen.h"
#include "services/ClientMultimedia.h"
#include "services/ClientNetwork.h"
#include "services/ClientSettings.h"
#include "services/DibBitmapButton.h"
#include "services/Globals.h"
#include "services/Reply.h"

namespace fs = std::filesystem;
using namespace casino::framework;
using namespace casino::blackjack;

namespace {


using fwtest::PumpUntil;

class OmbrelServer : public ::testing::Test, protected fwtest::TableSeat {
 protected:
  virtual std::vector<std::string> FaultSpecs() const { return {}; }
  virtual std::vector<int> TestShoe() const { return {}; }
  virtual long StallTimeoutMs() const { return 0; }  // 0: the net layer's own
  void SetUp() override {
    ASSERT_TRUE(fwtest::EnterInstall(OMBREL_INSTALL, StallTimeoutMs()));
    fwtest::GameServer::Options o = fwtest::TableServer(OMBREL_INSTALL);
    o.faults = FaultSpecs();
    o.testShoe = TestShoe();
    AccountDialogs d;
    d.message = [this](const CString&, const CString&, UINT flags) {
      if (flags & MB_ICONINFORMATION) ++informs;
      return (flags & MB_YESNO) ? IDYES : IDOK;
    };
    ASSERT_EQ(SeatOnServer(o, d), "");
    ASSERT_TRUE(fwtest::OpenTable(OMBREL_PROBE, kOmbrelProgId, frame, site, d));
  }
  void TearDown() override {
    if (site.m_hWnd) site.DestroyWindow();
    if (frame.m_hWnd) frame.DestroyWindow();
    Leave();
  }

  OmbrelState State() {
    OmbrelState s;
    site.SendMessage(fwtest::kProbeGame, 0, LPARAM(&s));
    return s;
  }
  long long ServerCents() {
    casino::server::Account a;
    game->ledger().Get(account, &a);
    return a.balance;
  }
  static long long ClientCents(const OmbrelState& s) {
    return 100LL * (s.chips.ones + 5 * s.chips.fives + 10 * s.chips.tens) + s.moneyCents;
  }
  void Press(int id) { site.SendMessage(WM_COMMAND, MAKEWPARAM(id, DBN_CLICK), 0); }

  int informs = 0;  // information boxes shown
  fwtest::TableHost frame;
  CWnd site;
};

}  // namespace

TEST_F(OmbrelServer, RealRoundsKeepTheClientsMoneyEqualToTheServers) {
  site.SendMessage(WM_GAME_START, kGameStartGuard, LPARAM(&process->block));
  OmbrelState s = State();
  ASSERT_EQ(ClientCents(s), 20000);
  ASSERT_TRUE(s.cashoutEnabled);

  unsigned seen = 0;
  for (int round = 0; round < 5; ++round) {
    ASSERT_EQ(site.SendMessage(fwtest::kProbeBet, 10, 0), 1);
    ASSERT_TRUE(PumpUntil([&] { return State().enabled & kDeal; }));
    Press(ID_DEAL);
    int turn = round;
    while (true) {
      ASSERT_TRUE(PumpUntil([&] {
        OmbrelState t = State();
        return t.rounds > round || t.errors > 0 || (!t.stepRunning && (t.enabled & kPlayButtons));
      })) << "round " << round << " left without a button";
      s = State();
      ASSERT_EQ(s.errors, 0) << "round " << round;
      if (s.rounds > round) break;
      const int order[] = {ID_SPLIT, ID_INSURANCE, ID_DOUBLE, ID_HIT, ID_STAY};
      int id = 0;
      for (int k = 0; k < 5 && !id; ++k)
        if (s.enabled & ButtonOf(order[(turn + k) % 5])) id = order[(turn + k) % 5];
      ++turn;
      ASSERT_NE(id, 0);
      seen |= ButtonOf(id);
      Press(id);
    }
    s = State();
    EXPECT_EQ(ClientCents(s), ServerCents()) << "round " << round;
    EXPECT_TRUE(s.exitEnabled && s.buyEnabled);
  }
  EXPECT_NE(seen, 0u);
  EXPECT_GT(game->ledger().Movements(account, 100).size(), 5u);  // the bets and payouts were booked
  EXPECT_EQ(frame.closeRequests, 0);
}

// Every round step against every fault of the server's: the table ends as the rules say for
// what the client got back, and no chips are lost or invented on the way.
using fwtest::Ends;
using fwtest::FaultCase;

struct StepCase {
  const char* name;
  int button;  // 0 the deal
};
const StepCase kSteps[] = {{"Deal", 0},         {"Hit", ID_HIT},     {"Stay", ID_STAY},
                           {"Double", ID_DOUBLE}, {"Split", ID_SPLIT}, {"Insure", ID_INSURANCE}};

// The client waits 4 s for a silent server.
const std::vector<FaultCase> kFaults = fwtest::FaultCases(9000, 500);

void PrintTo(const StepCase& c, std::ostream* os) { *os << c.name; }

class OmbrelStepFault : public OmbrelServer,
                        public ::testing::WithParamInterface<std::tuple<StepCase, FaultCase>> {
 protected:
  const StepCase& Step() const { return std::get<0>(GetParam()); }
  const FaultCase& Kind() const { return std::get<1>(GetParam()); }
  long StallTimeoutMs() const override { return 4000; }
  // The deal is the first "black" request, the step under test the second.
  std::vector<std::string> FaultSpecs() const override {
    return fwtest::FaultSpecs(Kind(), "black", Step().button ? 2 : 1);
  }
  // A pair of eights against an ace: every action is open after the deal.
  std::vector<int> TestShoe() const override { return {8, 14, 34, 7, 3, 10, 9, 5, 10, 6, 7, 23}; }
  // Until the step is over; the worker's retry question is declined.
  void WaitForTheStep() {
    ASSERT_TRUE(PumpUntil([&] {
      if (HWND box = ::FindWindow(nullptr, "Error")) ::PostMessage(box, WM_CLOSE, 0, 0);
      OmbrelState t = State();
      return !t.stepRunning && (t.errors > 0 || t.rounds > 0 || (t.enabled & kPlayButtons));
    }));
  }
};

TEST_P(OmbrelStepFault, EndsAsTheRulesSayWithTheBooksEqual) {
  site.SendMessage(WM_GAME_START, kGameStartGuard, LPARAM(&process->block));
  ASSERT_EQ(ClientCents(State()), 20000);
  const int loginsBefore = logins;
  ASSERT_EQ(site.SendMessage(fwtest::kProbeBet, 10, 0), 1);
  ASSERT_TRUE(PumpUntil([&] { return State().enabled & kDeal; }));
  CString stale("not-a-session");
  long long serverBefore = ServerCents();
  if (Kind().kind.empty() && !Step().button) network->SetConnID(&stale);
  Press(ID_DEAL);
  if (Step().button) {
    WaitForTheStep();
    OmbrelState s = State();
    ASSERT_EQ(s.errors, 0);
    ASSERT_TRUE(s.enabled & ButtonOf(Step().button)) << s.enabled;
    serverBefore = ServerCents();
    if (Kind().kind.empty()) network->SetConnID(&stale);
    Press(Step().button);  // insurance: the box's question is answered Yes
  }
  WaitForTheStep();
  OmbrelState s = State();

  switch (Kind().ends) {
    case Ends::LogInAgain:
      EXPECT_EQ(s.errors, 1);
      EXPECT_EQ(logins, loginsBefore + 1);
      EXPECT_EQ(s.fieldTotal, 0);
      EXPECT_EQ(s.enabled, 0u);
      EXPECT_EQ(s.player.hands[0].size(), 0u);
      EXPECT_EQ(s.dealer.size(), 0u);
      EXPECT_TRUE(s.buyEnabled && s.exitEnabled);
      EXPECT_TRUE(s.cashoutEnabled) << "the balance is in the rack again";
      EXPECT_EQ(s.lastText, 10000u);
      EXPECT_EQ(ClientCents(s), ServerCents());
      EXPECT_EQ(frame.closeRequests, 0);
      // The table is open again: a bet brings Deal back.
      ASSERT_EQ(site.SendMessage(fwtest::kProbeBet, 10, 0), 1);
      EXPECT_TRUE(PumpUntil([&] { return State().enabled & kDeal; }, 5000));
      break;
    case Ends::GoesOn:
      EXPECT_EQ(s.errors, 0);
      EXPECT_EQ(logins, loginsBefore);
      // Played out by standing on every hand.
      while (State().rounds == 0) {
        ASSERT_TRUE(State().enabled & kStay) << State().enabled;
        Press(ID_STAY);
        WaitForTheStep();
        ASSERT_EQ(State().errors, 0);
      }
      EXPECT_EQ(ClientCents(State()), ServerCents());
      EXPECT_EQ(frame.closeRequests, 0);
      break;
    case Ends::Closes:
      EXPECT_EQ(s.errors, 1);
      EXPECT_EQ(frame.closeRequests, 1);
      EXPECT_EQ(ServerCents(), serverBefore);  // the refused step moved no money
      break;
  }
}

INSTANTIATE_TEST_SUITE_P(Steps, OmbrelStepFault, ::testing::Combine(::testing::ValuesIn(kSteps), ::testing::ValuesIn(kFaults)),
                         [](const ::testing::TestParamInfo<OmbrelStepFault::ParamType>& info) {
                           return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param).name;
                         });

// The server refuses the step (its session is not the player's): the message, then the game
// closes; the server took nothing.
TEST_F(OmbrelServer, ARefusedDealClosesTheGame) {
  site.SendMessage(WM_GAME_START, kGameStartGuard, LPARAM(&process->block));
  ASSERT_EQ(ClientCents(State()), 20000);
  CString stale("not-a-session");
  network->SetConnID(&stale);
  ASSERT_EQ(site.SendMessage(fwtest::kProbeBet, 10, 0), 1);
  ASSERT_TRUE(PumpUntil([&] { return State().enabled & kDeal; }));
  Press(ID_DEAL);
  ASSERT_TRUE(PumpUntil([&] { return State().errors > 0; }));
  EXPECT_FALSE(State().stepRunning);
  EXPECT_EQ(frame.closeRequests, 1);
  EXPECT_EQ(ServerCents(), 20000);
}

// A stacked shoe: insurance, a split, a hit and stays in one round, a double in the next.
class OmbrelStackedShoe : public OmbrelServer {
 protected:
  std::vector<int> TestShoe() const override {
    // Cards go player, dealer, player, dealer, then as drawn.
    return {8, 14, 34, 7, /*split*/ 3, 10, /*hit*/ 9, /*next round*/ 5, 10, 6, 7, /*double*/ 23};
  }
  void WaitForButtons(int round) {
    ASSERT_TRUE(PumpUntil([&] {
      OmbrelState t = State();
      return t.rounds > round || t.errors > 0 || (!t.stepRunning && (t.enabled & kPlayButtons));
    }));
    ASSERT_EQ(State().errors, 0);
  }
};

TEST_F(OmbrelStackedShoe, EveryActionThroughTheServer) {
  site.SendMessage(WM_GAME_START, kGameStartGuard, LPARAM(&process->block));
  ASSERT_EQ(ClientCents(State()), 20000);
  ASSERT_EQ(site.SendMessage(fwtest::kProbeBet, 10, 0), 1);
  ASSERT_TRUE(PumpUntil([&] { return State().enabled & kDeal; }));
  Press(ID_DEAL);
  WaitForButtons(0);
  OmbrelState s = State();
  EXPECT_EQ(s.enabled, unsigned(kHit | kStay | kDouble | kSplit | kInsurance));
  EXPECT_EQ(s.dealer, (Cards{14, 0}));
  Press(ID_INSURANCE);  // the box's question is answered Yes
  WaitForButtons(0);
  EXPECT_EQ(State().fieldTotal, 15);
  EXPECT_EQ(ServerCents(), 20000 - 1500);
  Press(ID_SPLIT);
  WaitForButtons(0);
  s = State();
  ASSERT_EQ(s.player.Count(), 2);
  EXPECT_EQ(s.player.hands[0], (Cards{8, 3}));
  EXPECT_EQ(s.player.hands[1], (Cards{34, 10}));
  EXPECT_EQ(s.fieldTotal, 25);
  // The real-money table: the balance in the money display, the insurance on the spot.
  {
    MSG msg;
    while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessage(&msg);
    ::UpdateWindow(site.m_hWnd);
    const fs::path shots = fs::path(OMBREL_INSTALL).parent_path() / "test-shots";
    fs::create_directories(shots);
    EXPECT_TRUE(platform::screen::WriteScreenshot((shots / "ombrel-real-split.png").string()));
  }
  Press(ID_HIT);
  WaitForButtons(0);
  EXPECT_EQ(State().player.hands[0], (Cards{8, 3, 9}));
  Press(ID_STAY);
  WaitForButtons(0);
  EXPECT_EQ(State().player.current, 1);
  Press(ID_STAY);  // the dealer stands on a soft 18: 20 wins, 18 pushes, the insurance is lost
  ASSERT_TRUE(PumpUntil([&] { return State().rounds == 1; }));
  s = State();
  EXPECT_EQ(s.lastPayout, 30);
  EXPECT_EQ(ServerCents(), 20500);
  EXPECT_EQ(ClientCents(s), ServerCents());

  ASSERT_EQ(site.SendMessage(fwtest::kProbeBet, 10, 0), 1);
  ASSERT_TRUE(PumpUntil([&] { return State().enabled & kDeal; }));
  Press(ID_DEAL);
  WaitForButtons(1);
  Press(ID_DOUBLE);  // 5 and 6 take a ten against 17
  ASSERT_TRUE(PumpUntil([&] { return State().rounds == 2; }));
  s = State();
  EXPECT_EQ(s.lastStaked, 20);
  EXPECT_EQ(s.lastPayout, 40);
  EXPECT_EQ(ServerCents(), 22500);
  EXPECT_EQ(ClientCents(s), ServerCents());
  EXPECT_EQ(frame.closeRequests, 0);
}

// Naturals on an odd bet pay half dollars: the cents are in the money display with the chips,
// and two of them make a dollar chip.
class OmbrelOddNaturals : public OmbrelServer {
 protected:
  // Ace and king against 5 and 7, twice.
  std::vector<int> TestShoe() const override { return {1, 5, 13, 7, 14, 6, 26, 8}; }
};

TEST_F(OmbrelOddNaturals, TheHalfDollarsShowInTheMoneyDisplay) {
  site.SendMessage(WM_GAME_START, kGameStartGuard, LPARAM(&process->block));
  ASSERT_EQ(ClientCents(State()), 20000);
  EXPECT_EQ(State().moneyText, "200");
  struct Expect {
    long long server;
    int cents;
    const char* shown;
  };
  const Expect expect[] = {{22250, 50, "222.50"}, {24500, 0, "245"}};
  for (int round = 0; round < 2; ++round) {
    const int informsBefore = informs;
    ASSERT_EQ(site.SendMessage(fwtest::kProbeBet, 15, 0), 1);
    ASSERT_TRUE(PumpUntil([&] { return State().enabled & kDeal; }));
    Press(ID_DEAL);
    ASSERT_TRUE(PumpUntil([&] { return State().rounds > round || State().errors > 0; }));
    OmbrelState s = State();
    ASSERT_EQ(s.errors, 0);
    EXPECT_EQ(ServerCents(), expect[round].server) << "round " << round;
    EXPECT_EQ(ClientCents(s), ServerCents()) << "round " << round;
    EXPECT_EQ(s.moneyCents, expect[round].cents) << "round " << round;
    EXPECT_EQ(s.moneyText, expect[round].shown) << "round " << round;
    EXPECT_EQ(informs, informsBefore + 1) << "the natural's cents are told";
  }
}
