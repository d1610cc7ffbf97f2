#pragma once
// Checks of ".bmp" data before a pixel is read. Pictures arrive in downloaded packages,
// so nothing in a header is trusted: sizes, colour count and image size are checked
// against what the loader can hold and what the bytes really carry.
// Plain code with no platform calls (the fuzzing tree builds it on its own).
#include <cstddef>
#include <cstdint>

#include "services/Export.h"

namespace widgets {

constexpr int kMaxPictureSide = 16384;
constexpr std::size_t kFileHeaderSize = 14;
constexpr std::size_t kInfoHeaderSize = 40;

struct BmpLayout {
  int width = 0;
  int height = 0;
  int bitCount = 0;         // 8 or 24
  int colours = 0;          // colour-table entries the data carries
  int tableEntries = 0;     // entries to allocate: 256 for 8 bits (so every index is inside), else 0
  int stride = 0;           // bytes per row, padded to 4
  std::size_t imageSize = 0;  // stride x height: the bytes read, whatever biSizeImage says
};

// The 40 bytes of a BITMAPINFOHEADER (little-endian). Accepted: size 40, one plane, 8 or 24
// bits, no compression, width and height 1 to kMaxPictureSide (bottom-up rows), at most 256
// colours for 8 bits. A 24-bit picture keeps no table (its entries are skipped).
TAVRIN_API bool CheckInfoHeader(const std::uint8_t* header, BmpLayout* out);

// A whole ".bmp" file in memory: the file header (not looked at), the info header, the
// colour table and the pixels right behind it. Offsets of the table and pixels on success.
struct BmpView {
  BmpLayout layout;
  std::size_t tableOffset = 0;
  std::size_t pixelOffset = 0;
};
TAVRIN_API bool CheckBmpFile(const std::uint8_t* data, std::size_t size, BmpView* out);
// A bitmap resource: the info header, table and pixels, without a file header.
TAVRIN_API bool CheckBmpResource(const std::uint8_t* data, std::size_t size, BmpView* out);

}  // namespace widgets
