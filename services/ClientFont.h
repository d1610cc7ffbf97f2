#pragma once
// A bitmap font cut from a glyph strip: glyphs side by side from code 32, each starting at a
// non-black marker of the strip's bottom row; black glyph pixels are transparent.
#include "platform/gfx/GdiClasses.h"
#include "services/DibBitmap.h"
#include "services/Export.h"
#include "services/WidgetLogic.h"

class TAVRIN_API CClientFont {
 public:
  CClientFont();
  ~CClientFont();
  CClientFont(const CClientFont&) = delete;
  CClientFont& operator=(const CClientFont&) = delete;

  int LoadFontBitmap(CDC* dc, const char* file);
  int LoadFontBitmap(CDC* dc, int resourceId);
  int GetTextWidth(BYTE* text);
  void TextOutA(CDC* dc, CRect* rect, BYTE* text, DWORD colour, int unused = 0);

  int GlyphHeight() const { return m_nGlyphHeight; }
  const widgets::GlyphTable& Glyphs() const { return m_Glyphs; }

 private:
  void Scan();
  COLORREF StripColour(int x, int y) const;

  widgets::GlyphTable m_Glyphs;
  CDibBitmap m_Strip;
  int m_nGlyphHeight = 0;
};
