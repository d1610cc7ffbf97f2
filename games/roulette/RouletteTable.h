#pragma once
// The roulette table as the framework builds it: the rack, the layout's field, the plaque,
// the money display and the message line under the wheel, the history and the plaque of the
// table picture; and the judge of a spin's reply.
#include <string>

#include "games/framework/GameDefinition.h"

namespace casino::roulette {

// The limits plaque (388, 18)-(420, 42): the minimum at (6, 1), the maximum at (2, 12). The
// whole plaque is restored before new limits are drawn, so no digit of old limits stays.
extern const casino::framework::LimitsBuild kRouletteLimits;
extern const casino::framework::ChipsBuild kRouletteChips;
extern const casino::framework::GameDefinition kRouletteDefinition;
constexpr RECT kRoulettePlaqueRect{388, 18, 420, 42};
constexpr RECT kRouletteHistoryRect{742, 1, 799, 137};

// A spin's reply as the round's thread judges it (the framework has taken "iOk" 0 and a reply
// without "iOk"): "iOk" 2, the session is gone (kResultNoReply); any "iOk" but 1 is a refusal
// (kResultRefused); "iOk" 1 needs "iOutcome" 0 to 37 and "iDbalance" a net change the stake
// can have (from losing it all to 35 times it): kResultGood with the net, else kResultUnusable.
int JudgeSpinReply(const std::string& reply, long long stake, long long* net);

}  // namespace casino::roulette
