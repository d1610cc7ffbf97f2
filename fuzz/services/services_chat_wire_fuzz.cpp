// The chat wire: records taken from bytes as they arrive in pieces of any size; a malformed
// record stops the stream, and whatever is taken round-trips through the encoder.
#include <cstddef>
#include <cstdint>
#include <string>

#include "services/ChatWire.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const std::size_t piece = 1 + data[0] % 32;
  std::string buffer;
  for (std::size_t at = 1; at < size; at += piece) {
    buffer.append(reinterpret_cast<const char*>(data) + at, std::min(piece, size - at));
    tavrin::ChatRecord record;
    bool bad = false;
    while (tavrin::TakeChatRecord(buffer, record, bad)) {
      if (record.text.size() > tavrin::kChatAtomMax) __builtin_trap();
      std::string again = tavrin::EncodeChatRecord(record.message, record.wParam, record.lParam, record.text);
      tavrin::ChatRecord back;
      bool bad2 = false;
      if (!tavrin::TakeChatRecord(again, back, bad2) || back.text != record.text || !again.empty()) __builtin_trap();
    }
    if (bad) return 0;
  }
  return 0;
}
