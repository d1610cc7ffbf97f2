// The Caribbean stud control opened by ProgID in a stand-in of the floor's frame on the headless
// screen: free rounds dealt and settled by the table itself, then real rounds through the
// network client against casino-server in the process with a stacked deck (the table's money
// and jackpot equal to the server's after each), and every step against the server's faults.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <string>

#include "games/caribbeanstud/KastrelCtrl.h"
#include "games/caribbeanstud/StudIds.h"
#include "games/caribbeanstud/StudRound.h"
#include "games/caribbeanstud/StudRules.h"
#include "games/caribbeanstud/tests/KastrelProbe.h"
#include "games/framework/testing/FaultCases.h"
#include "games/framework/testing/TestKit.h"
#include "games/framework/tests/ServerLogin.h"
#include "games/poker/PokerHand.h"
#include "outside/identity/CIDObj.h"
#include "outside/server/src/Jackpot.h"
#include "outside/server/src/Ledger.h"
#include "platform/com/Control.h"
#include "platform/screen/Screen.h"
#include "services/ClientNetwork.h"
#include "services/ClientSettings.h"
#include "services/DibBitmapButton.h"
#include "services/Reply.h"

namespace fs = std::filesystem;
using namespace casino::framework;
using namespace casino::stud;
using casino::poker::PokerCard;
using fwtest::PumpUntil;

namespace {

const char* const kRoot = "SOFTWARE\\Lantern Gaming Ltd\\Silver Lantern Casino";

class StudTableTest : public ::testing::Test {
 protected:
  virtual bool WithServer() const { return false; }
  virtual std::vector<std::string> FaultSpecs() const { return {}; }
  virtual std::vector<int> TestDeck() const { return {}; }
  virtual long StallTimeoutMs() const { return 0; }

  void SetUp() override {
    if (long ms = StallTimeoutMs()) setenv("CASINO_NET_STALL_TIMEOUT_MS", std::to_string(ms).c_str(), 1);
    ASSERT_EQ(::chdir(KASTREL_INSTALL), 0);  // the pictures are found from the installation folder
    AccountDialogs d;
    d.message = [this](const CString& text, const CString&, UINT flags) {
      boxes.push_back(text.str());
      if (flags & MB_OKCANCEL) {
        ++questions;
        if (!answers.empty()) {
          const int a = answers.front();
          answers.pop_front();
          return a;
        }
      }
      if ((flags & MB_ICONEXCLAMATION) == MB_ICONEXCLAMATION && !(flags & MB_OKCANCEL)) ++warnings;
      return IDOK;
    };
    if (WithServer()) {
      fwtest::GameServer::Options o;
      o.identity = std::string(KASTREL_INSTALL) + "/identity.dat";
      o.faults = FaultSpecs();
      o.testDeck = TestDeck();
      o.testGame = false;
      ASSERT_EQ(fwtest::ConnectToServer(o, kRoot, game, process, &account, d, &logins), "");
      network = process->network.get();
    } else {
      process = std::make_unique<fwtest::ClientProcess>();
      process->block.bEstablished = 0;
      d.establish = [] { return 2; };  // not connected: free chips only
    }
    ASSERT_TRUE(fwtest::OpenControlModule(KASTREL_PROBE));
    ASSERT_TRUE(frame.CreateHost());
    ASSERT_TRUE(platform::com::CreateControl(site, kKastrelProgId, nullptr, WS_VISIBLE, RECT{0, 0, 800, 600}, &frame, 1));
    site.SendMessage(fwtest::kProbeSetDialogs, 0, LPARAM(&d));
    // The showdown is seen during its waits, from a timer; a key then cuts each wait short, as
    // a player's key does.
    frame.onTimer = [this] {
      KastrelState t = State();
      const bool showdown = !t.play && !t.fold && !t.stepRunning && t.hands[0] == 5 && t.dealerShown[0] != 0;
      if (!showdown) return;
      if (seen == t.rounds) {
        ++seen;
        if (onShowdown) onShowdown(t);
      }
      if (onShowdownTick) onShowdownTick(t);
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

  KastrelState State() {
    KastrelState s;
    site.SendMessage(fwtest::kProbeGame, 0, LPARAM(&s));
    return s;
  }
  void Start() { site.SendMessage(WM_GAME_START, kGameStartGuard, LPARAM(&process->block)); }
  bool Bet(int ante, int side) {
    if (site.SendMessage(kastreltest::kProbeSpotBet, kAnteSpot, LPARAM(ante)) != 1) return false;
    if (side && site.SendMessage(kastreltest::kProbeSpotBet, kSideBetSpot, LPARAM(side)) != 1) return false;
    return PumpUntil([&] { return State().deal; }, 20000);
  }
  void Press(int id) { site.SendMessage(WM_COMMAND, MAKEWPARAM(id, DBN_CLICK), 0); }
  // A click on a spot's chips picks them up; let go over the rack, they are back there.
  void PickUp(int x, int y) {
    site.SendMessage(kastreltest::kProbeFieldClick, WPARAM(x), LPARAM(y));
    fwtest::Pump(200);
    site.SendMessage(kastreltest::kProbeDropInRack, 0, 0);
  }
  // Deal pressed: the cards are up and the player decides (or the round went wrong).
  bool Deal() {
    const int errors = State().errors;
    Press(ID_DEAL);
    return PumpUntil([&] {
      KastrelState t = State();
      return (t.play && t.fold && t.playerShown[0] != 0) || t.errors > errors || frame.closeRequests > 0;
    });
  }
  // Play or Fold pressed: the round is over and the table open again (or it went wrong).
  bool Decide(int id) {
    const KastrelState before = State();
    Press(id);
    return PumpUntil([&] {
      KastrelState t = State();
      return ((t.rounds > before.rounds || t.errors > before.errors) && !t.stepRunning && t.fieldEnabled) ||
             frame.closeRequests > 0;
    });
  }
  void Shot(const std::string& name) {
    ::UpdateWindow(site.m_hWnd);
    fs::create_directories(KASTREL_SHOTS);
    EXPECT_TRUE(platform::screen::WriteScreenshot(std::string(KASTREL_SHOTS) + "/" + name));
  }
  static long long RackCents(const KastrelState& s) {
    return 100LL * (s.chips.ones + 5 * s.chips.fives + 10 * s.chips.tens);
  }
  // The table after a round: emptied and open for the next ante.
  static void ExpectTableOpen(const KastrelState& s) {
    EXPECT_EQ(s.spots[0] | s.spots[1] | s.spots[2], 0);
    EXPECT_EQ(s.hands[0] + s.hands[1], 0);
    EXPECT_TRUE(s.spotOpen[kAnteSpot] && !s.spotOpen[kPlaySpot] && s.spotOpen[kSideBetSpot]);
    EXPECT_EQ(s.light, 0);
    EXPECT_EQ(s.lastText, casino::stud::kTextTableOpen);
    EXPECT_FALSE(s.deal || s.play || s.fold);
    EXPECT_TRUE(s.buyEnabled && s.exitEnabled && s.fieldEnabled && s.chipsEnabled);
  }
  // The sounds a played round calls, by the hands' codes.
  static std::string Calls(int dealer, int player) {
    if (!Qualifies(dealer)) return "289 ";
    return "301 " + std::to_string(290 + (player < 0 ? 0 : player)) + " 300 " + std::to_string(290 + dealer) + " ";
  }

  int questions = 0, warnings = 0, logins = 0, seen = 0;
  std::deque<int> answers;
  std::vector<std::string> boxes;
  std::function<void(const KastrelState&)> onShowdown, onShowdownTick;
  std::unique_ptr<fwtest::GameServer> game;
  long long account = 0;
  std::unique_ptr<fwtest::ClientProcess> process;
  CClientNetwork* network = nullptr;
  fwtest::TableHost frame;
  CWnd site;
};

TEST_F(StudTableTest, FreeRoundsFollowTheRulesAndPayTheRack) {
  Start();
  KastrelState s = State();
  ASSERT_EQ(s.chips.free, 10);
  EXPECT_EQ(s.jackpot, 1415926);
  EXPECT_EQ(s.lastText, casino::stud::kTextTableOpen);
  EXPECT_TRUE(s.spotOpen[kAnteSpot] && !s.spotOpen[kPlaySpot] && s.spotOpen[kSideBetSpot]);

  // An ante of 5 of the 10 free chips leaves 5: the play bet of 10 could not be paid.
  ASSERT_TRUE(Bet(-5, 0));
  Press(ID_DEAL);
  fwtest::Pump(300);
  s = State();
  EXPECT_EQ(warnings, 1);
  EXPECT_EQ(s.hands[0] + s.hands[1], 0) << "nothing is dealt";
  EXPECT_TRUE(s.deal);
  // The ante taken back: the table is open again for either kind of chips.
  PickUp(58, 81);
  ASSERT_TRUE(PumpUntil([&] { return State().chips.free == 10; }, 20000));
  s = State();
  EXPECT_FALSE(s.deal);
  EXPECT_EQ(s.playMode, kPlayNone);
  EXPECT_EQ(s.lastText, casino::stud::kTextTableOpen);

  // A $5 chip is no side bet; the one-dollar chip is, and lights the lamp.
  EXPECT_EQ(site.SendMessage(kastreltest::kProbeSpotBet, kSideBetSpot, -5), 0);
  EXPECT_EQ(State().lastText, kTextSideBetChip);

  struct Round {
    int ante, side;
    int decision;  // ID_PLAY or ID_FOLD
    bool bySpace;  // the last ante and side bet laid again by Space
    std::deque<int> answers;  // to the play question
  } rounds[] = {
      {-3, -1, ID_PLAY, false, {IDCANCEL, IDOK}},  // asked; Cancel leaves the round waiting
      {-3, 0, ID_PLAY, false, {}},                 // not asked again
      {-3, -1, ID_FOLD, false, {}},
      {-3, -1, ID_PLAY, true, {}},
      {-2, 0, ID_FOLD, false, {}},
  };
  bool shotDealt = false, shotSettled = false;
  onShowdown = [&](const KastrelState& t) {
    if (!shotSettled && t.stage == kStageDeal && t.lastText != 0) {
      shotSettled = true;
      Shot("kastrel-free-showdown.png");
    }
  };
  int n = 0;
  for (Round& r : rounds) {
    // Ten free chips before each round: enough for the largest ante, side bet and play bet.
    site.SendMessage(kastreltest::kProbeSetFree, 10, 0);
    s = State();
    const int freeBefore = s.chips.free;
    if (r.bySpace) {
      site.SendMessage(WM_KEYDOWN, VK_SPACE, 1);
      ASSERT_TRUE(PumpUntil([&] { return State().deal; }, 20000));
      s = State();
      EXPECT_EQ(s.spots[kAnteSpot], r.ante) << "round " << n;
      EXPECT_EQ(s.spots[kSideBetSpot], r.side) << "round " << n;
    } else {
      ASSERT_TRUE(Bet(r.ante, r.side)) << "round " << n;
    }
    if (r.side) EXPECT_EQ(State().light, 1) << "round " << n;
    ASSERT_TRUE(Deal()) << "round " << n;
    s = State();
    EXPECT_EQ(s.light, r.side ? 2 : 0) << "the side bet is taken into the round";
    EXPECT_TRUE(s.spotOpen[kPlaySpot] && !s.spotOpen[kAnteSpot] && !s.spotOpen[kSideBetSpot]);
    EXPECT_EQ(s.dealerShown[4], s.cards[9]) << "the dealer's fifth card is face up";
    for (int i = 0; i < 4; ++i) EXPECT_EQ(s.dealerShown[i], 0);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(s.playerShown[i], s.cards[i]);
    if (!shotDealt && r.side) {
      shotDealt = true;
      Shot("kastrel-free-dealt.png");
    }
    const KastrelState dealt = s;
    answers = r.answers;
    if (!r.answers.empty() && r.answers.front() == IDCANCEL) {
      Press(ID_PLAY);
      fwtest::Pump(200);
      s = State();
      EXPECT_TRUE(s.play && s.spots[kPlaySpot] == 0) << "Cancel leaves the round waiting";
    }
    const int asked = questions;
    ASSERT_TRUE(Decide(r.decision)) << "round " << n;
    s = State();
    ASSERT_EQ(s.errors, 0);
    EXPECT_EQ(questions - asked, n == 0 ? 1 : 0) << "round " << n;
    int dh = 0, ph = 0, award = 0;
    const int dealer = EvaluateStudHand(dealt.cards + 5, &dh), player = EvaluateStudHand(dealt.cards, &ph);
    const int stake = std::abs(r.ante) + std::abs(r.side);
    int expect = freeBefore - stake;
    if (r.decision == ID_FOLD) {
      EXPECT_EQ(s.folds, 1 + (n == 4));
    } else {
      const int payout = FreeGamePayout(dealer, &dh, player, &ph, JackpotShare(1415926, r.side), std::abs(r.ante), &award);
      expect += payout - 2 * std::abs(r.ante);
      EXPECT_EQ(s.codes[0], dealer);
      EXPECT_EQ(s.codes[1], player);
      EXPECT_EQ(s.sounds.rfind(Calls(dealer, player), 0), 0u) << "round " << n << ": " << s.sounds;
      const PlayEnding e = JudgePlay(r.ante, 2 * r.ante, -payout, -award, Qualifies(dealer));
      EXPECT_EQ(s.endingText, e.text) << "round " << n;
    }
    if (expect < 3) expect = 25;  // the free stack is refilled
    EXPECT_EQ(s.chips.free, expect) << "round " << n;
    EXPECT_EQ(s.rounds, n + 1);
    EXPECT_EQ(s.jackpot, 1415926) << "free rounds leave the jackpot";
    ExpectTableOpen(s);
    ++n;
  }
  EXPECT_TRUE(shotSettled);
}

// The play question is the one box a round asks; a hand-dropped play bet of the wrong size is
// refused; a fold gives a hand-dropped play bet back.
TEST_F(StudTableTest, APlayBetDroppedByHandMustBeTwiceTheAnteAndComesBackAtAFold) {
  Start();
  ASSERT_TRUE(Bet(-2, -1));
  ASSERT_TRUE(Deal());
  ASSERT_TRUE(State().chipsEnabled) << "the player may drop the play bet";
  ASSERT_EQ(State().light, 2);
  ASSERT_EQ(site.SendMessage(kastreltest::kProbeSpotBet, kPlaySpot, -3), 1);
  Press(ID_PLAY);
  fwtest::Pump(200);
  KastrelState s = State();
  EXPECT_EQ(questions, 0);
  EXPECT_EQ(warnings, 1) << "the play bet is twice the ante";
  EXPECT_TRUE(s.play);
  // Clicking the play bet takes it back and tells the control nothing: Play stays.
  const int rack = State().chips.free;
  PickUp(58, 138);
  ASSERT_TRUE(PumpUntil([&] { return State().chips.free == rack + 3; }, 20000));
  EXPECT_EQ(State().spots[kPlaySpot], 0);
  EXPECT_TRUE(State().play);
  EXPECT_EQ(State().light, 2) << "the side bet's lamp stays empty when the chips beside it are redrawn";
  // The ante is in the round: a click on it leaves it.
  site.SendMessage(kastreltest::kProbeFieldClick, 58, 81);
  fwtest::Pump(200);
  EXPECT_EQ(State().spots[kAnteSpot], -2);
  ASSERT_EQ(site.SendMessage(kastreltest::kProbeSpotBet, kPlaySpot, -4), 1);
  const int freeBefore = State().chips.free;
  ASSERT_TRUE(Decide(ID_FOLD));
  s = State();
  EXPECT_EQ(s.chips.free, freeBefore + 4) << "the play bet comes back, the ante and the side bet are lost";
  ExpectTableOpen(s);
}

// Real rounds from a stacked deck, ten cards a round: the dealer's five (the last face up), then
// the player's. Ante $10 of $200.
const std::vector<int> kDeck = {
    // 1: the dealer's pair of fives against the player's two pairs: the play bet wins 2 to 1.
    PokerCard(3, 0), PokerCard(3, 1), PokerCard(7, 2), PokerCard(9, 3), PokerCard(11, 0),
    PokerCard(10, 0), PokerCard(10, 1), PokerCard(2, 2), PokerCard(2, 3), PokerCard(5, 0),
    // 2: the dealer below ace and king; the player's flush wins the side bet's $50.
    PokerCard(0, 0), PokerCard(2, 1), PokerCard(4, 2), PokerCard(6, 3), PokerCard(9, 0),
    PokerCard(1, 2), PokerCard(5, 2), PokerCard(7, 2), PokerCard(10, 2), PokerCard(11, 2),
    // 3: folded.
    PokerCard(12, 3), PokerCard(11, 3), PokerCard(0, 1), PokerCard(1, 1), PokerCard(3, 0),
    PokerCard(5, 0), PokerCard(6, 1), PokerCard(7, 3), PokerCard(9, 2), PokerCard(0, 2),
    // 4: the player's flush loses to a full house, its side bet wins $50.
    PokerCard(7, 1), PokerCard(7, 2), PokerCard(7, 3), PokerCard(2, 1), PokerCard(2, 2),
    PokerCard(0, 0), PokerCard(3, 0), PokerCard(6, 0), PokerCard(8, 0), PokerCard(10, 0),
    // 5: the same hand on both sides: a push.
    PokerCard(6, 2), PokerCard(6, 3), PokerCard(11, 0), PokerCard(5, 1), PokerCard(1, 1),
    PokerCard(6, 0), PokerCard(6, 1), PokerCard(11, 2), PokerCard(5, 3), PokerCard(1, 0),
    // 6: a straight flush against aces: 50 to 1, and a tenth of the jackpot.
    PokerCard(12, 0), PokerCard(12, 1), PokerCard(0, 1), PokerCard(2, 0), PokerCard(4, 1),
    PokerCard(3, 3), PokerCard(4, 3), PokerCard(5, 3), PokerCard(6, 3), PokerCard(7, 3),
};

class StudServer : public StudTableTest {
 protected:
  bool WithServer() const override { return true; }
  std::vector<int> TestDeck() const override { return kDeck; }
  long long ServerCents() { return game->Cents(account); }
  // The jackpot as the server shows it: its ledger account, which the house keeps at the seed
  // at least from the first step that moves it.
  long long PotCents() { return std::max(game->Cents(casino::server::Ledger::kJackpot), casino::server::jackpot::kSeed); }
};

TEST_F(StudServer, RealRoundsKeepTheTablesMoneyAndJackpotEqualToTheServers) {
  Start();
  KastrelState s = State();
  ASSERT_EQ(RackCents(s), 20000);
  EXPECT_EQ(s.connected, 1);
  EXPECT_EQ(s.jackpot, PotCents()) << "the log-in shows the jackpot";
  answers = {IDOK};
  onShowdown = [&](const KastrelState& t) {
    if (t.rounds == 1) Shot("kastrel-real-award.png");
  };
  bool shotWon = false;
  onShowdownTick = [&](const KastrelState& t) {
    if (!shotWon && t.rounds == 0 && t.lastText == kTextWin) {
      shotWon = true;
      Shot("kastrel-real-won.png");
    }
  };
  struct Case {
    const char* name;
    bool side;
    int decision;
    int dealer, player;  // the hands' codes
    Ending ending;
    unsigned text;
    int playWin;
    int awardBoxes;  // after the round
    long long server;
  } cases[] = {
      {"a play that wins", false, ID_PLAY, 1, 2, Ending::Won, kTextWin, 40, 0, 25000},
      {"the dealer does not qualify, the side bet wins", true, ID_PLAY, -1, 5, Ending::Won, kTextWin, 0, 1, 30900},
      {"a fold", true, ID_FOLD, 0, 0, Ending::Won, 0, 0, 1, 29800},
      {"a lost hand whose side bet wins", true, ID_PLAY, 6, 5, Ending::Lost, kTextNoWin, 0, 2, 31700},
      {"a push", false, ID_PLAY, 1, 1, Ending::Push, kTextPush, 0, 2, 31700},
      {"a straight flush's tenth of the jackpot", true, ID_PLAY, 1, 8, Ending::Won, kTextWin, 1000, 3, 232600},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(Bet(10, c.side ? 1 : 0)) << c.name;
    ASSERT_TRUE(Deal()) << c.name;
    s = State();
    ASSERT_EQ(s.errors, 0) << c.name;
    ASSERT_TRUE(Decide(c.decision)) << c.name;
    s = State();
    ASSERT_EQ(s.errors, 0) << c.name;
    EXPECT_EQ(ServerCents(), c.server) << c.name;
    EXPECT_EQ(RackCents(s), ServerCents()) << c.name;
    EXPECT_EQ(s.jackpot, PotCents()) << c.name;
    EXPECT_EQ(s.jackpotThread, unsigned(::GetCurrentThreadId())) << "drawn on the table's thread: " << c.name;
    EXPECT_EQ(s.awardBoxes, c.awardBoxes) << c.name;
    if (c.decision == ID_PLAY) {
      EXPECT_EQ(s.codes[0], c.dealer) << c.name;
      EXPECT_EQ(s.codes[1], c.player) << c.name;
      EXPECT_EQ(s.ending, int(c.ending)) << c.name;
      EXPECT_EQ(s.endingText, c.text) << c.name;
      EXPECT_EQ(s.playWin, c.playWin) << c.name;
      EXPECT_EQ(s.sounds.rfind(Calls(c.dealer, c.player), 0), 0u) << c.name << ": " << s.sounds;
    }
    ExpectTableOpen(s);
  }
  EXPECT_EQ(questions, 1);
}

// The jackpot is every poker table's: a Let It Ride side bet feeds it, and the stud table shows
// it at its log-in as the ledger keeps it.
TEST_F(StudServer, TheJackpotShownIsTheOneLetItRideFeeds) {
  ASSERT_EQ(network->DoQuery("open&sUsername=ann&cPwd=secret1&iLtype=-1", 0), 1);
  CString conn;
  ASSERT_TRUE(network->GetVariable("sConn", &conn));
  const std::string deal = "ride&sConn=" + conn.str() + "&iStage=0&iJp=1&iAmount=30.00";
  ASSERT_EQ(network->DoQuery(deal.c_str(), 0), 1);
  int ok = 0;
  ASSERT_TRUE(network->GetVariable("iOk", &ok) && ok == 1);
  ASSERT_EQ(PotCents(), casino::server::jackpot::kSeed + casino::server::jackpot::kShare);
  Start();
  EXPECT_EQ(State().jackpot, PotCents());
}

// A step against every fault of the server's: the table ends as the rules say for what it got
// back, and its money equals the server's. The client waits 4 s for a silent server.
using fwtest::Ends;
using fwtest::FaultCase;
const std::vector<FaultCase> kFaults = fwtest::FaultCases(9000, 500);
struct StepCase {
  const char* name;
  int nth;       // the stud request the fault meets: 1 the deal, 2 the decision
  int decision;  // ID_PLAY or ID_FOLD
};
const StepCase kSteps[] = {{"Deal", 1, ID_PLAY}, {"Play", 2, ID_PLAY}, {"Fold", 2, ID_FOLD}};

class StudFault : public StudServer, public ::testing::WithParamInterface<std::tuple<FaultCase, StepCase>> {
 protected:
  long StallTimeoutMs() const override { return 4000; }
  std::vector<std::string> FaultSpecs() const override {
    return fwtest::FaultSpecs(std::get<0>(GetParam()), "stud", std::get<1>(GetParam()).nth);
  }
};

TEST_P(StudFault, EndsAsTheRulesSayWithTheMoneyEqual) {
  const FaultCase& f = std::get<0>(GetParam());
  const StepCase& step = std::get<1>(GetParam());
  Start();
  ASSERT_EQ(RackCents(State()), 20000);
  answers = {IDOK, IDOK};
  const int loginsBefore = logins;
  ASSERT_TRUE(Bet(10, 1));
  CString stale("not-a-session");
  auto refuse = [&] {
    if (f.kind.empty()) network->SetConnID(&stale);
  };
  long long serverBefore = ServerCents();
  if (step.nth == 1) refuse();
  ASSERT_TRUE(Deal());
  if (step.nth == 2 && State().errors == 0) {
    refuse();
    serverBefore = ServerCents();
    ASSERT_TRUE(Decide(step.decision));
  }
  KastrelState s = State();
  switch (f.ends) {
    case Ends::LogInAgain:
      EXPECT_EQ(s.errors, 1);
      EXPECT_EQ(logins, loginsBefore + 1);
      EXPECT_EQ(s.spots[0] | s.spots[1] | s.spots[2], 0);
      EXPECT_EQ(s.hands[0] + s.hands[1], 0);
      EXPECT_TRUE(s.buyEnabled && s.exitEnabled && s.fieldEnabled && s.chipsEnabled);
      EXPECT_FALSE(s.deal || s.play || s.fold);
      EXPECT_EQ(s.lastText, casino::stud::kTextTableOpen);
      EXPECT_EQ(RackCents(s), ServerCents()) << "the log-in gives the rack the server's balance";
      EXPECT_EQ(s.jackpot, PotCents());
      EXPECT_EQ(frame.closeRequests, 0);
      // The table is open again: an ante brings Deal back.
      EXPECT_TRUE(Bet(10, 0));
      break;
    case Ends::GoesOn:
      EXPECT_EQ(s.errors, 0);
      if (step.nth == 1) ASSERT_TRUE(Decide(step.decision));
      s = State();
      EXPECT_EQ(s.rounds, 1);
      EXPECT_EQ(RackCents(s), ServerCents());
      EXPECT_EQ(s.jackpot, PotCents());
      EXPECT_EQ(frame.closeRequests, 0);
      break;
    case Ends::Closes:
      EXPECT_EQ(s.errors, 1);
      EXPECT_EQ(frame.closeRequests, 1);
      EXPECT_EQ(ServerCents(), serverBefore);
      break;
  }
}

INSTANTIATE_TEST_SUITE_P(Faults, StudFault, ::testing::Combine(::testing::ValuesIn(kFaults), ::testing::ValuesIn(kSteps)),
                         [](const ::testing::TestParamInfo<std::tuple<FaultCase, StepCase>>& info) {
                           return std::string(std::get<0>(info.param).name) + "At" + std::get<1>(info.param).name;
                         });

}  // namespace
