// casino-pack OUT PROGRAM [--file NAME SOURCE]... [--ini FILE SECTION KEY VALUE]...
// Writes OUT: the patch or package PROGRAM with the files and entries appended.
#include <sys/stat.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "outside/patch/Payload.h"

// Ends with 2 for wrong arguments and 1 for a file that cannot be read or written. All the inputs
// are read before OUT is opened, so a missing source leaves an existing OUT as it was.
int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: casino-pack OUT PROGRAM [--file NAME SOURCE]... [--ini FILE SECTION KEY VALUE]...\n");
    return 2;
  }
  std::string program;
  if (!casino_payload::ReadFile(argv[2], &program)) {
    std::fprintf(stderr, "casino-pack: cannot read %s\n", argv[2]);
    return 1;
  }
  std::vector<casino_payload::Entry> entries;
  for (int i = 3; i < argc; ++i) {
    casino_payload::Entry e;
    // An option with too few values fails this test and ends in the "unexpected" branch.
    if (std::strcmp(argv[i], "--file") == 0 && i + 2 < argc) {
      e.name = argv[i + 1];
      if (!casino_payload::ReadFile(argv[i + 2], &e.data)) {
        std::fprintf(stderr, "casino-pack: cannot read %s\n", argv[i + 2]);
        return 1;
      }
      // Skips the two values; the loop's own step passes the option itself.
      i += 2;
    } else if (std::strcmp(argv[i], "--ini") == 0 && i + 4 < argc) {
      e.ini = true;
      e.name = argv[i + 1];
      e.section = argv[i + 2];
      e.key = argv[i + 3];
      e.value = argv[i + 4];
      i += 4;
    } else {
      std::fprintf(stderr, "casino-pack: unexpected %s\n", argv[i]);
      return 2;
    }
    entries.push_back(std::move(e));
  }
  // If PROGRAM already carries a payload, Decode will see only the new one, because it reads the
  // trailer at the very end.
  std::string out = program + casino_payload::Encode(entries);
  std::ofstream file(argv[1], std::ios::binary | std::ios::trunc);
  file.write(out.data(), std::streamsize(out.size()));
  if (!file) return 1;
  file.close();
  ::chmod(argv[1], 0755);
  return 0;
}
