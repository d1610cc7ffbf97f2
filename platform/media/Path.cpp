// Music files are named in the system's form: \ or / separators (doubled ones too) and names
// whose case need not match the disk's.
#include <dirent.h>
#include <strings.h>
#include <sys/stat.h>

#include "platform/media/Output.h"

namespace platform::media {
namespace {

bool IsFile(const std::string& p) {
  struct stat st{};
  return ::stat(p.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// The entry of `dir` named `name` ignoring case (an exact match first), or empty.
std::string FindEntry(const std::string& dir, const std::string& name) {
  struct stat st{};
  std::string exact = (dir == "/" ? "/" : dir + "/") + name;
  if (::lstat(exact.c_str(), &st) == 0) return name;
  DIR* d = ::opendir(dir.c_str());
  if (!d) return {};
  std::string found;
  while (dirent* ent = ::readdir(d)) {
    if (::strcasecmp(ent->d_name, name.c_str()) == 0) {
      // Several spellings of one name: take the first in byte order, so the choice is stable.
      if (found.empty() || found > ent->d_name) found = ent->d_name;
    }
  }
  ::closedir(d);
  return found;
}

}  // namespace

std::string ResolveFilePath(const std::string& path) {
  std::vector<std::string> parts;
  std::string cur;
  for (char c : path) {
    if (c == '\\' || c == '/') {
      if (!cur.empty()) parts.push_back(cur);
      cur.clear();
    } else {
      cur += c;
    }
  }
  if (!cur.empty()) parts.push_back(cur);
  if (parts.empty()) return {};
  bool absolute = path[0] == '\\' || path[0] == '/';
  std::string out = absolute ? "/" : ".";
  for (const std::string& part : parts) {
    if (part == "." || part == "..") {
      out = (out == "/" ? "/" : out + "/") + part;
      continue;
    }
    std::string entry = FindEntry(out, part);
    if (entry.empty()) return {};
    out = (out == "/" ? "/" : out + "/") + entry;
  }
  return IsFile(out) ? out : std::string();
}

}  // namespace platform::media
