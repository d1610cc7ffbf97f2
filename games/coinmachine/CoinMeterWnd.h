#pragma once
// An LED meter of the coin machines (credits, bet): digits drawn from a font picture of 11
// glyphs side by side, '0' to '9' and a blank.
#include "games/coinmachine/CoinMachine.h"
#include "platform/ui/Wnd.h"
#include "services/DibBitmap.h"

class CCoinMeterWnd : public CWnd {
 public:
  // font: the glyph picture (video poker and slots spell its name differently).
  explicit CCoinMeterWnd(const char* font) : m_pszFont(font) {}
  BOOL Create(int x, int y, int digits, CWnd* parent, const char* caption);
  int SetValue(long long v);
  int AddValue(long long d);
  int GetValue() const { return m_Meter.GetValue(); }
  const std::string& Text() const { return m_Meter.Text(); }
  void SetBackgroundMode(int mode);
  int GlyphWidth() const { return m_nGlyphW; }

 protected:
  void OnPaint() override;

 private:
  void Changed();

  const char* m_pszFont;
  casino::coinmachine::CoinMeter m_Meter{1};
  CDibBitmap m_Font;
  int m_nGlyphW = 0, m_nGlyphH = 0;
  int m_nPaletteMode = 0;
};
