#pragma once
// The slot machine control's own numbers: its game buttons, the coin switches, the texts of its
// pack Dorvix and the sounds and cursors it carries (the common ones are the framework's
// HalrixIds.h).

namespace casino::slots {

constexpr int ID_SPIN = 1043;
constexpr int ID_COLLECT = 1044;
constexpr int ID_BETONE = 1045;
constexpr int ID_BETMAX = 1046;
constexpr int ID_SWITCH5 = 1054;
constexpr int ID_SWITCH1 = 1055;
constexpr int ID_SWITCH25C = 1056;

constexpr unsigned kTextFreeWin = 10004;  // free coins won, with the coins
constexpr unsigned kTextNoWin = 10006;
constexpr unsigned kTextInsertCoins = 10032;
constexpr unsigned kTextPressSpin = 10033;
constexpr unsigned kTextCollecting = 10034;
constexpr unsigned kTextWinCents = 10035;    // a win under a dollar, with the cents
constexpr unsigned kTextWinDollars = 10036;  // a win of a dollar or more, with the dollars

constexpr int kSoundCoinsBack = 208;
constexpr int kSoundCoinPaid = 290;
constexpr int kSoundLongPayOut = 291;
constexpr int kSoundCoinsIn = 292;

constexpr int ID_GAME_TIMER = 10;
constexpr unsigned kReelPeriod = 40;  // ms a reel tick

}  // namespace casino::slots
