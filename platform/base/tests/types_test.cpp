#include "platform/base/Types.h"

#include <gtest/gtest.h>

TEST(Types, ColourAndWordPacking) {
  COLORREF c = RGB(0x12, 0x34, 0x56);
  EXPECT_EQ(GetRValue(c), 0x12);
  EXPECT_EQ(GetGValue(c), 0x34);
  EXPECT_EQ(GetBValue(c), 0x56);
  LONG l = MAKELONG(0x1234, 0xBEEF);
  EXPECT_EQ(LOWORD(DWORD(l)), 0x1234);
  EXPECT_EQ(HIWORD(DWORD(l)), 0xBEEF);
}
