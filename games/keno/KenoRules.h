#pragma once
// Keno's bet types, the marks each allows, the pay tables, and the draw and payout of a round
// played with free chips (real-money rounds are drawn and paid by the server).
#include <functional>

namespace casino::keno {

inline constexpr int kNumbers = 80;
inline constexpr int kDrawnBalls = 20;
inline constexpr int kMaxSpots = 15;

// The bet-type buttons' command ids.
enum BetTypeId { kBet = 1043, kBetAgainst = 1044, kCatchAll = 1045, kHighRoller = 1046, kTopBottom = 1047 };

struct BetType {
  int commandId;
  char key;
  int requestCode;  // "iBtype"
  int minMarks, maxMarks;
};
extern const BetType BetTypes[5];
const BetType* FindBetType(int commandId);  // null for any other id
int RequestCode(int commandId);             // 0 for any other id
bool BetTypeAllowed(int commandId, int marks);

// Multipliers of the bet in hundredths, stake included; 16 entries per index, 0 where unlisted.
extern const int BetTable[16][16];         // [spots][catches]
extern const int HighRollerTable[16][16];  // [spots][catches]
extern const int AgainstTable[16];         // [spots], with no catch
extern const int CatchAllTable[16];        // [catches], every mark caught
extern const int TopBottomTable[16];       // [the smaller count of balls in 1-40 and 41-80]

// The multiplier of a bet type for spots marked, catches among them, and the balls drawn on
// ticket 1 (top) and ticket 2 (bottom); 0 for counts no table holds.
int Multiplier(int betType, int spots, int catches, int top, int bottom);

// The most a free round returns.
inline constexpr long long kFreeReturnCapCents = 5000000;
// A free round's return in cents: |the bet in cents| × the multiplier / 100, capped before it
// is made whole cents (truncated), so no stake can overflow it.
long long FreeGamePayout(int betType, int spots, int catches, int top, int bottom, long long betCents);

// The C run-time's 15-bit generator or a stand-in for it.
using Rand15 = std::function<int()>;
// 20 distinct numbers: drawn[n - 1] is set for each. Number rand() % 80 + 1 until 20 are set;
// a generator that keeps naming drawn numbers cannot hang it (after 1,000 repeats in a row the
// next free number upward is taken).
void FreeGameDraw(bool drawn[kNumbers], const Rand15& rand15);
// The platform's generator: seeded once with the time, as when the control is constructed.
Rand15 ControlRand();

}  // namespace casino::keno
