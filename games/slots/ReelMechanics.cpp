/*
 * Works out reel drawing and motion and the handle's frames as plain arithmetic. ReelMotion::Tick
 * scrolls the reel up the strip through PlanDrawAt, which wraps the position, and MiddleStop reads
 * the symbol to compare with the target. Start must come first, then SetTarget; without a target
 * the reel turns on.
 */
#include "games/slots/ReelMechanics.h"

#include <algorithm>

namespace casino::slots {

const int ReelStrip[kStops] = {4, 6, 5, 0, 6, 3, 6, 6, 4, 6, 3, 1, 6, 6, 2, 6, 6, 4, 5, 6, 3, 6};

DrawPlan PlanDrawAt(int offset) {
  if (offset > kStripRows) offset %= kStripRows;
  if (offset < 0) {
    // Only ever half a stop above the strip's start: its end first, then its start.
    offset = std::max(offset, -kWorkRows);
    // From 0 a tick asks for -28: 28 rows from 1204, then 140 from row 0, and the position becomes
    // 1204.
    return DrawPlan{{offset + kStripRows, -offset}, {0, kWorkRows + offset}, offset + kStripRows};
  }
  const int n = std::min(kStripRows - offset, kWorkRows);
  return DrawPlan{{offset, n}, {0, kWorkRows - n}, offset};
}

int MiddleStop(int position) { return ((position + kStopRows) / kStopRows) % kStops; }

void ApplyShading(std::uint8_t* work, const std::uint8_t* shade) {
  for (int i = 0; i < kShadeBytes; ++i)
    if (work[i] == kShadeKey) work[i] = shade[i];
  for (int i = kWorkBytes - kShadeBytes; i < kWorkBytes; ++i)
    if (work[i] == kShadeKey) work[i] = shade[kWorkBytes - 1 - i];
}

void ReelMotion::Start() {
  if (!stopped) return;
  stopped = false;
  counter = 0;
}

void ReelMotion::SetTarget(int symbol) {
  if (stopped) return;
  target = symbol;
  // A reel that has not begun its delay waits for the reel before it too.
  if (counter > 0 || delay > 0) counter = kFollowTicks;
}

int ReelMotion::Tick(bool previousStands) {
  moved = false;
  if (stopped) return 1;
  if (counter < delay && target == -1) {
    ++counter;
    return 0;
  }
  position = PlanDrawAt(position - kHalfStop).position;
  moved = true;
  if (target == -1) return 0;
  // The twelve follow ticks count down only while the reel before stands, and this reel keeps
  // scrolling meanwhile.
  if (counter > 0) {
    if (previousStands) --counter;
    return 0;
  }
  // A tick is half a stop, so only every second position is aligned.
  if (position % kStopRows == 0 && ReelStrip[MiddleStop(position)] == target) {
    stopped = true;
    target = -1;
    return 1;
  }
  return 0;
}

int HandleFrameFromPoint(int y) { return std::clamp(y / 16, 0, kHandleDown); }

int HandleSpringFrame(int frame) { return frame >= kHandleOvershoot ? 0 : frame + 1; }

int HandleReleaseSound(int frame) { return frame > 8 ? kSoundPull : kSoundLetGoEarly; }

}  // namespace casino::slots
