/*
 * Shows a number as a row of LED digits: a value set or added goes to the meter, which caps it and
 * spells it as text, and the window repaints at once from that text. Create comes first, since it
 * gives the meter its digits and loads the glyphs. If they fail to load, the window has no size
 * and paints nothing.
 */
#include "games/coinmachine/CoinMeterWnd.h"

BOOL CCoinMeterWnd::Create(int x, int y, int digits, CWnd* parent, const char* caption) {
  m_Meter = casino::coinmachine::CoinMeter(digits);
  if (m_Font.LoadBitmapA(m_pszFont)) {
    m_nGlyphW = int(m_Font.Width()) / 11;
    m_nGlyphH = int(m_Font.Height());
  }
  const RECT r{x, y, x + digits * m_nGlyphW, y + m_nGlyphH};
  return CWnd::Create(nullptr, caption, WS_CHILD | WS_VISIBLE, r, parent, 1);
}

void CCoinMeterWnd::Changed() {
  if (!m_hWnd) return;
  Invalidate(FALSE);
  UpdateWindow();
}

int CCoinMeterWnd::SetValue(long long v) {
  const int stored = m_Meter.SetValue(v);
  Changed();
  return stored;
}

int CCoinMeterWnd::AddValue(long long d) {
  const int added = m_Meter.AddValue(d);
  Changed();
  return added;
}

void CCoinMeterWnd::SetBackgroundMode(int mode) {
  m_nPaletteMode = mode;
  if (m_hWnd) Invalidate(FALSE);
}

void CCoinMeterWnd::OnPaint() {
  CPaintDC dc(this);
  if (!m_Font.Section() || m_nGlyphW <= 0) return;
  CDC mem;
  mem.CreateCompatibleDC(&dc);
  HGDIOBJ old = ::SelectObject(mem.GetSafeHdc(), m_Font.Section());
  m_Font.UsePalette(&dc, m_nPaletteMode);
  const std::string& text = m_Meter.Text();
  // ':' follows '9' in ASCII, so a blank is index 10, the eleventh glyph: "::42" copies glyphs 10,
  // 10, 4 and 2.
  for (size_t i = 0; i < text.size(); ++i)
    dc.BitBlt(int(i) * m_nGlyphW, 0, m_nGlyphW, m_nGlyphH, &mem, (text[i] - '0') * m_nGlyphW, 0, SRCCOPY);
  ::SelectObject(mem.GetSafeHdc(), old);
}
