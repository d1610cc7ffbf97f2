// The client's reply readers on any text a server could send, in the single-byte and a
// double-byte code page.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/base/CodePage.h"
#include "services/Reply.h"

namespace {

void Check(bool ok) {
  if (!ok) std::abort();
}

void ReadAll(std::string_view reply, std::string_view name, unsigned codePage) {
  int n = 12345;
  bool intFound = tavrin::ReadIntValue(reply, name, &n, codePage);
  Check(intFound == tavrin::ReadIntValue(reply, name, nullptr, codePage));
  if (!intFound) Check(n == 12345);
  std::string text = "unchanged";
  bool textFound = tavrin::ReadTextValue(reply, name, &text, codePage);
  Check(textFound == tavrin::ReadTextValue(reply, name, nullptr, codePage));
  // Whatever reads as a number is also there as a text; a value never holds a pair separator
  // standing alone, and every line feed has its carriage return.
  if (intFound) Check(textFound);
  if (!textFound) Check(text == "unchanged");
  if (textFound) {
    std::size_t at = tavrin::FindValue(reply, name, codePage);
    Check(at != std::string_view::npos && at <= reply.size());
    for (std::size_t i = 0; i < text.size(); ++i)
      if (text[i] == '\n') Check(i > 0 && text[i - 1] == '\r');
    if (!platform::base::IsDoubleByteCodePage(codePage)) Check(text.find('|') == std::string::npos);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The first line is the name looked for, the rest the reply.
  std::string_view input(reinterpret_cast<const char*>(data), size);
  std::size_t cut = input.find('\n');
  std::string_view name = cut == std::string_view::npos ? std::string_view("iOk") : input.substr(0, cut);
  std::string_view reply = cut == std::string_view::npos ? input : input.substr(cut + 1);
  ReadAll(reply, name, 1252);
  ReadAll(reply, name, 932);
  ReadAll(reply, "iOk", 1252);
  ReadAll(reply, "sMsg", 949);
  std::string escaped(reply);
  tavrin::Escape(escaped);
  Check(escaped.size() >= reply.size());
  return 0;
}
