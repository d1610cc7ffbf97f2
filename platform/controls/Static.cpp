// Static texts, frames and pictures; the progress bar; the animation placeholder.
#include <algorithm>

#include "platform/controls/Internal.h"

namespace platform::controls::detail {
namespace {

// Three small child controls: each class keeps its own state, and the procedures at the end tie it
// to a window procedure through ControlProc. Messages reach Handle, which answers them or passes
// them on to Control::Handle. In the first two classes a message that changes the picture only
// stores the new state and asks for a redraw. The drawing happens later, in WM_PAINT, from the
// state, the style bits and the client rectangle as they are then.
class Static : public Control {
 public:
  // Borrowed, not owned: nothing in this class deletes it. Whoever set it must keep it alive until
  // another handle replaces it.
  HBITMAP bitmap = nullptr;

  void Paint() {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    RECT r;
    GetClientRect(hwnd, &r);
    HGDIOBJ oldFont = SelectObject(dc, Font());
    DWORD st = Style();
    // The type is a number in the low bits, not a set of flags, so it is compared for equality.
    // SS_CENTERIMAGE, SS_NOPREFIX and SS_SUNKEN are separate bits that combine with it.
    DWORD type = st & SS_TYPEMASK;
    const bool enabled = IsWindowEnabled(hwnd);
    HBRUSH b = ControlColours(hwnd, dc, WM_CTLCOLORSTATIC);
    switch (type) {
      case SS_BLACKRECT: FillSolid(dc, r, RGB(0, 0, 0)); break;
      case SS_GRAYRECT: FillSolid(dc, r, ShadowColour()); break;
      case SS_WHITERECT: FillSolid(dc, r, RGB(255, 255, 255)); break;
      case SS_BLACKFRAME:
      case SS_GRAYFRAME:
      case SS_WHITEFRAME: {
        COLORREF c = type == SS_BLACKFRAME ? RGB(0, 0, 0) : type == SS_GRAYFRAME ? ShadowColour() : RGB(255, 255, 255);
        // FrameRect takes the brush as an argument, so it is never selected into the dc and can be
        // deleted straight away. The frame is one pixel wide and the inside is left unpainted.
        HBRUSH fb = CreateSolidBrush(c);
        FrameRect(dc, &r, fb);
        DeleteObject(fb);
        break;
      }
      case SS_ETCHEDFRAME: EtchedFrame(dc, r); break;
      case SS_ETCHEDHORZ:
        // A dark line with a light one directly below reads as a groove. It takes the top two
        // rows, whatever the control's height.
        HLine(dc, r.left, r.right, r.top, ShadowColour());
        HLine(dc, r.left, r.right, r.top + 1, LightColour());
        break;
      case SS_ETCHEDVERT:
        VLine(dc, r.left, r.top, r.bottom, ShadowColour());
        VLine(dc, r.left + 1, r.top, r.bottom, LightColour());
        break;
      case SS_OWNERDRAW: {
        DRAWITEMSTRUCT di;
        di.CtlType = ODT_STATIC;
        di.CtlID = UINT(Id());
        di.itemAction = ODA_DRAWENTIRE;
        di.hwndItem = hwnd;
        di.hDC = dc;
        di.rcItem = r;
        // Sent, not posted: the structure lives on this stack and the dc is valid only until
        // EndPaint, so the parent has to finish drawing before the call returns.
        if (HWND parent = GetParent(hwnd)) SendMessage(parent, WM_DRAWITEM, WPARAM(Id()), reinterpret_cast<LPARAM>(&di));
        break;
      }
      case SS_BITMAP:
      case SS_ICON: {
        // The background goes first, because the picture may be smaller than the control or not
        // set at all.
        FillRect(dc, &r, b);
        BITMAP bm{};
        if (bitmap && GetObject(bitmap, sizeof bm, &bm)) {
          HDC mem = CreateCompatibleDC(dc);
          HGDIOBJ old = SelectObject(mem, bitmap);
          int x = 0, y = 0;
          if (st & SS_CENTERIMAGE) {
            // A picture 40 wide in a control 100 wide starts at 30. One 140 wide starts at -20 and
            // loses the same amount on both sides. Without SS_CENTERIMAGE it sits in the top left
            // corner, and it is never scaled.
            x = (r.right - bm.bmWidth) / 2;
            y = (r.bottom - bm.bmHeight) / 2;
          }
          BitBlt(dc, x, y, bm.bmWidth, bm.bmHeight, mem, 0, 0, SRCCOPY);
          // A bitmap can be selected into only one dc at a time, so it is released here for the
          // next paint.
          SelectObject(mem, old);
          DeleteDC(mem);
        }
        break;
      }
      default: {
        FillRect(dc, &r, b);
        std::string text = Text();
        UINT format = DT_WORDBREAK;
        // Centre and right add to the wrapping format, while the two single-line types replace it
        // and so lose DT_WORDBREAK. Other types stay left-aligned and wrapped.
        if (type == SS_CENTER) format |= DT_CENTER;
        else if (type == SS_RIGHT) format |= DT_RIGHT;
        else if (type == SS_SIMPLE || type == SS_LEFTNOWORDWRAP) format = DT_SINGLELINE;
        if (st & SS_NOPREFIX) format |= DT_NOPREFIX;
        // DT_VCENTER works only together with DT_SINGLELINE, so wrapping has to go. The horizontal
        // alignment chosen above is kept.
        if (st & SS_CENTERIMAGE) format = (format & ~DT_WORDBREAK) | DT_SINGLELINE | DT_VCENTER;
        int mode = GetBkMode(dc);
        SetBkMode(dc, TRANSPARENT);
        // The parent may set a text colour on the dc when it answers WM_CTLCOLORSTATIC, so the
        // grey is set after that to win.
        if (!enabled) SetTextColor(dc, GreyText());
        RECT t = r;
        DrawText(dc, text.c_str(), int(text.size()), &t, format);
        SetBkMode(dc, mode);
        break;
      }
    }
    // Drawn last so that the edge lies over the content of any type. Right and bottom are
    // exclusive, hence the -1: in a control 20 high the last row is 19.
    if (st & SS_SUNKEN) {
      HLine(dc, r.left, r.right, r.top, ShadowColour());
      VLine(dc, r.left, r.top, r.bottom, ShadowColour());
      HLine(dc, r.left, r.right, r.bottom - 1, LightColour());
      VLine(dc, r.right - 1, r.top, r.bottom, LightColour());
    }
    SelectObject(dc, oldFont);
    EndPaint(hwnd, &ps);
  }

  LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam) override {
    switch (message) {
      case WM_PAINT: Paint(); return 0;
      case WM_SETTEXT: {
        // The text is stored before the redraw, since Paint reads it back through Text().
        LRESULT r = DefWindowProc(hwnd, message, wParam, lParam);
        Redraw();
        return r;
      }
      case WM_GETDLGCODE: return DLGC_STATIC;
      // Without SS_NOTIFY the mouse falls through to the window beneath. The button cases test the
      // style again because a message sent directly skips the hit test.
      case WM_NCHITTEST: return (Style() & SS_NOTIFY) ? HTCLIENT : HTTRANSPARENT;
      case WM_LBUTTONDOWN:
        if (Style() & SS_NOTIFY) Notify(hwnd, STN_CLICKED);
        return 0;
      case WM_LBUTTONDBLCLK:
        if (Style() & SS_NOTIFY) Notify(hwnd, STN_DBLCLK);
        return 0;
      case STM_SETIMAGE:
      case STM_SETICON: {
        HBITMAP old = bitmap;
        // STM_SETICON carries the handle in wParam and STM_SETIMAGE in lParam. The previous handle
        // is returned so that the sender can dispose of it.
        bitmap = reinterpret_cast<HBITMAP>(message == STM_SETICON ? wParam : lParam);
        Redraw();
        return reinterpret_cast<LRESULT>(old);
      }
      case STM_GETIMAGE:
      case STM_GETICON: return reinterpret_cast<LRESULT>(bitmap);
      default: return Control::Handle(message, wParam, lParam);
    }
  }
};

// Keeps a range and a position in it. Each change of position or range goes through Clamp, so
// painting can rely on pos lying between the two bounds.
class Progress : public Control {
 public:
  int low = 0, high = 100, pos = 0, step = 10;
  COLORREF bar = CLR_DEFAULT_BAR, back = CLR_DEFAULT_BAR;
  // Marks a colour nobody has set. RGB() leaves the high byte zero, so no colour made with it can
  // equal this, and the system colour is looked up afresh at each paint.
  static constexpr COLORREF CLR_DEFAULT_BAR = 0xFF000000;

  // std::clamp needs its bounds in order, so a range given backwards is sorted first: with low 10
  // and high 0, the value 15 becomes 10.
  int Clamp(int v) const { return std::clamp(v, std::min(low, high), std::max(low, high)); }
  int Set(int v) {
    int old = pos;
    pos = Clamp(v);
    if (pos != old) Redraw();
    return old;
  }

  void Paint() {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    RECT r;
    GetClientRect(hwnd, &r);
    FillSolid(dc, r, back == CLR_DEFAULT_BAR ? FaceColour() : back);
    RECT in = r;
    SunkenEdge(dc, in);
    FillSolid(dc, in, back == CLR_DEFAULT_BAR ? FaceColour() : back);
    InflateRect(&in, -1, -1);
    int span = high - low;
    bool vertical = (Style() & PBS_VERTICAL) != 0;
    int length = vertical ? in.bottom - in.top : in.right - in.left;
    // The product is taken in 64 bits because a wide range times the length can exceed an int. A
    // length of 96 at position 60 of 0 to 100 gives 57, rounded down. An empty or backward range
    // fills nothing and avoids dividing by zero.
    int filled = span > 0 ? int(std::int64_t(length) * (pos - low) / span) : 0;
    COLORREF ink = bar == CLR_DEFAULT_BAR ? SelectionColour() : bar;
    if (Style() & PBS_SMOOTH) {
      // A vertical bar grows upwards from the bottom edge, a horizontal one from the left.
      RECT f = vertical ? RECT{in.left, in.bottom - filled, in.right, in.bottom}
                        : RECT{in.left, in.top, in.left + filled, in.bottom};
      FillSolid(dc, f, ink);
    } else {
      // Blocks of the platform's progress bar: two thirds of the height wide, a gap of two.
      int thick = vertical ? in.right - in.left : in.bottom - in.top;
      // With a thickness of 12 a block is 8 long and starts repeat every 10. A filled length of 57
      // gives blocks at 0, 10, 20, 30, 40 and 50, the last cut off at 57. The minimum of 2 keeps a
      // block visible in a very thin bar.
      int block = std::max(2, thick * 2 / 3);
      for (int at = 0; at < filled; at += block + 2) {
        int end = std::min(filled, at + block);
        RECT f = vertical ? RECT{in.left, in.bottom - end, in.right, in.bottom - at}
                          : RECT{in.left + at, in.top, in.left + end, in.bottom};
        FillSolid(dc, f, ink);
      }
    }
    EndPaint(hwnd, &ps);
  }

  LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam) override {
    switch (message) {
      case WM_PAINT: Paint(); return 0;
      case PBM_SETRANGE: {
        LRESULT old = MAKELONG(WORD(low), WORD(high));
        low = int(LOWORD(lParam));
        high = int(HIWORD(lParam));
        // A position outside the new range is pulled in: 80 becomes 50 when the range shrinks to 0
        // to 50.
        pos = Clamp(pos);
        Redraw();
        return old;
      }
      case PBM_SETRANGE32: {
        LRESULT old = MAKELONG(WORD(low), WORD(high));
        low = int(wParam);
        high = int(lParam);
        pos = Clamp(pos);
        Redraw();
        return old;
      }
      case PBM_GETRANGE: {
        // The structure is optional. The return value gives one bound in any case, the lower one
        // when wParam is not zero.
        if (auto* out = reinterpret_cast<PBRANGE*>(lParam)) *out = PBRANGE{low, high};
        return wParam ? low : high;
      }
      case PBM_SETPOS: return Set(int(wParam));
      case PBM_DELTAPOS: return Set(pos + int(wParam));
      case PBM_GETPOS: return pos;
      case PBM_SETSTEP: {
        int old = step;
        step = int(wParam);
        return old;
      }
      case PBM_STEPIT: {
        int old = pos;
        // With the range 0 to 100, position 95 and step 10, next is 105 and becomes 5. Landing
        // exactly on 100 stays there, and a negative step stops at the lower bound.
        int next = pos + step;
        // Past the end it starts again from the beginning, as the platform's does.
        if (next > std::max(low, high)) next = low + (next - std::max(low, high));
        pos = Clamp(next);
        Redraw();
        return old;
      }
      case PBM_SETBARCOLOR: {
        COLORREF old = bar;
        bar = COLORREF(lParam);
        Redraw();
        return old;
      }
      case PBM_SETBKCOLOR: {
        COLORREF old = back;
        back = COLORREF(lParam);
        Redraw();
        return old;
      }
      case WM_NCHITTEST: return HTCLIENT;
      default: return Control::Handle(message, wParam, lParam);
    }
  }
};

// Shows the parent's background; opening and playing succeed without showing frames.
class Animate : public Control {
 public:
  // Records only whether the last ACM_OPEN named something; a null lParam closes it. ACM_PLAY
  // succeeds only while this is set.
  bool open = false;
  LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam) override {
    switch (message) {
      case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(hwnd, &ps);
        RECT r;
        GetClientRect(hwnd, &r);
        HBRUSH b = ControlColours(hwnd, dc, WM_CTLCOLORSTATIC);
        if (!(Style() & ACS_TRANSPARENT)) FillRect(dc, &r, b);
        EndPaint(hwnd, &ps);
        return 0;
      }
      case ACM_OPEN:
        open = lParam != 0;
        return open;
      case ACM_PLAY: return open;
      case ACM_STOP: return TRUE;
      case WM_NCHITTEST: return HTTRANSPARENT;
      default: return Control::Handle(message, wParam, lParam);
    }
  }
};

}  // namespace

LRESULT StaticProc(HWND h, UINT m, WPARAM w, LPARAM l) { return ControlProc<Static>(h, m, w, l); }
LRESULT ProgressProc(HWND h, UINT m, WPARAM w, LPARAM l) { return ControlProc<Progress>(h, m, w, l); }
LRESULT AnimateProc(HWND h, UINT m, WPARAM w, LPARAM l) { return ControlProc<Animate>(h, m, w, l); }

}  // namespace platform::controls::detail
