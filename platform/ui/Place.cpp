// Showing, enabling, moving, sizing and stacking windows; coordinates; the default
// window procedure.
#include <algorithm>
#include <cstring>

#include "platform/screen/Screen.h"
#include "platform/base/String.h"
#include "platform/ui/Core.h"
#include "platform/ui/Paint.h"
#include "platform/ui/Window.h"

namespace platform::ui::detail {

namespace {

// Changes the visibility, enabled flag, rectangle and stacking of windows, and sends the notices
// and repaints that follow. ShowWindow and SetWindowPos carry the main paths; called from another
// thread, they rerun themselves on the UI thread through RunOnUi. Sibling lists run from bottom to
// top, so the last entry is the front window, and PlaceOnTop keeps topmost windows at the end of
// the top-level list. Messages go out in the middle of these operations and a handler may destroy
// the window, which is why shared pointers are held and handles looked up again. DefWindowProc
// answers what a window leaves alone and often leads back into these functions.
void MoveInList(std::vector<WindowPtr>& list, Window* w, std::size_t pos) {
  auto it = std::find_if(list.begin(), list.end(), [&](const WindowPtr& p) { return p.get() == w; });
  if (it == list.end()) return;
  WindowPtr keep = *it;
  list.erase(it);
  pos = std::min(pos, list.size());
  list.insert(list.begin() + std::ptrdiff_t(pos), keep);
}

// The index refers to the list with the window still in it: for A, B, T with T topmost, a normal
// window goes to 2 and a topmost one to 3. A caller moving a window that already lies below that
// index subtracts one, because MoveInList erases before it inserts.
std::size_t TopOfBand(const std::vector<WindowPtr>& list, bool topmost) {
  if (topmost) return list.size();
  // Below the first topmost window.
  for (std::size_t i = 0; i < list.size(); ++i)
    if (list[i]->topmost) return i;
  return list.size();
}

// Only the size comes from w->rect; the position comes from WindowOrigin, since a child's rect is
// not in screen coordinates.
RECT ScreenRectOf(const Window* w) {
  POINT o = WindowOrigin(w);
  return RECT{o.x, o.y, o.x + (w->rect.right - w->rect.left), o.y + (w->rect.bottom - w->rect.top)};
}

// A window that is not in the list gives list.size(), which is never below an insertion index, so
// RaiseOwned then makes no correction.
std::size_t IndexOf(const std::vector<WindowPtr>& list, const Window* w) {
  auto it = std::find_if(list.begin(), list.end(), [&](const WindowPtr& p) { return p.get() == w; });
  return std::size_t(it - list.begin());
}

// Owned windows stay above their owner.
void RaiseOwned(Window* owner) {
  auto& tops = S().topLevel;
  // Owned windows are gathered first because MoveInList reorders the vector being walked. Each is
  // then raised within its own band, followed by the windows it owns itself, so a dialog's popup
  // ends up above the dialog.
  std::vector<Window*> owned;
  for (auto& t : tops)
    if (t->owner == owner) owned.push_back(t.get());
  for (Window* o : owned) {
    std::size_t pos = TopOfBand(tops, o->topmost);
    if (IndexOf(tops, o) < pos) pos -= 1;
    MoveInList(tops, o, pos);
    RaiseOwned(o);
  }
}

}  // namespace

// Brings a window to the front of its siblings, a top-level one no higher than its band allows.
// With A, B, T and T topmost, raising A finds index 2, lowers it to 1 because A is taken out
// first, and gives B, A, T.
void PlaceOnTop(Window* w) {
  auto& list = SiblingsOf(w);
  if (!w->parent) {
    std::size_t pos = TopOfBand(list, w->topmost);
    auto it = std::find_if(list.begin(), list.end(), [&](const WindowPtr& p) { return p.get() == w; });
    if (it != list.end() && std::size_t(it - list.begin()) < pos) pos -= 1;
    MoveInList(list, w, pos);
    RaiseOwned(w);
    if (ReallyVisible(w)) NoteWindowChanged(w, nullptr);
  } else {
    MoveInList(list, w, list.size());
    if (ReallyVisible(w)) InvalidateWindow(w, nullptr, true, true);
  }
}

}  // namespace platform::ui::detail

using namespace platform::ui::detail;

namespace {

// Follows the whole owner chain, so a popup owned by a dialog also counts as owned by the dialog's
// owner. A window is not its own owner.
bool OwnedBy(const Window* w, const Window* owner) {
  for (const Window* o = w->owner; o; o = o->owner)
    if (o == owner) return true;
  return false;
}

// WM_SIZE goes first and its handler may destroy the window, hence the second test before WM_MOVE;
// the caller must keep w alive for that test. WM_MOVE carries the corner of the client area, not
// of the frame: a left edge at 100 with the client area 4 pixels in gives 104.
void SendSizeMove(Window* w, bool moved, bool sized) {
  RECT client = ClientRectInWindow(w);
  if (sized && !w->destroyed)
    Call(w, WM_SIZE, w->minimized ? SIZE_MINIMIZED : SIZE_RESTORED,
         MAKELPARAM(WORD(client.right - client.left), WORD(client.bottom - client.top)));
  if (moved && !w->destroyed)
    Call(w, WM_MOVE, 0, MAKELPARAM(WORD(SHORT(w->rect.left + client.left)), WORD(SHORT(w->rect.top + client.top))));
}

// Does nothing unless w is the active window. A visible owner is preferred; otherwise the walk
// from the end of the list finds the highest visible window. w is skipped explicitly because
// ShowWindow calls this before hiding it.
void ActivateNextAfter(Window* w) {
  State& s = S();
  if (s.active != w->handle) return;
  Window* next = nullptr;
  if (w->owner && ReallyVisible(w->owner)) next = w->owner;
  for (auto it = s.topLevel.rbegin(); !next && it != s.topLevel.rend(); ++it)
    if (it->get() != w && ReallyVisible(it->get())) next = it->get();
  if (next) SetActiveWindow(next->handle);
  else {
    s.active = nullptr;
    SendMessage(w->handle, WM_ACTIVATE, WA_INACTIVE, 0);
  }
}

// Visibility changes and their repainting.
void SetShown(Window* w, bool show) {
  bool was = (w->style & WS_VISIBLE) != 0;
  // Compares the window's own style bit, not what shows on screen, so repeating a command sends no
  // second WM_SHOWWINDOW.
  if (was == show) return;
  if (!show) {
    // Both values are taken before the handler runs and the style bit is cleared, because they
    // describe the area to repaint once the window has gone.
    bool visible = ReallyVisible(w);
    RECT screen = ScreenRectOf(w);
    Call(w, WM_SHOWWINDOW, FALSE, 0);
    if (w->destroyed) return;
    w->style &= ~WS_VISIBLE;
    if (visible) {
      if (w->parent) InvalidateExposed(w->parent, screen);
      else NoteWindowChanged(w, &screen);
    }
    ReleaseCaptureOf(w);
    FocusLost(w);
  } else {
    Call(w, WM_SHOWWINDOW, TRUE, 0);
    if (w->destroyed) return;
    w->style |= WS_VISIBLE;
    if (ReallyVisible(w)) {
      InvalidateWindow(w, nullptr, true, true);
      if (!w->parent) NoteWindowChanged(w, nullptr);
    }
  }
}

}  // namespace

BOOL ShowWindow(HWND hwnd, int command) {
  if (!OnUiThread()) {
    LRESULT r = 0;
    if (!RunOnUi([=] { return LRESULT(ShowWindow(hwnd, command)); }, &r)) return FALSE;
    return BOOL(r);
  }
  Window* w = Get(hwnd);
  if (!w) return FALSE;
  // Handlers called below may destroy the window; this reference keeps w readable so that its
  // flags can still be tested.
  WindowPtr keep = SharedOf(w);
  // The result is the visibility before the command, not a sign of success: showing a hidden
  // window returns FALSE.
  BOOL wasVisible = (w->style & WS_VISIBLE) ? TRUE : FALSE;
  bool top = !w->parent;
  switch (command) {
    case SW_HIDE:
      if (top) ActivateNextAfter(w);
      SetShown(w, false);
      break;
    case SW_MINIMIZE:
    case SW_SHOWMINIMIZED:
    case SW_SHOWMINNOACTIVE:
      // Child windows have no minimized state here; the command merely shows them.
      if (!top) {
        SetShown(w, true);
        break;
      }
      SetShown(w, true);
      if (!w->minimized) {
        RECT screen = w->rect;
        // Set before SendSizeMove, which reads the flag to choose SIZE_MINIMIZED. A window that is
        // already minimized skips the whole block and gets no second WM_SIZE.
        w->minimized = true;
        w->style |= WS_MINIMIZE;
        NoteWindowChanged(w, &screen);
        for (auto& t : S().topLevel)
          if (t.get() != w && OwnedBy(t.get(), w) && (t->style & WS_VISIBLE) && !t->hiddenWithOwner) {
            // Owned windows disappear with their owner but keep WS_VISIBLE. The separate mark lets
            // a restore bring back the ones hidden here and leave alone those the program had
            // hidden itself.
            t->hiddenWithOwner = true;
            NoteWindowChanged(t.get(), &t->rect);
          }
        ReleaseCaptureOf(w);
        SendSizeMove(w, false, true);
        ActivateNextAfter(w);
      }
      break;
    // Maximizing is handled as a normal show, which agrees with IsZoomed returning FALSE.
    case SW_RESTORE:
    case SW_SHOWNORMAL:
    case SW_SHOWDEFAULT:
    case SW_SHOWMAXIMIZED:
      SetShown(w, true);
      if (top && w->minimized) {
        w->minimized = false;
        w->style &= ~WS_MINIMIZE;
        InvalidateWindow(w, nullptr, true, true);
        NoteWindowChanged(w, nullptr);
        for (auto& t : S().topLevel)
          if (t.get() != w && OwnedBy(t.get(), w) && t->hiddenWithOwner) {
            t->hiddenWithOwner = false;
            NoteWindowChanged(t.get(), nullptr);
          }
        SendSizeMove(w, false, true);
      }
      if (top && !w->destroyed) SetActiveWindow(hwnd);
      break;
    case SW_SHOW:
      SetShown(w, true);
      // SW_SHOW leaves a minimized window minimized and does not activate it; the restore commands
      // above bring it back.
      if (top && !w->destroyed && !w->minimized) SetActiveWindow(hwnd);
      break;
    case SW_SHOWNA:
    case SW_SHOWNOACTIVATE:
    default:
      SetShown(w, true);
      break;
  }
  return wasVisible;
}

// Tests WS_VISIBLE on the window and its whole parent chain. A minimized or completely covered
// window therefore still counts as visible.
BOOL IsWindowVisible(HWND hwnd) {
  Window* w = Get(hwnd);
  if (!w) return FALSE;
  for (Window* p = w; p; p = p->parent)
    if (!(p->style & WS_VISIBLE)) return FALSE;
  return TRUE;
}

BOOL IsIconic(HWND hwnd) {
  Window* w = Get(hwnd);
  return w && w->minimized ? TRUE : FALSE;
}

BOOL IsZoomed(HWND) { return FALSE; }
BOOL OpenIcon(HWND hwnd) { return ShowWindow(hwnd, SW_RESTORE), TRUE; }
BOOL CloseWindow(HWND hwnd) { return ShowWindow(hwnd, SW_MINIMIZE), TRUE; }

BOOL EnableWindow(HWND hwnd, BOOL enable) {
  Window* w = Get(hwnd);
  if (!w) return FALSE;
  bool wasDisabled = (w->style & WS_DISABLED) != 0;
  if (enable && wasDisabled) {
    w->style &= ~WS_DISABLED;
    Call(w, WM_ENABLE, TRUE, 0);
  } else if (!enable && !wasDisabled) {
    // Disabling ends what the window was doing with the mouse.
    SendMessage(hwnd, WM_CANCELMODE, 0, 0);
    // The WM_CANCELMODE handler may have destroyed the window and no reference is held here, so
    // the handle is looked up again before w is touched.
    if (!Get(hwnd)) return FALSE;
    w->style |= WS_DISABLED;
    ReleaseCaptureOf(w);
    Window* f = Get(S().focus);
    // Focus inside the disabled window is dropped, or keys would go on reaching a control in it.
    if (f && IsDescendant(w, f)) SetFocus(nullptr);
    Call(w, WM_ENABLE, FALSE, 0);
  }
  return wasDisabled ? TRUE : FALSE;
}

BOOL IsWindowEnabled(HWND hwnd) {
  Window* w = Get(hwnd);
  return w && !(w->style & WS_DISABLED) ? TRUE : FALSE;
}

BOOL SetWindowPos(HWND hwnd, HWND insertAfter, int x, int y, int cx, int cy, UINT flags) {
  if (!OnUiThread()) {
    LRESULT r = 0;
    if (!RunOnUi([=] { return LRESULT(SetWindowPos(hwnd, insertAfter, x, y, cx, cy, flags)); }, &r)) return FALSE;
    return BOOL(r);
  }
  Window* w = Get(hwnd);
  if (!w) return FALSE;
  WindowPtr keep = SharedOf(w);
  RECT old = w->rect;
  RECT next = old;
  // The move comes first so that the size is counted from the new corner. A rect of 10,10,110,60
  // sent to 30,20 with size 50 by 40 becomes 30,20,130,70 and then 30,20,80,60. Negative sizes
  // become 0.
  if (!(flags & SWP_NOMOVE)) OffsetRect(&next, x - old.left, y - old.top);
  if (!(flags & SWP_NOSIZE)) {
    next.right = next.left + std::max(0, cx);
    next.bottom = next.top + std::max(0, cy);
  }
  bool moved = next.left != old.left || next.top != old.top;
  bool sized = (next.right - next.left) != (old.right - old.left) || (next.bottom - old.bottom) != (next.top - old.top);
  sized = (next.right - next.left) != (old.right - old.left) || (next.bottom - next.top) != (old.bottom - old.top);
  if (moved || sized) {
    bool visible = ReallyVisible(w);
    RECT oldScreen{};
    if (visible) {
      // Worked out while w->rect still holds the old place; after the assignment below, the
      // uncovered area could no longer be derived from the window.
      POINT o = WindowOrigin(w);
      oldScreen = RECT{o.x, o.y, o.x + (old.right - old.left), o.y + (old.bottom - old.top)};
    }
    w->rect = next;
    if (!w->parent) {
      if (sized) {
        // The surface belongs to the old size, so a resize needs a new one and its contents must
        // be painted afresh. A pure move keeps the surface.
        w->surface.reset();
        EnsureSurface(w);
        InvalidateWindow(w, nullptr, true, true);
      }
      if (visible) NoteWindowChanged(w, &oldScreen);
    } else if (visible && !(flags & SWP_NOREDRAW)) {
      // The parent repaints what was uncovered, then the child is painted at its new place.
      // SWP_NOREDRAW suppresses both for a child; the top-level branch does not consult it.
      InvalidateExposed(w->parent, oldScreen);
      InvalidateWindow(w, nullptr, true, true);
    }
    SendSizeMove(w, moved, sized);
    if (!Get(hwnd)) return TRUE;
  }
  if (!(flags & SWP_NOZORDER)) {
    auto& list = SiblingsOf(w);
    if (insertAfter == HWND_TOPMOST || insertAfter == HWND_NOTOPMOST) {
      if (!w->parent) {
        // Set before PlaceOnTop, which reads the flag to pick the band. A child has no topmost
        // state and simply goes to the front of its siblings.
        w->topmost = insertAfter == HWND_TOPMOST;
        if (w->topmost) w->exStyle |= WS_EX_TOPMOST;
        else w->exStyle &= ~DWORD(WS_EX_TOPMOST);
      }
      PlaceOnTop(w);
    } else if (insertAfter == HWND_TOP) {
      PlaceOnTop(w);
    } else if (insertAfter == HWND_BOTTOM) {
      auto it = std::find_if(list.begin(), list.end(), [&](const WindowPtr& p) { return p.get() == w; });
      if (it != list.end()) {
        list.erase(it);
        list.insert(list.begin(), keep);
      }
      if (!w->parent) {
        // A topmost window left at index 0 would make TopOfBand return 0 for normal windows, so
        // going to the bottom also ends the topmost state.
        w->topmost = false;
        w->exStyle &= ~DWORD(WS_EX_TOPMOST);
      }
      if (ReallyVisible(w)) {
        if (w->parent) InvalidateWindow(w->parent, nullptr, true, true);
        else NoteWindowChanged(w, nullptr);
      }
    } else if (Window* after = Get(insertAfter); after && after != w && after->parent == w->parent) {
      // Just below `after`.
      auto it = std::find_if(list.begin(), list.end(), [&](const WindowPtr& p) { return p.get() == w; });
      // The erase invalidates iterators, so `after` is searched for only afterwards. Inserting in
      // front of it in a bottom-to-top list puts w directly beneath it.
      if (it != list.end()) list.erase(it);
      auto at = std::find_if(list.begin(), list.end(), [&](const WindowPtr& p) { return p.get() == after; });
      list.insert(at, keep);
      if (ReallyVisible(w)) {
        if (w->parent) InvalidateWindow(w->parent, nullptr, true, true);
        else NoteWindowChanged(w, nullptr);
      }
    }
    // This test lies inside the stacking branch, so SWP_NOZORDER alone is enough to prevent
    // activation at this step.
    if (!w->parent && !(flags & SWP_NOACTIVATE) && insertAfter != HWND_BOTTOM && ReallyVisible(w))
      SetActiveWindow(hwnd);
  }
  if (flags & SWP_FRAMECHANGED) {
    w->frameDirty = true;
    InvalidateWindow(w, nullptr, true, false);
  }
  if (flags & SWP_SHOWWINDOW) ShowWindow(hwnd, (flags & SWP_NOACTIVATE) ? SW_SHOWNA : SW_SHOW);
  if (flags & SWP_HIDEWINDOW) ShowWindow(hwnd, SW_HIDE);
  return TRUE;
}

BOOL MoveWindow(HWND hwnd, int x, int y, int width, int height, BOOL repaint) {
  // A null insertAfter is the same value as HWND_TOP, so without SWP_NOZORDER a move would also
  // raise the window.
  return SetWindowPos(hwnd, nullptr, x, y, width, height,
                      SWP_NOZORDER | SWP_NOACTIVATE | (repaint ? 0u : UINT(SWP_NOREDRAW)));
}

BOOL BringWindowToTop(HWND hwnd) { return SetWindowPos(hwnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE); }

BOOL GetWindowRect(HWND hwnd, LPRECT rect) {
  Window* w = Get(hwnd);
  if (!w || !rect) return FALSE;
  POINT o = WindowOrigin(w);
  *rect = RECT{o.x, o.y, o.x + (w->rect.right - w->rect.left), o.y + (w->rect.bottom - w->rect.top)};
  return TRUE;
}

BOOL GetClientRect(HWND hwnd, LPRECT rect) {
  Window* w = Get(hwnd);
  if (!w || !rect) return FALSE;
  RECT c = ClientRectInWindow(w);
  *rect = RECT{0, 0, c.right - c.left, c.bottom - c.top};
  return TRUE;
}

BOOL ClientToScreen(HWND hwnd, LPPOINT point) {
  Window* w = Get(hwnd);
  if (!w || !point) return FALSE;
  POINT o = ClientOrigin(w);
  point->x += o.x;
  point->y += o.y;
  return TRUE;
}

BOOL ScreenToClient(HWND hwnd, LPPOINT point) {
  Window* w = Get(hwnd);
  if (!w || !point) return FALSE;
  POINT o = ClientOrigin(w);
  point->x -= o.x;
  point->y -= o.y;
  return TRUE;
}

// A null window stands for the screen, with origin 0,0. From a client origin of 104,130 to the
// screen the offset is 104,130, and point 5,5 becomes 109,135. The offset is returned with x in
// the low word and y in the high word; 0 can mean a dead handle or no offset.
int MapWindowPoints(HWND from, HWND to, LPPOINT points, UINT count) {
  POINT a{0, 0}, b{0, 0};
  if (from) {
    Window* w = Get(from);
    if (!w) return 0;
    a = ClientOrigin(w);
  }
  if (to) {
    Window* w = Get(to);
    if (!w) return 0;
    b = ClientOrigin(w);
  }
  int dx = a.x - b.x, dy = a.y - b.y;
  for (UINT i = 0; points && i < count; ++i) {
    points[i].x += dx;
    points[i].y += dy;
  }
  return MAKELONG(WORD(SHORT(dx)), WORD(SHORT(dy)));
}

// ---- The default window procedure ----

LRESULT DefWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  Window* w = Get(hwnd);
  if (!w) return 0;
  switch (message) {
    case WM_NCCREATE: return TRUE;
    case WM_CREATE: return 0;
    case WM_SETTEXT: {
      const char* text = reinterpret_cast<const char*>(lParam);
      w->text = text ? text : "";
      // WS_CAPTION includes the WS_BORDER bit, so that bit is masked out: a window with a mere
      // border has no title to redraw.
      if (w->style & (WS_CAPTION & ~WS_BORDER)) {
        w->frameDirty = true;
        InvalidateWindow(w, nullptr, false, false);
      }
      return TRUE;
    }
    case WM_GETTEXT:
      return platform::base::CopyToBuffer(w->text, reinterpret_cast<char*>(lParam), int(wParam));
    case WM_GETTEXTLENGTH: return LRESULT(w->text.size());
    case WM_PAINT: {
      PAINTSTRUCT ps;
      // Beginning and ending a paint without drawing still validates the update area, so WM_PAINT
      // is not generated again at once.
      BeginPaint(hwnd, &ps);
      EndPaint(hwnd, &ps);
      return 0;
    }
    case WM_ERASEBKGND: return DefaultErase(hwnd, reinterpret_cast<HDC>(wParam));
    case WM_CLOSE: DestroyWindow(hwnd); return 0;
    case WM_SYSCOMMAND:
      // The low four bits of the command are reserved for the system and must be masked off before
      // comparing.
      switch (wParam & 0xFFF0) {
        case SC_CLOSE: SendMessage(hwnd, WM_CLOSE, 0, 0); return 0;
        case SC_MINIMIZE: ShowWindow(hwnd, SW_MINIMIZE); return 0;
        case SC_RESTORE: ShowWindow(hwnd, SW_RESTORE); return 0;
        default: return 0;
      }
    case WM_CANCELMODE:
      if (S().capture == hwnd) ReleaseCapture();
      return 0;
    case WM_SETCURSOR: {
      // The parent may decide first; else the class cursor over the client area.
      if (w->parent && SendMessage(w->parent->handle, WM_SETCURSOR, wParam, lParam)) return TRUE;
      if (LOWORD(std::uintptr_t(lParam)) == HTCLIENT && w->classCursor) {
        SetCursor(w->classCursor);
        return TRUE;
      }
      return FALSE;
    }
    case WM_MOUSEACTIVATE:
      if (w->parent) {
        // A nonzero answer from the parent wins. A parent using this default asks its own parent
        // in turn, so the question travels up the chain.
        LRESULT r = SendMessage(w->parent->handle, WM_MOUSEACTIVATE, wParam, lParam);
        if (r) return r;
      }
      return MA_ACTIVATE;
    case WM_ACTIVATE:
      // The high word is nonzero for a minimized window, which gets no focus. Focus already inside
      // the window stays where it is.
      if (LOWORD(wParam) != WA_INACTIVE && !HIWORD(wParam)) {
        Window* f = Get(S().focus);
        if (!f || !IsDescendant(w, f)) SetFocus(hwnd);
      }
      return 0;
    case WM_NCACTIVATE: return TRUE;
    case WM_NCHITTEST: return HTCLIENT;
    case WM_QUERYNEWPALETTE: return FALSE;
    case WM_GETDLGCODE: return 0;
    case WM_CTLCOLORMSGBOX:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSCROLLBAR:
    case WM_CTLCOLORSTATIC: {
      // The system's colours: window colours for edits and lists, the face colour elsewhere.
      HDC dc = reinterpret_cast<HDC>(wParam);
      const bool window = message == WM_CTLCOLOREDIT || message == WM_CTLCOLORLISTBOX;
      SetBkMode(dc, OPAQUE);
      SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
      SetBkColor(dc, GetSysColor(window ? COLOR_WINDOW : COLOR_BTNFACE));
      return reinterpret_cast<LRESULT>(GetSysColorBrush(window ? COLOR_WINDOW : COLOR_BTNFACE));
    }
    case WM_KEYDOWN:
    case WM_KEYUP:
    case WM_CHAR:
      return 0;
    case WM_SYSKEYDOWN:
      // Bit 29 says that Alt is down. The close goes to the top-level window even when a child had
      // the key, and it is posted, so it runs after this key has been handled.
      if (wParam == VK_F4 && (lParam & (1 << 29))) {
        Window* top = TopLevelOf(w);
        PostMessage(top->handle, WM_SYSCOMMAND, SC_CLOSE, 0);
      }
      return 0;
    default: return 0;
  }
}
