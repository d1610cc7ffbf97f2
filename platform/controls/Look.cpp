// The platform look shared by the controls, their common messages, text layout and the
// registration of the window classes.
#include <algorithm>
#include <cctype>
#include <cstring>

#include "platform/base/CodePage.h"
#include "platform/controls/Internal.h"
#include "platform/gfx/Dc.h"
#include "platform/gfx/Font.h"

namespace platform::controls {

// Draws the classic edges, arrows and scroll bars, measures text and breaks it into lines, and
// gives the controls their base message handling and their registration. Scroll bar painting, hit
// testing and dragging share Geometry and ScrollThumb, so what is drawn and what the mouse finds
// agree as long as callers pass the same rectangle, range, page and position. Text goes from
// CharOffsets, which measures positions, to LayoutText, which cuts lines, to LineOfChar, which
// searches them. ControlColours and Notify are the paths from a control to its parent.
// RegisterControlClasses has to run before windows of these classes are created.
HFONT DefaultGuiFont() {
  // 8 points at 96 dots per inch; "MS Sans Serif" is drawn with Liberation Sans.
  static HFONT font = CreateFont(-11, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, OUT_DEFAULT_PRECIS,
                                 CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, "MS Sans Serif");
  // One handle is made on the first call and shared from then on, so callers may select it but
  // must not delete it.
  return font;
}

// Gives the average letter width and the font height. A null font means the default one, and 6 by
// 13 is the answer when no memory DC can be had.
SIZE FontBaseUnits(HFONT font) {
  SIZE units{6, 13};
  HDC dc = CreateCompatibleDC(nullptr);
  if (!dc) return units;
  HGDIOBJ old = SelectObject(dc, font ? font : DefaultGuiFont());
  static const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
  SIZE ext{};
  // Dividing by 26 gives twice the average of the 52 letters, and the last step rounds the half
  // up: 338 pixels give 13, then 14 / 2 = 7.
  if (GetTextExtentPoint32(dc, kAlphabet, 52, &ext) && ext.cx > 0) units.cx = (ext.cx / 26 + 1) / 2;
  units.cy = detail::FontHeight(dc);
  // The old object goes back first, so that the font is not still selected when the DC is deleted.
  SelectObject(dc, old);
  DeleteDC(dc);
  return units;
}

}  // namespace platform::controls

namespace platform::controls::detail {

void FillSolid(HDC dc, const RECT& r, COLORREF colour) {
  // An empty or inverted rectangle draws nothing, which lets the edge functions pass lines that
  // vanish in very small boxes.
  if (r.right <= r.left || r.bottom <= r.top) return;
  HBRUSH b = CreateSolidBrush(colour);
  FillRect(dc, &r, b);
  DeleteObject(b);
}

void HLine(HDC dc, int x0, int x1, int y, COLORREF colour) { FillSolid(dc, RECT{x0, y, x1, y + 1}, colour); }
void VLine(HDC dc, int x, int y0, int y1, COLORREF colour) { FillSolid(dc, RECT{x, y0, x + 1, y1}, colour); }

// Draws the border and shrinks r by the two pixels it takes, pressed or not, so the caller can go
// on painting inside r.
void RaisedEdge(HDC dc, RECT& r, bool pressed) {
  if (pressed) {
    // Pressed: a dark outline and a shadow line inside it.
    RECT o = r;
    HBRUSH dark = CreateSolidBrush(ShadowColour());
    FrameRect(dc, &o, dark);
    DeleteObject(dark);
    InflateRect(&r, -2, -2);
    return;
  }
  HLine(dc, r.left, r.right - 1, r.top, LightColour());
  VLine(dc, r.left, r.top, r.bottom - 1, LightColour());
  // The dark lines run the full length and come after the light ones, so the bottom left and top
  // right corners are dark.
  HLine(dc, r.left, r.right, r.bottom - 1, DarkColour());
  VLine(dc, r.right - 1, r.top, r.bottom, DarkColour());
  HLine(dc, r.left + 1, r.right - 1, r.bottom - 2, ShadowColour());
  VLine(dc, r.right - 2, r.top + 1, r.bottom - 1, ShadowColour());
  InflateRect(&r, -2, -2);
}

void SunkenEdge(HDC dc, RECT& r) {
  HLine(dc, r.left, r.right, r.top, ShadowColour());
  VLine(dc, r.left, r.top, r.bottom, ShadowColour());
  // Drawn after the shadow lines, so light wins the two corners where they meet. The inner pair
  // below follows the same order.
  HLine(dc, r.left, r.right, r.bottom - 1, LightColour());
  VLine(dc, r.right - 1, r.top, r.bottom, LightColour());
  HLine(dc, r.left + 1, r.right - 1, r.top + 1, DarkColour());
  VLine(dc, r.left + 1, r.top + 1, r.bottom - 1, DarkColour());
  HLine(dc, r.left + 1, r.right - 1, r.bottom - 2, FaceColour());
  VLine(dc, r.right - 2, r.top + 1, r.bottom - 1, FaceColour());
  InflateRect(&r, -2, -2);
}

void EtchedFrame(HDC dc, const RECT& r) {
  RECT a{r.left, r.top, r.right - 1, r.bottom - 1};
  RECT b{r.left + 1, r.top + 1, r.right, r.bottom};
  HBRUSH light = CreateSolidBrush(LightColour());
  HBRUSH shadow = CreateSolidBrush(ShadowColour());
  // The light frame lies one pixel right and down of the shadow frame. It is drawn first, so
  // shadow wins where the two cross.
  FrameRect(dc, &b, light);
  FrameRect(dc, &a, shadow);
  DeleteObject(light);
  DeleteObject(shadow);
}

// Sets every second pixel to black instead of inverting as DrawFocusRect does, so a second call
// does not erase it; the control has to repaint.
void FocusRect(HDC dc, const RECT& r) {
  for (int x = r.left; x < r.right; x += 2) {
    SetPixel(dc, x, r.top, RGB(0, 0, 0));
    SetPixel(dc, x, r.bottom - 1, RGB(0, 0, 0));
  }
  for (int y = r.top; y < r.bottom; y += 2) {
    SetPixel(dc, r.left, y, RGB(0, 0, 0));
    SetPixel(dc, r.right - 1, y, RGB(0, 0, 0));
  }
}

// Builds a triangle from lines that grow by two pixels a step, starting at the tip. Directions are
// 0 up, 1 down, 2 left and anything else right. A 16 by 16 box gives size 5, so the lines are 1,
// 3, 5, 7 and 9 pixels long.
void Arrow(HDC dc, const RECT& box, int dir, COLORREF colour) {
  int w = box.right - box.left, h = box.bottom - box.top;
  int size = std::max(2, std::min(w, h) / 4 + 1);  // half the base
  int cx = box.left + w / 2, cy = box.top + h / 2;
  for (int i = 0; i < size; ++i) {
    switch (dir) {
      case 0: HLine(dc, cx - i, cx + i + 1, cy - size / 2 + i, colour); break;
      case 1: HLine(dc, cx - i, cx + i + 1, cy + size / 2 - i, colour); break;
      case 2: VLine(dc, cx - size / 2 + i, cy - i, cy + i + 1, colour); break;
      default: VLine(dc, cx + size / 2 - i, cy - i, cy + i + 1, colour); break;
    }
  }
}

namespace {
struct BarGeometry {
  int start, end;  // the track between the arrows, along the bar
  int arrow;
};
BarGeometry Geometry(const RECT& r, bool vertical) {
  int length = vertical ? r.bottom - r.top : r.right - r.left;
  int thick = vertical ? r.right - r.left : r.bottom - r.top;
  // On a short bar the arrows share the length: 20 long and 16 thick gives two arrows of 10 and an
  // empty track.
  int arrow = std::min(thick, length / 2);
  int origin = vertical ? r.top : r.left;
  return {origin + arrow, origin + length - arrow, arrow};
}
}  // namespace

// Returns the thumb in the coordinates of r, or an empty rectangle if the track is 8 pixels or
// less, the range is empty or the page covers it all. For a horizontal bar 132 by 16 at the
// origin, range 0 to 99, page 10 and position 45, the track is 100, the thumb 10 and the offset 90
// * 45 / 90 = 45, so the thumb starts at x = 61.
RECT ScrollThumb(const RECT& r, bool vertical, int minPos, int maxPos, int page, int pos) {
  BarGeometry g = Geometry(r, vertical);
  int track = g.end - g.start;
  int range = maxPos - minPos + 1;
  if (range <= 0 || track <= 8 || (page > 0 && page >= range)) return RECT{0, 0, 0, 0};
  // Products are taken in 64 bits because track times page can exceed an int. Without a page the
  // thumb is as long as an arrow, if the track allows.
  int thumb = page > 0 ? std::max(8, int(std::int64_t(track) * page / range)) : std::min(track, g.arrow);
  // The last useful position is maxPos - page + 1, where the thumb touches the end of the track.
  // Positions past it are held there by the clamp below.
  int span = range - std::max(page, 1);
  int offset = span > 0 ? int(std::int64_t(track - thumb) * (std::clamp(pos, minPos, maxPos) - minPos) / span) : 0;
  offset = std::clamp(offset, 0, track - thumb);
  if (vertical) return RECT{r.left, g.start + offset, r.right, g.start + offset + thumb};
  return RECT{g.start + offset, r.top, g.start + offset + thumb, r.bottom};
}

void DrawScrollBar(HDC dc, const RECT& r, bool vertical, int minPos, int maxPos, int page, int pos, bool enabled) {
  BarGeometry g = Geometry(r, vertical);
  // The track: the light dotted grey of the platform, drawn as a plain light grey.
  FillSolid(dc, r, RGB(224, 224, 224));
  RECT a = vertical ? RECT{r.left, r.top, r.right, g.start} : RECT{r.left, r.top, g.start, r.bottom};
  RECT b = vertical ? RECT{r.left, g.end, r.right, r.bottom} : RECT{g.end, r.top, r.right, r.bottom};
  COLORREF ink = enabled ? RGB(0, 0, 0) : GreyText();
  for (int i = 0; i < 2; ++i) {
    RECT box = i ? b : a;
    FillSolid(dc, box, FaceColour());
    RECT inner = box;
    RaisedEdge(dc, inner, false);
    // Arrow numbers its directions in pairs, so i picks up or down on a vertical bar and 2 + i
    // left or right on a horizontal one.
    Arrow(dc, box, vertical ? i : 2 + i, ink);
  }
  RECT thumb = ScrollThumb(r, vertical, minPos, maxPos, page, pos);
  if (enabled && thumb.right > thumb.left) {
    FillSolid(dc, thumb, FaceColour());
    RECT inner = thumb;
    RaisedEdge(dc, inner, false);
  }
}

// Returns an SB_ code, or -1 for a point outside the bar or on a track without a thumb. SB_LINEUP
// is 0, so callers must compare with -1 and not test for zero. Horizontal bars use the same codes,
// as the left and right ones have equal values.
int ScrollBarHit(const RECT& r, bool vertical, int minPos, int maxPos, int page, int pos, POINT p) {
  if (!PtInRect(&r, p)) return -1;
  BarGeometry g = Geometry(r, vertical);
  int along = vertical ? p.y : p.x;
  if (along < g.start) return SB_LINEUP;
  if (along >= g.end) return SB_LINEDOWN;
  RECT thumb = ScrollThumb(r, vertical, minPos, maxPos, page, pos);
  int t0 = vertical ? thumb.top : thumb.left, t1 = vertical ? thumb.bottom : thumb.right;
  if (t1 > t0 && along >= t0 && along < t1) return SB_THUMBTRACK;
  if (t1 <= t0) return -1;
  return along < t0 ? SB_PAGEUP : SB_PAGEDOWN;
}

// The inverse of ScrollThumb while dragging. grabOffset is the distance from the thumb's leading
// edge to the point where it was grabbed, so the thumb does not jump under the mouse.
int ScrollBarTrack(const RECT& r, bool vertical, int minPos, int maxPos, int page, POINT p, int grabOffset) {
  BarGeometry g = Geometry(r, vertical);
  // Only the length is used, and it does not depend on the position, so minPos will do.
  RECT thumb = ScrollThumb(r, vertical, minPos, maxPos, page, minPos);
  int thumbLength = vertical ? thumb.bottom - thumb.top : thumb.right - thumb.left;
  int track = g.end - g.start - thumbLength;
  int range = maxPos - minPos + 1 - std::max(page, 1);
  if (track <= 0 || range <= 0) return minPos;
  int along = (vertical ? p.y : p.x) - grabOffset - g.start;
  along = std::clamp(along, 0, track);
  // Half the track is added to round to the nearest position: with track 90 and range 30, 44
  // pixels along give (1320 + 45) / 90 = 15, not 14.
  return minPos + int((std::int64_t(along) * range + track / 2) / track);
}

// Calls DefWindowProc directly, so no window procedure sees this message; it sets the default
// colours in dc and returns the brush.
HBRUSH DefaultColours(HWND hwnd, HDC dc, UINT message) {
  return reinterpret_cast<HBRUSH>(DefWindowProc(hwnd, message, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(hwnd)));
}

HBRUSH ControlColours(HWND control, HDC dc, UINT message) {
  HWND parent = GetParent(control);
  // GetParent gives the owner for a popup window, so the style is checked to ask real parents
  // only.
  if (parent && (GetWindowLongPtr(control, GWL_STYLE) & WS_CHILD)) {
    DefaultColours(control, dc, message);  // what a parent that only changes a colour keeps
    return reinterpret_cast<HBRUSH>(
        SendMessage(parent, message, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(control)));
  }
  return DefaultColours(control, dc, message);
}

// Sends WM_COMMAND with the id in the low word and the code in the high word. The parent's handler
// runs before this returns, so it may already have changed the control.
void Notify(HWND control, int code) {
  HWND parent = GetParent(control);
  if (!parent || !(GetWindowLongPtr(control, GWL_STYLE) & WS_CHILD)) return;
  int id = int(GetWindowLongPtr(control, GWL_ID));
  SendMessage(parent, WM_COMMAND, MAKEWPARAM(WORD(id), WORD(code)), reinterpret_cast<LPARAM>(control));
}

int TextWidth(HDC dc, std::string_view text) {
  if (text.empty()) return 0;
  SIZE s{};
  GetTextExtentPoint32(dc, text.data(), int(text.size()), &s);
  return s.cx;
}

// Gives the x of each byte offset, plus the total width as a last element. All bytes of a
// character get the x of its start: a one-byte character 6 wide and a two-byte one 12 wide give 0,
// 6, 6, 18.
std::vector<int> CharOffsets(HDC dc, std::string_view text) {
  std::vector<int> xs(text.size() + 1, 0);
  const unsigned cp = GetCodePage();
  std::vector<std::size_t> starts;  // of each character
  for (std::size_t i = 0; i < text.size();) {
    starts.push_back(i);
    std::size_t next = NextChar(cp, text, i);
    // Moves on by at least one byte and never past the end, so the loop finishes whatever NextChar
    // returns.
    i = next <= i ? i + 1 : std::min(next, text.size());
  }
  std::shared_ptr<const gfx::Font> font;
  if (gfx::Dc* d = gfx::DcFromHandle(dc)) font = d->GetFont();
  // One decoding for the whole text when it gives one code point a character; the
  // advances of characters add up.
  const std::u32string points = font ? gfx::DecodeText(text) : std::u32string();
  // Code points can be matched to characters by index only if the counts agree; otherwise each
  // character is measured on its own.
  const bool direct = font && points.size() == starts.size();
  int x = 0;
  for (std::size_t k = 0; k < starts.size(); ++k) {
    const std::size_t a = starts[k], b = k + 1 < starts.size() ? starts[k + 1] : text.size();
    for (std::size_t i = a; i < b; ++i) xs[i] = x;
    x += direct ? font->GlyphOf(points[k], true).advance : TextWidth(dc, text.substr(a, b - a));
  }
  xs[text.size()] = x;
  return xs;
}

int FontHeight(HDC dc) {
  if (gfx::Dc* d = gfx::DcFromHandle(dc))
    if (auto f = d->GetFont()) return f->Height();
  SIZE s{};
  GetTextExtentPoint32(dc, "Ay", 2, &s);
  return s.cy;
}

// Lines hold byte offsets into text, and the line end is counted in breakLength, not in length.
// "ab\r\ncd" gives {0, 2, 2} and {4, 2, 0}; empty text still gives one empty line.
std::vector<Line> LayoutText(HDC dc, std::string_view text, int width, bool wrap) {
  std::vector<Line> lines;
  const unsigned cp = GetCodePage();
  const int n = int(text.size());
  int start = 0;
  for (;;) {
    // One paragraph: up to the next line end.
    int end = start;
    while (end < n && text[std::size_t(end)] != '\r' && text[std::size_t(end)] != '\n') ++end;
    int breakLength = 0;
    if (end < n) breakLength = (text[std::size_t(end)] == '\r' && end + 1 < n && text[std::size_t(end) + 1] == '\n') ? 2 : 1;
    int at = start;
    if (wrap && width > 0) {
      const std::string_view piece = text.substr(std::size_t(start), std::size_t(end - start));
      const std::vector<int> xs = CharOffsets(dc, piece);
      auto x = [&](int i) { return xs[std::size_t(i - start)]; };
      while (x(end) - x(at) > width) {
        // The longest piece that fits, cut after its last blank if it has one.
        int fit = at, lastBlank = -1;
        for (int i = at; i < end;) {
          int next = int(NextChar(cp, text, std::size_t(i)));
          if (next <= i || next > end) next = i + 1;
          // With characters 6 wide and a width of 30, "one two" fits up to offset 5, but the last
          // blank ends at 4, so the lines are "one " and "two".
          if (x(next) - x(at) > width) break;
          if (text[std::size_t(i)] == ' ' || text[std::size_t(i)] == '\t') lastBlank = next;
          fit = next;
          i = next;
        }
        int cut = lastBlank > at ? lastBlank : fit;
        // Even when the width is less than one character the cut has to advance, or the outer loop
        // would not end.
        if (cut <= at) cut = int(NextChar(cp, text, std::size_t(at)));  // one character at least
        if (cut <= at || cut > end) cut = at + 1;
        lines.push_back({at, cut - at, 0});
        at = cut;
        if (at >= end) break;
      }
      // Wrapping used up the paragraph exactly, so its line end belongs to the last piece. Adding
      // a line here would show an extra empty one. The test at > start keeps a truly empty
      // paragraph out of this case.
      if (at >= end && !lines.empty() && lines.back().start + lines.back().length == end && at > start) {
        lines.back().breakLength = breakLength;
      } else {
        lines.push_back({at, end - at, breakLength});
      }
    } else {
      lines.push_back({at, end - at, breakLength});
    }
    if (breakLength == 0) break;
    start = end + breakLength;
    if (start >= n) {
      lines.push_back({n, 0, 0});  // the empty line after a final line end
      break;
    }
  }
  return lines;
}

int LineOfChar(const std::vector<Line>& lines, int at) {
  // The last line that starts at or before the character (a binary search: long texts
  // are asked for every character).
  auto after = std::upper_bound(lines.begin(), lines.end(), at, [](int a, const Line& l) { return a < l.start; });
  return after == lines.begin() ? 0 : int(after - lines.begin()) - 1;
}

bool StartsNoCase(std::string_view text, std::string_view prefix) {
  if (prefix.size() > text.size()) return false;
  return EqualNoCase(text.substr(0, prefix.size()), prefix);
}

// Compares byte by byte. The casts matter because tolower is undefined for negative char values
// other than EOF.
bool EqualNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  return true;
}

std::string Control::Text() const {
  int n = GetWindowTextLength(hwnd);
  // One extra byte leaves room for the terminator; the string is then cut to the length really
  // copied.
  std::string s(std::size_t(n) + 1, '\0');
  int got = GetWindowText(hwnd, s.data(), n + 1);
  s.resize(std::size_t(std::max(0, got)));
  return s;
}

LRESULT Control::Handle(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_SETFONT:
      // Only the handle is kept; whoever sent it still owns the font. The low word of lParam says
      // whether to repaint at once.
      font = reinterpret_cast<HFONT>(wParam);
      if (LOWORD(lParam)) Redraw();
      return 0;
    case WM_GETFONT: return reinterpret_cast<LRESULT>(font);
    case WM_ENABLE: Redraw(); return 0;
    case WM_ERASEBKGND: return 1;  // each control paints all of itself
    default: return DefWindowProc(hwnd, message, wParam, lParam);
  }
}

bool HasClass(HWND hwnd, const char* name) {
  char buffer[64];
  int n = GetClassName(hwnd, buffer, sizeof buffer);
  return n > 0 && EqualNoCase(std::string_view(buffer, std::size_t(n)), name);
}

bool IsDialog(HWND hwnd) { return hwnd && HasClass(hwnd, WC_DIALOG); }

// Does nothing if the name is already registered, so repeated calls are harmless and the first
// registration stays.
void RegisterControl(LPCSTR name, WNDPROC proc, HCURSOR cursor, UINT style) {
  WNDCLASS wc;
  if (GetClassInfo(nullptr, name, &wc)) return;
  wc = WNDCLASS{};
  wc.style = style;
  wc.lpfnWndProc = proc;
  wc.cbWndExtra = 8;
  wc.hCursor = cursor ? cursor : LoadCursor(nullptr, IDC_ARROW);
  wc.lpszClassName = name;
  RegisterClass(&wc);
}

}  // namespace platform::controls::detail

namespace platform::controls {

void RegisterControlClasses() {
  using namespace detail;
  // Set only once the dialog class is registered. After a failure the next call tries again, and
  // RegisterControl skips the classes that are already there.
  static bool done = false;
  if (done) return;
  WNDCLASS wc;
  RegisterControl(WC_BUTTON, ButtonProc);
  RegisterControl(WC_STATIC, StaticProc);
  RegisterControl(WC_EDIT, EditProc, LoadCursor(nullptr, IDC_IBEAM));
  RegisterControl(RICHEDIT_CLASS, RichEditProc);
  RegisterControl(RICHEDIT_CLASS10A, RichEditProc);
  RegisterControl(WC_LISTBOX, ListBoxProc);
  RegisterControl(WC_COMBOBOX, ComboBoxProc);
  RegisterControl("ComboLBox", ComboListProc, nullptr, CS_SAVEBITS);
  RegisterControl(WC_SCROLLBAR, ScrollBarProc);
  RegisterControl(UPDOWN_CLASS, UpDownProc);
  RegisterControl(PROGRESS_CLASS, ProgressProc);
  RegisterControl(ANIMATE_CLASS, AnimateProc);
  wc = WNDCLASS{};
  wc.style = CS_DBLCLKS | CS_SAVEBITS;
  wc.lpfnWndProc = DefDlgProc;
  // DefDlgProc keeps its own data in these extra bytes, so a dialog class must reserve them.
  wc.cbWndExtra = DLGWINDOWEXTRA;
  wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
  wc.lpszClassName = WC_DIALOG;
  // The dialog manager's class, under the platform's name for it.
  done = RegisterClass(&wc) != 0;
}

}  // namespace platform::controls
