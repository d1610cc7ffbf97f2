#pragma once
// The roulette table's builds of the framework's windows.
#include "games/framework/FrameworkLogic.h"

namespace casino::roulette {

// The limits plaque (388, 18)-(420, 42): the minimum at (6, 1), the maximum at (2, 12). The
// whole plaque is restored before new limits are drawn, so no digit of old limits stays.
extern const casino::framework::LimitsBuild kRouletteLimits;
constexpr RECT kRoulettePlaqueRect{388, 18, 420, 42};
constexpr RECT kRouletteHistoryRect{742, 1, 799, 137};

}  // namespace casino::roulette
