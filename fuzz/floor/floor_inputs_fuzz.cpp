// The floor's readers of outside input: a game description file's record (the bytes from
// its record on), the download dialog's size reply, and the patch lists of the establish reply.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "floor/FloorLogic.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<unsigned char> file(halvane::kIdxRecordOffset, 0);
  file.insert(file.end(), data, data + size);
  halvane::GameIndex index = halvane::ParseGameIndex(file.data(), file.size());
  if (index.fileName.size() > std::size_t(halvane::kIdxTextArea)) __builtin_trap();
  halvane::IsSafeGameFileName(index.fileName);

  std::string text(reinterpret_cast<const char*>(data), size);
  long length = 0;
  std::string description;
  halvane::ParseSizeReply(text, &length, &description);

  std::size_t cut = text.find('|');
  std::string patches = text.substr(0, cut), versions = cut == std::string::npos ? "" : text.substr(cut + 1);
  halvane::PatchActions actions;
  int steps = 0;
  actions.installed = [](int) { return 0; };
  actions.download = [&](const std::string&) { return ++steps < 50; };
  actions.start = [](bool) { return true; };
  halvane::WalkPatches(patches, versions, "http://h/", actions);
  return 0;
}
