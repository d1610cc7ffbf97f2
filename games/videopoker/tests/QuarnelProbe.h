#pragma once
// The video poker machine as its tests see it, through the test copy of the control
// (QuarnelProbe.ocx: the control's own sources and the kit's probe).
#include <string>

#include "games/framework/FrameworkLogic.h"
#include "games/framework/testing/Probe.h"

namespace quarneltest {
// lParam the signed cents (negative: free coins) taken from the tray and dropped on the
// machine, as a drop does; the cents the machine took.
constexpr UINT kProbeInsert = WM_USER + 320;
// lParam a path: the screen is written there on the third coin of the next win's pay-out.
constexpr UINT kProbeShotOnPay = WM_USER + 321;
}  // namespace quarneltest

// lParam of fwtest::kProbeGame.
struct QuarnelState {
  int credits = 0, bet = 0, stage = 0, playMode = -1, kind = -1, coinValue = 0;
  int cards[5] = {};
  bool held[5] = {};
  casino::framework::ChipCounts chips;
  int trayCents = 0;  // the money coins in the tray
  bool deal = false, collect = false, betOne = false, betMax = false, holds = false, coinWindow = false;
  bool buy = false, exit = false, login = false, cashout = false;
  bool stepRunning = false, payingOut = false;
  int hands = 0, errors = 0, restored = 0, payOuts = 0;
  unsigned lastText = 0;
  std::string line;
  int markedColumn = -1, handCode = -1;
  bool rowShown = false;
  int connected = 0;
  std::string user;
  int shots = 0;
};
