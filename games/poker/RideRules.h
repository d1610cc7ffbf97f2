#pragma once
// Let It Ride's judgement of a five-card hand, its names and pay tables, and the settlement of
// a round played with free chips (real-money rounds are settled by the server).
#include "games/poker/PokerHand.h"

namespace casino::ride {

// 0 anything below a pair of tens, 1 a pair of tens or better, 2 two pairs ... 9 a royal flush.
int EvaluatePokerHand(const int cards[5]);

inline constexpr int kHandCodes = 10;
extern const char* const HandNames[kHandCodes];   // "" for code 0
extern const int RidePayTable[kHandCodes];        // odds on each bet left on the table
extern const int SideBetBonusTable[kHandCodes];   // dollars for the one-dollar side bet

// The whole dollars a free round returns: each bet left on the table (total, the sum of their
// sizes) with its winnings, and the side-bet bonus, also written to bonus. A losing hand
// returns 0 and leaves bonus as the caller set it.
int FreeGamePayout(int hand, int sideBet, int total, int* bonus);

}  // namespace casino::ride
