// The UI thread's wait, the screen's events and the window-tree snapshot.
#include <algorithm>

#include "platform/screen/Screen.h"
#include "platform/ui/App.h"
#include "platform/ui/Core.h"
#include "platform/ui/Ui.h"
#include "platform/ui/Window.h"

namespace platform::ui::detail {

namespace {

// Visible and larger than a pixel (the multimedia window is a pixel and shows nothing).
bool ShowsSomething(const Window* t) {
  return !t->destroyed && (t->style & WS_VISIBLE) && t->rect.right - t->rect.left > 1 && t->rect.bottom - t->rect.top > 1;
}

HWND MainWindow() {
  State& s = S();
  // The framework's main window comes first, then the recorded one, then a search among windows
  // without an owner. Each handle is checked, as it may have been destroyed.
  if (CWnd* main = AfxGetMainWnd(); main && Get(main->m_hWnd)) return main->m_hWnd;
  if (Get(s.mainWindow)) return s.mainWindow;
  // The lowest window stands for the program; a visible one before a hidden one.
  HWND hidden = nullptr;
  for (auto& t : s.topLevel)
    if (!t->destroyed && !t->owner) {
      if (ShowsSomething(t.get())) return t->handle;
      if (!hidden) hidden = t->handle;
    }
  return hidden;
}

// Turns screen events into queued input or posted messages, so window procedures do not run from
// inside the backend's callbacks.
struct Sink : platform::screen::InputSink {
  void MouseMove(int x, int y) override { platform::ui::InjectMouseMove(x, y); }
  void MouseButton(int x, int y, UINT vk, bool down) override { platform::ui::InjectMouseButton(x, y, vk, down); }
  void Wheel(int x, int y, int delta) override {
    InputEvent e;
    e.kind = InputKind::Wheel;
    e.pt = POINT{x, y};
    e.wheel = delta;
    PostInput(e);
  }
  // The last argument is ignored: PostInput detects repeats itself.
  void Key(UINT vk, bool down, bool) override { platform::ui::InjectKey(vk, down); }
  // Closing is a request the main window may refuse. Without a window there is nobody to ask, so
  // the loop is told to quit.
  void Close() override {
    HWND main = MainWindow();
    if (main) PostMessage(main, WM_SYSCOMMAND, SC_CLOSE, 0);
    else PostQuitMessage(0);
  }
  // Only a change counts: a window manager also reports a restore when the window is first shown.
  void Minimise(bool minimised) override {
    HWND main = MainWindow();
    if (main && (IsIconic(main) != FALSE) != minimised)
      PostMessage(main, WM_SYSCOMMAND, minimised ? SC_MINIMIZE : SC_RESTORE, 0);
  }
  void DisplayChanged() override {
    // wParam is the colour depth in bits and lParam the size: 1920 by 1080 gives 0x04380780.
    SIZE d = platform::screen::DesktopSize();
    for (auto& t : S().topLevel)
      if (!t->destroyed) PostMessage(t->handle, WM_DISPLAYCHANGE, 32, MAKELPARAM(WORD(d.cx), WORD(d.cy)));
  }
};

}  // namespace

// The desktop counts as minimised when some window shows something but none is really visible. The
// title comes from the main window if it is among those shown, otherwise from the first one found.
platform::screen::DesktopState ScreenState() {
  State& s = S();
  platform::screen::DesktopState state;
  bool open = false;
  const Window* titled = nullptr;
  const Window* main = Get(MainWindow());
  for (auto& t : s.topLevel) {
    if (!ShowsSomething(t.get())) continue;
    state.shown = true;
    open = open || ReallyVisible(t.get());
    if (!titled || t.get() == main) titled = t.get();
  }
  state.minimised = state.shown && !open;
  if (titled) state.title = titled->text;
  return state;
}

platform::screen::InputSink& ScreenSink() {
  static Sink* sink = new Sink;
  return *sink;
}

void PumpScreen() {
  if (!OnUiThread()) return;
  State& s = S();
  DWORD now = Now();
  // One pump per clock tick at most, which keeps polling through GetCursorPos or GetAsyncKeyState
  // cheap. The time is stored before pumping, so a nested call in the same tick returns at once.
  if (now == s.lastPump) return;
  s.lastPump = now;
  platform::screen::CurrentBackend().Pump(ScreenSink());
}

void WaitForWork(DWORD timeoutMs, bool idle) {
  State& s = S();
  // Both run before the lock is taken, because pumping leads to PostInput, which locks the same
  // mutex.
  PumpScreen();
  PresentIfDue(true);
  std::unique_lock lock(s.mutex);
  s.blocked = false;
  auto ready = [&s] {
    return s.wakeRequested || !s.posted.empty() || !s.sent.empty() || !s.input.empty() || s.quitPosted;
  };
  // Work that came in before the lock is seen here, so its wake is not lost. A timeout of 0 just
  // pumps and presents.
  if (!ready() && timeoutMs != 0) {
    s.uiWaiting = true;
    if (idle) SetIdle(true);
    platform::screen::CurrentBackend().Wait(lock, s.wake, timeoutMs, ready, ScreenSink());
    if (idle) SetIdle(false);
    s.uiWaiting = false;
  }
  // Cleared under the lock on every path; a request made after this makes the next wait return at
  // once.
  s.wakeRequested = false;
}

namespace {

// Lists a window before its children, each child one level deeper, going from the last child to
// the first and leaving out destroyed ones.
void AddTree(std::vector<platform::ui::WindowInfo>& out, Window* w, int depth) {
  platform::ui::WindowInfo info;
  info.handle = w->handle;
  info.parent = w->parent ? w->parent->handle : nullptr;
  info.owner = w->owner ? w->owner->handle : nullptr;
  info.depth = depth;
  info.className = w->className;
  info.id = int(w->id);
  info.text = w->text;
  POINT o = WindowOrigin(w);
  // Keeps the size and moves it to the window's origin: rect 10,10,110,60 with origin 210,160
  // gives 210,160,310,210.
  info.rect = RECT{o.x, o.y, o.x + (w->rect.right - w->rect.left), o.y + (w->rect.bottom - w->rect.top)};
  info.visible = ReallyVisible(w);
  info.enabled = ReallyEnabled(w);
  info.module = ModuleName(w->module);
  out.push_back(std::move(info));
  for (auto it = w->children.rbegin(); it != w->children.rend(); ++it)
    if (!(*it)->destroyed) AddTree(out, it->get(), depth + 1);
}

}  // namespace

}  // namespace platform::ui::detail

namespace platform::ui {

std::vector<WindowInfo> WindowTree() {
  std::vector<WindowInfo> out;
  // The tree is read without a lock, so other threads get an empty list.
  if (!detail::OnUiThread()) return out;
  auto& tops = detail::S().topLevel;
  for (auto it = tops.rbegin(); it != tops.rend(); ++it)
    if (!(*it)->destroyed) detail::AddTree(out, it->get(), 0);
  return out;
}

}  // namespace platform::ui
