// The roulette control opened by ProgID in a stand-in of the floor's frame on the headless
// screen and the silent sound device: free spins the table draws itself, with no server; then
// real spins through the network client against casino-server in the process with fixed
// outcomes, the table's money equal to the server's after each, and a spin against each of the
// server's faults.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <initializer_list>
#include <string>

#include "games/framework/testing/TestKit.h"
#include "games/framework/testing/TableSeat.h"
#include "games/roulette/RouletteCtrl.h"
#include "games/roulette/RouletteFieldWnd.h"
#include "games/roulette/RouletteIds.h"
#include "games/roulette/RouletteSpots.h"
#include "games/roulette/RouletteWheelOrder.h"
#include "games/roulette/tests/RouletteProbe.h"
#include "outside/identity/CIDObj.h"
#include "outside/server/src/Server.h"
#include "platform/com/Control.h"
#include "platform/media/Media.h"
#include "platform/screen/Screen.h"
#include "services/ClientNetwork.h"
#include "services/ClientSettings.h"
#include "services/Reply.h"

namespace fs = std::filesystem;
using namespace casino::framework;
using namespace casino::roulette;
using fwtest::PumpUntil;

namespace {

// CRouletteCtrl's phases, as the probe reports them.
constexpr int kIdle = 0, kBetting = 1, kSpinning = 3, kSettling = 4;

bool Has(const std::string& sounds, int id) { return (" " + sounds).find(" " + std::to_string(id) + " ") != std::string::npos; }

// The spot of a kind covering exactly these numbers.
int FindSpot(SpotKind kind, std::initializer_list<int> numbers) {
  for (int i = 0; i < kSpotCount; ++i) {
    const Spot& s = SpotAt(i);
    if (s.kind != kind || s.count != int(numbers.size())) continue;
    bool all = true;
    for (int n : numbers) all = all && Covers(s, n);
    if (all) return i;
  }
  return -1;
}

bool IsResultText(unsigned id) {
  return id == kTextFreeWin || id == kTextWin || id == kTextNoWin || id == kTextNoResult || id == kTextUnderMinimum ||
         id == kTextStakeOverMaximum;
}

class RouletteTable : public ::testing::Test, protected fwtest::TableSeat {
 protected:
  virtual bool WithServer() const { return false; }
  virtual std::vector<std::string> FaultSpecs() const { return {}; }
  virtual std::vector<int> TestSpins() const { return {}; }
  virtual long StallTimeoutMs() const { return 0; }

  void SetUp() override {
    ASSERT_TRUE(fwtest::EnterInstall(ROULETTE_INSTALL, StallTimeoutMs()));
    AccountDialogs d;
    d.message = [this](const CString&, const CString&, UINT flags) {
      if (flags & MB_ICONHAND) ++errorBoxes;
      return IDOK;
    };
    if (WithServer()) {
      fwtest::GameServer::Options o = fwtest::TableServer(ROULETTE_INSTALL);
      o.faults = FaultSpecs();
      o.testSpins = TestSpins();
      o.config = "establish.sFriend = 1\n";
      ASSERT_EQ(SeatOnServer(o, d), "");
    } else {
      SeatAlone(d);  // not connected: free chips only
    }
    ASSERT_TRUE(fwtest::OpenTable(ROULETTE_PROBE, kRouletteProgId, frame, site, d));
    // The spin is watched from a timer, which runs inside the table's own waits too: the ball
    // on its way, and the result during the wait before the chips come back, which a key
    // then ends as a player's key does.
    frame.onTimer = [this] {
      RouletteState t = State();
      if (t.phase == kSpinning && onSpinning) onSpinning(t);
      if (t.phase != kSettling || !IsResultText(t.lastText) || t.spins != cutShort) return;
      results.push_back(t);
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

  RouletteState State() {
    RouletteState s;
    site.SendMessage(fwtest::kProbeGame, 0, LPARAM(&s));
    return s;
  }
  void Start() { site.SendMessage(WM_GAME_START, kGameStartGuard, LPARAM(&process->block)); }
  // Chips from the rack onto a spot, the table's notice handled.
  bool Bet(int spot, int amount) {
    const bool placed = site.SendMessage(fwtest::kProbeSpotBet, WPARAM(spot), LPARAM(amount)) == 1;
    fwtest::Pump(100);
    return placed;
  }
  void TakeBack(int spot) {
    site.SendMessage(roultest::kProbeTakeBack, WPARAM(spot), 0);
    fwtest::Pump(100);
    site.SendMessage(roultest::kProbeDropHand, 0, 0);
    fwtest::Pump(100);
  }
  // The spin run to its end: the ball landed, the result shown and the table open again (or
  // the table asked to close). clockOut: the betting clock runs out at once.
  bool Spin(bool clockOut) {
    const int before = State().spins;
    if (clockOut && site.SendMessage(roultest::kProbeClockOut, 0, 0) != 1) return false;
    return PumpUntil([&] {
      const RouletteState t = State();
      return (t.spins > before && t.phase == kIdle && t.fieldEnabled) || frame.closeRequests > 0;
    }, 120000);
  }
  void Shot(const std::string& name) { EXPECT_TRUE(fwtest::TableShot(site, ROULETTE_SHOTS, name)); }
  static long long RackDollars(const RouletteState& s) { return s.chips.ones + 5LL * s.chips.fives + 10LL * s.chips.tens; }
  long long ServerCents() { return game->Cents(account); }

  int errorBoxes = 0, cutShort = 0;
  std::vector<RouletteState> results;  // the table as each spin's result was shown
  std::function<void(const RouletteState&)> onResult, onSpinning;
  fwtest::TableHost frame;
  CWnd site;
};

TEST_F(RouletteTable, FreeSpinsRunOnTheClockAndPayTheTablesOwnReturn) {
  Start();
  RouletteState s = State();
  ASSERT_EQ(s.chips.free, 10);
  EXPECT_EQ(s.phase, kIdle);
  EXPECT_EQ(s.ballState, kBallInPocket);
  EXPECT_EQ(s.lastText, kTextTableOpen);

  // A free chip launches the ball at once, the betting sound started from the pocket.
  ASSERT_TRUE(Bet(146, -2));
  s = State();
  EXPECT_EQ(s.phase, kBetting);
  EXPECT_EQ(s.ballState, kBallLaunched);
  EXPECT_EQ(s.playMode, kPlayFree);
  EXPECT_EQ(s.sounds, "234 ");
  EXPECT_NE(s.bettingTimer, 0u);
  EXPECT_FALSE(s.buyEnabled || s.exitEnabled || s.loginEnabled || s.contactEnabled || s.cashoutEnabled);
  // Every change starts the clock again, the running timer killed first.
  for (int spot : {115, 146}) {
    const unsigned before = State().bettingTimer;
    ASSERT_TRUE(Bet(spot, -1));
    EXPECT_NE(State().bettingTimer, before);
    EXPECT_FALSE(::KillTimer(site.m_hWnd, before)) << "the old clock still ran";
  }
  TakeBack(115);
  EXPECT_NE(State().bettingTimer, 0u);
  // Every chip back: the clock stops, the toolbar is free again, the ball circles on.
  TakeBack(146);
  ASSERT_TRUE(PumpUntil([&] { return State().chips.free == 10; }, 5000));
  s = State();
  EXPECT_EQ(s.bettingTimer, 0u);
  EXPECT_EQ(s.phase, kIdle);
  EXPECT_EQ(s.playMode, kPlayNone);
  EXPECT_EQ(s.betState, kBetOpen);
  EXPECT_TRUE(s.buyEnabled && s.exitEnabled && s.loginEnabled && s.contactEnabled);
  EXPECT_FALSE(s.cashoutEnabled) << "nobody is logged in";
  EXPECT_EQ(s.ballState, kBallLaunched);

  // Three spins: the first left to the 8-second clock, the second laid again by Space.
  const int straight17 = StraightUpSpot(17), fiveNumbers = 115, red = 146;
  bool shotRunning = false;
  onSpinning = [&](const RouletteState&) {
    if (shotRunning) return;
    shotRunning = true;
    Shot("roulette-free-ball-running.png");
  };
  onResult = [&](const RouletteState& t) {
    if (t.spins == 0) Shot("roulette-free-landed.png");
  };
  int historyCount = 0;
  for (int spin = 0; spin < 3; ++spin) {
    SCOPED_TRACE("spin " + std::to_string(spin));
    const int freeBefore = State().chips.free;
    if (spin == 1) {
      site.SendMessage(WM_KEYDOWN, VK_SPACE, 1);
      fwtest::Pump(100);
    } else {
      ASSERT_TRUE(Bet(straight17, -1));
      ASSERT_TRUE(Bet(fiveNumbers, -1));
      ASSERT_TRUE(Bet(red, -1));
    }
    s = State();
    EXPECT_EQ(s.spots[std::size_t(straight17)], -1);
    EXPECT_EQ(s.spots[fiveNumbers], -1);
    EXPECT_EQ(s.spots[red], -1);
    EXPECT_EQ(s.chips.free, freeBefore - 3);
    EXPECT_EQ(s.phase, kBetting);
    ASSERT_TRUE(Spin(spin != 0));
    s = State();
    ASSERT_EQ(s.errors, 0);
    ASSERT_GE(s.lastNumber, 0);
    ASSERT_LE(s.lastNumber, 37);
    const int n = s.lastNumber;
    const long long payout = FreeGamePayout(s.lastBets, n);
    EXPECT_EQ(s.lastBets[std::size_t(straight17)], -1);
    EXPECT_EQ(s.settlement, payout);
    EXPECT_EQ(s.chips.free, freeBefore - 3 - int(payout));
    EXPECT_TRUE(Has(s.sounds, kSoundBetsClosed)) << s.sounds;
    EXPECT_TRUE(Has(s.sounds, kSoundBallRolling)) << s.sounds;
    EXPECT_TRUE(Has(s.sounds, kSoundBallInPocket)) << s.sounds;
    EXPECT_TRUE(Has(s.sounds, kSoundCall0 + n)) << "the number's call: " << s.sounds;
    EXPECT_TRUE(Has(s.sounds, kSoundTableOpen)) << s.sounds;
    // The first launch found the ball still circling since the chips were taken back; the
    // others from its pocket.
    EXPECT_EQ(Has(s.sounds, kSoundBetting), spin > 0) << s.sounds;
    ASSERT_EQ(results.size(), std::size_t(spin + 1));
    EXPECT_EQ(results.back().lastText, -payout > 3 ? kTextFreeWin : kTextNoWin);
    if (-payout > 3) EXPECT_EQ(results.back().line, "You win " + std::to_string(-payout - 3) + " free chips!");
    EXPECT_EQ(s.history[historyCount++], WheelPosition(n));
    for (int v : s.spots) EXPECT_EQ(v, 0);
    EXPECT_EQ(s.phase, kIdle);
    EXPECT_TRUE(s.buyEnabled && s.exitEnabled && s.loginEnabled);
    EXPECT_EQ(s.lastText, kTextTableOpen);
  }
}

// Real spins on fixed outcomes: chips on every kind of spot, wins on 17, 0 and 00 and a spin
// that loses; after each the table's money equals the server's.
class RouletteServer : public RouletteTable {
 protected:
  bool WithServer() const override { return true; }
  std::vector<int> TestSpins() const override { return {17, 0, 37, 8}; }
};

TEST_F(RouletteServer, RealSpinsOnEveryKindOfSpotKeepTheTablesMoneyEqualToTheServers) {
  Start();
  RouletteState s = State();
  ASSERT_EQ(RackDollars(s), 200);
  ASSERT_EQ(s.connected, 1);
  ASSERT_EQ(s.user, "ann");
  EXPECT_EQ(s.chips.free, 25);

  // A first dollar under the minimum of 5: the minimum is shown and the ball stays in its
  // pocket; the chips themselves make no sound.
  platform::media::StopEffect();
  const int straight17 = StraightUpSpot(17);
  ASSERT_TRUE(Bet(straight17, 1));
  s = State();
  EXPECT_EQ(s.lastText, kTextMinimum);
  EXPECT_EQ(s.line, "The table minimum is $5.00");
  EXPECT_EQ(s.ballState, kBallInPocket);
  EXPECT_EQ(s.bettingTimer, 0u);
  EXPECT_TRUE(s.buyEnabled);
  EXPECT_FALSE(platform::media::CurrentEffect().playing) << "chips laid on the layout are silent";
  // Four dollars more launch the ball.
  ASSERT_TRUE(Bet(straight17, 4));
  s = State();
  EXPECT_EQ(s.phase, kBetting);
  EXPECT_NE(s.bettingTimer, 0u);
  EXPECT_FALSE(s.buyEnabled || s.cashoutEnabled || s.exitEnabled);

  const struct Case {
    int outcome;
    std::vector<std::pair<int, int>> bets;  // spot, dollars
    long long back;                         // the return, stake included
    unsigned text;
  } cases[] = {
      // 17: straight, split 17-20, street 16-18, corner 13-17, six line 13-18, the second dozen
      // and column win; red loses, black wins.
      {17,
       {{straight17, 5},
        {FindSpot(SpotKind::Split, {17, 20}), 5},
        {FindSpot(SpotKind::Street, {16, 17, 18}), 5},
        {FindSpot(SpotKind::Corner, {13, 14, 16, 17}), 5},
        {FindSpot(SpotKind::SixLine, {13, 14, 15, 16, 17, 18}), 5},
        {140, 5},
        {151, 5},
        {146, 5},
        {147, 5}},
       10 * 36 + 5 * 18 + 5 * 12 + 5 * 9 + 5 * 6 + 5 * 3 + 5 * 3 + 5 * 2,
       kTextWin},
      // 0: the five numbers, 0-00 and 0 win; the six line 1-6 and low lose.
      {0, {{115, 5}, {153, 5}, {143, 5}, {117, 5}, {144, 5}}, 5 * 7 + 5 * 18 + 5 * 36, kTextWin},
      // 00: straight up wins; even, odd and high lose.
      {37, {{142, 5}, {145, 5}, {148, 5}, {149, 5}}, 5 * 36, kTextWin},
      // 8: nothing wins.
      {8, {{StraightUpSpot(9), 5}, {148, 5}}, 0, kTextNoWin},
  };
  onResult = [&](const RouletteState& t) {
    if (t.spins == 0) Shot("roulette-real-landed.png");
  };
  long long server = 20000;
  int spin = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE("spin " + std::to_string(spin));
    long long stake = spin == 0 ? 5 : 0;  // the 5 dollars on 17 that launched the ball
    for (const auto& [spot, dollars] : c.bets) {
      ASSERT_GE(spot, 0);
      ASSERT_TRUE(Bet(spot, dollars)) << spot;
      stake += dollars;
    }
    if (spin == 0) Shot("roulette-real-betting.png");
    EXPECT_EQ(State().fieldTotal, stake);
    ASSERT_TRUE(Spin(true));
    s = State();
    ASSERT_EQ(s.errors, 0);
    EXPECT_EQ(s.lastNumber, c.outcome);
    server += 100 * (c.back - stake);
    EXPECT_EQ(ServerCents(), server);
    EXPECT_EQ(RackDollars(s) * 100, ServerCents());
    EXPECT_EQ(s.moneyText, std::to_string(RackDollars(s)));
    EXPECT_EQ(s.settlement, c.back);
    EXPECT_TRUE(Has(s.sounds, kSoundCall0 + c.outcome)) << s.sounds;
    ASSERT_EQ(results.size(), std::size_t(spin + 1));
    EXPECT_EQ(results.back().lastText, c.text);
    if (c.text == kTextWin) EXPECT_EQ(results.back().line, "You win $" + std::to_string(c.back - stake) + "!");
    EXPECT_EQ(s.history[spin], WheelPosition(c.outcome));
    EXPECT_TRUE(s.buyEnabled && s.exitEnabled && s.cashoutEnabled && s.loginEnabled && s.contactEnabled);
    ++spin;
  }
  EXPECT_EQ(game->StakesBooked(account, "roulette"), 4);

  // Space lays the last spin's bets again, money taken from the rack spot by spot.
  const long long rack = RackDollars(State());
  site.SendMessage(WM_KEYDOWN, VK_SPACE, 1);
  fwtest::Pump(100);
  s = State();
  EXPECT_EQ(s.spots[std::size_t(StraightUpSpot(9))], 5);
  EXPECT_EQ(s.spots[148], 5);
  EXPECT_EQ(RackDollars(s), rack - 10);
  EXPECT_EQ(s.phase, kBetting);
}

// A spin against each fault of the server's: the table ends as the rules say for what it got
// back, and its money equals the server's.
enum class Ends { LogInAgain, GoesOn, Closes };
enum class Setup { Fault, StaleSession, EmptyAccount };
struct FaultCase {
  const char* name;
  const char* kind;  // the fault spec before "@bet#1"
  Setup setup;
  Ends ends;
};
// The client waits 1.5 s for a silent server.
const FaultCase kFaults[] = {
    {"Drop", "drop", Setup::Fault, Ends::LogInAgain},
    {"SlowBeyondTheTimeOut", "delay=3500", Setup::Fault, Ends::LogInAgain},
    {"SlowWithinTheTimeOut", "delay=700", Setup::Fault, Ends::GoesOn},
    {"Http500", "http=500", Setup::Fault, Ends::LogInAgain},
    {"NoOk", "no-ok", Setup::Fault, Ends::LogInAgain},
    {"Malformed", "malformed", Setup::Fault, Ends::LogInAgain},
    {"SessionGone", nullptr, Setup::StaleSession, Ends::LogInAgain},
    {"Refused", nullptr, Setup::EmptyAccount, Ends::Closes},
};
void PrintTo(const FaultCase& c, std::ostream* os) { *os << c.name; }

class RouletteFault : public RouletteServer, public ::testing::WithParamInterface<FaultCase> {
 protected:
  long StallTimeoutMs() const override { return 1500; }
  std::vector<int> TestSpins() const override { return {17}; }
  std::vector<std::string> FaultSpecs() const override {
    if (!GetParam().kind) return {};
    return {std::string(GetParam().kind) + "@bet#1"};
  }
};

TEST_P(RouletteFault, EndsAsTheRulesSayWithTheMoneyEqual) {
  Start();
  ASSERT_EQ(RackDollars(State()), 200);
  const int loginsBefore = logins;
  ASSERT_TRUE(Bet(146, 10));
  CString stale("not-a-session");
  if (GetParam().setup == Setup::StaleSession) network->SetConnID(&stale);
  if (GetParam().setup == Setup::EmptyAccount)
    ASSERT_EQ(game->ledger().Transfer(account, casino::server::Ledger::kBank, 19500, "cashout", ""),
              casino::server::LedgerResult::Ok);
  const long long serverBefore = ServerCents();
  // The Friend button, which sends its own request, is off while the spin's request runs.
  bool friendDuringRequest = false, sawRequest = false;
  onSpinning = [&](const RouletteState& t) {
    if (!t.stepRunning) return;
    sawRequest = true;
    friendDuringRequest = friendDuringRequest || t.friendEnabled;
  };
  ASSERT_TRUE(Spin(true));
  RouletteState s = State();
  EXPECT_FALSE(friendDuringRequest);
  switch (GetParam().ends) {
    case Ends::LogInAgain:
      EXPECT_EQ(s.errors, 1);
      EXPECT_EQ(errorBoxes, 1);
      // The ball landed without a result: nothing called, nothing in the history, the stake back.
      EXPECT_LT(s.lastNumber, 0);
      ASSERT_FALSE(results.empty());
      EXPECT_EQ(results.back().lastText, kTextNoResult);
      EXPECT_EQ(results.back().settlement, 10);
      EXPECT_EQ(s.history[0], -1);
      EXPECT_FALSE(Has(s.sounds, kSoundCall0 + 17)) << s.sounds;
      // Then the log-in again, whose balance the rack holds.
      EXPECT_EQ(logins, loginsBefore + 1);
      EXPECT_EQ(s.connected, 1);
      EXPECT_EQ(RackDollars(s) * 100, ServerCents());
      EXPECT_TRUE(s.chipsEnabled && s.fieldEnabled && s.buyEnabled && s.exitEnabled);
      EXPECT_EQ(s.lastText, kTextTableOpen);
      EXPECT_EQ(frame.closeRequests, 0);
      // The table is open again: a stake launches the ball.
      ASSERT_TRUE(Bet(146, 10));
      EXPECT_EQ(State().phase, kBetting);
      break;
    case Ends::GoesOn:
      EXPECT_TRUE(sawRequest);
      EXPECT_EQ(s.errors, 0);
      EXPECT_EQ(s.lastNumber, 17);
      EXPECT_EQ(RackDollars(s) * 100, ServerCents());
      EXPECT_TRUE(s.friendEnabled) << "Friend is back once the request is answered";
      EXPECT_EQ(frame.closeRequests, 0);
      break;
    case Ends::Closes:
      EXPECT_EQ(s.errors, 1);
      EXPECT_EQ(errorBoxes, 1);
      EXPECT_EQ(frame.closeRequests, 1);
      EXPECT_EQ(ServerCents(), serverBefore);
      break;
  }
}

INSTANTIATE_TEST_SUITE_P(Faults, RouletteFault, ::testing::ValuesIn(kFaults),
                         [](const ::testing::TestParamInfo<FaultCase>& info) { return std::string(info.param.name); });

}  // namespace
