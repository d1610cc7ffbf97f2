/*
 * Paints and runs the small green and black controls used by the floor's dialogs. The button
 * tracks a press with the mouse captured and reports a click to its parent as an ordinary
 * BN_CLICKED command. A dialog's DoModal creates the window, lets OnInitDialog fill it and loops
 * until EndDialog stores the result.
 */
#include "floor/FloorWidgets.h"

#include "platform/ui/Paint.h"


// StretchBitmap takes its source row from the bottom, so sy is turned over: with a height of 600,
// sy 445 and h 125 it becomes 30.
void DrawBitmapPart(CDibBitmap& bitmap, CDC* dc, int dx, int dy, int w, int h, int sx, int sy) {
  bitmap.StretchBitmap(dc, dx, dy, w, h, sx, int(bitmap.Height()) - sy - h, w, h);
}

void FloorTextButton::OnPaint() {
  CPaintDC dc(this);
  CRect r;
  GetClientRect(&r);
  dc.FillSolidRect(&r, m_bPressed ? RGB(0, 96, 0) : RGB(0, 128, 0));
  CBrush edge;
  edge.CreateSolidBrush(RGB(0, 255, 0));
  dc.FrameRect(&r, &edge);
  CString text;
  GetWindowText(text);
  dc.SetBkMode(TRANSPARENT);
  dc.SetTextColor(IsWindowEnabled() ? RGB(255, 255, 0) : RGB(96, 96, 96));
  dc.DrawText(text, &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
}

void FloorTextButton::OnLButtonDown(UINT, CPoint) {
  m_bPressed = true;
  // Capture brings the release here even when the mouse has left the button.
  SetCapture();
  Invalidate(FALSE);
}

void FloorTextButton::OnLButtonUp(UINT, CPoint point) {
  if (!m_bPressed) return;
  m_bPressed = false;
  ReleaseCapture();
  Invalidate(FALSE);
  CRect r;
  GetClientRect(&r);
  // A release outside cancels the click. Posting lets this method finish before the parent reacts.
  if (r.PtInRect(point)) GetParent()->PostMessage(WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(), BN_CLICKED), LPARAM(m_hWnd));
}

void FloorText::OnPaint() {
  CPaintDC dc(this);
  CRect r;
  GetClientRect(&r);
  dc.FillSolidRect(&r, m_crBack);
  CString text;
  GetWindowText(text);
  r.DeflateRect(6, 4);
  dc.SetBkMode(TRANSPARENT);
  dc.SetTextColor(m_crText);
  dc.DrawText(text, &r, m_nFormat);
}

int FloorDialog::DoModal() {
  m_bEnded = false;
  m_nResult = 0;
  CRect owner(0, 0, 800, 600);
  if (m_pParent && m_pParent->m_hWnd) m_pParent->GetWindowRect(&owner);
  int x = owner.left + (owner.Width() - m_nWidth) / 2, y = owner.top + (owner.Height() - m_nHeight) / 2;
  if (!CreateEx(0, nullptr, m_strCaption, WS_POPUP | WS_VISIBLE, CRect(x, y, x + m_nWidth, y + m_nHeight),
                m_pParent, 0))
    return -1;
  // Remembered so that an owner that was already disabled stays disabled afterwards.
  bool ownerEnabled = m_pParent && m_pParent->m_hWnd && m_pParent->IsWindowEnabled();
  if (ownerEnabled) m_pParent->EnableWindow(FALSE);
  UpdateWindow();
  OnInitDialog();
  // OnInitDialog may already have called EndDialog; the loop must not start then.
  if (!m_bEnded) RunModalLoop();
  if (ownerEnabled) m_pParent->EnableWindow(TRUE);
  DestroyWindow();
  return m_nResult;
}

void FloorDialog::EndDialog(int result) {
  m_nResult = result;
  m_bEnded = true;
  EndModalLoop(result);
}

void FloorDialog::OnPaint() {
  CPaintDC dc(this);
  CRect r;
  GetClientRect(&r);
  dc.FillSolidRect(&r, RGB(0, 0, 0));
  CBrush edge;
  edge.CreateSolidBrush(RGB(0, 255, 0));
  dc.FrameRect(&r, &edge);
  CRect title(r.left + 1, r.top + 1, r.right - 1, r.top + 22);
  dc.FillSolidRect(&title, RGB(0, 96, 0));
  dc.SetBkMode(TRANSPARENT);
  dc.SetTextColor(RGB(255, 255, 0));
  dc.DrawText(m_strCaption, &title, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  PaintBody(&dc);
}
