/*
 * Checks the formatter from both sides: with arguments that fit, Formatted must give the text
 * printf would give, and with a text that does not fit its arguments, Format must return false and
 * leave an empty result. The last case drives the same check through CString::Format, where the
 * target may also be an argument.
 */
#include "platform/base/Format.h"

#include <gtest/gtest.h>

#include "platform/base/String.h"

using platform::base::Format;
using platform::base::Formatted;

TEST(Format, WritesWhatPrintfWrites) {
  EXPECT_EQ(Formatted("%i chips", 25), "25 chips");
  EXPECT_EQ(Formatted("%.2f", 1234.5), "1234.50");
  EXPECT_EQ(Formatted("[%5.1f|%-4d|%05d|%x|%X|%c|%%]", 3.14159, 7, 42, 255, 255, 'Q'), "[  3.1|7   |00042|ff|FF|Q|%]");
  EXPECT_EQ(Formatted("%ld_%i", 1000L, 25), "1000_25");
  EXPECT_EQ(Formatted("%s=%.3s", "sName", std::string("abcdef")), "sName=abc");
  // Each star takes an int ahead of its value: 4 is the width for 1, and 3 with the minus flag
  // left-aligns "a".
  EXPECT_EQ(Formatted("%*d|%-*s|", 4, 1, 3, "a"), "   1|a  |");
  EXPECT_EQ(Formatted("%u", -1), "4294967295");  // 32 bits, as the system's int
  EXPECT_EQ(Formatted("%I64d", 1LL << 40), "1099511627776");
  // Left-over arguments are accepted; only a conversion without a matching argument is refused.
  EXPECT_EQ(Formatted("no conversions", 1, "extra"), "no conversions");
}

TEST(Format, RefusesTextsThatDoNotFitTheArguments) {
  std::string out = "old";
  const struct {
    const char* format;
    bool fits;
  } withIntAndString[] = {
      {"%d %s", true},   {"%i", true},      {"%s %d", false},  {"%d %d", false}, {"%d %s %s", false},
      {"%f %s", false},  {"%n", false},     {"%1$d", false},   {"100%", false},  {"%d %s%", false},
      {"%ls", false},    {"%99999d", false}, {"%.99999f", false}, {"%k", false},  {"%p", false},
  };
  // The fitting rows come first, so out holds "5" when "%s %d" is refused and must be cleared.
  for (auto& c : withIntAndString) {
    EXPECT_EQ(Format(out, c.format, 5, "x"), c.fits) << c.format;
    if (!c.fits) {
      EXPECT_EQ(out, "") << c.format;
    }
  }
  EXPECT_FALSE(Format(out, "%s", 5));
  EXPECT_FALSE(Format(out, "%d", 2.5));
  EXPECT_FALSE(Format(out, "%.2f", 2));
  // The star needs an int for its width, and here it meets a string.
  EXPECT_FALSE(Format(out, "%*d", "x", 5));
}

TEST(Format, CStringFormatIsChecked) {
  CString s = "before";
  EXPECT_TRUE(s.Format("%s: %i", CString("Bet"), 10));
  EXPECT_EQ(s, "Bet: 10");
  // A pack text expecting a string where a number is given is refused, not run.
  EXPECT_FALSE(s.Format("%s won", 10));
  EXPECT_TRUE(s.IsEmpty());
  // The string may be its own argument.
  s = "x";
  EXPECT_TRUE(s.Format("%s%s", s, s));
  EXPECT_EQ(s, "xx");
}
