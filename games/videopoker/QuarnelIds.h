#pragma once
// The video poker control's own numbers: its game buttons and coin switches, the texts of its
// pack Quarnix and the sounds it uses (the common ones are the framework's HalrixIds.h).

namespace casino::videopoker {

constexpr int ID_DEAL = 1043;  // deal, then draw
constexpr int ID_COLLECT = 1044;
constexpr int ID_BETONE = 1045;
constexpr int ID_BETMAX = 1046;
constexpr int ID_HOLD1 = 1047;  // ID_HOLD1 + place, places 0 to 4
constexpr int ID_SWITCH5 = 1072;
constexpr int ID_SWITCH1 = 1073;
constexpr int ID_SWITCH25C = 1074;

constexpr unsigned kTextFreeWin = 10004;  // free coins won, with the coins
constexpr unsigned kTextNoWin = 10006;
constexpr unsigned kTextInsertCoins = 10032;
constexpr unsigned kTextCollecting = 10034;
constexpr unsigned kTextWinCents = 10035;    // a win under a dollar, with the cents
constexpr unsigned kTextWinDollars = 10036;  // a win of a dollar or more, with the dollars
constexpr unsigned kTextPressDeal = 10037;
constexpr unsigned kTextHoldAndDraw = 10600;

constexpr unsigned kSoundDealPressed = 303;  // played to its end

constexpr unsigned WM_ROUND_FINISHED = 1030;  // posted to itself: the drawn cards are on screen

}  // namespace casino::videopoker
