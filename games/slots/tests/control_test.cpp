// The slot machine control opened by ProgID in a stand-in of the floor's frame on the headless
// screen, on each of the three machines: a machine type outside 0 to 2 refused, free spins the
// machine plays itself, then real spins through the network client against casino-server in
// the process with fixed stops, the machine's money equal to the server's after each, and a
// spin against every fault of the server's.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "floor/GameList.h"
#include "games/framework/testing/FaultCases.h"
#include "games/framework/testing/TestKit.h"
#include "games/framework/tests/ServerLogin.h"
#include "games/slots/SlotsCtrl.h"
#include "games/slots/SlotsIds.h"
#include "games/slots/SlotsRules.h"
#include "games/slots/tests/SlotsProbe.h"
#include "outside/identity/CIDObj.h"
#include "platform/com/Control.h"
#include "platform/screen/Screen.h"
#include "services/ClientNetwork.h"
#include "services/ClientSettings.h"

namespace fs = std::filesystem;
using namespace casino::framework;
using namespace casino::slots;
using fwtest::PumpUntil;

namespace {

const char* const kRoot = "SOFTWARE\\Lantern Gaming Ltd\\Silver Lantern Casino";

class SlotsMachine : public ::testing::Test {
 protected:
  virtual bool WithServer() const { return false; }
  virtual std::vector<std::string> FaultSpecs() const { return {}; }
  virtual std::vector<int> TestReels() const { return {}; }
  virtual long StallTimeoutMs() const { return 0; }

  void Open(int variant, bool withRecord = true) {
    if (long ms = StallTimeoutMs()) setenv("CASINO_NET_STALL_TIMEOUT_MS", std::to_string(ms).c_str(), 1);
    ASSERT_EQ(::chdir(SLOTS_INSTALL), 0);  // the pictures are found from the installation folder
    AccountDialogs d;
    d.message = [this](const CString& text, const CString&, UINT flags) {
      ++boxes;
      lastBox = text.str();
      return IDOK;
    };
    if (WithServer()) {
      fwtest::GameServer::Options o;
      o.identity = std::string(SLOTS_INSTALL) + "/identity.dat";
      o.faults = FaultSpecs();
      o.testReels = TestReels();
      o.testGame = false;
      ASSERT_EQ(fwtest::ConnectToServer(o, kRoot, game, process, &account, d, &logins), "");
      network = process->network.get();
    } else {
      process = std::make_unique<fwtest::ClientProcess>();
      process->block.bEstablished = 0;
      d.establish = [] { return 2; };  // not connected: free coins only
    }
    record.nVariant = variant;
    record.strFileName = "Slots.ocx";
    process->block.pGameRecord = withRecord ? &record : nullptr;
    ASSERT_TRUE(fwtest::OpenControlModule(SLOTS_PROBE));
    ASSERT_TRUE(frame.CreateHost());
    ASSERT_TRUE(platform::com::CreateControl(site, kSlotsProgId, nullptr, WS_VISIBLE, RECT{0, 0, 800, 600}, &frame, 1));
    site.SendMessage(fwtest::kProbeSetDialogs, 0, LPARAM(&d));
    site.SendMessage(WM_GAME_START, kGameStartGuard, LPARAM(&process->block));
  }
  void TearDown() override {
    if (site.m_hWnd) site.DestroyWindow();
    if (frame.m_hWnd) frame.DestroyWindow();
    process.reset();
    game.reset();
  }

  SlotsState State() {
    SlotsState s;
    site.SendMessage(fwtest::kProbeGame, 0, LPARAM(&s));
    return s;
  }
  void Press(int id) { site.SendMessage(WM_COMMAND, MAKEWPARAM(id, DBN_CLICK), 0); }
  // A spin started as `how` says, played until the machine is ready again.
  enum class By { Button, Key, Handle };
  // shotWhileCounting: a screenshot of that name while the win is being counted out.
  bool PlaySpin(By how = By::Button, const std::string& shotWhileCounting = {}) {
    const int before = State().spins;
    switch (how) {
      case By::Button:
        Press(ID_SPIN);
        break;
      case By::Key:
        site.SendMessage(WM_KEYDOWN, 'S', 1);
        break;
      case By::Handle:
        site.PostMessage(WM_PULL, 1, 0);
        break;
    }
    if (!shotWhileCounting.empty()) {
      if (!PumpUntil([&] { SlotsState t = State(); return t.counting && !t.reelsTurning; })) return false;
      fwtest::Pump(600);  // a few coins into the tray
      Shot(shotWhileCounting);
    }
    return PumpUntil([&] {
      SlotsState t = State();
      if (t.stepRunning) return false;
      return frame.closeRequests > 0 || ((t.spins > before || t.errors > 0) && !t.reelsTurning && !t.counting);
    });
  }
  void Shot(const std::string& name) {
    ::UpdateWindow(site.m_hWnd);
    fs::create_directories(SLOTS_SHOTS);
    EXPECT_TRUE(platform::screen::WriteScreenshot(std::string(SLOTS_SHOTS) + "/" + name));
  }

  int boxes = 0, logins = 0;
  std::string lastBox;
  GameRecord record;
  std::unique_ptr<fwtest::GameServer> game;
  long long account = 0;
  std::unique_ptr<fwtest::ClientProcess> process;
  CClientNetwork* network = nullptr;
  fwtest::TableHost frame;
  CWnd site;
};

bool Has(const std::string& sounds, int id) { return (" " + sounds).find(" " + std::to_string(id) + " ") != std::string::npos; }

// A machine type the control has no machine for closes the game with a message; nothing of a
// machine is loaded, nothing turns.
class SlotsBadType : public SlotsMachine, public ::testing::WithParamInterface<int> {};

TEST_P(SlotsBadType, IsRefusedWithAMessageAndTheGameCloses) {
  Open(GetParam(), GetParam() != -100);
  fwtest::Pump(200);
  SlotsState s = State();
  EXPECT_EQ(s.typeRefusals, 1);
  EXPECT_EQ(frame.closeRequests, 1);
  EXPECT_EQ(boxes, 1);
  EXPECT_NE(lastBox.find("not available"), std::string::npos) << lastBox;
  EXPECT_EQ(s.machine, -1);
  EXPECT_FALSE(s.machineShown);
  EXPECT_FALSE(s.spinEnabled || s.handleEnabled);
  // A pull of the handle finds nothing to spin.
  site.SendMessage(WM_PULL, 1, 0);
  fwtest::Pump(200);
  EXPECT_FALSE(State().reelsTurning);
}

// -100: no game record at all.
INSTANTIATE_TEST_SUITE_P(Types, SlotsBadType, ::testing::Values(-1, 3, 4, 1 << 30, -100));

class SlotsFree : public SlotsMachine, public ::testing::WithParamInterface<int> {};

// Free coins: the machine draws each spin itself and the reels stop on what it drew; the win
// is the machine's pay for it, a spin by the handle plays no second pull sound, and the handle
// is dead while the machine spins.
TEST_P(SlotsFree, SpinsStopOnTheDrawnSymbolsAndPayByTheMachinesRules) {
  const int machine = GetParam();
  Open(machine);
  SlotsState s = State();
  ASSERT_EQ(s.machine, machine);
  EXPECT_TRUE(s.machineShown);
  EXPECT_TRUE(s.ownResources);
  EXPECT_EQ(s.chips.free, 27);
  EXPECT_EQ(s.lastText, kTextInsertCoins);
  EXPECT_FALSE(s.spinEnabled);
  Shot("slots-" + std::to_string(machine) + "-rest.png");

  // The handle let go while Spin is disabled spins nothing.
  site.SendMessage(WM_PULL, 1, 0);
  fwtest::Pump(300);
  EXPECT_FALSE(State().reelsTurning);
  // Ten free coins dropped on the machine: ten credits of the current kind, one coin bet.
  ASSERT_EQ(site.SendMessage(slotstest::kProbeInsert, 10 * 25, 1), -250);
  s = State();
  EXPECT_EQ(s.credits, 10);
  EXPECT_EQ(s.bet, 1);
  EXPECT_EQ(s.chips.free, 17);
  EXPECT_EQ(s.lastText, kTextPressSpin);
  EXPECT_TRUE(s.spinEnabled && s.handleEnabled && s.collectEnabled && s.betMaxEnabled);
  const By ways[] = {By::Button, By::Key, By::Handle, By::Button};
  int spins = 0;
  for (By how : ways) {
    const SlotsState before = State();
    ASSERT_TRUE(PlaySpin(how)) << spins;
    s = State();
    ASSERT_EQ(s.errors, 0);
    EXPECT_EQ(s.spins, ++spins);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(s.shown[i], s.outcome[i]) << "reel " << i;
    casino::slots::Spin drawn;
    for (int i = 0; i < 3; ++i) drawn.reels[i] = s.outcome[i];
    drawn.category = s.category;
    // A free win is paid into the tray as free coins, at most 27 of them.
    const long long pay = std::min<long long>(FreeGamePayout(machine, drawn, 1, 25), 27 * 25);
    EXPECT_EQ(s.lastWin, pay);
    EXPECT_EQ(s.credits, before.credits - 1);
    EXPECT_EQ(s.chips.free, before.chips.free + pay / 25);
    EXPECT_EQ(s.lastText, kTextPressSpin);
    EXPECT_TRUE(s.spinEnabled && s.coinWindowEnabled);
    EXPECT_EQ(Has(s.sounds, 303), how != By::Handle) << s.sounds;
    EXPECT_TRUE(Has(s.sounds, 289)) << s.sounds;
  }
}

INSTANTIATE_TEST_SUITE_P(Machines, SlotsFree, ::testing::Values(0, 1, 2));

}  // namespace

namespace {

// The stacked reels, three a pull: a losing line, then three 5s (machine 0's three cherries pay
// 20 a coin, machine 1's three moons 6, machine 2's three gold coins 10).
const std::vector<int> kReels = {6, 1, 6, 5, 5, 5};
const int kFivesPay[3] = {20, 6, 10};

class SlotsWithServer : public SlotsMachine {
 protected:
  bool WithServer() const override { return true; }
  std::vector<int> TestReels() const override { return kReels; }
  long long MoneyCents(const SlotsState& s) const {
    return casino::framework::MoneyValue(s.chips, kCentsChips) + static_cast<long long>(s.credits) * s.coinValue;
  }
  long long ServerCents() { return game->Cents(account); }
};
class SlotsServer : public SlotsWithServer, public ::testing::WithParamInterface<int> {};

// Real spins on each machine: coins into the machine, a losing spin of one coin, a winning
// spin of three counted out into the tray, and the credits collected; the tray and the credits
// together are the server's balance after every step.
TEST_P(SlotsServer, RealSpinsKeepTheMachinesMoneyEqualToTheServers) {
  const int machine = GetParam();
  Open(machine);
  SlotsState s = State();
  ASSERT_EQ(s.connected, 1);
  ASSERT_EQ(MoneyCents(s), 20000);
  // A $5 coin from the tray on a machine of 25-cent coins: 20 credits.
  ASSERT_EQ(site.SendMessage(slotstest::kProbeInsert, 500, 0), 500);
  s = State();
  EXPECT_EQ(s.credits, 20);
  EXPECT_EQ(s.playMode, kPlayMoney);
  EXPECT_TRUE(s.switchShown[0] && !s.switchShown[1] && !s.switchShown[2]);
  EXPECT_EQ(MoneyCents(s), ServerCents());

  ASSERT_TRUE(PlaySpin());
  s = State();
  ASSERT_EQ(s.errors, 0);
  EXPECT_EQ(s.shown[0], 6);
  EXPECT_EQ(s.shown[1], 1);
  EXPECT_EQ(s.shown[2], 6);
  EXPECT_EQ(s.lastWin, 0);
  EXPECT_EQ(ServerCents(), 20000 - 25);
  EXPECT_EQ(MoneyCents(s), ServerCents());
  EXPECT_EQ(s.lastText, kTextPressSpin);  // after "no win", the machine is ready again

  site.SendMessage(WM_KEYDOWN, 'M', 1);  // Bet Max
  EXPECT_EQ(State().bet, 3);
  ASSERT_TRUE(PlaySpin(By::Button, "slots-" + std::to_string(machine) + "-real-winning.png"));
  s = State();
  ASSERT_EQ(s.errors, 0);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(s.shown[i], 5);
  const long long won = 3LL * kFivesPay[machine] * 25;
  EXPECT_EQ(s.lastWin, won);
  EXPECT_EQ(ServerCents(), 20000 - 25 - 75 + won);
  EXPECT_EQ(MoneyCents(s), ServerCents());
  EXPECT_EQ(s.credits, 16);
  EXPECT_EQ(s.bet, 1);
  Shot("slots-" + std::to_string(machine) + "-real-after-win.png");

  site.SendMessage(WM_KEYDOWN, 'O', 1);  // Collect
  ASSERT_TRUE(PumpUntil([&] { SlotsState t = State(); return t.credits == 0 && !t.counting; }));
  s = State();
  EXPECT_FALSE(s.spinEnabled || s.collectEnabled || s.handleEnabled);
  EXPECT_TRUE(s.coinWindowEnabled);
  EXPECT_TRUE(s.switchShown[0] && s.switchShown[1] && s.switchShown[2]);
  EXPECT_EQ(MoneyCents(s), ServerCents());
  EXPECT_EQ(s.lastText, kTextInsertCoins);
  EXPECT_TRUE(s.buyEnabled && s.exitEnabled && s.cashoutEnabled);
  EXPECT_EQ(game->StakesBooked(account, "slots"), 2);
}

INSTANTIATE_TEST_SUITE_P(Machines, SlotsServer, ::testing::Values(0, 1, 2));

// The coin kind chosen with its switch is the kind the server is asked for and pays in: $1 and
// $5 coins on machine 2, a losing spin and three 5s (10 a coin) of one coin.
class SlotsKinds : public SlotsWithServer, public ::testing::WithParamInterface<int> {};

TEST_P(SlotsKinds, TheSwitchedKindIsBetAndPaid) {
  const int kind = GetParam();
  const int value = kind == 1 ? 100 : 500;
  Open(2);
  Press(kind == 1 ? ID_SWITCH1 : ID_SWITCH5);
  SlotsState s = State();
  ASSERT_EQ(s.coinKind, kind);
  ASSERT_EQ(s.coinValue, value);
  ASSERT_EQ(site.SendMessage(slotstest::kProbeInsert, 1000, 0), 1000);  // two $5 coins
  EXPECT_EQ(State().credits, 1000 / value);
  ASSERT_TRUE(PlaySpin());
  ASSERT_TRUE(PlaySpin());
  s = State();
  ASSERT_EQ(s.errors, 0);
  EXPECT_EQ(s.lastWin, 10LL * value);
  EXPECT_EQ(ServerCents(), 20000 - 2 * value + 10 * value);
  EXPECT_EQ(MoneyCents(s), ServerCents());
}

INSTANTIATE_TEST_SUITE_P(Kinds, SlotsKinds, ::testing::Values(1, 2));

// A spin against every fault of the server's (and a reply cut in half): the machine ends as the
// rules say for what it got back, and its money equals the server's. The client waits 1.5 s for
// a silent server.
using fwtest::Ends;
using fwtest::FaultCase;
std::vector<FaultCase> SpinFaults() {
  std::vector<FaultCase> cases = fwtest::FaultCases(3500, 700);
  cases.push_back({"Truncated", "truncate", Ends::LogInAgain});
  return cases;
}

class SlotsFaults : public SlotsWithServer, public ::testing::WithParamInterface<FaultCase> {
 protected:
  long StallTimeoutMs() const override { return 1500; }
  std::vector<std::string> FaultSpecs() const override { return fwtest::FaultSpecs(GetParam(), "pull", 1); }
};

TEST_P(SlotsFaults, EndWithTheMoneyEqual) {
  Open(0);
  ASSERT_EQ(MoneyCents(State()), 20000);
  ASSERT_EQ(site.SendMessage(slotstest::kProbeInsert, 500, 0), 500);
  const int loginsBefore = logins;
  CString stale("not-a-session");
  if (GetParam().kind.empty()) network->SetConnID(&stale);
  const long long serverBefore = ServerCents();
  ASSERT_TRUE(PlaySpin());
  SlotsState s = State();
  switch (GetParam().ends) {
    case Ends::LogInAgain:
      EXPECT_EQ(s.errors, 1);
      EXPECT_EQ(logins, loginsBefore + 1);
      EXPECT_FALSE(s.reelsTurning);
      EXPECT_EQ(s.lastWin, 0);
      EXPECT_EQ(s.credits, 0);
      EXPECT_EQ(MoneyCents(s), ServerCents());
      EXPECT_TRUE(s.buyEnabled && s.exitEnabled && s.coinWindowEnabled);
      EXPECT_EQ(s.lastText, kTextInsertCoins);
      EXPECT_EQ(frame.closeRequests, 0);
      break;
    case Ends::GoesOn:
      EXPECT_EQ(s.errors, 0);
      EXPECT_EQ(s.spins, 1);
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

INSTANTIATE_TEST_SUITE_P(Faults, SlotsFaults, ::testing::ValuesIn(SpinFaults()), fwtest::FaultCaseName);

}  // namespace
