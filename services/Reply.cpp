/*
 * Readies a query for a URL and takes typed values back out of the reply. ReadIntValue and
 * ReadTextValue both locate their value through FindValue and differ in how they end and convert
 * it; when the name is missing they return false and leave the output alone. BalanceInCents,
 * IsWebUrl and IsServerToken judge values that have already been read. Nothing is kept between
 * calls.
 */
#include "services/Reply.h"

#include <algorithm>
#include <climits>
#include <cstdio>

#include "platform/base/CodePage.h"
#include "platform/base/Numbers.h"

namespace tavrin {

namespace pb = platform::base;

// Seconds 1234 and sum 56 print as "1234_56" and come back as "65_4321".
std::string MakeRequestId(long seconds, int randomSum) {
  char buf[48];
  // The platform's long is 32 bits: the id carries what a 32-bit client would send.
  std::snprintf(buf, sizeof buf, "%ld_%i", static_cast<long>(static_cast<std::int32_t>(seconds)), randomSum);
  std::string id = buf;
  std::reverse(id.begin(), id.end());
  return id;
}

void Substitute(std::string& text, const unsigned char* table) {
  std::size_t nul = text.find('\0');
  if (nul != std::string::npos) text.resize(nul);
  // The table needs 256 entries; the unsigned cast keeps bytes from 0x80 up from becoming negative
  // indexes.
  for (char& c : text) c = static_cast<char>(table[static_cast<unsigned char>(c)]);
}

// "%" is itself escaped, to "%25", so a second pass over the same text would change it again.
void Escape(std::string& text) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string out;
  // Three bytes for each input byte is the worst case, so the appends need no further allocation.
  out.reserve(text.size() * 3);
  for (unsigned char b : text) {
    bool keep = (b >= '0' && b <= '9') || (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z');
    if (keep) {
      out += static_cast<char>(b);
    } else {
      out += '%';
      out += kHex[b >> 4];
      out += kHex[b & 15];
    }
  }
  text.swap(out);
}

namespace {

bool IsNameChar(unsigned char c) {
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '.';
}

// A pair begins at the start of the text or right behind a "|" that is a whole character.
bool BeginsPair(std::string_view text, std::size_t at, unsigned codePage) {
  if (at == 0) return true;
  if (text[at - 1] != '|') return false;
  // In a double-byte page the byte of "|" can be the second half of a character; it separates
  // pairs only if stepping back one character lands on it.
  if (!pb::IsDoubleByteCodePage(codePage)) return true;
  return pb::PrevChar(codePage, text, at) == at - 1;
}

}  // namespace

std::size_t FindValue(std::string_view text, std::string_view name, unsigned codePage) {
  if (name.empty()) return std::string_view::npos;
  const bool single = !pb::IsDoubleByteCodePage(codePage);  // every byte a character
  std::size_t from = 0;
  while (from <= text.size()) {
    std::size_t hit = single ? text.find(name, from) : pb::FindText(codePage, text, name, from);
    if (hit == std::string_view::npos) return hit;
    std::size_t after = hit + name.size();
    // In "xid=1|id=2" the name "id" first hits at 1, behind an "x", and is passed over; the hit at
    // 6 begins a pair, and the result is 9.
    if (BeginsPair(text, hit, codePage) && after < text.size() && text[after] == '=') {
      // The name is walked again by its allowed characters, so one with any other character, such
      // as "a_b", ends as not found.
      std::size_t p = hit;
      while (p < text.size() && IsNameChar(static_cast<unsigned char>(text[p]))) ++p;
      if (p < text.size() && text[p] == '=') return p + 1;
      return std::string_view::npos;
    }
    // Steps one character, not the name's length, so overlapping hits are tried too.
    from = single ? hit + 1 : pb::NextChar(codePage, text, hit);
  }
  return std::string_view::npos;
}

bool ReadIntValue(std::string_view text, std::string_view name, int* out, unsigned codePage) {
  std::size_t start = FindValue(text, name, codePage);
  if (start == std::string_view::npos) return false;
  std::size_t end = start;
  while (end < text.size() && ((text[end] >= '0' && text[end] <= '9') || text[end] == '-')) ++end;
  // "12a" and "1.5" are refused whole, not cut short; an empty value passes as found.
  if (end < text.size() && text[end] != '|') return false;
  // The C conversion, saturating where the C run-time's would overflow.
  if (out) *out = pb::ReadInt(text.substr(start, end - start));
  return true;
}

bool ReadTextValue(std::string_view text, std::string_view name, std::string* out, unsigned codePage) {
  std::size_t start = FindValue(text, name, codePage);
  if (start == std::string_view::npos) return false;
  if (!out) return true;
  std::size_t end = pb::IsDoubleByteCodePage(codePage) ? pb::FindChar(codePage, text, '|', start) : text.find('|', start);
  if (end == std::string_view::npos) end = text.size();
  std::string value;
  value.reserve(end - start);
  for (std::size_t i = start; i < end; ++i) {
    if (text[i] == '\n') value += '\r';
    value += text[i];
  }
  // The value is built aside, so text may even view the string that out points to.
  out->swap(value);
  return true;
}

bool BalanceInCents(int dollars, int cents, int* out) {
  if (cents < -99 || cents > 99) return false;
  // Summed in 64 bits so the range test sees the true total: 5 and -20 give 480, and 21474836 and
  // 47 just fit a 32-bit int.
  const long long total = 100LL * dollars + cents;
  if (total < INT_MIN || total > INT_MAX) return false;
  if (out) *out = int(total);
  return true;
}

bool IsWebUrl(std::string_view url) {
  auto starts = [&](std::string_view scheme) {
    // At least one character must follow the scheme, which also keeps the read of
    // url[scheme.size()] in range.
    if (url.size() <= scheme.size()) return false;
    for (std::size_t i = 0; i < scheme.size(); ++i) {
      char c = url[i];
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
      if (c != scheme[i]) return false;
    }
    char h = url[scheme.size()];
    return h != '/' && h != '?' && h != '#';
  };
  // Spaces and control characters are refused anywhere in the URL, so no line break gets through.
  for (char c : url)
    if (static_cast<unsigned char>(c) <= ' ' || c == 0x7F) return false;
  return starts("http://") || starts("https://");
}

bool IsServerToken(std::string_view value) {
  if (value.empty() || value.size() > kMaxServerToken) return false;
  for (char c : value) {
    bool ok = (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '-' || c == '.';
    if (!ok) return false;
  }
  return true;
}

}  // namespace tavrin
