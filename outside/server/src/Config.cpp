/*
 * Turns the configuration text into a Config and looks up its establish pairs. LoadConfig reads
 * the whole file and hands it to ParseConfig, which fills a local Config line by line and moves it
 * to the caller at the end. A bad line therefore stops parsing with an error and leaves the
 * caller's Config as it was.
 */
#include "outside/server/src/Config.h"

#include <charconv>
#include <fstream>
#include <sstream>

namespace casino::server {
namespace {

// Stripping "\r" lets files with Windows line ends parse too. Text of nothing but blanks gives an
// empty string.
std::string Trim(const std::string& s) {
  size_t a = s.find_first_not_of(" \t\r"), b = s.find_last_not_of(" \t\r");
  return a == std::string::npos ? std::string() : s.substr(a, b - a + 1);
}

bool NameValid(const std::string& n) {
  if (n.empty()) return false;
  for (char c : n)
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '.')) return false;
  return true;
}

}  // namespace

// The first pair wins when a name occurs twice. The pointer leads into establish and goes stale
// when that vector changes.
const std::string* Config::EstablishValue(const std::string& name) const {
  for (const auto& [n, v] : establish)
    if (n == name) return &v;
  return nullptr;
}

// The whole value has to be a number: "250" gives 250, while "250x", "+250" and an empty value
// give the fallback.
long long Config::EstablishInt(const std::string& name, long long fallback) const {
  const std::string* v = EstablishValue(name);
  if (!v) return fallback;
  long long out = 0;
  auto [end, ec] = std::from_chars(v->data(), v->data() + v->size(), out);
  return ec == std::errc() && end == v->data() + v->size() ? out : fallback;
}

bool ParseConfig(const std::string& text, Config& out, std::string& error) {
  Config c;
  std::istringstream in(text);
  std::string line;
  int no = 0;
  while (std::getline(in, line)) {
    ++no;
    std::string t = Trim(line);
    if (t.empty() || t[0] == '#') continue;
    // Splits at the first '=', so a value may contain more of them, as a web address can.
    size_t eq = t.find('=');
    if (eq == std::string::npos) {
      error = "line " + std::to_string(no) + ": no '='";
      return false;
    }
    std::string key = Trim(t.substr(0, eq)), value = Trim(t.substr(eq + 1));
    if (key.rfind("establish.", 0) == 0) {
      std::string name = key.substr(10);
      if (!NameValid(name) || value.find('|') != std::string::npos) {
        error = "line " + std::to_string(no) + ": a reply name is letters, digits and dots; no '|' in values";
        return false;
      }
      // Repeated names are all kept in order, whereas for the other keys the last line wins.
      c.establish.emplace_back(name, value);
    } else if (key == "message.welcome") {
      c.welcome = value;
    } else if (key == "handshake.chat") {
      c.chatUrl = value;
    } else if (key == "handshake.packages") {
      c.packagesUrl = value;
    } else if (key == "session.timeout" || key == "password.rounds") {
      int v = 0;
      auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), v);
      // Zero is refused, so the default of 0 for password.rounds is reached only by leaving the
      // key out.
      if (ec != std::errc() || end != value.data() + value.size() || v <= 0) {
        error = "line " + std::to_string(no) + ": " + key + " is a positive whole number";
        return false;
      }
      (key == "session.timeout" ? c.sessionTimeout : c.passwordRounds) = v;
    } else {
      error = "line " + std::to_string(no) + ": unknown key '" + key + "'";
      return false;
    }
  }
  out = std::move(c);
  return true;
}

bool LoadConfig(const std::string& path, Config& out, std::string& error) {
  std::ifstream f(path, std::ios::binary);
  if (!f) {
    error = "cannot open " + path;
    return false;
  }
  std::ostringstream s;
  s << f.rdbuf();
  if (!ParseConfig(s.str(), out, error)) {
    // ParseConfig knows the line but not the file, so the path is added here.
    error = path + ": " + error;
    return false;
  }
  return true;
}

}  // namespace casino::server
