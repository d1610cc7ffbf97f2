#pragma once
// The wheel and the ball, drawn with the platform's shapes into an off-screen picture once a
// tick (timer 1, or message 1025) and copied to the window. The ball's motion and its events
// are BallMotion's; this window posts them to the control as WM_WHEEL_EVENT.
#include <functional>

#include "games/framework/TableWnd.h"
#include "games/roulette/RouletteBall.h"

namespace casino::roulette {

constexpr UINT WM_WHEEL_EVENT = 1028;
constexpr UINT WM_WHEEL_FRAME = 1025;  // draw one frame now
constexpr int kWheelSize = 281;

class CRouletteWheelWnd : public casino::framework::CTableWnd {
 public:
  // tick: the frame timer in ms; clock: milliseconds for the frame time (timeGetTime unless
  // a test gives its own); restingPocket: where the ball lies before the first launch.
  CRouletteWheelWnd(UINT tick, int restingPocket, std::function<DWORD()> clock = nullptr);

  // The window (0, 0)-(281, 281) of the control, id 1, and its frame timer.
  BOOL Create(CWnd* control, CDibBitmap* background);
  void Launch() { m_ball.Launch(); }
  void Drop() { m_ball.Drop(); }
  int GetState() const { return m_ball.State(); }
  void SetTarget(int target) { m_ball.SetTarget(target); }

  void DrawFrame();
  const BallMotion& Ball() const { return m_ball; }
  double WheelAngle() const { return m_wheelDegrees; }

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  void OnTimer(UINT_PTR id) override;
  void OnPaint() override;
  void OnDestroy() override;

 private:
  void DrawWheel(CDC& dc);
  static void DrawBall(CDC& dc, int x, int y);

  UINT m_tick;
  std::function<DWORD()> m_clock;
  DWORD m_previous = 0;
  bool m_havePrevious = false;
  bool m_drawn = false;
  double m_wheelDegrees = 0;
  BallMotion m_ball;
};

}  // namespace casino::roulette
