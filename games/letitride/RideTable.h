#pragma once
// The Let It Ride table as the framework builds it: the rack, the four-spot field (three bets
// and the side bet under the jackpot light), the plaque and the three game buttons on the
// table's picture; and where the game's own windows lie.
#include "games/framework/GameDefinition.h"

namespace casino::letitride {

extern const casino::framework::ChipsBuild kRideChips;
extern const casino::framework::SpotRecord kRideSpots[5];
extern const casino::framework::FieldBuild kRideField;
extern const casino::framework::LimitsBuild kRideLimits;
extern const casino::framework::CardHandBuild kRideHands;
extern const casino::framework::GameButtonDef kRideButtons[3];
extern const casino::framework::GameDefinition kRideDefinition;

// The side bet's light in the field (60 x 33) and the game's windows on the table.
constexpr RECT kJackpotLight{141, 5, 201, 38};
constexpr RECT kJackpotRect{16, 0, 130, 37};
constexpr RECT kCommunityRect{306, 68, 523, 196};
constexpr RECT kPlayerRect{260, 325, 569, 457};
constexpr int kSideBetSpot = 3;
// The hands' layout rectangles: the community cards, the player's cards as dealt (they slide
// apart to the spread) and as restored.
constexpr RECT kCommunityLayout{5, 15, 330, 128};
constexpr RECT kPlayerDealt{72, 20, 172, 150}, kPlayerSpread{4, 20, 274, 150};

// Where a hand lays card `index` of `n` in its layout rectangle (hand-window coordinates): 10 in
// from the left, at most 45 apart, at the rectangle's top. The card turn draws at the same place.
POINT RideCardPlace(const RECT& layout, int n, int index);

}  // namespace casino::letitride
