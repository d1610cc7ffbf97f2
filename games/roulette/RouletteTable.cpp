#include "games/roulette/RouletteTable.h"

namespace casino::roulette {

using casino::framework::LimitsBuild;

const LimitsBuild kRouletteLimits{
    .box = {0, 0, 32, 24},
    .minAt = {6, 1},
    .maxAt = {2, 12},
    .caption = "Roulette Score Window",
    .font = "Bitmaps//Shared//Fonts//Symb3_wi.bmp",
    .glyphs = 10,
};

}  // namespace casino::roulette
