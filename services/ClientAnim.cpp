/*
 * Plays a strip of frames in a child window. Load measures the strip and resets the range, Play or
 * the owner's Advance moves the current frame, and ForceUpdate draws it at once. With a backdrop,
 * each frame is composed in m_Work and copied from there; without one, it is copied straight from
 * the strip.
 */
#include "services/ClientAnim.h"

namespace {
constexpr DWORD kNoKey = 0xFFFFFFFFu;  // a plain copy
constexpr UINT_PTR kFrameTimer = 123;
}

CClientAnim::CClientAnim() = default;

CClientAnim::~CClientAnim() {
  if (m_hWnd) {
    Stop();
    DestroyWindow();
  }
}

int CClientAnim::CreateAnimWindow(CRect rect, CWnd* parent, CDibBitmap* backdrop, DWORD key) {
  m_pParent = parent;
  m_rcWindow = rect;
  // Only the pointer is kept and ForceUpdate reads it for each frame, so the backdrop must outlive
  // this window.
  m_pBackdrop = backdrop;
  if (!Create(nullptr, "Client Animation Window", WS_CHILD | WS_VISIBLE, rect, parent, 1)) return 0;
  if (backdrop) {
    m_dwKey = key;
    if (m_Work.CreateCompatibleBitmap(rect.Width(), rect.Height(), backdrop))
      m_Work.DirectMaskBlt(0, 0, rect.Width(), rect.Height(), backdrop, rect.left, rect.top, kNoKey);
  }
  return 1;
}

int CClientAnim::Loaded(BOOL ok, int frameWidth) {
  // A frame width of 0 would divide by zero; such a strip counts as not loaded.
  if (!ok || frameWidth <= 0) return 0;
  m_nFrameWidth = frameWidth;
  // Leftover columns are ignored: a strip 200 wide with frames of 64 gives 3 frames, and the range
  // becomes 0 to 2.
  m_nFrames = int(m_Strip.Width()) / frameWidth;
  m_nFrameHeight = int(m_Strip.Height());
  m_Range = widgets::AnimRange{0, m_nFrames > 0 ? m_nFrames - 1 : 0};
  return 1;
}

int CClientAnim::Load(const char* file, int frameWidth) { return Loaded(m_Strip.LoadBitmapA(file), frameWidth); }

int CClientAnim::Load(UINT resourceId, int frameWidth) { return Loaded(m_Strip.LoadBitmapA(resourceId), frameWidth); }

void CClientAnim::SizeToContent() {
  SetWindowPos(nullptr, 0, 0, m_nFrameWidth, m_nFrameHeight, SWP_NOMOVE | SWP_NOZORDER);
}

int CClientAnim::SetRange(int first, int last) { return widgets::SetAnimRange(m_nFrames, first, last, &m_Range) ? 1 : 0; }

void CClientAnim::Advance() {
  m_nCurrent = widgets::NextAnimFrame(m_nCurrent, m_Range);
  ForceUpdate();
}

// Calling this while playing replaces the running timer, because the window and timer id are the
// same.
void CClientAnim::Play(int milliseconds) { m_nTimer = SetTimer(kFrameTimer, UINT(milliseconds)); }

void CClientAnim::Stop() {
  if (m_nTimer != UINT_PTR(-1) && m_hWnd) KillTimer(m_nTimer);
  m_nTimer = UINT_PTR(-1);
}

int CClientAnim::Seek(int frame) {
  // Playback stops even when the frame is then refused.
  Stop();
  // A negative frame would read left of the strip.
  if (frame >= m_nFrames || frame < 0) return 0;
  m_nCurrent = frame;
  ForceUpdate();
  return 1;
}

void CClientAnim::SetBackgroundMode(int flag) {
  m_bBackgroundMode = flag;
  if (m_hWnd) {
    InvalidateRect(nullptr, FALSE);
    ForceUpdate();
  }
}

void CClientAnim::Show(CDC* dc) {
  CDC mem;
  mem.CreateCompatibleDC(dc);
  HGDIOBJ old;
  int sx = 0;
  // m_Work holds the composed frame at its left edge, so sx stays 0. The strip needs an offset:
  // frame 2 at width 64 starts at 128.
  if (m_pBackdrop) {
    old = ::SelectObject(mem.GetSafeHdc(), m_Work.Section());
    m_Work.UsePalette(dc, m_bBackgroundMode);
  } else {
    old = ::SelectObject(mem.GetSafeHdc(), m_Strip.Section());
    m_Strip.UsePalette(dc, m_bBackgroundMode);
    sx = m_nCurrent * m_nFrameWidth;
  }
  dc->BitBlt(0, 0, m_nFrameWidth, m_nFrameHeight, &mem, sx, 0, SRCCOPY);
  ::SelectObject(mem.GetSafeHdc(), old);
}

void CClientAnim::ForceUpdate() {
  if (!m_hWnd || !m_Strip.Section()) return;
  if (m_pBackdrop) {
    // The backdrop goes first to wipe the previous frame; otherwise its pixels would show through
    // the keyed parts of the new one. The source offset is the window's position in its parent.
    m_Work.DirectMaskBlt(0, 0, m_nFrameWidth, m_nFrameHeight, m_pBackdrop, m_rcWindow.left, m_rcWindow.top, kNoKey);
    m_Work.DirectMaskBlt(0, 0, m_nFrameWidth, m_nFrameHeight, &m_Strip, m_nCurrent * m_nFrameWidth, 0, m_dwKey);
  }
  CClientDC dc(this);
  Show(&dc);
}

void CClientAnim::OnPaint() {
  CPaintDC dc(this);
  if (m_Strip.Section()) Show(&dc);
}

void CClientAnim::OnTimer(UINT_PTR id) {
  // Stop resets m_nTimer, so a timer message still queued at that moment no longer advances the
  // frame.
  if (id == m_nTimer && m_nTimer != UINT_PTR(-1)) Advance();
  CWnd::OnTimer(id);
}
