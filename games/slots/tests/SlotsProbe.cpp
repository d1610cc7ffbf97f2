// The test copy of the slot machine control: the shipped control's sources with the kit's probe,
// registered under the control's ProgID in the tests' own registry. Its spins hand their
// outcome over after a second (free spins after 0.3 s), so the tests do not wait out the
// machine's full time.
#include "games/slots/tests/SlotsProbe.h"

#include "games/framework/GameModule.h"
#include "games/slots/ReelMechanics.h"
#include "games/slots/SlotsCtrl.h"
#include "games/slots/SlotsIds.h"
#include "platform/res/Resources.h"

using namespace casino::slots;

namespace {

CGameModule theApp;

class CSlotsProbe : public fwtest::CProbe<CSlotsCtrl> {
 public:
  CSlotsProbe() {
    m_nRealSpinSeconds = 1;
    m_nFreeSpinWaits = 3;
  }
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    switch (message) {
      case fwtest::kProbeGame:
        Fill(*reinterpret_cast<SlotsState*>(lParam));
        return 1;
      case slotstest::kProbeInsert: {
        // As a drop on the machine: the coins leave the tray, the rest comes back.
        const int amount = lParam ? -int(wParam) : int(wParam);
        if (m_Chips.GetValue(lParam ? casino::framework::kPlayFree : casino::framework::kPlayMoney) < int(wParam))
          return 0;
        m_Chips.TakeChips(amount);
        const int taken = InsertCoins(amount);
        if (amount - taken) m_Chips.AddChips(amount - taken);
        return taken;
      }
      default:
        return CProbe::WindowProc(message, wParam, lParam);
    }
  }

 private:
  void Fill(SlotsState& s) {
    fwtest::TableState t;
    CProbe::WindowProc(fwtest::kProbeTable, 0, LPARAM(&t));
    auto on = [this](int id) {
      CDibBitmapButton* b = GameButton(id);
      return b && b->IsWindowEnabled();
    };
    s.machine = m_nMachine;
    s.credits = CreditsMeter().GetValue();
    s.bet = BetMeter().GetValue();
    s.coinValue = CoinValue();
    s.coinKind = CoinKind();
    s.counting = PayingOut();
    for (int k = 0; k < 3; ++k) s.switchShown[k] = CoinSwitch(k) && CoinSwitch(k)->IsWindowVisible();
    s.spinEnabled = on(ID_SPIN);
    s.collectEnabled = on(ID_COLLECT);
    s.betOneEnabled = on(ID_BETONE);
    s.betMaxEnabled = on(ID_BETMAX);
    s.handleEnabled = m_Handle.m_hWnd && m_Handle.IsWindowEnabled();
    s.coinWindowEnabled = m_Chips.m_hWnd && m_Chips.IsWindowEnabled();
    s.buyEnabled = t.buyEnabled;
    s.exitEnabled = t.exitEnabled;
    s.cashoutEnabled = t.cashoutEnabled;
    s.reelsTurning = ReelsTurning();
    s.reelTimer = m_nReelTimer != UINT_PTR(-1);
    for (int i = 0; i < 3; ++i) {
      s.shown[i] = ReelStrip[MiddleStop(m_Reels[i].Position())];
      s.outcome[i] = m_Outcome.reels[i];
    }
    s.category = m_Outcome.category;
    s.spins = m_nSpins;
    s.errors = m_nErrors;
    s.typeRefusals = m_nTypeRefusals;
    s.lastWin = m_nLastWin;
    s.remainder = m_Machine.Remainder();
    s.sounds = m_strSounds;
    s.lastText = m_nLastText;
    s.line = t.line;
    s.playMode = t.playMode;
    s.chips = t.chips;
    s.stepRunning = t.stepRunning;
    s.connected = t.connected;
    s.machineShown = m_MachinePicture.Section() != nullptr;
    s.winAnimPlaying = m_WinAnim.m_hWnd && m_WinAnim.Playing();
    using namespace platform::res;
    s.ownResources = true;
    for (UINT id : {289u, 290u, 291u, 292u, 302u, 303u}) {
      const Resource r = FindInModule(ThisModule(), kTypeWave, id);
      s.ownResources = s.ownResources && r && r.size > 44;
    }
    for (UINT id : {304u, 305u}) s.ownResources = s.ownResources && FindInModule(ThisModule(), kTypeCursor, id);
  }
};

}  // namespace

CASINO_CONTROL_CLASS(CSlotsProbe, kSlotsProgId, "{5B8E2D17-4C9A-4E63-A1F0-7D3B6C2E9A45}", "Slots Control");
