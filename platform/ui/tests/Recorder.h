#pragma once
// A window class that records what it receives, and a hand-driven clock.
#include <atomic>
#include <string>
#include <vector>

#include "platform/base/Time.h"
#include "platform/ui/Window.h"

namespace uitest {

struct Received {
  HWND hwnd;
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
};

inline std::vector<Received>& Log() {
  static std::vector<Received> log;
  return log;
}

// Messages worth looking at in tests (not the bookkeeping of creation and activation).
inline bool Interesting(UINT m) {
  return m == WM_TIMER || m == WM_PAINT || m >= WM_USER || (m >= WM_MOUSEFIRST && m <= WM_MOUSELAST) ||
         (m >= WM_KEYFIRST && m <= WM_KEYLAST) || m == WM_COMMAND || m == WM_CAPTURECHANGED || m == WM_CANCELMODE ||
         m == WM_ENTERIDLE || m == WM_DISPLAYCHANGE;
}

inline LRESULT RecordingProc(HWND h, UINT m, WPARAM w, LPARAM l) {
  if (Interesting(m)) Log().push_back({h, m, w, l});
  if (m == WM_USER + 100) return LRESULT(w * 2 + 1);  // the answer cross-thread sends check
  return DefWindowProc(h, m, w, l);
}

inline void RegisterRecorder(UINT style = 0) {
  WNDCLASS wc;
  wc.style = style;
  wc.lpfnWndProc = RecordingProc;
  wc.lpszClassName = "Recorder";
  RegisterClass(&wc);
}

inline HWND TopWindow(int x, int y, int w, int h, DWORD style = WS_POPUP | WS_VISIBLE) {
  return CreateWindowEx(0, "Recorder", "top", style, x, y, w, h, nullptr, nullptr, nullptr, nullptr);
}

inline HWND ChildWindow(HWND parent, int id, int x, int y, int w, int h, DWORD style = WS_CHILD | WS_VISIBLE) {
  return CreateWindowEx(0, "Recorder", "child", style, x, y, w, h, parent,
                        reinterpret_cast<HMENU>(std::uintptr_t(id)), nullptr, nullptr);
}

// Removes and dispatches what is waiting now; returns the messages taken.
inline std::vector<UINT> Drain(HWND filter = nullptr) {
  std::vector<UINT> out;
  MSG m;
  while (PeekMessage(&m, filter, 0, 0, PM_REMOVE)) {
    out.push_back(m.message);
    DispatchMessage(&m);
  }
  return out;
}

// The tick by hand.
inline std::atomic<DWORD>& ManualTick() {
  static std::atomic<DWORD> tick{100000};
  return tick;
}
inline void UseManualClock() {
  platform::base::SetTickSource([] { return ManualTick().load(); });
}
inline void Advance(DWORD ms) { ManualTick() += ms; }

}  // namespace uitest
