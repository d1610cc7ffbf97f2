#pragma once
// The blackjack control's own numbers: its game buttons and the texts and sounds of its pack
// Ombrix (the common texts and sounds are the framework's HalrixIds.h). The values are the
// pack's and the control's.
#include "platform/base/Types.h"

namespace casino::blackjack {

// The game buttons.
constexpr int ID_DEAL = 1043;
constexpr int ID_SPLIT = 1044;
constexpr int ID_HIT = 1045;
constexpr int ID_DOUBLE = 1046;
constexpr int ID_STAY = 1047;
constexpr int ID_INSURANCE = 1048;

// Texts of Ombrix (and the common ones the table shows with them).
constexpr unsigned kTextDealing = 10001;
constexpr unsigned kTextFreeWin = 10004;         // free chips won, with the amount
constexpr unsigned kTextWin = 10005;             // money won, with the amount
constexpr unsigned kTextNoWin = 10006;
constexpr unsigned kTextMinimum = 10007;         // the table minimum (common pack)
constexpr unsigned kTextBothNaturals = 10010;
constexpr unsigned kTextInformation = 10014;     // a caption (common pack)
constexpr unsigned kTextNotEnoughChips = 10028;
constexpr unsigned kTextFreeWinCents = 10029;    // with dollars and cents
constexpr unsigned kTextWinCents = 10030;        // with dollars and cents
constexpr unsigned kTextPressDeal = 10037;
constexpr unsigned kTextInsuranceOffered = 10300;
constexpr unsigned kTextNaturalCents = 10301;
constexpr unsigned kTextInsureQuestion = 10302;  // with the stake
constexpr unsigned kTextInsuranceCaption = 10303;

// Sounds of Ombrix.
constexpr int kSoundShuffle = 236;
constexpr int kSoundStay = 268;
constexpr int kSoundNatural = 269;
constexpr int kSoundInsurance = 272;

}  // namespace casino::blackjack
