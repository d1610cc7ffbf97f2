// The baccarat control opened by ProgID in a stand-in of the floor's frame on the headless
// screen: free coups dealt by the table itself (a reshuffle among them), then real coups
// through the network client against casino-server in the process with a stacked shoe, the
// table's money equal to the server's after each, and every coup against the server's faults.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "games/baccarat/BaccaratRules.h"
#include "games/baccarat/SarvelCtrl.h"
#include "games/baccarat/SarvelIds.h"
#include "games/baccarat/tests/SarvelProbe.h"
#include "games/framework/Shoe.h"
#include "games/framework/testing/FaultCases.h"
#include "games/framework/testing/TestKit.h"
#include "games/framework/testing/TableSeat.h"
#include "outside/server/src/Server.h"
#include "platform/com/Control.h"
#include "platform/screen/Screen.h"
#include "services/ClientNetwork.h"
#include "services/DibBitmapButton.h"
#include "services/Reply.h"
#include "outside/identity/CIDObj.h"
#include "services/ClientSettings.h"

namespace fs = std::filesystem;
using namespace casino::framework;
using namespace casino::baccarat;
using fwtest::PumpUntil;

namespace {

constexpr int K = 13, Q = 12;

class SarvelTable : public ::testing::Test, protected fwtest::TableSeat {
 protected:
  virtual bool WithServer() const { return false; }
  virtual std::vector<std::string> FaultSpecs() const { return {}; }
  virtual std::vector<int> TestShoe() const { return {}; }
  virtual long StallTimeoutMs() const { return 0; }

  void SetUp() override {
    ASSERT_TRUE(fwtest::EnterInstall(SARVEL_INSTALL, StallTimeoutMs()));
    AccountDialogs d;
    d.message = [this](const CString&, const CString&, UINT flags) {
      if (flags & MB_ICONINFORMATION) ++informs;
      return IDOK;
    };
    if (WithServer()) {
      fwtest::GameServer::Options o = fwtest::TableServer(SARVEL_INSTALL);
      o.faults = FaultSpecs();
      o.testShoe = TestShoe();
      ASSERT_EQ(SeatOnServer(o, d), "");
    } else {
      SeatAlone(d);  // not connected: free chips only
    }
    ASSERT_TRUE(fwtest::OpenTable(SARVEL_PROBE, kSarvelProgId, frame, site, d));
    // The coup's result is seen during the wait before the chips come back, from a timer;
    // then a key ends the wait, as a player's key does.
    frame.onTimer = [this] {
      SarvelState t = State();
      const bool result = t.lastText == kTextFreeWin || t.lastText == kTextWin || t.lastText == kTextNoWin;
      if (!result || t.stepRunning || t.coups != cutShort) return;
      if (onResult) onResult(t);
      ++cutShort;
      ::PostMessage(site.m_hWnd, WM_KEYDOWN, 'Z', 1);
    };
    ::SetTimer(frame.m_hWnd, 1, 200, nullptr);
  }
  void TearDown() override {
    if (site.m_hWnd) site.DestroyWindow();
    if (frame.m_hWnd) frame.DestroyWindow();
    Leave();
  }

  SarvelState State() {
    SarvelState s;
    site.SendMessage(fwtest::kProbeGame, 0, LPARAM(&s));
    return s;
  }
  void Start() { site.SendMessage(WM_GAME_START, kGameStartGuard, LPARAM(&process->block)); }
  bool Bet(int player, int banker, int tie) {
    const int amounts[3] = {player, banker, tie};
    for (int spot : {kSpotPlayer, kSpotBanker, kSpotTie})
      if (amounts[spot] && site.SendMessage(fwtest::kProbeSpotBet, WPARAM(spot), LPARAM(amounts[spot])) != 1)
        return false;
    return PumpUntil([&] { return State().dealEnabled; }, 20000);
  }
  void Press(int id) { site.SendMessage(WM_COMMAND, MAKEWPARAM(id, DBN_CLICK), 0); }
  // Deals and waits until the coup is played back and the table open again.
  bool Coup(bool byKey = false) {
    const int before = State().coups;
    if (byKey) {
      site.SendMessage(WM_KEYDOWN, 'D', 1);
      site.SendMessage(WM_KEYUP, 'D', 0xC0000001);
    } else {
      Press(ID_DEAL);
    }
    return PumpUntil([&] {
      SarvelState t = State();
      return (t.coups > before || t.errors > 0) && !t.stepRunning && (t.fieldEnabled || frame.closeRequests > 0);
    });
  }
  void Shot(const std::string& name) { EXPECT_TRUE(fwtest::TableShot(site, SARVEL_SHOTS, name)); }
  static long long MoneyCents(const SarvelState& s) {
    return 100LL * (s.chips.ones + 5 * s.chips.fives + 10 * s.chips.tens) + s.change;
  }
  long long ServerCents() { return game->Cents(account); }

  int informs = 0, cutShort = 0;
  std::function<void(const SarvelState&)> onResult;
  fwtest::TableHost frame;
  CWnd site;
};

// The cards a coup showed, dealt again from a stacked shoe by the rules: the same coup.
casino::baccarat::Coup Redeal(const SarvelState& s) {
  std::vector<int> cards = {s.lastCoup[0][0], s.lastCoup[0][1], s.lastCoup[1][0], s.lastCoup[1][1]};
  if (s.lastCoup[0][2]) cards.push_back(s.lastCoup[0][2]);
  if (s.lastCoup[1][2]) cards.push_back(s.lastCoup[1][2]);
  size_t at = 0;
  return PlayCoup([&] { return at < cards.size() ? cards[at++] : 0; });
}

bool Has(const std::string& sounds, int id) { return (" " + sounds).find(" " + std::to_string(id) + " ") != std::string::npos; }

TEST_F(SarvelTable, FreeCoupsFollowTheRulesAndPayTheField) {
  Start();
  SarvelState s = State();
  ASSERT_EQ(s.chips.free, 25);
  EXPECT_FALSE(s.dealEnabled);
  bool shotThird = false;
  onResult = [&](const SarvelState& t) {
    if (!shotThird && (t.lastCoup[0][2] || t.lastCoup[1][2])) {
      shotThird = true;
      Shot("sarvel-free-third-cards.png");
    }
  };
  for (int coup = 0; coup < 5; ++coup) {
    s = State();
    const int freeBefore = s.chips.free;
    if (coup == 3) {
      // The shoe down to its last cards: the next coup shuffles it, on the table's thread.
      site.SendMessage(sarveltest::kProbeDrawCards, WPARAM(CShoe::kCards - s.shoeNext - 2), 0);
    }
    if (coup == 1) {
      // Space lays the last coup's bets again.
      site.SendMessage(WM_KEYDOWN, VK_SPACE, 1);
      ASSERT_TRUE(PumpUntil([&] { SarvelState t = State(); return t.dealEnabled && t.spots[0] == -1 && t.spots[1] == -2; }, 20000));
      EXPECT_EQ(State().spots[2], -1);
    } else {
      ASSERT_TRUE(Bet(-1, -2, -1)) << "coup " << coup;
    }
    EXPECT_EQ(State().chips.free, freeBefore - 4);
    ASSERT_TRUE(Coup(coup == 2)) << "coup " << coup;
    s = State();
    EXPECT_EQ(s.coups, coup + 1) << "one press, one coup";
    ASSERT_EQ(s.errors, 0);
    const casino::baccarat::Coup again = Redeal(s);
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(again.player[i], s.lastCoup[0][i]) << "coup " << coup << " card " << i;
      EXPECT_EQ(again.banker[i], s.lastCoup[1][i]) << "coup " << coup << " card " << i;
    }
    long long ret = 0, commission = 0;
    FreeGamePayout(again.outcome, Spots{-1, -2, -1}, &ret, &commission);
    EXPECT_EQ(s.lastReturn, ret);
    EXPECT_EQ(s.chips.free, freeBefore - 4 - int(ret)) << "coup " << coup;
    EXPECT_EQ(Has(s.sounds, kSoundPlayerDraws), again.player[2] != 0) << s.sounds;
    EXPECT_EQ(Has(s.sounds, kSoundBankerDraws), again.banker[2] != 0) << s.sounds;
    const int outcome = again.outcome == kPlayerWins ? kSoundPlayerWins : again.outcome == kBankerWins ? kSoundBankerWins : kSoundTie;
    EXPECT_TRUE(Has(s.sounds, outcome)) << s.sounds;
    EXPECT_TRUE(Has(s.sounds, kSoundTotal0 + again.playerTotal % 10) || again.player[2]) << s.sounds;
    EXPECT_EQ(s.spots[0] | s.spots[1] | s.spots[2], 0);
    EXPECT_EQ(s.handCards[0] + s.handCards[1], 0) << "the hands are cleared";
    EXPECT_EQ(s.lastText, 10000u);
    EXPECT_EQ(s.cents, 0) << "free coups owe nothing";
    EXPECT_EQ(s.debtShown, s.freeCents);
    if (coup == 3) {
      EXPECT_EQ(s.shuffles, 1);
      EXPECT_EQ(s.shuffleThread, unsigned(::GetCurrentThreadId())) << "the reshuffle runs on the table's thread";
    }
  }
  // Without enough free chips Space lays nothing.
  site.SendMessage(fwtest::kProbeSpotBet, kSpotTie, -State().chips.free);
  ASSERT_TRUE(PumpUntil([&] { return State().dealEnabled; }, 20000));
  Press(ID_DEAL);
  ASSERT_TRUE(PumpUntil([&] { SarvelState t = State(); return t.coups == 6 && t.fieldEnabled; }));
  if (State().chips.free < 4) {
    site.SendMessage(WM_KEYDOWN, VK_SPACE, 1);
    fwtest::Pump(300);
    EXPECT_EQ(State().spots[2], 0);
  }
}

// Real coups from a stacked shoe: a banker natural whose $1.00 commission is one dollar, both
// sides drawing, a banker win owing 50 cents, a tie, and a second 50 cents making the dollar
// already taken exact.
class SarvelServer : public SarvelTable {
 protected:
  bool WithServer() const override { return true; }
  std::vector<int> TestShoe() const override {
    return {K, 2, 3, 5, 2, 3, 3, K, 2, 2, 6, K, 5, Q, 2, 3, 4, 6, 1, 6, K, 5, Q, 2};
  }
};

TEST_F(SarvelServer, RealCoupsKeepTheTablesMoneyEqualToTheServers) {
  Start();
  SarvelState s = State();
  ASSERT_EQ(MoneyCents(s), 20000);
  EXPECT_EQ(s.connected, 1);
  onResult = [&](const SarvelState& t) {
    if (t.coups == 2) Shot("sarvel-real-commission.png");
    if (t.coups == 1) Shot("sarvel-real-third-cards.png");
  };
  struct Case {
    int p, b, t;
    int thirds;  // cards on the hands after the coup's third cards: 4, 5 or 6
    long long server;
    int cents, change;
    const char* money;
    int notices;
  } cases[] = {
      {0, 20, 0, 4, 21900, 0, 0, "219", 0},
      {5, 5, 5, 6, 21400, 0, 0, "214", 0},
      {0, 10, 0, 5, 22350, 50, 50, "223.50", 1},
      {5, 0, 2, 4, 23950, 50, 50, "239.50", 1},
      {0, 10, 0, 5, 24900, 0, 0, "249", 1},
  };
  int coup = 0;
  for (const Case& c : cases) {
    ASSERT_TRUE(Bet(c.p, c.b, c.t)) << "coup " << coup;
    ASSERT_TRUE(Coup()) << "coup " << coup;
    s = State();
    ASSERT_EQ(s.errors, 0) << "coup " << coup;
    EXPECT_EQ(ServerCents(), c.server) << "coup " << coup;
    EXPECT_EQ(MoneyCents(s), ServerCents()) << "coup " << coup;
    EXPECT_EQ(s.cents, c.cents) << "coup " << coup;
    EXPECT_EQ(s.change, c.change) << "coup " << coup;
    EXPECT_EQ(s.debtShown, c.cents) << "coup " << coup;
    EXPECT_EQ(s.moneyText, c.money) << "coup " << coup;
    EXPECT_EQ(s.notices, c.notices) << "coup " << coup;
    int cards = 4 + (s.lastCoup[0][2] != 0) + (s.lastCoup[1][2] != 0);
    EXPECT_EQ(cards, c.thirds) << "coup " << coup;
    EXPECT_EQ(Has(s.sounds, kSoundPlayerDraws), s.lastCoup[0][2] != 0);
    EXPECT_EQ(Has(s.sounds, kSoundBankerDraws), s.lastCoup[1][2] != 0);
    EXPECT_TRUE(s.buyEnabled && s.exitEnabled && s.cashoutEnabled);
    ++coup;
  }
  EXPECT_EQ(game->StakesBooked(account, "baccarat"), 5);
}

// A coup against every fault of the server's: the table ends as the rules say for what it
// got back, and its money equals the server's. The client waits 1.5 s for a silent server.
using fwtest::Ends;
using fwtest::FaultCase;
const std::vector<FaultCase> kFaults = fwtest::FaultCases(3500, 700);

class SarvelFault : public SarvelServer, public ::testing::WithParamInterface<FaultCase> {
 protected:
  long StallTimeoutMs() const override { return 1500; }
  std::vector<std::string> FaultSpecs() const override {
    return fwtest::FaultSpecs(GetParam(), "sarvel", 1);
  }
};

TEST_P(SarvelFault, EndsAsTheRulesSayWithTheMoneyEqual) {
  Start();
  ASSERT_EQ(MoneyCents(State()), 20000);
  const int loginsBefore = logins;
  ASSERT_TRUE(Bet(0, 10, 0));
  CString stale("not-a-session");
  if (GetParam().kind.empty()) network->SetConnID(&stale);
  const long long serverBefore = ServerCents();
  ASSERT_TRUE(Coup());
  SarvelState s = State();
  switch (GetParam().ends) {
    case Ends::LogInAgain:
      EXPECT_EQ(s.errors, 1);
      EXPECT_EQ(logins, loginsBefore + 1);
      EXPECT_EQ(s.spots[0] | s.spots[1] | s.spots[2], 0);
      EXPECT_EQ(s.handCards[0] + s.handCards[1], 0);
      EXPECT_TRUE(s.buyEnabled && s.exitEnabled && s.fieldEnabled);
      EXPECT_EQ(s.lastText, 10000u);
      // The log-in again puts the balance's whole dollars in the rack (a coup the server
      // settled left 50 cents of commission change with the account).
      EXPECT_EQ(MoneyCents(s), ServerCents() / 100 * 100);
      EXPECT_EQ(s.cents, 0);
      EXPECT_EQ(frame.closeRequests, 0);
      // The table is open again: a bet brings Deal back.
      EXPECT_TRUE(Bet(0, 10, 0));
      break;
    case Ends::GoesOn:
      EXPECT_EQ(s.errors, 0);
      EXPECT_EQ(s.coups, 1);
      EXPECT_EQ(MoneyCents(s), ServerCents());
      EXPECT_EQ(frame.closeRequests, 0);
      break;
    case Ends::Closes:
      EXPECT_EQ(s.errors, 1);
      EXPECT_EQ(frame.closeRequests, 1);
      EXPECT_EQ(ServerCents(), serverBefore);
      break;
  }
}

INSTANTIATE_TEST_SUITE_P(Faults, SarvelFault, ::testing::ValuesIn(kFaults), fwtest::FaultCaseName);

}  // namespace
