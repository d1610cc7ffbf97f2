// The test copy of the keno control: the shipped control's sources with the kit's probe,
// registered under the control's ProgID in the tests' own registry.
#include "games/keno/tests/KenoProbe.h"

#include "games/framework/GameModule.h"
#include "games/keno/KenoCtrl.h"
#include "games/keno/KenoIds.h"
#include "platform/base/Random.h"

using namespace casino::keno;

namespace {

CGameModule theApp;

// Derives from the control to read its state from inside and answers two test messages itself.
// Other messages go on to CProbe, whose kProbeTable answer also supplies part of what Fill
// reports.
class CKenoProbe : public fwtest::CProbe<CKenoCtrl> {
 public:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    switch (message) {
      case fwtest::kProbeGame:
        // lParam is the address of the caller's KenoState, so the message must be sent, not
        // posted, and from the same process.
        Fill(*reinterpret_cast<KenoState*>(lParam));
        return 1;
      case kenotest::kProbeSeed:
        // The same seed repeats the same sequence, so a test can try seeds on this generator
        // beforehand and pick one whose draw it already knows.
        platform::base::srand(unsigned(wParam));
        return 1;
      default:
        return CProbe::WindowProc(message, wParam, lParam);
    }
  }

 private:
  void Fill(KenoState& s) {
    s.refused = Refused();
    // A refused table has built no tickets, field or rack to ask, so the rest of the state keeps
    // its defaults.
    if (s.refused) return;
    fwtest::TableState t;
    // The qualified call goes straight to the base handler, which fills the values common to the
    // tables; they are copied into s below.
    CProbe::WindowProc(fwtest::kProbeTable, 0, LPARAM(&t));
    // Relies on the seven button ids being consecutive from ID_BET, so buttons[i] stands for
    // ID_BET + i.
    for (int i = 0; i < 7; ++i) s.buttons[i] = ButtonEnabled(ID_BET + i);
    s.ticketsEnabled = m_Ticket[0].IsWindowEnabled() && m_Ticket[1].IsWindowEnabled();
    s.fieldEnabled = m_Field.IsWindowEnabled();
    s.chipsEnabled = m_Chips.IsWindowEnabled();
    s.controlEnabled = IsWindowEnabled();
    s.buyEnabled = t.buyEnabled;
    s.exitEnabled = t.exitEnabled;
    s.cashoutEnabled = t.cashoutEnabled;
    auto on = [this](int id) {
      CDibBitmapButton* b = ToolbarButton(id);
      return b && b->IsWindowEnabled();
    };
    s.friendEnabled = on(ID_TOOLBAR_FRIEND);
    s.settingsEnabled = on(ID_TOOLBAR_SETTINGS);
    for (int i = 0; i < 2; ++i) s.ticket[i] = m_Ticket[i].m_hWnd;
    s.marks = m_Tickets.Marks();
    s.catches = m_Tickets.Catches();
    s.drawnOnTickets = m_Tickets.Top() + m_Tickets.Bottom();
    // Indexes 0 to 39 are asked of the first ticket and 40 to 79 of the second, so index 40 is
    // reported as number 41. The numbers are appended, so the caller passes a fresh KenoState.
    for (int i = 0; i < kNumbers; ++i)
      if (m_Ticket[i < 40 ? 0 : 1].IsMarked(i)) s.marked.push_back(i + 1);
    s.standing = m_Results.Standing();
    s.fieldTotal = t.fieldTotal;
    s.chips = t.chips;
    s.playMode = t.playMode;
    s.betState = t.betState;
    s.stepRunning = t.stepRunning;
    s.draws = m_nDraws;
    s.errors = m_nErrors;
    s.lastText = m_nLastText;
    s.line = t.line;
    s.lastReturn = m_nLastReturn;
    s.lastTotal = m_nLastTotal;
    s.played = m_bPlayed;
    s.betType = m_nBetType;
    s.spotsShown = m_nSpotsShown;
    s.lastQuery = m_strLastQuery;
    s.moneyText = t.moneyText;
    s.connected = t.connected;
    s.tableMin = t.tableMin;
    s.tableMax = t.tableMax;
  }
};

}  // namespace

CASINO_CONTROL_CLASS(CKenoProbe, kKenoProgId, "{3E8B5C27-91D4-4A6F-B2E0-7C15D9A4F861}", "Keno Control");
