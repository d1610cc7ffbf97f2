/*
 * Maps a hand's shape to a code from 0 to 9 and settles a free round from the two tables that this
 * code indexes.
 */
#include "games/poker/RideRules.h"

namespace casino::ride {

using poker::HandClass;

int EvaluatePokerHand(const int cards[5]) {
  poker::HandShape s = poker::ShapeOf(cards);
  if (s.hand == HandClass::HighCard) return 0;
  if (s.hand == HandClass::Pair) return s.high >= poker::kTen ? 1 : 0;
  // From two pairs up the enum's own value is the code, so the enum's order and the tables must
  // stay in step.
  return int(s.hand);
}

const char* const HandNames[kHandCodes] = {
    "", "PAIR", "2 PAIRS", "3 OF A KIND", "STRAIGHT", "FLUSH", "FULL HOUSE", "4 OF A KIND",
    "STRAIGHT FLUSH", "ROYAL FLUSH"};
const int RidePayTable[kHandCodes] = {0, 1, 2, 3, 5, 8, 11, 50, 200, 1000};
const int SideBetBonusTable[kHandCodes] = {0, 0, 0, 0, 20, 50, 75, 200, 2000, 10000};

int FreeGamePayout(int hand, int sideBet, int total, int* bonus) {
  if (hand <= 0 || hand >= kHandCodes) return 0;
  int b = sideBet != 0 && hand >= 4 ? SideBetBonusTable[hand] : 0;
  if (bonus) *bonus = b;
  // The added 1 returns the stakes: a flush on 15 with the side bet gives 9 * 15 + 50 = 185.
  return (RidePayTable[hand] + 1) * total + b;
}

}  // namespace casino::ride
