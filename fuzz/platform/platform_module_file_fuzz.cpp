// A module file (a control or a language pack) as it is checked before it is mapped: any bytes
// are taken or refused, and every library name it gives lies inside the file.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/base/Module.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string bytes(reinterpret_cast<const char*>(data), size);
  std::vector<std::string> needed;
  std::string error;
  if (platform::base::CheckModuleImage(bytes, &needed, &error)) {
    for (const std::string& name : needed)
      if (name.size() > size) __builtin_trap();
  } else if (error.empty()) {
    __builtin_trap();
  }
  return 0;
}
