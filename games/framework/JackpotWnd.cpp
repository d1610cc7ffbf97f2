/*
 * Draws a cent value digit by digit into the window's back buffer, then repaints at once. A value
 * taken from a reply goes through the same setter as a direct one.
 */
#include "games/framework/JackpotWnd.h"

#include "games/framework/ReplyReader.h"
#include "platform/base/Thread.h"

using namespace casino::framework;

BOOL CJackpotWnd::Create(CWnd* parent, int left, int top, int right, int bottom, CDibBitmap* background) {
  if (!CreateTableWnd(parent, RECT{left, top, right, bottom}, background, "Jackpot Window")) return FALSE;
  // A strip that fails to load leaves the width 0: the window still works and keeps its value, but
  // draws no digits.
  if (m_Digits.LoadBitmapA("Bitmaps\\Shared\\JpDigits.bmp")) m_nGlyphWidth = int(m_Digits.Width()) / 11;
  SetValue(0);
  return TRUE;
}

int CJackpotWnd::SetValue(int cents) {
  const int shown = ClampJackpot(cents);
  m_nValue = shown;
  m_dwThread = ::GetCurrentThreadId();
  if (m_nGlyphWidth > 0)
    for (const DigitPlacement& p : JackpotPlaces(shown, m_nGlyphWidth)) DrawDigit(p.digit, p.x, kJackpotY);
  if (m_hWnd) {
    Invalidate(FALSE);
    UpdateWindow();
  }
  return shown;
}

void CJackpotWnd::DrawDigit(int glyph, int x, int y) {
  BlitDib(m_Back, x, y, m_nGlyphWidth, int(m_Digits.Height()), m_Digits, glyph * m_nGlyphWidth, 0, SRCCOPY);
}

bool CJackpotWnd::ShowReplyValue(const std::string& reply, const char* name) {
  // The range is wider than the display, so 15000000 is accepted here and SetValue shows 9999999.
  const std::optional<int> cents = ReplyReader(reply).IntIn(name, 0, 2000000000);
  if (!cents) return false;
  SetValue(*cents);
  return true;
}
