// The music file trailer: any file, any length field, the texts are read inside the file.
#include <cstddef>
#include <cstdint>

#include "services/MusicFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  auto t = widgets::ReadMusTrailer(data, size);
  if (t && (t->firstText.size() + t->title.size() + 6 > size)) __builtin_trap();
  (void)widgets::WaveWaitMs(data, size);
  return 0;
}
