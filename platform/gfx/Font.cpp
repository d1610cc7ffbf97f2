#include "platform/gfx/Font.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H
#include FT_ADVANCES_H

#include <cctype>
#include <cmath>
#include <cstring>
#include <map>
#include <mutex>
#include <tuple>
#include <unordered_map>

#include "platform/base/CodePage.h"

namespace platform::gfx {

namespace {

// One FreeType library and one fontconfig set-up for the process; fonts are used
// on the UI thread, the lock only guards creation.
std::mutex& LibraryMutex() {
  static std::mutex m;
  return m;
}

FT_Library Library() {
  static FT_Library lib = [] {
    FT_Library l = nullptr;
    if (FT_Init_FreeType(&l) != 0) l = nullptr;
    return l;
  }();
  return lib;
}

bool SameNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  return true;
}

// The file of fontconfig's best match for pattern p (which it destroys); with `needs`
// not 0, only a face that has that character.
std::string MatchFile(FcPattern* p, char32_t needs) {
  FcPatternAddBool(p, FC_SCALABLE, FcTrue);
  FcConfigSubstitute(nullptr, p, FcMatchPattern);
  FcDefaultSubstitute(p);
  FcResult result = FcResultNoMatch;
  FcPattern* match = FcFontMatch(nullptr, p, &result);
  std::string file;
  FcChar8* path = nullptr;
  FcCharSet* has = nullptr;
  const bool covers = !needs || (match && FcPatternGetCharSet(match, FC_CHARSET, 0, &has) == FcResultMatch &&
                                 FcCharSetHasChar(has, FcChar32(needs)));
  if (match && covers && FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch && path)
    file = reinterpret_cast<const char*>(path);
  if (match) FcPatternDestroy(match);
  FcPatternDestroy(p);
  return file;
}

// The file of the face fontconfig offers for the request. The system's faces are
// mapped onto their metric-compatible stand-ins first, so the answer does not depend
// on the machine's alias rules.
std::string FindFile(const FontSpec& spec) {
  std::string family = spec.face;
  if (family.empty() || SameNoCase(family, "Arial") || SameNoCase(family, "MS Sans Serif") ||
      SameNoCase(family, "System"))
    family = "Liberation Sans";
  static std::map<std::tuple<std::string, bool, bool>, std::string> cache;
  const auto key = std::make_tuple(family, spec.weight >= 600, spec.italic);
  if (auto it = cache.find(key); it != cache.end()) return it->second;
  std::string file;
  if (FcInit()) {
    FcPattern* p = FcPatternCreate();
    FcPatternAddString(p, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    FcPatternAddInteger(p, FC_WEIGHT, spec.weight >= 600 ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(p, FC_SLANT, spec.italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    file = MatchFile(p, 0);
  }
  cache.emplace(key, file);
  return file;
}

// The average character width as the system's fonts define it (lower-case letters and
// the blank by their frequency in English), in font units. Newer faces store an average
// over all glyphs instead, which would make requested widths come out narrow.
double WeightedAverage(FT_Face face) {
  static const int weights[27] = {64, 14, 27, 35, 100, 20, 14, 42, 63, 3, 6, 35, 20, 56,
                                  56, 17, 4,  49, 56,  71, 31, 10, 18, 3, 18, 2, 166};
  double sum = 0;
  for (int i = 0; i < 27; ++i) {
    const FT_ULong c = i < 26 ? FT_ULong('a' + i) : FT_ULong(' ');
    const FT_UInt glyph = FT_Get_Char_Index(face, c);
    FT_Fixed advance = 0;
    if (!glyph || FT_Get_Advance(face, glyph, FT_LOAD_NO_SCALE, &advance) != 0) return 0;
    sum += double(advance) * weights[i];
  }
  return sum / 1000.0;
}

class FtFont final : public Font {
 public:
  static std::shared_ptr<const Font> Open(const FontSpec& spec) {
    std::lock_guard lock(LibraryMutex());
    FT_Library lib = Library();
    if (!lib) return nullptr;
    const std::string file = FindFile(spec);
    if (file.empty()) return nullptr;
    FT_Face face = nullptr;
    if (FT_New_Face(lib, file.c_str(), 0, &face) != 0 || !face) return nullptr;
    if (!FT_IS_SCALABLE(face)) {
      FT_Done_Face(face);
      return nullptr;
    }
    std::shared_ptr<FtFont> f(new FtFont());
    f->face_ = face;
    f->spec_ = spec;
    f->file_ = file;
    const double upem = face->units_per_EM ? face->units_per_EM : 2048;
    double asc = face->ascender, desc = -face->descender, avg = upem * 0.45;
    if (auto* os2 = static_cast<TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2))) {
      if (os2->usWinAscent + os2->usWinDescent > 0) {
        asc = os2->usWinAscent;
        desc = os2->usWinDescent;
      }
      if (os2->xAvgCharWidth > 0) avg = os2->xAvgCharWidth;
    }
    if (const double weighted = WeightedAverage(face); weighted > 0) avg = weighted;
    // A positive height is the cell, a negative one the em; the width is the average.
    const int cell = spec.height == 0 ? 16 : spec.height;
    const double em = cell > 0 ? cell * upem / (asc + desc) : -cell;
    const double emX = spec.width > 0 ? spec.width * upem / avg : em;
    f->charWidth_ = FT_F26Dot6(std::lround(emX * 64));
    f->charHeight_ = FT_F26Dot6(std::lround(em * 64));
    FT_Set_Char_Size(face, f->charWidth_, f->charHeight_, 72, 72);
    f->ascent_ = int(std::lround(asc * em / upem));
    f->descent_ = cell > 0 ? cell - f->ascent_ : int(std::lround(desc * em / upem));
    f->averageWidth_ = spec.width > 0 ? spec.width : int(std::lround(avg * emX / upem));
    return f;
  }

  ~FtFont() override {
    std::lock_guard lock(LibraryMutex());
    for (auto& f : fallbacks_)
      if (f.second) FT_Done_Face(f.second);
    if (face_) FT_Done_Face(face_);
  }

  // A face that has character c when the font's own face lacks it (the double-byte
  // packs' characters are not in the Latin faces), sized like this font.
  FT_Face Fallback(char32_t c) const {
    std::string file;
    if (FcInit()) {
      FcCharSet* set = FcCharSetCreate();
      FcCharSetAddChar(set, FcChar32(c));
      FcPattern* p = FcPatternCreate();
      FcPatternAddCharSet(p, FC_CHARSET, set);
      FcPatternAddString(p, FC_FAMILY, reinterpret_cast<const FcChar8*>("sans-serif"));
      FcCharSetDestroy(set);  // the pattern keeps its own reference
      file = MatchFile(p, c);
    }
    if (file.empty() || file == file_) return nullptr;
    auto it = fallbacks_.find(file);
    if (it != fallbacks_.end()) return it->second;
    FT_Face face = nullptr;
    {
      std::lock_guard lock(LibraryMutex());
      if (FT_New_Face(Library(), file.c_str(), 0, &face) != 0) face = nullptr;
    }
    if (face) FT_Set_Char_Size(face, charWidth_, charHeight_, 72, 72);
    fallbacks_.emplace(file, face);
    return face;
  }

  const Glyph& Load(char32_t c, bool mono) const {
    std::lock_guard lock(mutex_);
    const std::uint64_t key = (std::uint64_t(c) << 1) | (mono ? 1 : 0);
    if (auto it = glyphs_.find(key); it != glyphs_.end()) return it->second;
    Glyph g;
    const FT_Int32 flags = FT_LOAD_DEFAULT | (mono ? FT_LOAD_TARGET_MONO : FT_LOAD_TARGET_NORMAL);
    FT_Face face = face_;
    if (c >= 0x80 && FT_Get_Char_Index(face_, FT_ULong(c)) == 0)
      if (FT_Face other = Fallback(c)) face = other;
    if (FT_Load_Char(face, FT_ULong(c), flags) == 0) {
      FT_GlyphSlot slot = face->glyph;
      // Unhinted advances keep text extents the same for every target.
      g.advance = int((slot->linearHoriAdvance + 0x8000) >> 16);
      if (FT_Render_Glyph(slot, mono ? FT_RENDER_MODE_MONO : FT_RENDER_MODE_NORMAL) == 0) {
        const FT_Bitmap& bm = slot->bitmap;
        g.left = slot->bitmap_left;
        g.top = slot->bitmap_top;
        g.width = int(bm.width);
        g.rows = int(bm.rows);
        g.coverage.reset(new BYTE[std::size_t(g.width) * std::size_t(g.rows) + 1]());
        for (int r = 0; r < g.rows; ++r) {
          const unsigned char* src = bm.buffer + std::ptrdiff_t(r) * bm.pitch;
          BYTE* out = g.coverage.get() + std::size_t(r) * std::size_t(g.width);
          for (int x = 0; x < g.width; ++x)
            out[x] = bm.pixel_mode == FT_PIXEL_MODE_MONO ? ((src[x >> 3] >> (7 - (x & 7))) & 1 ? 255 : 0) : src[x];
        }
      }
    }
    return glyphs_.emplace(key, std::move(g)).first->second;
  }

 private:
  FT_Face face_ = nullptr;
  FT_F26Dot6 charWidth_ = 0, charHeight_ = 0;
  mutable std::map<std::string, FT_Face> fallbacks_;  // guarded by mutex_
  mutable std::mutex mutex_;
  mutable std::unordered_map<std::uint64_t, Glyph> glyphs_;
};

}  // namespace

Font::~Font() = default;

std::shared_ptr<const Font> Font::Create(const FontSpec& spec) { return FtFont::Open(spec); }

std::shared_ptr<const Font> Font::Default() {
  static std::shared_ptr<const Font> f = [] {
    FontSpec s;
    s.height = 16;
    s.weight = 700;
    return Create(s);
  }();
  return f;
}

const Font::Glyph& Font::GlyphOf(char32_t c, bool mono) const {
  return static_cast<const FtFont*>(this)->Load(c, mono);
}

int Font::Advance(std::u32string_view text) const {
  int w = 0;
  for (char32_t c : text) w += GlyphOf(c, true).advance;
  return w;
}

std::u32string DecodeText(std::string_view text) {
  const std::string utf8 = base::ToUtf8(text);
  std::u32string out;
  out.reserve(utf8.size());
  for (std::size_t i = 0; i < utf8.size();) {
    const unsigned char c = static_cast<unsigned char>(utf8[i]);
    int len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
    if (len == 0 || i + std::size_t(len) > utf8.size()) {
      out.push_back(U'\uFFFD');
      ++i;
      continue;
    }
    char32_t cp = len == 1 ? c : len == 2 ? (c & 0x1F) : len == 3 ? (c & 0x0F) : (c & 0x07);
    for (int k = 1; k < len; ++k) cp = (cp << 6) | (static_cast<unsigned char>(utf8[i + std::size_t(k)]) & 0x3F);
    out.push_back(cp);
    i += std::size_t(len);
  }
  return out;
}

}  // namespace platform::gfx
