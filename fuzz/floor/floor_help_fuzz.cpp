// The help file's reader: any text, any context, never more body than the text holds.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "floor/FloorLogic.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 4) return 0;
  unsigned long context = 0;
  std::memcpy(&context, data, 4);
  std::string text(reinterpret_cast<const char*>(data) + 4, size - 4);
  for (unsigned long c : {context, 131182ul, 0ul}) {
    std::string title, body;
    if (halvane::ReadHelpTopic(text, c, &title, &body)) {
      // Joining lines adds at most a blank or a paragraph break per line.
      if (title.size() > text.size() || body.size() > 3 * text.size() + 4) __builtin_trap();
    }
  }
  return 0;
}
