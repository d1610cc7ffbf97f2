/*
 * Loads a glyph strip, finds the glyph starts from its bottom row and draws text pixel by pixel.
 * Both loaders end in Scan, which sets the glyph table and height that measuring and drawing rely
 * on, so a strip is loaded before text is drawn.
 */
#include "services/ClientFont.h"

CClientFont::CClientFont() = default;
CClientFont::~CClientFont() = default;

COLORREF CClientFont::StripColour(int x, int y) const {
  const BYTE* row = m_Strip.RowFromTop(y);
  if (!row || x < 0 || x >= int(const_cast<CDibBitmap&>(m_Strip).Width())) return 0;
  if (const RGBQUAD* t = m_Strip.ColorTable()) {
    const RGBQUAD& e = t[row[x]];
    return RGB(e.rgbRed, e.rgbGreen, e.rgbBlue);
  }
  // Without a colour table a pixel is three bytes, blue first: pixel 2 is read from bytes 6 to 8.
  return RGB(row[x * 3 + 2], row[x * 3 + 1], row[x * 3]);
}

void CClientFont::Scan() {
  const int w = int(m_Strip.Width()), h = int(m_Strip.Height());
  // The two lowest rows are not drawn: a strip 18 rows high gives glyphs of 16.
  m_nGlyphHeight = h >= 2 ? h - 2 : 0;
  std::vector<int> markers(std::size_t(h ? w : 0), 0);
  for (int x = 0; h && x < w; ++x) markers[std::size_t(x)] = StripColour(x, h - 1) != 0;
  widgets::ScanGlyphStarts(markers, &m_Glyphs);
}

int CClientFont::LoadFontBitmap(CDC*, const char* file) {
  m_Strip.LoadBitmapA(file);
  Scan();
  return 1;
}

int CClientFont::LoadFontBitmap(CDC*, int resourceId) {
  if (resourceId != 0) m_Strip.LoadBitmapA(UINT(resourceId));
  Scan();
  return 1;
}

int CClientFont::GetTextWidth(BYTE* text) { return widgets::TextWidth(m_Glyphs, text); }

void CClientFont::TextOutA(CDC* dc, CRect* rect, BYTE* text, DWORD colour, int) {
  if (!dc || !rect || !text) return;
  const int width = GetTextWidth(text);
  int x = rect->left + (rect->right - rect->left) / 2 - width / 2;
  const int y = rect->top;
  for (const BYTE* p = text; *p; ++p) {
    const int code = *p < 32 ? 32 : *p;
    const int gw = widgets::GlyphWidth(m_Glyphs, code);
    const int start = m_Glyphs.start[code];
    for (int row = 0; row < m_nGlyphHeight; ++row)
      for (int col = 0; col < gw; ++col) {
        const COLORREF c = StripColour(start + col, row);
        // The colour works as a bit mask, so a white pixel takes it exactly.
        if (c != 0) dc->SetPixel(x + col, y + row, c & colour);
      }
    x += gw;
  }
}
