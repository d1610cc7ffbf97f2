// The platform's plain message box: a small modal window with its buttons as child
// windows (ids IDOK, IDCANCEL...), so the automation finds them by text or id.
#include <algorithm>
#include <string>
#include <vector>

#include "platform/gfx/Gdi.h"
#include "platform/ui/Core.h"
#include "platform/ui/Paint.h"
#include "platform/ui/Ui.h"
#include "platform/ui/Window.h"

using namespace platform::ui::detail;

namespace {

// ShowBox builds a popup with a child window for each button, disables the owner and runs its own
// message loop until the Box is marked done. The Box lives on ShowBox's stack and BoxProc reaches
// it through the window's user data; each button owns a ButtonState on the heap the same way. A
// click is posted by ButtonProc as WM_COMMAND to the box, where BoxProc stores the id as the
// result. Keys go to the box itself, which holds the focus. MessageBox is the entry point and
// moves calls from other threads to the UI thread.
constexpr char kBoxClass[] = "#MessageBox";
constexpr char kButtonClass[] = "#MessageBoxButton";
constexpr int kButtonWidth = 80;
constexpr int kButtonHeight = 26;
constexpr int kMargin = 14;
constexpr int kIcon = 32;

// Shared by ShowBox and BoxProc. result counts once done is set; until then it is 0.
struct Box {
  std::string text;
  UINT type = 0;
  int result = 0;
  bool done = false;
  std::vector<int> buttons;
  int defaultId = IDOK;
  bool hasCancel = false;
};

// tracking lasts from the press until release or loss of capture; pressed tells whether the mouse
// is over the button meanwhile, and so whether it is drawn sunken.
struct ButtonState {
  bool pressed = false;
  bool tracking = false;
};

const char* ButtonText(int id) {
  switch (id) {
    case IDOK: return "OK";
    case IDCANCEL: return "Cancel";
    case IDABORT: return "Abort";
    case IDRETRY: return "Retry";
    case IDIGNORE: return "Ignore";
    case IDYES: return "Yes";
    case IDNO: return "No";
    default: return "";
  }
}

// Unknown types fall back to OK, so the list is never empty. ShowBox and BoxProc index into it
// without a check.
std::vector<int> ButtonsFor(UINT type) {
  switch (type & MB_TYPEMASK) {
    case MB_OKCANCEL: return {IDOK, IDCANCEL};
    case MB_ABORTRETRYIGNORE: return {IDABORT, IDRETRY, IDIGNORE};
    case MB_YESNOCANCEL: return {IDYES, IDNO, IDCANCEL};
    case MB_YESNO: return {IDYES, IDNO};
    case MB_RETRYCANCEL: return {IDRETRY, IDCANCEL};
    default: return {IDOK};
  }
}

// Null until ShowBox stores the pointer after creation, and again once it is cleared before
// destruction.
Box* BoxOf(HWND hwnd) { return reinterpret_cast<Box*>(GetWindowLongPtr(hwnd, GWL_USERDATA)); }

void Frame3d(HDC dc, RECT r, bool pressed) {
  HBRUSH face = GetSysColorBrush(COLOR_BTNFACE);
  FillRect(dc, &r, face);
  // Swapping the two edge colours makes the button look sunken. Bottom and right are filled last
  // and so own the corners they share.
  HBRUSH light = GetSysColorBrush(pressed ? COLOR_BTNSHADOW : COLOR_BTNHIGHLIGHT);
  HBRUSH dark = GetSysColorBrush(pressed ? COLOR_BTNHIGHLIGHT : COLOR_BTNSHADOW);
  RECT top{r.left, r.top, r.right, r.top + 1}, left{r.left, r.top, r.left + 1, r.bottom};
  RECT bottom{r.left, r.bottom - 1, r.right, r.bottom}, right{r.right - 1, r.top, r.right, r.bottom};
  FillRect(dc, &top, light);
  FillRect(dc, &left, light);
  FillRect(dc, &bottom, dark);
  FillRect(dc, &right, dark);
}

LRESULT ButtonProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  // Read on entry, so it is still null in WM_NCCREATE, where the state is allocated; WM_NCDESTROY
  // frees it.
  auto* state = reinterpret_cast<ButtonState*>(GetWindowLongPtr(hwnd, GWL_USERDATA));
  switch (message) {
    case WM_NCCREATE:
      SetWindowLongPtr(hwnd, GWL_USERDATA, reinterpret_cast<LONG_PTR>(new ButtonState));
      return TRUE;
    case WM_NCDESTROY:
      delete state;
      SetWindowLongPtr(hwnd, GWL_USERDATA, 0);
      return 0;
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(hwnd, &ps);
      RECT r;
      GetClientRect(hwnd, &r);
      Frame3d(dc, r, state && state->pressed);
      char text[32] = {};
      GetWindowText(hwnd, text, sizeof text);
      SetBkMode(dc, TRANSPARENT);
      SetTextColor(dc, RGB(0, 0, 0));
      // The frame is already drawn, so just the label moves by a pixel.
      if (state && state->pressed) OffsetRect(&r, 1, 1);
      DrawText(dc, text, -1, &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
      EndPaint(hwnd, &ps);
      return 0;
    }
    case WM_LBUTTONDOWN:
      if (state) {
        state->pressed = state->tracking = true;
        // With the capture the button also hears of moves and the release outside it, which end
        // the press.
        SetCapture(hwnd);
        InvalidateRect(hwnd, nullptr, FALSE);
      }
      return 0;
    case WM_MOUSEMOVE:
      if (state && state->tracking) {
        RECT r;
        GetClientRect(hwnd, &r);
        bool inside = PtInRect(&r, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}) != 0;
        // Dragging out raises the button and dragging back sinks it again; it is repainted on a
        // change, not for each move.
        if (inside != state->pressed) {
          state->pressed = inside;
          InvalidateRect(hwnd, nullptr, FALSE);
        }
      }
      return 0;
    case WM_LBUTTONUP:
      if (state && state->tracking) {
        // Saved before the flags are reset. Press, drag out and release leaves it false, so no
        // click follows.
        bool click = state->pressed;
        state->pressed = state->tracking = false;
        // Sends WM_CAPTURECHANGED to this button before returning; with tracking already false,
        // the handler below ignores it.
        ReleaseCapture();
        InvalidateRect(hwnd, nullptr, FALSE);
        if (click)
          PostMessage(GetParent(hwnd), WM_COMMAND, MAKEWPARAM(WORD(GetDlgCtrlID(hwnd)), BN_CLICKED),
                      reinterpret_cast<LPARAM>(hwnd));
      }
      return 0;
    case WM_CAPTURECHANGED:
      // Something else took the capture: the press is dropped without a click.
      if (state && state->tracking && reinterpret_cast<HWND>(lParam) != hwnd) {
        state->pressed = state->tracking = false;
        InvalidateRect(hwnd, nullptr, FALSE);
      }
      return 0;
    default: return DefWindowProc(hwnd, message, wParam, lParam);
  }
}

void DrawIcon(HDC dc, UINT type, int x, int y) {
  UINT icon = type & MB_ICONMASK;
  if (!icon) return;
  COLORREF fill = icon == MB_ICONHAND ? RGB(200, 0, 0) : icon == MB_ICONEXCLAMATION ? RGB(230, 190, 0) : RGB(0, 64, 200);
  // Any icon kind not named here gets the "i".
  const char* mark = icon == MB_ICONHAND ? "X" : icon == MB_ICONEXCLAMATION ? "!" : icon == MB_ICONQUESTION ? "?" : "i";
  HBRUSH b = CreateSolidBrush(fill);
  HPEN p = CreatePen(PS_SOLID, 1, RGB(0, 0, 0));
  HGDIOBJ oldB = SelectObject(dc, b);
  HGDIOBJ oldP = SelectObject(dc, p);
  Ellipse(dc, x, y, x + kIcon, y + kIcon);
  // The old brush and pen go back first, since GDI objects must not be deleted while selected into
  // a DC.
  SelectObject(dc, oldB);
  SelectObject(dc, oldP);
  DeleteObject(b);
  DeleteObject(p);
  RECT r{x, y, x + kIcon, y + kIcon};
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, icon == MB_ICONEXCLAMATION ? RGB(0, 0, 0) : RGB(255, 255, 255));
  DrawText(dc, mark, -1, &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
}

RECT TextArea(HWND hwnd, const Box* box) {
  RECT c;
  GetClientRect(hwnd, &c);
  // With an icon the text starts at 14 + 32 + 14 = 60, otherwise at 14.
  int left = kMargin + ((box->type & MB_ICONMASK) ? kIcon + kMargin : 0);
  // Undoes the height sum in ShowBox. For text 16 high without icon the client is 84 high, and 84
  // - 14 - 26 - 14 = 30 leaves 14 to 30, again 16.
  return RECT{left, kMargin, c.right - kMargin, c.bottom - kMargin - kButtonHeight - kMargin};
}

LRESULT BoxProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  Box* box = BoxOf(hwnd);
  switch (message) {
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(hwnd, &ps);
      RECT c;
      GetClientRect(hwnd, &c);
      FillRect(dc, &c, GetSysColorBrush(COLOR_BTNFACE));
      if (box) {
        DrawIcon(dc, box->type, kMargin, kMargin);
        RECT t = TextArea(hwnd, box);
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, RGB(0, 0, 0));
        DrawText(dc, box->text.c_str(), -1, &t, DT_LEFT | DT_WORDBREAK | DT_NOPREFIX);
      }
      EndPaint(hwnd, &ps);
      return 0;
    }
    case WM_COMMAND:
      if (box && HIWORD(wParam) == BN_CLICKED) {
        box->result = LOWORD(wParam);
        box->done = true;
      }
      return 0;
    case WM_KEYDOWN:
      if (!box) return 0;
      // Enter and Space both choose the default button; the buttons themselves do not take the
      // focus.
      if (wParam == VK_RETURN || wParam == VK_SPACE) {
        box->result = box->defaultId;
        box->done = true;
      } else if (wParam == VK_ESCAPE && (box->hasCancel || box->buttons.size() == 1)) {
        // Escape means Cancel where there is one, and the single button in an OK box. A Yes/No box
        // has no neutral answer and ignores it.
        box->result = box->hasCancel ? IDCANCEL : box->buttons[0];
        box->done = true;
      }
      return 0;
    case WM_CLOSE:
      // Same rule as Escape. The window is not destroyed here: done ends the loop, and ShowBox
      // cleans up.
      if (box && (box->hasCancel || box->buttons.size() == 1)) {
        box->result = box->hasCancel ? IDCANCEL : box->buttons[0];
        box->done = true;
      }
      return 0;
    // Claims the background is erased, because WM_PAINT fills the whole client area; this avoids
    // flicker.
    case WM_ERASEBKGND: return 1;
    default: return DefWindowProc(hwnd, message, wParam, lParam);
  }
}

void Register() {
  WNDCLASS wc;
  // The box class stands for both, as they are registered together.
  if (GetClassInfo(nullptr, kBoxClass, &wc)) return;
  wc = WNDCLASS{};
  wc.lpfnWndProc = BoxProc;
  wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
  wc.lpszClassName = kBoxClass;
  RegisterClass(&wc);
  wc.lpfnWndProc = ButtonProc;
  wc.lpszClassName = kButtonClass;
  RegisterClass(&wc);
}

// Returns the id of the chosen button, or 0 when the window cannot be created, is destroyed from
// outside, or the program quits.
int ShowBox(HWND owner, const std::string& text, const std::string& caption, UINT type) {
  Register();
  Box box;
  box.text = text;
  box.type = type;
  box.buttons = ButtonsFor(type);
  box.hasCancel = std::find(box.buttons.begin(), box.buttons.end(), IDCANCEL) != box.buttons.end();
  // The default button number sits in bits 8 to 11: MB_DEFBUTTON3 gives 2. For OK/Cancel that is
  // cut to the last index, 1, so Cancel becomes the default.
  std::size_t def = (type & MB_DEFMASK) >> 8;
  box.defaultId = box.buttons[std::min(def, box.buttons.size() - 1)];

  // Size from the text, wrapped at a readable width.
  HDC ref = GetDC(nullptr);
  RECT measure{0, 0, 360, 0};
  // DT_CALCRECT draws nothing; it sets the rectangle to the size the wrapped text needs.
  DrawText(ref, text.c_str(), -1, &measure, DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX);
  SIZE cap{};
  GetTextExtentPoint32(ref, caption.c_str(), int(caption.size()), &cap);
  ReleaseDC(nullptr, ref);
  int iconSpace = (type & MB_ICONMASK) ? kIcon + kMargin : 0;
  // Three buttons need 3 * 80 + 2 * 8 = 256.
  int buttonsWidth = int(box.buttons.size()) * kButtonWidth + (int(box.buttons.size()) - 1) * 8;
  // The widest need wins. Two buttons come to 168 + 28 = 196, so with short text and caption the
  // minimum of 200 applies.
  int clientW = std::max({int(measure.right) + iconSpace + 2 * kMargin, buttonsWidth + 2 * kMargin,
                          int(cap.cx) + 40, 200});
  int textH = std::max<int>(measure.bottom, (type & MB_ICONMASK) ? kIcon : 0);
  int clientH = kMargin + textH + kMargin + kButtonHeight + kMargin;
  DWORD style = WS_POPUP | WS_CAPTION | WS_SYSMENU;
  RECT frame{0, 0, clientW, clientH};
  AdjustWindowRect(&frame, style, FALSE);
  int w = frame.right - frame.left, h = frame.bottom - frame.top;
  SIZE desk{GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
  Window* ownerWindow = owner ? Get(owner) : nullptr;
  // A child owner is replaced by its top-level window; disabling the child alone would leave the
  // rest of that window usable.
  if (ownerWindow) owner = TopLevelOf(ownerWindow)->handle;
  RECT around{0, 0, desk.cx, desk.cy};
  // A hidden or minimised owner has no useful place to centre on, so the desktop is used.
  if (ownerWindow && IsWindowVisible(owner) && !IsIconic(owner)) GetWindowRect(owner, &around);
  // Centred, then kept on the desktop. An owner from 100 to 500 and a box 200 wide give 200; a box
  // wider than the desktop starts at 0.
  int x = std::clamp<int>((around.left + around.right - w) / 2, 0, std::max<int>(0, desk.cx - w));
  int y = std::clamp<int>((around.top + around.bottom - h) / 2, 0, std::max<int>(0, desk.cy - h));
  DWORD ex = (type & (MB_TOPMOST | MB_SYSTEMMODAL)) ? WS_EX_TOPMOST : 0;
  HWND hwnd = CreateWindowEx(ex, kBoxClass, caption.c_str(), style, x, y, w, h, ownerWindow ? owner : nullptr,
                             nullptr, nullptr, nullptr);
  if (!hwnd) return 0;
  // Messages sent during creation arrive before this, which is why BoxProc checks for null.
  SetWindowLongPtr(hwnd, GWL_USERDATA, reinterpret_cast<LONG_PTR>(&box));
  int bx = (clientW - buttonsWidth) / 2;
  for (int id : box.buttons) {
    CreateWindowEx(0, kButtonClass, ButtonText(id), WS_CHILD | WS_VISIBLE, bx, clientH - kMargin - kButtonHeight,
                   kButtonWidth, kButtonHeight, hwnd, reinterpret_cast<HMENU>(std::uintptr_t(id)), nullptr, nullptr);
    bx += kButtonWidth + 8;
  }

  CancelModes();
  // Remembered so that an owner already disabled, perhaps by an outer modal window, is not enabled
  // at the end.
  bool ownerWasEnabled = ownerWindow && IsWindowEnabled(owner);
  if (ownerWasEnabled) EnableWindow(owner, FALSE);
  ShowWindow(hwnd, SW_SHOW);
  SetFocus(hwnd);
  UpdateWindow(hwnd);
  ++S().modalDepth;
  bool idle = true;
  while (!box.done && IsWindow(hwnd)) {
    MSG msg;
    // When the queue runs empty the owner is told once, then GetMessage blocks. The loop condition
    // is tested again first, as the owner's handler may have closed the box.
    if (idle && !PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE)) {
      if (ownerWindow && IsWindow(owner)) SendMessage(owner, WM_ENTERIDLE, MSGF_MESSAGEBOX, reinterpret_cast<LPARAM>(hwnd));
      idle = false;
      continue;
    }
    if (!GetMessage(&msg, nullptr, 0, 0)) {
      // GetMessage has used up the quit message; without posting it again the outer loops would go
      // on running.
      PostQuitMessage(int(msg.wParam));  // for the loops outside this box
      break;
    }
    TranslateMessage(&msg);
    DispatchMessage(&msg);
    // Moves, paints and timers do not count as activity, or a running timer would send the owner
    // WM_ENTERIDLE over and over.
    if (msg.message != WM_MOUSEMOVE && msg.message != WM_PAINT && msg.message != WM_TIMER) idle = true;
  }
  --S().modalDepth;
  // Enabled before the box goes away, so that the owner can take the activation back.
  if (ownerWasEnabled && IsWindow(owner)) EnableWindow(owner, TRUE);
  if (IsWindow(hwnd)) {
    // The Box is on this stack frame; messages sent during destruction then find null instead.
    SetWindowLongPtr(hwnd, GWL_USERDATA, 0);
    DestroyWindow(hwnd);
  }
  if (ownerWindow && IsWindow(owner)) SetActiveWindow(owner);
  return box.done ? box.result : 0;
}

}  // namespace

int MessageBox(HWND owner, LPCSTR text, LPCSTR caption, UINT type) {
  // Copied into strings that the lambda below captures by value, so the caller's buffers are not
  // needed later. A null text becomes empty, a null caption "Error".
  std::string t = text ? text : "";
  std::string c = caption ? caption : "Error";
  if (!OnUiThread()) {
    // Shown by the UI thread; the worker waits, or gives up when the UI thread cannot.
    LRESULT r = 0;
    if (!platform::ui::RunOnUiThread([=] { return LRESULT(ShowBox(owner, t, c, type)); }, &r)) return 0;
    return int(r);
  }
  return ShowBox(owner, t, c, type);
}
