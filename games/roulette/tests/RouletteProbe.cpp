// The test copy of the roulette control: the shipped control's sources with the kit's probe,
// registered under the control's ProgID in the tests' own registry.
#include "games/roulette/tests/RouletteProbe.h"

#include "games/framework/GameModule.h"
#include "games/roulette/RouletteCtrl.h"
#include "games/roulette/RouletteFieldWnd.h"
#include "games/roulette/RouletteLayout.h"

using namespace casino::roulette;

namespace {

CGameModule theApp;

// Answers the roulette messages itself and passes the rest to the kit's probe, so a test reaches
// the protected windows and timers through SendMessage alone.
class CRouletteProbe : public fwtest::CProbe<CRouletteCtrl> {
 public:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    switch (message) {
      case fwtest::kProbeGame:
        // lParam is a pointer into the caller's memory, so the message must be sent, not posted,
        // from within the same process.
        Fill(*reinterpret_cast<RouletteState*>(lParam));
        return 1;
      case roultest::kProbeTakeBack: {
        // wParam is used as a spot index without a range check; the click goes to that spot's
        // place on the field.
        const SpotPlace& p = PlaceAt(int(wParam));
        ::SendMessage(m_Field.m_hWnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(p.x, p.y));
        return 1;
      }
      case roultest::kProbeDropHand:
        ::SendMessage(m_Chips.m_hWnd, WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
        return 1;
      case roultest::kProbeClockOut:
        // With no clock running the answer is 0, which lets a test tell a refused request from a
        // spin that was started.
        if (!m_nBettingTimer) return 0;
        OnTimer(m_nBettingTimer);
        return 1;
      default:
        return CProbe::WindowProc(message, wParam, lParam);
    }
  }

 private:
  void Fill(RouletteState& s) {
    fwtest::TableState t;
    // The kit's probe fills the part common to the tables; the qualified call goes straight to it,
    // past this class's switch.
    CProbe::WindowProc(fwtest::kProbeTable, 0, LPARAM(&t));
    auto on = [this](int id) {
      CDibBitmapButton* b = ToolbarButton(id);
      // A button the toolbar does not have counts as disabled.
      return b && b->IsWindowEnabled();
    };
    s.phase = m_nPhase;
    s.launched = m_bLaunched;
    s.bettingTimer = unsigned(m_nBettingTimer);
    s.ballSoundTimer = unsigned(m_nBallSoundTimer);
    s.ballState = m_Wheel.GetState();
    s.spins = m_nSpins;
    s.errors = m_nErrors;
    s.lastNumber = m_nLastNumber;
    s.settlement = m_nSettlement;
    s.lastText = m_nLastText;
    s.line = t.line;
    s.sounds = m_strSounds;
    s.buyEnabled = t.buyEnabled;
    s.exitEnabled = t.exitEnabled;
    s.cashoutEnabled = t.cashoutEnabled;
    s.loginEnabled = t.loginEnabled;
    s.contactEnabled = t.contactEnabled;
    s.friendEnabled = on(ID_TOOLBAR_FRIEND);
    s.fieldEnabled = m_Field.IsWindowEnabled();
    s.chipsEnabled = m_Chips.IsWindowEnabled();
    s.betState = t.betState;
    s.playMode = t.playMode;
    s.fieldTotal = t.fieldTotal;
    // Read from the field window itself, while lastBets below comes from the control's own record.
    s.spots = FieldAmounts(m_Field);
    s.lastBets = m_nLastBets;
    s.chips = t.chips;
    for (int i = 0; i < kHistorySlots; ++i) s.history[i] = m_History.Slot(i);
    s.stepRunning = t.stepRunning;
    s.connected = t.connected;
    s.moneyText = t.moneyText;
    s.user = t.user;
  }
};

}  // namespace

CASINO_CONTROL_CLASS(CRouletteProbe, kRouletteProgId, "{B3D57829-7067-4C9C-998C-280141F5D7FF}", "Roulette Control");
