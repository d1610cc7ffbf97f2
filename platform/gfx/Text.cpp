// Text output, extents and DrawText layout. Text arrives in the process's code page
// and is converted to code points first, so double-byte characters are never split.
#include <algorithm>
#include <vector>

#include "platform/gfx/Dc.h"
#include "platform/gfx/Font.h"

namespace platform::gfx {

namespace {

// Draws one line with its cell's top-left at logical (x, top).
void DrawLine(Dc& dc, const Font& font, int x, int top, std::u32string_view line) {
  const BitmapPtr& target = dc.Target();
  if (!target) return;
  const POINT o = dc.Origin();
  const int width = font.Advance(line);
  if (dc.BkMode() == OPAQUE && width > 0) {
    const DWORD bk = target->ValueOf(dc.BkColour());
    for (int y = top; y < top + font.Height(); ++y) dc.SpanClipped(y + o.y, x + o.x, x + width + o.x, bk);
  }
  const COLORREF colour = dc.TextColour();
  const DWORD value = target->ValueOf(colour);
  // Pictures with a colour table get crisp glyphs; true-colour targets blend edges.
  const bool mono = target->BitCount() == 8;
  RECT ink{x + o.x, top + o.y, x + o.x + width, top + o.y + font.Height()};
  font.Render(line, x, top + font.Ascent(), mono, [&](int px, int py, BYTE a) {
    if (!dc.Visible(px, py)) return;
    const int tx = px + o.x, ty = py + o.y;
    ink = Union(ink, RECT{tx, ty, tx + 1, ty + 1});
    if (mono || a == 255) {
      target->PutValue(tx, ty, value);
      return;
    }
    const COLORREF under = target->ColourOf(target->GetValue(tx, ty));
    auto mix = [a](int fg, int bg) { return BYTE((fg * a + bg * (255 - a) + 127) / 255); };
    target->PutValue(tx, ty,
                     target->ValueOf(RGB(mix(GetRValue(colour), GetRValue(under)),
                                         mix(GetGValue(colour), GetGValue(under)),
                                         mix(GetBValue(colour), GetBValue(under)))));
  });
  dc.MarkChanged(ink);
}

// Removes mnemonic markers: "&&" is a literal ampersand, "&x" shows x.
std::u32string StripPrefixes(std::u32string_view s) {
  std::u32string out;
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (s[i] == U'&') {
      if (i + 1 < s.size()) out.push_back(s[++i]);
      continue;
    }
    out.push_back(s[i]);
  }
  return out;
}

bool Ideographic(char32_t c) { return (c >= 0x2E80 && c <= 0xD7FF) || (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFF00 && c <= 0xFFEF); }

// Splits into lines: at line ends, and with word breaks where a line would pass
// `width` (a word wider than the line stays whole).
std::vector<std::u32string> Layout(const Font& font, std::u32string_view text, int width, bool single, bool wrap) {
  std::vector<std::u32string> paragraphs;
  if (single) {
    std::u32string line;
    for (char32_t c : text)
      if (c != U'\r' && c != U'\n') line.push_back(c);
    paragraphs.push_back(std::move(line));
  } else {
    std::u32string line;
    for (std::size_t i = 0; i < text.size(); ++i) {
      if (text[i] == U'\r' || text[i] == U'\n') {
        if (text[i] == U'\r' && i + 1 < text.size() && text[i + 1] == U'\n') ++i;
        paragraphs.push_back(std::move(line));
        line.clear();
      } else {
        line.push_back(text[i]);
      }
    }
    paragraphs.push_back(std::move(line));
  }
  if (!wrap || single) return paragraphs;
  std::vector<std::u32string> lines;
  for (const auto& p : paragraphs) {
    std::u32string current;
    std::size_t i = 0;
    if (p.empty()) lines.emplace_back();
    while (i < p.size()) {
      // The next word with the blanks in front of it; each ideographic character is a
      // word of its own, since such text has no blanks to break at.
      std::size_t j = i;
      while (j < p.size() && p[j] == U' ') ++j;
      if (j < p.size() && Ideographic(p[j]))
        ++j;
      else
        while (j < p.size() && p[j] != U' ' && !Ideographic(p[j])) ++j;
      std::u32string_view piece(p.data() + i, j - i);
      if (!current.empty() && font.Advance(current) + font.Advance(piece) > width) {
        lines.push_back(std::move(current));
        current.clear();
        while (!piece.empty() && piece.front() == U' ') piece.remove_prefix(1);
      }
      current.append(piece);
      i = j;
    }
    if (!current.empty()) lines.push_back(std::move(current));
  }
  // Blanks at a break are not shown.
  for (auto& l : lines)
    while (!l.empty() && l.back() == U' ') l.pop_back();
  return lines;
}

}  // namespace

bool Dc::TextOut(int x, int y, std::string_view text) {
  const auto font = GetFont();
  if (!font) return false;
  const std::u32string s = DecodeText(text);
  const int width = font->Advance(s);
  if (textAlign_ & TA_UPDATECP) {
    x = pos_.x;
    y = pos_.y;
  }
  int left = x;
  switch (textAlign_ & TA_CENTER) {
    case TA_CENTER: left = x - width / 2; break;
    case TA_RIGHT: left = x - width; break;
    default: break;
  }
  int top = y;
  if ((textAlign_ & TA_BASELINE) == TA_BASELINE)
    top = y - font->Ascent();
  else if (textAlign_ & TA_BOTTOM)
    top = y - font->Height();
  if (target_) DrawLine(*this, *font, left, top, s);
  if (textAlign_ & TA_UPDATECP) {
    if ((textAlign_ & TA_CENTER) == TA_LEFT) pos_.x = x + width;
    else if ((textAlign_ & TA_CENTER) == TA_RIGHT) pos_.x = x - width;
  }
  return true;
}

SIZE Dc::TextExtent(std::string_view text) const {
  const auto font = GetFont();
  if (!font) return SIZE{};
  return SIZE{font->Advance(DecodeText(text)), font->Height()};
}

int Dc::DrawText(std::string_view text, RECT& rect, UINT format) {
  const auto font = GetFont();
  if (!font) return 0;
  std::u32string s = DecodeText(text);
  if (!(format & DT_NOPREFIX)) s = StripPrefixes(s);
  const bool single = format & DT_SINGLELINE;
  const auto lines = Layout(*font, s, rect.right - rect.left, single, format & DT_WORDBREAK);
  const int lineHeight = font->Height();
  const int total = lineHeight * int(lines.size());
  int widest = 0;
  for (const auto& l : lines) widest = std::max(widest, font->Advance(l));
  if (format & DT_CALCRECT) {
    rect.right = rect.left + widest;
    rect.bottom = rect.top + total;
    return total;
  }
  int top = rect.top;
  if (single && (format & DT_VCENTER)) top = rect.top + (rect.bottom - rect.top - lineHeight) / 2;
  else if (single && (format & DT_BOTTOM)) top = rect.bottom - lineHeight;
  // Clip to the rectangle unless told not to; the drawing code's own clip is kept.
  const bool hadClip = userClip_;
  const std::vector<RECT> savedClip = user_;
  if (!(format & DT_NOCLIP)) IntersectClip(rect);
  int y = top;
  for (const auto& l : lines) {
    const int w = font->Advance(l);
    int x = rect.left;
    if (format & DT_CENTER) x = rect.left + (rect.right - rect.left - w) / 2;
    else if (format & DT_RIGHT) x = rect.right - w;
    if (target_) DrawLine(*this, *font, x, y, l);
    y += lineHeight;
  }
  if (!(format & DT_NOCLIP)) {
    if (hadClip) SetClip(savedClip);
    else ResetClip();
  }
  return (single && (format & (DT_VCENTER | DT_BOTTOM))) ? top - rect.top + total : total;
}

}  // namespace platform::gfx
