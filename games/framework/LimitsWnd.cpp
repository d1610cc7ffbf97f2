/*
 * Writes the two table limits as glyphs cut from a font strip into the plaque's back buffer, then
 * asks for a repaint. SetLimits selects the buffer into one memory context and passes it to
 * DrawDigits for both numbers.
 */
#include "games/framework/LimitsWnd.h"

using namespace casino::framework;

BOOL CLimitsWnd::Create(CWnd* control, int left, int top, int right, int bottom, CDibBitmap* background) {
  if (!CreateTableWnd(control, RECT{left, top, right, bottom}, background, m_build.caption)) return FALSE;
  if (m_build.font && m_build.glyphs > 0 && m_Font.LoadBitmapA(m_build.font))
    m_nGlyphWidth = int(m_Font.Width()) / m_build.glyphs;
  return TRUE;
}

void CLimitsWnd::SetLimits(int minimum, int maximum) {
  // Must come before the digits: blanks draw nothing, so they cannot cover an earlier number.
  Restore(m_build.box);
  if (m_Back.Section()) {
    CDC back;
    back.CreateCompatibleDC(nullptr);
    HGDIOBJ old = ::SelectObject(back.GetSafeHdc(), m_Back.Section());
    DrawDigits(TextOf(minimum), m_build.minAt.x, m_build.minAt.y, &back);
    DrawDigits(TextOf(maximum), m_build.maxAt.x, m_build.maxAt.y, &back);
    ::SelectObject(back.GetSafeHdc(), old);
  }
  if (m_hWnd) Invalidate(FALSE);
}

void CLimitsWnd::DrawDigits(const std::string& text, int x, int y, CDC* dc) {
  if (m_nGlyphWidth <= 0 || !m_Font.Section()) return;
  // Without a context, the call selects the back buffer into its own and calls itself once with
  // that.
  if (!dc) {
    if (!m_Back.Section()) return;
    CDC back;
    back.CreateCompatibleDC(nullptr);
    HGDIOBJ old = ::SelectObject(back.GetSafeHdc(), m_Back.Section());
    DrawDigits(text, x, y, &back);
    ::SelectObject(back.GetSafeHdc(), old);
    return;
  }
  CDC font;
  font.CreateCompatibleDC(nullptr);
  HGDIOBJ old = ::SelectObject(font.GetSafeHdc(), m_Font.Section());
  const std::vector<DigitPlacement> places = LayoutDigits(text, x, m_nGlyphWidth);
  for (size_t i = 0; i < places.size(); ++i) {
    const int glyph = GlyphOf(text[i]);
    // GlyphOf can be overridden, so its result is checked against the strip before it becomes a
    // source offset.
    if (glyph < 0 || glyph >= m_build.glyphs) continue;
    dc->BitBlt(places[i].x, y, m_nGlyphWidth, int(m_Font.Height()), &font, glyph * m_nGlyphWidth, 0, SRCCOPY);
  }
  ::SelectObject(font.GetSafeHdc(), old);
}
