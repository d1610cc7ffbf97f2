// The test copy of the video poker control: the shipped control's sources with the kit's
// probe, registered under the control's ProgID in the tests' own registry.
#include "games/videopoker/tests/QuarnelProbe.h"

#include <cstdlib>

#include "games/framework/GameModule.h"
#include "games/videopoker/QuarnelCtrl.h"
#include "games/videopoker/QuarnelIds.h"
#include "platform/screen/Screen.h"
#include "services/DibBitmapButton.h"

using namespace casino::videopoker;
using namespace casino::framework;

namespace {

CGameModule theApp;

// The control with three extra messages for tests and a hook in its pay-out.
class CQuarnelProbe : public fwtest::CProbe<CQuarnelCtrl> {
 public:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    switch (message) {
      case fwtest::kProbeGame:
        // lParam is used directly as a pointer, so the sender must be in the same process and keep
        // the struct alive during the call.
        Fill(*reinterpret_cast<QuarnelState*>(lParam));
        return 1;
      case quarneltest::kProbeInsert: {
        const int amount = int(lParam);
        // The sign picks free coins or money; a tray holding less than asked refuses the whole
        // drop.
        if (Chips().GetValue(amount < 0 ? kPlayFree : kPlayMoney) < std::abs(amount)) return 0;
        Chips().TakeChips(amount);
        const int taken = InsertCoins(amount);
        // What the machine did not take goes back with the sign of the request: of 500 asked and
        // 300 taken, 200 return to the tray.
        const int rest = std::abs(amount) - std::abs(taken);
        if (rest) Chips().AddChips(amount < 0 ? -rest : rest);
        return taken;
      }
      case quarneltest::kProbeShotOnPay:
        // The path is copied into a string, so the sender's buffer is needed only during this
        // call.
        shotPath_ = reinterpret_cast<const char*>(lParam);
        coinsPaid_ = 0;
        return 1;
      default:
        return CProbe::WindowProc(message, wParam, lParam);
    }
  }

 protected:
  casino::coinmachine::PayStep NextPayStep() override {
    casino::coinmachine::PayStep s = CQuarnelCtrl::NextPayStep();
    // The count stands last in the condition, so it rises only for steps that pay cents, with a
    // picture pending and no collect running.
    if (!shotPath_.empty() && !m_bCollecting && s.cents && ++coinsPaid_ == 3) {
      // Pending painting is done first, so that the picture shows the current state.
      UpdateWindow();
      if (platform::screen::WriteScreenshot(shotPath_)) ++shots_;
      // Clearing the path ends the request: one message gives at most one attempt, and shots_
      // counts those that were written.
      shotPath_.clear();
    }
    return s;
  }

 private:
  // The kit's table state is fetched first through the base class, then joined with the machine's
  // own meters, cards and counters.
  void Fill(QuarnelState& s) {
    fwtest::TableState t;
    CProbe::WindowProc(fwtest::kProbeTable, 0, LPARAM(&t));
    // A button that does not exist counts as disabled.
    auto on = [this](int id) {
      CDibBitmapButton* b = GameButton(id);
      return b && b->IsWindowEnabled();
    };
    s.credits = CreditsMeter().GetValue();
    s.bet = BetMeter().GetValue();
    s.stage = m_Machine.Stage();
    s.playMode = t.playMode;
    s.kind = CoinKind();
    s.coinValue = CoinValue();
    for (int i = 0; i < 5; ++i) {
      s.cards[i] = m_nCards[i];
      s.held[i] = m_Machine.Held(i);
    }
    s.chips = t.chips;
    // Free coins are left out, so tests can add the credits' value and compare the sum with the
    // server's balance.
    s.trayCents = Chips().GetValue(kPlayMoney);
    s.deal = on(ID_DEAL);
    s.collect = on(ID_COLLECT);
    s.betOne = on(ID_BETONE);
    s.betMax = on(ID_BETMAX);
    // The first hold button stands for all five, and the cards window must accept clicks as well.
    s.holds = on(ID_HOLD1) && m_Cards.IsWindowEnabled();
    s.coinWindow = Chips().IsWindowEnabled();
    s.buy = t.buyEnabled;
    s.exit = t.exitEnabled;
    s.login = t.loginEnabled;
    s.cashout = t.cashoutEnabled;
    s.stepRunning = t.stepRunning;
    s.payingOut = PayingOut();
    s.hands = m_nHands;
    s.errors = m_nErrors;
    s.restored = m_nRestored;
    s.payOuts = m_nPayOuts;
    s.lastText = m_nLastText;
    s.line = t.line;
    s.markedColumn = m_nShownColumn;
    s.handCode = m_nHandCode;
    // Without a marks object no row counts as shown.
    s.rowShown = m_pMarks && m_pMarks->RowShown();
    s.connected = t.connected;
    s.user = t.user;
    s.shots = shots_;
  }

  // Empty while no picture is pending.
  std::string shotPath_;
  int coinsPaid_ = 0;
  int shots_ = 0;
};

}  // namespace

CASINO_CONTROL_CLASS(CQuarnelProbe, kQuarnelProgId, "{3B8E1F52-6C0A-4D7B-9E24-A15C7D3F8B61}", "Quarnel Control");
