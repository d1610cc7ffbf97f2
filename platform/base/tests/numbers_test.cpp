/*
 * Compares number reading and writing with the C runtime: reading takes the longest leading number
 * and gives 0 when there is none, and writing rounds as printf does.
 */
#include "platform/base/Numbers.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdio>


using namespace platform::base;

TEST(Numbers, ReadIntLikeAtoi) {
  // Values beyond the range of int stop at its limits instead of wrapping.
  const struct { const char* text; int value; } cases[] = {
      {"5", 5}, {"  -3x", -3}, {"+12", 12}, {"x", 0}, {"", 0}, {"-", 0}, {"99999999999", INT_MAX},
      {"-99999999999", INT_MIN}, {"\t7 8", 7}, {"1e3", 1}};
  for (auto& c : cases) EXPECT_EQ(ReadInt(c.text), c.value) << c.text;
}

TEST(Numbers, ReadDoubleInTheCLocale) {
  // The comma ends "1,5" at 1. Unlike strtod, "inf" and the hexadecimal prefix are not understood,
  // so both give 0.
  const struct { const char* text; double value; } cases[] = {
      {"1.5", 1.5}, {" -2.25e1", -22.5}, {"abc", 0}, {"1,5", 1}, {".5", 0.5}, {"+3.", 3}, {"12.34.5", 12.34},
      {"1e999", HUGE_VAL}, {"inf", 0}, {"0x10", 0}};
  for (auto& c : cases) EXPECT_EQ(ReadDouble(c.text), c.value) << c.text;
}

TEST(Numbers, WriteMoneyAsPrintfDoes) {
  for (double v : {0.0, 0.005, 2.675, 1234.5, -0.001, 1e15 + 0.25, 99.995, -17.125}) {
    char expected[64];
    std::snprintf(expected, sizeof expected, "%.2f", v);
    EXPECT_EQ(WriteMoney(v), expected) << v;
  }
  // 2.5 is an exact tie and goes to the even digit.
  EXPECT_EQ(WriteFixed(2.5, 0), "2");
  EXPECT_EQ(WriteInt(-42), "-42");
}
