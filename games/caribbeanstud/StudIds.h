#pragma once
// The Caribbean stud control's own numbers: its game buttons and the texts and sounds of its
// pack Kastrix (the common texts and sounds are the framework's HalrixIds.h).

namespace casino::stud {

constexpr int ID_DEAL = 1043;
constexpr int ID_PLAY = 1044;
constexpr int ID_FOLD = 1045;

constexpr unsigned kTextDealing = 10001;
constexpr unsigned kTextFreeWin = 10004;     // with the free chips won
constexpr unsigned kTextWin = 10005;         // with the dollars won
constexpr unsigned kTextNoWin = 10006;
constexpr unsigned kTextPush = 10010;
constexpr unsigned kTextHands = 10400;       // the player's and the dealer's hand names
constexpr unsigned kTextJackpotWon = 10401;  // with the side bet's dollars
constexpr unsigned kTextNoPlayBet = 10402;   // the play bet could not be paid
constexpr unsigned kTextBuyMore = 10403;     // after 10402 with real money
constexpr unsigned kTextPlayQuestion = 10404;
constexpr unsigned kTextPlayTwice = 10405;
constexpr unsigned kTextTableOpen = 10406;
constexpr unsigned kTextJackpotCaption = 10407;
constexpr unsigned kTextSideBetChip = 10408;

constexpr int kSoundChips = 208;
constexpr int kSoundTableReady = 210;
constexpr int kSoundShuffle = 236;
constexpr int kSoundCard = 239;
constexpr int kSoundDealerOut = 289;
constexpr int kSoundHandName = 290;  // + the hand's code 0 to 9
constexpr int kSoundAgainst = 300;
constexpr int kSoundPlayerHas = 301;

constexpr unsigned kStudHelp = 0x2006C;

}  // namespace casino::stud
