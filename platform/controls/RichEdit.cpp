// The rich edit as the system uses it: a read-only text pane with one character format
// (face, size, colour, charset) and one paragraph alignment for all its text, a
// background colour, word wrap at the formatting rectangle, line and position metrics
// and scrolling.
#include <algorithm>
#include <cstring>

#include "platform/controls/Internal.h"
#include "platform/base/String.h"

namespace platform::controls::detail {
namespace {

// The room the rich edit leaves between its client edge and its text.
constexpr int kInsetX = 2, kInsetTop = 1;

// Holds one string and answers every question about it from a line layout that is computed on
// demand. Handle takes the messages: those that change the text or the font raise version, and the
// next call of Laid sees the difference and breaks the lines again. FormatRect settles the width
// for that layout, after ShownBars has found which scroll bars take room from it. Painting, line
// counts and character positions all go through these two, so they agree on where lines break.
// Scrolling moves in whole lines through ScrollTo, which keeps firstLine within the text.
class RichEdit : public Control {
 public:
  struct Bars {
    bool v = false, h = false;
  };
  // Line starts, the selection and character positions are byte offsets into this string.
  std::string text;
  // Owned: made by Rebuild and deleted there or in the destructor. While it is null the control's
  // own font is used.
  HFONT ownFont = nullptr;
  // dwMask gathers the attributes that have been set so far. Those without their bit are taken
  // from the font instead, see Rebuild and FillFormat.
  CHARFORMAT format;
  PARAFORMAT para;
  COLORREF background = 0;
  // While true, background is ignored and the system's window colour is looked up at each paint.
  bool systemBackground = true;
  bool wrap = true;
  // rect counts only while this is true; otherwise the rectangle is worked out from the client
  // area.
  bool rectSet = false;
  RECT rect{};
  // The line drawn at the top of the formatting rectangle, an index into the laid out lines.
  int firstLine = 0;
  int limit = 32767;
  DWORD eventMask = 0;
  // Kept in the order given, so selStart may be the larger one; readers take the minimum and
  // maximum. selEnd stands for the caret.
  int selStart = 0, selEnd = 0;
  // The layout, kept until the text, the font or the width changes: callers ask for
  // every character's position.
  struct Layout {
    // Starts at 0 while the control's version starts at 1, so the first call of Laid finds a
    // mismatch and fills the layout.
    unsigned version = 0;
    HFONT font = nullptr;
    int width = -1;
    bool wrap = true;
    std::vector<Line> lines;
    int height = 1;
  };
  // A DC made only when a cache has to be filled.
  struct LazyDc {
    const RichEdit& owner;
    HDC dc = nullptr;
    HGDIOBJ old = nullptr;
    explicit LazyDc(const RichEdit& o) : owner(o) {}
    // A copy would select out and delete the same DC a second time.
    LazyDc(const LazyDc&) = delete;
    // The first conversion makes the DC and later ones return the same one. A LazyDc handed on by
    // reference costs nothing until somebody measures with it.
    operator HDC() {
      if (!dc) {
        dc = CreateCompatibleDC(nullptr);
        old = SelectObject(dc, owner.TextFont());
      }
      return dc;
    }
    ~LazyDc() {
      if (!dc) return;
      // The DC must let go of the text font before it is deleted, since the font lives on.
      SelectObject(dc, old);
      DeleteDC(dc);
    }
  };
  mutable Layout layout;
  // The x of every byte of one line (the last asked), from its start, and the line's width
  // at the end: the widths of characters add up.
  mutable int xsLine = -1;
  mutable std::vector<int> xs;
  // The last answer of ShownBars with everything it depended on. Anything new that influences the
  // bars has to be added here and to the comparison there, or an old answer is returned.
  mutable struct {
    unsigned version = 0;
    HFONT font = nullptr;
    RECT client{};
    DWORD style = 0;
    bool rectSet = false;
    RECT rect{};
    bool wrap = true;
    Bars bars;
    bool valid = false;
  } barsCache;
  unsigned version = 1;  // of the text and the font

  // Only colour and charset are marked as set, and both to their neutral values, so a new control
  // shows the font and colours it is given.
  RichEdit() {
    format.dwMask = CFM_COLOR | CFM_CHARSET;
    format.dwEffects = CFE_AUTOCOLOR;
    format.bCharSet = DEFAULT_CHARSET;
    para.dwMask = PFM_ALIGNMENT;
    para.wAlignment = PFA_LEFT;
  }
  ~RichEdit() override {
    if (ownFont) DeleteObject(ownFont);
  }

  HFONT TextFont() const { return ownFont ? ownFont : Font(); }

  // Runs f with a memory DC that has the text font selected. The result is held by value, because
  // the DC is gone by the time the caller gets it.
  template <typename F>
  auto WithDc(F&& f) const {
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, TextFont());
    auto r = f(dc);
    SelectObject(dc, old);
    DeleteDC(dc);
    return r;
  }

  // The client rectangle as WM_SIZE last told it (asked for every character's position).
  bool sized = false;
  RECT client{};
  // Asks the window until the first WM_SIZE has arrived, and from then on answers from the stored
  // size.
  RECT Client() const {
    if (sized) return client;
    RECT r;
    GetClientRect(hwnd, &r);
    return r;
  }
  RECT TextArea(Bars bars) const { return TextArea(bars, Client()); }
  // A client of 200 by 100 without bars gives left 2, top 1, right 198, bottom 100. The max and
  // min keep a tiny client from turning inside out: at a width of 1, right becomes 2, equal to
  // left, and the area is empty.
  static RECT TextArea(Bars bars, RECT r) {
    if (bars.v) r.right -= kScrollBarSize;
    if (bars.h) r.bottom -= kScrollBarSize;
    r.left += kInsetX;
    r.right = std::max(r.left, r.right - kInsetX);
    r.top = std::min(r.bottom, r.top + kInsetTop);
    return r;
  }
  // The scroll bars its style asks for, shown only while the text needs them unless
  // ES_DISABLENOSCROLL keeps them (disabled) all the time. Wrapped text never needs the
  // horizontal one.
  Bars ShownBars() const { return ShownBars(Client()); }
  Bars ShownBars(const RECT& client) const {
    const DWORD style = Style();
    const bool wantV = (style & WS_VSCROLL) != 0, wantH = (style & WS_HSCROLL) != 0;
    const bool keep = (style & ES_DISABLENOSCROLL) != 0;
    Bars bars{wantV && keep, wantH && keep};
    // With the bars always kept, or none asked for, the answer does not depend on the text and
    // nothing is measured.
    if (keep || (!wantV && !wantH)) return bars;
    auto& c = barsCache;
    // rect is compared only while it is in force; a leftover value from earlier has no influence
    // on the bars.
    if (c.valid && c.version == version && c.font == TextFont() && EqualRect(&c.client, &client) && c.style == style &&
        c.rectSet == rectSet && (!rectSet || EqualRect(&c.rect, &rect)) && c.wrap == wrap)
      return c.bars;
    bars = WithDc([&](HDC dc) {
      const int h = std::max(1, FontHeight(dc));
      if (wantV) {
        // More line ends than the pane has lines: the vertical bar is needed whatever the
        // wrapping, and the text is laid out once, beside it.
        int ends = 0;
        // A \r\n pair counts once, at its \n, and a lone \r counts by itself: "a\r\nb\rc" has two
        // ends and so three lines.
        for (std::size_t i = 0; i < text.size(); ++i)
          ends += text[i] == '\n' || (text[i] == '\r' && (i + 1 == text.size() || text[i + 1] != '\n'));
        RECT f = rectSet ? rect : TextArea(bars, client);
        // With 99 pixels of height and lines of 16, six lines fit; a sixth line end makes a
        // seventh line and brings the bar.
        if (ends + 1 > std::max(1, int(f.bottom - f.top) / h)) bars.v = true;
      }
      for (int round = 0; round < 3; ++round) {  // a bar only ever appears: two rounds settle it
        RECT f = rectSet ? rect : TextArea(bars, client);
        // The text is laid out at the width that the bars found so far leave. The layout of the
        // last round stays in place, so the callers that follow with the same width find it ready.
        const auto& lines = Laid(dc, f.right - f.left);
        bool needH = false;
        if (!wrap)
          for (const Line& l : lines)
            needH = needH || TextWidth(dc, std::string_view(text).substr(std::size_t(l.start), std::size_t(l.length))) >
                                 f.right - f.left;
        // One bar can bring the other: the vertical one takes width from long lines, the
        // horizontal one takes height. A bar once found necessary is carried over, so a round
        // either adds one or ends the loop.
        Bars next{bars.v || (wantV && int(lines.size()) > std::max(1, int(f.bottom - f.top) / h)), bars.h || (wantH && needH)};
        if (next.v == bars.v && next.h == bars.h) break;
        bars = next;
      }
      return bars;
    });
    // The values are assigned by position and must stay in the order of the struct's fields.
    c = {version, TextFont(), client, style, rectSet, rect, wrap, bars, true};
    return bars;
  }

  // Breaks the text into lines again only when version, font, width or wrap differs from the last
  // time. It takes any kind of DC holder so that a LazyDc passes through unopened on a hit. The
  // reference points into layout, and its contents change with the next new layout.
  template <class D>
  const std::vector<Line>& Laid(D&& dc, int width) const {
    if (layout.version != version || layout.font != TextFont() || layout.width != width || layout.wrap != wrap)     {
      layout = Layout{version, TextFont(), width, wrap, LayoutText(dc, text, width, wrap), std::max(1, FontHeight(dc))};
      // The stored offsets belong to a line of the old layout, and the same index may now mean
      // other text.
      xsLine = -1;
    }
    return layout.lines;
  }

  // A rectangle that was set is returned as it is, with no room taken off for bars or insets.
  RECT FormatRect() const {
    if (rectSet) return rect;
    const RECT client = Client();
    return TextArea(ShownBars(client), client);
  }

  const std::vector<Line>& Lines(HDC dc) const {
    RECT f = FormatRect();
    return Laid(dc, f.right - f.left);
  }

  // Gives the offsets of one line, measuring only when another line was asked for last. Laid must
  // have run before, because it alone clears xsLine after a change. The next call for a different
  // line overwrites the vector behind the reference.
  template <class D>
  const std::vector<int>& XsOf(D&& dc, const std::vector<Line>& lines, int line) const {
    if (xsLine == line) return xs;
    const Line& l = lines[std::size_t(line)];
    xs = CharOffsets(dc, std::string_view(text).substr(std::size_t(l.start), std::size_t(l.length)));
    xsLine = line;
    return xs;
  }

  int LineX(const RECT& f, int width) const {
    int room = f.right - f.left;
    switch (para.wAlignment) {
      case PFA_CENTER: return std::max(0, (room - width) / 2);
      case PFA_RIGHT: return std::max(0, room - width);
      default: return 0;
    }
  }
  int LineX(HDC dc, const Line& l) const {
    return LineX(FormatRect(), TextWidth(dc, std::string_view(text).substr(std::size_t(l.start), std::size_t(l.length))));
  }

  POINT PosOf(int at) const {
    // This has to come before Laid: finding the bars may lay the text out at other widths and
    // would change the lines under a reference taken earlier.
    const RECT f = FormatRect();
    LazyDc dc(*this);
    const auto& lines = Laid(dc, f.right - f.left);
    int line = LineOfChar(lines, at);
    const Line& l = lines[std::size_t(line)];
    // An offset inside the line break lies beyond the line's length and is treated as its end.
    int col = std::clamp(at - l.start, 0, l.length);
    const int h = layout.height;
    // The end of a line that ends in a line break is where the next character would be.
    if (at > l.start + l.length && line + 1 < int(lines.size()))
      return POINT{f.left + LineX(f, XsOf(dc, lines, line + 1).back()), f.top + (line + 1 - firstLine) * h};
    const auto& x = XsOf(dc, lines, line);
    return POINT{f.left + LineX(f, x.back()) + x[std::size_t(col)], f.top + (line - firstLine) * h};
  }

  // The character format applies to the whole text: a new font when the face, size or
  // weight change.
  void ApplyFormat(const CHARFORMAT& cf) {
    if (cf.dwMask & CFM_COLOR) {
      format.crTextColor = cf.crTextColor;
      // The automatic flag follows the caller's each time the colour is set; while it is on, Paint
      // ignores crTextColor.
      format.dwEffects = (format.dwEffects & ~CFE_AUTOCOLOR) | (cf.dwEffects & CFE_AUTOCOLOR);
    }
    if (cf.dwMask & CFM_CHARSET) format.bCharSet = cf.bCharSet;
    if (cf.dwMask & CFM_FACE) std::memcpy(format.szFaceName, cf.szFaceName, sizeof format.szFaceName);
    if (cf.dwMask & CFM_SIZE) format.yHeight = cf.yHeight;
    if (cf.dwMask & (CFM_BOLD | CFM_ITALIC)) {
      // The mask and effect bits for bold and italic have the same values, so the mask can filter
      // the effects directly. A call that names only bold leaves italic as it was.
      DWORD keep = format.dwEffects & ~(cf.dwMask & (CFE_BOLD | CFE_ITALIC));
      format.dwEffects = keep | (cf.dwEffects & cf.dwMask & (CFE_BOLD | CFE_ITALIC));
    }
    // The bits add up, so a size set earlier survives a later call that names only the face.
    // Rebuild reads this mask and must come after it.
    format.dwMask |= cf.dwMask;
    // A change of colour alone needs no new font, and the layout stays valid.
    if (cf.dwMask & (CFM_FACE | CFM_SIZE | CFM_BOLD | CFM_ITALIC | CFM_CHARSET)) Rebuild();
    Redraw();
  }

  // Starts from the control's font each time, not from the last one built, and lays the attributes
  // that were set over it. What was never set therefore follows the control's font.
  void Rebuild() {
    LOGFONT lf{};
    GetObject(Font(), sizeof lf, &lf);
    lf.lfWidth = 0;  // a character format has no width: the face's own proportions
    if ((format.dwMask & CFM_FACE) && format.szFaceName[0])
      std::memcpy(lf.lfFaceName, format.szFaceName, std::min(sizeof lf.lfFaceName, sizeof format.szFaceName));
    // yHeight is in twips, 1440 to the inch, turned into pixels at 96 to the inch and rounded: 200
    // gives 19920 / 1440 = 13, and lfHeight becomes -13. The minus sign asks for the character
    // height rather than the cell height.
    if ((format.dwMask & CFM_SIZE) && format.yHeight > 0) lf.lfHeight = -LONG((format.yHeight * 96 + 720) / 1440);
    if (format.dwMask & CFM_BOLD) lf.lfWeight = (format.dwEffects & CFE_BOLD) ? FW_BOLD : FW_NORMAL;
    if (format.dwMask & CFM_ITALIC) lf.lfItalic = (format.dwEffects & CFE_ITALIC) ? 1 : 0;
    if ((format.dwMask & CFM_CHARSET) && format.bCharSet != DEFAULT_CHARSET) lf.lfCharSet = format.bCharSet;
    if (ownFont) DeleteObject(ownFont);
    ownFont = CreateFontIndirect(&lf);
    // Comparing font handles is not enough for the caches, as a new font can receive the value of
    // the one just deleted.
    ++version;
  }

  // Reports the stored format, with whatever was never set read from the font in use, so the
  // caller gets a complete description.
  void FillFormat(CHARFORMAT* out) const {
    if (!out) return;
    *out = format;
    LOGFONT lf{};
    GetObject(TextFont(), sizeof lf, &lf);
    if (!(format.dwMask & CFM_FACE)) std::memcpy(out->szFaceName, lf.lfFaceName, sizeof out->szFaceName - 1);
    // The reverse of the step in Rebuild: a font 13 pixels high reports 195 twips. A size that was
    // set is returned as it was given, for instance 200.
    if (!(format.dwMask & CFM_SIZE)) out->yHeight = (lf.lfHeight < 0 ? -lf.lfHeight : lf.lfHeight) * 1440 / 96;
    if (!(format.dwMask & CFM_BOLD) && lf.lfWeight >= FW_BOLD) out->dwEffects |= CFE_BOLD;
    if (!(format.dwMask & CFM_ITALIC) && lf.lfItalic) out->dwEffects |= CFE_ITALIC;
    if (!(format.dwEffects & CFE_AUTOCOLOR) || !(format.dwMask & CFM_COLOR)) {
    } else {
      // With the automatic colour the caller gets the colour that Paint would use.
      out->crTextColor = GetSysColor(COLOR_WINDOWTEXT);
    }
    out->dwMask = CFM_COLOR | CFM_CHARSET | CFM_FACE | CFM_SIZE | CFM_BOLD | CFM_ITALIC;
  }

  int LineCount() const { return WithDc([&](HDC dc) { return int(Lines(dc).size()); }); }
  // Counts whole lines only, and at least one, so paging moves even in a pane lower than a line.
  int PageLines() const {
    return WithDc([&](HDC dc) {
      RECT f = FormatRect();
      return std::max(1, int((f.bottom - f.top) / std::max(1, FontHeight(dc))));
    });
  }
  // Clamps to the existing lines, so callers may pass a target before the start or past the end.
  // The last line can be scrolled up to the top of the pane.
  void ScrollTo(int line) {
    firstLine = std::clamp(line, 0, std::max(0, LineCount() - 1));
    Redraw();
  }

  void Paint() {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    RECT r;
    GetClientRect(hwnd, &r);
    HGDIOBJ old = SelectObject(dc, TextFont());
    FillSolid(dc, r, systemBackground ? GetSysColor(COLOR_WINDOW) : background);
    const bool enabled = IsWindowEnabled(hwnd);
    // The lines are laid out through a memory DC here, as for the other callers; the Laid call
    // further down then finds them ready.
    int count = WithDc([&](HDC m) { return int(Lines(m).size()); });
    const Bars bars = ShownBars();
    if (bars.v) {
      RECT bar{r.right - kScrollBarSize, r.top, r.right, r.bottom - (bars.h ? kScrollBarSize : 0)};
      // A bar kept by ES_DISABLENOSCROLL is drawn disabled while the text fits on one page.
      DrawScrollBar(dc, bar, true, 0, std::max(0, count - 1), PageLines(), firstLine, enabled && count > PageLines());
    }
    if (bars.h) {
      RECT bar{r.left, r.bottom - kScrollBarSize, r.right - (bars.v ? kScrollBarSize : 0), r.bottom};
      DrawScrollBar(dc, bar, false, 0, 0, 1, 0, false);
      // The corner where the two bars would meet belongs to neither of them.
      if (bars.v) FillSolid(dc, RECT{bar.right, bar.top, r.right, r.bottom}, FaceColour());
    }
    RECT f = FormatRect();
    // Set only after the bars and the background are drawn, which lie outside this rectangle. It
    // cuts off long lines and a last line that fits only in part.
    IntersectClipRect(dc, f.left, f.top, f.right, f.bottom);
    SetBkMode(dc, TRANSPARENT);
    COLORREF ink = (format.dwEffects & CFE_AUTOCOLOR) ? GetSysColor(COLOR_WINDOWTEXT) : format.crTextColor;
    SetTextColor(dc, enabled ? ink : GreyText());
    const auto& lines = Laid(dc, f.right - f.left);
    int h = FontHeight(dc);
    int y = f.top;
    for (std::size_t i = std::size_t(std::max(0, firstLine)); i < lines.size() && y < f.bottom; ++i, y += h) {
      const Line& l = lines[i];
      TextOut(dc, f.left + LineX(dc, l), y, text.data() + l.start, l.length);
    }
    SelectObject(dc, old);
    EndPaint(hwnd, &ps);
  }

  LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam) override {
    switch (message) {
      case WM_NCCREATE: {
        auto* cs = reinterpret_cast<CREATESTRUCT*>(lParam);
        // No change of version is needed, since nothing has been laid out yet.
        if (cs && cs->lpszName) text = cs->lpszName;
        if (Style() & ES_CENTER) para.wAlignment = PFA_CENTER;
        else if (Style() & ES_RIGHT) para.wAlignment = PFA_RIGHT;
        return DefWindowProc(hwnd, message, wParam, lParam);
      }
      case WM_PAINT: Paint(); return 0;
      case WM_SETFONT:
        font = reinterpret_cast<HFONT>(wParam);
        // The font becomes the whole character format's face, height, weight and
        // character set; its width is not kept.
        format.dwMask &= ~(CFM_FACE | CFM_SIZE | CFM_BOLD | CFM_ITALIC);
        Rebuild();
        if (LOWORD(lParam)) Redraw();
        return 0;
      case WM_GETFONT: return reinterpret_cast<LRESULT>(TextFont());
      case WM_SETTEXT: {
        const char* s = reinterpret_cast<const char*>(lParam);
        text = s ? s : "";
        ++version;
        firstLine = 0;
        selStart = selEnd = 0;
        // DefWindowProc stores the text as the window's own, beside the copy kept here.
        DefWindowProc(hwnd, message, wParam, lParam);
        Redraw();
        return TRUE;
      }
      case WM_GETTEXT:
        return platform::base::CopyToBuffer(text, reinterpret_cast<char*>(lParam), int(wParam));
      case WM_GETTEXTLENGTH: return LRESULT(text.size());
      case EM_GETTEXTLENGTHEX: return LRESULT(text.size());
      // The arrows are wanted for scrolling; the other flag makes the dialog manager set the
      // selection when the control is tabbed to.
      case WM_GETDLGCODE: return DLGC_WANTARROWS | DLGC_HASSETSEL;
      case WM_SETFOCUS: focused = true; return 0;
      case WM_KILLFOCUS: focused = false; return 0;
      case WM_LBUTTONDOWN: SetFocus(hwnd); return 0;
      case WM_SIZE:
        sized = true;
        client = RECT{0, 0, LOWORD(lParam), HIWORD(lParam)};
        Redraw();
        return 0;
      case WM_KEYDOWN:
        switch (wParam) {
          case VK_UP: ScrollTo(firstLine - 1); break;
          case VK_DOWN: ScrollTo(firstLine + 1); break;
          case VK_PRIOR: ScrollTo(firstLine - PageLines()); break;
          case VK_NEXT: ScrollTo(firstLine + PageLines()); break;
          case VK_HOME: ScrollTo(0); break;
          // The count is one past the last index, and ScrollTo brings it back to the last line.
          case VK_END: ScrollTo(LineCount()); break;
          default: break;
        }
        return 0;
      case WM_MOUSEWHEEL: ScrollTo(firstLine - SHORT(HIWORD(wParam)) / 40); return 0;
      case WM_LBUTTONDBLCLK: return 0;
      case EM_SETREADONLY: {
        DWORD st = Style();
        SetWindowLongPtr(hwnd, GWL_STYLE, LONG_PTR(wParam ? (st | ES_READONLY) : (st & ~ES_READONLY)));
        return TRUE;
      }
      case EM_SETBKGNDCOLOR: {
        // The colour in force is read before either field changes, as it is the answer to the
        // message.
        COLORREF old = systemBackground ? GetSysColor(COLOR_WINDOW) : background;
        systemBackground = wParam != 0;
        background = COLORREF(lParam);
        Redraw();
        return LRESULT(old);
      }
      case EM_SETCHARFORMAT:
        if (auto* cf = reinterpret_cast<const CHARFORMAT*>(lParam)) ApplyFormat(*cf);
        return TRUE;
      case EM_GETCHARFORMAT: {
        auto* cf = reinterpret_cast<CHARFORMAT*>(lParam);
        FillFormat(cf);
        return cf ? cf->dwMask : 0;
      }
      case EM_SETPARAFORMAT:
        if (auto* pf = reinterpret_cast<const PARAFORMAT*>(lParam)) {
          if (pf->dwMask & PFM_ALIGNMENT) para.wAlignment = pf->wAlignment;
          Redraw();
        }
        return TRUE;
      case EM_GETPARAFORMAT:
        if (auto* pf = reinterpret_cast<PARAFORMAT*>(lParam)) *pf = para;
        return PFM_ALIGNMENT;
      case EM_SETEVENTMASK: {
        DWORD old = eventMask;
        eventMask = DWORD(lParam);
        return old;
      }
      case EM_GETEVENTMASK: return eventMask;
      case EM_SETTARGETDEVICE:
        // Only the value 1 turns wrapping off. version stays the same, because Laid and ShownBars
        // compare wrap itself.
        wrap = lParam != 1;
        Redraw();
        return TRUE;
      case EM_LIMITTEXT:
      case EM_EXLIMITTEXT: limit = lParam ? int(lParam) : (message == EM_LIMITTEXT && wParam ? int(wParam) : 32767); return 0;
      case EM_GETLIMITTEXT: return limit;
      case EM_GETLINECOUNT: return LineCount();
      case EM_LINEINDEX: return WithDc([&](HDC dc) -> LRESULT {
          const auto& lines = Lines(dc);
          // -1 asks for the line that holds the caret. Any other index outside the layout is
          // answered with -1.
          int line = int(wParam) == -1 ? LineOfChar(lines, selEnd) : int(wParam);
          if (line < 0 || line >= int(lines.size())) return -1;
          return lines[std::size_t(line)].start;
        });
      case EM_LINELENGTH: return WithDc([&](HDC dc) -> LRESULT {
          const auto& lines = Lines(dc);
          // The parameter is a character offset, not a line number. An offset equal to the text's
          // size is allowed and means the last line.
          int at = int(wParam) == -1 ? selEnd : int(wParam);
          if (at < 0 || at > int(text.size())) return 0;
          return lines[std::size_t(LineOfChar(lines, at))].length;
        });
      case EM_LINEFROMCHAR:
      case EM_EXLINEFROMCHAR: {
        int at = message == EM_LINEFROMCHAR ? int(wParam) : int(lParam);
        if (at < 0) at = selEnd;
        return WithDc([&](HDC dc) { return LRESULT(LineOfChar(Lines(dc), std::min(at, int(text.size())))); });
      }
      case EM_POSFROMCHAR: {
        // The rich edit's form: wParam points at the answer, lParam is the index; the
        // edit's form (the index in wParam, the answer returned) is taken too.
        bool richForm = wParam > 0xFFFF;
        int at = richForm ? int(lParam) : int(wParam);
        if (at < 0 || at > int(text.size())) {
          // The two forms fail differently: this one leaves the caller's point untouched, the
          // other answers -1.
          if (richForm) return 0;
          return -1;
        }
        POINT p = PosOf(at);
        if (richForm) {
          auto* out = reinterpret_cast<POINTL*>(wParam);
          out->x = p.x;
          out->y = p.y;
          return 0;
        }
        return MAKELONG(WORD(SHORT(p.x)), WORD(SHORT(p.y)));
      }
      case EM_GETFIRSTVISIBLELINE: return firstLine;
      case EM_LINESCROLL: ScrollTo(firstLine + int(lParam)); return TRUE;
      case EM_SCROLL:
      case WM_VSCROLL: {
        // Kept so that EM_SCROLL can report the lines really moved after clamping, which is 0 at
        // the end of the text.
        int old = firstLine;
        switch (LOWORD(wParam)) {
          case SB_LINEUP: ScrollTo(firstLine - 1); break;
          case SB_LINEDOWN: ScrollTo(firstLine + 1); break;
          case SB_PAGEUP: ScrollTo(firstLine - PageLines()); break;
          case SB_PAGEDOWN: ScrollTo(firstLine + PageLines()); break;
          case SB_THUMBPOSITION:
          case SB_THUMBTRACK: ScrollTo(HIWORD(wParam)); break;
          case SB_TOP: ScrollTo(0); break;
          case SB_BOTTOM: ScrollTo(LineCount()); break;
          default: break;
        }
        return message == EM_SCROLL ? MAKELONG(WORD(firstLine - old), TRUE) : 0;
      }
      case EM_SCROLLCARET: {
        int line = WithDc([&](HDC dc) { return LineOfChar(Lines(dc), selEnd); });
        if (line < firstLine) ScrollTo(line);
        else if (line >= firstLine + PageLines()) ScrollTo(line - PageLines() + 1);
        return 0;
      }
      case EM_GETRECT:
        if (auto* r = reinterpret_cast<RECT*>(lParam)) *r = FormatRect();
        return 0;
      case EM_SETRECT:
      case EM_SETRECTNP:
        if (auto* r = reinterpret_cast<const RECT*>(lParam)) {
          // No cache is cleared here: the bars compare the rectangle and the layout compares its
          // width.
          rect = *r;
          rectSet = true;
        } else {
          rectSet = false;
        }
        Redraw();
        return 0;
      case EM_SETSEL:
      case EM_EXSETSEL: {
        int a, b;
        if (message == EM_SETSEL) {
          a = int(wParam);
          b = int(lParam);
        } else {
          auto* cr = reinterpret_cast<const CHARRANGE*>(lParam);
          a = cr ? cr->cpMin : 0;
          b = cr ? cr->cpMax : 0;
        }
        int n = int(text.size());
        // A negative start puts both ends behind the last character and so selects nothing. A
        // start of 0 with an end of -1 selects everything: in a text of 10 characters that is 0 to
        // 10.
        if (a < 0) a = b = n;
        if (b < 0 || b > n) b = n;
        selStart = std::min(a, n);
        selEnd = b;
        return selEnd;
      }
      case EM_GETSEL:
        if (auto* p = reinterpret_cast<DWORD*>(wParam)) *p = DWORD(std::min(selStart, selEnd));
        if (auto* p = reinterpret_cast<DWORD*>(lParam)) *p = DWORD(std::max(selStart, selEnd));
        // The packed answer has 16 bits for each end; the two pointers receive the full values.
        return MAKELONG(WORD(std::min(selStart, selEnd)), WORD(std::max(selStart, selEnd)));
      case EM_EXGETSEL:
        if (auto* cr = reinterpret_cast<CHARRANGE*>(lParam)) *cr = CHARRANGE{std::min(selStart, selEnd), std::max(selStart, selEnd)};
        return 0;
      case EM_REPLACESEL: {
        const char* s = reinterpret_cast<const char*>(lParam);
        int a = std::min(selStart, selEnd), b = std::max(selStart, selEnd);
        // In "abcdef" with 1 to 3 selected, inserting "X" gives "aXdef" and puts the caret at 2.
        // With an empty selection nothing is removed, and null text only deletes.
        text.replace(std::size_t(a), std::size_t(b - a), s ? s : "");
        ++version;
        selStart = selEnd = a + int(s ? std::strlen(s) : 0);
        DefWindowProc(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
        Redraw();
        return 0;
      }
      default: return Control::Handle(message, wParam, lParam);
    }
  }
};

}  // namespace

LRESULT RichEditProc(HWND h, UINT m, WPARAM w, LPARAM l) { return ControlProc<RichEdit>(h, m, w, l); }

}  // namespace platform::controls::detail
