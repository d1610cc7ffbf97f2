/*
 * Converts text to integers and doubles and back with rules that do not depend on the process
 * locale. The readers share one shape: skip leading blanks, take one sign by hand, then read up to
 * the first byte that does not fit, so trailing text is ignored. ReadInt only narrows what
 * ReadInt64 returns. No state is kept between calls.
 */
#include "platform/base/Numbers.h"

#include <charconv>
#include <climits>
#include <cmath>
#include <string>

namespace platform::base {
namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

std::string_view SkipBlanks(std::string_view t) {
  while (!t.empty() && IsBlank(t.front())) t.remove_prefix(1);
  return t;
}

}  // namespace

long long ReadInt64(std::string_view text) {
  text = SkipBlanks(text);
  bool negative = false;
  if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  unsigned long long value = 0;
  bool overflow = false;
  for (char c : text) {
    if (c < '0' || c > '9') break;
    // Tested before multiplying, so value never wraps. With value 1844674407370955161 a digit 5
    // still fits, while a digit 6 lowers the bound to ...160 and sets the flag, which stays set.
    if (value > (ULLONG_MAX - unsigned(c - '0')) / 10) overflow = true;
    else value = value * 10 + unsigned(c - '0');
  }
  if (negative) {
    if (overflow || value > static_cast<unsigned long long>(LLONG_MAX) + 1) return LLONG_MIN;
    // The magnitude 9223372036854775808 has no positive long long, so it is returned directly
    // instead of being cast and negated.
    return value == static_cast<unsigned long long>(LLONG_MAX) + 1 ? LLONG_MIN : -static_cast<long long>(value);
  }
  if (overflow || value > static_cast<unsigned long long>(LLONG_MAX)) return LLONG_MAX;
  return static_cast<long long>(value);
}

int ReadInt(std::string_view text) {
  long long v = ReadInt64(text);
  if (v > INT_MAX) return INT_MAX;
  if (v < INT_MIN) return INT_MIN;
  return int(v);
}

double ReadDouble(std::string_view text) {
  text = SkipBlanks(text);
  bool negative = false;
  // from_chars accepts no leading '+', so the sign is removed here; a second sign, as in "--5",
  // then fails the digit test and gives 0.0.
  if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  // Decimal and exponent forms only, as atof reads money and amounts; no hex, inf or nan.
  if (text.empty() || !((text.front() >= '0' && text.front() <= '9') || text.front() == '.')) return 0.0;
  double value = 0;
  auto r = std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::general);
  if (r.ec == std::errc::result_out_of_range) {
    // from_chars leaves value untouched; atof gives the overflowed or underflowed value.
    std::size_t e = text.find_first_of("eE");
    // The exponent's sign tells the two cases apart: "1e-400" gives 0.0 and "1e400" gives
    // HUGE_VAL.
    bool tiny = e != std::string_view::npos && e + 1 < text.size() && text[e + 1] == '-';
    value = tiny ? 0.0 : HUGE_VAL;
  } else if (r.ec != std::errc()) {
    return 0.0;
  }
  return negative ? -value : value;
}

std::string WriteFixed(double value, int decimals) {
  if (decimals < 0) decimals = 0;
  if (std::isnan(value)) return std::signbit(value) ? "-nan" : "nan";
  if (std::isinf(value)) return value < 0 ? "-inf" : "inf";
  // A finite double has up to 309 digits before the point, which leaves room for about 89
  // decimals; a longer request makes to_chars fail and the result is empty.
  char buffer[400];
  auto r = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
  if (r.ec != std::errc()) return std::string();
  return std::string(buffer, r.ptr);
}

std::string WriteInt(long long value) {
  char buffer[24];
  auto r = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, r.ptr);
}

}  // namespace platform::base
