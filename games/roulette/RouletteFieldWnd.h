#pragma once
// The roulette build of the betting field: the layout's 154 spots under the control's
// (323, 44) - (720, 434), the free-game return of the chips on it, the round request, and the
// winning number marked with rings around its chips and the cone on its straight-up spot.
#include <string>

#include "games/framework/FieldWnd.h"
#include "games/roulette/RouletteSpots.h"

namespace casino::roulette {

class CRouletteFieldWnd : public CFieldWnd {
 public:
  CRouletteFieldWnd();
  BOOL Create(CWnd* control, CDibBitmap* background);
  SpotAmounts Amounts() const;
  long long FreeGamePayout(int number) const;
  std::string BetQuery() const;
  // False when the cone's picture cannot be read (the rings are drawn still).
  bool MarkWinner(int number);
};

// The spot holding only the number: its straight-up bet (143 for 0, 142 for 00); -1 none.
int StraightUpSpot(int number);

}  // namespace casino::roulette
