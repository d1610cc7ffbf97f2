#pragma once
// The Caribbean stud table as the framework builds it: the rack, the three-spot field (ante,
// play bet and the side bet under the jackpot light), the plaque and the three game buttons on
// the table's picture; and where the game's own windows lie. The plaque and the card hands are
// Let It Ride's.
#include "games/framework/GameDefinition.h"

namespace casino::stud {

extern const casino::framework::ChipsBuild kStudChips;
extern const casino::framework::SpotRecord kStudSpots[4];
extern const casino::framework::FieldBuild kStudField;
extern const casino::framework::GameButtonDef kStudButtons[3];
extern const casino::framework::GameDefinition kStudDefinition;

constexpr int kAnteSpot = 0, kPlaySpot = 1, kSideBetSpot = 2;
// The side bet's light in the field (JPFull and JPEmpty, 53 x 49) and the game's windows.
constexpr RECT kJackpotLight{45, 0, 98, 49};
constexpr RECT kJackpotRect{18, 3, 130, 41};
constexpr RECT kDealerRect{238, 40, 564, 138};
constexpr RECT kPlayerRect{212, 350, 572, 443};
constexpr POINT kShoePoint{541, 0};
constexpr long long kJackpotAtStart = 1415926;  // cents, until the server says

}  // namespace casino::stud
