#pragma once
// The desktop the top-level windows are composited on, and the backend that shows it.
//
// The window manager (platform/ui) is the only caller, on the UI thread; it hands over
// the top-level windows' surfaces bottom to top with the areas that changed, and takes
// the input the backend reads. Backends: "sdl" (an SDL2 window) and "headless"
// (memory only), chosen by CASINO_SCREEN; see README.md.
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/Export.h"
#include "platform/base/Time.h"
#include "platform/base/Types.h"
#include "platform/gfx/Bitmap.h"
#include "platform/ui/Messages.h"

namespace platform::screen {

// One top-level window on the desktop.
struct Layer {
  std::shared_ptr<const gfx::Bitmap> surface;  // 32-bit
  RECT rect{};                           // screen coordinates of the surface's top-left and size
};

// What the screen's own window shows: it is up only while the program has a visible
// top-level window, minimised while all of them are, and titled after the program's main one.
struct DesktopState {
  bool shown = false;
  bool minimised = false;
  std::string title;
  bool operator==(const DesktopState&) const = default;
};

// What the backend reports; the window manager queues it as input.
struct InputSink {
  virtual ~InputSink() = default;
  virtual void MouseMove(int x, int y) = 0;
  virtual void MouseButton(int x, int y, UINT vkButton, bool down) = 0;
  virtual void Wheel(int x, int y, int delta) = 0;
  virtual void Key(UINT vk, bool down, bool repeat) = 0;
  virtual void Close() = 0;      // the player closed the screen's window
  virtual void Minimise(bool minimised) = 0;
  virtual void DisplayChanged() = 0;
};

class Backend {
 public:
  virtual ~Backend() = default;
  virtual const char* Name() const = 0;
  // Shows the frame's areas `dirty` (frame coordinates).
  virtual void Show(const gfx::Bitmap& frame, const std::vector<RECT>& dirty) = 0;
  // Whether Show puts the frame anywhere; for a backend that does not, the frame is
  // composed only when it is read.
  virtual bool Shows() const { return true; }
  // Reads pending events into the sink without blocking.
  virtual void Pump(InputSink& sink) = 0;
  // Blocks until Wake, an event, or the time (ms, INFINITE for none); `lock` holds the
  // queue lock on entry and exit; `ready` tells whether work arrived.
  virtual void Wait(std::unique_lock<std::mutex>& lock, std::condition_variable& cv, DWORD milliseconds,
                    const std::function<bool()>& ready, InputSink& sink) = 0;
  // Any thread, queue lock held.
  virtual void Wake() = 0;
  // Shows, hides, minimises, restores and titles the screen's window.
  virtual void SetState(const DesktopState& state) {}
  virtual void SetCursor(HCURSOR cursor, bool visible) {}
  virtual void WarpMouse(int x, int y) {}
  virtual bool MouseState(POINT* pt) { return false; }  // live position, when the backend has one
};

// The desktop (UI thread only).
PLATFORM_API SIZE DesktopSize();
PLATFORM_API Backend& CurrentBackend();
PLATFORM_API const char* BackendName();

// Composites the changed areas (screen coordinates) of the layers, the drag image on
// top, and shows them. Publishes a snapshot to the automation.
PLATFORM_API void Present(const std::vector<Layer>& layers, std::vector<RECT> dirty);
// The window manager tells what its windows show (UI thread); the backend hears of changes.
PLATFORM_API void SetDesktopState(const DesktopState& state);
PLATFORM_API DesktopState CurrentDesktopState();

// The latest composed frame (32-bit, top-down).
PLATFORM_API const gfx::Bitmap& Frame();

// The drag image of image lists: a picture drawn above everything, its key colour
// transparent (when `keyed`), with its top-left at `pos`; null hides it.
PLATFORM_API void SetOverlay(gfx::BitmapPtr image, bool keyed, COLORREF key, POINT pos);
PLATFORM_API void MoveOverlay(POINT pos);
PLATFORM_API bool OverlayShown();

// Writes the latest frame as PNG. False on failure.
PLATFORM_API bool WriteScreenshot(const std::string& path);

// The window manager calls this when the UI thread starts or stops waiting idle, so
// the automation looks at its conditions again.
PLATFORM_API void AutomationWake();

// For tests: replaces the backend (null: back to the one the settings choose) and the
// desktop size.
PLATFORM_API void UseBackendForTesting(std::unique_ptr<Backend> backend, SIZE desktop);

}  // namespace platform::screen
