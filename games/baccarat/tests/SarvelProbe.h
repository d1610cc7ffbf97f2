#pragma once
// The baccarat table as its tests see it, through the test copy of the control
// (SarvelProbe.ocx: the control's own sources and the kit's probe).
#include <string>

#include "games/framework/FrameworkLogic.h"
#include "games/framework/testing/Probe.h"

namespace sarveltest {
// Draws wParam cards from the shoe, as coups would.
constexpr UINT kProbeDrawCards = WM_USER + 311;
}  // namespace sarveltest

// lParam of fwtest::kProbeGame.
struct SarvelState {
  bool dealEnabled = false, buyEnabled = false, exitEnabled = false, cashoutEnabled = false, fieldEnabled = false;
  int spots[3] = {};
  casino::framework::ChipCounts chips;
  int playMode = 0;
  bool stepRunning = false;
  int coups = 0, errors = 0, notices = 0, shuffles = 0;
  unsigned shuffleThread = 0;
  int lastCoup[2][3] = {};  // player's, banker's cards of the last coup played back
  int handCards[2] = {};    // cards lying on the player's and the banker's hands
  RECT handRect[2] = {};
  std::string sounds;
  unsigned lastText = 0;
  std::string line;
  long long lastReturn = 0;
  int cents = 0, freeCents = 0, change = 0, debtShown = 0;
  int lastBets[3] = {};
  std::string moneyText;
  int connected = 0;
  int shoeNext = 0;
};
