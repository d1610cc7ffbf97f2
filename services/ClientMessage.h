#pragma once
// The message line of a game table: a child window showing one short text in a colour,
// drawn with the bitmap font (or the identity's style-3 font for double-byte languages)
// onto the line's own picture, black or the table's backdrop under the window.
#include "platform/ui/Wnd.h"
#include "services/ClientFont.h"
#include "services/DibBitmap.h"
#include "services/Export.h"

class TAVRIN_API CClientMessage : public CWnd {
 public:
  // rect: x, y, width, height (its third and fourth values are the size).
  CClientMessage(int maxChars, CRect* rect, int unused = 0);
  ~CClientMessage() override;

  int CreateMsgWindow(CWnd* parent, const char* fontFile, CDibBitmap* backdrop);
  int DisplayMessage(char* text, DWORD colour);
  UINT DisplayMessage(char* text, DWORD colour, int milliseconds, CWnd* timerWnd);
  void SetBackgroundMode(int flag);

  CClientFont& Font() { return m_Font; }

 protected:
  void OnPaint() override;

 private:
  BOOL m_bBackgroundMode = FALSE;
  CClientFont m_Font;
  RECT m_rcWindow{};
  RECT m_rcText{};
  CBitmap m_Plain;
  CDibBitmap m_Work;
  CDibBitmap* m_pBackdrop = nullptr;
  int m_nMaxChars = 0;
  UINT m_nTimerID = 100;
  BOOL m_bDBCS = FALSE;
};
