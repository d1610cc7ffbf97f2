#pragma once
// The one timed wait of the controls: it keeps paint, timer and posted messages flowing
// while the table animates, drops the player's clicks and keys meanwhile, and, as a
// pause for reading a result, lets a click or key cut it short or P freeze it.
#include <functional>

#include "platform/base/Types.h"

namespace casino::framework {

enum class DelayAction {
  Dispatch,   // remove and dispatch
  Drop,       // remove and drop
  EndRemove,  // the wait ends; the message is removed
  EndKeep,    // the wait ends; the message stays for the caller's loop
  Pause,      // remove; the wait no longer times out and shows "PAUSED"
  Quit,       // WM_QUIT: the wait ends and the message is posted again
};

// What the wait does with the next message of the thread.
DelayAction ClassifyDelayMessage(UINT message, WPARAM wParam, bool pausable, bool paused, bool keep);

// The control side of a wait: drawing "PAUSED" and taking it away again.
struct DelayView {
  std::function<void()> showPaused;
  std::function<void()> hidePaused;  // invalidates the control
};

// Waits `ms` milliseconds by timeGetTime. Returns 0 when the wait met WM_QUIT (posted
// again for the outer loop), else 1.
int AnimationDelay(unsigned ms, int pausable, int keep, const DelayView& view = {});

}  // namespace casino::framework
