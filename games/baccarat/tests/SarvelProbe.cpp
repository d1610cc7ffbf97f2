// The test copy of the baccarat control: the shipped control's sources with the kit's probe,
// registered under the control's ProgID in the tests' own registry.
#include "games/baccarat/tests/SarvelProbe.h"

#include "games/baccarat/SarvelCtrl.h"
#include "games/baccarat/SarvelIds.h"
#include "games/framework/GameModule.h"

using namespace casino::baccarat;

namespace {

CGameModule theApp;

// Adds two test messages to the real control and reads its protected members directly, so the
// table under test runs its own code. SendMessage returns only after the handler is done, which
// lets a test pass a SarvelState on its stack.
class CSarvelProbe : public fwtest::CProbe<CSarvelCtrl> {
 public:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    switch (message) {
      case fwtest::kProbeGame:
        Fill(*reinterpret_cast<SarvelState*>(lParam));
        return 1;
      case sarveltest::kProbeDrawCards:
        // Needs a shoe already made. Drawing all but two cards leaves fewer than the four a coup
        // starts with, so the next coup has to reshuffle.
        for (WPARAM i = 0; i < wParam; ++i) m_pShoe->DrawCard();
        return 1;
      default:
        return CProbe::WindowProc(message, wParam, lParam);
    }
  }

 private:
  void Fill(SarvelState& s) {
    fwtest::TableState t;
    // The kit fills in the state common to tables; the qualified call goes straight to its
    // handler, past the override above.
    CProbe::WindowProc(fwtest::kProbeTable, 0, LPARAM(&t));
    CDibBitmapButton* deal = GameButton(ID_DEAL);
    s.dealEnabled = deal && deal->IsWindowEnabled();
    s.buyEnabled = t.buyEnabled;
    s.exitEnabled = t.exitEnabled;
    s.cashoutEnabled = t.cashoutEnabled;
    s.fieldEnabled = m_Field.IsWindowEnabled();
    // Free chips read as negative amounts, so a one-chip free bet is -1.
    for (int i = 0; i < 3; ++i) s.spots[i] = m_Field.GetSpotAmount(i);
    s.chips = t.chips;
    s.playMode = t.playMode;
    s.stepRunning = t.stepRunning;
    s.coups = m_nCoups;
    s.errors = m_nErrors;
    s.notices = m_nNotices;
    s.shuffles = m_nShuffles;
    s.shuffleThread = m_dwShuffleThread;
    for (int side = 0; side < 2; ++side)
      for (int i = 0; i < 3; ++i) s.lastCoup[side][i] = m_nLastCoup[side][i];
    // Index 0 is the player and 1 the banker, as in lastCoup. These count the cards lying there
    // now, so they drop to 0 when the hands are cleared while lastCoup keeps the coup.
    s.handCards[0] = int(m_PlayerHand.Hand(0).size());
    s.handCards[1] = int(m_BankerHand.Hand(0).size());
    s.handRect[0] = m_PlayerHand.HandRect(0);
    s.handRect[1] = m_BankerHand.HandRect(0);
    s.sounds = m_strSounds;
    s.lastText = m_nLastText;
    s.line = t.line;
    s.lastReturn = m_nLastReturn;
    s.cents = m_Account.Cents();
    s.freeCents = m_Account.FreeCents();
    s.change = m_nChange;
    s.debtShown = m_nDebtShown;
    for (int i = 0; i < 3; ++i) s.lastBets[i] = m_nLastBets[i];
    s.moneyText = t.moneyText;
    s.connected = t.connected;
    // -1 tells a table without a shoe from a shoe at position 0.
    s.shoeNext = m_pShoe ? m_pShoe->Next() : -1;
  }
};

}  // namespace

// Repeats the ProgID and class id of SarvelModule.cpp, so a test asking for kSarvelProgId gets
// this subclass; keep the two registrations equal.
CASINO_CONTROL_CLASS(CSarvelProbe, kSarvelProgId, "{9D2C6E41-3B7A-4F0E-8C15-6A4E2B9F7D03}", "Sarvel Control");
