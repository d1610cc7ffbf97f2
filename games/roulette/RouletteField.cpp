#include "games/roulette/RouletteField.h"

#include <array>

#include "games/roulette/RouletteLayout.h"

namespace casino::roulette {

namespace {

using casino::framework::SpotRecord;

// The framework's field catches a drop inside the record's rectangle, so the 2 pixels of
// slack above and below are folded into the records.
std::array<SpotRecord, kSpotCount + 1> Build() {
  std::array<SpotRecord, kSpotCount + 1> t{};
  for (int i = 0; i < kSpotCount; ++i) {
    const SpotPlace& p = PlaceAt(i);
    t[std::size_t(i)] = SpotRecord{p.x, p.y, p.left, p.top - 2, p.right, p.bottom + 2, 0, {-1, -1, -1, -1}, 0, nullptr, 0};
  }
  t[kSpotCount] = SpotRecord{-1, -1, -1, -1, -1, -1, -1, {-1, -1, -1, -1}, -1, nullptr, -1};
  return t;
}

}  // namespace

const casino::framework::FieldBuild& RouletteFieldBuild() {
  static const std::array<SpotRecord, kSpotCount + 1> spots = Build();
  static const casino::framework::FieldBuild build{
      .spots = spots.data(),
      .caption = "Roulette Field Window",
      .maxRule = casino::framework::MaxRule::Total,
      .spotInNotice = false,
      .quietPlace = true,
  };
  return build;
}

std::string BetQuery(const SpotAmounts& amounts) {
  std::string out;
  for (int i = 0; i < kSpotCount; ++i)
    if (amounts[std::size_t(i)] > 0) out += "&x" + std::to_string(i) + "=" + std::to_string(amounts[std::size_t(i)]);
  return out;
}

}  // namespace casino::roulette
