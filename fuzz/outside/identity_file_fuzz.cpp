// The identity file: any text is read or refused with a reason; what is read writes back to a
// text that reads the same, with tables that undo each other.
#include <cstddef>
#include <cstdint>
#include <string>

#include "outside/identity/IdentityData.h"

using namespace casino::identity;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);
  Identity id;
  std::string error;
  if (!Parse(text, id, error)) {
    if (error.empty()) __builtin_trap();
    return 0;
  }
  if (!TablesValid(id.encode, id.decode)) __builtin_trap();
  Identity again;
  if (!Parse(Write(id), again, error) || again.fullName != id.fullName || again.prefix[0] != id.prefix[0] ||
      again.downloadKey != id.downloadKey)
    __builtin_trap();
  OverrideServer(id, "http://127.0.0.1:1", error);
  std::string bytes;
  FromHex(text, bytes);
  return 0;
}
