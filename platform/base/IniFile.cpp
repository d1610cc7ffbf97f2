/*
 * Looks up one value by reading the file from the top on each call; nothing is cached.
 * ReadIniString tracks whether the current line belongs to the wanted section and returns the
 * first matching key. GetPrivateProfileInt turns that text into a number and falls back to def
 * only when no text was found.
 */
#include "platform/base/IniFile.h"

#include <fstream>

#include "platform/base/CodePage.h"
#include "platform/base/Numbers.h"
#include "platform/base/Paths.h"

namespace platform::base {
namespace {

std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
  return s;
}

}  // namespace

std::optional<std::string> ReadIniString(std::string_view file, std::string_view section, std::string_view key) {
  std::ifstream in(NativePath(file), std::ios::binary);
  if (!in) return std::nullopt;
  std::string line;
  bool inSection = false;
  while (std::getline(in, line)) {
    std::string_view l = Trim(line);
    if (l.empty() || l.front() == ';') continue;
    if (l.front() == '[') {
      std::size_t end = l.find(']');
      // An unclosed header is skipped and the previous section stays in force.
      if (end == std::string_view::npos) continue;
      // Set anew at each header, so a section that appears twice is searched in both places.
      inSection = CompareNoCase(Trim(l.substr(1, end - 1)), Trim(section)) == 0;
      continue;
    }
    if (!inSection) continue;
    std::size_t eq = l.find('=');
    if (eq == std::string_view::npos || CompareNoCase(Trim(l.substr(0, eq)), Trim(key)) != 0) continue;
    std::string_view value = Trim(l.substr(eq + 1));
    // One matching pair of quotes is removed, keeping the blanks inside it. The length test stops
    // a lone quote from counting as both ends.
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
      value = value.substr(1, value.size() - 2);
    return std::string(value);
  }
  return std::nullopt;
}

}  // namespace platform::base

UINT GetPrivateProfileInt(LPCSTR section, LPCSTR key, INT def, LPCSTR file) {
  if (!section || !key || !file) return UINT(def);
  auto value = platform::base::ReadIniString(file, section, key);
  if (!value) return UINT(def);
  return UINT(platform::base::ReadInt(*value));
}
