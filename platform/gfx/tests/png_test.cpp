/*
 * The test writes the same small size of picture at 8, 24 and 32 bits, reads each file back
 * through libpng and compares every pixel with the colour the bitmap itself reports. The files
 * live in a TempDir that lasts as long as the test.
 */
#include <gtest/gtest.h>
#include <png.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/gfx/Png.h"

using namespace platform::gfx;

namespace {

// mkdtemp replaces the X characters in place, so the name must be a writable array.
struct TempDir {
  std::string path;
  TempDir() {
    char name[] = "/tmp/gfx-png-XXXXXX";
    path = mkdtemp(name);
  }
  // Runs also when a failed ASSERT leaves the test early.
  ~TempDir() { std::system(("rm -rf '" + path + "'").c_str()); }
};

// Reads a PNG back as rows of R, G, B.
bool ReadRgb(const std::string& file, int& w, int& h, std::vector<BYTE>& rgb) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, file.c_str())) return false;
  // The format must be set before PNG_IMAGE_SIZE, which depends on it: 5 by 3 pixels of RGB need
  // 45 bytes.
  image.format = PNG_FORMAT_RGB;
  rgb.resize(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr)) return false;
  w = int(image.width);
  h = int(image.height);
  return true;
}

}  // namespace

TEST(GfxPng, WrittenPicturesReadBack) {
  TempDir dir;
  std::vector<RGBQUAD> table(256);
  for (int i = 0; i < 256; ++i) table[i] = RGBQUAD{BYTE(i), BYTE(255 - i), BYTE(i / 3), 0};
  auto b8 = Bitmap::Create(5, 3, 8, table.data(), 256);
  auto b24 = Bitmap::Create(5, 3, 24);
  auto b32 = Bitmap::Create(5, 3, 32);
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 5; ++x) {
      // The highest index is 2 * 50 + 4 = 104, so all 15 pixels get different entries.
      b8->Row(y)[x] = BYTE(y * 50 + x);
      b24->PutValue(x, y, b24->ValueOf(RGB(BYTE(x * 40), BYTE(y * 90), 7)));
      b32->PutValue(x, y, b32->ValueOf(RGB(BYTE(x * 40), BYTE(y * 90), 7)));
    }
  for (const Bitmap* b : {b8.get(), b24.get(), b32.get()}) {
    const std::string file = dir.path + "/shot" + std::to_string(b->BitCount()) + ".png";
    ASSERT_TRUE(WritePng(*b, file));
    int w = 0, h = 0;
    std::vector<BYTE> rgb;
    ASSERT_TRUE(ReadRgb(file, w, h, rgb));
    ASSERT_EQ(w, 5);
    ASSERT_EQ(h, 3);
    for (int y = 0; y < 3; ++y)
      for (int x = 0; x < 5; ++x) {
        const COLORREF c = b->ColourOf(b->GetValue(x, y));
        // Rows are packed without padding: the pixel at 2,1 starts at byte (5 + 2) * 3 = 21.
        const BYTE* p = rgb.data() + (std::size_t(y) * 5 + std::size_t(x)) * 3;
        EXPECT_EQ(RGB(p[0], p[1], p[2]), c) << b->BitCount() << " bits at " << x << "," << y;
      }
  }
  EXPECT_FALSE(WritePng(*b8, dir.path + "/no/such/folder/x.png"));
  EXPECT_FALSE(EncodePng(*b32).empty());
}
