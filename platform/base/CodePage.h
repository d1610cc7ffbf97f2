#pragma once
// Text in the process's multibyte code page. Single-byte (1252) unless a language
// selects a double-byte page; then lead bytes start two-byte characters and every
// search, step and compare must keep to character boundaries.
#include <string>
#include <string_view>

#include "platform/Export.h"

namespace platform::base {

enum : unsigned {
  kCodePageWestern = 1252,
  kCodePageJapanese = 932,
  kCodePageSimplifiedChinese = 936,
  kCodePageKorean = 949,
  kCodePageTraditionalChinese = 950,
};

// The code page a three-letter language code selects: "CHT" 950, "KOR" 949,
// "JAP" 932 (case-insensitive); anything else 1252.
PLATFORM_API unsigned CodePageForLanguage(std::string_view language);

// The current code page of the process (1252 at start). Unknown pages are refused.
PLATFORM_API bool SetCodePage(unsigned codePage);
PLATFORM_API unsigned GetCodePage();
PLATFORM_API bool IsDoubleByteCodePage(unsigned codePage);

PLATFORM_API bool IsLeadByte(unsigned codePage, unsigned char c);
inline bool IsLeadByte(unsigned char c) { return IsLeadByte(GetCodePage(), c); }

// Length in bytes of the character at p (1 or 2; a lead byte before the end
// counts as 1, so stepping never runs past the terminator).
PLATFORM_API std::size_t CharLength(unsigned codePage, std::string_view text, std::size_t at);
// Offset of the next character after the one at `at`.
PLATFORM_API std::size_t NextChar(unsigned codePage, std::string_view text, std::size_t at);
// Offset of the character before `at` (walks from the start: trail bytes look like leads).
PLATFORM_API std::size_t PrevChar(unsigned codePage, std::string_view text, std::size_t at);

// First match of needle at a character boundary at or after `from`; npos if none.
PLATFORM_API std::size_t FindText(unsigned codePage, std::string_view hay, std::string_view needle,
                                  std::size_t from = 0);
// First occurrence of a single-byte character at a character boundary; npos if none.
PLATFORM_API std::size_t FindChar(unsigned codePage, std::string_view hay, char c, std::size_t from = 0);
// Last occurrence of a single-byte character at a character boundary; npos if none.
PLATFORM_API std::size_t FindLastChar(unsigned codePage, std::string_view hay, char c);

// Case folding: ASCII letters everywhere; bytes 128 and up as the page defines them
// (1252: the accented letters); trail bytes of double-byte characters are never folded.
PLATFORM_API unsigned char LowerByte(unsigned codePage, unsigned char c);
PLATFORM_API unsigned char UpperByte(unsigned codePage, unsigned char c);
PLATFORM_API std::string FoldLower(unsigned codePage, std::string_view text);
PLATFORM_API std::string FoldUpper(unsigned codePage, std::string_view text);
inline std::string FoldLower(std::string_view text) { return FoldLower(GetCodePage(), text); }
inline std::string FoldUpper(std::string_view text) { return FoldUpper(GetCodePage(), text); }

// <0, 0, >0 like strcmp, comparing the lower-case folds character by character.
PLATFORM_API int CompareNoCase(unsigned codePage, std::string_view a, std::string_view b);
inline int CompareNoCase(std::string_view a, std::string_view b) {
  return CompareNoCase(GetCodePage(), a, b);
}

// Conversion for drawing and for readable sources. Bytes that do not convert
// become U+FFFD (to UTF-8) or '?' (from UTF-8); never fails.
PLATFORM_API std::string ToUtf8(unsigned codePage, std::string_view text);
PLATFORM_API std::string FromUtf8(unsigned codePage, std::string_view utf8);
inline std::string ToUtf8(std::string_view text) { return ToUtf8(GetCodePage(), text); }
inline std::string FromUtf8(std::string_view utf8) { return FromUtf8(GetCodePage(), utf8); }

}  // namespace platform::base

// The C run-time's multibyte names, on the current code page.
PLATFORM_API int _ismbblead(unsigned int c);
PLATFORM_API unsigned char* _mbsinc(const unsigned char* p);
PLATFORM_API unsigned char* _mbsstr(const unsigned char* hay, const unsigned char* needle);
PLATFORM_API int _mbsicmp(const unsigned char* a, const unsigned char* b);
PLATFORM_API int _mbscmp(const unsigned char* a, const unsigned char* b);
PLATFORM_API int _stricmp(const char* a, const char* b);
