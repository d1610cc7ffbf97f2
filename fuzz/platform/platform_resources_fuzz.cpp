// A module's resources as a pack carries them: the blob's table, then every entry read as a
// dialog template and a cursor; nothing is read outside the blob.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/res/DialogTemplate.h"
#include "platform/res/ResourceFormat.h"

using namespace platform::res;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // An exact-size copy, so that a read past the end is seen.
  std::vector<uint8_t> blob(data, data + size);
  BlobView view(blob.data(), blob.size());
  if (view.Valid()) {
    for (uint32_t i = 0; i < view.Count() && i < 4096; ++i) {
      BlobEntry e = view.Entry(i);
      if (uint64_t(e.offset) + e.size > size) __builtin_trap();
      const uint8_t* at = view.Data(e);
      volatile uint8_t sink = 0;
      for (uint32_t k = 0; k < e.size; ++k) sink = sink ^ at[k];
      if (e.type == kTypeDialog) DecodeDialogTemplate(at, e.size);
      if (e.type == kTypeCursor) DecodeCursorImage(at, e.size);
      view.Find(e.type, e.id);
    }
  }
  // The same bytes as one dialog template and one cursor.
  if (auto dialog = DecodeDialogTemplate(blob.data(), blob.size())) {
    std::string again = EncodeDialogTemplate(*dialog);
    if (!DecodeDialogTemplate(again.data(), again.size())) __builtin_trap();
  }
  if (auto cursor = DecodeCursorImage(blob.data(), blob.size())) {
    if (cursor->pixels.size() != std::size_t(cursor->width) * std::size_t(cursor->height)) __builtin_trap();
  }
  return 0;
}
