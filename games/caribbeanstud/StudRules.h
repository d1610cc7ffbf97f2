#pragma once
// Caribbean stud's judgement of a five-card hand with its high card, the dealer's
// qualification and the settlement of a round played with free chips, on the poker hands of
// games/poker (real-money rounds are settled by the server).
#include "games/poker/PokerHand.h"

namespace casino::stud {

// -1 below ace and king (the dealer does not qualify), 0 ace and king high, 1 any pair ...
// 9 a royal flush. high: the rank that decides between hands of one code (0 two ... 12 ace):
// the pair's, the higher pair's, the three's (also of a full house, so that threes full of
// aces never beat kings full), the four's, else the highest card; 0 for a royal flush.
int EvaluateStudHand(const int cards[5], int* high);

inline constexpr int kHandCodes = 10;
extern const char* const HandNames[kHandCodes];
extern const int StudPayTable[kHandCodes];  // odds on the play bet
// The name shown for a code: -1 is shown as 0.
const char* HandName(int code);

// The dealer plays with ace and king or better.
constexpr bool Qualifies(int code) { return code >= 0; }

// The jackpot in whole dollars that the side bet plays for: the jackpot shown (cents) times the
// side bet's amount (negative for free chips) / 100, made positive; 0 without the side bet.
int JackpotShare(long long jackpotCents, int sideBet);
// The side bet's prize for the player's code: flush 50, full house 100, four of a kind 500,
// straight flush a tenth of the share, royal flush the share; nothing without a share.
int JackpotAward(int player, int share);

// The whole dollars a free round that was played returns (ante and play bet included, the side
// bet's own dollar excluded), and the side bet's prize through award. ante is the ante's size;
// the play bet is twice that. Only one high card is compared: hands that differ in lower cards
// are equal.
int FreeGamePayout(int dealer, const int* dealerHigh, int player, const int* playerHigh, int share, int ante,
                   int* award);

}  // namespace casino::stud
