#include "platform/base/Time.h"

#include "platform/base/Handles.h"

#include <atomic>
#include <chrono>
#include <thread>

namespace platform::base {
namespace {

const auto g_start = std::chrono::steady_clock::now();
std::atomic<TickSource> g_tickSource{nullptr};
std::atomic<TickReadHook> g_tickHook{nullptr};
std::atomic<SleepHook> g_sleepHook{nullptr};
std::atomic<BeepHook> g_beepHook{nullptr};
// An NT-line system: 5.1, build 2600, top bit clear.
std::atomic<DWORD> g_version{0x0A280105u};

}  // namespace

std::time_t Time(std::time_t* out) { return std::time(out); }

DWORD TickMilliseconds() {
  if (TickSource source = g_tickSource.load(std::memory_order_acquire)) return source();
  auto elapsed = std::chrono::steady_clock::now() - g_start;
  return DWORD(std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count());
}

void SetTickSource(TickSource source) { g_tickSource.store(source, std::memory_order_release); }
void SetTickReadHook(TickReadHook hook) { g_tickHook.store(hook, std::memory_order_release); }
void SetSleepHook(SleepHook hook) { g_sleepHook.store(hook, std::memory_order_release); }
void SetBeepHook(BeepHook hook) { g_beepHook.store(hook, std::memory_order_release); }
void SetVersion(DWORD version) { g_version.store(version, std::memory_order_relaxed); }

namespace {
DWORD ReadTick() {
  if (TickReadHook hook = g_tickHook.load(std::memory_order_acquire)) hook();
  return TickMilliseconds();
}
}  // namespace

namespace detail {
void BeforeBlocking(DWORD milliseconds) {
  if (SleepHook hook = g_sleepHook.load(std::memory_order_acquire)) hook(milliseconds);
}
}  // namespace detail

}  // namespace platform::base

using namespace platform::base;

DWORD timeGetTime() { return ReadTick(); }

// The system clock ticks at 64 Hz: the tick count moves in steps of 15 or 16 ms, and code
// that waits for it to change (the lobby's dissolve) is paced by that.
DWORD GetTickCount() {
  std::uint64_t ms = ReadTick();
  return DWORD((ms * 64 / 1000) * 1000 / 64);
}

namespace platform::base {
DWORD MillisecondsToNextTick() {
  const std::uint64_t ms = TickMilliseconds();
  const std::uint64_t next = ((ms * 64 / 1000 + 1) * 1000 + 63) / 64;  // first millisecond of the next step
  return DWORD(next - ms);
}
}  // namespace platform::base

BOOL MessageBeep(UINT type) {
  if (BeepHook hook = g_beepHook.load(std::memory_order_acquire)) hook(type);
  return TRUE;
}

DWORD GetVersion() { return g_version.load(std::memory_order_relaxed); }
