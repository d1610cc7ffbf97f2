#pragma once
// Internal: what the controls and the dialog manager share (drawing in the platform's
// look, notifications, the state each control keeps in its window bytes, text layout).
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/Geometry.h"
#include "platform/controls/Controls.h"
#include "platform/controls/Dialog.h"
#include "platform/gfx/Gdi.h"
#include "platform/gfx/GdiDefs.h"
#include "platform/ui/Paint.h"
#include "platform/ui/Window.h"
#include "platform/ui/Wnd.h"
#include "platform/base/CodePage.h"
#include "platform/base/Time.h"

namespace platform::controls::detail {

using platform::base::GetCodePage;
using platform::base::NextChar;
using platform::base::PrevChar;

// Colours of the platform look.
inline COLORREF FaceColour() { return GetSysColor(COLOR_BTNFACE); }
inline COLORREF ShadowColour() { return GetSysColor(COLOR_BTNSHADOW); }
inline COLORREF LightColour() { return GetSysColor(COLOR_BTNHIGHLIGHT); }
inline COLORREF DarkColour() { return RGB(0, 0, 0); }
inline COLORREF GreyText() { return GetSysColor(COLOR_GRAYTEXT); }
inline COLORREF SelectionColour() { return RGB(0, 0, 128); }

void FillSolid(HDC dc, const RECT& r, COLORREF colour);
void HLine(HDC dc, int x0, int x1, int y, COLORREF colour);
void VLine(HDC dc, int x, int y0, int y1, COLORREF colour);
// The two-pixel 3-D edge: raised (buttons) or sunken (edits, lists); `r` is shrunk to
// what is inside it.
void RaisedEdge(HDC dc, RECT& r, bool pressed);
void SunkenEdge(HDC dc, RECT& r);
void EtchedFrame(HDC dc, const RECT& r);
void FocusRect(HDC dc, const RECT& r);
// A small solid triangle pointing up (dir 0), down (1), left (2) or right (3).
void Arrow(HDC dc, const RECT& box, int dir, COLORREF colour);
// The scroll bar of a control, drawn into `r` (vertical or horizontal).
void DrawScrollBar(HDC dc, const RECT& r, bool vertical, int minPos, int maxPos, int page, int pos, bool enabled);
// Where on a scroll bar a point is: SB_LINEUP, SB_LINEDOWN, SB_PAGEUP, SB_PAGEDOWN,
// SB_THUMBTRACK (the thumb), or -1.
int ScrollBarHit(const RECT& r, bool vertical, int minPos, int maxPos, int page, int pos, POINT p);
// The position a thumb dragged to `p` stands for.
int ScrollBarTrack(const RECT& r, bool vertical, int minPos, int maxPos, int page, POINT p, int grabOffset);
RECT ScrollThumb(const RECT& r, bool vertical, int minPos, int maxPos, int page, int pos);
constexpr int kScrollBarSize = 16;

// Asks the parent for the colours (WM_CTLCOLORxxx); a parent that leaves them to
// DefWindowProc gets the system's.
HBRUSH ControlColours(HWND control, HDC dc, UINT message);
// DefWindowProc's colours for hwnd.
HBRUSH DefaultColours(HWND hwnd, HDC dc, UINT message);
// WM_COMMAND to the parent.
void Notify(HWND control, int code);

int TextWidth(HDC dc, std::string_view text);
int FontHeight(HDC dc);
// The x of every byte of the text from its start (a character's bytes share its x), and
// the text's width at the end.
std::vector<int> CharOffsets(HDC dc, std::string_view text);

// Text laid out in lines: each line is [start, start + length) of the text, followed by
// `breakLength` bytes of line end (0 at a wrap or at the end).
struct Line {
  int start = 0;
  int length = 0;
  int breakLength = 0;
};
// width <= 0 or !wrap: lines end only at line ends ("\r\n", "\r" or "\n"). With wrap,
// lines break after blanks; a word wider than the line is broken between characters.
std::vector<Line> LayoutText(HDC dc, std::string_view text, int width, bool wrap);
// The line that holds character index `at` (the last line for the end).
int LineOfChar(const std::vector<Line>& lines, int at);

// Every control keeps one of these (subclass) in its first window slot.
class Control {
 public:
  virtual ~Control() = default;
  HWND hwnd = nullptr;
  HFONT font = nullptr;
  bool focused = false;
  virtual LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam);
  DWORD Style() const { return DWORD(GetWindowLongPtr(hwnd, GWL_STYLE)); }
  int Id() const { return int(GetWindowLongPtr(hwnd, GWL_ID)); }
  void Redraw() { InvalidateRect(hwnd, nullptr, TRUE); }
  HFONT Font() const { return font ? font : DefaultGuiFont(); }
  std::string Text() const;
};

template <class T>
LRESULT ControlProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  auto* c = reinterpret_cast<Control*>(GetWindowLongPtr(hwnd, 0));
  if (message == WM_NCCREATE && !c) {
    c = new T;
    c->hwnd = hwnd;
    SetWindowLongPtr(hwnd, 0, reinterpret_cast<LONG_PTR>(c));
  }
  if (!c) return DefWindowProc(hwnd, message, wParam, lParam);
  if (message == WM_NCDESTROY) {
    LRESULT r = c->Handle(message, wParam, lParam);
    SetWindowLongPtr(hwnd, 0, 0);
    delete c;
    return r;
  }
  return c->Handle(message, wParam, lParam);
}

template <class T>
T* ControlOf(HWND hwnd) {
  return dynamic_cast<T*>(reinterpret_cast<Control*>(GetWindowLongPtr(hwnd, 0)));
}

void RegisterControl(LPCSTR name, WNDPROC proc, HCURSOR cursor = nullptr, UINT style = CS_DBLCLKS);

// Class procedures, one per file.
LRESULT ButtonProc(HWND, UINT, WPARAM, LPARAM);
LRESULT StaticProc(HWND, UINT, WPARAM, LPARAM);
LRESULT EditProc(HWND, UINT, WPARAM, LPARAM);
LRESULT RichEditProc(HWND, UINT, WPARAM, LPARAM);
LRESULT ListBoxProc(HWND, UINT, WPARAM, LPARAM);
LRESULT ComboBoxProc(HWND, UINT, WPARAM, LPARAM);
LRESULT ComboListProc(HWND, UINT, WPARAM, LPARAM);
LRESULT ScrollBarProc(HWND, UINT, WPARAM, LPARAM);
LRESULT UpDownProc(HWND, UINT, WPARAM, LPARAM);
LRESULT ProgressProc(HWND, UINT, WPARAM, LPARAM);
LRESULT AnimateProc(HWND, UINT, WPARAM, LPARAM);

// Buttons: the kind from the style.
inline DWORD ButtonType(DWORD style) { return style & BS_TYPEMASK; }
inline bool IsPushButton(DWORD style) {
  DWORD t = ButtonType(style);
  return t == BS_PUSHBUTTON || t == BS_DEFPUSHBUTTON || t == BS_OWNERDRAW || t == BS_USERBUTTON || t == BS_PUSHBOX;
}
bool IsDialog(HWND hwnd);
bool HasClass(HWND hwnd, const char* name);

// Case-insensitive (ASCII and the code page's single bytes by their lower-case forms).
bool StartsNoCase(std::string_view text, std::string_view prefix);
bool EqualNoCase(std::string_view a, std::string_view b);

}  // namespace platform::controls::detail
