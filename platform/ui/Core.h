#pragma once
// Internal: the window manager's state, shared by the files of platform/ui.
//
// Locking: `State::mutex` (the queue lock) guards the handle table, the posted, sent and
// input queues, the quit flag and the wake flags; it is the only state other threads
// touch. Everything else (the window tree, timers, focus, capture, painting) is the UI
// thread's alone and is never touched elsewhere.
#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/base/Types.h"
#include "platform/gfx/Bitmap.h"
#include "platform/ui/Messages.h"

class CWnd;
typedef struct HDC__* HDC;
namespace platform::screen {
struct InputSink;
struct DesktopState;
}

namespace platform::ui::detail {

struct WindowClass {
  std::string name;
  UINT style = 0;
  WNDPROC proc = nullptr;
  HCURSOR cursor = nullptr;
  HBRUSH background = nullptr;
  int windowExtra = 0;
};

struct Window {
  HWND handle = nullptr;
  std::string className;
  UINT classStyle = 0;
  WNDPROC proc = nullptr;
  HCURSOR classCursor = nullptr;
  HBRUSH background = nullptr;
  DWORD style = 0;
  DWORD exStyle = 0;
  LONG_PTR id = 0;
  LONG_PTR userData = 0;
  std::vector<LONG_PTR> extra;  // the class's window bytes, as pointer-sized slots
  std::string text;
  RECT rect{};  // window rectangle: in the parent's client coordinates, or the screen's
  Window* parent = nullptr;
  Window* owner = nullptr;
  std::vector<std::shared_ptr<Window>> children;  // z-order: last is on top
  HINSTANCE instance = nullptr;
  void* module = nullptr;  // the module that created it (see SetModuleHooks)

  CWnd* object = nullptr;                // the class-library object attached, if any
  std::unique_ptr<CWnd> temporaryObject;  // made by CWnd::FromHandle for plain windows

  RECT update{};  // client coordinates; empty when nothing to paint
  bool erase = false;
  bool inPaint = false;
  bool frameDirty = true;  // the non-client frame needs drawing

  bool created = false;
  bool destroying = false;
  bool destroyed = false;
  int depth = 0;  // window procedures of this window on the stack
  bool postNcDestroyPending = false;

  bool minimized = false;
  bool hiddenWithOwner = false;  // shown when an owner was minimised: hidden until it is restored
  bool topmost = false;
  gfx::BitmapPtr surface;  // top-level windows only
};
using WindowPtr = std::shared_ptr<Window>;

struct SentItem {
  HWND hwnd = nullptr;
  UINT message = 0;
  WPARAM wParam = 0;
  LPARAM lParam = 0;
  std::function<LRESULT()> task;  // work handed to the UI thread instead of a message
  void* module = nullptr;
  LRESULT result = 0;
  bool done = false;
  bool failed = false;
  bool fromPlatformThread = false;  // its sender is a platform thread, waiting for it
};

enum class InputKind { Move, Button, Key, Wheel };

struct InputEvent {
  InputKind kind = InputKind::Move;
  POINT pt{};          // screen coordinates (mouse)
  UINT button = 0;     // VK_LBUTTON, VK_RBUTTON, VK_MBUTTON
  bool down = false;   // button or key went down
  UINT vk = 0;
  int repeat = 1;
  bool wasDown = false;  // key already down before (auto-repeat)
  int wheel = 0;
  DWORD time = 0;
  std::uint64_t seq = 0;
};

struct Timer {
  HWND hwnd = nullptr;
  UINT_PTR id = 0;
  UINT period = 0;
  DWORD due = 0;
  TIMERPROC proc = nullptr;
  bool dead = false;
};

struct State {
  std::mutex mutex;
  std::condition_variable wake;       // the UI thread waits here (headless)
  std::condition_variable sentDone;   // senders wait here
  std::thread::id uiThread;
  DWORD uiThreadId = 0;

  // Guarded by mutex.
  struct Slot {
    std::uint32_t generation = 1;
    WindowPtr window;
  };
  std::vector<Slot> slots;
  std::deque<std::uint32_t> freeSlots;
  std::deque<MSG> posted;
  std::deque<std::shared_ptr<SentItem>> sent;
  std::deque<InputEvent> input;
  bool quitPosted = false;
  int quitCode = 0;
  bool uiWaiting = false;   // the UI thread is in its message wait
  bool wakeRequested = false;
  bool uiExited = false;    // the UI thread has left for good (process end)
  DWORD blockedUntil = 0;   // the UI thread is blocked without pumping until then
  bool blocked = false;
  DWORD joining = 0;        // the platform thread the UI thread is waiting to end, if any
  POINT livePos{};          // where the mouse is now
  std::uint64_t inputSeq = 0;
  HWND mainWindow = nullptr;  // the program's main window (CWinApp), for the screen's close request

  // The UI thread's own.
  std::map<std::string, WindowClass> classes;  // key: lower-case name
  std::vector<WindowPtr> topLevel;             // z-order: last is on top
  std::vector<Timer> timers;
  UINT_PTR nextTimerId = 0x7FFF0000;
  HWND capture = nullptr;
  HWND focus = nullptr;
  HWND active = nullptr;
  BYTE keyState[256] = {};   // bit 7 down, bit 0 toggled; as of the last message taken
  std::atomic<BYTE> asyncKeys[256] = {};
  POINT cursorPos{};
  std::atomic<HCURSOR> cursor{nullptr};
  int cursorShowCount = 0;
  int sendDepth = 0;  // sent messages from other threads being handled
  std::atomic<int> platformSendersServed{0};  // of those, sent by platform threads
  MSG lastMessage{};
  // Double clicks.
  HWND lastClickWindow = nullptr;
  UINT lastClickButton = 0;
  DWORD lastClickTime = 0;
  POINT lastClickPt{};
  bool lastWasDouble = false;
  HWND lastMoveWindow = nullptr;
  POINT lastMovePt{-100000, -100000};
  // Modal loops running (for WM_CANCELMODE and the automation's idle test).
  int modalDepth = 0;
  DWORD lastPresent = 0;
  DWORD lastPump = 0;
};

State& S();

bool OnUiThread();
// The UI thread is in its blocking wait with nothing to do (the automation's idle test).
bool UiIdle();

// Handles (queue lock taken inside).
HWND NewHandle(const WindowPtr& window);
void FreeHandle(HWND hwnd);
WindowPtr FindLocked(HWND hwnd);  // queue lock held
WindowPtr Find(HWND hwnd);      // any thread; null for dead handles
Window* Get(HWND hwnd);         // UI thread: the live window or null
inline Window* Get(const WindowPtr& w) { return w.get(); }

// Tree helpers (UI thread).
bool IsTopLevel(const Window* w);
Window* TopLevelOf(Window* w);
bool IsDescendant(const Window* ancestor, const Window* w);  // w == ancestor counts
bool ReallyVisible(const Window* w);
bool ReallyEnabled(const Window* w);
RECT ClientInset(const Window* w);       // left, top, right, bottom frame widths
RECT ClientRectInWindow(const Window* w);  // client area in window coordinates
POINT WindowOrigin(const Window* w);     // window's top-left in screen coordinates
POINT ClientOrigin(const Window* w);     // client's top-left in screen coordinates
POINT SurfaceOffset(const Window* w);    // window's top-left in its top-level surface
std::vector<WindowPtr>& SiblingsOf(Window* w);
WindowPtr SharedOf(Window* w);
Window* HitTest(POINT screen, bool skipDisabled);  // deepest visible window under the point

// Calling window procedures: the one place that does it.
LRESULT Call(Window* w, UINT message, WPARAM wParam, LPARAM lParam);

void SchedulePostNcDestroy(Window* w);
HWND CreateWindowFor(CWnd* object, DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x, int y,
                     int width, int height, HWND parent, HMENU menuOrId, HINSTANCE instance, LPVOID param);
void PlaceOnTop(Window* w);

// Queue (queue lock taken inside unless named Locked).
void WakeLocked();
void Wake();
void PurgeWindow(HWND hwnd);  // retires the handle and drops what was queued for it
void PostInput(const InputEvent& e);  // any thread
bool RunOnUi(std::function<LRESULT()> task, LRESULT* result, bool failFast = true);
void ProcessSent();  // UI thread: handles the sent messages and tasks waiting

// Painting (Paint.cpp).
void InvalidateWindow(Window* w, const RECT* clientRect, bool erase, bool children);
void InvalidateExposed(Window* parentOrNull, const RECT& screenRect);
Window* FindPaintWindow(Window* filter);
void PaintNow(Window* w, bool children);
void EnsureSurface(Window* top);
std::vector<RECT> VisibleClip(const Window* w, bool clientOnly, bool clipChildren);
void NoteWindowChanged(Window* top, const RECT* oldScreenRect);

LRESULT DefaultErase(HWND hwnd, HDC hdc);

// Input (Input.cpp).
bool TakeInput(MSG* out, Window* filter, UINT lo, UINT hi, bool remove);
void ReleaseCaptureOf(Window* w);
void FocusLost(Window* dying);

// Timers (Queue.cpp).
void KillTimersOf(HWND hwnd);
bool NextTimerDue(DWORD* due);

// Modal loops (Wnd.cpp).
void CancelModes();  // WM_CANCELMODE to the capture and focus, and capture released

// The presenter (platform/screen). Called by the UI thread.
platform::screen::InputSink& ScreenSink();
// What the screen's window is to show: whether any top-level window is visible, whether all
// of those are minimised, and the program's title.
platform::screen::DesktopState ScreenState();
void PresentIfDue(bool force);
void PumpScreen();
void WaitForWork(DWORD timeoutMs, bool idle = true);  // blocks until woken or the time passes
void SetIdle(bool idle);
DWORD Now();  // the tick, without the presenting hook

// Module hooks.
void* CurrentModule();
std::string ModuleName(void* module);
void SwitchModule(void* module);

std::string Lower(std::string_view s);

}  // namespace platform::ui::detail
