// The picture loader's checks: whatever the header says, the table and pixels it accepts lie
// inside the bytes, and reading them (as the loader does) stays there.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "services/BmpFormat.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  widgets::BmpView v;
  for (int resource = 0; resource < 2; ++resource) {
    const bool ok = resource ? widgets::CheckBmpResource(data, size, &v) : widgets::CheckBmpFile(data, size, &v);
    if (!ok) continue;
    const auto& l = v.layout;
    if (l.stride < l.width || std::size_t(l.stride) * std::size_t(l.height) != l.imageSize) __builtin_trap();
    // Copy as the loader does: a 256-entry table for 8 bits, then every pixel row.
    std::vector<std::uint8_t> table(std::size_t(l.tableEntries) * 4);
    if (l.tableEntries) std::memcpy(table.data(), data + v.tableOffset, std::size_t(l.colours) * 4);
    std::vector<std::uint8_t> pixels(l.imageSize);
    std::memcpy(pixels.data(), data + v.pixelOffset, l.imageSize);
    unsigned sum = 0;
    if (l.bitCount == 8)
      for (std::uint8_t p : pixels) sum += table[std::size_t(p) * 4];
    (void)sum;
  }
  return 0;
}
