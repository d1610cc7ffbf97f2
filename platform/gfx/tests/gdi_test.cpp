/*
 * The tests create bitmaps, palettes and drawing objects through GDI calls and their class
 * wrappers, then check return values, pixels read back and the platform bitmap behind a handle.
 * Info8 supplies the 8-bit format and colour table for the DIB calls. Drawing needs a bitmap
 * selected into a memory DC first. Where a test restores a selection, it keeps the object
 * SelectObject returned and puts it back before the new one is deleted.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "platform/gfx/GdiClasses.h"

namespace {

// The 256 colours directly follow the header, which is the layout GDI expects of a BITMAPINFO with
// a full 8-bit table. get() casts the whole object, so the header must stay first and nothing may
// come between the two members.
struct Info8 {
  BITMAPINFOHEADER header;
  RGBQUAD colours[256];
  Info8(int w, int h) {
    header.biSize = sizeof(BITMAPINFOHEADER);
    header.biWidth = w;
    header.biHeight = h;
    header.biPlanes = 1;
    header.biBitCount = 8;
    // RGBQUAD starts with blue, so entry i is red 255 - i, green i, blue i. Entry 9 therefore
    // reads back as RGB(246, 9, 9).
    for (int i = 0; i < 256; ++i) colours[i] = RGBQUAD{BYTE(i), BYTE(i), BYTE(255 - i), 0};
  }
  const BITMAPINFO* get() const { return reinterpret_cast<const BITMAPINFO*>(this); }
};

}  // namespace

TEST(GfxGdi, DibSectionBitsAreThePicturesPixels) {
  Info8 info(5, 3);
  void* bits = nullptr;
  HBITMAP bmp = CreateDIBSection(nullptr, info.get(), DIB_RGB_COLORS, &bits, nullptr, 0);
  ASSERT_TRUE(bmp);
  ASSERT_TRUE(bits);
  BITMAP bm;
  ASSERT_EQ(GetObject(bmp, sizeof(bm), &bm), int(sizeof(BITMAP)));
  EXPECT_EQ(bm.bmWidth, 5);
  EXPECT_EQ(bm.bmHeight, 3);
  // DIB rows are padded to a multiple of four bytes: five one-byte pixels take 8.
  EXPECT_EQ(bm.bmWidthBytes, 8);
  EXPECT_EQ(bm.bmBitsPixel, 8);
  EXPECT_EQ(bm.bmBits, bits);
  // The first stored row is the bottom one.
  static_cast<BYTE*>(bits)[0] = 9;
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(dc, bmp);
  EXPECT_TRUE(old);
  // A positive height means bottom-up storage, so byte 0 of the bits is the pixel at x 0, y 2 of
  // this three-row picture.
  EXPECT_EQ(GetPixel(dc, 0, 2), RGB(246, 9, 9));
  // Colour table changes are seen by the next read.
  RGBQUAD green{0, 255, 0, 0};
  // The result counts the entries changed. The pixel still holds index 9; only the colour behind
  // it differs.
  EXPECT_EQ(SetDIBColorTable(dc, 9, 1, &green), 1u);
  EXPECT_EQ(GetPixel(dc, 0, 2), RGB(0, 255, 0));
  EXPECT_EQ(SelectObject(dc, old), bmp);
  EXPECT_TRUE(DeleteDC(dc));
  EXPECT_TRUE(DeleteObject(bmp));
  // Handles are not reused and stale ones are refused.
  EXPECT_FALSE(DeleteObject(bmp));
  EXPECT_EQ(GetObject(bmp, sizeof(bm), &bm), 0);
  EXPECT_FALSE(DeleteDC(dc));
  EXPECT_FALSE(BitBlt(dc, 0, 0, 1, 1, nullptr, 0, 0, BLACKNESS));
  Info8 bad(5, 3);
  bad.header.biBitCount = 4;
  // bits still holds the pointer from the first call, so this also proves that a refused format
  // clears it.
  EXPECT_EQ(CreateDIBSection(nullptr, bad.get(), DIB_RGB_COLORS, &bits, nullptr, 0), nullptr);
  EXPECT_EQ(bits, nullptr);
}

TEST(GfxGdi, CompatibleBitmapOfAnEightBitDcSharesItsTable) {
  Info8 info(4, 4);
  HBITMAP bmp = CreateDIBSection(nullptr, info.get(), DIB_RGB_COLORS, nullptr, nullptr, 0);
  HDC dc = CreateCompatibleDC(nullptr);
  SelectObject(dc, bmp);
  // The format comes from the bitmap selected into dc, so SelectObject has to run before this
  // call.
  HBITMAP twin = CreateCompatibleBitmap(dc, 2, 2);
  auto a = platform::gfx::BitmapFromHandle(bmp);
  auto b = platform::gfx::BitmapFromHandle(twin);
  ASSERT_TRUE(b);
  EXPECT_EQ(b->BitCount(), 8);
  EXPECT_TRUE(b->Table()->SameColours(*a->Table()));
  // No bitmap is selected here, and such a DC yields 32-bit bitmaps.
  HDC screenLike = CreateCompatibleDC(nullptr);
  HBITMAP deep = CreateCompatibleBitmap(screenLike, 2, 2);
  EXPECT_EQ(platform::gfx::BitmapFromHandle(deep)->BitCount(), 32);
  DeleteDC(dc);
  DeleteDC(screenLike);
  DeleteObject(bmp);
  DeleteObject(twin);
  DeleteObject(deep);
}

// Bottom-up DIB source rectangles count from the bottom row.
TEST(GfxGdi, StretchDIBitsTakesBottomUpSourceRectangles) {
  Info8 info(2, 4);
  // A row of two 8-bit pixels is padded to 4 bytes, so four rows need 16.
  std::vector<BYTE> bits(4 * 4, 0);
  for (int scan = 0; scan < 4; ++scan) bits[std::size_t(scan) * 4] = BYTE(10 + scan);  // scan 0 = bottom
  HDC dc = CreateCompatibleDC(nullptr);
  HBITMAP target = CreateDIBSection(nullptr, info.get(), DIB_RGB_COLORS, nullptr, nullptr, 0);
  SelectObject(dc, target);
  // The lowest two rows of the source to the top of the target.
  EXPECT_EQ(StretchDIBits(dc, 0, 0, 1, 2, 0, 0, 1, 2, bits.data(), info.get(), DIB_RGB_COLORS, SRCCOPY), 2);
  auto t = platform::gfx::BitmapFromHandle(target);
  // Source rows 0 and 1 hold 10 and 11 counted from the bottom, so the upper one, 11, lands in
  // target row 0.
  EXPECT_EQ(t->Row(0)[0], 11);
  EXPECT_EQ(t->Row(1)[0], 10);
  // All four scans go to column 1. The result is the number of scans, and the top scan, 13, ends
  // up in row 0.
  EXPECT_EQ(SetDIBitsToDevice(dc, 1, 0, 1, 4, 0, 0, 0, 4, bits.data(), info.get(), DIB_RGB_COLORS), 4);
  EXPECT_EQ(t->Row(0)[1], 13);
  EXPECT_EQ(t->Row(3)[1], 10);
  DeleteDC(dc);
  DeleteObject(target);
}

TEST(GfxGdi, PalettesAreBookkeeping) {
  // LOGPALETTE already contains one entry, so 235 more make room for 236.
  std::vector<BYTE> store(sizeof(LOGPALETTE) + 235 * sizeof(PALETTEENTRY));
  auto* lp = reinterpret_cast<LOGPALETTE*>(store.data());
  lp->palVersion = 0x300;
  lp->palNumEntries = 236;
  CPalette pal;
  ASSERT_TRUE(pal.CreatePalette(lp));
  EXPECT_EQ(pal.GetEntryCount(), 236);
  CDC dc;
  ASSERT_TRUE(dc.CreateCompatibleDC(nullptr));
  CPalette* old = dc.SelectPalette(&pal, TRUE);
  ASSERT_TRUE(old);
  // Realizing reports the entry count of the selected palette, and 0 once the initial one is back.
  // The device itself stays a 32-bit one without a palette.
  EXPECT_EQ(dc.RealizePalette(), 236u);
  dc.SelectPalette(old, TRUE);
  EXPECT_EQ(dc.RealizePalette(), 0u);
  EXPECT_EQ(dc.GetDeviceCaps(RASTERCAPS) & RC_PALETTE, 0);
  EXPECT_EQ(dc.GetDeviceCaps(BITSPIXEL), 32);
}

TEST(GfxGdi, ClassLibraryObjectsSelectAndRestore) {
  CDC mem;
  ASSERT_TRUE(mem.CreateCompatibleDC(nullptr));
  CBitmap bmp;
  ASSERT_TRUE(bmp.CreateCompatibleBitmap(&mem, 4, 4));
  CBitmap* old = mem.SelectObject(&bmp);
  ASSERT_TRUE(old);
  CBrush red(RGB(255, 0, 0));
  CPen none(PS_NULL, 1, 0);
  CPen* oldPen = mem.SelectObject(&none);
  CBrush* oldBrush = mem.SelectObject(&red);
  // The right and bottom edges are exclusive and the null pen takes off one more pixel, so the
  // fill covers 0 to 1 each way.
  mem.Rectangle(0, 0, 3, 3);
  EXPECT_EQ(mem.GetPixel(1, 1), RGB(255, 0, 0));
  EXPECT_EQ(mem.GetPixel(2, 2), 0u);  // no pen: one pixel smaller
  // mem is declared first and so destroyed last; the objects declared after it must be deselected
  // before they go out of scope.
  mem.SelectObject(oldPen);
  mem.SelectObject(oldBrush);
  mem.FillSolidRect(0, 0, 1, 1, RGB(0, 0, 255));
  EXPECT_EQ(mem.GetPixel(0, 0), RGB(0, 0, 255));
  CFont font;
  ASSERT_TRUE(font.CreateFont(18, 14, 0, 0, 400, 0, 0, 0, 0, 0, 0, 0, 0, "Arial"));
  LOGFONT lf;
  ASSERT_EQ(font.GetLogFont(&lf), int(sizeof(LOGFONT)));
  EXPECT_EQ(lf.lfHeight, 18);
  EXPECT_EQ(lf.lfWidth, 14);
  EXPECT_STREQ(lf.lfFaceName, "Arial");
  CFont* oldFont = mem.SelectObject(&font);
  EXPECT_EQ(mem.GetTextExtent("W").cy, 18);
  mem.SelectObject(oldFont);
  // The comparison is by handle, so it does not depend on which wrapper object is returned.
  EXPECT_EQ(mem.SelectObject(old)->m_hObject, bmp.m_hObject);
  // A DC attached to a window's surface: a child draws at its origin within its clip.
  auto surface = platform::gfx::Bitmap::Create(10, 10, 32);
  HDC wdc = platform::gfx::NewDcHandle(platform::gfx::MakeWindowDc(surface, POINT{4, 4}, RECT{4, 4, 8, 8}));
  CDC* child = CDC::FromHandle(wdc);
  ASSERT_TRUE(child);
  // The last two numbers before the colour are a size: -10 to 90 in child coordinates is -6 to 94
  // on the surface, which the clip cuts to 4 to 7.
  child->FillSolidRect(-10, -10, 100, 100, RGB(0, 255, 0));
  EXPECT_EQ(surface->ColourOf(surface->GetValue(4, 4)), RGB(0, 255, 0));
  EXPECT_EQ(surface->ColourOf(surface->GetValue(8, 8)), 0u);
  EXPECT_EQ(surface->ColourOf(surface->GetValue(3, 5)), 0u);
  EXPECT_TRUE(platform::gfx::FreeDcHandle(wdc));
  EXPECT_EQ(CDC::FromHandle(wdc), nullptr);
}
