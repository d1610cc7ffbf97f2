// One 320 x 200 frame of the walk-through view, drawn by the engine in the built hall
// (target: under 1 ms on one core), from a few places: the lobby, the hall's middle and a
// table close up.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <vector>

#include "floor/VREngine.h"
#include "floor/VRLogic.h"

namespace {

CVREngine* Engine() {
  // The binding loads Norrow1.dll and its data from the installation folder, as the floor does.
  static CVREngine* engine = [] {
    ::setenv("CASINO_DIR", CASINO_BUILD_INSTALL, 1);
    return new CVREngine;
  }();
  return engine;
}

void Frame(benchmark::State& state) {
  static const struct { int x, y, angle; } places[] = {
      {18 * 64 + 32, 3 * 64 + 32, 450}, {30 * 64 + 32, 26 * 64 + 32, 1570}, {45 * 64 + 32, 17 * 64 + 32, 1350}};
  CVREngine* engine = Engine();
  if (!engine->EngineStructure()) {
    state.SkipWithError("the walk-through engine did not load");
    return;
  }
  ACKENG* ae = engine->EngineStructure();
  std::vector<std::uint8_t> screen(320 * 200);
  ae->ScreenBuffer = screen.data();
  engine->Api().RegisterStructure(ae);
  const auto& p = places[state.range(0)];
  ae->xPlayer = std::int16_t(p.x);
  ae->yPlayer = std::int16_t(p.y);
  ae->PlayerAngle = std::int16_t(p.angle);
  halvane::vr::SetTwoSidedWalls(ae->xGrid, p.x / 64);
  for (auto _ : state) {
    engine->Api().CheckObjectMovement();
    engine->Api().BuildView();
    benchmark::DoNotOptimize(screen.data());
  }
  ae->ScreenBuffer = nullptr;
}
BENCHMARK(Frame)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  if (!Engine()->LoadEngine()) return 1;
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  return 0;
}
