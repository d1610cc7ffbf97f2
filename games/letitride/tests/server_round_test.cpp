// Real-money rounds of the Let It Ride control against casino-server in the process with a
// stacked deck: each decision, the side bet won and lost, the rack equal to the server's
// balance after every round; and a round left by a lost connection restored at the log-in.
#include "games/letitride/tests/RideFixture.h"

#include <cstdlib>
#include <tuple>

#include "games/framework/testing/FaultCases.h"
#include "games/poker/PokerHand.h"
#include "outside/identity/CIDObj.h"
#include "outside/server/src/Server.h"
#include "services/ClientNetwork.h"
#include "services/ClientSettings.h"
#include "services/Reply.h"

using namespace casino::framework;
using namespace casino::letitride;
using casino::poker::PokerCard;

namespace {

// Three hands in order: a pair of tens (1 to 1), nothing, a straight (5 to 1, the side bet's bonus).
const std::vector<int> kDeck = {
    PokerCard(8, 0),  PokerCard(8, 1),  PokerCard(2, 0),  PokerCard(3, 2),  PokerCard(5, 3),
    PokerCard(0, 0),  PokerCard(4, 1),  PokerCard(7, 2),  PokerCard(9, 3),  PokerCard(11, 0),
    PokerCard(3, 0),  PokerCard(4, 1),  PokerCard(5, 2),  PokerCard(6, 3),  PokerCard(7, 0),
};

class RideServer : public RideFixture {
 protected:
  const char* Root() const override { return "SOFTWARE\\Lantern Gaming Ltd\\Silver Lantern Casino"; }
  void StartServer() override {
    fwtest::GameServer::Options o;
    o.identity = std::string(RIDE_INSTALL) + "/identity.dat";
    o.testDeck = kDeck;
    o.testGame = false;
    o.faults = faults;
    ASSERT_EQ(game.Start(o), "");
  }
  void BeforeControl() override {
    ASSERT_TRUE(process->identity->IsLoaded());
    network = process->network.get();
    std::string hand = game.Base() + "/hand";
    tavrin::Substitute(hand, process->identity->GetCryptMap(0));
    process->settings->SetSetting("Misc", "HAND", hand.c_str(), 1);
    ASSERT_EQ(network->EstablishConnection(), 0);
    network->SaveResponse();
    account = game.CreatePlayer("ann", "secret1", 20000);
    ASSERT_NE(account, 0);
    process->block.bEstablished = 1;
  }
  void Start() {
    AccountDialogs d;
    // As the log-in dialog sends it: the game's letter names the table logging in.
    d.login = [net = network, this](int* cents, CString* user, CString*, int*, const char* letter, int) {
      ++logins;
      const std::string q = std::string("open&sUsername=ann&cPwd=secret1&i") + letter + "type=-1";
      if (net->DoQuery(q.c_str(), 0) != 1) return 0;
      int ok = 0, dollars = 0;
      CString conn;
      if (!net->GetVariable("iOk", &ok) || ok != 1 || !net->GetVariable("sConn", &conn)) return 0;
      net->GetVariable("iAmount", &dollars);
      net->SetConnID(&conn);
      *cents = dollars * 100;
      *user = "ann";
      return 1;
    };
    d.establish = [net = network] {
      if (net->EstablishConnection() != 0) return 2;
      net->SaveResponse();
      return 1;
    };
    d.message = [](const CString&, const CString&, UINT flags) { return (flags & MB_YESNO) ? IDYES : IDOK; };
    site.SendMessage(fwtest::kProbeSetDialogs, 0, LPARAM(&d));
    site.SendMessage(WM_GAME_START, kGameStartGuard, LPARAM(&process->block));
  }
  long long ServerCents() { return game.Cents(account); }
  static long long RackCents(const RideState& s) {
    return 100LL * (s.chips.ones + 5 * s.chips.fives + 10 * s.chips.tens);
  }

  std::vector<std::string> faults;
  int logins = 0;
  fwtest::GameServer game;
  long long account = 0;
  CClientNetwork* network = nullptr;
};

struct MoneyCase {
  int first, second;
  bool side;
};
const MoneyCase kMoneyRounds[] = {
    {ID_LETITRIDE, ID_LETITRIDE, true},  // a pair of tens: the side bet lost
    {ID_BETBACK, ID_BETBACK, false},     // nothing: bet 3 lost
    {ID_BETBACK, ID_LETITRIDE, true},    // a straight: the side bet's bonus
};

}  // namespace

TEST_F(RideServer, RoundsWithEachDecisionKeepTheRackEqualToTheServer) {
  Start();
  RideState s = State();
  ASSERT_EQ(RackCents(s), 20000);
  EXPECT_GT(s.jackpot, 0);
  EXPECT_EQ(s.lightShown, 3);  // the log-in cleared the field: the light over the side bet is back
  // The settled table is seen during the settlement's wait, from a timer.
  bool shotWin = false;
  frame.onTimer = [&] {
    if (!shotWin && State().lastText == kTextWin) {
      shotWin = true;
      Shot("ride-control-settled.png");
    }
  };
  ::SetTimer(frame.m_hWnd, 1, 50, nullptr);
  int round = 0;
  for (const MoneyCase& c : kMoneyRounds) {
    SCOPED_TRACE(round);
    for (int spot = 0; spot < 3; ++spot) ASSERT_TRUE(Bet(spot, 5));
    if (c.side) ASSERT_TRUE(Bet(kSideBetSpot, 1));
    ASSERT_TRUE(fwtest::PumpUntil([&] { return State().deal; }));
    Press(ID_DEAL);
    ASSERT_TRUE(UntilDecision(round));
    s = State();
    ASSERT_EQ(s.errors, 0);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(s.cards[i], kDeck[size_t(5 * round + i)]);
    Press(c.first);
    ASSERT_TRUE(UntilDecision(round));
    EXPECT_EQ(State().cards[3], kDeck[size_t(5 * round + 3)]);
    if (round == 2) Shot("ride-control-second-decision.png");
    Press(c.second);
    ASSERT_TRUE(UntilSettled(round));
    s = State();
    ASSERT_EQ(s.errors, 0);
    EXPECT_EQ(s.cards[4], kDeck[size_t(5 * round + 4)]);
    EXPECT_EQ(RackCents(s), ServerCents());
    if (round == 2) EXPECT_GT(s.lastReturn, 2 * 5 * 6);  // a straight pays 5 to 1 on the two bets, and the bonus
    ++round;
  }
  ::KillTimer(frame.m_hWnd, 1);
  frame.onTimer = nullptr;
  EXPECT_TRUE(shotWin);
  // A cash-out clears the field too; the light stays on for the next side bet.
  AccountDialogs d;
  d.cashout = [net = network](double, CString*) {
    const std::string q = "cashout&iStage=0&sUsername=ann&iAmount=10.00&sConn=" + net->GetConnID()->str();
    int ok = 0;
    return net->DoQuery(q.c_str(), 0) == 1 && net->GetVariable("iOk", &ok) && ok == 1 ? 1 : 0;
  };
  d.message = [](const CString&, const CString&, UINT) { return IDOK; };
  site.SendMessage(fwtest::kProbeSetDialogs, 0, LPARAM(&d));
  const long long before = ServerCents();
  site.SendMessage(WM_COMMAND, MAKEWPARAM(ID_TOOLBAR_CASHOUT, 1), 0);
  s = State();
  EXPECT_EQ(ServerCents(), before - 1000);
  EXPECT_EQ(RackCents(s), ServerCents());
  EXPECT_EQ(s.lightShown, 3);
  EXPECT_EQ(frame.closeRequests, 0);
}

// The table closed after the first decision, its round left with the server: opened again,
// the log-in lays the round out as it was and the player finishes it.
TEST_F(RideServer, ARoundLeftUnfinishedIsRestoredAtTheLogIn) {
  Start();
  for (int spot = 0; spot < 3; ++spot) ASSERT_TRUE(Bet(spot, 10));
  ASSERT_TRUE(Bet(kSideBetSpot, 1));
  ASSERT_TRUE(fwtest::PumpUntil([&] { return State().deal; }));
  Press(ID_DEAL);
  ASSERT_TRUE(UntilDecision(0));
  Press(ID_BETBACK);
  ASSERT_TRUE(UntilDecision(0));
  const long long server = ServerCents();
  site.DestroyWindow();
  fwtest::Pump(50);
  if (site.m_hWnd) site.Detach();
  Open();
  Start();
  RideState s = State();
  EXPECT_EQ(s.restored, 1);
  EXPECT_EQ(s.stage, 2);
  EXPECT_EQ(s.spots[0], 0);
  EXPECT_EQ(s.spots[1], 10);
  EXPECT_EQ(s.spots[2], 10);
  EXPECT_EQ(s.light, 4);
  EXPECT_EQ(s.communityUp[1], kDeck[3]);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(s.cards[i], kDeck[size_t(i)]);
  EXPECT_TRUE(s.ride && s.betBack && !s.deal && !s.exitEnabled);
  EXPECT_EQ(RackCents(s), server);
  Press(ID_LETITRIDE);
  ASSERT_TRUE(UntilSettled(0));
  s = State();
  EXPECT_EQ(s.errors, 0);
  EXPECT_EQ(s.cards[4], kDeck[4]);
  EXPECT_EQ(RackCents(s), ServerCents());
}

// The connection lost at the first decision: the table is reset and logs in again with the
// rack as the server keeps it (the round's bets held there); opened again, the table gets the
// round back and finishes it with the books equal.
class RideLostConnection : public RideServer {
 protected:
  RideLostConnection() { faults = {"drop@ride#2"}; }
};

TEST_F(RideLostConnection, TheRoundComesBackAtTheNextLogIn) {
  Start();
  for (int spot = 0; spot < 3; ++spot) ASSERT_TRUE(Bet(spot, 5));
  ASSERT_TRUE(fwtest::PumpUntil([&] { return State().deal; }));
  Press(ID_DEAL);
  ASSERT_TRUE(UntilDecision(0));
  Press(ID_LETITRIDE);
  ASSERT_TRUE(fwtest::PumpUntil([&] { return State().errors > 0 && !State().stepRunning; }));
  RideState s = State();
  EXPECT_EQ(s.stage, 0);
  EXPECT_EQ(s.restored, 0);
  for (int a : s.spots) EXPECT_EQ(a, 0);
  EXPECT_EQ(RackCents(s), ServerCents());
  EXPECT_EQ(frame.closeRequests, 0);

  site.DestroyWindow();
  fwtest::Pump(50);
  if (site.m_hWnd) site.Detach();
  Open();
  Start();
  s = State();
  ASSERT_EQ(s.restored, 1);
  EXPECT_TRUE(s.stage == 1 || s.stage == 2) << s.stage;
  EXPECT_EQ(s.spots[2], 5);
  EXPECT_EQ(RackCents(s), ServerCents());
  for (int step = 0; step < 2 && State().rounds == 0; ++step) {
    ASSERT_TRUE(UntilDecision(0));
    if (State().rounds) break;
    Press(ID_LETITRIDE);
  }
  ASSERT_TRUE(UntilSettled(0));
  s = State();
  EXPECT_EQ(s.errors, 0);
  EXPECT_EQ(s.cards[4], kDeck[4]);
  EXPECT_EQ(RackCents(s), ServerCents());
}

// Each step of a round against every fault of the server's: the table ends as the rules say
// for what the client got back, and its rack equals the server's balance.
namespace {

using fwtest::Ends;
using fwtest::FaultCase;

struct StepCase {
  const char* name;
  int nth;  // the round's nth "ride" request: the deal, bet 1 back, let bet 2 ride
};
const StepCase kSteps[] = {{"Deal", 1}, {"FirstDecisionBetBack", 2}, {"SecondDecisionLetItRide", 3}};
void PrintTo(const StepCase& c, std::ostream* os) { *os << c.name; }

// The client waits 4 s for a silent server.
const std::vector<FaultCase> kFaults = fwtest::FaultCases(9000, 500);

class RideStepFault : public RideServer, public ::testing::WithParamInterface<std::tuple<StepCase, FaultCase>> {
 protected:
  RideStepFault() { faults = fwtest::FaultSpecs(Kind(), "ride", Step().nth); }
  const StepCase& Step() const { return std::get<0>(GetParam()); }
  const FaultCase& Kind() const { return std::get<1>(GetParam()); }
  void StartServer() override {
    setenv("CASINO_NET_STALL_TIMEOUT_MS", "4000", 1);
    RideServer::StartServer();
  }
  // Until the step is over; the worker's question whether to try again is declined.
  bool WaitForTheStep() {
    return fwtest::PumpUntil([&] {
      if (HWND box = ::FindWindow(nullptr, "Error")) ::PostMessage(box, WM_CLOSE, 0, 0);
      RideState t = State();
      return !t.stepRunning && (t.errors > 0 || t.rounds > 0 || (t.ride && t.betBack));
    });
  }
};

}  // namespace

TEST_P(RideStepFault, EndsAsTheRulesSayWithTheBooksEqual) {
  Start();
  ASSERT_EQ(RackCents(State()), 20000);
  const int loginsBefore = logins;
  for (int spot = 0; spot < 3; ++spot) ASSERT_TRUE(Bet(spot, 10));
  ASSERT_TRUE(Bet(kSideBetSpot, 1));
  ASSERT_TRUE(fwtest::PumpUntil([&] { return State().deal; }));
  CString stale("not-a-session");
  long long serverBefore = 0;
  const int presses[3] = {ID_DEAL, ID_BETBACK, ID_LETITRIDE};
  // The steps before the one under test are answered as usual.
  for (int i = 0; i < Step().nth; ++i) {
    if (i == Step().nth - 1) {
      serverBefore = ServerCents();
      if (Kind().kind.empty()) network->SetConnID(&stale);
    }
    Press(presses[i]);
    ASSERT_TRUE(WaitForTheStep());
    if (i < Step().nth - 1) ASSERT_EQ(State().errors, 0) << "step " << i + 1;
  }
  RideState s = State();
  switch (Kind().ends) {
    case Ends::LogInAgain:
      EXPECT_EQ(s.errors, 1);
      EXPECT_EQ(logins, loginsBefore + 1);
      EXPECT_EQ(s.stage, 0);
      for (int a : s.spots) EXPECT_EQ(a, 0);
      EXPECT_EQ(s.community + s.player, 0);
      EXPECT_EQ(s.light, 3);
      EXPECT_TRUE(s.buyEnabled && s.exitEnabled && s.fieldEnabled);
      EXPECT_FALSE(s.deal || s.ride || s.betBack);
      EXPECT_EQ(s.lastText, 10000u);
      // What the server played stays played: the rack is the balance it keeps.
      EXPECT_EQ(RackCents(s), ServerCents());
      EXPECT_EQ(frame.closeRequests, 0);
      // The table is open again: a bet brings Deal back.
      ASSERT_TRUE(Bet(0, 10));
      EXPECT_TRUE(fwtest::PumpUntil([&] { return State().deal; }, 5000));
      break;
    case Ends::GoesOn:
      EXPECT_EQ(s.errors, 0);
      EXPECT_EQ(logins, loginsBefore);
      // Played out by letting what is left ride.
      while (State().rounds == 0) {
        ASSERT_TRUE(State().ride) << State().stage;
        Press(ID_LETITRIDE);
        ASSERT_TRUE(WaitForTheStep());
        ASSERT_EQ(State().errors, 0);
      }
      EXPECT_EQ(RackCents(State()), ServerCents());
      EXPECT_EQ(frame.closeRequests, 0);
      break;
    case Ends::Closes:
      EXPECT_EQ(s.errors, 1);
      EXPECT_EQ(frame.closeRequests, 1);
      EXPECT_EQ(ServerCents(), serverBefore) << "the refused step moved no money";
      break;
  }
}

INSTANTIATE_TEST_SUITE_P(Steps, RideStepFault, ::testing::Combine(::testing::ValuesIn(kSteps), ::testing::ValuesIn(kFaults)),
                         [](const ::testing::TestParamInfo<RideStepFault::ParamType>& info) {
                           return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param).name;
                         });
