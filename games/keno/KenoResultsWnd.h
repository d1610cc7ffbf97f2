#pragma once
// The keno draw display: the 20 drawn balls roll in one by one from the right to their place
// in a row, the number on each turning as it rolls, and each lights its number on its
// ticket as it stops. The stopped balls stay until the next draw clears them.
#include <functional>
#include <vector>

#include "games/framework/TableWnd.h"
#include "games/keno/KenoRules.h"

class CKenoResultsWnd : public casino::framework::CTableWnd {
 public:
  BOOL Create(CWnd* control, int left, int top, int right, int bottom, CDibBitmap* background);
  // Rolls in every flagged number (in the generator's order, not the reply's) and returns
  // when they all stand, or at once when the window went meanwhile. Messages are dispatched
  // between the balls.
  void PlayDraw(const bool drawn[casino::keno::kNumbers]);
  void ClearBalls();
  // A number in the stroke digits turned by the angle, with the device context's pen.
  static void DrawNumber(CDC* dc, int x, int y, int number, double angle);

  // The order the balls come in (the C generator of the control).
  casino::keno::Rand15 m_fnRand;
  // A ball has stopped: its number is shown drawn on its ticket.
  std::function<void(int number)> m_fnStopped;
  // The numbers of the balls standing, in the order they stopped.
  const std::vector<int>& Standing() const { return m_Standing; }

 private:
  // The ball picture of a number and the number on it, at x of the picture `to` (and shown).
  void DrawBall(CDibBitmap& to, int number, int x, int numberY, double angle, bool show);

  CDibBitmap m_Balls;
  CDibBitmap m_Stood;  // the table under the window with the balls that stand: what is painted
  std::vector<int> m_Standing;
};
