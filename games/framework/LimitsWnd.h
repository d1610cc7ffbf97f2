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

 private:
  casino::framework::LimitsBuild m_build;
  CDibBitmap m_Font;
  int m_nGlyphWidth = 0;
};
