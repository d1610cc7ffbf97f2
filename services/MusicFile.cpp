/*
 * Finds a music file's trailer by working back from its last four bytes, and works out how long a
 * WAVE sound lasts. Both trailer readers share one set of checks, since the memory form wraps its
 * buffer in a read callback. Numbers are put together low byte first, independent of the host's
 * byte order.
 */
#include "services/MusicFile.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace widgets {
namespace {

constexpr std::size_t kTextRoom = 1024;

std::uint32_t U32(const std::uint8_t* p) {
  return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 | std::uint32_t(p[3]) << 24;
}

}  // namespace

std::optional<MusTrailer> ReadMusTrailer(std::uint64_t fileSize, const ReadAt& read) {
  if (fileSize < 4) return std::nullopt;
  std::uint8_t field[4];
  if (read(fileSize - 4, field, 4) != 4) return std::nullopt;
  const std::uint64_t length = U32(field);
  // Six bytes are the category and two empty texts. In a 100-byte file a length of 20 puts the
  // start at 76, and 96 is the largest length accepted.
  if (length < 6 || length > fileSize - 4) return std::nullopt;
  const std::uint64_t start = fileSize - 4 - length;
  // Category plus the room for the texts, never past the trailer's own bytes.
  const std::size_t want = std::size_t(std::min<std::uint64_t>(length, 4 + kTextRoom));
  std::vector<std::uint8_t> buf(want);
  const std::size_t got = read(start, buf.data(), want);
  if (got < 6) return std::nullopt;
  MusTrailer t;
  t.category = std::int32_t(U32(buf.data()));
  const char* p = reinterpret_cast<const char*>(buf.data()) + 4;
  const std::size_t room = got - 4;
  const void* end1 = std::memchr(p, 0, room);
  if (!end1) return std::nullopt;
  const std::size_t n1 = std::size_t(static_cast<const char*>(end1) - p);
  // If the first NUL is the last byte read, zero bytes remain to search and the result is nothing.
  const void* end2 = std::memchr(p + n1 + 1, 0, room - n1 - 1);
  if (!end2) return std::nullopt;
  t.firstText.assign(p, n1);
  t.title.assign(p + n1 + 1, static_cast<const char*>(end2));
  return t;
}

std::optional<MusTrailer> ReadMusTrailer(const std::uint8_t* data, std::size_t size) {
  return ReadMusTrailer(size, [&](std::uint64_t offset, void* buffer, std::size_t n) -> std::size_t {
    if (offset >= size) return 0;
    const std::size_t take = std::min<std::size_t>(n, size - std::size_t(offset));
    std::memcpy(buffer, data + offset, take);
    return take;
  });
}

std::uint32_t WaveWaitMs(const std::uint8_t* data, std::size_t size) {
  if (!data || size < 44) return 0;
  const std::uint64_t rate = U32(data + 24);
  if (rate == 0) return 0;
  // The product is formed in 64 bits and capped on return. 22050 bytes at a rate of 11025 give
  // 2000.
  const std::uint64_t bytes = std::min<std::uint64_t>(U32(data + 40), size - 44);
  return std::uint32_t(std::min<std::uint64_t>(bytes * 1000 / rate, 0xFFFFFFFFu));
}

}  // namespace widgets
