// The test copy of the blackjack control: the shipped control's sources with the kit's probe,
// registered under the control's ProgID in the tests' own registry.
#include "games/blackjack/tests/OmbrelProbe.h"

#include "games/blackjack/OmbrelCtrl.h"
#include "games/framework/GameModule.h"

using namespace casino::blackjack;

namespace {

CGameModule theApp;

class COmbrelProbe : public fwtest::CProbe<COmbrelCtrl> {
 public:
  // Answers kProbeGame itself and leaves other messages to the kit's probe. lParam must point to a
  // live OmbrelState in this process.
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message != fwtest::kProbeGame) return CProbe::WindowProc(message, wParam, lParam);
    Fill(*reinterpret_cast<OmbrelState*>(lParam));
    return 1;
  }

 private:
  void Fill(OmbrelState& s) {
    fwtest::TableState t;
    // Called directly, so the kit's table state is complete before it is copied below.
    CProbe::WindowProc(fwtest::kProbeTable, 0, LPARAM(&t));
    s.enabled = 0;
    // The bits are rebuilt from the button windows rather than taken from m_Game.enabled, so a
    // test sees what a player could press.
    for (const casino::framework::GameButtonDef& d : kOmbrelButtons)
      if (CDibBitmapButton* b = GameButton(d.id); b && b->IsWindowEnabled()) s.enabled |= ButtonOf(d.id);
    s.buyEnabled = t.buyEnabled;
    s.exitEnabled = t.exitEnabled;
    s.cashoutEnabled = t.cashoutEnabled;
    s.player = m_Game.player;
    s.dealer = m_Game.dealer;
    s.fieldTotal = t.fieldTotal;
    s.chips = t.chips;
    s.playMode = t.playMode;
    s.stepRunning = t.stepRunning;
    s.rounds = m_nRounds;
    s.lastPayout = m_nLastPayout;
    s.lastStaked = m_nLastStaked;
    s.refills = m_nRefills;
    s.lastText = m_nLastText;
    s.moneyCents = m_nCentsAccount;
    s.freeCents = m_nFreeCents;
    s.moneyText = t.moneyText;
    s.errors = m_nErrors;
    s.shoeFrame = m_ShoeAnim.FrameCount() ? m_ShoeAnim.CurrentFrame() : -1;
    s.shuffleFrames = m_ShuffleAnim.FrameCount();
    // The handle is tested first, so a window that does not exist counts as not shown.
    s.shuffleShown = m_ShuffleAnim.m_hWnd && m_ShuffleAnim.IsWindowVisible();
  }
};

}  // namespace

// The class id equals the shipped control's, so code that looks it up by either id gets this copy.
CASINO_CONTROL_CLASS(COmbrelProbe, kOmbrelProgId, "{4B1E9C20-7A3D-4E58-9F61-2C8D0A7B5E14}", "Ombrel Control");
