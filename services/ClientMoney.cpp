/*
 * Draws a label and a money amount from bitmap glyphs into an off-screen picture that OnPaint
 * copies to the window. A second bitmap keeps the clean background, so old digits can be wiped
 * without the backdrop. The order is CreateMoneyWindow, then InitWindow with a balance of zero or
 * more, then UpdateWindow for each new amount; UpdateWindow does nothing while the display is
 * hidden.
 */
#include "services/ClientMoney.h"

#include <cmath>

#include "services/WidgetLogic.h"

namespace {
constexpr DWORD kNoKey = 0xFFFFFFFFu;  // a plain copy
}

CClientMoney::CClientMoney() = default;

CClientMoney::~CClientMoney() {
  if (m_hWnd) DestroyWindow();
}

int CClientMoney::CreateMoneyWindow(CWnd* parent, CRect rect, CDibBitmap* backdrop) {
  m_pParent = parent;
  // These members and both bitmaps must be set before Create, because OnCreate runs inside that
  // call and uses them.
  m_rcWindow = rect;
  m_pBackdrop = backdrop;
  m_Picture.CreateCompatibleBitmap(rect.Width(), rect.Height(), backdrop);
  m_Saved.CreateCompatibleBitmap(rect.Width(), rect.Height(), backdrop);
  return Create(nullptr, "Card Hand Window", WS_CHILD | WS_VISIBLE, rect, parent, 1) ? 1 : 0;
}

int CClientMoney::OnCreate(LPCREATESTRUCT cs) {
  CWnd::OnCreate(cs);
  const int w = m_rcWindow.right - m_rcWindow.left, h = m_rcWindow.bottom - m_rcWindow.top;
  if (m_pBackdrop) {
    m_Picture.DirectMaskBlt(0, 0, w, h, m_pBackdrop, m_rcWindow.left, m_rcWindow.top, kNoKey);
    m_Saved.DirectMaskBlt(0, 0, w, h, m_pBackdrop, m_rcWindow.left, m_rcWindow.top, kNoKey);
  }
  m_Glyphs.LoadBitmapA("Bitmaps\\Shared\\Fonts\\RedMoney.bmp");
  m_Mask.LoadBitmapA("Bitmaps\\Shared\\Fonts\\MaskMoney.bmp");
  // The glyph sheet is a grid of 14 columns and 3 rows; all source positions below are multiples
  // of this cell.
  m_nGlyphWidth = int(m_Glyphs.Width()) / 14;
  m_nGlyphHeight = int(m_Glyphs.Height()) / 3;
  return 0;
}

void CClientMoney::DrawGlyph(int x, int y, int sx, int sy, int w, int h) {
  if (!m_Picture.Section() || !m_Glyphs.Section() || !m_Mask.Section()) return;
  CDC dst, src;
  dst.CreateCompatibleDC(nullptr);
  src.CreateCompatibleDC(nullptr);
  HGDIOBJ oldDst = ::SelectObject(dst.GetSafeHdc(), m_Picture.Section());
  HGDIOBJ oldSrc = ::SelectObject(src.GetSafeHdc(), m_Mask.Section());
  // White mask pixels keep the background and black ones clear it; the OR below then puts the
  // glyph into the cleared places.
  dst.BitBlt(x, y, w, h, &src, sx, sy, SRCAND);
  ::SelectObject(src.GetSafeHdc(), m_Glyphs.Section());
  dst.BitBlt(x, y, w, h, &src, sx, sy, SRCPAINT);
  ::SelectObject(src.GetSafeHdc(), oldSrc);
  ::SelectObject(dst.GetSafeHdc(), oldDst);
}

void CClientMoney::InitWindow(double cents) {
  m_bShown = FALSE;
  m_strAmount.clear();
  m_Picture.DirectMaskBlt(0, 0, int(m_Picture.Width()), int(m_Picture.Height()), &m_Saved, 0, 0, kNoKey);
  if (cents >= 0) {
    m_bShown = TRUE;
    // With chips on, 1234 cents leave 9 after whole quarters, so 0.09 is kept for UpdateWindow to
    // add to the text.
    m_dCents = m_bCentsChips ? std::fmod(std::trunc(cents), 25.0) / 100 : widgets::CentsFraction(cents);
    DrawGlyph(0, 0, 0, 2 * m_nGlyphHeight, 14 * m_nGlyphWidth, m_nGlyphHeight);
  }
  if (m_hWnd) InvalidateRect(nullptr, FALSE);
}

void CClientMoney::UpdateWindow(double dollars) {
  if (dollars < 0 || !m_bShown) return;
  const int gw = m_nGlyphWidth, gh = m_nGlyphHeight;
  // Only the third row is restored, so the label drawn by InitWindow in the first row stays.
  m_Picture.DirectMaskBlt(0, 2 * gh, int(m_Picture.Width()), gh, &m_Saved, 0, 2 * gh, kNoKey);
  DrawGlyph(0, 2 * gh, 11 * gw, 0, 3 * gw, gh);
  m_strAmount = widgets::MoneyText(dollars, m_dCents);
  for (const widgets::MoneyGlyph& g : widgets::PlaceMoneyText(m_strAmount, gw))
    DrawGlyph(g.x, 2 * gh, g.sx, 0, g.width, gh);
  if (m_hWnd) InvalidateRect(nullptr, FALSE);
}

void CClientMoney::SetBackgroundMode(int flag) {
  m_bBackgroundMode = flag;
  if (m_hWnd) InvalidateRect(nullptr, FALSE);
}

void CClientMoney::OnPaint() {
  CPaintDC dc(this);
  if (!m_Picture.Section()) return;
  const RECT& r = dc.m_ps.rcPaint;
  CDC mem;
  mem.CreateCompatibleDC(&dc);
  HGDIOBJ old = ::SelectObject(mem.GetSafeHdc(), m_Picture.Section());
  m_Picture.UsePalette(&dc, m_bBackgroundMode);
  dc.BitBlt(r.left, r.top, r.right - r.left, r.bottom - r.top, &mem, r.left, r.top, SRCCOPY);
  ::SelectObject(mem.GetSafeHdc(), old);
}
