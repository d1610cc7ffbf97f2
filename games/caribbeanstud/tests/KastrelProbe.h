#pragma once
// The Caribbean stud table as its tests see it, through the test copy of the control
// (KastrelProbe.ocx: the control's own sources and the kit's probe).
#include <string>

#include "games/framework/FrameworkLogic.h"
#include "games/framework/testing/Probe.h"

namespace kastreltest {
// wParam the spot, lParam the signed amount (negative free chips): chips from the rack dropped
// on that spot; 1 placed.
constexpr UINT kProbeSpotBet = WM_USER + 330;
// A click on the field at (wParam, lParam), as the player's on a spot's chips.
constexpr UINT kProbeFieldClick = WM_USER + 331;
// The chips in the player's hand let go over the rack: back on their stacks.
constexpr UINT kProbeDropInRack = WM_USER + 332;
// The rack's free stack set to wParam chips.
constexpr UINT kProbeSetFree = WM_USER + 333;
}  // namespace kastreltest

// lParam of fwtest::kProbeGame.
struct KastrelState {
  bool deal = false, play = false, fold = false;  // the game buttons enabled
  bool buyEnabled = false, exitEnabled = false, cashoutEnabled = false, fieldEnabled = false, chipsEnabled = false;
  int stage = 0;
  int cards[10] = {};
  int spots[3] = {};
  bool spotOpen[3] = {};
  int light = 0;  // 0 none, 1 full, 2 empty
  int jackpot = 0;
  unsigned jackpotThread = 0;  // the thread that drew it last
  casino::framework::ChipCounts chips;
  int playMode = 0, betState = 0;
  bool stepRunning = false;
  int rounds = 0, folds = 0, errors = 0, awardBoxes = 0;
  int ending = -1, playWin = 0, net = 0;  // the last played round: 0 lost, 1 push, 2 won
  unsigned endingText = 0;
  int codes[2] = {};  // the dealer's and the player's
  std::string sounds;
  unsigned lastText = 0;
  std::string line;
  int lastAnte = 0, lastSideBet = 0;
  int connected = 0;
  int hands[2] = {};       // cards on the dealer's and the player's hands
  int dealerShown[5] = {};  // the dealer's cards as shown (0 face down)
  int playerShown[5] = {};
};
