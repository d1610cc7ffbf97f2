// The game package installer: "comp.exe /auto FOLDER" installs the files it carries (a game
// control, its description file, music) into FOLDER, each written beside its place and then
// renamed over it, and ends.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "outside/patch/Payload.h"

namespace {
int Install(void* context);
}

int main(int argc, char** argv) {
  if (argc != 3 || std::strcmp(argv[1], "/auto") != 0) {
    std::fprintf(stderr, "usage: comp.exe /auto FOLDER\n");
    return 2;
  }
  return casino_payload::RunDetached(&Install, argv[2]);
}

namespace {

int Install(void* context) {
  const char* folder = static_cast<const char*>(context);
  std::string self, error;
  std::vector<casino_payload::Entry> entries;
  if (!casino_payload::ReadFile("/proc/self/exe", &self) || !casino_payload::Decode(self, &entries, &error)) {
    std::fprintf(stderr, "comp: %s\n", error.empty() ? "cannot read itself" : error.c_str());
    return 1;
  }
  if (!casino_payload::Apply(entries, folder, &error)) {
    std::fprintf(stderr, "comp: %s\n", error.c_str());
    return 1;
  }
  return 0;
}

}  // namespace
