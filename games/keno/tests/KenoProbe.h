#pragma once
// The keno table as its tests see it, through the test copy of the control (KenoProbe.ocx:
// the control's own sources and the kit's probe).
#include <string>
#include <vector>

#include "games/framework/FrameworkLogic.h"
#include "games/framework/testing/Probe.h"

namespace kenotest {
// Seeds the control's generator (the free draw and the balls' order) with wParam.
constexpr UINT kProbeSeed = WM_USER + 320;
}  // namespace kenotest

// lParam of fwtest::kProbeGame.
struct KenoState {
  bool refused = false;
  bool buttons[7] = {};  // 1043 to 1049 enabled
  bool ticketsEnabled = false, fieldEnabled = false, chipsEnabled = false, controlEnabled = false;
  bool buyEnabled = false, exitEnabled = false, cashoutEnabled = false, friendEnabled = false, settingsEnabled = false;
  HWND ticket[2] = {};
  int marks = 0, catches = 0, drawnOnTickets = 0;
  std::vector<int> marked;    // the marked numbers, ascending
  std::vector<int> standing;  // the balls standing in the draw display, in their order
  int fieldTotal = 0;
  casino::framework::ChipCounts chips;
  int playMode = 0, betState = 0;
  bool stepRunning = false;
  int draws = 0, errors = 0;
  unsigned lastText = 0;
  std::string line;
  long long lastReturn = 0;
  int lastTotal = 0, played = 0, betType = 0;
  int spotsShown = 0;
  std::string lastQuery;
  std::string moneyText;
  int connected = 0;
  int tableMin = 0, tableMax = 0;
};
