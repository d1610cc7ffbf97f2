// The test copy of the Caribbean stud control: the shipped control's sources with the kit's
// probe, registered under the control's ProgID in the tests' own registry.
#include "games/caribbeanstud/tests/KastrelProbe.h"

#include <cstdlib>

#include "games/caribbeanstud/KastrelCtrl.h"
#include "games/caribbeanstud/StudIds.h"
#include "games/framework/GameModule.h"

using namespace casino::stud;

namespace {

CGameModule theApp;

// Reaches the control's own members from inside, so that a test can act on the table and read it
// by sending messages to its window. Messages it does not know go on to CProbe.
class CKastrelProbe : public fwtest::CProbe<CKastrelCtrl> {
 public:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    switch (message) {
      case fwtest::kProbeGame:
        // lParam is used as a plain pointer, so the sender must be in this process and keep the
        // state alive until SendMessage returns.
        Fill(*reinterpret_cast<KastrelState*>(lParam));
        return 1;
      case kastreltest::kProbeSpotBet: {
        const int amount = int(lParam);
        // The sign picks the stack that pays: -5 needs 5 in free chips, 5 needs 5 in money.
        const int mode = amount < 0 ? casino::framework::kPlayFree : casino::framework::kPlayMoney;
        if (m_Chips.GetValue(mode) < std::abs(amount)) return 0;
        if (!m_Field.PlaceBet(int(wParam), nullptr, amount)) return 0;
        // Chips leave the rack only after the field has accepted the bet, so a refused one, such
        // as -5 on the side bet, costs nothing.
        m_Chips.TakeChips(amount);
        return 1;
      }
      case kastreltest::kProbeFieldClick:
        // The click passes through the field's own mouse handling, in field coordinates, so a spot
        // closed to the player is closed to the test as well.
        m_Field.SendMessage(WM_LBUTTONDOWN, 0, MAKELPARAM(WORD(wParam), WORD(lParam)));
        return 1;
      case kastreltest::kProbeDropInRack:
        m_Chips.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
        return 1;
      case kastreltest::kProbeSetFree:
        m_Chips.SetChipCounts(-1, -1, -1, int(wParam), 0);
        return 1;
      default:
        return CProbe::WindowProc(message, wParam, lParam);
    }
  }

 private:
  void Fill(KastrelState& s) {
    fwtest::TableState t;
    // Calls the base class directly for the values common to all tables; t must be filled before
    // the lines below copy from it.
    CProbe::WindowProc(fwtest::kProbeTable, 0, LPARAM(&t));
    auto on = [this](int id) {
      // A button that does not exist is reported as disabled.
      CDibBitmapButton* b = GameButton(id);
      return b && b->IsWindowEnabled();
    };
    s.deal = on(ID_DEAL);
    s.play = on(ID_PLAY);
    s.fold = on(ID_FOLD);
    s.buyEnabled = t.buyEnabled;
    s.exitEnabled = t.exitEnabled;
    s.cashoutEnabled = t.cashoutEnabled;
    s.fieldEnabled = m_Field.IsWindowEnabled() != 0;
    s.chipsEnabled = m_Chips.IsWindowEnabled() != 0;
    s.stage = m_nRoundStage;
    // Cards 0 to 4 are the player's and 5 to 9 the dealer's, the reverse of hands and codes, where
    // the dealer comes first.
    for (int i = 0; i < 10; ++i) s.cards[i] = m_nCards[i];
    for (int i = 0; i < 3; ++i) {
      s.spots[i] = m_Field.GetSpotAmount(i);
      s.spotOpen[i] = m_Field.SpotOpen(i);
    }
    s.light = m_nLight;
    s.jackpot = m_Jackpot.GetValue();
    s.jackpotThread = unsigned(m_Jackpot.DrawnOn());
    s.chips = t.chips;
    s.playMode = t.playMode;
    s.betState = m_Field.GetBetState();
    s.stepRunning = t.stepRunning;
    s.rounds = m_nRounds;
    s.folds = m_nFolds;
    s.errors = m_nErrors;
    s.awardBoxes = m_nAwardBoxes;
    s.ending = int(m_LastEnding.ending);
    s.playWin = m_LastEnding.playWin;
    s.net = m_LastEnding.net;
    s.endingText = m_LastEnding.text;
    s.codes[0] = m_nLastCodes[0];
    s.codes[1] = m_nLastCodes[1];
    s.sounds = m_strSounds;
    s.lastText = m_nLastText;
    s.line = t.line;
    s.lastAnte = m_nLastAnte;
    s.lastSideBet = m_nLastSideBet;
    s.connected = t.connected;
    const CCardHandWnd* hands[2] = {&m_DealerHand, &m_PlayerHand};
    int* shown[2] = {s.dealerShown, s.playerShown};
    for (int h = 0; h < 2; ++h) {
      const auto& cards = hands[h]->Hand(0);
      s.hands[h] = int(cards.size());
      // The count above is the full one, but at most five cards are copied, the size of the
      // arrays. Places without a card are not cleared, so the caller should pass a fresh
      // KastrelState.
      for (size_t i = 0; i < cards.size() && i < 5; ++i) shown[h][i] = cards[i].m_nCard;
    }
  }
};

}  // namespace

CASINO_CONTROL_CLASS(CKastrelProbe, kKastrelProgId, "{DE6C9463-545B-4532-89F0-50707DA8B5FD}", "Kastrel Control");
