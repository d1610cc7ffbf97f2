#pragma once
// What the floor and the game controls exchange: the floor's messages and the block of
// shared objects handed to a control with WM_GAME_START.
#include "platform/base/Types.h"

#define WM_GAME_START 1033         // frame to the new control, sent: wParam GAME_START_GUARD, lParam the block
#define WM_FLOOR_OPENGAME 2124     // chooser to frame, posted: wParam game index, lParam 1 flat / 0 walk-through
#define WM_FLOOR_ENTER3D 2125      // flat chooser to frame, posted
#define WM_FLOOR_SHOW2D 2126       // 3-D chooser to frame, posted
#define WM_FLOOR_GAMECLOSED 2127   // control to frame, posted, 0, 0
#define WM_FLOOR_SCROLLING 2128    // frame to its child: sent 1 when edge scrolling begins, posted 0 when it ends

// A control takes the block only when wParam carries this value.
#define GAME_START_GUARD 0x5A17

class CWinApp;
class CClientMultimedia;
class CClientNetwork;
class CClientSettings;
class CCIDObj;
class CChatInterface;
struct GameRecord;

struct GameStartBlock {
  CWinApp* pApp;
  int bEstablished;  // the control writes it back: 1 when it connected itself
  CClientMultimedia* pMultimedia;
  CClientNetwork* pNetwork;
  CClientSettings* pSettings;
  CCIDObj* pCCIDObj;
  GameRecord* pGameRecord;
  CChatInterface* pChat;
};
