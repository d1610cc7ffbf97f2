// The coin machine's frame on its test control, opened as the floor opens a game on the
// headless screen: the coin kind read at start-up and chosen with the switches, coins dragged
// from the tray onto the machine becoming credits (and coins that do not fit coming back), the
// credits paid back into the tray coin by coin, and the kind kept per player.
#include <gtest/gtest.h>
#include <unistd.h>

#include "games/coinmachine/tests/CoinTestControl.h"
#include "games/framework/testing/Probe.h"
#include "games/framework/testing/TestKit.h"
#include "platform/com/Control.h"
#include "services/ClientSettings.h"
#include "services/ClientNetwork.h"

using namespace casino::framework;
using fwtest::PumpUntil;

namespace {

class CoinFrame : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(::chdir(COIN_INSTALL), 0);  // the pictures are the installation's
    process = std::make_unique<fwtest::ClientProcess>();
    process->block.bEstablished = 0;
    settings = process->settings.get();
    ASSERT_TRUE(fwtest::OpenControlModule(COIN_TEST_CONTROL));
    ASSERT_TRUE(frame.CreateHost());
  }
  void Open() {
    site = std::make_unique<CWnd>();  // a control window of its own each time
    ASSERT_TRUE(platform::com::CreateControl(*site, kCoinTestProgId, nullptr, WS_VISIBLE, RECT{0, 0, 800, 600}, &frame, 1));
    site->SendMessage(fwtest::kProbeSetDialogs, 0, LPARAM(&dialogs));
  }
  void TearDown() override {
    if (site && site->m_hWnd) site->DestroyWindow();
    if (frame.m_hWnd) frame.DestroyWindow();
    process.reset();
  }
  void Start() { site->SendMessage(WM_GAME_START, kGameStartGuard, LPARAM(&process->block)); }
  CoinTestState State() {
    CoinTestState s;
    site->SendMessage(kAskCoinState, 0, LPARAM(&s));
    return s;
  }
  // The coin window (the meters carry its caption too: it is the widest).
  HWND Tray() {
    for (HWND w = ::GetWindow(site->m_hWnd, GW_CHILD); w; w = ::GetWindow(w, GW_HWNDNEXT)) {
      char text[64] = {};
      ::GetWindowText(w, text, sizeof text);
      RECT r{};
      ::GetWindowRect(w, &r);
      if (std::string(text) == "CoinTest Chips Window" && r.right - r.left > 200) return w;
    }
    return nullptr;
  }
  // The top coin (or all) of a stack picked up and let go at a point of the control.
  void Drag(int stack, POINT to, bool all = false) {
    HWND tray = Tray();
    ASSERT_NE(tray, nullptr);
    const LPARAM top = site->SendMessage(kAskStackPoint, WPARAM(stack), all ? 1 : 0);
    ::SendMessage(tray, WM_LBUTTONDOWN, 0, top);
    POINT p = to;
    ::MapWindowPoints(site->m_hWnd, tray, &p, 1);
    ::SendMessage(tray, WM_LBUTTONUP, 0, MAKELPARAM(WORD(short(p.x)), WORD(short(p.y))));
  }
  void Press(int id) { site->SendMessage(WM_COMMAND, MAKEWPARAM(id, DBN_CLICK), 0); }

  static constexpr POINT kOnMachine{300, 300}, kOffMachine{640, 100};
  AccountDialogs dialogs = [] {
    AccountDialogs d;
    d.establish = [] { return 2; };  // not connected: free coins only
    return d;
  }();
  std::unique_ptr<fwtest::ClientProcess> process;
  CClientSettings* settings = nullptr;
  fwtest::TableHost frame;
  std::unique_ptr<CWnd> site;
};

TEST_F(CoinFrame, TheSavedKindIsReadAtStartUpAndNoKindCountsAsQuarters) {
  struct {
    const char* saved;
    int kind, value;
  } cases[] = {{"2", 2, 500}, {"1", 1, 100}, {"7", 0, 25}, {"-1", 0, 25}, {nullptr, 0, 25}};
  for (const auto& c : cases) {
    if (c.saved) settings->SetSetting("Misc", kCoinTestKind, c.saved, 0);
    Open();
    Start();
    CoinTestState s = State();
    EXPECT_EQ(s.kind, c.kind) << (c.saved ? c.saved : "none");
    EXPECT_EQ(s.coinValue, c.value);
    EXPECT_EQ(s.freeValue, 27 * c.value);  // free coins count as coins of the current kind
    for (int k = 0; k < 3; ++k) {
      EXPECT_TRUE(s.switchShown[k]);
      EXPECT_EQ(s.switchEnabled[k], k != c.kind) << "the current kind's switch looks pressed";
    }
    site->DestroyWindow();
    if (!c.saved) continue;
    int kept = -9;
    settings->GetSetting("Misc", kCoinTestKind, kept);
    EXPECT_EQ(kept, c.kind) << "leaving keeps the kind in use";
  }
}

TEST_F(CoinFrame, CoinsOnTheMachineBecomeCreditsAndArePaidBackCoinByCoin) {
  Open();
  Start();
  Press(kSwitchIds[1]);  // $1 coins
  CoinTestState s = State();
  ASSERT_EQ(s.kind, 1);
  ASSERT_EQ(s.chips.free, 27);
  Drag(3, kOnMachine);  // the first press on the free stack only explains it
  Drag(3, kOnMachine, true);
  s = State();
  EXPECT_EQ(s.credits, 10) << "the stack's ten coins shown";
  EXPECT_EQ(s.bet, 1) << "the first coin bets one";
  EXPECT_EQ(s.chips.free, 17);
  EXPECT_EQ(s.playMode, kPlayFree);
  EXPECT_TRUE(s.collectEnabled);
  for (int k = 0; k < 3; ++k) EXPECT_EQ(s.switchShown[k], k == 1) << "only the kind in play is shown";

  // Collected: a coin a tick back into the tray, the credits meter counting down.
  Press(kCollect);
  EXPECT_TRUE(State().payingOut);
  ASSERT_TRUE(PumpUntil([&] { return State().payOuts == 1; }, 30000));
  s = State();
  EXPECT_EQ(s.chips.free, 27);
  EXPECT_EQ(s.credits, 0);
  EXPECT_EQ(s.bet, 0);
  EXPECT_EQ(s.paidTicks, (std::vector<int>{18, 19, 20, 21, 22, 23, 24, 25, 26, 27})) << "one coin a tick";
  EXPECT_EQ(s.playMode, kPlayNone);
  for (int k = 0; k < 3; ++k) EXPECT_TRUE(s.switchShown[k]);
}

TEST_F(CoinFrame, CoinsThatAreNoWholeCoinOfTheKindOrMissTheMachineComeBack) {
  dialogs.establish = [] { return 1; };
  dialogs.login = [](int* balance, CString* user, CString*, int*, const char*, int) {
    *balance = 1250;  // two $5, two $1 and two quarters
    *user = "ann";
    return 1;
  };
  process->block.bEstablished = 1;
  process->network->UpdateConnectionTime();
  settings->SetSetting("Misc", "LastUser", "ann", 0);
  settings->SetSetting("User_ann", kCoinTestKind, 2);
  settings->SetSetting("User_ann", "Chip25c", 2);
  settings->SetSetting("User_ann", "Chip1", 2);
  settings->SetSetting("User_ann", "Chip5", 2);
  Open();
  Start();
  CoinTestState s = State();
  ASSERT_EQ(s.user, "ann");
  ASSERT_EQ(s.kind, 2);
  ASSERT_EQ(s.chips, (ChipCounts{2, 2, 2, 27}));
  Drag(1, kOnMachine);  // a $1 coin is no $5 coin
  EXPECT_EQ(State().chips, (ChipCounts{2, 2, 2, 27}));
  EXPECT_EQ(State().credits, 0);
  Drag(2, kOffMachine);  // beside the machine
  EXPECT_EQ(State().chips, (ChipCounts{2, 2, 2, 27}));
  Drag(2, kOnMachine);
  s = State();
  EXPECT_EQ(s.credits, 1);
  EXPECT_EQ(s.playMode, kPlayMoney);
  EXPECT_EQ(s.chips, (ChipCounts{2, 2, 1, 27}));
  Drag(3, kOnMachine);  // free coins never join real ones
  Drag(3, kOnMachine);
  EXPECT_EQ(State().chips.free, 27);
  EXPECT_EQ(State().credits, 1);
  Press(kSwitchIds[0]);  // the kind cannot change with coins in the machine: its switch is hidden
  site->DestroyWindow();  // the real credit goes back to the tray and is saved with it
  int fives = -1, kind = -1;
  settings->GetSetting("User_ann", "Chip5", fives);
  settings->GetSetting("User_ann", kCoinTestKind, kind);
  EXPECT_EQ(fives, 2);
  EXPECT_EQ(kind, 2);
}

// Chips bought become coins: the dollars as $1 coins, a ten as two $5 coins.
TEST_F(CoinFrame, BoughtDollarsComeAsDollarCoinsAndATenAsTwoFives) {
  dialogs.establish = [] { return 1; };
  dialogs.login = [](int* balance, CString* user, CString*, int*, const char*, int) {
    *balance = 0;
    *user = "ann";
    return 1;
  };
  dialogs.buy = [](int* ones, int* fives, int* tens, int*, CString*) {
    *ones = 3;
    *fives = 1;
    *tens = 2;
    return 1;
  };
  process->block.bEstablished = 1;
  Open();
  Start();
  ASSERT_EQ(State().chips, (ChipCounts{0, 0, 0, 27}));
  Press(ID_TOOLBAR_BUY);
  EXPECT_EQ(State().chips, (ChipCounts{0, 3, 5, 27}));
}

TEST_F(CoinFrame, AUsersSavedKindIsTakenOnlyWhenItIsAKind) {
  dialogs.establish = [] { return 1; };
  dialogs.login = [](int* balance, CString* user, CString*, int*, const char*, int) {
    *balance = 500;
    *user = "bob";
    return 1;
  };
  process->block.bEstablished = 1;
  settings->SetSetting("Misc", kCoinTestKind, 1);
  settings->SetSetting("User_bob", kCoinTestKind, 9);
  Open();
  Start();
  EXPECT_EQ(State().kind, 1) << "no user known yet: the installation's; bob's 9 is no kind";
  site->DestroyWindow();
  int kept = -1;
  settings->GetSetting("User_bob", kCoinTestKind, kept);
  EXPECT_EQ(kept, 1) << "the bad kind is not written back";
}

}  // namespace
