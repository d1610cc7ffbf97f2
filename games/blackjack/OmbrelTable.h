#pragma once
// The blackjack table as the framework builds it: the rack, the one-spot field, the plaque,
// the card hands and the six game buttons on the table's picture.
#include "games/framework/GameDefinition.h"

namespace casino::blackjack {

extern const casino::framework::ChipsBuild kOmbrelChips;
extern const casino::framework::SpotRecord kOmbrelSpots[2];
extern const casino::framework::FieldBuild kOmbrelField;
extern const casino::framework::LimitsBuild kOmbrelLimits;
extern const casino::framework::CardHandBuild kOmbrelHands;
extern const casino::framework::GameButtonDef kOmbrelButtons[6];
extern const casino::framework::GameDefinition kOmbrelDefinition;

}  // namespace casino::blackjack
