/*
 * Builds replies as one string of pairs and reads such strings back. Int and Text open each pair
 * through Name, which adds the separator when text is already there, and return the reply so that
 * calls chain. ParseReply feeds its pieces through Text again, so they get the same character
 * replacements.
 */
#include "outside/server/src/Reply.h"

#include <cstdio>

namespace casino::server {

void Reply::Name(std::string_view name) {
  if (!text_.empty()) text_ += '|';
  text_ += name;
  text_ += '=';
}

Reply& Reply::Int(std::string_view name, long long value) {
  Name(name);
  text_ += std::to_string(value);
  return *this;
}

Reply& Reply::Text(std::string_view name, std::string_view value) {
  Name(name);
  for (std::size_t i = 0; i < value.size(); ++i) {
    char c = value[i];
    if (c == '|') c = '/';
    if (c == '\r') {
      // The "\r" of "\r\n" is dropped and the next pass writes the "\n"; a lone "\r" becomes "\n".
      if (i + 1 < value.size() && value[i + 1] == '\n') continue;
      c = '\n';
    }
    if (c == '\0') continue;
    text_ += c;
  }
  return *this;
}

Reply& Reply::Append(const Reply& more) {
  if (!text_.empty() && !more.text_.empty()) text_ += '|';
  text_ += more.text_;
  return *this;
}

bool Reply::Has(std::string_view name) const {
  std::string_view t = text_;
  std::size_t start = 0;
  while (start <= t.size()) {
    std::size_t end = t.find('|', start);
    std::string_view pair = t.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
    // The "=" must follow directly, so "iC" does not match "iC1=5".
    if (pair.size() > name.size() && pair.substr(0, name.size()) == name && pair[name.size()] == '=') return true;
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  return false;
}

Reply Refusal(std::string_view message) {
  Reply r;
  r.Int("iOk", 0).Text("sMsg", message);
  return r;
}

std::string Dollars(long long cents) {
  char buf[32];
  // Negating as unsigned also works for the lowest long long; -1250 gives 1250, printed as
  // "-12.50".
  unsigned long long a = cents < 0 ? 0ull - static_cast<unsigned long long>(cents) : static_cast<unsigned long long>(cents);
  std::snprintf(buf, sizeof buf, "%s%llu.%02llu", cents < 0 ? "-" : "", a / 100, a % 100);
  return buf;
}

Reply ParseReply(std::string_view text) {
  Reply r;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('|', start);
    std::string_view pair = text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
    size_t eq = pair.find('=');
    // The first "=" splits, so later ones stay in the value; a piece without one is skipped.
    if (eq != std::string_view::npos) r.Text(pair.substr(0, eq), pair.substr(eq + 1));
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  return r;
}

}  // namespace casino::server
