/*
 * Reduces five cards to a code from -1 to 9, which then picks the name, the odds and the side
 * bet's prize. FreeGamePayout takes that prize first, so it is returned even when the hand loses.
 * The dealer's qualification comes next, and the two hands are compared last.
 */
#include "games/caribbeanstud/StudRules.h"

#include <cstdlib>

namespace casino::stud {

using poker::HandClass;

int EvaluateStudHand(const int cards[5], int* high) {
  poker::HandShape s = poker::ShapeOf(cards);
  if (high) *high = s.high;
  if (s.hand == HandClass::HighCard) return s.high == poker::kAce && s.second == poker::kKing ? 0 : -1;
  // The enum's value is the code itself, so HandClass must keep the order of HandNames and
  // StudPayTable.
  return int(s.hand);
}

const char* const HandNames[kHandCodes] = {
    "HIGHEST CARD", "PAIR",       "2 PAIRS",     "3 OF A KIND",    "STRAIGHT",
    "FLUSH",        "FULL HOUSE", "4 OF A KIND", "STRAIGHT FLUSH", "ROYAL FLUSH"};
const int StudPayTable[kHandCodes] = {1, 1, 2, 3, 4, 5, 7, 20, 50, 100};

const char* HandName(int code) { return code >= 0 && code < kHandCodes ? HandNames[code] : HandNames[0]; }

int JackpotShare(long long jackpotCents, int sideBet) {
  // 1415926 cents with a side bet of -1 gives 14159: the cents are cut off, not rounded.
  return int(std::llabs(jackpotCents * sideBet / 100));
}

int JackpotAward(int player, int share) {
  if (share == 0) return 0;
  switch (player) {
    case 5: return 50;
    case 6: return 100;
    case 7: return 500;
    case 8: return share / 10;
    case 9: return share;
    default: return 0;
  }
}

int FreeGamePayout(int dealer, const int* dealerHigh, int player, const int* playerHigh, int share, int ante,
                   int* award) {
  if (player < -1 || player >= kHandCodes) player = -1;  // no such hand: it wins nothing
  int prize = JackpotAward(player, share);
  if (award) *award = prize;
  // With an ante of 10 this is 40: the ante doubled and the play bet of 20 returned.
  if (!Qualifies(dealer)) return 4 * ante + prize;
  int dh = dealerHigh ? *dealerHigh : 0, ph = playerHigh ? *playerHigh : 0;
  if (player < dealer || (player == dealer && ph < dh)) return prize;
  if (player == dealer && ph == dh) return 3 * ante + prize;
  // A player code of -1 has returned above, since the dealer's is at least 0 here, so the index is
  // in range. Ante 10 with two pairs: 2 * 10 * 2 + 40 = 80.
  return 2 * ante * StudPayTable[player] + 4 * ante + prize;
}

}  // namespace casino::stud
