// Buttons: push (and default), check boxes, radio buttons, group boxes and owner-drawn.
#include <algorithm>

#include "platform/controls/Internal.h"

namespace platform::controls::detail {
namespace {

class Button : public Control {
 public:
  int check = BST_UNCHECKED;
  bool pushed = false;    // drawn pressed
  bool tracking = false;  // the mouse went down on it and it holds the capture
  bool spaceDown = false;

  DWORD Type() const { return ButtonType(Style()); }
  bool IsCheck() const {
    DWORD t = Type();
    return t == BS_CHECKBOX || t == BS_AUTOCHECKBOX || t == BS_3STATE || t == BS_AUTO3STATE;
  }
  bool IsRadio() const { return Type() == BS_RADIOBUTTON || Type() == BS_AUTORADIOBUTTON; }

  void SetPushed(bool on) {
    if (pushed == on) return;
    pushed = on;
    Redraw();
  }

  void Click() {
    HWND self = hwnd;
    switch (Type()) {
      case BS_AUTOCHECKBOX: SetCheck(check == BST_CHECKED ? BST_UNCHECKED : BST_CHECKED); break;
      case BS_AUTO3STATE: SetCheck((check + 1) % 3); break;
      case BS_AUTORADIOBUTTON: CheckInGroup(); break;
      default: break;
    }
    if (IsWindow(self)) Notify(self, BN_CLICKED);
  }

  void SetCheck(int value) {
    if (check == value) return;
    check = value;
    Redraw();
  }

  // An automatic radio button checks itself and clears the others of its group.
  void CheckInGroup() {
    HWND parent = GetParent(hwnd);
    SetCheck(BST_CHECKED);
    if (!parent) return;
    for (HWND h = GetNextDlgGroupItem(parent, hwnd, FALSE); h && h != hwnd; h = GetNextDlgGroupItem(parent, h, FALSE)) {
      if (!HasClass(h, WC_BUTTON)) continue;
      DWORD t = ButtonType(DWORD(GetWindowLongPtr(h, GWL_STYLE)));
      if (t == BS_AUTORADIOBUTTON) SendMessage(h, BM_SETCHECK, BST_UNCHECKED, 0);
    }
  }

  void Paint() {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    RECT r;
    GetClientRect(hwnd, &r);
    HGDIOBJ oldFont = SelectObject(dc, Font());
    const bool enabled = IsWindowEnabled(hwnd);
    std::string text = Text();
    DWORD type = Type();
    if (type == BS_OWNERDRAW) {
      DRAWITEMSTRUCT di;
      di.CtlType = ODT_BUTTON;
      di.CtlID = UINT(Id());
      di.itemAction = ODA_DRAWENTIRE;
      di.itemState = (pushed ? ODS_SELECTED : 0) | (focused ? ODS_FOCUS : 0) | (enabled ? 0 : ODS_DISABLED);
      di.hwndItem = hwnd;
      di.hDC = dc;
      di.rcItem = r;
      if (HWND parent = GetParent(hwnd)) SendMessage(parent, WM_DRAWITEM, WPARAM(Id()), reinterpret_cast<LPARAM>(&di));
    } else if (type == BS_GROUPBOX) {
      HBRUSH b = ControlColours(hwnd, dc, WM_CTLCOLORSTATIC);
      SIZE ext{};
      GetTextExtentPoint32(dc, "Ay", 2, &ext);
      int h = FontHeight(dc);
      // The frame is drawn around the inside; the parent's background shows elsewhere.
      RECT frame{r.left, r.top + h / 2, r.right, r.bottom};
      EtchedFrame(dc, frame);
      if (!text.empty()) {
        int w = TextWidth(dc, text);
        RECT label{r.left + 8, r.top, std::min<LONG>(r.right - 2, r.left + 8 + w + 4), r.top + h};
        FillRect(dc, &label, b);
        SetBkMode(dc, TRANSPARENT);
        if (!enabled) SetTextColor(dc, GreyText());
        RECT t{label.left + 2, label.top, label.right, label.bottom};
        DrawText(dc, text.c_str(), int(text.size()), &t, DT_LEFT | DT_SINGLELINE | DT_TOP);
      }
    } else if (IsCheck() || IsRadio()) {
      HBRUSH b = ControlColours(hwnd, dc, WM_CTLCOLORSTATIC);
      FillRect(dc, &r, b);
      const int box = 13;
      bool leftText = (Style() & BS_LEFTTEXT) != 0;
      int top = r.top + (r.bottom - r.top - box) / 2;
      RECT mark{leftText ? r.right - box : r.left, top, leftText ? r.right : r.left + box, top + box};
      if (IsRadio()) DrawRadio(dc, mark, enabled);
      else DrawCheck(dc, mark, enabled);
      RECT t{leftText ? r.left : mark.right + 4, r.top, leftText ? mark.left - 4 : r.right, r.bottom};
      SetBkMode(dc, TRANSPARENT);
      if (!enabled) SetTextColor(dc, GreyText());
      UINT format = DT_VCENTER | DT_SINGLELINE | DT_LEFT;
      if (Style() & BS_MULTILINE) format = DT_WORDBREAK | DT_LEFT;
      DrawText(dc, text.c_str(), int(text.size()), &t, format);
      if (focused && !text.empty()) {
        RECT calc = t;
        DrawText(dc, text.c_str(), int(text.size()), &calc, format | DT_CALCRECT);
        int h = calc.bottom - calc.top;
        RECT f{t.left - 1, r.top + (r.bottom - r.top - h) / 2 - 1, std::min(t.right, calc.right) + 2,
               r.top + (r.bottom - r.top - h) / 2 + h + 1};
        if (format & DT_WORDBREAK) f = RECT{t.left - 1, t.top, calc.right + 2, calc.bottom + 1};
        FocusRect(dc, f);
      }
    } else {
      // Push buttons: the grey face with its 3-D edge; the default one has a black
      // outline around it.
      ControlColours(hwnd, dc, WM_CTLCOLORBTN);
      RECT face = r;
      bool isDefault = type == BS_DEFPUSHBUTTON;
      if (isDefault) {
        HBRUSH black = CreateSolidBrush(RGB(0, 0, 0));
        FrameRect(dc, &face, black);
        DeleteObject(black);
        InflateRect(&face, -1, -1);
      }
      FillSolid(dc, face, FaceColour());
      RECT inner = face;
      RaisedEdge(dc, inner, pushed);
      SetBkMode(dc, TRANSPARENT);
      SetTextColor(dc, enabled ? GetSysColor(COLOR_BTNTEXT) : GreyText());
      RECT t = inner;
      if (pushed) OffsetRect(&t, 1, 1);
      DrawText(dc, text.c_str(), int(text.size()), &t, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
      if (focused) {
        RECT f = inner;
        InflateRect(&f, -1, -1);
        FocusRect(dc, f);
      }
    }
    SelectObject(dc, oldFont);
    EndPaint(hwnd, &ps);
  }

  void DrawCheck(HDC dc, const RECT& m, bool enabled) {
    RECT r = m;
    SunkenEdge(dc, r);
    FillSolid(dc, r, (enabled && !pushed) ? RGB(255, 255, 255) : FaceColour());
    if (check == BST_UNCHECKED) return;
    COLORREF ink = (check == BST_INDETERMINATE || !enabled) ? GreyText() : RGB(0, 0, 0);
    // The tick: three pixels thick, from the left middle down and up to the right.
    int x = r.left + 1, y = r.top + 3;
    for (int i = 0; i < 7; ++i) {
      int dy = i < 3 ? i : 4 - i;
      VLine(dc, x + i, y + 1 + dy + (i < 3 ? 1 : 0), y + 4 + dy + (i < 3 ? 1 : 0), ink);
    }
  }

  void DrawRadio(HDC dc, const RECT& m, bool enabled) {
    // A circle from pixel spans: shadow above-left, light below-right, white inside.
    static const int kRows[12][2] = {{4, 8}, {2, 10}, {1, 11}, {1, 11}, {0, 12}, {0, 12},
                                     {0, 12}, {0, 12}, {1, 11}, {1, 11}, {2, 10}, {4, 8}};
    for (int y = 0; y < 12; ++y) {
      int a = kRows[y][0], b = kRows[y][1];
      HLine(dc, m.left + a, m.left + b, m.top + y, y < 6 ? ShadowColour() : LightColour());
    }
    for (int y = 1; y < 11; ++y) {
      int a = kRows[y][0] + 1, b = kRows[y][1] - 1;
      if (y == 1 || y == 10) a += 1, b -= 1;
      HLine(dc, m.left + a, m.left + b, m.top + y, enabled ? RGB(255, 255, 255) : FaceColour());
    }
    if (check == BST_CHECKED) {
      COLORREF ink = enabled ? RGB(0, 0, 0) : GreyText();
      HLine(dc, m.left + 5, m.left + 7, m.top + 4, ink);
      HLine(dc, m.left + 4, m.left + 8, m.top + 5, ink);
      HLine(dc, m.left + 4, m.left + 8, m.top + 6, ink);
      HLine(dc, m.left + 5, m.left + 7, m.top + 7, ink);
    }
  }

  LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam) override {
    switch (message) {
      case WM_PAINT: Paint(); return 0;
      case WM_GETDLGCODE: {
        DWORD t = Type();
        if (t == BS_GROUPBOX) return DLGC_STATIC;
        if (IsRadio()) return DLGC_BUTTON | DLGC_RADIOBUTTON;
        if (t == BS_DEFPUSHBUTTON) return DLGC_BUTTON | DLGC_DEFPUSHBUTTON;
        if (IsPushButton(Style())) return DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON;
        return DLGC_BUTTON;
      }
      case WM_SETTEXT: {
        LRESULT r = DefWindowProc(hwnd, message, wParam, lParam);
        Redraw();
        return r;
      }
      case WM_NCHITTEST: return Type() == BS_GROUPBOX ? HTTRANSPARENT : HTCLIENT;
      case WM_LBUTTONDOWN:
      case WM_LBUTTONDBLCLK:
        if (Type() == BS_GROUPBOX) return 0;
        SetFocus(hwnd);
        SetCapture(hwnd);
        tracking = true;
        SetPushed(true);
        return 0;
      case WM_MOUSEMOVE:
        if (tracking) {
          RECT r;
          GetClientRect(hwnd, &r);
          SetPushed(PtInRect(&r, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}) != 0);
        }
        return 0;
      case WM_LBUTTONUP:
        if (tracking) {
          tracking = false;
          bool inside = pushed;
          SetPushed(false);
          ReleaseCapture();
          if (inside) Click();
        }
        return 0;
      case WM_CAPTURECHANGED:
        if (tracking && reinterpret_cast<HWND>(lParam) != hwnd) {
          tracking = false;
          SetPushed(false);
        }
        return 0;
      case WM_KEYDOWN:
        if (wParam == VK_SPACE && !spaceDown) {
          spaceDown = true;
          SetPushed(true);
        }
        return 0;
      case WM_KEYUP:
        if (wParam == VK_SPACE && spaceDown) {
          spaceDown = false;
          SetPushed(false);
          Click();
        }
        return 0;
      case WM_SETFOCUS:
        focused = true;
        Redraw();
        if (Style() & BS_NOTIFY) Notify(hwnd, BN_SETFOCUS);
        return 0;
      case WM_KILLFOCUS:
        focused = false;
        spaceDown = false;
        if (pushed && !tracking) SetPushed(false);
        Redraw();
        if (Style() & BS_NOTIFY) Notify(hwnd, BN_KILLFOCUS);
        return 0;
      case BM_GETCHECK: return (IsCheck() || IsRadio()) ? check : 0;
      case BM_SETCHECK:
        if (IsCheck() || IsRadio()) SetCheck(int(wParam) & 3);
        return 0;
      case BM_GETSTATE: return check | (pushed ? BST_PUSHED : 0) | (focused ? BST_FOCUS : 0);
      case BM_SETSTATE: SetPushed(wParam != 0); return 0;
      case BM_SETSTYLE: {
        DWORD st = Style();
        SetWindowLongPtr(hwnd, GWL_STYLE, LONG_PTR((st & ~0xFFFFu) | (DWORD(wParam) & 0xFFFFu)));
        if (LOWORD(lParam)) Redraw();
        return 0;
      }
      case BM_CLICK:
        if (IsWindowEnabled(hwnd)) Click();
        return 0;
      default: return Control::Handle(message, wParam, lParam);
    }
  }
};

}  // namespace

LRESULT ButtonProc(HWND h, UINT m, WPARAM w, LPARAM l) { return ControlProc<Button>(h, m, w, l); }

}  // namespace platform::controls::detail
