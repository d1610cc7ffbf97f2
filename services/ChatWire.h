#pragma once
// The record the chat bridge sends the chat program over its channel for each posted message:
// message, wParam, lParam and the length of the text, each 4 bytes little-endian, then the
// text of the atom the message carries (empty for the others).
#include <cstdint>
#include <string>
#include <string_view>

namespace tavrin {

inline constexpr std::size_t kChatAtomMax = 255;  // longest text an atom holds
inline constexpr std::size_t kChatHeader = 16;

inline void PutWord(std::string& out, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out += char((v >> (8 * i)) & 0xFF);
}

inline std::uint32_t GetWord(std::string_view in, std::size_t at) {
  std::uint32_t v = 0;
  for (int i = 0; i < 4; ++i) v |= std::uint32_t(static_cast<unsigned char>(in[at + i])) << (8 * i);
  return v;
}

inline std::string EncodeChatRecord(std::uint32_t message, std::uint32_t wParam, std::int32_t lParam,
                                    std::string_view text) {
  std::string out;
  PutWord(out, message);
  PutWord(out, wParam);
  PutWord(out, std::uint32_t(lParam));
  PutWord(out, std::uint32_t(text.size()));
  out.append(text);
  return out;
}

struct ChatRecord {
  std::uint32_t message = 0;
  std::uint32_t wParam = 0;
  std::int32_t lParam = 0;
  std::string text;
};

// Takes one whole record from the front of `buffer`; false when it holds none yet, or
// `bad` set when the record is malformed (a text longer than an atom).
inline bool TakeChatRecord(std::string& buffer, ChatRecord& out, bool& bad) {
  bad = false;
  if (buffer.size() < kChatHeader) return false;
  std::uint32_t length = GetWord(buffer, 12);
  if (length > kChatAtomMax) {
    bad = true;
    return false;
  }
  if (buffer.size() < kChatHeader + length) return false;
  out.message = GetWord(buffer, 0);
  out.wParam = GetWord(buffer, 4);
  out.lParam = std::int32_t(GetWord(buffer, 8));
  out.text = buffer.substr(kChatHeader, length);
  buffer.erase(0, kChatHeader + length);
  return true;
}

}  // namespace tavrin
