// The query framing pieces and the reply readers.
#include <gtest/gtest.h>

#include "platform/base/CodePage.h"
#include "services/Reply.h"

namespace {

using namespace tavrin;
// In this code page each byte is a whole character, so any '|' byte is a separator. The
// double-byte test below relies on that contrast.
constexpr unsigned kWestern = 1252;
constexpr std::size_t npos = std::string_view::npos;

// The id is the sum's digits backwards, an underscore, then the digits of the seconds backwards.
// The reversal works on text, not on numbers: 1000 becomes 0001 and keeps its zeros.
TEST(RequestId, IsTheReversedSecondsAndSum) {
  struct Case {
    long seconds;
    int sum;
    const char* id;
  } cases[] = {
      {1000, 25, "52_0001"},
      {946684800, 12345, "54321_008486649"},
      {7, 0, "0_7"},
      {1700000000, 65534, "43556_0000000071"},
  };
  for (const Case& c : cases) EXPECT_EQ(MakeRequestId(c.seconds, c.sum), c.id) << c.seconds;
}

// Escaping works in place and writes two upper-case hex digits for each other byte. A space
// becomes %20, not a plus sign, and the bytes 0x80 and 0xFF must be taken as unsigned to give just
// two digits.
TEST(Escape, KeepsLettersAndDigitsAndHexesTheRest) {
  struct Case {
    std::string in;
    const char* out;
  } cases[] = {
      {"aZ09", "aZ09"},
      {"=", "%3D"},
      {"&", "%26"},
      {"%", "%25"},
      {"a b", "a%20b"},
      {"\x80\xff", "%80%FF"},
      {"request=open&x", "request%3Dopen%26x"},
      {"", ""},
  };
  for (const Case& c : cases) {
    std::string s = c.in;
    Escape(s);
    EXPECT_EQ(s, c.out) << c.in;
  }
}

// Substitution turns "a=b" into "=qb", and escaping then gives "%3Dqb". The other way round,
// "a%3Db" would come out as "=%3Db", with a bare separator in the query.
TEST(Escape, ComesAfterSubstitution) {
  unsigned char table[256];
  for (int i = 0; i < 256; ++i) table[i] = static_cast<unsigned char>(i);
  table['a'] = '=';  // a letter that becomes a separator is escaped
  table['='] = 'q';  // a separator that becomes a letter stays
  std::string s = "a=b";
  Substitute(s, table);
  Escape(s);
  EXPECT_EQ(s, "%3Dqb");
}

TEST(Substitute, StopsAtTheFirstNul) {
  unsigned char table[256];
  // The table mirrors the byte range: 'a' is 97 and becomes 158 (0x9E), 'b' is 98 and becomes 157
  // (0x9D).
  for (int i = 0; i < 256; ++i) table[i] = static_cast<unsigned char>(255 - i);
  table[0] = 0;
  // The explicit length 5 keeps the NUL and "cd" in the string. After the call they are gone, not
  // merely left unchanged, so the result has two bytes.
  std::string s("ab\0cd", 5);
  Substitute(s, table);
  EXPECT_EQ(s, std::string("\x9e\x9d"));
}

// Each reply is read both as a number and as text, and the two can differ: "1x" is present as text
// but is not found as a number.
struct ReadCase {
  const char* reply;
  const char* name;
  bool intFound;
  int intValue;
  bool textFound;
  const char* text;
};

// A name matches only as the whole name of a pair, so "siOk=2" does not answer for iOk, nor iAB
// for iA. A dot may be part of a name, but an underscore may not: i_a is not found even as text. A
// value runs to the next '|', so "x=y" keeps its equals sign.
TEST(Readers, TableOfReplies) {
  // A number may hold only digits and minus signs; a plus, a space or a line end makes it not
  // found. An empty value counts as 0, "1-2" reads as 1, and a value too large stops at
  // 2147483647. In text each \n gets a \r before it, even where one already stands, so "1\r\n"
  // becomes "1\r\r\n".
  const ReadCase cases[] = {
      {"siOk=2|iOk=1", "iOk", true, 1, true, "1"},
      {"xaaa=1|aa=2", "aa", true, 2, true, "2"},
      {"iOk=1|sMsg=Hello", "iOk", true, 1, true, "1"},
      {"iOk=1|sMsg=Hello", "sMsg", false, 0, true, "Hello"},
      {"iA=1x|iB=2", "iA", false, 0, true, "1x"},
      {"iA=|iB=2", "iA", true, 0, true, ""},
      {"iA=", "iA", true, 0, true, ""},
      {"iA=-5", "iA", true, -5, true, "-5"},
      {"iA=1-2|", "iA", true, 1, true, "1-2"},
      {"iA=+5", "iA", false, 0, true, "+5"},
      {"iA= 5", "iA", false, 0, true, " 5"},
      {"iA=1\r\n", "iA", false, 0, true, "1\r\r\n"},
      {"sT=one\ntwo|iX=1", "sT", false, 0, true, "one\r\ntwo"},
      {"i_a=1", "i_a", false, 0, false, ""},
      {"iA=1", "iB", false, 0, false, ""},
      {"iAB=1|iA=2", "iA", true, 2, true, "2"},
      {"iA.b=3", "iA.b", true, 3, true, "3"},
      {"iA", "iA", false, 0, false, ""},
      {"|iA=7", "iA", true, 7, true, "7"},
      {"iA=99999999999", "iA", true, 2147483647, true, "99999999999"},
      {"sA=x=y|", "sA", false, 0, true, "x=y"},
  };
  for (const ReadCase& c : cases) {
    // No case holds the value -77, so finding it afterwards proves that the reader did not write.
    int n = -77;
    EXPECT_EQ(ReadIntValue(c.reply, c.name, &n, kWestern), c.intFound) << c.reply << " " << c.name;
    EXPECT_EQ(n, c.intFound ? c.intValue : -77) << c.reply;  // a missing value leaves the default
    std::string t = "default";
    EXPECT_EQ(ReadTextValue(c.reply, c.name, &t, kWestern), c.textFound) << c.reply;
    EXPECT_EQ(t, c.textFound ? c.text : "default") << c.reply;
    // With no place for the value only presence is told.
    EXPECT_EQ(ReadIntValue(c.reply, c.name, nullptr, kWestern), c.intFound);
    EXPECT_EQ(ReadTextValue(c.reply, c.name, nullptr, kWestern), c.textFound);
  }
}

TEST(Readers, DoubleByteCharactersStayWhole) {
  // 0x81 0x7C is one character in code page 932: its second byte is no separator.
  const std::string reply = "sA=\x81\x7CiB=2|iC=3";
  std::string t;
  ASSERT_TRUE(ReadTextValue(reply, "sA", &t, 932));
  EXPECT_EQ(t, "\x81\x7CiB=2");
  EXPECT_FALSE(ReadIntValue(reply, "iB", nullptr, 932));  // no pair begins inside a character
  // Read as single bytes, the same 0x7C is a real '|', so sA ends there and iB begins a pair.
  EXPECT_TRUE(ReadIntValue(reply, "iB", nullptr, kWestern));
  int c = 0;
  EXPECT_TRUE(ReadIntValue(reply, "iC", &c, 932));
  EXPECT_EQ(c, 3);
}

// The scheme is matched without regard to case and must be followed by a host that is not empty. A
// space refuses the address, and so does a missing scheme.
TEST(WebUrl, OnlyHttpAndHttpsWithAHost) {
  struct Case {
    const char* url;
    bool ok;
  } cases[] = {
      {"http://casino.example/x", true}, {"HTTPS://casino.example", true}, {"ftp://x", false},
      {"file:///etc/passwd", false},     {"javascript:x", false},          {"http://", false},
      {"http:///x", false},              {"", false},                      {"http://a b", false},
      {"casino.example/x", false},
  };
  for (const Case& c : cases) EXPECT_EQ(IsWebUrl(c.url), c.ok) << c.url;
}

}  // namespace
