// Mouse and keyboard input: queued as it arrives, routed to a window when it is taken
// from the queue; capture, focus, activation, key state and cursors.
#include <algorithm>
#include <cstdlib>
#include <map>

#include "platform/screen/Screen.h"
#include "platform/ui/Core.h"
#include "platform/ui/Ui.h"
#include "platform/ui/Window.h"

namespace platform::ui::detail {

// Input enters through PostInput, which stamps, merges and queues it under the state mutex.
// TakeInput later works through a copy of the queue: Route picks a window and builds the message,
// and Consume applies the side effects once the event is really removed. Two key tables follow
// from this: asyncKeys changes on arrival, keyState when the event is taken. Capture, focus and
// active window are kept as handles and looked up again after messages are sent, because a handler
// may destroy windows or change that state.
void PostInput(const InputEvent& event) {
  State& s = S();
  std::lock_guard lock(s.mutex);
  InputEvent e = event;
  e.time = Now();
  if (e.kind != InputKind::Key) s.livePos = e.pt;
  if (e.kind == InputKind::Button) s.asyncKeys[e.button & 0xFF].store(e.down ? 0x80 : 0);
  if (e.kind == InputKind::Key) {
    BYTE prior = s.asyncKeys[e.vk & 0xFF].load();
    // Read from the table before the store below; afterwards a first press would look like a
    // repeat. A release gets false.
    e.wasDown = e.down && (prior & 0x80);
    s.asyncKeys[e.vk & 0xFF].store(e.down ? 0x80 : 0);
  }
  if (!s.input.empty()) {
    // Just the newest entry is a candidate for merging, so a click between two moves keeps them
    // apart and in order. A merged event leaves the older entry with its seq and place.
    InputEvent& last = s.input.back();
    // Moves are merged: only where the mouse is now matters.
    if (e.kind == InputKind::Move && last.kind == InputKind::Move) {
      last.pt = e.pt;
      last.time = e.time;
      WakeLocked();
      return;
    }
    // Auto-repeats waiting in the queue add up in one message's repeat count.
    if (e.kind == InputKind::Key && e.down && e.wasDown && last.kind == InputKind::Key && last.down &&
        last.wasDown && last.vk == e.vk) {
      // While a key is held, the first press has wasDown false and stays a message of its own. The
      // second starts a new entry, and the third and later ones are added to that.
      last.repeat += 1;
      WakeLocked();
      return;
    }
  }
  // Unique number under the lock; TakeInput works on a copy and finds the real entry again by it.
  e.seq = ++s.inputSeq;
  s.input.push_back(e);
  WakeLocked();
}

namespace {

// Both bounds are inclusive, and 0 with 0 lets every message through.
bool InRange(UINT message, UINT lo, UINT hi) { return (lo == 0 && hi == 0) || (message >= lo && message <= hi); }

// Route runs before Consume, so keyState does not yet show the button this event is about; its
// state comes from down instead. On a left release keyState still holds 0x80, yet MK_LBUTTON is
// left out. An extraButton of 0 overrides nothing.
WPARAM MouseFlags(const State& s, UINT extraButton, bool down) {
  auto held = [&](UINT vk) {
    if (vk == extraButton) return down;
    return (s.keyState[vk] & 0x80) != 0;
  };
  WPARAM f = 0;
  if (held(VK_LBUTTON)) f |= MK_LBUTTON;
  if (held(VK_RBUTTON)) f |= MK_RBUTTON;
  if (held(VK_MBUTTON)) f |= MK_MBUTTON;
  if (s.keyState[VK_SHIFT] & 0x80) f |= MK_SHIFT;
  if (s.keyState[VK_CONTROL] & 0x80) f |= MK_CONTROL;
  return f;
}

// What Route decided, handed on to Consume: captured suppresses the cursor message, and
// doubleClick decides how the click is remembered.
struct Routed {
  Window* target = nullptr;
  MSG msg{};
  bool doubleClick = false;
  bool captured = false;
};

// A double click takes precedence over down. Codes other than right and middle are reported as the
// left button.
UINT ButtonMessage(UINT button, bool down, bool dbl) {
  switch (button) {
    case VK_RBUTTON: return dbl ? WM_RBUTTONDBLCLK : (down ? WM_RBUTTONDOWN : WM_RBUTTONUP);
    case VK_MBUTTON: return dbl ? WM_MBUTTONDBLCLK : (down ? WM_MBUTTONDOWN : WM_MBUTTONUP);
    default: return dbl ? WM_LBUTTONDBLCLK : (down ? WM_LBUTTONDOWN : WM_LBUTTONUP);
  }
}

// Which window gets the event and as what message; false when nobody may have it
// (a disabled window, or nothing under the mouse).
bool Route(const InputEvent& e, Routed* r) {
  State& s = S();
  r->msg.time = e.time;
  // A key event has no position of its own, so it gets that of the last mouse event taken from the
  // queue.
  r->msg.pt = e.kind == InputKind::Key ? s.cursorPos : e.pt;
  if (e.kind == InputKind::Key) {
    // Keys go to the focus window, or to the active one when the focus is missing or disabled.
    // With neither usable the key is dropped by TakeInput.
    Window* t = Get(s.focus);
    if (t && !ReallyEnabled(t)) t = nullptr;
    if (!t) {
      t = Get(s.active);
      if (t && !ReallyEnabled(t)) t = nullptr;
    }
    if (!t) return false;
    r->target = t;
    bool alt = (s.keyState[VK_MENU] & 0x80) && e.vk != VK_MENU;
    // Alt makes a system key unless Ctrl is held too, so Ctrl+Alt combinations arrive as ordinary
    // keys. F10 is a system key by itself.
    bool sys = (alt && !(s.keyState[VK_CONTROL] & 0x80)) || e.vk == VK_F10;
    r->msg.message = e.down ? (sys ? WM_SYSKEYDOWN : WM_KEYDOWN) : (sys ? WM_SYSKEYUP : WM_KEYUP);
    r->msg.wParam = e.vk;
    // The low 16 bits hold the repeat count, capped so it cannot spill into the flags: bit 29 Alt,
    // bit 30 was down before, bit 31 release. A held key with repeat 3 gives 0x40000003; a release
    // with repeat 1 gives 0xC0000001.
    DWORD l = DWORD(std::min(e.repeat, 0xFFFF));
    if (alt) l |= 1u << 29;
    if (e.wasDown || !e.down) l |= 1u << 30;
    if (!e.down) l |= 1u << 31;
    r->msg.lParam = LPARAM(l);
    r->msg.hwnd = t->handle;
    return true;
  }
  // The capture window gets the mouse wherever it is, without a hit test or a check that it is
  // enabled.
  Window* t = Get(s.capture);
  if (t) {
    r->captured = true;
  } else {
    t = HitTest(e.pt, true);
    if (!t || !ReallyEnabled(t)) return false;
  }
  r->target = t;
  POINT c = ClientOrigin(t);
  int x = e.pt.x - c.x;
  int y = e.pt.y - c.y;
  r->msg.hwnd = t->handle;
  if (e.kind == InputKind::Move) {
    r->msg.message = WM_MOUSEMOVE;
    r->msg.wParam = MouseFlags(s, 0, false);
  } else if (e.kind == InputKind::Wheel) {
    Window* f = Get(s.focus);
    // The wheel goes to the focus window when that is enabled, otherwise it stays with the window
    // found above. Its lParam keeps screen coordinates, unlike the other mouse messages.
    if (f && ReallyEnabled(f)) r->target = f, r->msg.hwnd = f->handle;
    r->msg.message = WM_MOUSEWHEEL;
    // The signed delta sits in the high word: -120 becomes 0xFF88.
    r->msg.wParam = MAKEWPARAM(WORD(MouseFlags(s, 0, false)), WORD(SHORT(e.wheel)));
    r->msg.lParam = MAKELPARAM(WORD(SHORT(e.pt.x)), WORD(SHORT(e.pt.y)));
    return true;
  } else {
    bool dbl = false;
    // lastWasDouble stops a third quick press from being a double click again. Presses at 0, 200
    // and 400 ms on one spot give down, double click, down; a fourth at 600 ms would be a double
    // click with the third.
    if (e.down && (t->classStyle & CS_DBLCLKS) && !s.lastWasDouble && s.lastClickWindow == t->handle &&
        s.lastClickButton == e.button && e.time - s.lastClickTime <= GetDoubleClickTime() &&
        std::abs(e.pt.x - s.lastClickPt.x) <= GetSystemMetrics(SM_CXDOUBLECLK) / 2 &&
        std::abs(e.pt.y - s.lastClickPt.y) <= GetSystemMetrics(SM_CYDOUBLECLK) / 2)
      dbl = true;
    r->doubleClick = dbl;
    r->msg.message = ButtonMessage(e.button, e.down, dbl);
    r->msg.wParam = MouseFlags(s, e.button, e.down);
  }
  // Under capture the mouse may be left of or above the client area; going through SHORT keeps the
  // sign, so -5 is stored as 0xFFFB and reads back as -5.
  r->msg.lParam = MAKELPARAM(WORD(SHORT(x)), WORD(SHORT(y)));
  return true;
}

// What taking the message does: key state, double-click tracking, activation, cursor.
// False when the message is eaten (mouse activation said so).
bool Consume(const InputEvent& e, Routed& r) {
  State& s = S();
  // cursorPos follows the messages taken, while livePos has already moved on arrival.
  if (e.kind != InputKind::Key) s.cursorPos = e.pt;
  if (e.kind == InputKind::Key) {
    BYTE& k = s.keyState[e.vk & 0xFF];
    if (e.down) {
      // The low bit toggles on the change from up to down, so auto-repeat leaves it alone. Two
      // full presses from 0x00 give 0x81, 0x01, 0x80, 0x00.
      if (!(k & 0x80)) k ^= 0x01;
      k |= 0x80;
    } else {
      k &= BYTE(~0x80);
    }
    return true;
  }
  if (e.kind == InputKind::Button) {
    // Set before any message is sent, so handlers run below already see the button as down.
    BYTE& k = s.keyState[e.button & 0xFF];
    if (e.down) {
      if (!(k & 0x80)) k ^= 0x01;
      k |= 0x80;
      if (r.doubleClick) {
        s.lastWasDouble = true;
      } else {
        s.lastWasDouble = false;
        s.lastClickWindow = r.target->handle;
        s.lastClickButton = e.button;
        s.lastClickTime = e.time;
        s.lastClickPt = e.pt;
      }
    } else {
      k &= BYTE(~0x80);
    }
  }
  // Keep the handle, not the pointer: each SendMessage below may destroy the window and leave
  // r.target dangling.
  HWND h = r.target->handle;
  if (!r.captured) {
    SendMessage(h, WM_SETCURSOR, reinterpret_cast<WPARAM>(h), MAKELPARAM(HTCLIENT, WORD(r.msg.message)));
    if (!IsWindow(h)) return false;
  }
  if (e.kind == InputKind::Button && e.down) {
    Window* w = Get(h);
    Window* top = w ? TopLevelOf(w) : nullptr;
    if (top && top->handle != s.active) {
      // Asked when the click lands in a top-level window that is not active. Activating and eating
      // are separate answers: MA_ACTIVATEANDEAT activates and drops the click, MA_NOACTIVATE
      // delivers it without activating.
      LRESULT ma = SendMessage(h, WM_MOUSEACTIVATE, reinterpret_cast<WPARAM>(top->handle),
                               MAKELPARAM(HTCLIENT, WORD(r.msg.message)));
      if (ma != MA_NOACTIVATE && ma != MA_NOACTIVATEANDEAT) SetActiveWindow(top->handle);
      if (ma == MA_ACTIVATEANDEAT || ma == MA_NOACTIVATEANDEAT) return false;
    }
    // The activation handlers may have destroyed the target; then there is nobody left to deliver
    // to.
    if (!IsWindow(h)) return false;
  }
  return true;
}

}  // namespace

// Gives the first queued event that suits the filters, or false. Events are routed against the
// current state, not that of their arrival. The mutex is not held while Consume sends messages, so
// their handlers can queue or take input themselves; what arrives meanwhile is left for a later
// call.
bool TakeInput(MSG* out, Window* filter, UINT lo, UINT hi, bool remove) {
  State& s = S();
  std::vector<InputEvent> pending;
  {
    std::lock_guard lock(s.mutex);
    if (s.input.empty()) return false;
    pending.assign(s.input.begin(), s.input.end());
  }
  auto drop = [&](std::uint64_t seq) {
    std::lock_guard lock(s.mutex);
    auto it = std::find_if(s.input.begin(), s.input.end(), [&](const InputEvent& x) { return x.seq == seq; });
    if (it != s.input.end()) s.input.erase(it);
  };
  for (const InputEvent& e : pending) {
    Routed r;
    if (!Route(e, &r)) {
      // Nobody may have it: gone, as the platform drops input to disabled windows.
      if (e.kind == InputKind::Key) {
        // The state is still recorded, or a key released over a disabled window would stay down in
        // keyState. The toggle bit is left as it was.
        BYTE& k = s.keyState[e.vk & 0xFF];
        k = e.down ? BYTE(k | 0x80) : BYTE(k & ~0x80);
      } else if (e.kind == InputKind::Button) {
        BYTE& k = s.keyState[e.button & 0xFF];
        k = e.down ? BYTE(k | 0x80) : BYTE(k & ~0x80);
      }
      if (e.kind != InputKind::Key) s.cursorPos = e.pt;
      drop(e.seq);
      continue;
    }
    // Events outside the range or the filter window stay queued in their order, for a call with
    // other filters.
    if (!InRange(r.msg.message, lo, hi)) continue;
    if (filter && !IsDescendant(filter, r.target)) continue;
    // A peek leaves queue and key state untouched, so the next call routes the same event afresh.
    if (!remove) {
      *out = r.msg;
      return true;
    }
    // Removed before Consume, because a handler it calls may run a message loop of its own and
    // would take the same event again.
    drop(e.seq);
    if (!Consume(e, r)) continue;
    *out = r.msg;
    return true;
  }
  return false;
}

// Capture held outside the tree of w is left alone.
void ReleaseCaptureOf(Window* w) {
  Window* c = Get(S().capture);
  if (c && IsDescendant(w, c)) ReleaseCapture();
}

void FocusLost(Window* dying) {
  State& s = S();
  Window* f = Get(s.focus);
  if (f && IsDescendant(dying, f)) {
    HWND old = s.focus;
    // Cleared before the message, so the handler sees no focus and cannot find the dying window
    // through GetFocus.
    s.focus = nullptr;
    SendMessage(old, WM_KILLFOCUS, 0, 0);
  }
}

}  // namespace platform::ui::detail

using namespace platform::ui::detail;

// ---- Capture ----

HWND SetCapture(HWND hwnd) {
  if (!OnUiThread()) return nullptr;
  State& s = S();
  if (!Get(hwnd)) return nullptr;
  HWND old = s.capture;
  if (old == hwnd) return old;
  s.capture = hwnd;
  // The new capture is already stored, so GetCapture in the handler gives the new window. The old
  // one may be destroyed by this message, hence the second lookup for the result.
  if (Get(old)) SendMessage(old, WM_CAPTURECHANGED, 0, reinterpret_cast<LPARAM>(hwnd));
  return Get(old) ? old : nullptr;
}

// Succeeds even when nothing was captured. The loser is told synchronously, before this returns,
// so callers must put their own state in order first.
BOOL ReleaseCapture() {
  if (!OnUiThread()) return FALSE;
  State& s = S();
  HWND old = s.capture;
  s.capture = nullptr;
  if (old && Get(old)) SendMessage(old, WM_CAPTURECHANGED, 0, 0);
  return TRUE;
}

HWND GetCapture() {
  if (!OnUiThread()) return nullptr;
  return Get(S().capture) ? S().capture : nullptr;
}

// ---- Focus and activation ----

HWND SetFocus(HWND hwnd) {
  if (!OnUiThread()) return nullptr;
  State& s = S();
  HWND old = Get(s.focus) ? s.focus : nullptr;
  if (hwnd && !Get(hwnd)) return nullptr;
  if (hwnd == old) return old;
  if (hwnd) {
    Window* top = TopLevelOf(Get(hwnd));
    // Activation comes first. Its handlers may destroy hwnd or move the focus, so both are looked
    // up again before going on.
    if (top && top->handle != s.active) SetActiveWindow(top->handle);
    if (!Get(hwnd)) return nullptr;
    old = Get(s.focus) ? s.focus : nullptr;
    if (hwnd == old) return old;
  }
  s.focus = hwnd;
  if (old) SendMessage(old, WM_KILLFOCUS, reinterpret_cast<WPARAM>(hwnd), 0);
  // Skipped when the handler of WM_KILLFOCUS moved the focus elsewhere or destroyed the window.
  if (hwnd && s.focus == hwnd && Get(hwnd)) SendMessage(hwnd, WM_SETFOCUS, reinterpret_cast<WPARAM>(old), 0);
  return old;
}

HWND GetFocus() {
  if (!OnUiThread()) return nullptr;
  return Get(S().focus) ? S().focus : nullptr;
}

// A child stands for its top-level window, and null leaves nothing active. The result is the
// window that was active before, or null.
HWND SetActiveWindow(HWND hwnd) {
  if (!OnUiThread()) return nullptr;
  State& s = S();
  HWND old = Get(s.active) ? s.active : nullptr;
  Window* w = hwnd ? Get(hwnd) : nullptr;
  if (hwnd && !w) return nullptr;
  Window* top = w ? TopLevelOf(w) : nullptr;
  HWND target = top ? top->handle : nullptr;
  if (target == old) return old;
  // Stored before any message goes out. Later steps compare s.active with target, so when a
  // handler activates another window, that nested call wins and this one stops.
  s.active = target;
  if (top) PlaceOnTop(top);
  if (old) {
    Window* o = Get(old);
    SendMessage(old, WM_NCACTIVATE, FALSE, 0);
    SendMessage(old, WM_ACTIVATE, MAKEWPARAM(WA_INACTIVE, WORD(o && o->minimized)), reinterpret_cast<LPARAM>(target));
    // Focus does not stay in a window that is no longer active.
    Window* f = Get(s.focus);
    if (f && o && IsDescendant(o, f) && s.active == target) {
      HWND lost = s.focus;
      s.focus = nullptr;
      SendMessage(lost, WM_KILLFOCUS, 0, 0);
    }
  }
  if (target && s.active == target && Get(target)) {
    // The window coming to the front may realise its palette; when it says it did, every
    // top-level window is told the palette changed, and by whom.
    if (SendMessage(target, WM_QUERYNEWPALETTE, 0, 0)) {
      // Handles are copied because a handler may create or destroy windows and so change topLevel
      // during the loop.
      std::vector<HWND> tops;
      for (const WindowPtr& t : s.topLevel) tops.push_back(t->handle);
      for (HWND t : tops)
        if (Get(t)) SendMessage(t, WM_PALETTECHANGED, reinterpret_cast<WPARAM>(target), 0);
    }
    if (s.active != target || !Get(target)) return old;
    SendMessage(target, WM_NCACTIVATE, TRUE, 0);
    SendMessage(target, WM_ACTIVATE, MAKEWPARAM(WA_ACTIVE, WORD(top->minimized)), reinterpret_cast<LPARAM>(old));
  }
  return old;
}

HWND GetActiveWindow() {
  if (!OnUiThread()) return nullptr;
  return Get(S().active) ? S().active : nullptr;
}

BOOL SetForegroundWindow(HWND hwnd) {
  if (!Get(hwnd)) return FALSE;
  SetActiveWindow(hwnd);
  return TRUE;
}

HWND GetForegroundWindow() { return GetActiveWindow(); }

// ---- Key state ----

SHORT GetKeyState(int virtualKey) {
  if (!OnUiThread() || virtualKey < 0 || virtualKey > 255) return 0;
  // The state as of the last message taken, not of the keyboard now.
  BYTE k = S().keyState[virtualKey];
  // The down bit moves to the sign bit, so a held key tests as negative: 0x81 becomes 0x8001.
  return SHORT(((k & 0x80) ? 0x8000 : 0) | (k & 0x01));
}

SHORT GetAsyncKeyState(int virtualKey) {
  if (virtualKey < 0 || virtualKey > 255) return 0;
  // Fetches waiting screen events, so a loop that polls keys without taking messages still sees
  // them change. Other threads just read the atomic table.
  if (OnUiThread()) PumpScreen();
  return (S().asyncKeys[virtualKey].load() & 0x80) ? SHORT(0x8000) : SHORT(0);
}

UINT GetDoubleClickTime() { return 500; }

// ---- Cursors ----

namespace {

struct CursorObject {
  platform::ui::CursorImage image;
};

// Guards both the cursor table and the map of loaded resources in LoadCursor.
std::mutex g_cursorMutex;
// The map is allocated once and not freed, so cursors stay usable while static objects are
// destroyed at exit.
std::map<HCURSOR, std::unique_ptr<CursorObject>>& Cursors() {
  static auto* cursors = new std::map<HCURSOR, std::unique_ptr<CursorObject>>;
  return *cursors;
}
std::atomic<platform::ui::CursorLoader> g_cursorLoader{nullptr};

// A stock cursor has no object: its id itself serves as the handle.
bool IsStockId(std::uintptr_t id) { return id >= 32512 && id <= 32651; }

}  // namespace

namespace platform::ui {

void SetCursorLoader(CursorLoader loader) { g_cursorLoader.store(loader); }

HCURSOR CreateCursorFromImage(const CursorImage& image) {
  // Needs exactly one argb value per pixel, such as 1024 for 32 by 32.
  if (image.width <= 0 || image.height <= 0 || image.argb.size() != std::size_t(image.width) * image.height)
    return nullptr;
  auto object = std::make_unique<CursorObject>();
  object->image = image;
  // The object's address is the handle; moving the unique_ptr into the map does not change it.
  HCURSOR h = reinterpret_cast<HCURSOR>(object.get());
  std::lock_guard lock(g_cursorMutex);
  Cursors()[h] = std::move(object);
  return h;
}

// The pointer outlives the lock because no entry is ever erased. Stock cursors are not in the map
// and give null.
const CursorImage* CursorImageOf(HCURSOR cursor) {
  std::lock_guard lock(g_cursorMutex);
  auto it = Cursors().find(cursor);
  return it == Cursors().end() ? nullptr : &it->second->image;
}

int StockCursorId(HCURSOR cursor) {
  auto v = reinterpret_cast<std::uintptr_t>(cursor);
  return IsStockId(v) ? int(v) : 0;
}

}  // namespace platform::ui

HCURSOR LoadCursor(HINSTANCE instance, LPCSTR name) {
  auto id = reinterpret_cast<std::uintptr_t>(name);
  if (!instance) return IsStockId(id) ? reinterpret_cast<HCURSOR>(id) : nullptr;
  // A module's cursor resources, loaded once per instance and name.
  static std::map<std::pair<HINSTANCE, std::string>, HCURSOR>* loaded = new std::map<std::pair<HINSTANCE, std::string>, HCURSOR>;
  // Number 101 becomes "#101", so it shares an entry with the string "#101".
  std::string key = IS_INTRESOURCE(name) ? "#" + std::to_string(id) : (name ? std::string(name) : std::string());
  {
    std::lock_guard lock(g_cursorMutex);
    auto it = loaded->find({instance, key});
    if (it != loaded->end()) return it->second;
  }
  // Called without the lock, since CreateCursorFromImage takes the same non-recursive mutex. A
  // failed load is not remembered, so the next call asks the loader again.
  auto loader = g_cursorLoader.load();
  platform::ui::CursorImage image;
  if (!loader || !loader(instance, name, &image)) return IsStockId(id) ? reinterpret_cast<HCURSOR>(id) : nullptr;
  HCURSOR h = platform::ui::CreateCursorFromImage(image);
  std::lock_guard lock(g_cursorMutex);
  (*loaded)[{instance, key}] = h;
  return h;
}

HCURSOR SetCursor(HCURSOR cursor) {
  HCURSOR old = S().cursor.exchange(cursor);
  if (!OnUiThread() && old != cursor) Wake();  // shown when the UI thread next looks
  return old;
}

HCURSOR GetCursor() { return S().cursor.load(); }

int ShowCursor(BOOL show) {
  if (!OnUiThread()) return 0;
  State& s = S();
  s.cursorShowCount += show ? 1 : -1;
  return s.cursorShowCount;
}

BOOL DestroyCursor(HCURSOR) { return TRUE; }  // cursors live as long as the process

BOOL GetCursorPos(LPPOINT point) {
  if (!point) return FALSE;
  // Brings livePos up to date first; the copy is then made under the mutex that PostInput holds
  // when it writes it.
  if (OnUiThread()) PumpScreen();
  std::lock_guard lock(S().mutex);
  *point = S().livePos;
  return TRUE;
}

BOOL SetCursorPos(int x, int y) {
  if (!OnUiThread()) return FALSE;
  SIZE d = platform::screen::DesktopSize();
  // The inner max keeps the upper bound from falling below 0 on an empty desktop, which std::clamp
  // does not allow. On a desktop 800 wide, x ends up in 0 to 799.
  x = std::clamp(x, 0, std::max<int>(0, d.cx - 1));
  y = std::clamp(y, 0, std::max<int>(0, d.cy - 1));
  platform::screen::CurrentBackend().WarpMouse(x, y);
  InputEvent e;
  e.kind = InputKind::Move;
  e.pt = POINT{x, y};
  // Queued like a real move, so the window under the new position gets its WM_MOUSEMOVE.
  PostInput(e);
  return TRUE;
}

// ---- Input from outside ----

namespace platform::ui {

void InjectMouseMove(int x, int y) {
  InputEvent e;
  e.kind = InputKind::Move;
  e.pt = POINT{x, y};
  PostInput(e);
}

void InjectMouseButton(int x, int y, UINT vkButton, bool down) {
  InputEvent e;
  e.kind = InputKind::Button;
  e.pt = POINT{x, y};
  e.button = vkButton;
  e.down = down;
  PostInput(e);
}

// Sending down twice without an up counts as auto-repeat, as PostInput works that out from
// asyncKeys.
void InjectKey(UINT vk, bool down) {
  InputEvent e;
  e.kind = InputKind::Key;
  e.vk = vk;
  e.down = down;
  PostInput(e);
}

}  // namespace platform::ui
