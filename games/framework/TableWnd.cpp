/*
 * Keeps a table window's picture in memory and paints the screen from it. CreateTableWnd fills two
 * bitmaps with the same piece of background; derived windows draw into m_Back, Restore wipes a
 * part of it with m_Clean, and OnPaint copies the invalid part out. A change to the buffer
 * therefore shows only once that area is invalidated.
 */
#include "games/framework/TableWnd.h"

#include "games/framework/HalrixIds.h"
#include "platform/res/Resources.h"

namespace casino::framework {

void BlitDib(CDibBitmap& to, int x, int y, int w, int h, CDibBitmap& from, int sx, int sy, DWORD rop) {
  if (!to.Section() || !from.Section()) return;
  CDC dst, src;
  dst.CreateCompatibleDC(nullptr);
  src.CreateCompatibleDC(nullptr);
  // The old bitmaps are selected back at the end because GDI lets a bitmap be in only one memory
  // DC at a time.
  HGDIOBJ oldDst = ::SelectObject(dst.GetSafeHdc(), to.Section());
  HGDIOBJ oldSrc = ::SelectObject(src.GetSafeHdc(), from.Section());
  dst.BitBlt(x, y, w, h, &src, sx, sy, rop);
  ::SelectObject(src.GetSafeHdc(), oldSrc);
  ::SelectObject(dst.GetSafeHdc(), oldDst);
}

BOOL CTableWnd::CreateTableWnd(CWnd* parent, const RECT& rect, CDibBitmap* background, const char* caption) {
  m_pParent = parent;
  m_rcWindow = rect;
  const int w = rect.right - rect.left, h = rect.bottom - rect.top;
  if (!m_Back.CreateCompatibleBitmap(w, h, background) || !m_Clean.CreateCompatibleBitmap(w, h, background)) {
    return FALSE;
  }
  // The background is in the parent's coordinates: for a rect at (100, 50), its point (100, 50)
  // lands at (0, 0) here. The buffers are filled before Create because the window is visible at
  // once and may have to paint.
  if (background) {
    m_Back.DirectMaskBlt(0, 0, w, h, background, rect.left, rect.top, kPlainCopy);
    m_Clean.DirectMaskBlt(0, 0, w, h, background, rect.left, rect.top, kPlainCopy);
  }
  return Create(nullptr, caption, WS_CHILD | WS_VISIBLE, rect, parent, 1);
}

HCURSOR CTableWnd::HandCursor() {
  HINSTANCE module = AfxFindResourceHandle(MAKEINTRESOURCE(kCursorChips), RT_CURSOR);
  return module ? ::LoadCursor(module, MAKEINTRESOURCE(kCursorChips)) : nullptr;
}

void CTableWnd::SetBackgroundMode(int mode) {
  m_nPaletteMode = mode;
  // No erase is needed, as the buffer covers the whole window.
  if (m_hWnd) Invalidate(FALSE);
}

void CTableWnd::Restore(const RECT& r) {
  BlitDib(m_Back, r.left, r.top, r.right - r.left, r.bottom - r.top, m_Clean, r.left, r.top, SRCCOPY);
}

void CTableWnd::OnPaint() {
  CPaintDC dc(this);
  if (!m_Back.Section()) return;
  const RECT& r = dc.m_ps.rcPaint;
  CDC mem;
  mem.CreateCompatibleDC(&dc);
  HGDIOBJ old = ::SelectObject(mem.GetSafeHdc(), m_Back.Section());
  m_Back.UsePalette(&dc, m_nPaletteMode);
  dc.BitBlt(r.left, r.top, r.right - r.left, r.bottom - r.top, &mem, r.left, r.top, SRCCOPY);
  ::SelectObject(mem.GetSafeHdc(), old);
}

}  // namespace casino::framework
