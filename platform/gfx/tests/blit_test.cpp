#include <gtest/gtest.h>

#include <vector>

#include "platform/gfx/Dc.h"

using namespace platform::gfx;

namespace {

// A 256-entry table where entry i is a distinct colour (i, 255 - i, i / 2).
std::vector<RGBQUAD> Ramp() {
  std::vector<RGBQUAD> t(256);
  for (int i = 0; i < 256; ++i) t[i] = RGBQUAD{BYTE(i / 2), BYTE(255 - i), BYTE(i), 0};
  return t;
}

BitmapPtr Picture8(int w, int h, const std::vector<RGBQUAD>& table, BYTE fill) {
  auto b = Bitmap::Create(w, h, 8, table.data(), int(table.size()));
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) b->Row(y)[x] = fill;
  return b;
}

struct Pair {
  Dc src, dst;
  BitmapPtr s, d;
  Pair(BitmapPtr a, BitmapPtr b) : s(std::move(a)), d(std::move(b)) {
    src.SelectBitmap(s);
    dst.SelectBitmap(d);
  }
};

}  // namespace

TEST(GfxLayout, RowsAreBottomUpAndPaddedToFourBytes) {
  auto b8 = Bitmap::Create(3, 2, 8);
  EXPECT_EQ(b8->Stride(), 4);
  EXPECT_EQ(b8->ImageSize(), 8u);
  EXPECT_EQ(b8->Row(1), b8->Bits());      // the bottom row is stored first
  EXPECT_EQ(b8->Row(0), b8->Bits() + 4);
  auto b24 = Bitmap::Create(3, 2, 24);
  EXPECT_EQ(b24->Stride(), 12);
  auto b32 = Bitmap::Create(3, 2, 32);
  EXPECT_EQ(b32->Stride(), 12);
  auto top = Bitmap::Create(3, 2, 8, nullptr, 0, true);
  EXPECT_EQ(top->Row(0), top->Bits());
  EXPECT_EQ(Bitmap::Create(0, 2, 8), nullptr);
  EXPECT_EQ(Bitmap::Create(2, 2, 16), nullptr);
}

// Raster operations work on the destination's indices when the tables agree.
TEST(GfxBlit, RasterOperationsOnIndices) {
  const auto table = Ramp();
  struct Case {
    DWORD rop;
    BYTE src, dst, expected;
  } cases[] = {
      {SRCCOPY, 0x3C, 0x0F, 0x3C},     {SRCAND, 0x3C, 0x0F, 0x0C},    {SRCPAINT, 0x3C, 0x0F, 0x3F},
      {SRCINVERT, 0x3C, 0x0F, 0x33},   {NOTSRCCOPY, 0x3C, 0x0F, 0xC3}, {SRCERASE, 0x3C, 0x0F, 0x30},
      {NOTSRCERASE, 0x3C, 0x0F, 0xC0}, {MERGEPAINT, 0x3C, 0x0F, 0xCF}, {DSTINVERT, 0x3C, 0x0F, 0xF0},
      {BLACKNESS, 0x3C, 0x0F, 0x00},   {WHITENESS, 0x3C, 0x0F, 0xFF},
      // P ^ (S & (D ^ P)) with the brush of index 255: a generic truth-table operation.
      {0x00B8074Au, 0x3C, 0x0F, BYTE(0xFF ^ (0x3C & (0x0F ^ 0xFF)))},
  };
  for (const auto& c : cases) {
    Pair p(Picture8(4, 3, table, c.src), Picture8(4, 3, table, c.dst));
    p.dst.SetBrush(Brush{BS_SOLID, RGB(table[255].rgbRed, table[255].rgbGreen, table[255].rgbBlue)});
    ASSERT_TRUE(p.dst.BitBlt(0, 0, 4, 3, &p.src, 0, 0, c.rop));
    for (int y = 0; y < 3; ++y)
      for (int x = 0; x < 4; ++x) EXPECT_EQ(p.d->Row(y)[x], c.expected) << std::hex << "rop " << c.rop;
  }
}

// The sprite idiom: AND with a mask (255 outside the sprite, 0 inside), then OR the
// sprite (0 outside): the background shows outside, the sprite's indices inside.
TEST(GfxBlit, MaskedSpriteKeepsBackgroundIndices) {
  const auto table = Ramp();
  auto back = Picture8(6, 4, table, 77);
  auto mask = Picture8(6, 4, table, 255);
  auto sprite = Picture8(6, 4, table, 0);
  for (int y = 1; y < 3; ++y)
    for (int x = 2; x < 5; ++x) {
      mask->Row(y)[x] = 0;
      sprite->Row(y)[x] = BYTE(100 + x + y);
    }
  Dc d, m, s;
  d.SelectBitmap(back);
  m.SelectBitmap(mask);
  s.SelectBitmap(sprite);
  ASSERT_TRUE(d.BitBlt(0, 0, 6, 4, &m, 0, 0, SRCAND));
  ASSERT_TRUE(d.BitBlt(0, 0, 6, 4, &s, 0, 0, SRCPAINT));
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 6; ++x) {
      const bool inside = y >= 1 && y < 3 && x >= 2 && x < 5;
      EXPECT_EQ(back->Row(y)[x], inside ? 100 + x + y : 77) << x << "," << y;
    }
}

// With different tables the source is first matched to the destination's table by
// colour; the operation then works on the matched indices.
TEST(GfxBlit, DifferentTablesConvertBeforeTheOperation) {
  const auto table = Ramp();
  std::vector<RGBQUAD> reversed(table.rbegin(), table.rend());
  Pair p(Picture8(2, 2, reversed, 10), Picture8(2, 2, table, 0xF0));
  // Source index 10 is the colour of destination entry 245 (0xF5); AND with 0xF0.
  ASSERT_TRUE(p.dst.BitBlt(0, 0, 2, 2, &p.src, 0, 0, SRCCOPY));
  EXPECT_EQ(p.d->Row(0)[0], 245);
  p.d->Row(1)[1] = 0xF0;
  ASSERT_TRUE(p.dst.BitBlt(0, 0, 2, 2, &p.src, 0, 0, SRCAND));
  EXPECT_EQ(p.d->Row(1)[1], 0xF0 & 245);
}

TEST(GfxBlit, EightBitToThirtyTwoThroughTheSourceTable) {
  const auto table = Ramp();
  auto src = Picture8(3, 2, table, 0);
  src->Row(0)[1] = 200;
  Pair p(src, Bitmap::Create(3, 2, 32));
  ASSERT_TRUE(p.dst.BitBlt(0, 0, 3, 2, &p.src, 0, 0, SRCCOPY));
  EXPECT_EQ(p.d->ColourOf(p.d->GetValue(1, 0)), RGB(200, 55, 100));
  EXPECT_EQ(p.d->ColourOf(p.d->GetValue(0, 1)), RGB(0, 255, 0));
  const BYTE* px = p.d->Row(0) + 4;
  EXPECT_EQ(px[0], 100);  // blue, green, red in memory
  EXPECT_EQ(px[1], 55);
  EXPECT_EQ(px[2], 200);
  // 24-bit destinations get the same colours.
  Pair q(src, Bitmap::Create(3, 2, 24));
  ASSERT_TRUE(q.dst.BitBlt(0, 0, 3, 2, &q.src, 0, 0, SRCCOPY));
  EXPECT_EQ(q.d->ColourOf(q.d->GetValue(1, 0)), RGB(200, 55, 100));
}

// Colours to indices: the first entry of an exact colour, else the nearest entry.
TEST(GfxBlit, ThirtyTwoToEightThroughTheInverseMap) {
  std::vector<RGBQUAD> table(256, RGBQUAD{0, 0, 0, 0});
  table[7] = RGBQUAD{0, 0, 255, 0};    // red
  table[9] = RGBQUAD{0, 0, 255, 0};    // red again: 7 wins
  table[20] = RGBQUAD{255, 0, 0, 0};   // blue
  table[30] = RGBQUAD{200, 200, 200, 0};
  auto src = Bitmap::Create(4, 1, 32);
  src->PutValue(0, 0, src->ValueOf(RGB(255, 0, 0)));
  src->PutValue(1, 0, src->ValueOf(RGB(0, 0, 250)));    // near blue
  src->PutValue(2, 0, src->ValueOf(RGB(190, 210, 200)));  // near grey
  src->PutValue(3, 0, src->ValueOf(RGB(0, 0, 0)));      // black: entry 0 first
  Pair p(src, Bitmap::Create(4, 1, 8, table.data(), 256));
  ASSERT_TRUE(p.dst.BitBlt(0, 0, 4, 1, &p.src, 0, 0, SRCCOPY));
  EXPECT_EQ(p.d->Row(0)[0], 7);
  EXPECT_EQ(p.d->Row(0)[1], 20);
  EXPECT_EQ(p.d->Row(0)[2], 30);
  EXPECT_EQ(p.d->Row(0)[3], 0);
  // Cached answers stay the same.
  EXPECT_EQ(p.d->Table()->IndexOf(RGB(0, 0, 250)), 20);
  EXPECT_EQ(p.d->Table()->IndexOf(RGB(255, 0, 0)), 7);
}

// Blits hanging over any edge of either picture touch only the overlap (run under
// AddressSanitizer, any stray read or write fails).
TEST(GfxBlit, OverhangingBlitsStayInBounds) {
  const auto table = Ramp();
  struct Case {
    int x, y, w, h, sx, sy;
  } cases[] = {
      {-3, -2, 8, 6, 0, 0},  {5, 4, 8, 8, 0, 0},    {-20, 0, 8, 8, 0, 0}, {0, 0, 8, 8, -3, -2},
      {0, 0, 8, 8, 4, 3},    {2, 2, 100, 100, 1, 1}, {-1, -1, 1000000, 1000000, -1000000, -1000000},
      {0, 0, 5, 5, 5, 4},    {7, 0, 5, 5, 0, 0},     {0, 0, -5, 5, 0, 0},   {2147483000, 0, 5, 5, 0, 0},
  };
  for (const auto& c : cases) {
    auto src = Picture8(5, 4, table, 0);
    for (int y = 0; y < 4; ++y)
      for (int x = 0; x < 5; ++x) src->Row(y)[x] = BYTE(10 * y + x + 1);
    auto dst = Picture8(7, 6, table, 0xEE);
    Dc s, d;
    s.SelectBitmap(src);
    d.SelectBitmap(dst);
    ASSERT_TRUE(d.BitBlt(c.x, c.y, c.w, c.h, &s, c.sx, c.sy, SRCCOPY));
    for (int y = 0; y < 6; ++y)
      for (int x = 0; x < 7; ++x) {
        const long long u = (long long)x - c.x + c.sx, v = (long long)y - c.y + c.sy;
        const bool covered = c.w > 0 && c.h > 0 && x >= (long long)c.x && x < (long long)c.x + c.w &&
                             y >= (long long)c.y && y < (long long)c.y + c.h && u >= 0 && u < 5 && v >= 0 && v < 4;
        EXPECT_EQ(dst->Row(y)[x], covered ? BYTE(10 * v + u + 1) : 0xEE)
            << "case " << c.x << "," << c.y << " pixel " << x << "," << y;
      }
  }
}

// A window's DC: origin in the surface, drawing limited to its clip.
TEST(GfxBlit, WindowDcDrawsAtItsOriginInsideItsClip) {
  auto surface = Bitmap::Create(20, 10, 32);
  auto dc = MakeWindowDc(surface, POINT{5, 2}, RECT{5, 2, 12, 8});
  const auto table = Ramp();
  auto sprite = Picture8(10, 10, table, 200);
  ASSERT_TRUE(dc->Blit(-3, -3, 10, 10, sprite.get(), 0, 0, SRCCOPY));
  const COLORREF c = RGB(200, 55, 100);
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 20; ++x) {
      const bool inside = x >= 5 && x < 12 && y >= 2 && y < 8;
      EXPECT_EQ(surface->ColourOf(surface->GetValue(x, y)), inside ? c : 0) << x << "," << y;
    }
  EXPECT_EQ(dc->GetPixel(0, 0), c);
  EXPECT_EQ(dc->GetPixel(7, 0), CLR_INVALID);  // surface x 12: outside the clip
  RECT changed = surface->TakeChanged();
  EXPECT_EQ(changed.left, 5);
  EXPECT_EQ(changed.right, 12);
  // The drawing code's own clip narrows it further.
  dc->IntersectClip(RECT{0, 0, 2, 2});
  RECT box = dc->ClipBox();
  EXPECT_EQ(box.right, 2);
  EXPECT_EQ(box.bottom, 2);
}

TEST(GfxBlit, OverlappingCopyWithinOnePicture) {
  const auto table = Ramp();
  auto b = Picture8(6, 6, table, 0);
  for (int y = 0; y < 6; ++y)
    for (int x = 0; x < 6; ++x) b->Row(y)[x] = BYTE(y * 6 + x);
  Dc d;
  d.SelectBitmap(b);
  ASSERT_TRUE(d.BitBlt(1, 1, 5, 5, &d, 0, 0, SRCCOPY));  // scroll down-right by one
  for (int y = 1; y < 6; ++y)
    for (int x = 1; x < 6; ++x) EXPECT_EQ(b->Row(y)[x], (y - 1) * 6 + (x - 1));
}

TEST(GfxStretch, ScalesMirrorsAndClips) {
  const auto table = Ramp();
  auto src = Picture8(2, 2, table, 0);
  src->Row(0)[0] = 1;
  src->Row(0)[1] = 2;
  src->Row(1)[0] = 3;
  src->Row(1)[1] = 4;
  {
    Pair p(src, Picture8(4, 4, table, 0));
    ASSERT_TRUE(p.dst.StretchBlt(0, 0, 4, 4, &p.src, 0, 0, 2, 2, SRCCOPY));
    const BYTE want[4][4] = {{1, 1, 2, 2}, {1, 1, 2, 2}, {3, 3, 4, 4}, {3, 3, 4, 4}};
    for (int y = 0; y < 4; ++y)
      for (int x = 0; x < 4; ++x) EXPECT_EQ(p.d->Row(y)[x], want[y][x]);
  }
  {
    Pair p(src, Picture8(2, 2, table, 0));
    ASSERT_TRUE(p.dst.StretchBlt(1, 0, -2, 2, &p.src, 0, 0, 2, 2, SRCCOPY));  // mirrored
    EXPECT_EQ(p.d->Row(0)[0], 2);
    EXPECT_EQ(p.d->Row(0)[1], 1);
    EXPECT_EQ(p.d->Row(1)[0], 4);
  }
  {
    auto big = Picture8(4, 4, table, 0);
    for (int y = 0; y < 4; ++y)
      for (int x = 0; x < 4; ++x) big->Row(y)[x] = BYTE(y * 4 + x);
    Pair p(big, Picture8(2, 2, table, 0));
    ASSERT_TRUE(p.dst.StretchBlt(0, 0, 2, 2, &p.src, 0, 0, 4, 4, SRCCOPY));  // every other pixel
    EXPECT_EQ(p.d->Row(0)[0], 5);
    EXPECT_EQ(p.d->Row(1)[1], 15);
  }
  {
    // Source rectangle half outside the source, destination over the edges.
    Pair p(src, Picture8(3, 3, table, 0xEE));
    ASSERT_TRUE(p.dst.StretchBlt(-2, -2, 8, 8, &p.src, -1, -1, 4, 4, SRCCOPY));
    EXPECT_EQ(p.d->Row(0)[0], 1);
    EXPECT_EQ(p.d->Row(2)[2], 4);
  }
}

TEST(GfxBlit, PatternBlitsUseTheNearestIndex) {
  std::vector<RGBQUAD> table(256, RGBQUAD{0, 0, 0, 0});
  table[40] = RGBQUAD{0, 255, 255, 0};  // yellow
  auto b = Bitmap::Create(4, 4, 8, table.data(), 256);
  Dc d;
  d.SelectBitmap(b);
  d.SetBrush(Brush{BS_SOLID, RGB(250, 250, 10)});
  ASSERT_TRUE(d.PatBlt(1, 1, 2, 2, PATCOPY));
  EXPECT_EQ(b->Row(1)[1], 40);
  EXPECT_EQ(b->Row(0)[0], 0);
  ASSERT_TRUE(d.PatBlt(0, 0, 4, 4, DSTINVERT));
  EXPECT_EQ(b->Row(1)[1], 255 - 40);
  EXPECT_EQ(b->Row(3)[3], 255);
}

// Clip rectangles may overlap: every pixel is still drawn once (an XOR shows it).
TEST(GfxBlit, OverlappingClipRectanglesDrawEachPixelOnce) {
  auto surface = Bitmap::Create(8, 8, 32);
  auto dc = MakeWindowDc(surface, POINT{0, 0}, std::vector<RECT>{{0, 0, 6, 6}, {2, 2, 8, 8}, {3, 3, 4, 4}});
  dc->SetBrush(Brush{BS_SOLID, RGB(255, 255, 255)});
  ASSERT_TRUE(dc->PatBlt(0, 0, 8, 8, PATINVERT));
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) {
      const bool inside = (x < 6 && y < 6) || (x >= 2 && y >= 2);
      EXPECT_EQ(surface->ColourOf(surface->GetValue(x, y)), inside ? RGB(255, 255, 255) : 0u) << x << "," << y;
    }
}

// Many blits and stretches at made-up positions, sizes and formats, into a window DC
// whose clip is part of its surface: nothing outside the clip changes, and (under
// AddressSanitizer) nothing outside either picture is touched.
TEST(GfxBlit, RandomBlitsNeverLeaveTheClip) {
  const auto table = Ramp();
  unsigned seed = 12345;
  auto next = [&](int lo, int hi) {
    seed = seed * 1103515245u + 12345u;
    return lo + int((seed >> 8) % unsigned(hi - lo + 1));
  };
  const int formats[] = {8, 24, 32};
  for (int round = 0; round < 400; ++round) {
    const int sb = formats[next(0, 2)], db = formats[next(0, 2)];
    auto src = Bitmap::Create(next(1, 9), next(1, 9), sb, table.data(), 256, next(0, 1) == 1);
    auto dst = Bitmap::Create(12, 10, db, table.data(), 256);
    for (int y = 0; y < src->Height(); ++y)
      for (int x = 0; x < src->Width(); ++x) src->PutValue(x, y, DWORD(next(0, 255)));
    const DWORD sentinel = dst->ValueOf(RGB(1, 254, 0));
    for (int y = 0; y < 10; ++y)
      for (int x = 0; x < 12; ++x) dst->PutValue(x, y, sentinel);
    const RECT clip{next(0, 5), next(0, 4), next(6, 12), next(5, 10)};
    auto dc = MakeWindowDc(dst, POINT{next(-3, 3), next(-3, 3)}, clip);
    const DWORD rops[] = {SRCCOPY, SRCAND, SRCPAINT, SRCINVERT, 0x00B8074Au, PATCOPY, DSTINVERT};
    const DWORD rop = rops[next(0, 6)];
    const int x = next(-12, 14), y = next(-12, 14), w = next(-3, 20), h = next(-3, 20);
    if (next(0, 1))
      dc->Blit(x, y, w, h, src.get(), next(-10, 10), next(-10, 10), rop);
    else
      dc->StretchBlit(x, y, w, h, src.get(), next(-10, 10), next(-10, 10), next(-12, 12), next(-12, 12), rop);
    for (int py = 0; py < 10; ++py)
      for (int px = 0; px < 12; ++px)
        if (px < clip.left || px >= clip.right || py < clip.top || py >= clip.bottom) {
          ASSERT_EQ(dst->GetValue(px, py), sentinel) << "round " << round << " at " << px << "," << py;
        }
  }
}

// Scrolling a window whose clip has several rectangles reads every source pixel as it was.
TEST(GfxBlit, ScrollUnderSeveralClipRectangles) {
  auto surface = Bitmap::Create(4, 6, 32);
  for (int y = 0; y < 6; ++y)
    for (int x = 0; x < 4; ++x) surface->PutValue(x, y, DWORD(y * 4 + x + 1));
  auto dc = MakeWindowDc(surface, POINT{0, 0}, std::vector<RECT>{{0, 0, 4, 3}, {0, 3, 4, 6}});
  ASSERT_TRUE(dc->Blit(0, 1, 4, 5, surface.get(), 0, 0, SRCCOPY));  // everything one row down
  for (int y = 1; y < 6; ++y)
    for (int x = 0; x < 4; ++x) EXPECT_EQ(surface->GetValue(x, y), DWORD((y - 1) * 4 + x + 1)) << x << "," << y;
}

// The rectangle-list subtraction clips and window regions are made with: each rectangle
// keeps exactly its pixels outside the hole, each in one piece.
TEST(GfxRects, SubtractLeavesEachPixelOutsideTheHoleOnce) {
  const RECT area{0, 0, 12, 10};
  const RECT holes[] = {{3, 2, 7, 6}, {-5, -5, 4, 20}, {0, 0, 12, 10}, {20, 20, 30, 30}, {5, 5, 5, 9}, {2, 3, 11, 4}};
  for (const RECT& hole : holes) {
    std::vector<RECT> list{area, RECT{8, 6, 12, 10}};  // two of them, overlapping
    Subtract(list, hole);
    for (int y = -1; y < 11; ++y)
      for (int x = -1; x < 13; ++x) {
        int covered = 0;
        for (const RECT& r : list) covered += x >= r.left && x < r.right && y >= r.top && y < r.bottom;
        const bool inArea = x >= 0 && x < 12 && y >= 0 && y < 10;
        const bool inSecond = x >= 8 && x < 12 && y >= 6 && y < 10;
        const bool inHole = x >= hole.left && x < hole.right && y >= hole.top && y < hole.bottom;
        EXPECT_EQ(covered, inHole ? 0 : int(inArea) + int(inSecond)) << x << "," << y << " hole " << hole.left;
      }
  }
}
