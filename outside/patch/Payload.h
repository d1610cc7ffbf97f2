#pragma once
// The payload of a patch program or game package: files and initialization-file entries
// carried at the end of the program's own file.
//
//   [program][payload bytes][payload length: 8 bytes, little-endian]["CASPKG01"]
//
// The payload is a list of records, each a header line and, for files, the bytes:
//   ini FILE SECTION KEY VALUE\n         sets KEY=VALUE in [SECTION] of FILE
//   file NAME SIZE\n<SIZE bytes>          writes NAME
// Names use '\' or '/' and must stay inside the target folder.
#include <string>
#include <vector>

namespace casino_payload {

struct Entry {
  bool ini = false;
  std::string name;  // file name, or the ini file
  std::string section, key, value;
  std::string data;
};

std::string Encode(const std::vector<Entry>& entries);
// The entries carried by a whole program file; false when it carries none or they are damaged.
bool Decode(const std::string& program, std::vector<Entry>* entries, std::string* error);
// Applies the entries inside `folder` (native): files written beside their place, then renamed
// over it; ini entries merged. False on the first failure (with the reason).
bool Apply(const std::vector<Entry>& entries, const std::string& folder, std::string* error);
// Runs `work` in a child process and returns its status: the floor may end while a patch
// runs, and a child started by the floor ends with it, but not the child's own child.
int RunDetached(int (*work)(void*), void* context);
// Reads a whole file; false when it cannot be read.
bool ReadFile(const std::string& path, std::string* out);

}  // namespace casino_payload
