/*
 * Runs a nested message loop until the time is up or the player ends it. Each turn looks at the
 * next message without removing it, lets ClassifyDelayMessage choose an action, and then removes,
 * dispatches or leaves the message accordingly. Dispatched handlers run inside the wait, so a
 * caller's state can change before AnimationDelay returns.
 */
#include "games/framework/AnimationDelay.h"

#include "platform/base/Time.h"
#include "platform/ui/Window.h"

namespace casino::framework {

DelayAction ClassifyDelayMessage(UINT message, WPARAM wParam, bool pausable, bool paused, bool keep) {
  if (message == WM_QUIT) return DelayAction::Quit;
  // A system command ends a pausable wait just as a click does; otherwise it is dropped.
  if (message == WM_SYSCOMMAND) {
    if (!pausable) return DelayAction::Drop;
    return keep ? DelayAction::EndKeep : DelayAction::EndRemove;
  }
  bool input = message == WM_LBUTTONDOWN || message == WM_LBUTTONUP || message == WM_KEYDOWN || message == WM_KEYUP;
  if (!input) return DelayAction::Dispatch;
  if (!pausable) return DelayAction::Drop;
  // P pauses once. When already paused, a P press falls through and ends the wait like another
  // key.
  if (message == WM_KEYDOWN && wParam == 'P' && !paused) return DelayAction::Pause;
  // Letting go of P must not end the pause that pressing it has just begun.
  if (message == WM_KEYUP && wParam == 'P') return DelayAction::Drop;
  return keep ? DelayAction::EndKeep : DelayAction::EndRemove;
}

int AnimationDelay(unsigned ms, int pausable, int keep, const DelayView& view) {
  DWORD start = timeGetTime();
  bool paused = false;
  auto endWait = [&]() {
    if (paused && view.hidePaused) view.hidePaused();
  };
  // Unsigned subtraction stays right when the clock wraps: from 0xFFFFFFF0 to 0x10 is 32 ms.
  while (paused || timeGetTime() - start < ms) {
    MSG msg;
    // The message stays queued here because EndKeep has to leave it for the caller.
    if (!PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE)) {
      // Sleeps until a message comes or the time is up (paused: until the player acts).
      const DWORD gone = timeGetTime() - start;
      // Time may run out between the loop test and this line; without the check, ms - gone would
      // wrap to a huge timeout.
      if (paused || gone < ms) MsgWaitForMultipleObjects(0, nullptr, FALSE, paused ? INFINITE : ms - gone, QS_ALLINPUT);
      continue;
    }
    switch (ClassifyDelayMessage(msg.message, msg.wParam, pausable != 0, paused, keep != 0)) {
      case DelayAction::Quit:
        PeekMessage(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE);
        // Takes "PAUSED" away on the way out, if it was shown.
        endWait();
        PostQuitMessage(int(msg.wParam));  // the outer loop must still see it
        return 0;
      case DelayAction::Dispatch:
        PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE);
        if (msg.message == WM_QUIT) {  // arrived between the two looks
          PostQuitMessage(int(msg.wParam));
          endWait();
          return 0;
        }
        DispatchMessage(&msg);
        break;
      case DelayAction::Drop:
        PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE);
        break;
      case DelayAction::Pause:
        PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE);
        paused = true;
        if (view.showPaused) view.showPaused();
        break;
      case DelayAction::EndRemove:
        PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE);
        endWait();
        return 1;
      case DelayAction::EndKeep:
        endWait();
        return 1;
    }
  }
  return 1;
}

}  // namespace casino::framework
