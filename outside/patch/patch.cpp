// The patch program: applies the files and initialization-file entries it carries to the
// current folder (the installation), then ends. The floor starts it with no arguments.
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "outside/patch/Payload.h"

namespace {

int Apply(void*) {
  std::string self, error;
  std::vector<casino_payload::Entry> entries;
  if (!casino_payload::ReadFile("/proc/self/exe", &self) || !casino_payload::Decode(self, &entries, &error)) {
    std::fprintf(stderr, "patch: %s\n", error.empty() ? "cannot read itself" : error.c_str());
    return 1;
  }
  if (!casino_payload::Apply(entries, ".", &error)) {
    std::fprintf(stderr, "patch: %s\n", error.c_str());
    return 1;
  }
  return 0;
}

}  // namespace

int main() { return casino_payload::RunDetached(&Apply, nullptr); }
