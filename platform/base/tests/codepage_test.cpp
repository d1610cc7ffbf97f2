#include "platform/base/CodePage.h"

#include <gtest/gtest.h>

#include "platform/base/String.h"

using namespace platform::base;

namespace {
// The current code page is process-wide; each case restores it.
struct CodePageGuard {
  explicit CodePageGuard(unsigned cp) { SetCodePage(cp); }
  ~CodePageGuard() { SetCodePage(kCodePageWestern); }
};
}  // namespace

TEST(CodePage, LanguageSelectsPage) {
  const struct { const char* lang; unsigned cp; } cases[] = {
      {"CHT", 950}, {"KOR", 949}, {"JAP", 932}, {"jap", 932}, {"ENG", 1252}, {"FRE", 1252}, {"", 1252}};
  for (auto& c : cases) EXPECT_EQ(CodePageForLanguage(c.lang), c.cp) << c.lang;
  EXPECT_FALSE(SetCodePage(12345));
  EXPECT_EQ(GetCodePage(), 1252u);
}

TEST(CodePage, LeadByteSteppingInDoubleBytePages) {
  // 932: 0x82 0xA0 is one character, 'A' one, 0xB1 (single-byte katakana) one.
  const std::string sjis = "\x82\xA0" "A" "\xB1" "\x83\x41";
  std::vector<std::size_t> starts;
  for (std::size_t i = 0; i < sjis.size(); i = NextChar(932, sjis, i)) starts.push_back(i);
  EXPECT_EQ(starts, (std::vector<std::size_t>{0, 2, 3, 4}));
  EXPECT_EQ(PrevChar(932, sjis, 4), 3u);
  EXPECT_EQ(PrevChar(932, sjis, 6), 4u);
  // In 1252 every byte is a character; in 949 and 950 0xB1 is a lead byte.
  EXPECT_EQ(NextChar(1252, sjis, 0), 1u);
  EXPECT_TRUE(IsLeadByte(949, 0xB1));
  EXPECT_TRUE(IsLeadByte(950, 0xA4));
  EXPECT_FALSE(IsLeadByte(932, 0xB1));
  EXPECT_FALSE(IsLeadByte(1252, 0x82));
  // A lead byte at the very end stands alone: stepping never passes the terminator.
  const std::string cut = "a\x82";
  EXPECT_EQ(NextChar(932, cut, 1), 2u);

  CodePageGuard guard(932);
  const auto* p = reinterpret_cast<const unsigned char*>(sjis.c_str());
  EXPECT_EQ(_mbsinc(p), p + 2);
  EXPECT_EQ(_mbsinc(p + 2), p + 3);
  EXPECT_EQ(_ismbblead(0x82), 1);
  EXPECT_EQ(_ismbblead(0xB1), 0);
}

TEST(CodePage, SearchMatchesOnlyAtCharacterBoundaries) {
  // 0x83 0x41 is one character whose trail byte is 'A'.
  const std::string text = "\x83\x41" "xA";
  EXPECT_EQ(FindText(932, text, "A"), 3u);
  EXPECT_EQ(FindText(1252, text, "A"), 1u);
  EXPECT_EQ(FindChar(932, text, 'A'), 3u);
  EXPECT_EQ(FindText(932, "\x83\x41", "A"), std::string::npos);
  // '\' (0x5C) as a trail byte is not a separator.
  const std::string path = "dir\\\x95\x5C.txt";
  EXPECT_EQ(FindLastChar(932, path, '\\'), 3u);

  CodePageGuard guard(932);
  CString s(text.c_str());
  EXPECT_EQ(s.Find('A'), 3);
  EXPECT_EQ(s.Find("A"), 3);
  EXPECT_EQ(CString(path.c_str()).ReverseFind('\\'), 3);
  const auto* hay = reinterpret_cast<const unsigned char*>(text.c_str());
  EXPECT_EQ(_mbsstr(hay, reinterpret_cast<const unsigned char*>("A")), hay + 3);
}

TEST(CodePage, CaseFoldingAndCompare) {
  // 1252 folds its accented letters; double-byte pages fold ASCII only and never a trail byte.
  EXPECT_EQ(FoldLower(1252, "\xC9T\xC9 \x8A\x9F"), "\xE9t\xE9 \x9A\xFF");
  EXPECT_EQ(FoldUpper(1252, "\xE9t\xE9 \xF7\xDF"), "\xC9T\xC9 \xF7\xDF");
  EXPECT_EQ(FoldLower(932, "AB\x82\x61\xC9"), "ab\x82\x61\xC9");
  EXPECT_EQ(CompareNoCase(1252, "Misc\xC9", "mISC\xE9"), 0);
  EXPECT_LT(CompareNoCase(1252, "abc", "ABD"), 0);
  EXPECT_GT(CompareNoCase(1252, "abcd", "ABC"), 0);
  // 0x82 0x61 and 0x82 0x41 are different characters, not two cases of one.
  EXPECT_NE(CompareNoCase(932, "\x82\x61", "\x82\x41"), 0);
  EXPECT_EQ(CompareNoCase(932, "X\x82\x61", "x\x82\x61"), 0);
  EXPECT_EQ(_stricmp("Roulette.OCX", "roulette.ocx"), 0);
  EXPECT_EQ(CString("Misc").CompareNoCase("MISC"), 0);
}

TEST(CodePage, ConversionForDrawing) {
  EXPECT_EQ(ToUtf8(1252, "caf\xE9 \x80"), "caf\xC3\xA9 \xE2\x82\xAC");
  EXPECT_EQ(FromUtf8(1252, "caf\xC3\xA9 \xE2\x82\xAC \xE4\xB8\x80"), "caf\xE9 \x80 ?");
  EXPECT_EQ(ToUtf8(932, "\x82\xA0"), "\xE3\x81\x82");        // HIRAGANA A
  EXPECT_EQ(FromUtf8(949, "\xEA\xB0\x80"), "\xB0\xA1");      // HANGUL GA
  EXPECT_EQ(ToUtf8(950, "\xA4\x40"), "\xE4\xB8\x80");        // CJK ONE
  // Undefined bytes become U+FFFD and conversion goes on.
  EXPECT_EQ(ToUtf8(1252, "a\x81z"), "a\xEF\xBF\xBDz");
  EXPECT_EQ(ToUtf8(932, "a\x82"), "a\xEF\xBF\xBD");
}
