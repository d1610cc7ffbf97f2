#pragma once
// The progressive jackpot's odometer over the table: seven drum digits of a value in cents.
#include "games/framework/JackpotLayout.h"
#include "games/framework/TableWnd.h"

class CJackpotWnd : public casino::framework::CTableWnd {
 public:
  BOOL Create(CWnd* parent, int left, int top, int right, int bottom, CDibBitmap* background);
  // Shows a value (cents) and returns it as shown: 9,999,999 at most.
  int SetValue(int cents);
  int GetValue() const { return m_nValue; }
  int GlyphWidth() const { return m_nGlyphWidth; }

 private:
  void DrawDigit(int glyph, int x, int y);

  CDibBitmap m_Digits;
  int m_nGlyphWidth = 0;
  int m_nValue = 0;
};
