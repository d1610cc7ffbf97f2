/*
 * Holds CString to the behaviour of the class library it stands in for: positions out of range are
 * clamped, edits work in place and return counts, and double-byte characters are never split. The
 * last case connects string resources to formatting through a replaceable loader.
 */
#include "platform/base/String.h"

#include <gtest/gtest.h>

#include <cstring>

#include "platform/base/CodePage.h"

TEST(CString, PiecesClampLikeTheClassLibrary) {
  const CString s("12,34,56");
  EXPECT_EQ(s.Left(2), "12");
  EXPECT_EQ(s.Left(99), s);
  EXPECT_EQ(s.Left(-1), "");
  EXPECT_EQ(s.Right(2), "56");
  EXPECT_EQ(s.Mid(3), "34,56");
  EXPECT_EQ(s.Mid(3, 2), "34");
  // The start is raised to 0 and the count stays 2, so the result is "12" and not empty.
  EXPECT_EQ(s.Mid(-5, 2), "12");
  EXPECT_EQ(s.Mid(50), "");
  EXPECT_EQ(s.Find(','), 2);
  EXPECT_EQ(s.Find(',', 3), 5);
  EXPECT_EQ(s.Find(',', 6), -1);
  EXPECT_EQ(s.Find("56"), 6);
  EXPECT_EQ(s.ReverseFind(','), 5);
  // The earliest position of either character counts, not their order in the set: '4' is at 4, '5'
  // at 6.
  EXPECT_EQ(s.FindOneOf("54"), 4);
  EXPECT_EQ(s.GetLength(), 8);
}

TEST(CString, Editing) {
  CString s("line1\nline2\n");
  EXPECT_EQ(s.Replace("\n", "\r\n"), 2);
  EXPECT_EQ(s, "line1\r\nline2\r\n");
  EXPECT_EQ(s.Remove('\r'), 2);
  EXPECT_EQ(s.Replace('\n', '|'), 2);
  EXPECT_EQ(s, "line1|line2|");
  s.Delete(0, 6);
  EXPECT_EQ(s, "line2|");
  s.Insert(0, "A_");
  // A position past the end appends.
  s.Insert(99, 'Z');
  EXPECT_EQ(s, "A_line2|Z");
  s.MakeReverse();
  EXPECT_EQ(s, "Z|2enil_A");
  CString padded("  x \t");
  padded.Trim();
  EXPECT_EQ(padded, "x");
  CString upper("caf\xE9");
  upper.MakeUpper();
  EXPECT_EQ(upper, "CAF\xC9");

  CString b;
  char* p = b.GetBuffer(16);
  std::strcpy(p, "abc");
  // Writing through the pointer does not update the length; ReleaseBuffer finds it again from the
  // terminating zero.
  b.ReleaseBuffer();
  EXPECT_EQ(b.GetLength(), 3);
  EXPECT_EQ(b + "d" + 'e', "abcde");
}

TEST(CString, DoubleByteCharactersStayWhole) {
  platform::base::SetCodePage(platform::base::kCodePageJapanese);
  // 0x81 0x40 is the double-byte space; its trail byte is no blank, and 0x83 0x5C holds a '\'.
  CString s("a\x83\x5C" "b");
  // The pair 0x83 0x5C moves as one unit; reversed byte by byte it would come out as 0x5C 0x83.
  s.MakeReverse();
  CString name("\x95\x5C");
  name.TrimRight('\\');
  CString spaced("x\x81\x40");
  spaced.TrimRight();
  platform::base::SetCodePage(platform::base::kCodePageWestern);
  EXPECT_EQ(s, "b\x83\x5C" "a");
  EXPECT_EQ(name, "\x95\x5C");
  EXPECT_EQ(spaced, "x\x81\x40");
}

TEST(CString, LoadStringGoesThroughTheLoader) {
  CString s;
  EXPECT_FALSE(s.LoadString(11000));  // no resource facility yet
  platform::base::SetStringLoader([](UINT id, std::string& out) {
    if (id != 10085) return false;
    out = "%s has %i";
    return true;
  });
  // The unsigned first argument is a string id, so the format text comes from the loader.
  EXPECT_TRUE(s.Format(10085u, "Ann", 3));
  EXPECT_EQ(s, "Ann has 3");
  EXPECT_FALSE(s.Format(10085u, 3, "Ann"));  // refused, not run
  EXPECT_FALSE(s.LoadString(1));
  // Removes the loader again, as it is set outside any one string.
  platform::base::SetStringLoader(nullptr);
}
