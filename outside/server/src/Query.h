#pragma once
// Reading a query as the client frames it: the URL's query text is escaped bytes ("%XX" for
// everything but letters and digits) of the request scrambled with the identity's encode table.
// Pure code (the fuzz target builds this file alone).
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace casino::server {

struct Query {
  bool handshake = true;  // no "request=": the hand-shake
  std::string request;    // the request name
  std::vector<std::pair<std::string, std::string>> params;  // in the order sent

  // The value of a parameter, or null when it was not sent.
  const std::string* Get(std::string_view name) const;
};

// Longest query text accepted (the client's longest, the contact message, stays far below).
constexpr std::size_t kMaxQueryLength = 64 * 1024;

// Undoes the escaping once, applies the decode table, splits the pairs. Names are letters, digits
// and dots and are sent once each; a value is every byte up to the next "&", "%" included (the
// client writes no escapes of its own inside values, so "100%25" typed is "100%25" read). On
// failure returns false with the reason; `out` is then unspecified.
bool DecodeQuery(std::string_view raw, const unsigned char decode[256], Query& out, std::string& error);

// An amount in dollars with at most two decimals ("12", "12.5", "12.50") as cents; nothing for
// any other text (a sign, blanks, more than 15 characters).
std::optional<long long> ParseCents(std::string_view text);

// The client's side, for tests and benchmarks: substitution with the encode table, then every
// byte but ASCII letters and digits as "%XX" in upper-case hexadecimal.
std::string EscapeQuery(std::string_view plain, const unsigned char encode[256]);

}  // namespace casino::server
