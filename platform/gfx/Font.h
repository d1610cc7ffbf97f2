#pragma once
// Fonts by face, height, width and weight: found through fontconfig, drawn through
// FreeType. "Arial" is Liberation Sans (same metrics). A positive height is the
// character cell (ascent + descent), a negative one the em height; a width of 0 keeps
// the face's proportions, another width is the average character width.
#include <memory>
#include <string>
#include <string_view>

#include "platform/Export.h"
#include "platform/base/Types.h"

namespace platform::gfx {

struct FontSpec {
  std::string face;  // empty: the default sans face
  int height = 0;    // 0: the default size (16)
  int width = 0;
  int weight = 400;  // 700 and above: bold
  bool italic = false;
  bool underline = false;
  bool strikeOut = false;
  BYTE charSet = 0;
};

class PLATFORM_API Font {
 public:
  // Null when no face file can be opened at all.
  static std::shared_ptr<const Font> Create(const FontSpec& spec);
  // The face the DCs start with: bold sans, 16 pixels.
  static std::shared_ptr<const Font> Default();

  virtual ~Font();
  const FontSpec& Spec() const { return spec_; }
  const std::string& File() const { return file_; }
  int Height() const { return ascent_ + descent_; }
  int Ascent() const { return ascent_; }
  int Descent() const { return descent_; }
  int AverageWidth() const { return averageWidth_; }

  // Pixel width of text given as Unicode code points.
  int Advance(std::u32string_view text) const;
  // Calls put(x, y, coverage 0..255) for every covered pixel of the text drawn with its
  // baseline origin at (x, y). `mono` renders without antialiasing.
  template <typename Put>
  void Render(std::u32string_view text, int x, int y, bool mono, Put&& put) const;

  struct Glyph;
  // The glyph bitmap of one character (cached).
  const Glyph& GlyphOf(char32_t c, bool mono) const;

 protected:
  Font() = default;
  FontSpec spec_;
  std::string file_;
  int ascent_ = 0;
  int descent_ = 0;
  int averageWidth_ = 0;
};

struct Font::Glyph {
  int advance = 0;  // pixels
  int left = 0;     // from the pen position to the bitmap's left edge
  int top = 0;      // from the baseline up to the bitmap's top row
  int width = 0;
  int rows = 0;
  std::unique_ptr<BYTE[]> coverage;  // width x rows, 0..255
};

template <typename Put>
void Font::Render(std::u32string_view text, int x, int y, bool mono, Put&& put) const {
  int pen = x;
  for (char32_t c : text) {
    const Glyph& g = GlyphOf(c, mono);
    for (int r = 0; r < g.rows; ++r)
      for (int col = 0; col < g.width; ++col) {
        const BYTE a = g.coverage[std::size_t(r) * std::size_t(g.width) + std::size_t(col)];
        if (a) put(pen + g.left + col, y - g.top + r, a);
      }
    pen += g.advance;
  }
}

// Text in the process's code page (double-byte pages included) as code points.
PLATFORM_API std::u32string DecodeText(std::string_view text);

}  // namespace platform::gfx
