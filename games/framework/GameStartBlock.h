#pragma once
// What the floor hands a control with WM_GAME_START: the guard value in wParam and the
// address of this block in lParam. The floor keeps the block in its frame and rewrites it
// before each game is opened; the control keeps the address for its whole life.
#include "platform/base/Types.h"
#include "platform/ui/App.h"

class CClientMultimedia;
class CClientNetwork;
class CClientSettings;
class CCIDObj;
class CChatInterface;
struct GameRecord;

// Messages between the floor and a control.
#define WM_CHECK_CONNECTION 1026
#define WM_BET_CHANGED 1029
#define WM_GAME_RESULT 1031
#define WM_GAME_START 1033
#define WM_FLOOR_GAMECLOSED 2127
#define WM_FLOOR_SCROLLING 2128

// Shared by the floor and every control.
constexpr WPARAM kGameStartGuard = 0x5A3C;

// Eight words in the floor's order. The two first members let a control tell a real block
// from a stray address before it reads anything else.
struct GameStartBlock {
  DWORD dwMagic = 0;  // kGameStartMagic
  DWORD cbSize = 0;   // sizeof(GameStartBlock)
  CWinApp* pApp = nullptr;  // m_pszAppName null: the floor's start-up failed; m_pszHelpFilePath for Rules
  int bEstablished = 0;  // in and out: 1 when a connection with the server is established
  CClientMultimedia* pMultimedia = nullptr;
  CClientNetwork* pNetwork = nullptr;
  CClientSettings* pSettings = nullptr;
  CCIDObj* pCCIDObj = nullptr;
  GameRecord* pGameRecord = nullptr;
  CChatInterface* pChat = nullptr;
};

constexpr DWORD kGameStartMagic = 0x4B4C4247;  // "GBLK"

namespace casino::framework {

// The process's shared objects as the client-services library already knows them (the
// floor set them at its start-up); null members are not compared.
struct ProcessObjects {
  CClientMultimedia* multimedia = nullptr;
  CClientNetwork* network = nullptr;
  CClientSettings* settings = nullptr;
  CCIDObj* identity = nullptr;
  CChatInterface* chat = nullptr;
};

enum class StartCheck {
  Accepted,
  Ignored,       // wrong guard, null address, or not a block: nothing changes
  NoFloorName,   // a block, but the floor's start-up failed: the control asks to be closed
};

// Checks every word of the block before a control uses any of them: the guard, the
// header, the service objects present and the very ones of this process, the flag 0 or 1.
StartCheck CheckGameStart(WPARAM wParam, LPARAM lParam, const ProcessObjects& process);

}  // namespace casino::framework
