#pragma once
// The roulette build of the betting field's spot table: the 154 spots at their places in the
// layout, a drop caught 2 pixels above or below a spot's rectangle, the maximum on the total,
// chips laid without the chips' sound.
#include <string>

#include "games/framework/FrameworkLogic.h"
#include "games/roulette/RouletteSpots.h"

namespace casino::roulette {

const casino::framework::FieldBuild& RouletteFieldBuild();

// "&x<index>=<dollars>" for every spot holding real chips, in index order.
std::string BetQuery(const SpotAmounts& amounts);

}  // namespace casino::roulette
