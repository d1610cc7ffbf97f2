#pragma once
// The keno control's own numbers: its buttons, its message, and the texts, sounds and cursor
// of its pack Tumrix and its own resources (the common ones are the framework's HalrixIds.h).
#include "games/keno/KenoRules.h"
#include "platform/base/Types.h"

namespace casino::keno {

// The bet-type buttons are kBet ... kTopBottom (KenoRules.h).
constexpr int ID_BET = kBet, ID_BETAGAINST = kBetAgainst, ID_CATCHALL = kCatchAll, ID_HIGHROLLER = kHighRoller,
              ID_TOPBOTTOM = kTopBottom;
constexpr int ID_REPEAT = 1048;
constexpr int ID_CLEAR = 1049;

// Posted by a ticket to the control: wParam 1, lParam the marks on both tickets.
constexpr UINT WM_TICKET_CHANGED = 1034;

constexpr unsigned kTextFreeWin = 10004;   // free chips won
constexpr unsigned kTextNoWin = 10006;
constexpr unsigned kTextMinimum = 10007;   // the table minimum in dollars (common pack)
constexpr unsigned kTextWinCents = 10035;  // a win below a dollar, in cents
constexpr unsigned kTextWinDollars = 10036;
constexpr unsigned kTextDrawing = 10800;

constexpr int kSoundBallStops = 1000;
constexpr int kSoundBallRolls = 1001;
constexpr int kSoundMark = 1002;
constexpr int kSoundUnmark = 1004;

// The tickets' hand cursor, compiled into the control.
constexpr int kCursorTicket = 254;

}  // namespace casino::keno
