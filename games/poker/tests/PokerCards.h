#pragma once
// Poker hands written as text in tests: "Th Jh Qh Kh Ah" (rank 2-9 T J Q K A, suit c d h s).
#include <array>
#include <stdexcept>
#include <string>

#include "games/poker/PokerHand.h"

namespace casino::poker::test {

inline int Card(const std::string& t) {
  static const std::string ranks = "23456789TJQKA", suits = "cdhs";
  auto r = ranks.find(t.at(0)), s = suits.find(t.at(1));
  if (t.size() != 2 || r == std::string::npos || s == std::string::npos) throw std::invalid_argument(t);
  return PokerCard(int(r), int(s));
}

inline std::array<int, 5> Hand(const std::string& text) {
  std::array<int, 5> h{};
  for (size_t i = 0; i < 5; ++i) h[i] = Card(text.substr(3 * i, 2));
  return h;
}

}  // namespace casino::poker::test
