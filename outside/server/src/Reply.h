#pragma once
// Replies as the client reads them: "name=value" pairs joined by "|". Names are letters, digits
// and dots, "i" for numbers, "s" for texts. A text cannot hold "|" (it would end the value), so
// one becomes "/"; line ends are sent as a bare line feed (the client adds the carriage return).
#include <string>
#include <string_view>

namespace casino::server {

class Reply {
 public:
  Reply& Int(std::string_view name, long long value);
  Reply& Text(std::string_view name, std::string_view value);
  bool Has(std::string_view name) const;
  // Another reply's pairs after these (the client reads the first pair of a name).
  Reply& Append(const Reply& more);
  void Clear() { text_.clear(); }
  const std::string& str() const { return text_; }

 private:
  void Name(std::string_view name);
  std::string text_;
};

// A refusal: "iOk=0|sMsg=..." (the client shows the message).
Reply Refusal(std::string_view message);

// A reply kept as text, read back pair by pair.
Reply ParseReply(std::string_view text);

// "12.50" for 1250 cents; negative amounts keep their sign.
std::string Dollars(long long cents);

}  // namespace casino::server
