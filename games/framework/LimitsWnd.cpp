#include "games/framework/LimitsWnd.h"

using namespace casino::framework;

BOOL CLimitsWnd::Create(CWnd* control, int left, int top, int right, int bottom, CDibBitmap* background) {
  if (!CreateTableWnd(control, RECT{left, top, right, bottom}, background, m_strCaption.c_str())) return FALSE;
  if (m_Font.LoadBitmapA("Bitmaps\\Shared\\Fonts\\Symb3_wi.bmp")) m_nGlyphWidth = int(m_Font.Width()) / 10;
  return TRUE;
}

void CLimitsWnd::SetLimits(int minimum, int maximum) {
  Restore(m_build.box);
  DrawDigits(LimitText(minimum), m_build.minAt.x, m_build.minAt.y);
  DrawDigits(LimitText(maximum), m_build.maxAt.x, m_build.maxAt.y);
  if (m_hWnd) Invalidate(FALSE);
}

void CLimitsWnd::DrawDigits(const std::string& text, int x, int y) {
  if (m_nGlyphWidth <= 0) return;
  for (const DigitPlacement& d : LayoutDigits(text, x, m_nGlyphWidth)) {
    if (d.digit < 0) continue;
    BlitDib(m_Back, d.x, y, m_nGlyphWidth, int(m_Font.Height()), m_Font, d.digit * m_nGlyphWidth, 0, SRCCOPY);
  }
}
