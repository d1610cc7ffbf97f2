// Pictures: the loader's checks, colour-keyed composition, flips, created pictures.
#include <gtest/gtest.h>

#include "Fixtures.h"
#include "services/BmpFormat.h"
#include "services/DibBitmap.h"

using namespace wtest;

namespace {

// The state expected after a refused load or creation: no pixels, table, section or palette, and
// zero for the sizes and the colour count.
bool IsEmpty(CDibBitmap& b) {
  return !b.Bits() && !b.ColorTable() && !b.Section() && !b.Palette() && b.Width() == 0 && b.Height() == 0 &&
         b.ColorCount() == 0 && b.ImageSize() == 0;
}

// Gives the raw byte, which is the colour index at 8 bits. At 24 bits a pixel starts at byte 3 *
// x, so those tests read the row directly.
int Pixel(const CDibBitmap& b, int x, int y) { return b.RowFromTop(y)[x]; }

class Dib : public ::testing::Test {
 protected:
  // Each call overwrites the same p.bmp, so a test that loads two pictures relies on the loader
  // keeping its own copy of the pixels. The result goes out through ok because the return value is
  // the path.
  std::string Load(CDibBitmap& b, const std::vector<std::uint8_t>& bytes, BOOL* ok) {
    const std::string p = dir.Write("p.bmp", bytes);
    *ok = b.LoadBitmapA(p.c_str());
    return p;
  }
  TempDir dir;
};

}  // namespace

TEST_F(Dib, LoadsEightBitWithItsOwnColourCountAndTopRowFirst) {
  std::vector<std::vector<int>> px = {{5, 6, 7}, {8, 9, 10}};
  // 0 in the header means the full 256 colours; 236 is a table stored only in part.
  for (int used : {0, 236}) {
    CDibBitmap b;
    BOOL ok;
    Load(b, MakeBmp(3, 2, 8, Greys(), px, used), &ok);
    ASSERT_TRUE(ok) << used;
    EXPECT_EQ(b.ColorCount(), used ? 236 : 256);
    EXPECT_EQ(b.Width(), 3u);
    EXPECT_EQ(b.Height(), 2u);
    EXPECT_EQ(b.ImageSize(), 8u);  // two rows of 4 bytes
    EXPECT_EQ(Pixel(b, 0, 0), 5);
    EXPECT_EQ(Pixel(b, 2, 1), 10);
    EXPECT_NE(b.Palette(), nullptr);
    EXPECT_TRUE(b.OwnsMemory());
  }
}

TEST_F(Dib, TwentyFourBitHasNoTableAndUsePaletteGivesOne) {
  CDibBitmap b;
  BOOL ok;
  Load(b, MakeBmp(2, 2, 24, Greys(), Fill(2, 2, 2)), &ok);
  ASSERT_TRUE(ok);
  EXPECT_EQ(b.ColorTable(), nullptr);
  EXPECT_EQ(b.Palette(), nullptr);
  // There is no palette to select, so a null device context is accepted and the call still reports
  // success.
  EXPECT_EQ(b.UsePalette(nullptr, 0), 1);
  // Index 2 of Greys is red, and the bytes of a pixel are stored blue first, so the 255 is the
  // third byte.
  EXPECT_EQ(b.RowFromTop(0)[2], 255);  // red of blue, green, red
}

TEST_F(Dib, BadOrShortFilesAreRefusedAndLeaveTheBitmapEmpty) {
  // The sound file has 54 header bytes, 16 * 4 table bytes and 4 rows of 4 bytes, 134 in all. The
  // cuts below keep 53, 84 and 133 bytes, so each ends inside a different part.
  const auto good = MakeBmp(4, 4, 8, Greys(), Fill(4, 4, 7), 16);
  struct Case {
    const char* what;
    std::vector<std::uint8_t> bytes;
  };
  std::vector<Case> cases;
  cases.push_back({"empty", {}});
  cases.push_back({"cut in the header", std::vector<std::uint8_t>(good.begin(), good.begin() + 53)});
  cases.push_back({"cut in the table", std::vector<std::uint8_t>(good.begin(), good.begin() + 54 + 30)});
  cases.push_back({"cut in the pixels", std::vector<std::uint8_t>(good.begin(), good.end() - 1)});
  // Changes one header field in a copy, so each case has a single defect. Offsets count from the
  // start of the file: 14 header size, 18 width, 22 height, 26 planes, 28 bits, 30 compression, 34
  // image size, 46 colour count.
  auto with = [&](std::size_t at, std::uint32_t v, int bytes = 4) {
    auto c = good;
    if (bytes == 4) Put32(c, at, v);
    else Put16(c, at, std::uint16_t(v));
    return c;
  };
  cases.push_back({"header size 12", with(14, 12)});
  // Eight bits can index no more than 256 colours.
  cases.push_back({"colour count 300", with(46, 300)});
  // Eight times this width does not fit in 32 bits, so it must be refused before a row size worked
  // out from it is used.
  cases.push_back({"huge width", with(18, 0x7FFFFFFF)});
  cases.push_back({"negative width", with(18, 0xFFFFFFFF)});
  cases.push_back({"zero height", with(22, 0)});
  // This is -4 as a signed height, the mark of a picture stored top row first; the loader takes
  // bottom-up files only.
  cases.push_back({"top-down", with(22, 0xFFFFFFFC)});
  cases.push_back({"4 bits", with(28, 4, 2)});
  cases.push_back({"compressed", with(30, 1)});
  cases.push_back({"two planes", with(26, 2, 2)});
  for (const Case& c : cases) {
    CDibBitmap b;
    BOOL ok;
    Load(b, c.bytes, &ok);
    EXPECT_FALSE(ok) << c.what;
    EXPECT_TRUE(IsEmpty(b)) << c.what;
  }
  // A stated image size larger than the pixels is not what is read.
  CDibBitmap b;
  BOOL ok;
  Load(b, with(34, 0x10000000), &ok);
  EXPECT_TRUE(ok);
  // The size is worked out as 4 rows of 4 bytes and not taken from the header.
  EXPECT_EQ(b.ImageSize(), 16u);
}

TEST_F(Dib, MissingFileGivesZero) {
  CDibBitmap b;
  EXPECT_FALSE(b.LoadBitmapA((dir.Path() + "/none.bmp").c_str()));
  EXPECT_FALSE(b.LoadBitmapA(static_cast<const char*>(nullptr)));
  EXPECT_TRUE(IsEmpty(b));
}

TEST_F(Dib, MaskBltSkipsKeyColouredEntriesWhateverTheirIndexAndCopiesIndices) {
  CDibBitmap dst, src;
  BOOL ok;
  Load(dst, MakeBmp(6, 3, 8, Greys(), Fill(6, 3, 9)), &ok);
  ASSERT_TRUE(ok);
  // Indices 1 and 4 are both magenta in Greys, so skipping the two shows that the key is compared
  // by colour and not by index.
  Load(src, MakeBmp(3, 2, 8, Greys(), {{1, 2, 4}, {3, 250, 1}}), &ok);
  ASSERT_TRUE(ok);
  EXPECT_TRUE(dst.DirectMaskBlt(1, 1, 3, 2, &src, 0, 0, RGB(255, 0, 255)));
  // Row 1: magenta (1) skipped, red (2) copied as its index, magenta (4) skipped.
  EXPECT_EQ(Pixel(dst, 1, 1), 9);
  EXPECT_EQ(Pixel(dst, 2, 1), 2);
  EXPECT_EQ(Pixel(dst, 3, 1), 9);
  EXPECT_EQ(Pixel(dst, 1, 2), 3);
  EXPECT_EQ(Pixel(dst, 2, 2), 250);
  EXPECT_EQ(Pixel(dst, 3, 2), 9);
  EXPECT_EQ(Pixel(dst, 0, 0), 9);
}

TEST_F(Dib, MaskBltClipsAtTheRightAndGivesOneOffThePicture) {
  CDibBitmap dst, src;
  BOOL ok;
  Load(dst, MakeBmp(4, 2, 8, Greys(), Fill(4, 2, 0)), &ok);
  Load(src, MakeBmp(4, 1, 8, Greys(), {{10, 11, 12, 13}}), &ok);
  // dx + w two beyond the right edge: the two leftmost source columns at their places.
  EXPECT_TRUE(dst.DirectMaskBlt(2, 0, 4, 1, &src, 0, 0, RGB(255, 0, 255)));
  EXPECT_EQ(Pixel(dst, 2, 0), 10);
  EXPECT_EQ(Pixel(dst, 3, 0), 11);
  EXPECT_EQ(Pixel(dst, 1, 0), 0);
  // dx equal to the width draws nothing and succeeds.
  EXPECT_TRUE(dst.DirectMaskBlt(4, 0, 4, 1, &src, 0, 0, 0));
  // Left, top and source edges are clipped too: nothing outside either picture is touched.
  EXPECT_TRUE(dst.DirectMaskBlt(-2, -1, 4, 2, &src, 0, 0, RGB(255, 0, 255)));  // no source row there
  EXPECT_EQ(Pixel(dst, 0, 0), 0);
  // The first two source columns fall left of the picture, so 12 and 13 land at x = 0 and 1.
  EXPECT_TRUE(dst.DirectMaskBlt(-2, 0, 4, 1, &src, 0, 0, RGB(255, 0, 255)));
  EXPECT_EQ(Pixel(dst, 0, 0), 12);
  EXPECT_EQ(Pixel(dst, 1, 0), 13);
  // Starting at source column 2 leaves two columns to copy; x = 2 has no source pixel and keeps
  // its 0.
  EXPECT_TRUE(dst.DirectMaskBlt(0, 1, 4, 1, &src, 2, 0, RGB(255, 0, 255)));
  EXPECT_EQ(Pixel(dst, 0, 1), 12);
  EXPECT_EQ(Pixel(dst, 1, 1), 13);
  EXPECT_EQ(Pixel(dst, 2, 1), 0);
  // The only overlap would be source pixel (0, 0) at (3, 3), below the two rows of dst, so nothing
  // is drawn and the call still succeeds.
  EXPECT_TRUE(dst.DirectMaskBlt(0, 0, 4, 4, &src, -3, -3, 0));
}

TEST_F(Dib, MaskBltBetweenDepths) {
  CDibBitmap d8, d24, s8, s24;
  BOOL ok;
  Load(d8, MakeBmp(2, 1, 8, Greys(), Fill(2, 1, 0)), &ok);
  Load(d24, MakeBmp(2, 1, 24, Greys(), Fill(2, 1, 0)), &ok);
  Load(s8, MakeBmp(2, 1, 8, Greys(), {{2, 1}}), &ok);
  Load(s24, MakeBmp(2, 1, 24, Greys(), {{3, 1}}), &ok);
  // A 24-bit source cannot be drawn into an 8-bit picture: the call fails and leaves the target as
  // it was.
  EXPECT_FALSE(d8.DirectMaskBlt(0, 0, 2, 1, &s24, 0, 0, RGB(255, 0, 255)));
  EXPECT_EQ(Pixel(d8, 0, 0), 0);
  EXPECT_TRUE(d24.DirectMaskBlt(0, 0, 2, 1, &s8, 0, 0, RGB(255, 0, 255)));
  // This pointer is used again after the next draw, which writes into the same pixels and does not
  // replace them.
  const BYTE* r = d24.RowFromTop(0);
  EXPECT_EQ(r[0], 0);  // blue, green, red of red
  EXPECT_EQ(r[2], 255);
  EXPECT_EQ(r[5], 0);  // magenta skipped
  EXPECT_TRUE(d24.DirectMaskBlt(0, 0, 2, 1, &s24, 0, 0, RGB(255, 0, 255)));
  EXPECT_EQ(r[1], 255);
  EXPECT_EQ(r[3], 0);
}

TEST_F(Dib, IndicesPastTheColourCountStayInsideTheTable) {
  CDibBitmap dst, src;
  BOOL ok;
  Load(dst, MakeBmp(2, 1, 24, Greys(), Fill(2, 1, 0)), &ok);
  // The file stores 16 colours while its pixels use 200 and 255, so the lookup goes beyond what
  // was read from the file.
  Load(src, MakeBmp(2, 1, 8, Greys(), {{200, 255}}, 16), &ok);
  ASSERT_TRUE(ok);
  EXPECT_TRUE(dst.DirectMaskBlt(0, 0, 2, 1, &src, 0, 0, RGB(255, 0, 255)));
  EXPECT_EQ(dst.RowFromTop(0)[0], 0);  // an index without a colour reads as black
}

TEST_F(Dib, FlipAndMirror) {
  CDibBitmap b;
  BOOL ok;
  Load(b, MakeBmp(3, 2, 8, Greys(), {{1, 2, 3}, {4, 5, 6}}), &ok);
  // The rows become 3 2 1 and 6 5 4; the flip below then swaps them, putting 6 at the top left and
  // 1 at the bottom right.
  b.Mirror();
  EXPECT_EQ(Pixel(b, 0, 0), 3);
  EXPECT_EQ(Pixel(b, 1, 0), 2);  // the middle column stays
  EXPECT_EQ(Pixel(b, 2, 1), 4);
  b.Flip();
  EXPECT_EQ(Pixel(b, 0, 0), 6);
  EXPECT_EQ(Pixel(b, 2, 1), 1);
  CDibBitmap one;
  Load(one, MakeBmp(2, 1, 24, Greys(), {{2, 3}}), &ok);
  // Turning a single row upside down changes nothing, so red is still the first pixel.
  one.Flip();
  EXPECT_EQ(one.RowFromTop(0)[2], 255);
  one.Mirror();
  EXPECT_EQ(one.RowFromTop(0)[1], 255);  // green moved left whole
  EXPECT_EQ(one.RowFromTop(0)[2], 0);
  EXPECT_EQ(one.RowFromTop(0)[5], 255);
}

TEST_F(Dib, CreatedPictureIsAllIndexZeroWithTheSourcesColours) {
  CDibBitmap src, b;
  BOOL ok;
  Load(src, MakeBmp(2, 2, 8, Greys(), Fill(2, 2, 7), 236), &ok);
  ASSERT_TRUE(b.CreateCompatibleBitmap(5, 3, &src));
  EXPECT_EQ(b.Width(), 5u);
  EXPECT_EQ(b.ColorCount(), 236);
  EXPECT_EQ(b.ColorTable()[2].rgbRed, 255);
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 5; ++x) EXPECT_EQ(Pixel(b, x, y), 0);
  // A refused size also releases the picture held before, so b ends up empty and does not keep its
  // 5 by 3 pixels.
  EXPECT_FALSE(b.CreateCompatibleBitmap(0, 3, &src));
  EXPECT_TRUE(IsEmpty(b));
}

TEST(BmpFormat, ResourceViewChecksEveryPart) {
  auto file = MakeBmp(3, 3, 8, Greys(), Fill(3, 3, 1), 4);
  // A bitmap resource is the same data without the 14-byte file header, so it starts at the
  // 40-byte info header.
  std::vector<std::uint8_t> res(file.begin() + 14, file.end());
  widgets::BmpView v;
  ASSERT_TRUE(widgets::CheckBmpResource(res.data(), res.size(), &v));
  // The pixels follow the header and the 4 stored colours of 4 bytes each, while the layout still
  // reports a full table of 256 entries.
  EXPECT_EQ(v.pixelOffset, 40u + 16u);
  EXPECT_EQ(v.layout.tableEntries, 256);
  EXPECT_FALSE(widgets::CheckBmpResource(res.data(), res.size() - 1, &v));
  // One byte less than the info header needs.
  EXPECT_FALSE(widgets::CheckBmpResource(res.data(), 39, &v));
}
