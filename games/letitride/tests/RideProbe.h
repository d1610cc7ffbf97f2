#pragma once
// The Let It Ride table as its tests see it, through the test copy of the control
// (RideProbe.ocx: the control's own sources and the kit's probe).
#include <string>

#include "games/framework/FrameworkLogic.h"
#include "games/framework/testing/Probe.h"

// wParam the spot, lParam the signed amount: chips from the rack dropped on a spot; 1 placed.
constexpr UINT kRideProbeBet = WM_USER + 320;

// wParam the hand code, lParam a RideWinSprite: the settlement's sprite made for the spots.
constexpr UINT kRideProbeWinSprite = WM_USER + 321;
struct RideWinSprite {
  int spots[4] = {};
  int width = 0, height = 0;
  bool chip[3][2] = {};  // a chip (not black) at the middle of each place, bet 3 first: bet, win
};

// lParam of fwtest::kProbeGame.
struct RideState {
  bool deal = false, ride = false, betBack = false;  // the game buttons enabled
  bool buyEnabled = false, exitEnabled = false, fieldEnabled = false;
  int stage = 0;
  int cards[5] = {};
  int spots[4] = {};
  bool spotOpen[4] = {};
  int light = 0;  // 2 off, 3 on, 4 full
  int lightShown = 0;  // the light picture the field's buffer holds over the side bet (0 none)
  int jackpot = 0;
  casino::framework::ChipCounts chips;
  int playMode = 0;
  bool stepRunning = false;
  int rounds = 0, lastReturn = 0, lastStaked = 0, restored = 0, errors = 0;
  unsigned lastText = 0;
  int community = 0, player = 0;  // cards in each hand window
  int communityUp[2] = {};        // the community cards shown (0 face down)
  int palette[3] = {-1, -1, -1};  // the background mode of the jackpot and the two hands
};
