/*
 * Translates between backslash paths and native ones by cutting a path into parts and rebuilding
 * it against the real folders. SplitParts does the cutting, and Resolve walks the parts downwards,
 * asking MatchInFolder for the spelling on disk when the written one is missing. NativePath,
 * PathInside and FindFiles are built on that pair, and the existence checks on NativePath. Results
 * depend on the current code page and on what is on disk at the time of the call; only the
 * installation folder is computed once and kept.
 */
#include "platform/base/Paths.h"

#include <dirent.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>

#include "platform/base/CodePage.h"

namespace platform::base {
namespace {

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

// Parts of a path, split at separators that are whole characters of the code page
// (a trail byte of a double-byte character may be a '\').
std::vector<std::string> SplitParts(std::string_view path) {
  const unsigned cp = GetCodePage();
  std::vector<std::string> parts;
  std::string current;
  for (std::size_t i = 0; i < path.size();) {
    std::size_t n = CharLength(cp, path, i);
    if (n == 1 && IsSeparator(path[i])) {
      // Empty parts are dropped, so "a//b" gives two parts. A leading separator leaves no trace
      // either, which is why callers work out absolute themselves.
      if (!current.empty()) parts.push_back(std::move(current));
      // A moved-from string has an unspecified value, so it is emptied before the next part is
      // collected.
      current.clear();
    } else {
      current.append(path.substr(i, n));
    }
    i += n;
  }
  if (!current.empty()) parts.push_back(std::move(current));
  return parts;
}

bool Exists(const std::string& native) {
  struct stat st;
  // lstat does not follow links, so a link whose target is missing still counts as an existing
  // name.
  return ::lstat(native.c_str(), &st) == 0;
}

bool NameLess(const std::string& a, const std::string& b) {
  int c = CompareNoCase(a, b);
  // Names that differ only in case are ordered by bytes, so the sort never treats two different
  // names as equal.
  return c != 0 ? c < 0 : a < b;
}

// The spelling on disk of name inside folder, or empty when nothing matches.
std::string MatchInFolder(const std::string& folder, const std::string& name) {
  // An empty folder is what Resolve holds before the first part of a relative path, and it means
  // the current directory.
  DIR* dir = ::opendir(folder.empty() ? "." : folder.c_str());
  if (!dir) return std::string();
  std::string best;
  while (dirent* e = ::readdir(dir)) {
    std::string entry = e->d_name;
    // readdir returns entries in no fixed order; keeping the smallest by bytes makes the choice
    // repeatable, for example "A.mus" before "a.mus".
    if (CompareNoCase(entry, name) == 0 && (best.empty() || entry < best)) best = entry;
  }
  ::closedir(dir);
  return best;
}

std::string Join(const std::string& folder, const std::string& name) {
  // Adding a '/' here would turn a relative path into an absolute one.
  if (folder.empty()) return name;
  if (folder.back() == '/') return folder + name;
  return folder + "/" + name;
}

std::string Resolve(bool absolute, const std::vector<std::string>& parts) {
  std::string out = absolute ? "/" : "";
  bool found = true;  // once a part is missing, the rest cannot be looked up
  for (const std::string& part : parts) {
    if (part == ".") continue;
    std::string next = Join(out, part);
    // The exact spelling is tried first, which saves a folder scan and lets it win over other case
    // variants. ".." is passed on as written and never looked up.
    if (found && part != ".." && !Exists(next)) {
      std::string match = MatchInFolder(out, part);
      if (match.empty()) found = false;
      else next = Join(out, match);
    }
    out = std::move(next);
  }
  // A relative path with no parts left, such as "" or ".", becomes "."; an absolute one is already
  // "/".
  if (out.empty()) out = ".";
  return out;
}

}  // namespace

const std::string& InstallDir() {
  // Runs once, on the first call; later changes to CASINO_DIR or to the current directory have no
  // effect.
  static const std::string dir = [] {
    std::string d;
    if (const char* env = std::getenv("CASINO_DIR"); env && *env) {
      d = env;
    } else {
      char buffer[PATH_MAX];
      // readlink writes no terminator, so the text is taken by the returned length.
      ssize_t n = ::readlink("/proc/self/exe", buffer, sizeof buffer - 1);
      if (n > 0) {
        d.assign(buffer, std::size_t(n));
        d.erase(d.find_last_of('/') == std::string::npos ? 0 : d.find_last_of('/'));
      }
    }
    // A relative CASINO_DIR is anchored at the current directory of the first call, so the result
    // does not move with a later chdir.
    if (d.empty() || d[0] != '/') {
      char cwd[PATH_MAX];
      if (::getcwd(cwd, sizeof cwd)) d = d.empty() ? std::string(cwd) : std::string(cwd) + "/" + d;
    }
    while (d.size() > 1 && d.back() == '/') d.pop_back();
    return d;
  }();
  return dir;
}

std::string NativePath(std::string_view systemPath) {
  bool absolute = !systemPath.empty() && IsSeparator(systemPath.front());
  return Resolve(absolute, SplitParts(systemPath));
}

std::string SystemPath(std::string_view nativePath) {
  std::string out(nativePath);
  std::replace(out.begin(), out.end(), '/', '\\');
  return out;
}

std::optional<std::string> PathInside(std::string_view base, std::string_view name) {
  if (name.empty() || IsSeparator(name.front())) return std::nullopt;
  // The unsigned type matters: as a signed char, bytes from 0x80 up would be negative and be
  // refused as control bytes.
  for (unsigned char c : name)
    if (c < 0x20 || c == 0x7F || c == ':') return std::nullopt;
  std::vector<std::string> parts = SplitParts(name);
  if (parts.empty()) return std::nullopt;
  // Whole parts are compared, so a name like "a..b" passes while "a/../b" is refused. The parts of
  // base are added afterwards and are not held to this rule.
  for (const std::string& part : parts)
    if (part == "..") return std::nullopt;
  std::vector<std::string> all = SplitParts(base);
  all.insert(all.end(), parts.begin(), parts.end());
  return Resolve(!base.empty() && IsSeparator(base.front()), all);
}

// Matches greedily and remembers only the latest '*'. With "a*b" against "axbb", the star first
// takes nothing, then "x"; the 'b' that follows matches too early, so the star grows to "xb" and
// the last 'b' completes the match.
bool WildcardMatch(std::string_view pattern, std::string_view name) {
  if (pattern == "*.*" || pattern == "*") return true;
  const unsigned cp = GetCodePage();
  std::size_t p = 0, n = 0, starP = std::string_view::npos, starN = 0;
  while (n < name.size()) {
    if (p < pattern.size() && pattern[p] == '*') {
      starP = p++;
      starN = n;
    } else if (p < pattern.size() &&
               (pattern[p] == '?' || LowerByte(cp, static_cast<unsigned char>(pattern[p])) ==
                                         LowerByte(cp, static_cast<unsigned char>(name[n])))) {
      ++p;
      ++n;
    } else if (starP != std::string_view::npos) {
      // On a mismatch the latest star swallows one more byte and the rest of the pattern is
      // retried from just behind it.
      p = starP + 1;
      n = ++starN;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  return p == pattern.size();
}

std::vector<FoundFile> FindFiles(std::string_view pattern) {
  bool absolute = !pattern.empty() && IsSeparator(pattern.front());
  std::vector<std::string> parts = SplitParts(pattern);
  std::vector<FoundFile> found;
  if (parts.empty()) return found;
  std::string last = parts.back();
  parts.pop_back();
  // Only the last part acts as a pattern; wildcards in the folder parts are looked up as plain
  // names.
  std::string folder = parts.empty() && !absolute ? std::string(".") : Resolve(absolute, parts);
  DIR* dir = ::opendir(folder.c_str());
  if (!dir) return found;
  while (dirent* e = ::readdir(dir)) {
    std::string name = e->d_name;
    if (name == "." || name == ".." || !WildcardMatch(last, name)) continue;
    FoundFile f;
    f.name = name;
    struct stat st;
    // stat follows links, so a link to a folder is listed as a directory. When it fails, the entry
    // is still returned, with size 0 and directory false.
    if (::stat(Join(folder, name).c_str(), &st) == 0) {
      f.directory = S_ISDIR(st.st_mode);
      f.size = f.directory ? 0 : static_cast<unsigned long long>(st.st_size);
    }
    found.push_back(std::move(f));
  }
  ::closedir(dir);
  std::sort(found.begin(), found.end(), [](const FoundFile& a, const FoundFile& b) { return NameLess(a.name, b.name); });
  return found;
}

bool FileExists(std::string_view systemPath) {
  struct stat st;
  // Anything that exists and is not a folder counts as a file, after following links.
  return ::stat(NativePath(systemPath).c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}

bool DirectoryExists(std::string_view systemPath) {
  struct stat st;
  return ::stat(NativePath(systemPath).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::string CurrentDirectory() {
  char cwd[PATH_MAX];
  if (!::getcwd(cwd, sizeof cwd)) return std::string();
  return SystemPath(cwd);
}

}  // namespace platform::base
