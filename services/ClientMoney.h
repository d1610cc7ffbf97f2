#pragma once
// The balance display of a game table: a label and the amount in red bitmap digits, drawn
// through a mask over the backdrop's area under the window.
#include <string>

#include "platform/ui/Wnd.h"
#include "services/DibBitmap.h"
#include "services/Export.h"

class TAVRIN_API CClientMoney : public CWnd {
 public:
  CClientMoney();
  ~CClientMoney() override;

  int CreateMoneyWindow(CWnd* parent, CRect rect, CDibBitmap* backdrop);
  void InitWindow(double balanceCents);
  void UpdateWindow(double dollars);
  void SetBackgroundMode(int flag);
  // The keno, video poker and slots tables hold the balance's quarters as chips, which
  // they add to every update themselves: then only the cents below a quarter are kept.
  void SetCentsChips(int on) { m_bCentsChips = on; }

  double CentsFraction() const { return m_dCents; }
  // The amount the digits show ("" while none is drawn).
  const std::string& AmountText() const { return m_strAmount; }
  CDibBitmap& Picture() { return m_Picture; }

 protected:
  int OnCreate(LPCREATESTRUCT cs) override;
  void OnPaint() override;

 private:
  void DrawGlyph(int x, int y, int sx, int sy, int w, int h);

  CDibBitmap m_Picture;
  CDibBitmap m_Saved;
  CDibBitmap m_Glyphs;
  CDibBitmap m_Mask;
  RECT m_rcWindow{};
  CWnd* m_pParent = nullptr;
  CDibBitmap* m_pBackdrop = nullptr;
  BOOL m_bBackgroundMode = FALSE;
  BOOL m_bShown = FALSE;
  int m_nGlyphWidth = 0;
  int m_nGlyphHeight = 0;
  double m_dCents = 0;
  BOOL m_bCentsChips = FALSE;
  std::string m_strAmount;
};
