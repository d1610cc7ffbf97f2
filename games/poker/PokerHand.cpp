/*
 * Classifies five cards by turning each into a rank bit and a suit bit and finding repeats with
 * bitwise operations, and deals distinct cards by a partial shuffle of a local deck. ShapeOf keeps
 * no state between calls and ignores the order of the cards. DealCards draws its numbers from the
 * caller's generator; ShuffleAndDeal reseeds the platform's generator and passes that in.
 */
#include "games/poker/PokerHand.h"

#include <algorithm>
#include <array>
#include <bit>

#include "platform/base/Random.h"
#include "platform/base/Time.h"

namespace casino::poker {
namespace {

// Indexed by the card number masked to 6 bits, so no input reads outside them.
// The rank's bit in the low 13 bits, the suit's bit from bit 16.
constexpr std::array<unsigned, 64> MakeBits() {
  std::array<unsigned, 64> t{};
  for (int n = 1; n <= kDeckCards; ++n) t[size_t(n)] = (1u << CardRank(n)) | (0x10000u << CardSuit(n));
  return t;
}
constexpr std::array<unsigned, 64> kBits = MakeBits();
constexpr unsigned kRanks = 0x1FFFu;

int Highest(unsigned mask) { return 31 - std::countl_zero(mask); }
int Lowest(unsigned mask) { return std::countr_zero(mask); }
// Without a popcount instruction in the target, std::has_single_bit is a library call.
bool OneBit(unsigned mask) { return mask != 0 && (mask & (mask - 1)) == 0; }

}  // namespace

HandShape ShapeOf(const int cards[5]) {
  // mK holds the ranks seen at least K times.
  unsigned m1 = 0, m2 = 0, m3 = 0, m4 = 0, all = 0;
  for (int i = 0; i < 5; ++i) {
    unsigned bits = kBits[unsigned(cards[i]) & 63u];
    unsigned b = bits & kRanks;
    // From four down to one, so that each mask still shows the cards before this one; the other
    // way round a single card would enter all four masks.
    m4 |= m3 & b;
    m3 |= m2 & b;
    m2 |= m1 & b;
    m1 |= b;
    all |= bits;
  }
  HandShape s;
  if (m2 == 0) {
    bool flush = OneBit(all >> 16);
    // The ranks are distinct here, so five in a row become 11111 once the zeros below are shifted
    // out: six to ten is 0x1F0, shifted by 4.
    bool straight = (m1 >> Lowest(m1)) == 0x1Fu;
    s.high = Highest(m1);
    if (straight && flush) {
      if (Lowest(m1) == kTen) {
        s.hand = HandClass::RoyalFlush;
        s.high = 0;
      } else {
        s.hand = HandClass::StraightFlush;
      }
    } else if (flush) {
      s.hand = HandClass::Flush;
    } else if (straight) {
      s.hand = HandClass::Straight;
    } else {
      s.hand = HandClass::HighCard;
      s.second = Highest(m1 & ~(1u << s.high));
    }
    return s;
  }
  if (m4) {
    s.hand = HandClass::FourOfAKind;
    s.high = Lowest(m4);
  } else if (m3) {
    // The other two cards leave one rank bit when they pair, two when they do not.
    s.hand = OneBit(m1 & ~m3) ? HandClass::FullHouse : HandClass::ThreeOfAKind;
    s.high = Lowest(m3);
  } else if (!OneBit(m2)) {
    s.hand = HandClass::TwoPairs;
    s.high = Highest(m2);
  } else {
    s.hand = HandClass::Pair;
    s.high = Lowest(m2);
  }
  return s;
}

void DealCards(int count, int* out, const Rand15& rand15) {
  count = std::clamp(count, 0, kDeckCards);
  int deck[kDeckCards + 1];
  for (int n = 1; n <= kDeckCards; ++n) deck[n] = n;
  for (int i = 0; i < count; ++i) {
    int left = kDeckCards - i;
    int r = rand15() & platform::base::kRandMax;
    int k = 1 + r * left / (platform::base::kRandMax + 1);
    out[i] = deck[k];
    // The last undrawn card fills the gap and the drawn one goes behind the range of later draws.
    // With r = 16384 the first k is 27, and place 27 then holds card 52.
    deck[k] = deck[left];
    deck[left] = out[i];
  }
}

void ShuffleAndDeal(int count, int* out) {
  platform::base::srand(timeGetTime());
  DealCards(count, out, [] { return platform::base::rand(); });
}

}  // namespace casino::poker
