#pragma once
// The push button of the floor and the game tables: one frame of a strip of state pictures,
// its own mouse tracking with capture, an optional sound on hover or click, and WM_COMMAND
// notifications posted to its parent (low word the id, high word the code).
#include "platform/ui/Wnd.h"
#include "services/DibBitmap.h"
#include "services/Export.h"
#include "services/WidgetLogic.h"

#define DBN_PRESS 0
#define DBN_CLICK 1
#define DBN_HOVER 2
#define DBN_RIGHTCLICK 4

class TAVRIN_API CDibBitmapButton : public CWnd {
 public:
  CDibBitmapButton();
  ~CDibBitmapButton() override;

  BOOL Create(LPCSTR caption, DWORD style, const RECT& rect, CWnd* parent, UINT id);
  int LoadButton(const char* file, int frameMask, UINT soundId, int soundOnClick);
  void SizeToContent();
  void SetBackgroundMode(int flag);
  int GetButtonState() { return m_nState; }
  void ResetState();
  void Deactivate();
  void SetDominantPalette(HPALETTE palette) { m_hDominantPalette = palette; }
  void OnClick();

  enum { kReset = -1, kNormal = 0, kDisabled = 1, kPressed = 2, kHover = 3 };

 protected:
  void OnPaint() override;
  void OnLButtonDown(UINT flags, CPoint point) override;
  void OnLButtonUp(UINT flags, CPoint point) override;
  void OnMouseMove(UINT flags, CPoint point) override;
  void OnRButtonUp(UINT flags, CPoint point) override;
  void OnEnable(BOOL enable) override;
  void OnSetFocus(CWnd* oldWnd) override;
  void OnShowWindow(BOOL show, UINT status) override;
  void OnCancelMode() override;

 private:
  void Notify(int code);
  void PlaySoundNow();
  bool Inside(CPoint p);
  void Repaint();
  void Press(bool passOn);

  HPALETTE m_hDominantPalette = nullptr;
  CDibBitmap m_Strip;
  int m_nFrameWidth = 0;
  int m_nFrameHeight = 0;
  int m_nNormalX = 0;
  int m_nPressedX = 0;
  int m_nHoverX = 0;
  int m_nDisabledX = 0;
  BOOL m_bSoundOnClick = FALSE;
  BOOL m_bBackgroundMode = FALSE;
  CWnd* m_pParent = nullptr;
  UINT m_nID = UINT(-1);
  int m_nState = kReset;
  BOOL m_bDraggedOut = FALSE;
  UINT m_nSoundID = 0;
  HCURSOR m_hPrevCursor = nullptr;
  HCURSOR m_hHandCursor = nullptr;
};
