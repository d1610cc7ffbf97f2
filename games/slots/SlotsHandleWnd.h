#pragma once
// The slot machine's handle: dragged down it follows the pointer frame by frame; a full pull
// or letting go springs it back through the overshoot, and each posts the pull to the parent.
#include "games/framework/TableWnd.h"
#include "games/slots/ReelMechanics.h"

#define WM_PULL 1034

class CSlotsHandleWnd : public casino::framework::CTableWnd {
 public:
  static constexpr UINT kSpringTimer = 123;
  static constexpr UINT kSpringPeriod = 80;

  CSlotsHandleWnd() = default;
  BOOL Create(CWnd* parent);
  int Frame() const { return m_nFrame; }
  bool Dragging() const { return m_bDragging; }
  bool SpringingBack() const { return m_nTimer != -1; }

 protected:
  void OnPaint() override;
  void OnLButtonDown(UINT flags, CPoint point) override;
  void OnLButtonUp(UINT flags, CPoint point) override;
  void OnMouseMove(UINT flags, CPoint point) override;
  void OnTimer(UINT_PTR id) override;
  void OnEnable(BOOL enable) override;

 private:
  void SetFrame(int frame);
  void StartSpringBack();
  void Cursor(UINT id);
  void Play(UINT id, int noWait);

  CDibBitmap m_Picture;
  int m_nFrame = 0;
  bool m_bDragging = false;
  int m_nTimer = -1;
};
