// The scroll bar control and the up-down control with its buddy.
#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "platform/controls/Internal.h"

namespace platform::controls::detail {
namespace {

// Turns mouse and keyboard input into scroll notifications for the parent window, for a scroll bar
// and for an up-down pair of arrows. The scroll bar only reports: its position changes when SBM_
// messages set it, which is also how the public scroll functions at the end reach it. The up-down
// moves its own position, writes it to the buddy window and then tells the parent. Both capture
// the mouse at a press and share this timer number, each on its own window, to repeat the step
// until the button is released or the capture is lost.
constexpr UINT_PTR kRepeatTimer = 1;

class ScrollBar : public Control {
 public:
  // Both ends of the range belong to it. A page of 0 leaves the whole range open to pos.
  int minPos = 0, maxPos = 100, page = 0, pos = 0;
  // Holds an SB_ code while the button is down. SB_LINEUP is 0, so -1 has to mean idle and the
  // tests compare with 0.
  int tracking = -1;  // the part pressed
  // How far into the thumb it was pressed, so that it does not jump to the pointer when the drag
  // begins.
  int grab = 0;

  bool Vertical() const { return (Style() & SBS_VERT) != 0; }
  RECT Bar() const {
    RECT r;
    GetClientRect(hwnd, &r);
    return r;
  }
  // Tells the parent, which decides whether to move the bar. Code and position share one
  // parameter, so the position is cut to 16 bits.
  void Send(int code, int p) {
    HWND parent = GetParent(hwnd);
    if (parent)
      SendMessage(parent, Vertical() ? WM_VSCROLL : WM_HSCROLL, MAKEWPARAM(WORD(code), WORD(p)),
                  reinterpret_cast<LPARAM>(hwnd));
  }
  // Sets the position within the limits and returns the one before.
  int SetPos(int p, bool redraw) {
    int old = pos;
    // The last page must still fit: with a range of 0 to 100 and a page of 10 the highest position
    // is 91, and 95 becomes 91.
    int top = maxPos - std::max(page - 1, 0);
    // A page longer than the range puts top below minPos; the max keeps the bounds in order for
    // clamp and leaves minPos as the one position.
    pos = std::clamp(p, minPos, std::max(minPos, top));
    if (redraw) Redraw();
    return old;
  }

  LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam) override {
    switch (message) {
      case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(hwnd, &ps);
        ControlColours(hwnd, dc, WM_CTLCOLORSCROLLBAR);
        DrawScrollBar(dc, Bar(), Vertical(), minPos, maxPos, page, pos, IsWindowEnabled(hwnd));
        EndPaint(hwnd, &ps);
        return 0;
      }
      case WM_LBUTTONDOWN:
      case WM_LBUTTONDBLCLK: {
        POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        // The part is decided once at the press and stays the same until the release, wherever the
        // pointer goes.
        tracking = ScrollBarHit(Bar(), Vertical(), minPos, maxPos, page, pos, p);
        if (tracking < 0) return 0;
        // Moves and the release have to arrive even when the pointer has left the bar.
        SetCapture(hwnd);
        if (tracking == SB_THUMBTRACK) {
          RECT t = ScrollThumb(Bar(), Vertical(), minPos, maxPos, page, pos);
          grab = Vertical() ? p.y - t.top : p.x - t.left;
        } else {
          Send(tracking, 0);
          // The first step has been sent already; holding the button for 300 ms starts the
          // repetition.
          SetTimer(hwnd, kRepeatTimer, 300, nullptr);
        }
        return 0;
      }
      case WM_MOUSEMOVE:
        if (tracking == SB_THUMBTRACK) {
          POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
          Send(SB_THUMBTRACK, ScrollBarTrack(Bar(), Vertical(), minPos, maxPos, page, p, grab));
        }
        return 0;
      case WM_TIMER:
        // A timer message can still be waiting when the button has been released, and it must not
        // cause another step.
        if (wParam == kRepeatTimer && tracking >= 0 && tracking != SB_THUMBTRACK) {
          // Setting the same timer again replaces the first long wait with a short one. This comes
          // before Send, so if the parent's handler takes the capture away, the new timer is
          // stopped with it.
          SetTimer(hwnd, kRepeatTimer, 60, nullptr);
          Send(tracking, 0);
        }
        return 0;
      case WM_LBUTTONUP:
        if (tracking >= 0) {
          int part = tracking;
          // Cleared before ReleaseCapture, which sends WM_CAPTURECHANGED at once; part keeps the
          // value for the messages below.
          tracking = -1;
          KillTimer(hwnd, kRepeatTimer);
          ReleaseCapture();
          if (part == SB_THUMBTRACK) {
            POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
            Send(SB_THUMBPOSITION, ScrollBarTrack(Bar(), Vertical(), minPos, maxPos, page, p, grab));
          }
          // Closes each scroll that ends with a release, after the final thumb position if there
          // was a drag.
          Send(SB_ENDSCROLL, 0);
        }
        return 0;
      case WM_CAPTURECHANGED:
        if (reinterpret_cast<HWND>(lParam) != hwnd) {
          tracking = -1;
          KillTimer(hwnd, kRepeatTimer);
        }
        return 0;
      case WM_GETDLGCODE: return DLGC_WANTARROWS;
      case WM_KEYDOWN:
        // Each key sends a complete scroll, the step and its end. The arrows of both directions
        // work whichever way the bar lies.
        switch (wParam) {
          case VK_UP:
          case VK_LEFT: Send(SB_LINEUP, 0); Send(SB_ENDSCROLL, 0); break;
          case VK_DOWN:
          case VK_RIGHT: Send(SB_LINEDOWN, 0); Send(SB_ENDSCROLL, 0); break;
          case VK_PRIOR: Send(SB_PAGEUP, 0); Send(SB_ENDSCROLL, 0); break;
          case VK_NEXT: Send(SB_PAGEDOWN, 0); Send(SB_ENDSCROLL, 0); break;
          case VK_HOME: Send(SB_TOP, 0); Send(SB_ENDSCROLL, 0); break;
          case VK_END: Send(SB_BOTTOM, 0); Send(SB_ENDSCROLL, 0); break;
          default: break;
        }
        return 0;
      case SBM_SETPOS: return SetPos(int(wParam), lParam != 0);
      case SBM_GETPOS: return pos;
      case SBM_SETRANGE:
      case SBM_SETRANGEREDRAW: {
        int old = pos;
        minPos = int(wParam);
        maxPos = int(lParam);
        // Setting the old position again brings it into the new range. The answer is the position
        // from before that.
        SetPos(pos, message == SBM_SETRANGEREDRAW);
        return old;
      }
      case SBM_GETRANGE:
        if (auto* p = reinterpret_cast<int*>(wParam)) *p = minPos;
        if (auto* p = reinterpret_cast<int*>(lParam)) *p = maxPos;
        return 0;
      case SBM_SETSCROLLINFO: {
        auto* si = reinterpret_cast<const SCROLLINFO*>(lParam);
        if (!si) return pos;
        if (si->fMask & SIF_RANGE) {
          minPos = si->nMin;
          maxPos = si->nMax;
        }
        if (si->fMask & SIF_PAGE) page = int(si->nPage);
        // Range and page are stored first, so the position is held to the new limits, and the
        // current one too when none is given. The answer below is the position after clamping.
        SetPos((si->fMask & SIF_POS) ? si->nPos : pos, wParam != 0);
        return pos;
      }
      case SBM_GETSCROLLINFO: {
        auto* si = reinterpret_cast<SCROLLINFO*>(lParam);
        if (!si) return FALSE;
        if (si->fMask & SIF_RANGE) {
          si->nMin = minPos;
          si->nMax = maxPos;
        }
        if (si->fMask & SIF_PAGE) si->nPage = UINT(page);
        if (si->fMask & SIF_POS) si->nPos = pos;
        if (si->fMask & SIF_TRACKPOS) si->nTrackPos = pos;
        return TRUE;
      }
      default: return Control::Handle(message, wParam, lParam);
    }
  }
};

// Steps a number up or down, and its position may be edited in the buddy between two steps. With
// UDS_SETBUDDYINT the buddy's text is therefore read before each step and written after it.
class UpDown : public Control {
 public:
  int lower = 100, upper = 0;  // the platform's default range runs backwards
  int pos = 0;
  // 10 or 16; UDM_SETBASE accepts nothing else.
  int base = 10;
  // Not owned, and it may be destroyed first, which is why IsWindow is asked before each use of
  // its text.
  HWND buddy = nullptr;
  int pressed = 0;  // +1 the up (or right) half, -1 the down half
  bool Horizontal() const { return (Style() & UDS_HORZ) != 0; }

  // The buddy's number, when it holds one in the range.
  void ReadBuddy() {
    if (!buddy || !(Style() & UDS_SETBUDDYINT) || !IsWindow(buddy)) return;
    char text[64] = {};
    GetWindowText(buddy, text, sizeof text);
    char* end = nullptr;
    std::string digits;
    for (const char* p = text; *p; ++p)
      if (*p != ',') digits += *p;  // thousands separators
    // Base 16 also accepts a leading 0x, so the form that WriteBuddy writes can be read back.
    long v = std::strtol(digits.c_str(), &end, base == 16 ? 16 : 10);
    // The whole text has to be a number: "12a" or an empty text leaves pos alone. A number outside
    // the range is moved to its nearer end, so 250 in a range of 0 to 100 becomes 100.
    if (end && end != digits.c_str() && *end == 0) pos = int(std::clamp<long>(v, std::min(lower, upper), std::max(lower, upper)));
  }
  void WriteBuddy() {
    if (!buddy || !(Style() & UDS_SETBUDDYINT) || !IsWindow(buddy)) return;
    char text[32];
    // Hexadecimal is padded to four digits: 255 is written as 0x00FF.
    if (base == 16) std::snprintf(text, sizeof text, "0x%04X", unsigned(pos));
    else std::snprintf(text, sizeof text, "%d", pos);
    SetWindowText(buddy, text);
  }
  void Step(int direction) {
    // A number typed since the last step becomes the starting point.
    ReadBuddy();
    int lo = std::min(lower, upper), hi = std::max(lower, upper);
    // Up always means towards upper. With the default range of 100 to 0 the upper half therefore
    // counts down.
    int delta = (upper >= lower ? 1 : -1) * direction;
    int next = pos + delta;
    if (next < lo || next > hi) {
      // With UDS_WRAP a step past one end arrives at the other: in 0 to 100, 101 becomes 0 and -1
      // becomes 100. Otherwise it stops at the end.
      if (Style() & UDS_WRAP) next = next < lo ? hi : lo;
      else next = std::clamp(next, lo, hi);
    }
    if (next == pos && lo != hi) {
      // At the end of the range: nothing moves, but the parent still hears of it.
    }
    pos = next;
    // The buddy is written before the parent is told, so the parent's handler already finds the
    // new number in it.
    WriteBuddy();
    HWND parent = GetParent(hwnd);
    if (parent)
      SendMessage(parent, Horizontal() ? WM_HSCROLL : WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, WORD(SHORT(pos))),
                  reinterpret_cast<LPARAM>(hwnd));
  }
  void End() {
    HWND parent = GetParent(hwnd);
    if (parent)
      SendMessage(parent, Horizontal() ? WM_HSCROLL : WM_VSCROLL, MAKEWPARAM(SB_ENDSCROLL, WORD(SHORT(pos))),
                  reinterpret_cast<LPARAM>(hwnd));
  }

  void Attach(HWND b) {
    buddy = b;
    if (!b) return;
    DWORD st = Style();
    // Without an alignment style the buddy is only remembered and neither window moves.
    if (!(st & (UDS_ALIGNRIGHT | UDS_ALIGNLEFT))) return;
    // The up-down takes the buddy's edge: the buddy gets narrower by its width.
    HWND parent = GetParent(hwnd);
    RECT br, me;
    GetWindowRect(b, &br);
    GetWindowRect(hwnd, &me);
    int w = me.right - me.left;
    POINT tl{br.left, br.top};
    // MoveWindow wants a child's place in its parent's client coordinates, while GetWindowRect
    // gives screen coordinates.
    ScreenToClient(parent, &tl);
    int bw = br.right - br.left, bh = br.bottom - br.top;
    if (st & UDS_ALIGNRIGHT) {
      // The two overlap by 2 pixels. A buddy at x 10, 100 wide, with an up-down of 16 becomes 86
      // wide and ends at 96; the up-down then stands from 94 to 110, where the buddy used to end.
      MoveWindow(b, tl.x, tl.y, std::max(0, bw - w + 2), bh, TRUE);
      MoveWindow(hwnd, tl.x + bw - w, tl.y, w, bh, TRUE);
    } else {
      // The mirror image: the same buddy starts at 24 and keeps its right end at 110, and the
      // up-down covers 10 to 26.
      MoveWindow(b, tl.x + w - 2, tl.y, std::max(0, bw - w + 2), bh, TRUE);
      MoveWindow(hwnd, tl.x, tl.y, w, bh, TRUE);
    }
  }

  void Paint() {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    RECT r;
    GetClientRect(hwnd, &r);
    bool enabled = IsWindowEnabled(hwnd);
    RECT a = r, b = r;
    if (Horizontal()) {
      // The halves meet at the same middle that the mouse press is tested against, so the picture
      // and the reaction agree.
      a.right = b.left = (r.left + r.right) / 2;
    } else {
      a.bottom = b.top = (r.top + r.bottom) / 2;
    }
    // a: up (or left, the lower end for a horizontal one); b: down (or right).
    for (int i = 0; i < 2; ++i) {
      RECT box = i ? b : a;
      FillSolid(dc, box, FaceColour());
      RECT inner = box;
      // The sign of the first half depends on the direction: the top half is +1, but the left half
      // is -1.
      bool down = Horizontal() ? (pressed == (i ? 1 : -1)) : (pressed == (i ? -1 : 1));
      RaisedEdge(dc, inner, down);
      Arrow(dc, box, Horizontal() ? 2 + i : i, enabled ? RGB(0, 0, 0) : GreyText());
    }
    EndPaint(hwnd, &ps);
  }

  LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam) override {
    switch (message) {
      case WM_CREATE:
        // Made on its own (not from a template): the window made before it is the one below it.
        if ((Style() & UDS_AUTOBUDDY) && !IsDialog(GetParent(hwnd)))
          if (HWND prev = GetWindow(hwnd, GW_HWNDNEXT)) Attach(prev);
        return 0;
      case WM_PAINT: Paint(); return 0;
      case WM_LBUTTONDOWN:
      case WM_LBUTTONDBLCLK: {
        RECT r;
        GetClientRect(hwnd, &r);
        int x = GET_X_LPARAM(lParam), y = GET_Y_LPARAM(lParam);
        // In a control 20 high, y 9 is the up half and y 10 the down half. In a horizontal one the
        // right half counts up.
        pressed = Horizontal() ? (x >= (r.left + r.right) / 2 ? 1 : -1) : (y < (r.top + r.bottom) / 2 ? 1 : -1);
        if (buddy && IsWindow(buddy)) SetFocus(buddy);
        SetCapture(hwnd);
        Redraw();
        // The first step comes at once; the timer repeats it after 400 ms and then every 80.
        Step(pressed);
        SetTimer(hwnd, kRepeatTimer, 400, nullptr);
        return 0;
      }
      case WM_TIMER:
        if (wParam == kRepeatTimer && pressed) {
          SetTimer(hwnd, kRepeatTimer, 80, nullptr);
          Step(pressed);
        }
        return 0;
      case WM_LBUTTONUP:
        if (pressed) {
          // Cleared before ReleaseCapture, so the WM_CAPTURECHANGED it causes finds nothing to do
          // and End is sent once, below.
          pressed = 0;
          KillTimer(hwnd, kRepeatTimer);
          ReleaseCapture();
          Redraw();
          End();
        }
        return 0;
      case WM_CAPTURECHANGED:
        if (pressed && reinterpret_cast<HWND>(lParam) != hwnd) {
          pressed = 0;
          KillTimer(hwnd, kRepeatTimer);
          Redraw();
        }
        return 0;
      case UDM_SETRANGE:
        // The low word is the upper end and the high word the lower end, both signed, so a range
        // may be negative or run backwards.
        upper = SHORT(LOWORD(lParam));
        lower = SHORT(HIWORD(lParam));
        // The ends are sorted for clamp, which needs the smaller bound first.
        pos = std::clamp(pos, std::min(lower, upper), std::max(lower, upper));
        return 0;
      case UDM_SETRANGE32:
        lower = int(wParam);
        upper = int(lParam);
        pos = std::clamp(pos, std::min(lower, upper), std::max(lower, upper));
        return 0;
      case UDM_GETRANGE: return MAKELONG(WORD(SHORT(upper)), WORD(SHORT(lower)));
      case UDM_GETRANGE32:
        if (auto* p = reinterpret_cast<int*>(wParam)) *p = lower;
        if (auto* p = reinterpret_cast<int*>(lParam)) *p = upper;
        return 0;
      case UDM_SETPOS:
      case UDM_SETPOS32: {
        int old = pos;
        // The older message has only 16 bits for the position and needs its sign extended; the
        // other takes the full value.
        int v = message == UDM_SETPOS ? int(SHORT(LOWORD(lParam))) : int(lParam);
        pos = std::clamp(v, std::min(lower, upper), std::max(lower, upper));
        WriteBuddy();
        return old;
      }
      case UDM_GETPOS: {
        // Picks up what was typed into the buddy since the last step.
        ReadBuddy();
        return MAKELONG(WORD(SHORT(pos)), 0);
      }
      case UDM_GETPOS32:
        ReadBuddy();
        if (auto* e = reinterpret_cast<BOOL*>(lParam)) *e = FALSE;
        return pos;
      case UDM_SETBUDDY: {
        HWND old = buddy;
        Attach(reinterpret_cast<HWND>(wParam));
        return reinterpret_cast<LRESULT>(old);
      }
      case UDM_GETBUDDY: return reinterpret_cast<LRESULT>(buddy);
      case UDM_SETBASE: {
        int old = base;
        if (wParam != 10 && wParam != 16) return 0;
        base = int(wParam);
        return old;
      }
      case UDM_GETBASE: return base;
      default: return Control::Handle(message, wParam, lParam);
    }
  }
};

// Gives null for a window's own bars, SB_HORZ and SB_VERT, so the functions below act only on
// scroll bar controls.
ScrollBar* BarOf(HWND hwnd, int bar) { return bar == SB_CTL ? ControlOf<ScrollBar>(hwnd) : nullptr; }

}  // namespace

LRESULT ScrollBarProc(HWND h, UINT m, WPARAM w, LPARAM l) { return ControlProc<ScrollBar>(h, m, w, l); }
LRESULT UpDownProc(HWND h, UINT m, WPARAM w, LPARAM l) { return ControlProc<UpDown>(h, m, w, l); }

}  // namespace platform::controls::detail

using namespace platform::controls::detail;

// Goes through the control's message and so through its clamping. The answer is the earlier
// position, or 0 when there is no such control.
int SetScrollPos(HWND hwnd, int bar, int pos, BOOL redraw) {
  return BarOf(hwnd, bar) ? int(SendMessage(hwnd, SBM_SETPOS, WPARAM(pos), redraw)) : 0;
}
int GetScrollPos(HWND hwnd, int bar) { return BarOf(hwnd, bar) ? int(SendMessage(hwnd, SBM_GETPOS, 0, 0)) : 0; }
BOOL SetScrollRange(HWND hwnd, int bar, int minPos, int maxPos, BOOL redraw) {
  if (!BarOf(hwnd, bar)) return FALSE;
  SendMessage(hwnd, redraw ? SBM_SETRANGEREDRAW : SBM_SETRANGE, WPARAM(minPos), LPARAM(maxPos));
  return TRUE;
}
BOOL GetScrollRange(HWND hwnd, int bar, int* minPos, int* maxPos) {
  if (!BarOf(hwnd, bar)) return FALSE;
  SendMessage(hwnd, SBM_GETRANGE, reinterpret_cast<WPARAM>(minPos), reinterpret_cast<LPARAM>(maxPos));
  return TRUE;
}
// Unlike SetScrollPos, this returns the position after clamping.
int SetScrollInfo(HWND hwnd, int bar, LPCSCROLLINFO info, BOOL redraw) {
  return BarOf(hwnd, bar) ? int(SendMessage(hwnd, SBM_SETSCROLLINFO, redraw, reinterpret_cast<LPARAM>(info))) : 0;
}
BOOL GetScrollInfo(HWND hwnd, int bar, LPSCROLLINFO info) {
  return BarOf(hwnd, bar) ? BOOL(SendMessage(hwnd, SBM_GETSCROLLINFO, 0, reinterpret_cast<LPARAM>(info))) : FALSE;
}
