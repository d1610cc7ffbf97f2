#pragma once
// The blackjack table as its tests see it, through the test copy of the control
// (OmbrelProbe.ocx: the control's own sources and the kit's probe).
#include <string>

#include "games/blackjack/OmbrelRules.h"
#include "games/framework/FrameworkLogic.h"
#include "games/framework/testing/Probe.h"

// lParam of fwtest::kProbeGame.
struct OmbrelState {
  unsigned enabled = 0;  // the game buttons enabled (casino::blackjack::Button bits)
  bool buyEnabled = false, exitEnabled = false, cashoutEnabled = false;
  casino::blackjack::Hands player;
  casino::blackjack::Cards dealer;
  int fieldTotal = 0;
  casino::framework::ChipCounts chips;
  int playMode = 0;
  bool stepRunning = false;
  int rounds = 0;        // rounds settled
  int lastPayout = 0;
  int lastStaked = 0;     // every stake of that round
  int refills = 0;        // times the free stack was filled again
  unsigned lastText = 0;  // the last text shown on the message line
  int moneyCents = 0, freeCents = 0;
  std::string moneyText;  // what the money display's digits show
  int errors = 0;         // error replies met
  int shoeFrame = -1;     // the shoe animation's frame; -1 no shoe picture
  int shuffleFrames = 0;  // frames in the shuffle animation's picture
  bool shuffleShown = false;
};
