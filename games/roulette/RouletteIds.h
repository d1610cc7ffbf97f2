#pragma once
// The roulette control's texts and sounds: the table's own texts are in its pack Tambrel beside
// the ball's sounds and the croupier's calls (the shared ones are the framework's HalrixIds.h).
#include "platform/base/Types.h"

namespace casino::roulette {

constexpr unsigned kTextUnderMinimum = 10002;  // the stake went back: below the minimum
constexpr unsigned kTextStakeOverMaximum = 10003;  // the stake went back: above the maximum
constexpr unsigned kTextFreeWin = 10004;       // free chips won, with the amount
constexpr unsigned kTextWin = 10005;           // money won, with the amount
constexpr unsigned kTextNoWin = 10006;
constexpr unsigned kTextMinimum = 10007;       // the table minimum (common pack)
constexpr unsigned kTextNoResult = 10009;      // the ball landed without a result
constexpr unsigned kTextBetsClosed = 10083;

constexpr int kSoundBallInPocket = 230;
constexpr int kSoundBallRolling = 231;
constexpr int kSoundBetsClosed = 233;
constexpr int kSoundBetting = 234;
constexpr int kSoundCall0 = 500;  // the call of number n is 500 + n, "00" (37) 537

constexpr DWORD kRouletteHelp = 0x20068;
constexpr UINT kBettingMs = 8000;
constexpr UINT kBallSoundMs = 2000;
constexpr unsigned kCallWaitMs = 2000;
constexpr unsigned kShowResultMs = 15000;

}  // namespace casino::roulette
