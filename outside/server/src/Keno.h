#pragma once
// Keno ("keno"): the house draws 20 of the numbers 1 to 80 for the marks and bet type the
// player sends and pays by the control's own pay tables, each draw one ledger transaction.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "outside/server/src/Games.h"

namespace casino::server {
namespace keno {

// 20 distinct numbers from 1 to 80, each from `below(80)` (uniform in [0, 80)).
std::vector<int> Draw(const std::function<unsigned long long(unsigned long long)>& below);
// The stacked draw of the test mode: the stack's numbers from `at` onwards in order, skipping
// what is not 1 to 80 or already drawn, completed from `below` when the stack has too few.
std::vector<int> StackedDraw(const std::vector<int>& stack, size_t& at,
                             const std::function<unsigned long long(unsigned long long)>& below);

// What a draw gives back in cents, stake included, for the bet type ("iBtype" 1 to 5): the
// pay table's multiplier of the stake, capped at $50,000 and rounded down to whole quarters,
// the smallest chip the table can hand back.
long long Return(int requestCode, const std::vector<int>& marks, const std::vector<int>& drawn, long long stakeCents);

}  // namespace keno

// The game module. A non-empty stack (tests) gives the draws' numbers in order instead of the
// operating system's random source.
std::unique_ptr<GameModule> MakeKeno(std::vector<int> stackedDraws = {});

}  // namespace casino::server
