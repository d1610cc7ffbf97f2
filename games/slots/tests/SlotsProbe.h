#pragma once
// The slot machine as its tests see it, through the test copy of the control (SlotsProbe.ocx:
// the control's own sources and the kit's probe).
#include <string>

#include "games/framework/FrameworkLogic.h"
#include "games/framework/testing/Probe.h"

namespace slotstest {
// wParam cents of coins from the tray dropped on the machine, lParam 1 free coins: what the
// machine did not take goes back to the tray; returns the cents taken.
constexpr UINT kProbeInsert = WM_USER + 320;
}  // namespace slotstest

// lParam of fwtest::kProbeGame.
struct SlotsState {
  int machine = -1;
  int credits = 0, bet = 0;
  int coinValue = 0, coinKind = -1;
  bool spinEnabled = false, collectEnabled = false, betOneEnabled = false, betMaxEnabled = false;
  bool handleEnabled = false, coinWindowEnabled = false;
  bool buyEnabled = false, exitEnabled = false, cashoutEnabled = false;
  bool reelsTurning = false, reelTimer = false;
  bool counting = false;
  bool switchShown[3] = {};  // a win or the credits are being counted out
  int shown[3] = {};    // the symbols on the pay line
  int outcome[3] = {};  // the symbols the reels were to stop on
  int category = -1;
  int spins = 0, errors = 0, typeRefusals = 0;
  long long lastWin = 0, remainder = 0;
  std::string sounds;
  unsigned lastText = 0;
  std::string line;
  int playMode = 0;
  casino::framework::ChipCounts chips;
  bool stepRunning = false;
  int connected = 0;
  bool machineShown = false;  // the machine's picture was loaded
  bool winAnimPlaying = false;
  bool ownResources = false;  // the control carries its sounds 289 to 292, 302, 303 and cursors 304, 305
};
