#pragma once
// The roulette table as its tests see it, through the test copy of the control
// (RouletteProbe.ocx: the control's own sources and the kit's probe).
#include <string>

#include "games/framework/FrameworkLogic.h"
#include "games/framework/testing/Probe.h"
#include "games/roulette/RouletteHistoryWnd.h"
#include "games/roulette/RouletteSpots.h"

namespace roultest {
// wParam the spot: a click on its chips, which go back to the rack.
constexpr UINT kProbeTakeBack = WM_USER + 321;
// The betting clock runs out now (as its timer does).
constexpr UINT kProbeClockOut = WM_USER + 322;
// The chips in the hand let go over the rack: they go back to their stack.
constexpr UINT kProbeDropHand = WM_USER + 323;
}  // namespace roultest

// lParam of fwtest::kProbeGame.
struct RouletteState {
  int phase = -1;
  bool launched = false;
  unsigned bettingTimer = 0, ballSoundTimer = 0;
  int ballState = -1;
  int spins = 0, errors = 0;
  int lastNumber = -1;
  long long settlement = 0;
  unsigned lastText = 0;
  std::string line, sounds;
  bool buyEnabled = false, exitEnabled = false, cashoutEnabled = false, loginEnabled = false, contactEnabled = false,
       friendEnabled = false, fieldEnabled = false, chipsEnabled = false;
  int betState = -1, playMode = -1, fieldTotal = 0;
  casino::roulette::SpotAmounts spots{}, lastBets{};
  casino::framework::ChipCounts chips;
  int history[casino::roulette::kHistorySlots] = {};
  bool stepRunning = false;
  int connected = 0;
  std::string moneyText, user;
};
