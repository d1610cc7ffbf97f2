/*
 * Wraps the library's reply readers so that a null name or a failed read comes back as nullopt,
 * not as a default value.
 */
#include "games/framework/ReplyReader.h"

#include "platform/base/CodePage.h"
#include "services/Reply.h"

namespace casino::framework {

std::optional<int> ReplyReader::Int(const char* name) const {
  int value = 0;
  if (!name || !tavrin::ReadIntValue(text_, name, &value, platform::base::GetCodePage())) return std::nullopt;
  return value;
}

std::optional<int> ReplyReader::IntIn(const char* name, int low, int high) const {
  std::optional<int> v = Int(name);
  // Both ends are allowed: with 0 and 5, a 5 passes and a 6 gives nullopt.
  if (!v || *v < low || *v > high) return std::nullopt;
  return v;
}

std::optional<std::string> ReplyReader::Text(const char* name) const {
  std::string value;
  if (!name || !tavrin::ReadTextValue(text_, name, &value, platform::base::GetCodePage())) return std::nullopt;
  return value;
}

}  // namespace casino::framework
