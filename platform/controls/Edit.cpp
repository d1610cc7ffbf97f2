// The edit control: single-line and multi-line, text limit, password style, read-only,
// change notifications (EN_UPDATE, then EN_CHANGE), line metrics.
#include <algorithm>
#include <cctype>
#include <cstring>

#include "platform/base/CodePage.h"
#include "platform/base/String.h"
#include "platform/controls/Internal.h"

namespace platform::controls::detail {
namespace {

// Runs the edit control with one object per window: messages enter through Handle, which works on
// the text, the selection and the scroll position held there. Keys and characters go to Key and
// Char, which alter the text with Replace and then call Changed to store the window text, scroll,
// repaint and notify the parent. Painting, hit tests and line queries lay the text out again from
// its present state, so no layout has to be kept up to date. Offsets into the text and into what
// is drawn differ for passwords; ShownIndex and TextIndex convert between them.
constexpr int kDefaultLimit = 30000;
constexpr int kMargin = 2;  // between the edge and the text

class Edit : public Control {
 public:
  // The real text, even for a password. Selection and limit count its bytes, not its characters.
  std::string text;
  // Byte offsets into text. selStart is the fixed end and can lie after selEnd, for example after
  // Shift+Left, so code that needs a range takes the minimum and maximum of the two.
  int selStart = 0, selEnd = 0;  // selEnd is the caret
  // A counter and not a flag, because a parent's answer to one notification can lead to another
  // typed change inside it.
  int typing = 0;                // inside the notifications of typed changes
  int limit = kDefaultLimit;
  bool modified = false;
  char passwordChar = 0;
  int firstLine = 0;  // multi-line: the top line shown
  int scrollX = 0;    // single-line: pixels scrolled off the left
  bool edge = false;  // draws the sunken edge itself
  bool tracking = false;
  // While set, format replaces the computed rectangle and no longer follows the window's size.
  bool rectSet = false;
  RECT format{};

  bool Multi() const { return (Style() & ES_MULTILINE) != 0; }
  bool ReadOnly() const { return (Style() & ES_READONLY) != 0; }
  // Wrapping needs a multi-line edit with neither horizontal scrolling style; with one of them,
  // lines end just at line ends.
  bool Wraps() const { return Multi() && !(Style() & (ES_AUTOHSCROLL | WS_HSCROLL)); }

  // The area for text, taken from the client area in steps: edge, scroll bar, margin. A 100 by 20
  // multi-line client area with an edge and a vertical bar gives left 4, right 100 - 2 - 16 - 2 =
  // 80, top 3 and bottom 17.
  RECT FormatRect() const {
    if (rectSet) return format;
    RECT r;
    GetClientRect(hwnd, &r);
    if (edge) InflateRect(&r, -2, -2);
    if (Style() & WS_VSCROLL) r.right -= kScrollBarSize;
    InflateRect(&r, -kMargin, Multi() ? -1 : 0);
    return r;
  }

  // What is drawn: the password character in place of each character.
  std::string Shown() const {
    if (!passwordChar || Multi()) return text;
    const unsigned cp = GetCodePage();
    std::string s;
    // The max with i + 1 makes the loop advance at least one byte, whatever NextChar returns, so
    // it must end.
    for (std::size_t i = 0; i < text.size(); i = std::max(i + 1, NextChar(cp, text, i))) s += passwordChar;
    return s;
  }
  // Byte index in the shown text for index `at` of the text (they differ for
  // password edits in double-byte code pages).
  int ShownIndex(int at) const {
    if (!passwordChar || Multi()) return at;
    const unsigned cp = GetCodePage();
    int n = 0;
    // Counts the characters that begin before `at`, since each is drawn as one byte. For two
    // double-byte characters, offset 2 gives 1 and offset 4 gives 2.
    for (std::size_t i = 0; i < text.size() && int(i) < at; i = std::max(i + 1, NextChar(cp, text, i))) ++n;
    return n;
  }
  // The inverse of ShownIndex: steps over `shown` whole characters and stops at the end of the
  // text. With two double-byte characters, shown index 1 gives byte 2.
  int TextIndex(int shown) const {
    if (!passwordChar || Multi()) return shown;
    const unsigned cp = GetCodePage();
    std::size_t i = 0;
    for (int n = 0; n < shown && i < text.size(); ++n) i = std::max(i + 1, NextChar(cp, text, i));
    return int(i);
  }

  // The offsets in the result refer to the shown text. In a multi-line edit that is the text
  // itself, so there they serve as text offsets too.
  std::vector<Line> Lines(HDC dc) const {
    RECT f = FormatRect();
    return LayoutText(dc, Shown(), f.right - f.left, Wraps());
  }

  // Lends f a memory DC with the control's font, for measuring outside WM_PAINT. The old font goes
  // back in before the DC is deleted. The result of f is held in a variable meanwhile, so f must
  // return a value.
  template <typename F>
  auto WithDc(F&& f) const {
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, Font());
    auto r = f(dc);
    SelectObject(dc, old);
    DeleteDC(dc);
    return r;
  }

  // Calls DefWindowProc directly, because sending WM_SETTEXT to the window would come back to
  // Handle, replace the text and call Changed again.
  void Mirror() {
    // The window text (what the automation and dumps see); a password stays hidden.
    std::string shown = passwordChar && !Multi() ? std::string(text.size() ? Shown() : "") : text;
    DefWindowProc(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(shown.c_str()));
  }

  // `typed`: the player's keys changed the text. A parent that writes the text back while
  // it hears of the change (an input filter) keeps the caret where the player types.
  void Changed(bool notify, bool typed = false) {
    // The order matters: the window text and the scroll position are brought up to date before the
    // parent is told, so a parent that queries the control in its handler sees the new state.
    modified = true;
    Mirror();
    ScrollToCaret();
    Redraw();
    if (notify) {
      HWND self = hwnd;
      // Raised around both notifications, so a WM_SETTEXT that arrives during either is recognised
      // as an answer to typing.
      if (typed) ++typing;
      Notify(self, EN_UPDATE);
      if (IsWindow(self)) Notify(self, EN_CHANGE);
      if (typed) --typing;
    }
  }

  void SetSel(int a, int b) {
    int n = int(text.size());
    // The selection collapses onto selEnd, so a caret at 7 with the anchor at 3 leaves both at 7.
    if (a < 0) {  // -1: no selection, the caret stays
      selStart = selEnd;
      Redraw();
      return;
    }
    a = std::min(a, n);
    // A negative or too large end means the end of the text, so 0 and -1 select everything. The
    // caret lands on b.
    b = (b < 0 || b > n) ? n : b;
    selStart = a;
    selEnd = b;
    Redraw();
  }

  // Replaces the selection; false when nothing of it fitted the limit.
  bool Replace(std::string insert, bool checkLimit) {
    // Takes the range in order, whichever way it was selected. The caller has to call Changed
    // afterwards, as nothing is mirrored or repainted here.
    int a = std::min(selStart, selEnd), b = std::max(selStart, selEnd);
    if (!Multi()) {
      // A single line ends at the first line end.
      std::size_t cut = insert.find_first_of("\r\n");
      if (cut != std::string::npos) insert.resize(cut);
    }
    if (checkLimit) {
      // The selected bytes will go, so they count as free room. With a limit of 10, 9 bytes of
      // text and 3 of them selected, room is 10 - (9 - 3) = 4.
      int room = limit - (int(text.size()) - (b - a));
      if (room < int(insert.size())) {
        const unsigned cp = GetCodePage();
        std::size_t keep = 0;
        // Keeps as many whole characters as fit, so a double-byte character is not cut in half. If
        // the limit was lowered below the present length, room can be negative and nothing is
        // kept.
        while (keep < insert.size()) {
          std::size_t next = std::max(keep + 1, NextChar(cp, insert, keep));
          if (int(next) > room) break;
          keep = next;
        }
        insert.resize(keep);
        Notify(hwnd, EN_MAXTEXT);
        // With a selection the call goes on even when nothing fits: the selected text is still
        // removed, and that counts as a change.
        if (insert.empty() && a == b) return false;
      }
    }
    text.replace(std::size_t(a), std::size_t(b - a), insert);
    selStart = selEnd = a + int(insert.size());
    return true;
  }

  // Moves the view just when the caret has left it. It also has to run after a change of size,
  // since a smaller window can leave the caret outside.
  void ScrollToCaret() {
    WithDc([&](HDC dc) {
      RECT f = FormatRect();
      if (Multi()) {
        auto lines = Lines(dc);
        int line = LineOfChar(lines, selEnd);
        int h = std::max(1, FontHeight(dc));
        int visible = std::max(1, int((f.bottom - f.top) / h));
        if (line < firstLine) firstLine = line;
        if (line >= firstLine + visible) firstLine = line - visible + 1;
      } else {
        std::string shown = Shown();
        int x = TextWidth(dc, std::string_view(shown).substr(0, std::size_t(ShownIndex(selEnd))));
        int w = f.right - f.left;
        // Scrolls a quarter of the width further than needed, so that typing on does not scroll at
        // each character. With w = 100 and x = 150, scrollX becomes 75 and the caret stands at 75
        // in the view.
        if (x - scrollX > w - 1) scrollX = x - w + w / 4;
        // The same to the left: with x = 40, w = 100 and scrollX = 75, scrollX becomes 15 and 25
        // pixels before the caret show.
        if (x < scrollX) scrollX = std::max(0, x - w / 4);
        // Text that fits as a whole is shown from its start, which also undoes old scrolling after
        // a deletion.
        if (TextWidth(dc, shown) <= w) scrollX = 0;
      }
      return 0;
    });
  }

  int LineStartOf(const std::vector<Line>& lines, int line) const {
    if (line < 0 || line >= int(lines.size())) return -1;
    return TextIndex(lines[std::size_t(line)].start);
  }

  // Client coordinates of the character at a text offset, with scrolling taken into account, so
  // they can lie outside the view. For a single line, y is the top of the format rectangle and not
  // the top of the centred text.
  POINT PosOf(HDC dc, int at) const {
    RECT f = FormatRect();
    std::string shown = Shown();
    int s = ShownIndex(at);
    if (!Multi()) return POINT{f.left - scrollX + TextWidth(dc, std::string_view(shown).substr(0, std::size_t(s))), f.top};
    auto lines = LayoutText(dc, shown, f.right - f.left, Wraps());
    int line = LineOfChar(lines, s);
    const Line& l = lines[std::size_t(line)];
    // An offset inside the line end, such as between \r and \n, is held to the end of the visible
    // part of the line.
    int col = std::min(s, l.start + l.length) - l.start;
    int h = FontHeight(dc);
    return POINT{f.left + LineX(dc, l, shown) + TextWidth(dc, std::string_view(shown).substr(std::size_t(l.start), std::size_t(col))),
                 f.top + (line - firstLine) * h};
  }

  int LineX(HDC dc, const Line& l, const std::string& shown) const {
    RECT f = FormatRect();
    int w = TextWidth(dc, std::string_view(shown).substr(std::size_t(l.start), std::size_t(l.length)));
    int room = f.right - f.left;
    switch (Style() & 3) {
      case ES_CENTER: return std::max(0, (room - w) / 2);
      case ES_RIGHT: return std::max(0, room - w);
      default: return 0;
    }
  }

  // The reverse of PosOf: returns the text offset of the character boundary nearest to the point.
  int CharFromPoint(HDC dc, POINT p) const {
    RECT f = FormatRect();
    std::string shown = Shown();
    const unsigned cp = GetCodePage();
    // Walks the boundaries until one lies right of x, then takes the nearer of it and the one
    // before. With characters 8 wide, x = 11 lies between 8 and 16 and gives the first boundary; x
    // = 12 is a tie and gives the second.
    auto pick = [&](int start, int length, int x) {
      int best = start;
      for (int i = start; i <= start + length;) {
        int w = TextWidth(dc, std::string_view(shown).substr(std::size_t(start), std::size_t(i - start)));
        if (w > x) {
          int prevW = TextWidth(dc, std::string_view(shown).substr(std::size_t(start), std::size_t(best - start)));
          return (x - prevW < w - x) ? best : i;
        }
        best = i;
        if (i >= start + length) break;
        i = std::max(i + 1, int(NextChar(cp, shown, std::size_t(i))));
      }
      return best;
    };
    if (!Multi()) return TextIndex(pick(0, int(shown.size()), p.x - f.left + scrollX));
    auto lines = LayoutText(dc, shown, f.right - f.left, Wraps());
    int h = std::max(1, FontHeight(dc));
    // Points above or below the text go to the first or last line, so a drag out of the control
    // still gives a usable offset.
    int line = std::clamp(firstLine + int((p.y - f.top) / h), 0, int(lines.size()) - 1);
    const Line& l = lines[std::size_t(line)];
    return pick(l.start, l.length, p.x - f.left - LineX(dc, l, shown));
  }

  void Paint() {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    RECT r;
    GetClientRect(hwnd, &r);
    HGDIOBJ oldFont = SelectObject(dc, Font());
    const bool enabled = IsWindowEnabled(hwnd);
    // Read-only and disabled edits ask with the static control's message, so the parent's colours
    // for static text apply to them.
    HBRUSH b = ControlColours(hwnd, dc, (ReadOnly() || !enabled) ? WM_CTLCOLORSTATIC : WM_CTLCOLOREDIT);
    // Read after the parent was asked, because its answer may have set the text colour in the DC.
    COLORREF ink = GetTextColor(dc);
    if (!enabled) ink = GreyText();
    RECT in = r;
    if (edge) {
      SunkenEdge(dc, in);
    }
    FillRect(dc, &in, b);
    if (Style() & WS_VSCROLL) {
      RECT bar{in.right - kScrollBarSize, in.top, in.right, in.bottom};
      int count = WithDc([&](HDC m) { return int(Lines(m).size()); });
      DrawScrollBar(dc, bar, true, 0, std::max(0, count - 1), 1, firstLine, enabled);
    }
    RECT f = FormatRect();
    std::string shown = Shown();
    // The selection is turned into shown offsets, as the layout below is in those units.
    int a = ShownIndex(std::min(selStart, selEnd)), z = ShownIndex(std::max(selStart, selEnd));
    bool showSel = focused || (Style() & ES_NOHIDESEL);
    SetBkMode(dc, TRANSPARENT);
    int h = FontHeight(dc);
    // Set after the edge and the scroll bar are drawn, which lie outside this rectangle. It cuts
    // off text scrolled to the left and a last line that fits in part.
    IntersectClipRect(dc, f.left, f.top, f.right, f.bottom);
    auto lines = Multi() ? LayoutText(dc, shown, f.right - f.left, Wraps()) : std::vector<Line>{{0, int(shown.size()), 0}};
    // A single line is centred vertically: a rectangle 20 high and a font 13 high give an offset
    // of 3. A font too tall for it starts at the top.
    int y = Multi() ? f.top : f.top + std::max(0, int((f.bottom - f.top - h) / 2));
    for (std::size_t i = std::size_t(Multi() ? firstLine : 0); i < lines.size() && y < f.bottom; ++i, y += h) {
      const Line& l = lines[i];
      int x = f.left + (Multi() ? LineX(dc, l, shown) : -scrollX);
      std::string_view piece = std::string_view(shown).substr(std::size_t(l.start), std::size_t(l.length));
      SetTextColor(dc, ink);
      TextOut(dc, x, y, piece.data(), int(piece.size()));
      // The part of the selection on this line. For a line from 10 to 20 and a selection from 5 to
      // 14 it is 10 to 14; s1 <= s0 means none of it is here.
      int s0 = std::max(a, l.start), s1 = std::min(z, l.start + l.length);
      if (showSel && s1 > s0) {
        int x0 = x + TextWidth(dc, piece.substr(0, std::size_t(s0 - l.start)));
        int x1 = x + TextWidth(dc, piece.substr(0, std::size_t(s1 - l.start)));
        // Painted over the plain text already drawn; the selected piece is then drawn once more in
        // white on top.
        FillSolid(dc, RECT{x0, y, x1, y + h}, SelectionColour());
        SetTextColor(dc, RGB(255, 255, 255));
        std::string_view sel = piece.substr(std::size_t(s0 - l.start), std::size_t(s1 - s0));
        TextOut(dc, x0, y, sel.data(), int(sel.size()));
      }
    }
    if (focused && selStart == selEnd) {
      POINT c = PosOf(dc, selEnd);
      int top = Multi() ? c.y : y - (lines.empty() ? 0 : h) ;
      // PosOf does not centre a single line, so the caret's top is computed here in the same way
      // as y for the text.
      if (!Multi()) top = f.top + std::max(0, int((f.bottom - f.top - h) / 2));
      VLine(dc, c.x, top, top + h, ink);
    }
    SelectObject(dc, oldFont);
    EndPaint(hwnd, &ps);
  }

  // Without extend the anchor follows the caret and the selection is dropped; with it the anchor
  // stays, which is how Shift and mouse drags select.
  void MoveCaret(int to, bool extend) {
    to = std::clamp(to, 0, int(text.size()));
    selEnd = to;
    if (!extend) selStart = to;
    ScrollToCaret();
    Redraw();
  }

  void Key(UINT vk) {
    const unsigned cp = GetCodePage();
    bool shift = GetKeyState(VK_SHIFT) < 0;
    switch (vk) {
      case VK_LEFT: MoveCaret(selEnd > 0 ? int(PrevChar(cp, text, std::size_t(selEnd))) : 0, shift); break;
      // Steps over a whole character, and by at least one byte.
      case VK_RIGHT: MoveCaret(selEnd < int(text.size()) ? int(std::max<std::size_t>(std::size_t(selEnd) + 1, NextChar(cp, text, std::size_t(selEnd)))) : selEnd, shift); break;
      case VK_HOME:
      case VK_END:
      case VK_UP:
      case VK_DOWN: {
        int to = WithDc([&](HDC dc) {
          if (!Multi()) return vk == VK_HOME || vk == VK_UP ? 0 : int(text.size());
          auto lines = Lines(dc);
          int line = LineOfChar(lines, ShownIndex(selEnd));
          const Line& l = lines[std::size_t(line)];
          if (vk == VK_HOME) return l.start;
          if (vk == VK_END) return l.start + l.length;
          // Up and Down take the caret's point, shift it by one line height and look up the
          // nearest character there, so the x position is kept as far as the other line allows.
          POINT p = PosOf(dc, selEnd);
          p.y += vk == VK_UP ? -FontHeight(dc) : FontHeight(dc);
          // On the first or last line the caret stays; CharFromPoint would otherwise clamp to the
          // same line and could move it.
          if (line + (vk == VK_UP ? -1 : 1) < 0 || line + (vk == VK_UP ? -1 : 1) >= int(lines.size())) return selEnd;
          return CharFromPoint(dc, p);
        });
        MoveCaret(to, shift);
        break;
      }
      case VK_DELETE:
        if (ReadOnly()) break;
        if (selStart == selEnd) {
          if (selEnd >= int(text.size())) break;
          int next = int(std::max<std::size_t>(std::size_t(selEnd) + 1, NextChar(cp, text, std::size_t(selEnd))));
          // A line end goes as a unit, so no lone \n is left behind.
          if (text.compare(std::size_t(selEnd), 2, "\r\n") == 0) next = selEnd + 2;
          // Selects the character after the caret, so that Replace with an empty string deletes
          // it.
          selStart = next;
        }
        Replace("", false);
        Changed(true, true);
        break;
      default: break;
    }
  }

  void Char(UINT ch) {
    if (ReadOnly()) {
      // Beeps for printable characters and Backspace; other control characters are dropped in
      // silence.
      if (ch >= 0x20 || ch == 8) MessageBeep(0);
      return;
    }
    const unsigned cp = GetCodePage();
    if (ch == 8) {
      if (selStart == selEnd) {
        if (selEnd == 0) return;
        int prev = int(PrevChar(cp, text, std::size_t(selEnd)));
        // Backspace after a line end takes both of its bytes, as Delete does.
        if (selEnd >= 2 && text.compare(std::size_t(selEnd) - 2, 2, "\r\n") == 0) prev = selEnd - 2;
        selStart = prev;
      }
      Replace("", false);
      Changed(true, true);
      return;
    }
    std::string insert;
    if (ch == '\r') {
      if (!Multi()) return;
      insert = "\r\n";
    } else if (ch < 0x20 && ch != '\t') {
      // Control characters that got this far, such as those from Ctrl with a letter, are not
      // inserted.
      return;
    } else if (ch == '\t' && !Multi()) {
      return;
    } else {
      // A double-byte character arrives in one value with the lead byte in the high half: 0x8140
      // is stored as 0x81 and then 0x40.
      if (ch > 0xFF) insert += char((ch >> 8) & 0xFF);
      insert += char(ch & 0xFF);
      if ((Style() & ES_NUMBER) && !(ch >= '0' && ch <= '9')) {
        MessageBeep(0);
        return;
      }
      if (Style() & ES_UPPERCASE) insert[insert.size() - 1] = char(std::toupper(static_cast<unsigned char>(insert.back())));
      if (Style() & ES_LOWERCASE) insert[insert.size() - 1] = char(std::tolower(static_cast<unsigned char>(insert.back())));
    }
    if (!Replace(insert, true)) {
      MessageBeep(0);
      return;
    }
    Changed(true, true);
  }

  LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam) override {
    switch (message) {
      case WM_NCCREATE: {
        // The three-dimensional look: a border becomes the sunken edge drawn inside.
        DWORD st = Style();
        DWORD ex = DWORD(GetWindowLongPtr(hwnd, GWL_EXSTYLE));
        if ((st & WS_BORDER) || (ex & WS_EX_CLIENTEDGE)) {
          edge = true;
          SetWindowLongPtr(hwnd, GWL_STYLE, LONG_PTR(st & ~WS_BORDER));
          SetWindowLongPtr(hwnd, GWL_EXSTYLE, LONG_PTR(ex & ~WS_EX_CLIENTEDGE));
        }
        if (st & ES_PASSWORD) passwordChar = '*';
        auto* cs = reinterpret_cast<CREATESTRUCT*>(lParam);
        if (cs && cs->lpszName) text = cs->lpszName;
        if (!Multi()) {
          std::size_t cut = text.find_first_of("\r\n");
          if (cut != std::string::npos) text.resize(cut);
        }
        LRESULT r = DefWindowProc(hwnd, message, wParam, lParam);
        // Comes after DefWindowProc, which stores the creation name as the window text; this
        // replaces it with the cut or masked form.
        Mirror();
        return r;
      }
      case WM_CREATE: return 0;
      case WM_PAINT: Paint(); return 0;
      case WM_SETTEXT: {
        const char* s = reinterpret_cast<const char*>(lParam);
        // Must be read before text is replaced. If the player types "a" to get "12a3" with the
        // caret at 3, this is 1; when a filter writes back "123", the caret goes to 3 - 1 = 2.
        const int fromEnd = int(text.size()) - selEnd;
        text = s ? s : "";
        if (!Multi()) {
          std::size_t cut = text.find_first_of("\r\n");
          if (cut != std::string::npos) text.resize(cut);
        }
        // Written back by a filter of the player's typing: the caret keeps its distance
        // from the end, so the characters the filter took out are behind it.
        selStart = selEnd = typing ? std::clamp(int(text.size()) - fromEnd, 0, int(text.size())) : 0;
        firstLine = 0;
        scrollX = 0;
        // A single-line edit tells its parent; a multi-line one does not, as on the platform.
        Changed(!Multi());
        // Has to follow Changed, which sets the flag: text set by the program does not count as
        // edited.
        modified = false;
        return TRUE;
      }
      case WM_GETTEXT:
        return platform::base::CopyToBuffer(text, reinterpret_cast<char*>(lParam), int(wParam));
      case WM_GETTEXTLENGTH: return LRESULT(text.size());
      case WM_GETDLGCODE: {
        LRESULT code = DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS;
        auto* msg = reinterpret_cast<const MSG*>(lParam);
        // Both Enter's key and its character: the character makes the new line.
        if (Multi() && (Style() & ES_WANTRETURN) && msg &&
            ((msg->message == WM_KEYDOWN && msg->wParam == VK_RETURN) ||
             (msg->message == WM_CHAR && msg->wParam == '\r')))
          code |= DLGC_WANTALLKEYS;
        return code;
      }
      case WM_SETFOCUS:
        focused = true;
        Redraw();
        Notify(hwnd, EN_SETFOCUS);
        return 0;
      case WM_KILLFOCUS:
        focused = false;
        Redraw();
        Notify(hwnd, EN_KILLFOCUS);
        return 0;
      case WM_LBUTTONDOWN:
      case WM_LBUTTONDBLCLK: {
        SetFocus(hwnd);
        POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        int at = WithDc([&](HDC dc) { return CharFromPoint(dc, p); });
        // The click sets the anchor too, unless Shift is held; later mouse moves then extend from
        // it.
        MoveCaret(at, (wParam & MK_SHIFT) != 0);
        SetCapture(hwnd);
        tracking = true;
        return 0;
      }
      case WM_MOUSEMOVE:
        if (tracking) {
          POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
          int at = WithDc([&](HDC dc) { return CharFromPoint(dc, p); });
          if (at != selEnd) MoveCaret(at, true);
        }
        return 0;
      case WM_LBUTTONUP:
        if (tracking) {
          tracking = false;
          ReleaseCapture();
        }
        return 0;
      case WM_CAPTURECHANGED: tracking = false; return 0;
      case WM_KEYDOWN: Key(UINT(wParam)); return 0;
      case WM_CHAR: Char(UINT(wParam)); return 0;
      case WM_SIZE: ScrollToCaret(); Redraw(); return 0;
      case EM_GETSEL: {
        int a = std::min(selStart, selEnd), b = std::max(selStart, selEnd);
        // Either pointer may be null. The return value has just 16 bits for each end, so the
        // pointers are the way to get larger offsets.
        if (auto* p = reinterpret_cast<DWORD*>(wParam)) *p = DWORD(a);
        if (auto* p = reinterpret_cast<DWORD*>(lParam)) *p = DWORD(b);
        return MAKELONG(WORD(a), WORD(b));
      }
      case EM_SETSEL: SetSel(int(wParam), int(lParam)); ScrollToCaret(); return 0;
      case EM_REPLACESEL: {
        const char* s = reinterpret_cast<const char*>(lParam);
        // Read-only is not tested here, so the program can still insert text. The change is not
        // marked as typed.
        if (Replace(s ? s : "", true)) Changed(true);
        return 0;
      }
      // Zero asks for the largest limit, and larger requests are capped to it so that the value
      // fits an int. Text already longer is left as it is.
      case EM_LIMITTEXT: limit = wParam ? int(std::min<WPARAM>(wParam, 0x7FFFFFFE)) : 0x7FFFFFFE; return 0;
      case EM_GETLIMITTEXT: return limit;
      case EM_SETREADONLY: {
        DWORD st = Style();
        SetWindowLongPtr(hwnd, GWL_STYLE, LONG_PTR(wParam ? (st | ES_READONLY) : (st & ~ES_READONLY)));
        Redraw();
        return TRUE;
      }
      case EM_SETPASSWORDCHAR:
        if (!Multi()) {
          passwordChar = char(wParam);
          Mirror();
          Redraw();
        }
        return 0;
      case EM_GETPASSWORDCHAR: return static_cast<unsigned char>(passwordChar);
      case EM_GETMODIFY: return modified;
      case EM_SETMODIFY: modified = wParam != 0; return 0;
      case EM_CANUNDO: return FALSE;
      case EM_UNDO: return FALSE;
      case EM_EMPTYUNDOBUFFER: return 0;
      case EM_GETLINECOUNT: return WithDc([&](HDC dc) { return Multi() ? LRESULT(Lines(dc).size()) : LRESULT(1); });
      case EM_GETFIRSTVISIBLELINE: return Multi() ? firstLine : 0;
      case EM_LINEINDEX: return WithDc([&](HDC dc) -> LRESULT {
          auto lines = Multi() ? Lines(dc) : std::vector<Line>{{0, int(Shown().size()), 0}};
          // -1 asks for the caret's line; an index outside the lines makes LineStartOf return -1.
          int line = int(wParam) == -1 ? LineOfChar(lines, ShownIndex(selEnd)) : int(wParam);
          return LineStartOf(lines, line);
        });
      case EM_LINEFROMCHAR: return WithDc([&](HDC dc) -> LRESULT {
          if (!Multi()) return 0;
          int at = int(wParam) == -1 ? std::min(selStart, selEnd) : int(wParam);
          return LineOfChar(Lines(dc), ShownIndex(at));
        });
      case EM_LINELENGTH: return WithDc([&](HDC dc) -> LRESULT {
          auto lines = Multi() ? Lines(dc) : std::vector<Line>{{0, int(Shown().size()), 0}};
          int at = int(wParam) == -1 ? selEnd : int(wParam);
          if (at > int(text.size())) return 0;
          const Line& l = lines[std::size_t(LineOfChar(lines, ShownIndex(at)))];
          return TextIndex(l.start + l.length) - TextIndex(l.start);
        });
      case EM_GETLINE: {
        char* out = reinterpret_cast<char*>(lParam);
        if (!out) return 0;
        WORD room = 0;
        // The caller puts the buffer's size in its first two bytes. It has to be read before the
        // line is copied over it, and memcpy does so without needing an aligned address.
        std::memcpy(&room, out, sizeof room);
        return WithDc([&](HDC dc) -> LRESULT {
          auto lines = Multi() ? Lines(dc) : std::vector<Line>{{0, int(Shown().size()), 0}};
          if (int(wParam) < 0 || int(wParam) >= int(lines.size())) return 0;
          const Line& l = lines[wParam];
          int a = TextIndex(l.start), z = TextIndex(l.start + l.length);
          int n = std::min<int>(z - a, room);
          std::memcpy(out, text.data() + a, std::size_t(n));  // not terminated, as on the platform
          return n;
        });
      }
      case EM_POSFROMCHAR: {
        int at = int(wParam);
        // An offset equal to the length is accepted and gives the position after the last
        // character.
        if (at < 0 || at > int(text.size())) return -1;
        POINT p = WithDc([&](HDC dc) { return PosOf(dc, at); });
        return MAKELONG(WORD(SHORT(p.x)), WORD(SHORT(p.y)));
      }
      case EM_CHARFROMPOS: {
        POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        int at = WithDc([&](HDC dc) { return CharFromPoint(dc, p); });
        int line = WithDc([&](HDC dc) { return Multi() ? LineOfChar(Lines(dc), ShownIndex(at)) : 0; });
        return MAKELONG(WORD(at), WORD(line));
      }
      case EM_GETRECT:
        if (auto* r = reinterpret_cast<RECT*>(lParam)) *r = FormatRect();
        return 0;
      case EM_SETRECT:
      case EM_SETRECTNP:
        if (auto* r = reinterpret_cast<const RECT*>(lParam)) {
          format = *r;
          rectSet = true;
        } else {
          // A null rectangle returns to the one computed from the client area.
          rectSet = false;
        }
        if (message == EM_SETRECT) Redraw();
        return 0;
      case EM_LINESCROLL:
        if (Multi()) {
          int count = WithDc([&](HDC dc) { return int(Lines(dc).size()); });
          firstLine = std::clamp(firstLine + int(lParam), 0, std::max(0, count - 1));
          Redraw();
        }
        return TRUE;
      case EM_SCROLL:
      case WM_VSCROLL: {
        if (!Multi()) return 0;
        int count = WithDc([&](HDC dc) { return int(Lines(dc).size()); });
        int page = WithDc([&](HDC dc) {
          RECT f = FormatRect();
          return std::max(1, int((f.bottom - f.top) / std::max(1, FontHeight(dc))));
        });
        int old = firstLine;
        switch (LOWORD(wParam)) {
          case SB_LINEUP: --firstLine; break;
          case SB_LINEDOWN: ++firstLine; break;
          case SB_PAGEUP: firstLine -= page; break;
          case SB_PAGEDOWN: firstLine += page; break;
          case SB_THUMBPOSITION:
          case SB_THUMBTRACK: firstLine = HIWORD(wParam); break;
          case SB_TOP: firstLine = 0; break;
          case SB_BOTTOM: firstLine = count; break;
          default: break;
        }
        // One clamp serves all the cases above: SB_BOTTOM sets count, which becomes count - 1, and
        // a page up past the start becomes 0.
        firstLine = std::clamp(firstLine, 0, std::max(0, count - 1));
        Redraw();
        return message == EM_SCROLL ? MAKELONG(WORD(firstLine - old), TRUE) : 0;
      }
      case EM_SCROLLCARET: ScrollToCaret(); Redraw(); return TRUE;
      default: return Control::Handle(message, wParam, lParam);
    }
  }
};

}  // namespace

LRESULT EditProc(HWND h, UINT m, WPARAM w, LPARAM l) { return ControlProc<Edit>(h, m, w, l); }

}  // namespace platform::controls::detail
