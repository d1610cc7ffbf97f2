#pragma once
// Windows and the message queue, under the platform's names.
//
// One UI thread (the thread that loaded the library: the main thread) owns every
// window. Other threads may call PostMessage, PostThreadMessage, IsWindow,
// SendMessage, MessageBox, ShowWindow, SetWindowPos, SetCursor and PostQuitMessage;
// the last four are carried out by the UI thread. Everything else belongs to the UI
// thread and fails (returns 0) elsewhere.
#include "platform/Export.h"
#include "platform/base/Types.h"
#include "platform/ui/Messages.h"

// Classes and windows.
PLATFORM_API ATOM RegisterClass(const WNDCLASS* cls);
PLATFORM_API BOOL UnregisterClass(LPCSTR className, HINSTANCE instance);
PLATFORM_API BOOL GetClassInfo(HINSTANCE instance, LPCSTR className, WNDCLASS* out);
PLATFORM_API HWND CreateWindowEx(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x, int y,
                                 int width, int height, HWND parent, HMENU menuOrId, HINSTANCE instance, LPVOID param);
inline HWND CreateWindow(LPCSTR className, LPCSTR windowName, DWORD style, int x, int y, int width, int height,
                         HWND parent, HMENU menuOrId, HINSTANCE instance, LPVOID param) {
  return CreateWindowEx(0, className, windowName, style, x, y, width, height, parent, menuOrId, instance, param);
}
PLATFORM_API BOOL DestroyWindow(HWND hwnd);
PLATFORM_API BOOL IsWindow(HWND hwnd);
PLATFORM_API LRESULT DefWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
PLATFORM_API LRESULT CallWindowProc(WNDPROC proc, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
PLATFORM_API LONG_PTR GetWindowLongPtr(HWND hwnd, int index);
PLATFORM_API LONG_PTR SetWindowLongPtr(HWND hwnd, int index, LONG_PTR value);
inline LONG GetWindowLong(HWND hwnd, int index) { return LONG(GetWindowLongPtr(hwnd, index)); }
inline LONG SetWindowLong(HWND hwnd, int index, LONG value) { return LONG(SetWindowLongPtr(hwnd, index, value)); }
PLATFORM_API int GetClassName(HWND hwnd, LPSTR buffer, int size);

// The tree.
PLATFORM_API HWND GetParent(HWND hwnd);
PLATFORM_API HWND SetParent(HWND child, HWND newParent);
PLATFORM_API HWND GetWindow(HWND hwnd, UINT relation);
PLATFORM_API HWND GetTopWindow(HWND parent);
PLATFORM_API HWND GetDesktopWindow();
PLATFORM_API BOOL IsChild(HWND parent, HWND hwnd);  // any descendant
PLATFORM_API HWND GetDlgItem(HWND parent, int id);
PLATFORM_API int GetDlgCtrlID(HWND hwnd);
PLATFORM_API BOOL EnumChildWindows(HWND parent, WNDENUMPROC proc, LPARAM param);
PLATFORM_API BOOL EnumWindows(WNDENUMPROC proc, LPARAM param);
PLATFORM_API HWND WindowFromPoint(POINT screenPoint);
PLATFORM_API HWND ChildWindowFromPoint(HWND parent, POINT clientPoint);
PLATFORM_API HWND FindWindow(LPCSTR className, LPCSTR windowName);

// Text.
PLATFORM_API BOOL SetWindowText(HWND hwnd, LPCSTR text);
PLATFORM_API int GetWindowText(HWND hwnd, LPSTR buffer, int size);
PLATFORM_API int GetWindowTextLength(HWND hwnd);

// State and place.
PLATFORM_API BOOL ShowWindow(HWND hwnd, int command);
PLATFORM_API BOOL IsWindowVisible(HWND hwnd);  // this window and every ancestor shown
PLATFORM_API BOOL IsIconic(HWND hwnd);
PLATFORM_API BOOL IsZoomed(HWND hwnd);
PLATFORM_API BOOL OpenIcon(HWND hwnd);
PLATFORM_API BOOL CloseWindow(HWND hwnd);  // minimises, as the platform does
PLATFORM_API BOOL EnableWindow(HWND hwnd, BOOL enable);  // the previous state: TRUE if it was disabled
PLATFORM_API BOOL IsWindowEnabled(HWND hwnd);
PLATFORM_API BOOL MoveWindow(HWND hwnd, int x, int y, int width, int height, BOOL repaint);
PLATFORM_API BOOL SetWindowPos(HWND hwnd, HWND insertAfter, int x, int y, int cx, int cy, UINT flags);
PLATFORM_API BOOL BringWindowToTop(HWND hwnd);
PLATFORM_API BOOL GetWindowRect(HWND hwnd, LPRECT rect);  // screen coordinates
PLATFORM_API BOOL GetClientRect(HWND hwnd, LPRECT rect);  // (0, 0, width, height) of the client area
PLATFORM_API BOOL ClientToScreen(HWND hwnd, LPPOINT point);
PLATFORM_API BOOL ScreenToClient(HWND hwnd, LPPOINT point);
PLATFORM_API int MapWindowPoints(HWND from, HWND to, LPPOINT points, UINT count);
PLATFORM_API BOOL AdjustWindowRectEx(LPRECT rect, DWORD style, BOOL menu, DWORD exStyle);
inline BOOL AdjustWindowRect(LPRECT rect, DWORD style, BOOL menu) { return AdjustWindowRectEx(rect, style, menu, 0); }

// Messages.
PLATFORM_API LRESULT SendMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
PLATFORM_API BOOL PostMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
PLATFORM_API BOOL PostThreadMessage(DWORD threadId, UINT message, WPARAM wParam, LPARAM lParam);
PLATFORM_API void PostQuitMessage(int exitCode);
PLATFORM_API BOOL GetMessage(LPMSG msg, HWND hwnd, UINT filterMin, UINT filterMax);
PLATFORM_API BOOL PeekMessage(LPMSG msg, HWND hwnd, UINT filterMin, UINT filterMax, UINT remove);
PLATFORM_API BOOL TranslateMessage(const MSG* msg);
PLATFORM_API LRESULT DispatchMessage(const MSG* msg);
PLATFORM_API BOOL WaitMessage();
// Waits for a message (any kind: the wake mask is not looked at) or the time: only with no
// handles (count 0, else WAIT_FAILED). WAIT_OBJECT_0 when a message is there, WAIT_TIMEOUT.
PLATFORM_API DWORD MsgWaitForMultipleObjects(DWORD count, const HANDLE* handles, BOOL waitAll, DWORD milliseconds,
                                             DWORD wakeMask);
PLATFORM_API DWORD GetQueueStatus(UINT flags);
PLATFORM_API BOOL InSendMessage();
PLATFORM_API DWORD GetMessageTime();
PLATFORM_API DWORD GetMessagePos();
PLATFORM_API HACCEL CreateAcceleratorTable(const ACCEL* entries, int count);
PLATFORM_API BOOL DestroyAcceleratorTable(HACCEL table);
PLATFORM_API int TranslateAccelerator(HWND hwnd, HACCEL table, LPMSG msg);

// Timers. A period of 0 is clamped to USER_TIMER_MINIMUM.
PLATFORM_API UINT_PTR SetTimer(HWND hwnd, UINT_PTR id, UINT milliseconds, TIMERPROC proc);
PLATFORM_API BOOL KillTimer(HWND hwnd, UINT_PTR id);

// Mouse, keyboard, focus, activation.
PLATFORM_API HWND SetCapture(HWND hwnd);
PLATFORM_API BOOL ReleaseCapture();
PLATFORM_API HWND GetCapture();
PLATFORM_API HWND SetFocus(HWND hwnd);
PLATFORM_API HWND GetFocus();
PLATFORM_API HWND SetActiveWindow(HWND hwnd);
PLATFORM_API HWND GetActiveWindow();
PLATFORM_API BOOL SetForegroundWindow(HWND hwnd);
PLATFORM_API HWND GetForegroundWindow();
PLATFORM_API SHORT GetKeyState(int virtualKey);       // as of the last message taken from the queue
PLATFORM_API SHORT GetAsyncKeyState(int virtualKey);  // now
PLATFORM_API UINT GetDoubleClickTime();

// Cursors.
PLATFORM_API HCURSOR LoadCursor(HINSTANCE instance, LPCSTR name);
PLATFORM_API HCURSOR SetCursor(HCURSOR cursor);
PLATFORM_API HCURSOR GetCursor();
PLATFORM_API int ShowCursor(BOOL show);
PLATFORM_API BOOL GetCursorPos(LPPOINT point);
PLATFORM_API BOOL SetCursorPos(int x, int y);
PLATFORM_API BOOL DestroyCursor(HCURSOR cursor);

// Painting. (Device contexts of windows are in Paint.h.)
PLATFORM_API BOOL InvalidateRect(HWND hwnd, const RECT* rect, BOOL erase);
PLATFORM_API BOOL ValidateRect(HWND hwnd, const RECT* rect);
PLATFORM_API BOOL GetUpdateRect(HWND hwnd, LPRECT rect, BOOL erase);
PLATFORM_API BOOL UpdateWindow(HWND hwnd);
PLATFORM_API BOOL RedrawWindow(HWND hwnd, const RECT* rect, void* region, UINT flags);

// Metrics.
PLATFORM_API int GetSystemMetrics(int index);

// Help requests: there is no help viewer; the request is kept (platform::ui::LastHelpRequest)
// and succeeds.
#define HELP_CONTEXT 0x0001
#define HELP_QUIT 0x0002
#define HELP_INDEX 0x0003
#define HELP_CONTENTS 0x0003
#define HELP_FINDER 0x000B
PLATFORM_API BOOL WinHelp(HWND hwnd, LPCSTR file, UINT command, ULONG_PTR data);

// A plain message box: modal to the UI thread. Called on a worker thread, the UI thread
// shows it while the worker waits; it fails (returns 0) at once when the UI thread cannot
// (it is blocked waiting, for example to join this worker).
PLATFORM_API int MessageBox(HWND owner, LPCSTR text, LPCSTR caption, UINT type);
