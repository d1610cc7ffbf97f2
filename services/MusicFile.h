#pragma once
// The trailer of a ".mus" music file and the wait of a WAVE sound: outside data read with
// every length checked. Plain code with no platform calls (the fuzzing tree builds it).
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "services/Export.h"

namespace widgets {

// Trailer: category (4 bytes), first text, title (both NUL-terminated, within the 1024 bytes
// after the category), further bytes, then L (last 4 bytes): the trailer's length before it.
struct MusTrailer {
  int category = 0;
  std::string firstText;
  std::string title;
};

// Reads `n` bytes at `offset` into `buffer`; returns how many it got.
using ReadAt = std::function<std::size_t(std::uint64_t offset, void* buffer, std::size_t n)>;

// Nothing when the file is too short, L is below 6 or reaches before the start, or a text is
// not terminated inside the trailer.
TAVRIN_API std::optional<MusTrailer> ReadMusTrailer(std::uint64_t fileSize, const ReadAt& read);
TAVRIN_API std::optional<MusTrailer> ReadMusTrailer(const std::uint8_t* data, std::size_t size);

// Milliseconds a WAVE resource plays: data size (offset 40) x 1000 / sample rate (offset 24)
// of its canonical header. The data size is taken no larger than the bytes that follow the
// header, and a rate of 0 (or a resource shorter than the header) waits 0.
TAVRIN_API std::uint32_t WaveWaitMs(const std::uint8_t* data, std::size_t size);

}  // namespace widgets
