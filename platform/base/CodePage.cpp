/*
 * Keeps the process's current code page and does text work on whichever page is passed in.
 * Searches, folds and comparisons step by CharLength from the start of the text, because a trail
 * byte can have the value of a lead byte or of an ASCII character. Conversion uses a table for
 * 1252 and iconv for the double-byte pages. The run-time names at the end wrap these functions,
 * mostly on the current page.
 */
#include "platform/base/CodePage.h"

#include <iconv.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <memory>

namespace platform::base {
namespace {

// Relaxed order is enough since the number stands alone and guards no other data. A caller that
// needs one page for a whole operation reads it once and passes it on.
std::atomic<unsigned> g_codePage{kCodePageWestern};

// 1252's bytes 0x80..0x9F; 0 where the page leaves the byte undefined.
constexpr char16_t kWestern80[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// Doubles as the list of double-byte pages: null means no iconv name, and both
// IsDoubleByteCodePage and the converters branch on that.
const char* IconvName(unsigned cp) {
  switch (cp) {
    case kCodePageJapanese: return "CP932";
    case kCodePageSimplifiedChinese: return "CP936";
    case kCodePageKorean: return "CP949";
    case kCodePageTraditionalChinese: return "CP950";
  }
  return nullptr;
}

// The lead byte's high bits tell the sequence length and each later byte carries six bits. U+20AC
// takes the three-byte branch and becomes E2 82 AC.
void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += char(c);
  } else if (c < 0x800) {
    out += char(0xC0 | (c >> 6));
    out += char(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += char(0xE0 | (c >> 12));
    out += char(0x80 | ((c >> 6) & 0x3F));
    out += char(0x80 | (c & 0x3F));
  } else {
    out += char(0xF0 | (c >> 18));
    out += char(0x80 | ((c >> 12) & 0x3F));
    out += char(0x80 | ((c >> 6) & 0x3F));
    out += char(0x80 | (c & 0x3F));
  }
}

// Decodes one UTF-8 sequence at i; malformed bytes decode as U+FFFD one at a time.
char32_t DecodeUtf8(std::string_view s, std::size_t& i) {
  unsigned char b = s[i];
  // The lead byte's top bits give the number of bytes that follow; -1 marks a stray continuation
  // byte or an impossible lead.
  int extra = b < 0x80 ? 0 : (b >> 5) == 6 ? 1 : (b >> 4) == 14 ? 2 : (b >> 3) == 30 ? 3 : -1;
  // ASCII, bad leads and sequences cut off by the end all advance one byte, so the caller's loop
  // makes progress and the reads below stay inside the text.
  if (extra <= 0 || i + extra >= s.size()) {
    ++i;
    return extra == 0 ? b : 0xFFFD;
  }
  // The mask keeps the lead's payload bits: 0x1F, 0x0F or 0x07 for one, two or three following
  // bytes. E2 82 AC starts with 2, grows to 0x82 and ends as 0x20AC.
  char32_t c = b & (0x3F >> extra);
  for (int k = 1; k <= extra; ++k) {
    unsigned char t = s[i + k];
    if ((t & 0xC0) != 0x80) {
      // Only the lead is given up, so the byte that broke the sequence is decoded again as a
      // possible start.
      ++i;
      return 0xFFFD;
    }
    c = (c << 6) | (t & 0x3F);
  }
  i += extra + 1;
  return c;
}

struct IconvCloser {
  void operator()(void* cd) const { iconv_close(static_cast<iconv_t>(cd)); }
};

// Runs iconv over in; on a byte it cannot convert, appends bad and skips `skip(pos)` bytes.
template <class Skip>
std::string Convert(const char* to, const char* from, std::string_view in, std::string_view bad, Skip skip) {
  std::string out;
  iconv_t cd = iconv_open(to, from);
  if (cd == reinterpret_cast<iconv_t>(-1)) {
    // Without a converter each character still yields one replacement, which keeps the promise
    // that conversion never fails.
    for (std::size_t i = 0; i < in.size(); i += skip(i)) out += bad;
    return out;
  }
  std::unique_ptr<void, IconvCloser> guard(cd);
  std::size_t pos = 0;
  char buffer[512];
  while (pos < in.size()) {
    char* src = const_cast<char*>(in.data() + pos);
    std::size_t srcLeft = in.size() - pos;
    char* dst = buffer;
    std::size_t dstLeft = sizeof buffer;
    std::size_t r = iconv(cd, &src, &srcLeft, &dst, &dstLeft);
    // Saved at once, because the append below may allocate and change errno.
    int err = errno;
    out.append(buffer, dst - buffer);
    // Resumes where iconv stopped. A full buffer (E2BIG) therefore only means another round, with
    // nothing lost.
    pos = src - in.data();
    if (r == std::size_t(-1) && err != E2BIG) {
      out += bad;
      // skip must return at least 1 or the loop would not end; both callers do so for a position
      // inside the text.
      pos += skip(pos);
      // Puts the converter back in its initial state before it goes on after the bad bytes.
      iconv(cd, nullptr, nullptr, nullptr, nullptr);
    }
  }
  return out;
}

}  // namespace

unsigned CodePageForLanguage(std::string_view language) {
  std::string up = FoldUpper(kCodePageWestern, language);
  if (up == "CHT") return kCodePageTraditionalChinese;
  if (up == "KOR") return kCodePageKorean;
  if (up == "JAP") return kCodePageJapanese;
  return kCodePageWestern;
}

bool IsDoubleByteCodePage(unsigned cp) { return IconvName(cp) != nullptr; }

bool SetCodePage(unsigned cp) {
  if (cp != kCodePageWestern && !IsDoubleByteCodePage(cp)) return false;
  g_codePage.store(cp, std::memory_order_relaxed);
  return true;
}

unsigned GetCodePage() { return g_codePage.load(std::memory_order_relaxed); }

bool IsLeadByte(unsigned cp, unsigned char c) {
  switch (cp) {
    // The gap from A0 to DF holds the single-byte katakana of this page.
    case kCodePageJapanese: return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC);
    case kCodePageSimplifiedChinese:
    case kCodePageKorean:
    case kCodePageTraditionalChinese: return c >= 0x81 && c <= 0xFE;
  }
  return false;
}

std::size_t CharLength(unsigned cp, std::string_view text, std::size_t at) {
  if (at >= text.size()) return 0;
  // A lead byte with nothing or a zero after it counts as a lone byte, so a truncated character
  // cannot swallow the terminator.
  if (IsLeadByte(cp, static_cast<unsigned char>(text[at])) && at + 1 < text.size() && text[at + 1] != '\0')
    return 2;
  return 1;
}

std::size_t NextChar(unsigned cp, std::string_view text, std::size_t at) {
  if (at >= text.size()) return text.size();
  return at + CharLength(cp, text, at);
}

std::size_t PrevChar(unsigned cp, std::string_view text, std::size_t at) {
  if (at == 0) return 0;
  if (at > text.size()) at = text.size();
  std::size_t i = 0, prev = 0;
  // An offset inside a character gives that character's start: for 82 A0 41 in page 932, offsets 1
  // and 2 both give 0, and 3 gives 2.
  while (i < at) {
    prev = i;
    i = NextChar(cp, text, i);
  }
  return prev;
}

std::size_t FindText(unsigned cp, std::string_view hay, std::string_view needle, std::size_t from) {
  std::size_t i = 0;
  while (i < from && i < hay.size()) i = NextChar(cp, hay, i);
  // The loop above rounds a from inside a character up to the next boundary. An empty needle
  // matches right there.
  for (; i + needle.size() <= hay.size(); i = NextChar(cp, hay, i)) {
    if (hay.compare(i, needle.size(), needle) == 0) return i;
    if (i == hay.size()) break;
  }
  return std::string_view::npos;
}

std::size_t FindChar(unsigned cp, std::string_view hay, char c, std::size_t from) {
  std::size_t i = 0;
  while (i < from && i < hay.size()) i = NextChar(cp, hay, i);
  // In page 932 the bytes 83 5C are one character, so a search for a backslash steps over that 5C.
  // The length test also rejects a c that equals a lead byte.
  for (; i < hay.size(); i = NextChar(cp, hay, i))
    if (hay[i] == c && CharLength(cp, hay, i) == 1) return i;
  return std::string_view::npos;
}

std::size_t FindLastChar(unsigned cp, std::string_view hay, char c) {
  std::size_t found = std::string_view::npos;
  // Walks forward and keeps the latest hit, since a backward scan could not tell a trail byte from
  // a character.
  for (std::size_t i = 0; i < hay.size(); i = NextChar(cp, hay, i))
    if (hay[i] == c && CharLength(cp, hay, i) == 1) found = i;
  return found;
}

unsigned char LowerByte(unsigned cp, unsigned char c) {
  if (c >= 'A' && c <= 'Z') return c + 32;
  if (cp != kCodePageWestern || c < 0x80) return c;
  // Capitals lie 0x20 below their small letters, as C9 and E9 do. D7 is the multiplication sign
  // and has no case; the pairs outside this block follow in the switch.
  if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return c + 0x20;
  switch (c) {
    case 0x8A: return 0x9A;
    case 0x8C: return 0x9C;
    case 0x8E: return 0x9E;
    case 0x9F: return 0xFF;
  }
  return c;
}

unsigned char UpperByte(unsigned cp, unsigned char c) {
  if (c >= 'a' && c <= 'z') return c - 32;
  if (cp != kCodePageWestern || c < 0x80) return c;
  // Stops at FE because the capital of FF is 9F, not DF. F7 is the division sign, and DF, the
  // sharp s, has no capital in this page.
  if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return c - 0x20;
  switch (c) {
    case 0x9A: return 0x8A;
    case 0x9C: return 0x8C;
    case 0x9E: return 0x8E;
    case 0xFF: return 0x9F;
  }
  return c;
}

namespace {
template <class F>
std::string FoldWith(unsigned cp, std::string_view text, F fold) {
  std::string out(text);
  for (std::size_t i = 0; i < out.size();) {
    std::size_t n = CharLength(cp, out, i);
    // Double-byte characters are copied whole, so the length of the text never changes.
    if (n == 1) out[i] = char(fold(cp, static_cast<unsigned char>(out[i])));
    i += n;
  }
  return out;
}
}  // namespace

std::string FoldLower(unsigned cp, std::string_view text) { return FoldWith(cp, text, LowerByte); }
std::string FoldUpper(unsigned cp, std::string_view text) { return FoldWith(cp, text, UpperByte); }

int CompareNoCase(unsigned cp, std::string_view a, std::string_view b) {
  std::size_t i = 0, j = 0;
  while (i < a.size() && j < b.size()) {
    std::size_t na = CharLength(cp, a, i), nb = CharLength(cp, b, j);
    unsigned ca = static_cast<unsigned char>(a[i]), cb = static_cast<unsigned char>(b[j]);
    if (na == 1) ca = LowerByte(cp, ca);
    if (nb == 1) cb = LowerByte(cp, cb);
    if (na == 2) ca = (ca << 8) | static_cast<unsigned char>(a[i + 1]);
    if (nb == 2) cb = (cb << 8) | static_cast<unsigned char>(b[j + 1]);
    // Trail bytes are never zero here, so characters of different length cannot compare equal and
    // both sides advance by the same amount. 82 A0 against 'A' compares 0x82A0 with 0x6100.
    if (na == 2 && nb == 1) cb <<= 8;  // a double-byte character sorts after its lead alone
    if (nb == 2 && na == 1) ca <<= 8;
    if (ca != cb) return ca < cb ? -1 : 1;
    i += na;
    j += nb;
  }
  // All shared characters were equal, so the longer text sorts last.
  if (i < a.size()) return 1;
  if (j < b.size()) return -1;
  return 0;
}

std::string ToUtf8(unsigned cp, std::string_view text) {
  if (const char* name = IconvName(cp))
    return Convert("UTF-8", name, text, "\xEF\xBF\xBD", [&](std::size_t at) { return CharLength(cp, text, at); });
  std::string out;
  out.reserve(text.size());
  for (unsigned char c : text) {
    char32_t u = c;
    // Outside 80 to 9F a 1252 byte equals its code point. Byte 80 becomes U+20AC, and the
    // undefined 81 becomes U+FFFD.
    if (c >= 0x80 && c < 0xA0) u = kWestern80[c - 0x80] ? kWestern80[c - 0x80] : 0xFFFD;
    AppendUtf8(out, u);
  }
  return out;
}

std::string FromUtf8(unsigned cp, std::string_view utf8) {
  if (const char* name = IconvName(cp))
    return Convert(name, "UTF-8", utf8, "?", [&](std::size_t at) {
      // Measures the whole sequence, so a three-byte character missing from the page gives one '?'
      // and not three.
      std::size_t i = at;
      DecodeUtf8(utf8, i);
      return i - at;
    });
  std::string out;
  out.reserve(utf8.size());
  for (std::size_t i = 0; i < utf8.size();) {
    char32_t c = DecodeUtf8(utf8, i);
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) {
      out += char(c);
      continue;
    }
    char b = '?';
    // c is at least 0x80 here, so the zeros that mark undefined bytes never match. U+20AC is found
    // at k = 0 and becomes byte 80.
    for (int k = 0; k < 32; ++k)
      if (kWestern80[k] == c) b = char(0x80 + k);
    out += b;
  }
  return out;
}

}  // namespace platform::base

using namespace platform::base;

namespace {
// A null pointer reads as empty text for the functions that go through here.
std::string_view View(const unsigned char* p) {
  return p ? std::string_view(reinterpret_cast<const char*>(p)) : std::string_view();
}
}  // namespace

int _ismbblead(unsigned int c) { return c <= 0xFF && IsLeadByte(static_cast<unsigned char>(c)) ? 1 : 0; }

// Needs a real pointer, and a caller must stop at the terminator, since a step from it leaves the
// string.
unsigned char* _mbsinc(const unsigned char* p) {
  const unsigned cp = GetCodePage();
  if (IsLeadByte(cp, *p) && p[1] != 0) return const_cast<unsigned char*>(p + 2);
  return const_cast<unsigned char*>(p + 1);
}

unsigned char* _mbsstr(const unsigned char* hay, const unsigned char* needle) {
  std::size_t at = FindText(GetCodePage(), View(hay), View(needle));
  return at == std::string_view::npos ? nullptr : const_cast<unsigned char*>(hay + at);
}

int _mbsicmp(const unsigned char* a, const unsigned char* b) { return CompareNoCase(View(a), View(b)); }

int _mbscmp(const unsigned char* a, const unsigned char* b) {
  // Plain byte order without folding or code page. Unlike _mbsicmp it needs two real strings.
  int r = std::strcmp(reinterpret_cast<const char*>(a), reinterpret_cast<const char*>(b));
  return r < 0 ? -1 : r > 0 ? 1 : 0;
}

// Page 0 matches no known page, so there are no lead bytes and bytes from 80 up compare as they
// are. Null counts as empty.
int _stricmp(const char* a, const char* b) {
  // The C locale: ASCII letters only.
  return CompareNoCase(0, a ? std::string_view(a) : std::string_view(),
                       b ? std::string_view(b) : std::string_view());
}
