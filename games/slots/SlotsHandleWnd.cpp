/*
 * Turns mouse movement over the handle into picture frames and pulls. A press starts a drag, moves
 * set the frame from the pointer's height, and a full pull or a release starts the spring timer,
 * which steps through the overshoot back to frame 0. m_nTimer is -1 unless the handle springs
 * back, and presses are ignored until then. Mouse capture is held while hovering as well as
 * dragging.
 */
#include "games/slots/SlotsHandleWnd.h"

#include "platform/res/Resources.h"
#include "services/ClientMultimedia.h"
#include "services/Globals.h"

using namespace casino::slots;

BOOL CSlotsHandleWnd::Create(CWnd* parent) {
  m_pParent = parent;
  m_rcWindow = RECT{537, 90, 537 + kHandleWidth, 90 + kHandleHeight};
  m_Picture.LoadBitmapA("Bitmaps\\Games\\Slots\\Handle.bmp");
  return CWnd::Create(nullptr, "Slots Handle Window", WS_CHILD | WS_VISIBLE, m_rcWindow, parent, 1);
}

void CSlotsHandleWnd::Cursor(UINT id) {
  HCURSOR c = nullptr;
  if (id) {
    HINSTANCE module = AfxFindResourceHandle(MAKEINTRESOURCE(id), RT_CURSOR);
    if (module) c = ::LoadCursor(module, MAKEINTRESOURCE(id));
  }
  ::SetCursor(c ? c : ::LoadCursor(nullptr, IDC_ARROW));
}

void CSlotsHandleWnd::Play(UINT id, int noWait) {
  if (g_pMultimedia) g_pMultimedia->PlayResourceSound(id, 0, noWait);
}

void CSlotsHandleWnd::SetFrame(int frame) {
  if (frame == m_nFrame) return;
  m_nFrame = frame;
  if (m_hWnd) {
    Invalidate(FALSE);
    UpdateWindow();
  }
}

void CSlotsHandleWnd::StartSpringBack() {
  m_bDragging = false;
  // One timer at a time: a second start keeps the running one.
  if (m_nTimer == -1) m_nTimer = int(SetTimer(kSpringTimer, kSpringPeriod));
}

void CSlotsHandleWnd::OnLButtonDown(UINT flags, CPoint point) {
  if (m_nTimer != -1) return;  // still springing back
  if (CWnd* top = GetTopLevelParent()) top->SetActiveWindow();
  SetCapture();
  Cursor(kCursorPullingHandle);
  SetFrame(HandleFrameFromPoint(point.y));
  m_bDragging = true;
  CWnd::OnLButtonDown(flags, point);
}

void CSlotsHandleWnd::OnMouseMove(UINT flags, CPoint point) {
  if (m_bDragging) {
    SetFrame(HandleFrameFromPoint(point.y));
    // Frame 10 is reached at y 160. The drag ends here, so the later button release does nothing
    // more than the default.
    if (m_nFrame > 9) {
      ::ReleaseCapture();
      StartSpringBack();
      Play(kSoundPull, 0);
      if (m_pParent) m_pParent->PostMessage(WM_PULL, 1, 0);
    } else {
      Cursor(kCursorPullingHandle);
    }
    return;
  }
  const bool inside = point.x >= 0 && point.y >= 0 && point.x < kHandleWidth && point.y < kHandleHeight;
  if (!inside) {
    // Capture is what lets the window see the pointer leave; without it the hand cursor and hover
    // state would stay.
    if (::GetCapture() == m_hWnd) ::ReleaseCapture();
    Cursor(0);
  } else if (m_nTimer == -1) {
    SetCapture();
    Cursor(kCursorOverHandle);
  }
}

void CSlotsHandleWnd::OnLButtonUp(UINT flags, CPoint point) {
  if (m_bDragging) {
    // Frame 9 already sounds like a full pull on release; frames 0 to 8 give the early sound.
    Play(HandleReleaseSound(m_nFrame), m_nFrame > 8 ? 0 : 1);
    StartSpringBack();
  }
  CWnd::OnLButtonUp(flags, point);
}

void CSlotsHandleWnd::OnTimer(UINT_PTR id) {
  if (id != kSpringTimer || m_nTimer == -1) return;
  // Let go at frame 4, it runs 5 to 11 and then 0: eight ticks of 80 ms.
  const int next = HandleSpringFrame(m_nFrame);
  m_nFrame = next;
  if (next == 0) {
    KillTimer(kSpringTimer);
    m_nTimer = -1;
    if (m_pParent) m_pParent->PostMessage(WM_PULL, 1, 0);
    Cursor(0);
    if (::GetCapture() == m_hWnd) ::ReleaseCapture();
  }
  if (m_hWnd) {
    Invalidate(FALSE);
    UpdateWindow();
  }
}

void CSlotsHandleWnd::OnEnable(BOOL enable) {
  CWnd::OnEnable(enable);
  if (!enable) {
    if (::GetCapture() == m_hWnd) ::ReleaseCapture();
    Cursor(0);
    return;
  }
  POINT p;
  RECT r;
  // The pointer may already rest on the handle when it is enabled, so hovering starts without
  // waiting for a move.
  if (::GetCursorPos(&p) && ::GetWindowRect(m_hWnd, &r) && p.x > r.left && p.x < r.right - 1 && p.y > r.top &&
      p.y < r.bottom - 1) {
    SetCapture();
    Cursor(kCursorOverHandle);
  }
}

void CSlotsHandleWnd::OnPaint() {
  CPaintDC dc(this);
  if (!m_Picture.Section()) return;
  CDC mem;
  mem.CreateCompatibleDC(&dc);
  HGDIOBJ old = ::SelectObject(mem.GetSafeHdc(), m_Picture.Section());
  m_Picture.UsePalette(&dc, m_nPaletteMode);
  // The frames lie side by side, so frame 10 starts at column 550.
  dc.BitBlt(0, 0, kHandleWidth, kHandleHeight, &mem, kHandleWidth * m_nFrame, 0, SRCCOPY);
  ::SelectObject(mem.GetSafeHdc(), old);
}
