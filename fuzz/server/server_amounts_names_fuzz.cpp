// The server's readers of an amount and of a download name: an amount is a plain decimal with
// at most two places, and a name never reaches a file outside the download folder.
#include <sys/stat.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "outside/server/src/Files.h"
#include "outside/server/src/Query.h"

using namespace casino::server;

namespace {
struct Folder {
  std::string root, outside;
  Files files;
  Folder() {
    char name[] = "/tmp/fuzz-files-XXXXXX";
    std::string base = mkdtemp(name) ? name : "/tmp";
    root = base + "/files";
    outside = base + "/secret.exe";
    mkdir(root.c_str(), 0700);
    mkdir((root + "/patches").c_str(), 0700);
    for (const std::string& f : {root + "/patches/patch7_4.exe", root + "/patches/patch7_4.txt", outside})
      if (std::FILE* out = std::fopen(f.c_str(), "wb")) {
        std::fputs("bytes\n", out);
        std::fclose(out);
      }
    std::string error;
    files.Open(root, "", error);
  }
};
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);
  if (std::optional<long long> cents = ParseCents(text)) {
    if (*cents < 0 || text.size() > 15 || text.find_first_not_of("0123456789.") != std::string::npos) __builtin_trap();
  }
  static Folder folder;
  Files::Answer a = folder.files.Lookup(text);
  if (a.kind == Files::Kind::File && a.path.rfind(folder.root + "/", 0) != 0) __builtin_trap();
  return 0;
}
