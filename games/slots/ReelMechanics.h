#pragma once
// The reels' and the handle's arithmetic without windows: the strip every reel carries, which
// strip rows a draw copies, the symbol on the pay line, the reel's tick by tick motion, the 3-D
// shading of the reel's edges, and the handle's frame for a pointer position.
#include <cstdint>

namespace casino::slots {

inline constexpr int kStops = 22;
inline constexpr int kStopRows = 56;
inline constexpr int kStripRows = kStops * kStopRows;  // 1,232
inline constexpr int kReelWidth = 70;
inline constexpr int kReelStride = 72;  // the work picture's stored row
inline constexpr int kWorkRows = 168;
inline constexpr int kReelHeight = 167;
inline constexpr int kShadeRows = 47;
inline constexpr int kShadeBytes = kShadeRows * kReelStride;  // 3,384
inline constexpr int kWorkBytes = kWorkRows * kReelStride;    // 12,096
inline constexpr std::uint8_t kShadeKey = 246;  // the colour index the shading replaces
inline constexpr int kHalfStop = 28;            // one tick's scroll
inline constexpr int kFollowTicks = 12;         // a later reel runs on after the one before stands

// The symbol at each stop, the same on every reel of every machine.
extern const int ReelStrip[kStops];

// A draw copies `first.count` strip rows from `first.from` to the top of the window, then
// `second.count` rows from `second.from`; the reel's position is then `position`.
struct RowRun {
  int from, count;
};
struct DrawPlan {
  RowRun first, second;
  int position;
};
DrawPlan PlanDrawAt(int offset);
// The stop on the pay line (the window's middle third) at a position.
int MiddleStop(int position);

// Replaces the shading key in the work picture's stored bytes: the stored first 47 rows (the
// bottom edge) from the shading as it lies, the stored last 47 rows (the top edge) from the
// shading read backwards.
void ApplyShading(std::uint8_t* work, const std::uint8_t* shade);

// One reel's motion: standing, counting its start delay, turning, and stopping at the first
// aligned stop that puts its target on the pay line once the reel before it stands.
struct ReelMotion {
  explicit ReelMotion(int startDelay) : delay(startDelay) {}
  void Start();
  void SetTarget(int symbol);
  // The result of one tick: 1 when the reel stands. `moved` tells whether it scrolled.
  int Tick(bool previousStands);
  bool Turning() const { return !stopped; }

  int delay;
  int counter = 0;
  int target = -1;
  int position = 0;
  bool stopped = true;
  bool moved = false;
};

// The handle's picture strip: frame 0 up, 10 fully down, 11 the overshoot.
inline constexpr int kHandleWidth = 55, kHandleHeight = 192, kHandleFrames = 12;
inline constexpr int kHandleDown = 10, kHandleOvershoot = 11;
int HandleFrameFromPoint(int y);
// The spring-back's next frame (0 after the overshoot, which ends it).
int HandleSpringFrame(int frame);
// The sound of letting go: the pull's at a full pull, "let go early" before.
int HandleReleaseSound(int frame);
inline constexpr int kSoundPull = 303, kSoundLetGoEarly = 302, kSoundReels = 289;
inline constexpr int kCursorOverHandle = 304, kCursorPullingHandle = 305;

}  // namespace casino::slots
