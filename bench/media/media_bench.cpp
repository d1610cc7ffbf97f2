// What the sound device costs the processor: the device open with nothing playing, and the
// lobby's music synthesised. SDL's disk driver (written to /dev/null) stands in for a sound
// card and takes the samples at the card's pace. Each figure is the process's processor time
// over three seconds of wall time, in per cent of one core (`core_percent`).
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "platform/media/Media.h"

namespace {

double CpuSeconds() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) + double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

void Measure(benchmark::State& state) {
  for (auto _ : state) {
    const double cpu = CpuSeconds();
    const auto start = std::chrono::steady_clock::now();
    std::this_thread::sleep_for(std::chrono::seconds(3));
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    state.counters["core_percent"] = 100 * (CpuSeconds() - cpu) / wall;
  }
}

// Nothing plays: no music (the player turned it off) and no sound since the last one ended.
void DeviceAtRest(benchmark::State& state) {
  platform::media::CurrentBackend();
  static const std::uint8_t click[] = {'R', 'I', 'F', 'F', 40, 0, 0, 0, 'W', 'A', 'V', 'E', 'f', 'm', 't', ' ', 16, 0, 0, 0,
                                       1, 0, 1, 0, 0x22, 0x56, 0, 0, 0x22, 0x56, 0, 0, 1, 0, 8, 0, 'd', 'a', 't', 'a',
                                       4, 0, 0, 0, 128, 200, 60, 128};
  platform::media::PlayEffect(click, platform::media::EffectMode::Wait);
  std::this_thread::sleep_for(std::chrono::seconds(2));
  Measure(state);
}
BENCHMARK(DeviceAtRest)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

void LobbyMusic(benchmark::State& state) {
  unsigned id = 0;
  if (platform::media::OpenSequence(std::string(CASINO_BUILD_INSTALL) + "/Sounds/Music/Lobby.mus", &id) !=
      platform::media::Result::Ok) {
    state.SkipWithError("the lobby's music does not open");
    return;
  }
  platform::media::PlaySequence(id, 0, nullptr);
  std::this_thread::sleep_for(std::chrono::seconds(2));  // the synthesiser loads and starts
  platform::media::SequenceStatus status;
  platform::media::GetSequenceStatus(id, &status);
  if (!status.port || status.mode != platform::media::Mode::Playing) state.SkipWithError("no music plays");
  Measure(state);
  platform::media::CloseSequence(id);
}
BENCHMARK(LobbyMusic)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
  setenv("SDL_AUDIODRIVER", "disk", 0);
  setenv("SDL_DISKAUDIOFILE", "/dev/null", 0);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  platform::media::Shutdown();
  benchmark::Shutdown();
  return 0;
}
