#pragma once
// Where the video poker cards window draws: its five places, the parts of a card face on the
// parts sheet, the HELD mark, and the place under a click.
#include "platform/base/Types.h"

namespace casino::videopoker {

inline constexpr int kPlaces = 5;
inline constexpr int kCardW = 57, kCardH = 100;
inline constexpr int kCardBackFace = 52;  // "card" 52 is the back; -1 leaves a place unchanged
// The machine's colour, in the corners of every card so that it looks rounded.
inline constexpr COLORREF kMachineColour = RGB(24, 8, 82);

RECT CardPlace(int place);
// The place holding the point (window coordinates), -1 between or outside the places.
int CardPlaceAt(int x, int y);
RECT HeldMarkRect(int place);

// A face's parts on the sheet (card 0 to 51: rank b % 13 from two to ace, suit b / 13): the
// rank glyph (30 x 28), the suit glyph (19 x 20) and the centre picture (43 x 43), each with
// its top-left on the sheet and on the card.
struct FacePart {
  int sx, sy, w, h, dx, dy;
};
struct FaceLayout {
  FacePart rank, suit, centre;
};
FaceLayout CardFaceLayout(int card);

}  // namespace casino::videopoker
