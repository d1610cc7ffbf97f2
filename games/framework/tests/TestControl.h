#pragma once
// What the framework's test control answers beside the kit's probe messages (fake dialogs,
// chips onto the spot), shared by the control and its tests.
#include <string>
#include <vector>

#include "games/framework/FrameworkLogic.h"
#include "platform/ui/Messages.h"

inline constexpr char kFrameTestProgId[] = "FrameTest.FrameTestCtrlZelq.1";
// The same skeleton built without its spot table.
inline constexpr char kFrameNoSpotsProgId[] = "FrameTest.FrameNoSpotsCtrlZelq.1";
// The same skeleton built with no betting field at all, as a coin machine.
inline constexpr char kFrameNoFieldProgId[] = "FrameTest.FrameNoFieldCtrlZelq.1";

// The table's one game button: a round of the server's test game "flip" (the stake on the
// spot is lost or comes back twice).
constexpr int kPlayButton = 1043;

constexpr UINT kAskState = WM_USER + 102;          // lParam: a TestControlState to fill
constexpr UINT kAskStartStep = WM_USER + 103;      // wParam 0 a free round, 1 real money, 2 real money with the retry question
constexpr UINT kAskAnimationDone = WM_USER + 104;  // the table's start animation is over
constexpr UINT kAskKey = WM_USER + 105;            // wParam the key, lParam 1 with Control
constexpr UINT kAskText = WM_USER + 107;           // wParam a text id, lParam a std::string to fill; 0 none
constexpr UINT kAskChain = WM_USER + 108;          // lParam a std::vector<std::string>: the chain's file names
constexpr UINT kAskFly = WM_USER + 106;            // a flight of wParam pixels of picture lParam (a path); 1 when it ended as asked

struct TestControlState {
  int enabled = -1;
  int connected = -1;
  int tableMin = 0, tableMax = 0;
  std::string user;
  casino::framework::ChipCounts chips;
  int betState = -1;
  int maxBet = 0;
  int moneyShown = 0;
  int results = 0;
  int lastStatus = 0;
  bool roundRunning = false;
  std::string line;      // the message line's last text
  bool moneyWindow = false;
  double moneyCents = -1;  // the money display's cents fraction
  int fieldTotal = 0;      // on the spot, negative for free chips
  int playMode = -1;
  bool playEnabled = false;
  int rounds = 0;          // rounds of the game button settled
  int lastWin = 0;         // dollars the last round brought back (free or real)
  int stepQueries = 0;     // how many times the last step's query was sent
  int boxes = 0;           // messages the control showed after a round
};
