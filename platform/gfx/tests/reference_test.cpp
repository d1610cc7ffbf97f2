// The row kernels against a pixel-by-pixel reference: every ternary raster operation on
// every pair of formats, fills of every format, odd widths and offsets so that no row
// starts or ends on a vector boundary.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "platform/gfx/Dc.h"

using namespace platform::gfx;

namespace {

unsigned g_seed = 2024;
int Next(int n) {
  g_seed = g_seed * 1103515245u + 12345u;
  return int((g_seed >> 8) % unsigned(n));
}

std::vector<RGBQUAD> RandomTable() {
  std::vector<RGBQUAD> t(256);
  for (auto& e : t) e = RGBQUAD{BYTE(Next(256)), BYTE(Next(256)), BYTE(Next(256)), 0};
  t[3] = t[1];  // a repeated colour: the first entry wins
  return t;
}

// Every byte random, the unused fourth byte of 32-bit pixels too.
BitmapPtr RandomPicture(int w, int h, int bits, const std::vector<RGBQUAD>& table) {
  auto b = Bitmap::Create(w, h, bits, table.data(), 256);
  for (std::size_t i = 0; i < b->ImageSize(); ++i) b->Bits()[i] = BYTE(Next(256));
  return b;
}

const BYTE* At(const Bitmap& b, int x, int y) { return b.Row(y) + std::size_t(x) * std::size_t(b.BytesPerPixel()); }

// The source pixel as the destination stores it, byte by byte.
std::vector<BYTE> Converted(const Bitmap& src, int x, int y, const Bitmap& dst) {
  const BYTE* p = At(src, x, y);
  const int n = dst.BytesPerPixel();
  std::vector<BYTE> out(std::size_t(n), 0);
  if (src.BitCount() == 8 && dst.BitCount() == 8) {
    out[0] = src.Table()->SameColours(*dst.Table()) ? p[0] : dst.Table()->IndexOf(src.Table()->Colour(p[0]));
  } else if (src.BitCount() == 8) {
    const COLORREF c = src.Table()->Colour(p[0]);
    out[0] = GetBValue(c), out[1] = GetGValue(c), out[2] = GetRValue(c);
  } else if (dst.BitCount() == 8) {
    out[0] = dst.Table()->IndexOf(RGB(p[2], p[1], p[0]));
  } else {
    for (int i = 0; i < 3; ++i) out[std::size_t(i)] = p[i];
    if (n == 4 && src.BitCount() == 32) out[3] = p[3];
  }
  return out;
}

BYTE Ternary(unsigned code, BYTE P, BYTE S, BYTE D) {
  BYTE out = 0;
  for (int bit = 0; bit < 8; ++bit) {
    const unsigned m = ((P >> bit) & 1u) << 2 | ((S >> bit) & 1u) << 1 | ((D >> bit) & 1u);
    if (code & (1u << m)) out = BYTE(out | (1u << bit));
  }
  return out;
}

bool UsesSource(unsigned code) { return ((code >> 2) ^ code) & 0x33u; }

}  // namespace

// Blits of 8, 24 and 32 bits onto 8, 24 and 32 bits (8 to 8 with the same and with a
// different table), every one of the 256 operations, with a brush.
TEST(GfxReference, EveryRasterOperationOnEveryFormatPair) {
  const auto table = RandomTable();
  const auto other = RandomTable();
  struct Pair {
    int src, dst;
    bool sameTable;
  } pairs[] = {{8, 8, true},  {8, 8, false}, {8, 24, true},  {8, 32, true},  {24, 8, true},
               {32, 8, true}, {24, 24, true}, {24, 32, true}, {32, 24, true}, {32, 32, true}};
  constexpr int W = 37, H = 5;
  for (const Pair& pair : pairs) {
    auto src = RandomPicture(W + 3, H + 2, pair.src, pair.sameTable ? table : other);
    if (pair.src != 8)  // a third of the pixels exactly the colours of the table (its repeated one too)
      for (int y = 0; y < src->Height(); ++y)
        for (int x = y % 3; x < src->Width(); x += 3) {
          const RGBQUAD& e = table[std::size_t(x % 5 == 0 ? 3 : Next(256))];
          BYTE* px = src->Row(y) + std::size_t(x) * std::size_t(src->BytesPerPixel());
          px[0] = e.rgbBlue, px[1] = e.rgbGreen, px[2] = e.rgbRed;
        }
    for (unsigned code = 0; code < 256; ++code) {
      auto dst = RandomPicture(W + 9, H + 4, pair.dst, table);
      auto before = Bitmap::Create(dst->Width(), dst->Height(), pair.dst, dst->Table());
      std::memcpy(before->Bits(), dst->Bits(), dst->ImageSize());
      Dc dc;
      dc.SelectBitmap(dst);
      const COLORREF brush = RGB(Next(256), Next(256), Next(256));
      dc.SetBrush(Brush{BS_SOLID, brush});
      const DWORD rop = code << 16 | 0x0020u;
      ASSERT_TRUE(dc.Blit(5, 2, W, H, src.get(), 3, 1, rop));
      const DWORD pv = dst->ValueOf(brush);
      const int n = dst->BytesPerPixel();
      for (int y = 0; y < dst->Height(); ++y)
        for (int x = 0; x < dst->Width(); ++x) {
          const bool inside = x >= 5 && x < 5 + W && y >= 2 && y < 2 + H;
          std::vector<BYTE> s(std::size_t(n), 0);
          if (inside && UsesSource(code)) s = Converted(*src, x - 5 + 3, y - 2 + 1, *dst);
          for (int i = 0; i < n; ++i) {
            const BYTE d0 = At(*before, x, y)[i];
            BYTE want = d0;
            if (inside) {
              want = Ternary(code, BYTE(i < 3 ? pv >> (8 * i) : 0), s[std::size_t(i)], d0);
              if (i == 3 && !UsesSource(code)) want = 0;  // fills clear the unused byte
            }
            ASSERT_EQ(At(*dst, x, y)[i], want) << "rop " << std::hex << code << std::dec << " " << pair.src << " to "
                                               << pair.dst << (pair.sameTable ? "" : " (other table)") << " at " << x
                                               << "," << y << " byte " << i;
          }
        }
    }
  }
}

// Solid fills of every format, through a window DC with two overlapping clip rectangles.
TEST(GfxReference, FillsOfEveryFormatUnderAClipList) {
  const auto table = RandomTable();
  for (int bits : {8, 24, 32}) {
    for (int width : {1, 7, 33, 70}) {
      auto dst = RandomPicture(width + 6, 9, bits, table);
      auto before = Bitmap::Create(dst->Width(), dst->Height(), bits, dst->Table());
      std::memcpy(before->Bits(), dst->Bits(), dst->ImageSize());
      const std::vector<RECT> clip{{0, 0, width + 6, 5}, {2, 3, width + 4, 9}};
      auto dc = MakeWindowDc(dst, POINT{1, 1}, clip);
      const COLORREF colour = RGB(Next(256), Next(256), Next(256));
      ASSERT_TRUE(dc->FillRect(RECT{0, 0, width, 7}, Brush{BS_SOLID, colour}));
      const DWORD v = dst->ValueOf(colour);
      for (int y = 0; y < dst->Height(); ++y)
        for (int x = 0; x < dst->Width(); ++x) {
          bool clipped = false;
          for (const RECT& c : clip) clipped |= x >= c.left && x < c.right && y >= c.top && y < c.bottom;
          const bool inside = clipped && x >= 1 && x < 1 + width && y >= 1 && y < 8;
          for (int i = 0; i < dst->BytesPerPixel(); ++i) {
            const BYTE want = inside ? BYTE(i < 3 ? v >> (8 * i) : 0) : At(*before, x, y)[i];
            ASSERT_EQ(At(*dst, x, y)[i], want) << bits << " bits, width " << width << " at " << x << "," << y;
          }
        }
    }
  }
}

// Colours to indices over rows of every length around the converter's blocks: the
// table's own colours (the first entry of a repeated one), colours near them, black and
// the smallest colours (which an unused slot of the exact lookup may hold), each pixel
// against the single-colour lookup. Tables of 256, of two with black and of two without.
TEST(GfxReference, ColoursToIndicesOnRowsOfEveryLength) {
  std::vector<std::vector<RGBQUAD>> tables{RandomTable(), {{255, 255, 255, 0}, {0, 0, 0, 0}}, {{200, 200, 200, 0}, {9, 9, 9, 0}}};
  for (const auto& table : tables) {
    for (int bits : {24, 32}) {
      for (int width : {1, 15, 16, 17, 31, 32, 33, 47, 48, 63, 64, 65, 100}) {
        auto src = RandomPicture(width, 3, bits, table);
        for (int y = 0; y < 3; ++y)
          for (int x = 0; x < width; ++x) {
            BYTE* px = src->Row(y) + std::size_t(x) * std::size_t(src->BytesPerPixel());
            const int kind = (x * 7 + y * 3 + width) % 5;  // misses fall on every lane
            if (kind < 3) {
              const RGBQUAD& e = table[std::size_t(Next(int(table.size())))];
              px[0] = e.rgbBlue, px[1] = BYTE(e.rgbGreen + (kind == 2)), px[2] = e.rgbRed;
            } else if (kind == 3) {
              px[0] = BYTE(Next(3)), px[1] = 0, px[2] = 0;
            }
          }
        auto dst = Bitmap::Create(width, 3, 8, table.data(), int(table.size()));
        Dc dc;
        dc.SelectBitmap(dst);
        ASSERT_TRUE(dc.Blit(0, 0, width, 3, src.get(), 0, 0, SRCCOPY));
        for (int y = 0; y < 3; ++y)
          for (int x = 0; x < width; ++x)
            ASSERT_EQ(At(*dst, x, y)[0], Converted(*src, x, y, *dst)[0])
                << table.size() << " entries, " << bits << " bits, width " << width << " at " << x << "," << y;
      }
    }
  }
}
