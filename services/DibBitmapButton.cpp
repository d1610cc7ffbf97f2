/*
 * Draws one frame of a picture strip according to a single state value, and moves that state on
 * mouse, focus, enable and show messages. Hover and press both hold the mouse capture, so that
 * moves and releases outside the window still arrive and can end them. The strip must be loaded
 * before anything is drawn, and the window must exist before it can be sized to a frame.
 * Notifications are posted, so the parent handles them after the current handler has returned.
 */
#include "services/DibBitmapButton.h"

#include "platform/res/Resources.h"
#include "platform/ui/Window.h"
#include "services/ClientMultimedia.h"
#include "services/Globals.h"

CDibBitmapButton::CDibBitmapButton() { ResetState(); }

CDibBitmapButton::~CDibBitmapButton() = default;

BOOL CDibBitmapButton::Create(LPCSTR caption, DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  m_pParent = parent;
  m_nID = id;
  return CWnd::Create(nullptr, caption, style, rect, parent, id);
}

// Returns 0 before any frame offset or sound setting is touched when the picture does not load.
// The offsets are pixels from the strip's left edge. With soundOnClick zero the sound plays when a
// hover begins instead.
int CDibBitmapButton::LoadButton(const char* file, int frameMask, UINT soundId, int soundOnClick) {
  if (!m_Strip.LoadBitmapA(file)) return 0;
  const widgets::ButtonFrames f = widgets::FramesFor(frameMask, int(m_Strip.Width()), int(m_Strip.Height()));
  m_nFrameWidth = f.width;
  m_nFrameHeight = f.height;
  m_nNormalX = f.normal;
  m_nPressedX = f.pressed;
  m_nHoverX = f.hover;
  m_nDisabledX = f.disabled;
  m_nSoundID = soundId;
  m_bSoundOnClick = soundOnClick;
  return 1;
}

void CDibBitmapButton::SizeToContent() {
  SetWindowPos(nullptr, 0, 0, m_nFrameWidth, m_nFrameHeight, SWP_NOMOVE | SWP_NOZORDER | SWP_SHOWWINDOW);
}

void CDibBitmapButton::SetBackgroundMode(int flag) {
  m_bBackgroundMode = flag;
  if (m_hWnd) InvalidateRect(nullptr, FALSE);
}

// Keeps the strip, offsets and sound settings and repaints nothing. kReset lasts until the first
// paint turns it into kNormal, the only state from which a mouse move begins a hover.
void CDibBitmapButton::ResetState() {
  m_bDraggedOut = FALSE;
  m_bBackgroundMode = FALSE;
  m_nState = kReset;
  HINSTANCE module = AfxFindResourceHandle(MAKEINTRESOURCE(267), RT_CURSOR);
  m_hHandCursor = ::LoadCursor(module, MAKEINTRESOURCE(267));
  m_hPrevCursor = nullptr;
  m_hDominantPalette = nullptr;
}

void CDibBitmapButton::Deactivate() {
  // Only this window's own capture is released; ReleaseCapture would otherwise take it from
  // another window.
  if (m_hWnd && ::GetCapture() == m_hWnd) ::ReleaseCapture();
  if (m_nState == kPressed || m_nState == kHover) m_nState = kNormal;
  m_bDraggedOut = FALSE;
  if (m_hWnd) Invalidate(TRUE);
}

void CDibBitmapButton::Notify(int code) {
  if (m_pParent && m_pParent->m_hWnd)
    ::PostMessage(m_pParent->m_hWnd, WM_COMMAND, MAKEWPARAM(WORD(m_nID), WORD(code)), LPARAM(m_hWnd));
}

void CDibBitmapButton::PlaySoundNow() {
  if (m_nSoundID && g_pMultimedia) g_pMultimedia->PlayResourceSound(m_nSoundID, 0, 1);
}

bool CDibBitmapButton::Inside(CPoint p) {
  RECT r;
  GetClientRect(&r);
  return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom;
}

void CDibBitmapButton::Repaint() {
  InvalidateRect(nullptr, FALSE);
  UpdateWindow();
}

void CDibBitmapButton::OnPaint() {
  CPaintDC dc(this);
  if (m_nState == kReset) m_nState = kNormal;
  const int x = m_nState == kDisabled ? m_nDisabledX
                : m_nState == kPressed ? m_nPressedX
                : m_nState == kHover   ? m_nHoverX
                                       : m_nNormalX;
  if (!m_Strip.Section()) return;
  CDC mem;
  mem.CreateCompatibleDC(&dc);
  HGDIOBJ old = ::SelectObject(mem.GetSafeHdc(), m_Strip.Section());
  // The dominant palette is used in foreground mode only; background mode goes through the strip's
  // own palette with the flag set.
  if (m_hDominantPalette && !m_bBackgroundMode) {
    ::SelectPalette(dc.GetSafeHdc(), m_hDominantPalette, FALSE);
    ::RealizePalette(dc.GetSafeHdc());
  } else {
    m_Strip.UsePalette(&dc, m_bBackgroundMode);
  }
  dc.BitBlt(0, 0, m_nFrameWidth, m_nFrameHeight, &mem, x, 0, SRCCOPY);
  ::SelectObject(mem.GetSafeHdc(), old);
}

// The owner is activated even when the button is disabled or already pressed. The pressed frame is
// painted before the parent is told. passOn is true only for the mouse message, which Default
// hands on to the default processing.
void CDibBitmapButton::Press(bool passOn) {
  CWnd* owner = GetParentOwner();
  if (owner && owner->m_hWnd) owner->SetActiveWindow();
  if (m_nState == kDisabled || m_nState == kPressed) return;
  m_nState = kPressed;
  Repaint();
  SetCapture();
  Notify(DBN_PRESS);
  if (passOn) Default();
}

void CDibBitmapButton::OnLButtonDown(UINT, CPoint) { Press(true); }

void CDibBitmapButton::OnClick() { Press(false); }

void CDibBitmapButton::OnLButtonUp(UINT flags, CPoint point) {
  m_bDraggedOut = FALSE;
  // After a drag out the state is already kNormal, so a release outside ends here: the capture
  // goes and no click is sent.
  if (m_nState != kPressed) {
    if (!Inside(point) && ::GetCapture() == m_hWnd) ::ReleaseCapture();
    return;
  }
  if (Inside(point)) {
    Notify(DBN_CLICK);
    // The capture is kept along with the hover, so the next move outside can end it.
    m_nState = kHover;
  } else {
    m_nState = kNormal;
  }
  Repaint();
  if (m_bSoundOnClick) PlaySoundNow();
  CWnd::OnLButtonUp(flags, point);
}

void CDibBitmapButton::OnMouseMove(UINT flags, CPoint point) {
  const bool inside = Inside(point);
  // m_bDraggedOut keeps the return of a held press from being taken for a new hover.
  if (inside && !m_bDraggedOut && m_nState == kNormal) {
    m_nState = kHover;
    if (!m_bSoundOnClick) PlaySoundNow();
    SetCapture();
    Repaint();
    CWnd::OnMouseMove(flags, point);
    Notify(DBN_HOVER);
    m_hPrevCursor = ::SetCursor(m_hHandCursor);
    InvalidateRect(nullptr, FALSE);
    return;
  }
  if (m_nState != kHover && m_nState != kPressed && !m_bDraggedOut) {
    if (::GetCapture() == m_hWnd) ::ReleaseCapture();
    return;
  }
  if (inside) {
    if (!m_bDraggedOut) {
      CWnd::OnMouseMove(flags, point);
      return;
    }
    m_bDraggedOut = FALSE;
    // Press, drag out, drag back: kPressed, then kNormal with the flag set, then kPressed again,
    // so a release now counts as a click.
    if (m_nState == kNormal) m_nState = kPressed;
  } else {
    if (m_nState == kHover && !m_bDraggedOut) {
      if (::GetCapture() == m_hWnd) ::ReleaseCapture();
      ::SetCursor(m_hPrevCursor);
      m_nState = kNormal;
    } else if (m_nState == kPressed || m_bDraggedOut) {
      m_nState = kNormal;
      m_bDraggedOut = TRUE;  // the capture is kept, so the release is still seen
    }
  }
  Repaint();
  CWnd::OnMouseMove(flags, point);
}

void CDibBitmapButton::OnRButtonUp(UINT flags, CPoint point) {
  if (Inside(point)) Notify(DBN_RIGHTCLICK);
  CWnd::OnRButtonUp(flags, point);
}

void CDibBitmapButton::OnEnable(BOOL enable) {
  const BOOL enabled = IsWindowEnabled();
  CWnd::OnEnable(enable);
  // The window's real enabled state decides, not the argument; a state that already agrees with it
  // is left alone.
  if ((enabled && m_nState == kNormal) || (!enabled && m_nState == kDisabled)) return;
  if (enabled) {
    POINT p;
    ::GetCursorPos(&p);
    ScreenToClient(&p);
    // A pointer already resting on the button may send no move, so its position is tested here and
    // the hover begins at once.
    if (Inside(CPoint(p.x, p.y))) {
      SetCapture();
      m_nState = kHover;
      Notify(DBN_HOVER);
    } else {
      m_nState = kNormal;
    }
  } else {
    if (::GetCapture() == m_hWnd) ::ReleaseCapture();
    m_nState = kDisabled;
  }
  InvalidateRect(nullptr, FALSE);
}

// Keyboard or program focus shows the hover frame without sound or notification. The capture lets
// the next mouse move outside turn it back to normal.
void CDibBitmapButton::OnSetFocus(CWnd* oldWnd) {
  CWnd::OnSetFocus(oldWnd);
  if (m_nState != kPressed && m_nState != kHover && m_nState != kDisabled) {
    m_nState = kHover;
    SetCapture();
    InvalidateRect(nullptr, FALSE);
  }
}

void CDibBitmapButton::OnShowWindow(BOOL show, UINT status) {
  if (!show) {
    if (::GetCapture() == m_hWnd) ::ReleaseCapture();
    // A disabled button stays disabled while hidden, so it comes back with the right frame.
    if (m_nState != kDisabled) m_nState = kNormal;
    m_bDraggedOut = FALSE;
  }
  CWnd::OnShowWindow(show, status);
}

void CDibBitmapButton::OnCancelMode() {
  CWnd::OnCancelMode();
  Deactivate();
}
