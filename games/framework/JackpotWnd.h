#pragma once
// The progressive jackpot's odometer over the table: seven drum digits of a value in cents.
#include <string>

#include "games/framework/JackpotLayout.h"
#include "games/framework/TableWnd.h"

class CJackpotWnd : public casino::framework::CTableWnd {
 public:
  BOOL Create(CWnd* parent, int left, int top, int right, int bottom, CDibBitmap* background);
  // Shows a value (cents) and returns it as shown: 9,999,999 at most.
  int SetValue(int cents);
  // The jackpot a reply carries under `name`, when it carries one that can be a jackpot;
  // whether it did. Only the UI thread draws: a round's thread hands its reply over first.
  bool ShowReplyValue(const std::string& reply, const char* name);
  int GetValue() const { return m_nValue; }
  // The thread that drew the value last.
  DWORD DrawnOn() const { return m_dwThread; }
  int GlyphWidth() const { return m_nGlyphWidth; }

 private:
  void DrawDigit(int glyph, int x, int y);

  CDibBitmap m_Digits;
  int m_nGlyphWidth = 0;
  int m_nValue = 0;
  DWORD m_dwThread = 0;
};
