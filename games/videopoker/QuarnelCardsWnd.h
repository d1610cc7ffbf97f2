#pragma once
// The video poker machine's five cards: faces composed from a parts sheet, turned one place a
// tick with a sound, HELD marks, a click on a card as the hold command of its place, and the
// hatch over a finished hand. It knows nothing of the game: the control says what to show.
#include <atomic>
#include <memory>

#include "games/framework/TableWnd.h"

#define WM_CARDS_SHOWN 1034

class CQuarnelCardsWnd : public casino::framework::CTableWnd {
 public:
  static constexpr UINT kRevealTimer = 100;
  static constexpr UINT kHoldFirst = 1047;  // the hold command of place 0; places follow

  CQuarnelCardsWnd(int x, int y) : m_x(x), m_y(y) {}
  BOOL Create(CWnd* parent);
  // Per place a card 0 to 51, 52 the back, -1 unchanged. period > 0: one place a tick, then
  // WM_CARDS_SHOWN to the parent when notify; else all at once, no notification.
  void ShowCards(int c1, int c2, int c3, int c4, int c5, int notify, int period);
  void SetHeldMark(int place, int on);
  void HatchCards();
  // Composes a face or the back into the back buffer; the place's rectangle.
  RECT DrawCard(int place, int card);
  // -1 when no reveal runs; read by the control's round thread, which keeps the shared
  // state so that the window may go before the thread.
  int RevealTimer() const { return m_pTimer->load(); }
  std::shared_ptr<const std::atomic<int>> RevealState() const { return m_pTimer; }

 protected:
  void OnTimer(UINT_PTR id) override;
  void OnLButtonUp(UINT flags, CPoint point) override;

 private:
  void Refresh(const RECT& r);
  void FillWhite(const RECT& r);  // in the back buffer

  int m_x, m_y;
  CDibBitmap m_Parts, m_CardBack, m_Held, m_Hatch;
  int m_Show[5] = {-1, -1, -1, -1, -1};
  // Whether the HELD mark is in the back buffer: taking off a mark that is not there would
  // paint a white patch over a hatched face or a back.
  bool m_bMarked[5] = {};
  int m_nNext = -1;
  int m_bNotify = 0;
  std::shared_ptr<std::atomic<int>> m_pTimer = std::make_shared<std::atomic<int>>(-1);
};
