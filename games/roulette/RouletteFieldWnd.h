#pragma once
// The roulette table's betting field is the framework's field made from the layout's spot
// table (RouletteFieldBuild) under (323, 44) - (720, 434) of the control. What roulette reads
// and draws on it: the chips on every spot, and the winning number marked with rings around
// its chips and the cone on its straight-up spot.
#include "games/framework/FieldWnd.h"
#include "games/roulette/RouletteSpots.h"

namespace casino::roulette {

constexpr RECT kRouletteFieldRect{323, 44, 720, 434};

// A field window of the layout's spots over the control's table picture.
BOOL CreateRouletteField(CFieldWnd& field, CWnd* control, CDibBitmap* background);
SpotAmounts FieldAmounts(const CFieldWnd& field);
// A red ring around each spot that covers the number and holds chips, then Cone.bmp ORed over
// a black cone on its straight-up spot. False when the cone's picture cannot be read (the
// rings are drawn still).
bool MarkWinner(CFieldWnd& field, int number);

// The spot holding only the number: its straight-up bet (143 for 0, 142 for 00); -1 none.
int StraightUpSpot(int number);

}  // namespace casino::roulette
