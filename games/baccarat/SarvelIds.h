#pragma once
// The baccarat control's own numbers: its Deal button and the texts and sounds of its pack
// Sarvix (the common ones are the framework's HalrixIds.h). The values are the pack's and
// the control's.
#include "platform/base/Types.h"

namespace casino::baccarat {

constexpr int ID_DEAL = 2067;

constexpr unsigned kTextDealing = 10001;
constexpr unsigned kTextFreeWin = 10004;  // free chips won, with the amount
constexpr unsigned kTextWin = 10005;      // money won, with the amount
constexpr unsigned kTextNoWin = 10006;
constexpr unsigned kTextMinimum = 10007;  // the table minimum (common pack)
constexpr unsigned kTextCommissionNotice = 10200;
constexpr unsigned kTextCommissionCaption = 10201;
constexpr unsigned kTextTotals = 10202;  // the player's and the banker's totals

constexpr int kSoundShuffle = 236;
constexpr int kSoundBankerIs = 271;
constexpr int kSoundBankerWins = 272;
constexpr int kSoundBankerDraws = 273;
constexpr int kSoundPlayerDraws = 274;
constexpr int kSoundPlayerIs = 275;
constexpr int kSoundPlayerWins = 276;
constexpr int kSoundTie = 277;
constexpr int kSoundTotal0 = 278;  // the spoken totals 0 to 9: 278 + total

}  // namespace casino::baccarat
