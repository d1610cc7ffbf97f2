#pragma once
// The base of every skinned dialog: a template without caption or system frame, drawn from
// the skin folder of the module in front (tiled background, eight frame pieces, the title
// over the top edge, owner-drawn push buttons from one picture), transparent static texts,
// dragging on the frame, a close box, Enter on a focused button as a click, and palette
// tracking.
#include <vector>

#include "platform/controls/Afx.h"
#include "services/DibBitmap.h"
#include "services/Export.h"

class TAVRIN_API CCustomDlg : public CDialog {
 public:
  CCustomDlg(UINT templateId, CWnd* parent, DWORD defaultButton);
  ~CCustomDlg() override;

  INT_PTR DoModal() override;
  BOOL OnInitDialog() override;
  int EnableQuit(int on);
  void GetCustomClientRect(CRect* out) { *out = m_rcInner; }
  using CDialog::OnPaint;
  void OnPaint(CPaintDC* dc);
  BOOL PreTranslateMessage(MSG* msg) override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  static int IsDescendant(CWnd* ancestor, CWnd* window);
  int CreateDlgFrame(CString& folder, CRect* client);
  int CreateDialogBackground(CString& folder);
  void DrawCustomButton(CDibBitmap* work, CString& text, int pressed, int focused, int enabled, int isDefault);
  void PaintButton(CDibBitmap* work, int pressed, int isDefault);

  CDibBitmap& Background() { return m_Background; }
  std::size_t CachedFaces() const { return m_Faces.size(); }

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  void OnPaint() override;
  BOOL OnEraseBkgnd(CDC* dc) override;
  void OnLButtonDown(UINT flags, CPoint point) override;
  void OnMouseMove(UINT flags, CPoint point) override;
  void OnLButtonUp(UINT flags, CPoint point) override;
  HBRUSH OnCtlColor(CDC* dc, CWnd* wnd, UINT kind) override;
  void OnDrawItem(int id, LPDRAWITEMSTRUCT item) override;

  BOOL m_bBackgroundMode = FALSE;
  std::vector<CDibBitmap*> m_Faces;
  DWORD m_dwDefaultButton;
  // Empty until the frame is built: then every press on the dialog outside its controls
  // can still drag it or reach the close box.
  RECT m_rcInner{0, 0, 0, 0};
  HBRUSH m_hHollowBrush = nullptr;
  BOOL m_bQuitEnabled = TRUE;
  UINT m_nTemplate;
  POINT m_ptDragOrigin{};
  BOOL m_bDragging = FALSE;
  CDibBitmap m_Background;
  RECT m_rcClient{};
  CDibBitmap m_ButtonPicture;
};
