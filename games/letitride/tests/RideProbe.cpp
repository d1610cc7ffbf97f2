// The test copy of the Let It Ride control: the shipped control's sources with the kit's probe,
// registered under the control's ProgID in the tests' own registry.
#include "games/letitride/tests/RideProbe.h"

#include <cstdlib>

#include "games/framework/GameModule.h"
#include "games/letitride/RideCtrl.h"
#include "games/letitride/RideIds.h"

using namespace casino::letitride;

namespace {

CGameModule theApp;

// Sits on top of the real control and answers the tests' messages from its members. The replies
// are written through pointers in lParam, which works because SendMessage returns only after the
// handler is done and the test shares the control's process.
class CRideProbe : public fwtest::CProbe<CRideCtrl> {
 public:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == kRideProbeBet) {
      // The sign picks the kind of chip, negative for free. The rack is checked first and charged
      // last, so a bet the field refuses, such as -5 on the side bet, costs nothing.
      const int amount = int(lParam);
      const int mode = amount < 0 ? casino::framework::kPlayFree : casino::framework::kPlayMoney;
      if (m_Chips.GetValue(mode) < std::abs(amount)) return 0;
      if (!m_Field.PlaceBet(int(wParam), nullptr, amount)) return 0;
      m_Chips.TakeChips(amount);
      return 1;
    }
    if (message == kRideProbeWinSprite) return WinSprite(int(wParam), *reinterpret_cast<RideWinSprite*>(lParam));
    if (message != fwtest::kProbeGame) return CProbe::WindowProc(message, wParam, lParam);
    Fill(*reinterpret_cast<RideState*>(lParam));
    return 1;
  }

 private:
  // Both depths come out as a COLORREF, so a palette bitmap can be compared with a 24-bit one.
  // Pixels of three bytes are stored blue first.
  static COLORREF Colour(const CDibBitmap& b, int x, int y) {
    const BYTE* row = b.RowFromTop(y);
    if (!row) return CLR_INVALID;
    if (b.BitCount() == 8) {
      const RGBQUAD& c = b.ColorTable()[row[x]];
      return RGB(c.rgbRed, c.rgbGreen, c.rgbBlue);
    }
    return RGB(row[3 * x + 2], row[3 * x + 1], row[3 * x]);
  }
  // Which of the three light pictures lies in the field's buffer at the light's place.
  int LightShown() {
    CDibBitmap& back = m_Field.BackBuffer();
    // States 2 to 4 map to m_Lights 0 to 2, and the first picture that matches wins.
    for (int state = 2; state <= 4; ++state) {
      const CDibBitmap& light = m_Lights[state - 2];
      const int w = int(const_cast<CDibBitmap&>(light).Width()), h = int(const_cast<CDibBitmap&>(light).Height());
      // A picture that has no size must not count as a match, since the loops below would then
      // compare nothing.
      bool same = w > 0 && h > 0;
      // Every third pixel each way is enough to tell the pictures apart: 20 by 11 samples for a
      // light of 60 x 33.
      for (int y = 0; same && y < h; y += 3)
        for (int x = 0; same && x < w; x += 3)
          same = Colour(back, kJackpotLight.left + x, kJackpotLight.top + y) == Colour(light, x, y);
      if (same) return state;
    }
    return 0;
  }
  int WinSprite(int hand, RideWinSprite& w) {
    CDibBitmap sprite;
    if (!MakeWinSprite(sprite, w.spots, hand)) return 0;
    w.width = int(sprite.Width());
    w.height = int(sprite.Height());
    // These offsets are the spots' chip points less 102 across and 71 down: bet 3 at 102,73 gives
    // 0,2 and bet 2 at 173,79 gives 71,8. The win chip lies 40 below its bet.
    const int xs[3] = {0, 71, 144}, ys[3][2] = {{2, 42}, {8, 48}, {0, 40}};
    for (int p = 0; p < 3; ++p)
      for (int k = 0; k < 2; ++k) {
        // Samples a point inside the chip, 18 across and 11 down from its corner; for bet 1's win
        // chip that is 162,51.
        const BYTE* row = sprite.RowFromTop(ys[p][k] + 11);
        if (!row) continue;
        const int x = xs[p] + 18;
        if (sprite.BitCount() == 8) {
          const RGBQUAD& c = sprite.ColorTable()[row[x]];
          w.chip[p][k] = c.rgbRed + c.rgbGreen + c.rgbBlue > 0;
        } else {
          w.chip[p][k] = row[3 * x] + row[3 * x + 1] + row[3 * x + 2] > 0;
        }
      }
    return 1;
  }
  void Fill(RideState& s) {
    fwtest::TableState t;
    // The base class is called directly to fill the values shared by all tables; the rest is read
    // from this control's own members.
    CProbe::WindowProc(fwtest::kProbeTable, 0, LPARAM(&t));
    auto on = [this](int id) {
      CDibBitmapButton* b = GameButton(id);
      // A button that doesn't exist is reported as disabled.
      return b && b->IsWindowEnabled();
    };
    s.deal = on(ID_DEAL);
    s.ride = on(ID_LETITRIDE);
    s.betBack = on(ID_BETBACK);
    s.buyEnabled = t.buyEnabled;
    s.exitEnabled = t.exitEnabled;
    s.fieldEnabled = m_Field.IsWindowEnabled() != 0;
    s.stage = m_nRoundStage;
    for (int i = 0; i < 5; ++i) s.cards[i] = m_nCards[i];
    for (int i = 0; i < 4; ++i) {
      s.spots[i] = m_Field.GetSpotAmount(i);
      s.spotOpen[i] = m_Field.SpotOpen(i);
    }
    s.light = m_nLight;
    // Read from the pixels, apart from m_nLight, so a test can catch a state that changed without
    // being drawn.
    s.lightShown = LightShown();
    s.jackpot = m_Jackpot.GetValue();
    s.chips = t.chips;
    s.playMode = t.playMode;
    s.stepRunning = t.stepRunning;
    s.rounds = m_nRounds;
    // Keeps the sign of the round's chips, so a free round's return is negative.
    s.lastReturn = m_nLastReturn;
    s.lastStaked = m_nLastStaked;
    s.restored = m_nRestored;
    s.errors = m_nErrors;
    s.lastText = m_nLastText;
    s.community = int(m_Community.Hand(0).size());
    s.player = int(m_PlayerHand.Hand(0).size());
    s.palette[0] = m_Jackpot.BackgroundMode();
    s.palette[1] = m_Community.BackgroundMode();
    s.palette[2] = m_PlayerHand.BackgroundMode();
    // Bounded by the count taken above, so an empty hand is not indexed and its entries stay 0.
    for (int i = 0; i < 2 && i < s.community; ++i) s.communityUp[i] = m_Community.Hand(0)[size_t(i)].m_nCard;
  }
};

}  // namespace

// RideFixture::Open creates the control by this ProgID, so it gets the probe in place of the plain
// control.
CASINO_CONTROL_CLASS(CRideProbe, kRideProgId, "{7D2A5C31-8E4B-4F60-A1C7-3B9E0D6F2A58}", "Ride Control");
