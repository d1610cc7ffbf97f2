#pragma once
// The floor's messages. The block handed to a control with WM_GAME_START, its guard value and
// the messages the controls send are the game framework's, shared by the floor and every control.
#include "games/framework/GameStartBlock.h"

#define WM_FLOOR_OPENGAME 2124  // chooser to frame, posted: wParam game index, lParam 1 flat / 0 walk-through
#define WM_FLOOR_ENTER3D 2125   // flat chooser to frame, posted
#define WM_FLOOR_SHOW2D 2126    // 3-D chooser to frame, posted
