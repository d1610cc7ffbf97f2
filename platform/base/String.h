#pragma once
// The class library's string: bytes in the current multibyte code page. Searches and
// case rules keep to character boundaries; Format goes through the checked formatter,
// so a language pack's format text that does not fit its arguments is refused.
#include <string>
#include <string_view>

#include "platform/Export.h"
#include "platform/base/Format.h"
#include "platform/base/Types.h"

class PLATFORM_API CString {
 public:
  CString() = default;
  CString(const char* s) : s_(s ? s : "") {}
  CString(const unsigned char* s) : CString(reinterpret_cast<const char*>(s)) {}
  CString(const char* s, int length) : s_(s ? std::string(s, length > 0 ? std::size_t(length) : 0) : std::string()) {}
  CString(char c, int repeat = 1) : s_(repeat > 0 ? std::size_t(repeat) : 0, c) {}
  CString(std::string s) : s_(std::move(s)) {}
  CString(std::string_view s) : s_(s) {}

  // Access
  int GetLength() const { return int(s_.size()); }
  bool IsEmpty() const { return s_.empty(); }
  void Empty() { s_.clear(); }
  char GetAt(int i) const { return s_.at(std::size_t(i)); }
  void SetAt(int i, char c) { s_.at(std::size_t(i)) = c; }
  char operator[](int i) const { return GetAt(i); }
  operator const char*() const { return s_.c_str(); }
  const char* c_str() const { return s_.c_str(); }
  const std::string& str() const { return s_; }
  std::string_view view() const { return s_; }

  // Assignment and joining
  CString& operator=(const char* s) {
    s_ = s ? s : "";
    return *this;
  }
  CString& operator=(char c) {
    s_.assign(1, c);
    return *this;
  }
  CString& operator+=(const CString& o) {
    s_ += o.s_;
    return *this;
  }
  CString& operator+=(const char* s) {
    if (s) s_ += s;
    return *this;
  }
  CString& operator+=(char c) {
    s_ += c;
    return *this;
  }
  friend CString operator+(const CString& a, const CString& b) { return CString(a.s_ + b.s_); }
  friend CString operator+(const CString& a, const char* b) { return CString(a.s_ + (b ? b : "")); }
  friend CString operator+(const char* a, const CString& b) { return CString((a ? a : "") + b.s_); }
  friend CString operator+(const CString& a, char b) { return CString(a.s_ + b); }
  friend CString operator+(char a, const CString& b) { return CString(std::string(1, a) + b.s_); }

  // Comparison (byte order; CompareNoCase folds by the code page)
  int Compare(const char* s) const;
  int CompareNoCase(const char* s) const;
  friend bool operator==(const CString& a, const CString& b) { return a.s_ == b.s_; }
  friend bool operator==(const CString& a, const char* b) { return a.s_ == (b ? b : ""); }
  friend bool operator==(const char* a, const CString& b) { return b == a; }
  friend bool operator!=(const CString& a, const CString& b) { return !(a == b); }
  friend bool operator!=(const CString& a, const char* b) { return !(a == b); }
  friend bool operator!=(const char* a, const CString& b) { return !(b == a); }
  friend bool operator<(const CString& a, const CString& b) { return a.s_ < b.s_; }

  // Pieces (counts and positions are clamped, as the class library does)
  CString Left(int count) const;
  CString Right(int count) const;
  CString Mid(int first) const;
  CString Mid(int first, int count) const;
  CString SpanIncluding(const char* set) const;
  CString SpanExcluding(const char* set) const;

  // Searching: -1 when absent; matches only at character boundaries
  int Find(char c, int start = 0) const;
  int Find(const char* sub, int start = 0) const;
  int ReverseFind(char c) const;
  int FindOneOf(const char* set) const;

  // Editing; each returns what the class library returns
  int Replace(char from, char to);
  int Replace(const char* from, const char* to);
  int Remove(char c);
  int Insert(int index, char c);
  int Insert(int index, const char* s);
  int Delete(int index, int count = 1);
  void MakeUpper();
  void MakeLower();
  void MakeReverse();  // by characters, so double-byte characters stay whole
  void TrimLeft();
  void TrimRight();
  void TrimLeft(char c);
  void TrimRight(char c);
  void TrimLeft(const char* set);
  void TrimRight(const char* set);
  void Trim() {
    TrimRight();
    TrimLeft();
  }

  // Writable buffer of at least minLength bytes (plus the terminator); ReleaseBuffer
  // takes the length up to the first NUL, or newLength when given.
  char* GetBuffer(int minLength = 0);
  char* GetBufferSetLength(int length);
  void ReleaseBuffer(int newLength = -1);

  // Formatting: false (and the text empty) when the format does not fit the arguments.
  template <class... A>
  bool Format(const char* format, const A&... args) {
    return platform::base::Format(s_, format ? format : "", args...);
  }
  // The format text is a string resource of the current module (see SetStringLoader).
  template <class... A>
  bool Format(UINT formatId, const A&... args) {
    CString f;
    if (!f.LoadString(formatId)) {
      s_.clear();
      return false;
    }
    return platform::base::Format(s_, f.s_, args...);
  }
  BOOL LoadString(UINT id);

 private:
  std::string s_;
};

namespace platform::base {
// Where CString::LoadString finds its text: the resource facility installs this. It
// returns false when the id has no string. Without a loader every load fails.
using StringLoader = bool (*)(UINT id, std::string& out);
PLATFORM_API void SetStringLoader(StringLoader loader);

// Copies text into a caller's buffer of `size` bytes, cut to fit and always ended with a
// NUL, as the platform's text getters do; returns the bytes copied (0 for no buffer).
inline int CopyToBuffer(std::string_view text, char* buffer, int size) {
  if (!buffer || size <= 0) return 0;
  int n = int(text.size()) < size - 1 ? int(text.size()) : size - 1;
  text.copy(buffer, std::size_t(n));
  buffer[n] = 0;
  return n;
}
}  // namespace platform::base
