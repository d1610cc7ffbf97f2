#pragma once
// rescomp's compiler: a readable resource source (UTF-8) to the stored blob, texts in
// the pack's code page. The source format is described in platform/res/README.md.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace rescomp {

struct Result {
  std::optional<std::string> blob;  // empty on failure
  std::string error;                // "file:line: message" on failure
  std::vector<std::string> inputs;  // files the source refers to (for the build's dependencies)
};

// sourceName is used in messages and is where relative file paths start from.
Result Compile(const std::string& text, const std::string& sourceName, std::uint32_t codePage);

// UTF-8 to the code page; false with a message naming the first character that does
// not convert (or the first bad UTF-8 byte).
bool ConvertText(const std::string& utf8, std::uint32_t codePage, std::string& out, std::string& why);

}  // namespace rescomp
