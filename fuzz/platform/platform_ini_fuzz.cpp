// Halvane.ini as the floor reads it (a value of a section) and as a patch merges an entry into
// it: any file text, any names taken from the input.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "outside/patch/Payload.h"
#include "platform/base/IniFile.h"

namespace {
const std::string& Folder() {
  static const std::string folder = [] {
    char name[] = "/tmp/fuzz-ini-XXXXXX";
    return std::string(mkdtemp(name) ? name : "/tmp");
  }();
  return folder;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);
  const std::string file = Folder() + "/Halvane.ini";
  if (std::FILE* f = std::fopen(file.c_str(), "wb")) {
    std::fwrite(text.data(), 1, text.size(), f);
    std::fclose(f);
  }
  // Names from the text's first line, and the ones the floor asks for.
  std::string first = text.substr(0, text.find('\n'));
  std::size_t cut = first.find(' ');
  std::string section = first.substr(0, cut), key = cut == std::string::npos ? "" : first.substr(cut + 1);
  platform::base::ReadIniString(file, section, key);
  platform::base::ReadIniString(file, "PatchesSLC", "Patch7");
  GetPrivateProfileInt(section.c_str(), key.c_str(), 0, file.c_str());

  casino_payload::Entry e;
  e.ini = true;
  e.name = "Halvane.ini";
  e.section = section.empty() ? "PatchesSLC" : section;
  e.key = key.empty() ? "Patch7" : key;
  e.value = "4";
  std::string error;
  casino_payload::Apply({e}, Folder(), &error);
  return 0;
}
