/*
 * Holds the rules of a round: which mark counts a bet type takes, what a result multiplies the bet
 * by and, for free chips, the draw and the payout. RequestCode and BetTypeAllowed both go through
 * FindBetType, and FreeGamePayout goes through Multiplier, which picks the pay table. Multiplier
 * does not test the mark limits, so a caller has to ask BetTypeAllowed first.
 */
#include "games/keno/KenoRules.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "platform/base/Random.h"
#include "platform/base/Time.h"

namespace casino::keno {

// The mark limits follow the pay tables: AgainstTable pays from 8 spots and CatchAllTable from 2
// to 7. Top and bottom takes no marks at all, so its limits are 0 and 0.
const BetType BetTypes[5] = {
    {kBet, 'B', 1, 1, 15},       {kBetAgainst, 'A', 3, 8, 15}, {kCatchAll, 'C', 4, 2, 7},
    {kHighRoller, 'H', 2, 1, 15}, {kTopBottom, 'T', 5, 0, 0},
};

const BetType* FindBetType(int commandId) {
  for (const auto& b : BetTypes)
    if (b.commandId == commandId) return &b;
  return nullptr;
}

int RequestCode(int commandId) {
  const BetType* b = FindBetType(commandId);
  return b ? b->requestCode : 0;
}

bool BetTypeAllowed(int commandId, int marks) {
  const BetType* b = FindBetType(commandId);
  return b && marks >= b->minMarks && marks <= b->maxMarks;
}

// An entry of 100 just returns the stake: two spots with one catch give 100, and with two catches
// 500, five times the bet.
const int BetTable[16][16] = {
    {},
    {0, 275},
    {0, 100, 500},
    {0, 0, 250, 2500},
    {0, 0, 100, 500, 8000},
    {0, 0, 0, 200, 1000, 60000},
    {0, 0, 0, 100, 800, 5000, 149900},
    {0, 0, 0, 0, 500, 1500, 25000, 500000},
    {0, 0, 0, 0, 400, 800, 4000, 40000, 1000000},
    {0, 0, 0, 0, 200, 500, 2000, 8000, 250000, 1500000},
    {0, 0, 0, 0, 0, 200, 3000, 10000, 50000, 300000, 1750000},
    {0, 0, 0, 0, 0, 200, 1500, 5000, 8000, 80000, 800000, 2750000},
    {0, 0, 0, 0, 0, 100, 500, 3000, 9000, 50000, 250000, 1500000, 3000000},
    {0, 0, 0, 0, 0, 100, 200, 1000, 5000, 50000, 100000, 1000000, 1500000, 3000000},
    {0, 0, 0, 0, 0, 0, 200, 800, 3200, 30000, 80000, 250000, 1200000, 1800000, 3000000},
    {0, 0, 0, 0, 0, 0, 100, 700, 2100, 10000, 40000, 200000, 800000, 1200000, 2500000, 3000000},
};

// An entry below 100 returns less than the stake: three spots with two catches give 80, so a
// 100-cent bet returns 80 cents.
const int HighRollerTable[16][16] = {
    {},
    {0, 280},
    {0, 0, 1120},
    {0, 0, 80, 4000},
    {0, 0, 0, 400, 16000},
    {0, 0, 0, 100, 1000, 68000},
    {0, 0, 0, 0, 640, 7200, 200000},
    {0, 0, 0, 0, 160, 2400, 28000, 600000},
    {0, 0, 0, 0, 100, 1200, 8000, 72000, 1200000},
    {0, 0, 0, 0, 0, 720, 3200, 24000, 320000, 1600000},
    {0, 0, 0, 0, 0, 80, 3200, 10400, 60000, 320000, 2000000},
    {0, 0, 0, 0, 0, 0, 1760, 6000, 10000, 100000, 120000, 2400000},
    {0, 0, 0, 0, 0, 0, 640, 3200, 12000, 80000, 400000, 1600000, 2800000},
    {0, 0, 0, 0, 0, 0, 160, 1600, 8000, 60000, 200000, 1200000, 2000000, 2800000},
    {0, 0, 0, 0, 0, 0, 0, 960, 4000, 40000, 96000, 320000, 1200000, 2000000, 2800000},
    {0, 0, 0, 0, 0, 0, 0, 720, 2800, 12000, 44000, 240000, 2000000, 2400000, 2800000, 3200000},
};

const int AgainstTable[16] = {0, 0, 0, 0, 0, 0, 0, 0, 600, 1000, 1400, 2000, 2700, 3900, 5600, 8000};
const int CatchAllTable[16] = {0, 0, 1200, 4800, 24000, 115000, 560000, 2800000};
// Ends at index 7, a 7 to 13 split, which returns the stake; splits of 8 to 12, 9 to 11 and 10 to
// 10 pay nothing.
const int TopBottomTable[16] = {1000000, 400000, 60000, 20000, 4000, 1000, 400, 100};

namespace {
bool InTable(int i) { return i >= 0 && i < 16; }
}  // namespace

// Counts are tested against the table size before they index, so odd input pays 0. Catch all also
// needs catches equal to spots: 3 of 3 gives 4800, 3 of 4 gives 0.
int Multiplier(int betType, int spots, int catches, int top, int bottom) {
  switch (betType) {
    case kBet: return InTable(spots) && InTable(catches) ? BetTable[spots][catches] : 0;
    case kHighRoller: return InTable(spots) && InTable(catches) ? HighRollerTable[spots][catches] : 0;
    case kBetAgainst: return catches == 0 && InTable(spots) ? AgainstTable[spots] : 0;
    case kCatchAll: return catches == spots && InTable(catches) ? CatchAllTable[catches] : 0;
    case kTopBottom: {
      int m = std::min(top, bottom);
      return InTable(m) ? TopBottomTable[m] : 0;
    }
    default: return 0;
  }
}

long long FreeGamePayout(int betType, int spots, int catches, int top, int bottom, long long betCents) {
  // Worked in double so that the cap applies before the conversion to an integer. A 250-cent bet
  // with one spot caught gives 2.5 × 275 = 687.5, returned as 687.
  double r = std::fabs(double(betCents)) * 0.01 * Multiplier(betType, spots, catches, top, bottom);
  return static_cast<long long>(std::min(r, double(kFreeReturnCapCents)));
}

void FreeGameDraw(bool drawn[kNumbers], const Rand15& rand15) {
  std::fill(drawn, drawn + kNumbers, false);
  for (int set = 0; set < kDrawnBalls; ++set) {
    int n = -1;
    for (int tries = 0; tries < 1000 && n < 0; ++tries) {
      int r = (rand15() & platform::base::kRandMax) % kNumbers;
      if (!drawn[r]) n = r;
    }
    // At most 19 numbers are set at this point, so the search finds a free one within the array.
    for (int r = 0; n < 0; ++r)
      if (!drawn[r]) n = r;
    drawn[n] = true;
  }
}

// Seeds when it is called, not when the returned function runs. Keep the returned function to
// continue one sequence; another call seeds again.
Rand15 ControlRand() {
  platform::base::srand(unsigned(platform::base::Time()));
  return [] { return platform::base::rand(); };
}

}  // namespace casino::keno
