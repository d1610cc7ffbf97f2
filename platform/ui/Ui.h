#pragma once
// The window manager's own interface (platform::ui): what other facilities and tests
// use beside the platform's names in Window.h.
#include <functional>
#include <string>
#include <vector>

#include "platform/Export.h"
#include "platform/base/Types.h"
#include "platform/ui/Messages.h"

namespace platform::ui {

// The current resource module. Every window remembers the module current when it was
// made; its procedures run with that module current. The resource facility fills these in.
struct ModuleHooks {
  void* (*current)() = nullptr;
  void (*select)(void* module) = nullptr;
  std::string (*name)(void* module) = nullptr;  // for the window-tree dump
};
PLATFORM_API void SetModuleHooks(const ModuleHooks& hooks);

PLATFORM_API bool IsUiThread();

// Runs `task` on the UI thread (at once when called there) and returns its result.
// From a worker: waits until the UI thread has run it; false (task not run) when the UI
// thread cannot take it: it has ended, or it is blocked waiting without pumping (joining
// a thread, say) for longer than a short while, or this worker is being stopped.
PLATFORM_API bool RunOnUiThread(std::function<LRESULT()> task, LRESULT* result = nullptr);

// Cursors from outside the window layer: the resource facility loads cursor resources
// through this hook (LoadCursor with an instance). The picture is 32-bit, top-down.
struct CursorImage {
  int width = 0;
  int height = 0;
  POINT hotSpot{};
  std::vector<DWORD> argb;  // width * height, 0xAARRGGBB
};
using CursorLoader = bool (*)(HINSTANCE instance, LPCSTR name, CursorImage* out);
PLATFORM_API void SetCursorLoader(CursorLoader loader);
PLATFORM_API HCURSOR CreateCursorFromImage(const CursorImage& image);
PLATFORM_API const CursorImage* CursorImageOf(HCURSOR cursor);  // null for stock cursors
PLATFORM_API int StockCursorId(HCURSOR cursor);                 // 32512... or 0

// One window of the tree, as the automation and the dump see it.
struct WindowInfo {
  HWND handle = nullptr;
  HWND parent = nullptr;
  HWND owner = nullptr;
  int depth = 0;
  std::string className;
  int id = 0;
  std::string text;
  RECT rect{};  // screen coordinates
  bool visible = false;  // really visible: itself and every ancestor shown
  bool enabled = false;  // itself and every ancestor enabled
  std::string module;
};
// The tree, top-level windows from the top of the z-order, each followed by its
// children from the top (UI thread).
PLATFORM_API std::vector<WindowInfo> WindowTree();

// Idle: the UI thread waits in its message loop with nothing queued and no timer due,
// and no platform worker thread is running.
PLATFORM_API bool ProgramIdle();

// Input from outside the backends (the automation), queued like the player's.
PLATFORM_API void InjectMouseMove(int x, int y);
PLATFORM_API void InjectMouseButton(int x, int y, UINT vkButton, bool down);
PLATFORM_API void InjectKey(UINT vk, bool down);

// The last WinHelp request (file, command, data), for tests.
struct HelpRequest {
  std::string file;
  UINT command = 0;
  ULONG_PTR data = 0;
};
PLATFORM_API HelpRequest LastHelpRequest();

// The program's help viewer: WinHelp on the UI thread opens it with the request (except
// HELP_QUIT), inside the module that set it. Without one, WinHelp only records the request.
using HelpViewer = std::function<void(HWND owner, const HelpRequest& request)>;
PLATFORM_API void SetHelpViewer(HelpViewer viewer);

}  // namespace platform::ui
