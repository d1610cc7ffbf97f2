/*
 * Carries out CString's searching, cutting and editing on a std::string of code page bytes. Caller
 * positions are plain ints, so they are clamped or rejected before they reach std::string, whose
 * own range checks would throw. Where a trail byte could be mistaken for an ordinary character,
 * the loops step by whole characters with the code page helpers. Pieces are returned as new
 * strings, while editing methods change s_. LoadString depends on a process-wide loader that has
 * to be installed first.
 */
#include "platform/base/String.h"

#include <atomic>
#include <cstring>

#include "platform/base/CodePage.h"

namespace platform::base {
namespace {
std::atomic<StringLoader> g_loader{nullptr};
}
// Release pairs with the acquire in LoadString: a thread that sees the loader also sees everything
// written before it was installed.
void SetStringLoader(StringLoader loader) { g_loader.store(loader, std::memory_order_release); }
}  // namespace platform::base

using namespace platform::base;

namespace {
constexpr auto npos = std::string::npos;

int Clamp(int v, int lo, int hi) { return v < lo ? lo : v > hi ? hi : v; }
int Pos(std::size_t p) { return p == npos ? -1 : int(p); }
// strchr also finds the terminator, so NUL is excluded explicitly. A null set contains nothing,
// which makes SpanExcluding return the whole text.
bool InSet(const char* set, char c) { return set && c != '\0' && std::strchr(set, c) != nullptr; }
}  // namespace

int CString::Compare(const char* s) const {
  int r = s_.compare(s ? s : "");
  // Reduces the result to -1, 0 or 1, because std::string promises only the sign.
  return r < 0 ? -1 : r > 0 ? 1 : 0;
}

int CString::CompareNoCase(const char* s) const { return platform::base::CompareNoCase(s_, s ? s : ""); }

CString CString::Left(int count) const { return CString(s_.substr(0, std::size_t(Clamp(count, 0, GetLength())))); }

CString CString::Right(int count) const {
  int n = Clamp(count, 0, GetLength());
  return CString(s_.substr(s_.size() - std::size_t(n)));
}

// The full length is more than can remain after first, and the two-argument form cuts it down.
CString CString::Mid(int first) const { return Mid(first, GetLength()); }

CString CString::Mid(int first, int count) const {
  // first is clamped before count because the limit for count depends on it: Mid(4, 10) on
  // "abcdef" becomes 4 and 2 and gives "ef".
  first = Clamp(first, 0, GetLength());
  count = Clamp(count, 0, GetLength() - first);
  return CString(s_.substr(std::size_t(first), std::size_t(count)));
}

CString CString::SpanIncluding(const char* set) const {
  std::size_t n = 0;
  while (n < s_.size() && InSet(set, s_[n])) ++n;
  return CString(s_.substr(0, n));
}

CString CString::SpanExcluding(const char* set) const {
  std::size_t n = 0;
  while (n < s_.size() && !InSet(set, s_[n])) ++n;
  return CString(s_.substr(0, n));
}

int CString::Find(char c, int start) const {
  if (start < 0 || start >= GetLength()) return -1;
  return Pos(FindChar(GetCodePage(), s_, c, std::size_t(start)));
}

int CString::Find(const char* sub, int start) const {
  // Unlike the single-character search, a start equal to the length is accepted here.
  if (!sub || start < 0 || start > GetLength()) return -1;
  return Pos(FindText(GetCodePage(), s_, sub, std::size_t(start)));
}

int CString::ReverseFind(char c) const { return Pos(FindLastChar(GetCodePage(), s_, c)); }

int CString::FindOneOf(const char* set) const {
  const unsigned cp = GetCodePage();
  for (std::size_t i = 0; i < s_.size(); i = NextChar(cp, s_, i))
    if (CharLength(cp, s_, i) == 1 && InSet(set, s_[i])) return int(i);
  return -1;
}

int CString::Replace(char from, char to) {
  int n = 0;
  const unsigned cp = GetCodePage();
  for (std::size_t i = 0; i < s_.size(); i = NextChar(cp, s_, i))
    if (s_[i] == from && CharLength(cp, s_, i) == 1) {
      s_[i] = to;
      ++n;
    }
  return n;
}

int CString::Replace(const char* from, const char* to) {
  // An empty search text would match without advancing i, and the loop below would not end.
  if (!from || !*from) return 0;
  const std::string_view f(from), t(to ? to : "");
  const unsigned cp = GetCodePage();
  std::string out;
  int n = 0;
  std::size_t i = 0;
  // The search goes on behind the match in the old text, so inserted text is not searched again:
  // replacing "a" by "aa" in "aba" gives "aabaa" and returns 2.
  for (std::size_t at; (at = FindText(cp, s_, f, i)) != npos; i = at + f.size()) {
    out.append(s_, i, at - i);
    out.append(t);
    ++n;
  }
  if (n == 0) return 0;
  out.append(s_, i, npos);
  s_ = std::move(out);
  return n;
}

int CString::Remove(char c) {
  const unsigned cp = GetCodePage();
  std::string out;
  int n = 0;
  for (std::size_t i = 0; i < s_.size();) {
    std::size_t len = CharLength(cp, s_, i);
    if (len == 1 && s_[i] == c) ++n;
    else out.append(s_, i, len);
    i += len;
  }
  s_ = std::move(out);
  return n;
}

int CString::Insert(int index, char c) {
  // An index below 0 inserts at the front and one past the end appends.
  s_.insert(std::size_t(Clamp(index, 0, GetLength())), 1, c);
  return GetLength();
}

int CString::Insert(int index, const char* s) {
  if (s) s_.insert(std::size_t(Clamp(index, 0, GetLength())), s);
  return GetLength();
}

int CString::Delete(int index, int count) {
  index = Clamp(index, 0, GetLength());
  // An index at or past the end leaves nothing to count, so the text stays as it is.
  if (count > 0) s_.erase(std::size_t(index), std::size_t(Clamp(count, 0, GetLength() - index)));
  return GetLength();
}

void CString::MakeUpper() { s_ = FoldUpper(s_); }
void CString::MakeLower() { s_ = FoldLower(s_); }

void CString::MakeReverse() {
  const unsigned cp = GetCodePage();
  std::string out;
  out.reserve(s_.size());
  for (std::size_t i = 0; i < s_.size();) {
    std::size_t len = CharLength(cp, s_, i);
    // Each character goes in front of those before it with its bytes in their own order.
    out.insert(0, s_, i, len);
    i += len;
  }
  s_ = std::move(out);
}

namespace {
bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }
}  // namespace

void CString::TrimLeft() {
  // No code page test is needed from the front: each byte passed is a complete blank, so the next
  // one starts a character.
  std::size_t n = 0;
  while (n < s_.size() && IsSpace(s_[n])) ++n;
  s_.erase(0, n);
}

// Trailing bytes are trimmed only while they are whole single-byte characters.
void CString::TrimRight() {
  const unsigned cp = GetCodePage();
  while (!s_.empty()) {
    std::size_t last = PrevChar(cp, s_, s_.size());
    if (CharLength(cp, s_, last) != 1 || !IsSpace(s_[last])) break;
    s_.erase(last);
  }
}

void CString::TrimLeft(char c) {
  std::size_t n = 0;
  while (n < s_.size() && s_[n] == c) ++n;
  s_.erase(0, n);
}

void CString::TrimRight(char c) {
  // A NUL makes this an empty set, so nothing is trimmed.
  char set[2] = {c, 0};
  TrimRight(set);
}

void CString::TrimLeft(const char* set) {
  std::size_t n = 0;
  while (n < s_.size() && InSet(set, s_[n])) ++n;
  s_.erase(0, n);
}

void CString::TrimRight(const char* set) {
  const unsigned cp = GetCodePage();
  while (!s_.empty()) {
    std::size_t last = PrevChar(cp, s_, s_.size());
    if (CharLength(cp, s_, last) != 1 || !InSet(set, s_[last])) break;
    s_.erase(last);
  }
}

char* CString::GetBuffer(int minLength) {
  // Only grows the text, padding it with NULs. Until ReleaseBuffer is called GetLength counts the
  // padding, so "abc" after GetBuffer(10) reports 10.
  if (minLength > GetLength()) s_.resize(std::size_t(minLength), '\0');
  return s_.data();
}

char* CString::GetBufferSetLength(int length) {
  // Also shortens: text beyond length is lost.
  s_.resize(std::size_t(length > 0 ? length : 0), '\0');
  return s_.data();
}

void CString::ReleaseBuffer(int newLength) {
  if (newLength < 0) newLength = int(std::strlen(s_.c_str()));
  // Cannot extend the text: a newLength beyond the buffer is cut to its size.
  s_.resize(std::size_t(Clamp(newLength, 0, GetLength())));
}

BOOL CString::LoadString(UINT id) {
  StringLoader loader = g_loader.load(std::memory_order_acquire);
  std::string text;
  // The loader fills a local string, so a failed load leaves the present text untouched.
  if (!loader || !loader(id, text)) return FALSE;
  s_ = std::move(text);
  return TRUE;
}
