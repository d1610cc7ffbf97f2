#pragma once
// What the coin machine's test control answers beside the kit's probe messages.
#include <string>
#include <vector>

#include "games/framework/FrameworkLogic.h"
#include "platform/ui/Messages.h"

inline constexpr char kCoinTestProgId[] = "CoinTest.CoinTestCtrlZelq.1";
inline constexpr char kCoinTestKind[] = "CoinTestType";  // its coin kind's setting
// The switches of kinds 0, 1, 2 and the machine's one button.
constexpr int kSwitchIds[3] = {1074, 1073, 1072};
constexpr int kCollect = 1044;

constexpr UINT kAskCoinState = WM_USER + 120;  // lParam: a CoinTestState to fill
// wParam the stack: its top coin in the tray's coordinates (lParam 1 its bottom coin, taking all).
constexpr UINT kAskStackPoint = WM_USER + 121;

struct CoinTestState {
  int kind = -1, coinValue = 0;
  int credits = 0, bet = 0;          // the meters
  int machineCredits = 0;            // the machine's own count
  int playMode = -1;
  bool switchShown[3] = {}, switchEnabled[3] = {};
  casino::framework::ChipCounts chips;
  int freeValue = 0;                 // what the tray's free coins are worth
  bool payingOut = false;
  int payOuts = 0;                   // pay-outs ended
  std::vector<int> paidTicks;        // the tray's free coins after each tick of the pay-out
  bool collectEnabled = false;
  std::string user;
};
