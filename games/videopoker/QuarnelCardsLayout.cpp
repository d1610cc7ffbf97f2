/*
 * Computes fixed pixel rectangles for places and marks, and the sheet positions of a card's parts.
 */
#include "games/videopoker/QuarnelCardsLayout.h"

namespace casino::videopoker {

RECT CardPlace(int place) { return RECT{4 + 65 * place, 3, 61 + 65 * place, 103}; }

int CardPlaceAt(int x, int y) {
  for (int i = 0; i < kPlaces; ++i) {
    const RECT r = CardPlace(i);
    // Right and bottom edges are exclusive: x 60 hits place 0, x 61 to 68 nothing.
    if (x >= r.left && x < r.right && y >= r.top && y < r.bottom) return i;
  }
  return -1;
}

RECT HeldMarkRect(int place) { return RECT{42 + 65 * place, 4, 60 + 65 * place, 46}; }

FaceLayout CardFaceLayout(int b) {
  const int rank = b % 13, suit = b / 13;
  // Card 51 has rank 12, suit 3, so picture 7 at x 301.
  const int picture = rank < 9 ? suit : rank - 5;
  return FaceLayout{{30 * rank, b < 26 ? 43 : 71, 30, 28, 1, 1},
                    {19 * suit, 99, 19, 20, 1, 29},
                    {43 * picture, 0, 43, 43, kCardW / 2 - 21, 48}};
}

}  // namespace casino::videopoker
