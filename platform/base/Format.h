#pragma once
// printf-style formatting whose format text is checked against the arguments before
// use. Format texts come from language packs, so a text whose conversions do not fit
// the arguments given (wrong kind, too few, %n, positional or unknown conversions) is
// refused and nothing is formatted. Numbers are written in the C locale.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>

#include "platform/Export.h"

namespace platform::base {

// One argument as the checker sees it.
struct FormatArg {
  enum class Kind { Int, Double, String, Pointer };
  Kind kind;
  long long i = 0;
  double d = 0;
  const char* s = nullptr;
  std::size_t len = 0;  // string length (strings need not be terminated)
  const void* p = nullptr;

  FormatArg(const char* v) : kind(Kind::String), s(v), len(v ? std::char_traits<char>::length(v) : 0) {}
  FormatArg(char* v) : FormatArg(static_cast<const char*>(v)) {}
  FormatArg(const unsigned char* v) : FormatArg(reinterpret_cast<const char*>(v)) {}
  FormatArg(std::string_view v) : kind(Kind::String), s(v.data()), len(v.size()) {}
  FormatArg(const std::string& v) : kind(Kind::String), s(v.data()), len(v.size()) {}
  FormatArg(double v) : kind(Kind::Double), d(v) {}
  FormatArg(float v) : kind(Kind::Double), d(v) {}
  FormatArg(const void* v) : kind(Kind::Pointer), p(v) {}
  FormatArg(void* v) : kind(Kind::Pointer), p(v) {}
  template <class T, std::enable_if_t<std::is_integral_v<T> || std::is_enum_v<T>, int> = 0>
  FormatArg(T v) : kind(Kind::Int), i(static_cast<long long>(v)) {}
};

// Formats into out (replaced). false: the format does not fit; out is left empty.
PLATFORM_API bool FormatChecked(std::string& out, std::string_view format, std::span<const FormatArg> args);
// true when the format would be accepted for arguments of these kinds.
PLATFORM_API bool FormatFits(std::string_view format, std::span<const FormatArg> args);

template <class... A>
bool Format(std::string& out, std::string_view format, const A&... args) {
  const FormatArg list[] = {FormatArg(args)..., FormatArg(0)};
  return FormatChecked(out, format, std::span<const FormatArg>(list, sizeof...(A)));
}

// Convenience: the formatted text, or "" when refused.
template <class... A>
std::string Formatted(std::string_view format, const A&... args) {
  std::string out;
  Format(out, format, args...);
  return out;
}

}  // namespace platform::base
