/*
 * Checks a bitmap's header and bounds and works out where its colour table and pixels lie. Both
 * public entry points go through CheckAt, which makes sure 40 header bytes are there before
 * CheckInfoHeader reads them, then fits the table and the pixels into what is left. The output is
 * written only after every check has passed, so a failed call leaves the caller's view untouched.
 */
#include "services/BmpFormat.h"

namespace widgets {
namespace {

// Each byte is widened before the shift; a plain int would overflow for a top byte of 128 or more.
std::uint32_t U32(const std::uint8_t* p) {
  return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 | std::uint32_t(p[3]) << 24;
}
std::int32_t S32(const std::uint8_t* p) { return std::int32_t(U32(p)); }
std::uint16_t U16(const std::uint8_t* p) { return std::uint16_t(p[0] | p[1] << 8); }

bool CheckAt(const std::uint8_t* data, std::size_t size, std::size_t headerAt, BmpView* out) {
  // Sizes are compared by subtraction after an order check, so no sum can wrap around.
  if (size < headerAt || size - headerAt < kInfoHeaderSize) return false;
  BmpView v;
  if (!CheckInfoHeader(data + headerAt, &v.layout)) return false;
  v.tableOffset = headerAt + kInfoHeaderSize;
  const std::size_t table = std::size_t(v.layout.colours) * 4;
  if (size - v.tableOffset < table) return false;
  v.pixelOffset = v.tableOffset + table;
  if (size - v.pixelOffset < v.layout.imageSize) return false;
  *out = v;
  return true;
}

}  // namespace

bool CheckInfoHeader(const std::uint8_t* h, BmpLayout* out) {
  if (U32(h) != kInfoHeaderSize) return false;
  const std::int32_t width = S32(h + 4), height = S32(h + 8);
  const int planes = U16(h + 12), bits = U16(h + 14);
  const std::uint32_t compression = U32(h + 16), used = U32(h + 32);
  if (planes != 1 || (bits != 8 && bits != 24) || compression != 0) return false;
  if (width < 1 || width > kMaxPictureSide || height < 1 || height > kMaxPictureSide) return false;
  BmpLayout l;
  l.width = width;
  l.height = height;
  l.bitCount = bits;
  if (bits == 8) {
    if (used > 256) return false;
    // A count of 0 stands for the full 256 colours.
    l.colours = used ? int(used) : 256;
    l.tableEntries = 256;
  } else {
    // A 24-bit picture may carry a table for palette devices; it is skipped, not used.
    if (used > 256) return false;
    l.colours = int(used);
    l.tableEntries = 0;
  }
  // Rounds the row up to 4 bytes: 5 pixels of 24 bits are 120 bits, (120 + 31) / 32 = 4, so 16
  // bytes.
  l.stride = ((bits * width + 31) / 32) * 4;
  l.imageSize = std::size_t(l.stride) * std::size_t(height);
  *out = l;
  return true;
}

bool CheckBmpFile(const std::uint8_t* data, std::size_t size, BmpView* out) {
  return CheckAt(data, size, kFileHeaderSize, out);
}

bool CheckBmpResource(const std::uint8_t* data, std::size_t size, BmpView* out) {
  return CheckAt(data, size, 0, out);
}

}  // namespace widgets
