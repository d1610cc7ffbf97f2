#include "floor/FloorWidgets.h"

#include "platform/ui/Paint.h"

namespace {
int BitCount(int mask) {
  int n = 0;
  for (int b = 0; b < 4; ++b) n += (mask >> b) & 1;
  return n;
}
}  // namespace

void DrawBitmapPart(CDibBitmap& bitmap, CDC* dc, int dx, int dy, int w, int h, int sx, int sy) {
  bitmap.StretchBitmap(dc, dx, dy, w, h, sx, int(bitmap.Height()) - sy - h, w, h);
}

BOOL FloorButton::LoadButton(const char* path, int mask, UINT, BOOL) {
  m_nMask = mask;
  m_nFrames = BitCount(mask) ? BitCount(mask) : 1;
  m_bLoaded = m_bitmap.LoadBitmapA(path) != FALSE;
  return m_bLoaded;
}

BOOL FloorButton::Create(LPCSTR text, DWORD style, POINT at, CWnd* parent, UINT id) {
  int w = m_bLoaded ? int(m_bitmap.Width()) / m_nFrames : 10;
  int h = m_bLoaded ? int(m_bitmap.Height()) : 10;
  return CWnd::Create(nullptr, text, style, CRect(at.x, at.y, at.x + w, at.y + h), parent, id);
}

void FloorButton::SizeToContent() {
  if (!m_hWnd || !m_bLoaded) return;
  CRect r;
  GetWindowRect(&r);
  GetParent()->ScreenToClient(&r);
  MoveWindow(r.left, r.top, int(m_bitmap.Width()) / m_nFrames, int(m_bitmap.Height()));
}

// The frame index of a state: the states the strip holds, in bit order.
int FloorButton::FrameOf(int stateBit) const {
  if (!(m_nMask & (1 << stateBit))) return 0;
  int index = 0;
  for (int b = 0; b < stateBit; ++b) index += (m_nMask >> b) & 1;
  return index;
}

void FloorButton::OnPaint() {
  CPaintDC dc(this);
  CRect r;
  GetClientRect(&r);
  if (!m_bLoaded) {
    dc.FillSolidRect(&r, RGB(0, 0, 0));
    return;
  }
  int frame = !IsWindowEnabled() ? FrameOf(3) : m_bPressed ? FrameOf(1) : 0;
  int w = int(m_bitmap.Width()) / m_nFrames;
  m_bitmap.UsePalette(&dc, m_nBackground);
  m_bitmap.StretchBitmap(&dc, 0, 0, w, int(m_bitmap.Height()), frame * w, 0, w, int(m_bitmap.Height()));
}

void FloorButton::OnLButtonDown(UINT, CPoint) {
  m_bPressed = true;
  SetCapture();
  Invalidate(FALSE);
  GetParent()->PostMessage(WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(), 0), LPARAM(m_hWnd));
}

void FloorButton::OnLButtonUp(UINT, CPoint point) {
  if (!m_bPressed) return;
  m_bPressed = false;
  ReleaseCapture();
  Invalidate(FALSE);
  CRect r;
  GetClientRect(&r);
  if (r.PtInRect(point)) GetParent()->PostMessage(WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(), 1), LPARAM(m_hWnd));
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
  bool ownerEnabled = m_pParent && m_pParent->m_hWnd && m_pParent->IsWindowEnabled();
  if (ownerEnabled) m_pParent->EnableWindow(FALSE);
  UpdateWindow();
  OnInitDialog();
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
