// Name folding: the one place that decides which names are the same.
#include "platform/registry/Store.h"

namespace platform::registry {

namespace {
// Upper case of the western page until the code page's own folding is available.
unsigned char UpperWestern(unsigned char c) {
  if (c >= 'a' && c <= 'z') return static_cast<unsigned char>(c - 0x20);
  if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return static_cast<unsigned char>(c - 0x20);
  switch (c) {
    case 0x9A: return 0x8A;
    case 0x9C: return 0x8C;
    case 0x9E: return 0x8E;
    case 0xFF: return 0x9F;
    default: return c;
  }
}
}  // namespace

std::string FoldName(std::string_view name) {
  std::string out(name);
  for (char& c : out) c = static_cast<char>(UpperWestern(static_cast<unsigned char>(c)));
  return out;
}

}  // namespace platform::registry
