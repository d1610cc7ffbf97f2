#pragma once
// Small windows of the floor's own dialogs: a text button, a text line and a modal pop-up with
// a caption and a black body.
#include "platform/base/String.h"
#include "platform/ui/Wnd.h"
#include "services/DibBitmap.h"

// Draws the part (sx, sy) counted from the picture's top, w x h, at (dx, dy).
void DrawBitmapPart(CDibBitmap& bitmap, CDC* dc, int dx, int dy, int w, int h, int sx, int sy);

// A push button with its text, for the dialogs' OK.
class FloorTextButton : public CWnd {
 public:
  void OnPaint() override;
  BOOL OnEraseBkgnd(CDC*) override { return TRUE; }
  void OnLButtonDown(UINT flags, CPoint point) override;
  void OnLButtonUp(UINT flags, CPoint point) override;
  void OnEnable(BOOL) override { Invalidate(FALSE); }

 private:
  bool m_bPressed = false;
};

// A line or pane of text; its window text is what it shows.
class FloorText : public CWnd {
 public:
  COLORREF m_crText = RGB(255, 255, 0);
  COLORREF m_crBack = RGB(0, 0, 0);
  UINT m_nFormat = 0x0010 | 0x0800;  // DT_WORDBREAK | DT_NOPREFIX
  void OnPaint() override;
  BOOL OnEraseBkgnd(CDC*) override { return TRUE; }
};

// A modal pop-up owned by a window: DoModal creates it, runs OnInitDialog and the modal
// loop with the owner disabled, and returns what EndDialog gave.
class FloorDialog : public CWnd {
 public:
  FloorDialog(CWnd* parent, int width, int height) : m_pParent(parent), m_nWidth(width), m_nHeight(height) {}
  virtual int DoModal();
  virtual BOOL OnInitDialog() { return TRUE; }
  void EndDialog(int result);
  void OnPaint() override;
  // What a dialog draws over its black body and caption.
  virtual void PaintBody(CDC*) {}
  BOOL OnEraseBkgnd(CDC*) override { return TRUE; }
  void OnClose() override {}
  CString m_strCaption;

 protected:
  CWnd* m_pParent;
  int m_nWidth, m_nHeight;
  bool m_bEnded = false;
  int m_nResult = 0;
};
