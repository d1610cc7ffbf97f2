#pragma once
// A reply's values as every game reads them: the client-services library's own integer and
// text readers ("name=value|name=value...", in the process's code page), so the round logic
// and its tests read a reply exactly as the network client does. Numbers that arithmetic
// will use are read with their range; one outside it is a bad reply.
#include <optional>
#include <string>

namespace casino::framework {

class ReplyReader {
 public:
  explicit ReplyReader(std::string text) : text_(std::move(text)) {}

  // The integer reader: the value's digits and "-" must run to "|" or the end; the C
  // conversion of that run ("iOk=" reads 0, "iOk=1-2" reads 1).
  std::optional<int> Int(const char* name) const;
  // The integer within [low, high]; missing, unreadable or out of range: nullopt.
  std::optional<int> IntIn(const char* name, int low, int high) const;
  // The text up to the next "|" (each line feed with a carriage return before it).
  std::optional<std::string> Text(const char* name) const;
  const std::string& Raw() const { return text_; }

 private:
  std::string text_;
};

}  // namespace casino::framework
