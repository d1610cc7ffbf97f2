#pragma once
// The Let It Ride control's own numbers: its game buttons and the texts and sounds of its pack
// Perlix (the common texts and sounds are the framework's HalrixIds.h).

namespace casino::letitride {

constexpr int ID_DEAL = 1043;
constexpr int ID_LETITRIDE = 1044;
constexpr int ID_BETBACK = 1045;

constexpr unsigned kTextDealing = 10001;
constexpr unsigned kTextFreeWin = 10004;      // with the free chips won
constexpr unsigned kTextWin = 10005;          // with the dollars won
constexpr unsigned kTextNoWin = 10006;
constexpr unsigned kTextNotEnough = 10700;    // the bets cannot be completed
constexpr unsigned kTextNotEqual = 10701;
constexpr unsigned kTextComplete = 10702;     // the question before completing them
constexpr unsigned kTextBonus = 10703;        // with the side bet's bonus
constexpr unsigned kTextSideBetChip = 10704;
constexpr unsigned kTextBuyMore = 10705;      // after 10700 with real money

constexpr int kSoundChips = 208;
constexpr int kSoundTableReady = 210;
constexpr int kSoundShuffle = 236;
constexpr int kSoundCard = 239;

constexpr unsigned kRideHelp = 0x20070;

}  // namespace casino::letitride
