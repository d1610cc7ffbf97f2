/*
 * Turns mouse input on a ticket window into marks in the shared KenoTickets, and paints checks and
 * drawn numbers into the background picture before showing the changed rectangle. A button release
 * goes through HitTest to SetMark, which updates the state, draws or restores the cell and posts
 * the new count to the parent. Create has to come first: it supplies the ticket state the other
 * methods read and the cell size they measure with.
 */
#include "games/keno/KenoTicketWnd.h"

#include <cstdio>

#include "games/keno/KenoIds.h"
#include "platform/base/Time.h"
#include "platform/res/Resources.h"
#include "services/ClientMultimedia.h"
#include "services/Globals.h"

using namespace casino::framework;
using namespace casino::keno;

namespace {

HCURSOR TicketCursor() {
  HINSTANCE module = AfxFindResourceHandle(MAKEINTRESOURCE(kCursorTicket), RT_CURSOR);
  return module ? ::LoadCursor(module, MAKEINTRESOURCE(kCursorTicket)) : nullptr;
}

void Sound(int id) {
  if (g_pMultimedia) g_pMultimedia->PlayResourceSound(UINT(id), 0, 1);
}

}  // namespace

BOOL CKenoTicketWnd::Create(CWnd* control, int left, int top, int width, int height, int firstIndex,
                            CDibBitmap* background, KenoTickets* tickets) {
  m_pTickets = tickets;
  m_nFirst = firstIndex;
  char caption[40];
  std::snprintf(caption, sizeof caption, "Keno Ticket Window (%i)", firstIndex);
  if (!CreateTableWnd(control, RECT{left, top, left + width, top + height}, background, caption)) return FALSE;
  // Integer division drops the remainder: a ticket of 430 by 151 gets cells of 43 by 37, and the
  // pixels left under the fourth row belong to no number.
  m_nCellW = width / 10;
  m_nCellH = height / 4;
  // The window already exists at this point, so a FALSE from here on means a missing picture, not
  // a missing window.
  const BOOL loaded = m_Check.LoadBitmapA("Bitmaps\\Games\\Keno\\Check.bmp");
  if (loaded)
    m_ptCheck = POINT{(m_nCellW - int(m_Check.Width())) / 2, (m_nCellH - int(m_Check.Height())) / 2};
  return loaded;
}

int CKenoTicketWnd::HitTest(int x, int y) const {
  return KenoTicket::HitTest(x, y, m_rcWindow.right - m_rcWindow.left, m_rcWindow.bottom - m_rcWindow.top, m_nCellW,
                             m_nCellH, m_nFirst);
}

RECT CKenoTicketWnd::CellRect(int index) const {
  const int i = index - m_nFirst;
  // The inverse of HitTest: index 51 with first index 40 gives i = 11, so column 1, row 1 and,
  // with 43 by 37 cells, the corner (44, 38).
  const int left = (i % 10) * m_nCellW + 1, top = (i / 10) * m_nCellH + 1;
  return RECT{left, top, left + m_nCellW, top + m_nCellH};
}

void CKenoTicketWnd::Show(const RECT& r) {
  if (!m_hWnd) return;
  InvalidateRect(&r, FALSE);
  // Paints at once instead of waiting for the message loop, which cannot run while DrawCheck holds
  // the thread between rows.
  UpdateWindow();
}

void CKenoTicketWnd::Report(int marks) {
  // Posted, not sent, so the parent handles it from its message loop later, with the count as it
  // stood at this change.
  if (m_pParent && m_pParent->m_hWnd) ::PostMessage(m_pParent->m_hWnd, WM_TICKET_CHANGED, 1, marks);
}

int CKenoTicketWnd::SetMark(int index, int mark, int animate) {
  if (!m_pTickets || !Ticket().Holds(index) || Ticket().IsMarked(index) == (mark != 0)) return 1;
  if (!mark) {
    Sound(kSoundUnmark);
    // ClearCell drops the mark as well as the picture, so it must run before Marks is read for the
    // report.
    ClearCell(index);
    Report(m_pTickets->Marks());
    return 0;
  }
  m_pTickets->SetMark(index, true);
  if (animate) Sound(kSoundMark);
  DrawCheck(CellRect(index), animate != 0);
  Report(m_pTickets->Marks());
  return 0;
}

// The check's non-black pixels into the cell: its left half row by row from the top, then
// its right half from the bottom up, shown as it goes.
void CKenoTicketWnd::DrawCheck(const RECT& cell, bool animate) {
  if (!m_Check.Section()) return;
  const int w = int(m_Check.Width()), h = int(m_Check.Height());
  const int x = cell.left + m_ptCheck.x, y = cell.top + m_ptCheck.y;
  const int half = w / 2;
  auto row = [&](int r, int from, int width) {
    m_Back.DirectMaskBlt(x + from, y + r, width, 1, &m_Check, from, r, RGB(0, 0, 0));
    if (!animate) return;
    Show(RECT{x + from, y + r, x + from + width, y + r + 1});
    // The waits block the thread: a check 20 rows high takes 40 of them, 160 ms, and with the
    // pause between the halves at least 200 ms.
    Sleep(4);
  };
  for (int r = 0; r < h; ++r) row(r, 0, half);
  if (animate) Sleep(40);
  // The right half takes the odd column: a width of 15 splits into 7 and 8.
  for (int r = h - 1; r >= 0; --r) row(r, half, w - half);
  Show(RECT{x, y, x + w, y + h});
}

void CKenoTicketWnd::ClearCell(int index) {
  if (!m_pTickets || (!Ticket().IsMarked(index) && !Ticket().IsDrawn(index))) return;
  const RECT r = CellRect(index);
  Restore(r);
  Show(r);
  m_pTickets->ticket[m_nFirst ? 1 : 0].ClearCell(index);
}

void CKenoTicketWnd::Clear() {
  Restore(RECT{0, 0, m_rcWindow.right - m_rcWindow.left, m_rcWindow.bottom - m_rcWindow.top});
  if (m_hWnd) Invalidate(FALSE);
  if (m_pTickets) m_pTickets->Clear(m_nFirst ? 1 : 0);
  Report(0);
}

void CKenoTicketWnd::ShowDrawn(int index) {
  if (!m_pTickets || !Ticket().Holds(index) || Ticket().IsDrawn(index)) return;
  const bool marked = Ticket().IsMarked(index);
  m_pTickets->ShowDrawn(index);
  const RECT r = CellRect(index);
  if (m_Back.Section()) {
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    HGDIOBJ old = ::SelectObject(dc.GetSafeHdc(), m_Back.Section());
    const COLORREF ink = marked ? RGB(128, 0, 0) : RGB(0, 0, 128);
    for (int y = r.top; y < r.bottom; ++y)
      for (int x = r.left; x < r.right; ++x) {
        const COLORREF c = dc.GetPixel(x, y);
        // Pixels with all three channels below 64 count as print. Both inks have a channel at 128,
        // so a recoloured pixel no longer matches.
        if (GetRValue(c) < 64 && GetGValue(c) < 64 && GetBValue(c) < 64) dc.SetPixel(x, y, ink);
      }
    ::SelectObject(dc.GetSafeHdc(), old);
  }
  Show(r);
}

void CKenoTicketWnd::OnLButtonDown(UINT, CPoint) {
  if (!m_pParent || !m_pParent->m_hWnd) return;
  HWND top = m_pParent->m_hWnd;
  while (HWND up = ::GetParent(top)) top = up;
  ::SetActiveWindow(top);
}

void CKenoTicketWnd::OnLButtonUp(UINT, CPoint point) {
  const int index = HitTest(point.x, point.y);
  if (index >= 0) SetMark(index, IsMarked(index) ? 0 : 1, 1);
}

void CKenoTicketWnd::OnMouseMove(UINT, CPoint point) {
  if (HitTest(point.x, point.y) >= 0) {
    // The capture keeps mouse moves coming after the pointer leaves the window, so the move that
    // restores the arrow and releases the mouse still arrives here.
    if (::GetCapture() != m_hWnd) SetCapture();
    if (HCURSOR hand = TicketCursor()) ::SetCursor(hand);
    return;
  }
  if (::GetCapture() == m_hWnd) ::ReleaseCapture();
  ::SetCursor(::LoadCursor(nullptr, IDC_ARROW));
}
