#pragma once
// The plaque with the table minimum and maximum in a digit font.
#include <string>

#include "games/framework/FrameworkLogic.h"
#include "games/framework/TableWnd.h"

class CLimitsWnd : public casino::framework::CTableWnd {
 public:
  explicit CLimitsWnd(const casino::framework::LimitsBuild& build) : m_build(build) {}

  BOOL Create(CWnd* control, int left, int top, int right, int bottom, CDibBitmap* background);
  void SetLimits(int minimum, int maximum);
  // Draws a digit string at (x, y) of the device context (a blank advances, draws nothing);
  // without one, into the plaque's back buffer.
  void DrawDigits(const std::string& text, int x, int y, CDC* dc = nullptr);

 protected:
  // A limit as the plaque writes it (the build's text, else "%i"), and the font's glyph of a
  // character (-1 a blank): glyph c - '0' of those the font holds.
  virtual std::string TextOf(int value) const {
    return m_build.text ? m_build.text(value) : casino::framework::LimitText(value);
  }
  virtual int GlyphOf(char c) const { return c >= '0' && c - '0' < m_build.glyphs ? c - '0' : -1; }

 private:
  casino::framework::LimitsBuild m_build;
  CDibBitmap m_Font;
  int m_nGlyphWidth = 0;
};
