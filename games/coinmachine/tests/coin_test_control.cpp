// The coin machine's test control: the shared frame on a machine that only takes coins and
// pays its credits back (Collect), on the video poker machine's picture, coin window and pack.
#include <algorithm>

#include "games/coinmachine/CoinMachine.h"
#include "games/coinmachine/CoinMachineCtrl.h"
#include "games/coinmachine/tests/CoinTestControl.h"
#include "games/framework/GameModule.h"
#include "games/framework/testing/Probe.h"
#include "services/ClientStack.h"
#include "services/DibBitmapButton.h"

using namespace casino::coinmachine;
using namespace casino::framework;

namespace {

CGameModule theApp;

// Stacks and pictures share one order: quarter, $1, $5, free. The tests drag by that index, so
// stack 3 is the free coins.
const ChipsBuild kCoins{
    .values = kCentsChips,
    .stacks = {{200, 201}, {140, 201}, {80, 201}, {10, 201}},
    .files = {"Bitmaps//Shared//Chips//GameSet2//Chip1_4.bmp", "Bitmaps//Shared//Chips//GameSet2//Chip1.bmp",
              "Bitmaps//Shared//Chips//GameSet2//Chip5.bmp", "Bitmaps//Shared//Chips//GameSet2//ChipFree.bmp"},
    .initialFree = 27,
    .caption = "CoinTest Chips Window",
};

const GameButtonDef kButtons[1] = {{kCollect, {113, 430}, "Bitmaps//Shared//GameSet2//COut.bmp", 'O'}};

const GameDefinition kDefinition{
    .moduleId = 9,
    .moduleName = "CoinTest",
    .loginLetter = "Vp",
    .minKey = nullptr,
    .maxKey = nullptr,
    .centsLimits = false,
    .tableMin = 0,
    .tableMax = 0,
    .toolbarFolder = "Bitmaps\\Shared\\Toolbar\\GameSet2\\",
    .helpContext = 0x2006A,
    .chips = &kCoins,
    .field = nullptr,
    .limits = nullptr,
    .tablePicture = "Bitmaps//Games//Quarnel//Quarnel.bmp",
    .rackRect = {543, 282, 794, 517},
    .fieldRect = {0, 0, 0, 0},
    .plaqueRect = {0, 0, 0, 0},
    .moneyRect = {700, 0, 800, 50},
    .messageLine = {.chars = 50, .rect = {57, 545, 533, 570}, .font = "Bitmaps\\Shared\\Fonts\\MsgFont.bmp"},
    .pauseRect = {57, 200, 533, 554},
    .buttons = kButtons,
    .buttonCount = 1,
    .closesMciDevices = false,
};

// A drop at (300, 300) lies inside the machine rectangle and can become credits; one at (640, 100)
// is right of its edge at 533 and goes back to the tray.
const CoinMachineBuild kMachine{
    .machine = {57, 0, 533, 554},
    .kindSetting = kCoinTestKind,
    .switchIds = {kSwitchIds[0], kSwitchIds[1], kSwitchIds[2]},
    .switchAt = {{702, 160}, {654, 160}, {606, 160}},
    .indicatorAt = {77, 218},
    .creditsAt = {211, 246},
    .creditsDigits = 4,
    .betAt = {418, 246},
    .betDigits = 2,
    .meterFont = "Bitmaps//Shared//GameSet2//Digit2b.bmp",
    .coinFallAt = {263, 496},
};

class CCoinTestCtrl : public fwtest::CProbe<CCoinMachineCtrl> {
 public:
  CCoinTestCtrl() : CProbe(kDefinition, kMachine) {}

 protected:
  // The meters are set from the machine's own counts after every drop, so a refused one just shows
  // the old values again. The result keeps the sign of the amount: ten free $1 coins give -1000.
  int TakeCoins(int amount) override {
    const Insertion r = casino::coinmachine::InsertCoins(machine_, CoinValue(), amount);
    CreditsMeter().SetValue(machine_.credits);
    BetMeter().SetValue(machine_.bet);
    if (CDibBitmapButton* b = GameButton(kCollect)) b->EnableWindow(r.startButtons);
    return r.taken;
  }
  int FreeCoins() {
    int free = 0;
    Chips().GetChipCounts(nullptr, nullptr, nullptr, &free);
    return free;
  }
  // A tick's coin reaches the tray only after this returns, so each call records what the previous
  // tick left and the first records nothing. Ten coins paid onto 17 give 18 to 26 here, and
  // OnPayOutEnd adds the 27.
  PayStep NextPayStep() override {
    if (ticking_) paidTicks_.push_back(FreeCoins());  // what the tick before left in the tray
    ticking_ = true;
    PayStep s;
    const int step = CountUpStep(CoinValue(), remainder_);
    remainder_ -= step;
    // The remainder starts as whole coins of the current kind, so the division is exact: at $1 a
    // step of 100 takes one credit off. A quarter step at a larger kind would take none.
    machine_.credits -= step / CoinValue();
    // Play mode 2 is free coins, which the tray tells from real ones by the negative sign.
    s.cents = machine_.playMode == 2 ? -step : step;
    s.credits = machine_.credits;
    // Less than a quarter cannot be paid, so the pay-out ends on the tick of its last coin and no
    // empty tick follows.
    s.ended = remainder_ < 25;
    return s;
  }
  // No further tick will record the last coin, so it is counted here. The machine is then reset as
  // a whole: at zero credits its play mode would still be set, and coins of the other sort would
  // be refused.
  void OnPayOutEnd() override {
    paidTicks_.push_back(FreeCoins());
    ticking_ = false;
    ++payOuts_;
    machine_ = Machine{};
    EmptyMachine();
  }
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override {
    if (LOWORD(wParam) == kCollect && HIWORD(wParam) == DBN_CLICK) {
      // A second press during a pay-out would start the remainder again from the credits left, so
      // it is swallowed, as is one with nothing to collect.
      if (machine_.credits <= 0 || PayingOut()) return TRUE;
      GameButton(kCollect)->EnableWindow(FALSE);
      // Ten $1 credits make 1000 cents. This has to be set before the pay-out starts, because its
      // ticks count it down.
      remainder_ = static_cast<long long>(machine_.credits) * CoinValue();
      BetMeter().SetValue(0);
      // With firstNow false the first coin waits one period, so the tray is still unchanged when
      // the press returns.
      StartPayOut(machine_.credits, CountUpPeriod(machine_.credits), false);
      return TRUE;
    }
    return CCoinMachineCtrl::OnCommand(wParam, lParam);
  }

 public:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    switch (message) {
      case kAskCoinState: {
        auto* s = reinterpret_cast<CoinTestState*>(lParam);
        s->kind = CoinKind();
        s->coinValue = CoinValue();
        s->credits = CreditsMeter().GetValue();
        s->bet = BetMeter().GetValue();
        s->machineCredits = machine_.credits;
        s->playMode = Chips().GetPlayMode();
        for (int k = 0; k < 3; ++k) {
          CDibBitmapButton* b = CoinSwitch(k);
          s->switchShown[k] = b && b->IsWindowVisible();
          s->switchEnabled[k] = b && b->IsWindowEnabled();
        }
        // On this cents build the fields named ones, fives and tens receive the quarters, $1 coins
        // and $5 coins.
        Chips().GetChipCounts(&s->chips.ones, &s->chips.fives, &s->chips.tens, &s->chips.free);
        s->freeValue = Chips().GetValue(kPlayFree);
        s->payingOut = PayingOut();
        s->payOuts = payOuts_;
        s->paidTicks = paidTicks_;
        CDibBitmapButton* c = GameButton(kCollect);
        s->collectEnabled = c && c->IsWindowEnabled();
        s->user = User().str();
        return 1;
      }
      case kAskStackPoint: {
        CClientStack* st = Chips().Stack(int(wParam));
        if (!st) return 0;
        // One pixel below the stack's top hits the top coin; two pixels above the stack's base
        // hits the bottom coin, and picking that up lifts the whole stack.
        const int y = lParam ? kCoins.stacks[wParam].y - 2 : st->GetYTop() + 1;  // the bottom coin: all
        return MAKELPARAM(WORD(st->GetXCenter()), WORD(y));
      }
      default:
        return CProbe::WindowProc(message, wParam, lParam);
    }
  }

 private:
  Machine machine_;
  // Cents still to be paid in the running pay-out.
  long long remainder_ = 0;
  int payOuts_ = 0;
  // Not cleared between pay-outs: a second one appends its counts to the first one's.
  std::vector<int> paidTicks_;
  // True from a pay-out's first tick to its end; it keeps the count before the first coin out of
  // paidTicks_.
  bool ticking_ = false;
};

}  // namespace

CASINO_CONTROL_CLASS(CCoinTestCtrl, kCoinTestProgId, "{5A1E7C20-9B3D-4E8F-A2C6-D7E1F3B5A917}", "Coin Machine Test Control");
