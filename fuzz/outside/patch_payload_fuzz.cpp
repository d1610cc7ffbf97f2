// A patch program's payload: any program file is decoded or refused; what decodes is applied
// inside a folder of its own, and nothing is ever written outside it.
#include <ftw.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "outside/patch/Payload.h"

namespace {
std::string g_root;

int Remove(const char* path, const struct stat*, int, struct FTW*) { return std::remove(path); }

std::size_t g_outside = 0;
int CountOutside(const char* path, const struct stat*, int, struct FTW*) {
  if (std::string(path).rfind(g_root, 0) != 0) ++g_outside;
  return 0;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string program(reinterpret_cast<const char*>(data), size);
  std::vector<casino_payload::Entry> entries;
  std::string error;
  if (!casino_payload::Decode(program, &entries, &error)) return 0;
  std::size_t bytes = 0;
  for (const auto& e : entries) bytes += e.data.size();
  if (bytes > 1 << 16 || entries.size() > 64) return 0;
  char folder[] = "/tmp/fuzz-payload-XXXXXX";
  if (!mkdtemp(folder)) return 0;
  g_root = std::string(folder) + "/in";
  std::string target = g_root;
  if (mkdir(target.c_str(), 0700) != 0) return 0;
  casino_payload::Apply(entries, target, &error);
  // Everything written lies below the target folder.
  g_outside = 0;
  nftw(folder, CountOutside, 16, FTW_PHYS);
  if (g_outside > 1) __builtin_trap();  // only the temporary folder itself
  nftw(folder, Remove, 16, FTW_DEPTH | FTW_PHYS);
  return 0;
}
