/*
 * Turns escaped, scrambled query text into a request name and parameters, does the reverse for the
 * sending side, and reads dollar amounts. DecodeQuery works in a fixed order: undo the escapes,
 * put each byte through the decode table, then split at "&" and "=", since the separators can be
 * recognised only after the substitution. The first failure ends the work with a reason in
 * `error`.
 */
#include "outside/server/src/Query.h"

#include <charconv>

namespace casino::server {
namespace {

int Hex(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

bool IsAlnum(char c) {
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

bool NameValid(std::string_view name) {
  if (name.empty()) return false;
  for (char c : name)
    if (!IsAlnum(c) && c != '.') return false;
  return true;
}

}  // namespace

const std::string* Query::Get(std::string_view name) const {
  for (const auto& p : params)
    if (p.first == name) return &p.second;
  return nullptr;
}

bool DecodeQuery(std::string_view raw, const unsigned char decode[256], Query& out, std::string& error) {
  out = Query();
  if (raw.size() > kMaxQueryLength) {
    error = "query too long";
    return false;
  }
  std::string text;
  text.reserve(raw.size() / 3 + 1);
  for (std::size_t i = 0; i < raw.size(); ++i) {
    char c = raw[i];
    if (IsAlnum(c)) {
      text += c;
      continue;
    }
    int hi, lo;
    // The length test comes first so that both digits exist before they are read: "%4" is refused,
    // while "%41" gives 4 * 16 + 1 = 65.
    if (c != '%' || i + 2 >= raw.size() || (hi = Hex(raw[i + 1])) < 0 || (lo = Hex(raw[i + 2])) < 0) {
      error = "bad escape at " + std::to_string(i);
      return false;
    }
    text += static_cast<char>(hi * 16 + lo);
    i += 2;
  }
  for (char& c : text) {
    c = static_cast<char>(decode[static_cast<unsigned char>(c)]);
    if (c == '\0') {
      error = "NUL byte in query";
      return false;
    }
  }
  if (text.empty()) {
    error = "empty query";
    return false;
  }
  std::string_view rest = text;
  bool first = true;
  while (true) {
    std::size_t amp = rest.find('&');
    std::string_view pair = rest.substr(0, amp);
    std::size_t eq = pair.find('=');
    if (eq == std::string_view::npos) {
      error = "a pair without '='";
      return false;
    }
    std::string_view name = pair.substr(0, eq);
    if (!NameValid(name)) {
      error = "bad parameter name";
      return false;
    }
    std::string value(pair.substr(eq + 1));
    // Only the first pair can name the request. Without it the query stays a hand-shake, and a
    // later "request" is refused below even if it appears just once.
    if (first && name == "request") {
      out.handshake = false;
      out.request = std::move(value);
      if (out.request.empty()) {
        error = "empty request name";
        return false;
      }
    } else {
      if (name == "request" || out.Get(name)) {
        error = "parameter '" + std::string(name) + "' given twice";
        return false;
      }
      out.params.emplace_back(std::string(name), std::move(value));
    }
    first = false;
    if (amp == std::string_view::npos) break;
    // A trailing "&" leaves an empty rest, which the next pass refuses for having no "=".
    rest = rest.substr(amp + 1);
  }
  return true;
}

std::string EscapeQuery(std::string_view plain, const unsigned char encode[256]) {
  static const char digits[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(plain.size() * 3);
  for (char ch : plain) {
    // Text stops at the first NUL, a byte DecodeQuery would refuse.
    if (ch == '\0') break;
    unsigned char b = encode[static_cast<unsigned char>(ch)];
    if (IsAlnum(static_cast<char>(b))) {
      out += static_cast<char>(b);
    } else {
      out += '%';
      out += digits[b >> 4];
      out += digits[b & 15];
    }
  }
  return out;
}

std::optional<long long> ParseCents(std::string_view s) {
  // Fifteen digits stay below 10^15, so the multiplication by 100 at the end cannot overflow.
  if (s.empty() || s.size() > 15) return std::nullopt;
  size_t dot = s.find('.');
  std::string_view whole = s.substr(0, dot), frac = dot == std::string_view::npos ? "" : s.substr(dot + 1);
  long long dollars = 0, cents = 0;
  // Both sides of a dot need digits: "12." and ".5" are refused.
  bool ok = !whole.empty() && frac.size() <= 2 && (dot == std::string_view::npos || !frac.empty());
  if (ok) {
    auto [e1, c1] = std::from_chars(whole.data(), whole.data() + whole.size(), dollars);
    // from_chars accepts a minus sign and stops quietly at the first non-digit, so the sign and
    // the end position are checked separately.
    ok = c1 == std::errc() && e1 == whole.data() + whole.size() && whole.front() != '-';
  }
  if (ok && !frac.empty()) {
    auto [e2, c2] = std::from_chars(frac.data(), frac.data() + frac.size(), cents);
    ok = c2 == std::errc() && e2 == frac.data() + frac.size() && frac.front() != '-';
    // One decimal means tenths: "12.5" reads 5, becomes 50, and gives 1250 cents.
    if (frac.size() == 1) cents *= 10;
  }
  if (!ok) return std::nullopt;
  return dollars * 100 + cents;
}

}  // namespace casino::server
