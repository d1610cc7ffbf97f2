/*
 * Plays a draw as an animation inside PlayDraw, which holds its caller until the last ball stands.
 * A ball is drawn frame by frame into m_Back and once, at rest, into m_Stood, which is copied over
 * m_Back at the end. ClearBalls has to run before the next draw, because PlayDraw adds to
 * m_Standing and m_Stood without emptying them.
 */
#include "games/keno/KenoResultsWnd.h"

#include "games/keno/KenoDraw.h"
#include "games/keno/KenoIds.h"
#include "platform/base/Time.h"
#include "platform/ui/Window.h"
#include "services/ClientMultimedia.h"
#include "services/Globals.h"

using namespace casino::framework;
using namespace casino::keno;

namespace {
// The width is also the stride between pictures in the ball bitmap: number 7 uses picture 3, which
// starts at x 114.
constexpr int kBallW = 38, kBallH = 19, kBallTop = 2;
}  // namespace

BOOL CKenoResultsWnd::Create(CWnd* control, int left, int top, int right, int bottom, CDibBitmap* background) {
  if (!CreateTableWnd(control, RECT{left, top, right, bottom}, background, "Keno Results Window")) return FALSE;
  if (!m_Stood.CreateCompatibleBitmap(right - left, bottom - top, background)) return FALSE;
  BlitDib(m_Stood, 0, 0, right - left, bottom - top, m_Clean, 0, 0, SRCCOPY);
  return m_Balls.LoadBitmapA("Bitmaps\\Games\\Keno\\Balls.bmp");
}

void CKenoResultsWnd::ClearBalls() {
  const int w = m_rcWindow.right - m_rcWindow.left, h = m_rcWindow.bottom - m_rcWindow.top;
  BlitDib(m_Stood, 0, 0, w, h, m_Clean, 0, 0, SRCCOPY);
  BlitDib(m_Back, 0, 0, w, h, m_Clean, 0, 0, SRCCOPY);
  m_Standing.clear();
  if (m_hWnd) {
    Invalidate(FALSE);
    UpdateWindow();
  }
}

void CKenoResultsWnd::DrawNumber(CDC* dc, int x, int y, int number, double angle) {
  for (const std::vector<StrokePoint>& line : NumberStrokes(number, x, y, angle)) {
    std::vector<POINT> pts;
    for (const StrokePoint& p : line) pts.push_back(POINT{p.x, p.y});
    if (!pts.empty()) dc->Polyline(pts.data(), int(pts.size()));
  }
}

void CKenoResultsWnd::DrawBall(CDibBitmap& to, int number, int x, int numberY, double angle, bool show) {
  if (!to.Section()) return;
  to.DirectMaskBlt(x, kBallTop, kBallW, kBallH, &m_Balls, BallPicture(number) * kBallW, 0, kPlainCopy);
  CDC dc;
  dc.CreateCompatibleDC(nullptr);
  // A new memory device context holds a black pen, which draws the digits. The bitmap is selected
  // out again afterwards, since GDI allows it in only one context at a time.
  HGDIOBJ old = ::SelectObject(dc.GetSafeHdc(), to.Section());
  DrawNumber(&dc, x + 10, numberY, number, angle);
  ::SelectObject(dc.GetSafeHdc(), old);
  if (show && m_hWnd) {
    RECT r{x, 0, x + kBallW, kBallTop + kBallH + 2};
    InvalidateRect(&r, FALSE);
    // Paints at once, because no messages are dispatched while a ball rolls.
    UpdateWindow();
  }
}

void CKenoResultsWnd::PlayDraw(const bool drawn[kNumbers]) {
  // NextBall clears each flag it picks, so it works on a copy and the caller's set stays whole.
  bool left[kNumbers];
  for (int n = 0; n < kNumbers; ++n) left[n] = drawn[n];
  const int width = m_rcWindow.right - m_rcWindow.left;
  // Kept in a local so that the check after the message loop needs no member of a window that may
  // be gone.
  HWND self = m_hWnd;
  Rand15 rand15 = m_fnRand ? m_fnRand : ControlRand();
  for (int ball = 0; ball < kDrawnBalls; ++ball) {
    // A set with fewer than 20 numbers ends the draw early: no ball is waited for that
    // does not exist.
    const int number = NextBall(left, rand15);
    if (number == 0) break;
    const BallRoll roll = RollOf(ball, width);
    double angle = kBallStartAngles[ball] + 0.03;
    for (int t = 0, frame = 0; t < roll.distance; t += roll.step, ++frame) {
      // Frame 15 is 75 pixels into the first ball's roll but 30 into the last one's; a shorter
      // roll has no rolling sound.
      if (frame == 15 && g_pMultimedia) g_pMultimedia->PlayResourceSound(kSoundBallRolls, 1, 1);
      angle += 0.1;
      DrawBall(m_Back, number, width - t, 10, angle, true);
      Sleep(DWORD(roll.pauseMs));
    }
    angle += 0.1;
    // The loop ends short of stopX whatever the step, so this last frame puts the ball exactly in
    // place, one pixel lower for its number.
    DrawBall(m_Back, number, roll.stopX, 11, angle, true);
    DrawBall(m_Stood, number, roll.stopX, 11, angle, false);
    if (g_pMultimedia) g_pMultimedia->PlayResourceSound(kSoundBallStops, 0, 1);
    m_Standing.push_back(number);
    if (m_fnStopped) m_fnStopped(number);
    MSG msg;
    while (::PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
      if (msg.message == WM_QUIT) {  // the program ends: left for its own loop
        ::PostQuitMessage(int(msg.wParam));
        return;
      }
      ::TranslateMessage(&msg);
      ::DispatchMessage(&msg);
    }
    if (!::IsWindow(self)) return;
    Sleep(40);
  }
  const int h = m_rcWindow.bottom - m_rcWindow.top;
  // m_Stood never received a rolling frame, so this copy leaves just the table and the resting
  // balls.
  BlitDib(m_Back, 0, 0, width, h, m_Stood, 0, 0, SRCCOPY);
  Invalidate(FALSE);
  UpdateWindow();
}
