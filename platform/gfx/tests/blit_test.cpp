#include <gtest/gtest.h>

#include "platform/gfx/Dc.h"

using namespace platform::gfx;

TEST(Blit, CopiesIndices) {
  RGBQUAD table[2] = {{0, 0, 0, 0}, {255, 255, 255, 0}};
  auto a = Bitmap::Create(4, 4, 8, table, 2);
  auto b = Bitmap::Create(4, 4, 8, table, 2);
  a->Row(1)[2] = 1;
  Dc src, dst;
  src.SelectBitmap(a);
  dst.SelectBitmap(b);
  EXPECT_TRUE(dst.BitBlt(0, 0, 4, 4, &src, 0, 0, SRCCOPY));
  EXPECT_EQ(b->Row(1)[2], 1);
}
