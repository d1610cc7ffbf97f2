/*
 * Wraps the native file calls for callers that hold system paths: each path goes through
 * NativePath first, and the result is handed to the C or POSIX call. The platform-style functions
 * turn a null path into an empty one and refuse it before touching the disk. They report failure
 * only by their return value. _read and _lseek work on an open descriptor and need no path.
 */
#include "platform/base/Files.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <string>

#include "platform/base/Paths.h"

namespace platform::base {

std::FILE* OpenFile(std::string_view systemPath, const char* mode) {
  if (!mode) return nullptr;
  return std::fopen(NativePath(systemPath).c_str(), mode);
}

int OpenDescriptor(std::string_view systemPath, int flags, int mode) {
  // The descriptor is closed on exec, so a started program does not inherit it by accident.
  return ::open(NativePath(systemPath).c_str(), flags | O_CLOEXEC, mode);
}

bool MakeExecutable(std::string_view systemPath) {
  std::string p = NativePath(systemPath);
  struct stat st;
  if (p.empty() || ::stat(p.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
  mode_t mode = st.st_mode & 07777;
  // Each read bit shifted right by two is the execute bit of the same class: 0640 gives 0110 and
  // ends as 0750. Set-id and sticky bits are kept by the mask above.
  return ::chmod(p.c_str(), mode | ((mode & 0444) >> 2)) == 0;
}

}  // namespace platform::base

using platform::base::NativePath;

namespace {
std::string Native(LPCSTR path) { return path ? NativePath(path) : std::string(); }
}  // namespace

BOOL DeleteFile(LPCSTR path) {
  std::string p = Native(path);
  struct stat st;
  // lstat looks at the link itself, so a symbolic link to a folder is removed as a link while a
  // real folder is refused.
  if (p.empty() || ::lstat(p.c_str(), &st) != 0 || S_ISDIR(st.st_mode)) return FALSE;
  return ::unlink(p.c_str()) == 0;
}

BOOL MoveFile(LPCSTR from, LPCSTR to) {
  std::string a = Native(from), b = Native(to);
  if (a.empty() || b.empty()) return FALSE;
  // Never replaces: the target must not exist.
  return ::renameat2(AT_FDCWD, a.c_str(), AT_FDCWD, b.c_str(), RENAME_NOREPLACE) == 0;
}

BOOL CopyFile(LPCSTR from, LPCSTR to, BOOL failIfExists) {
  std::string a = Native(from), b = Native(to);
  if (a.empty() || b.empty()) return FALSE;
  struct stat st;
  // lstat also counts a dangling link as an existing target.
  if (failIfExists && ::lstat(b.c_str(), &st) == 0) return FALSE;
  std::ifstream in(a, std::ios::binary);
  if (!in) return FALSE;
  // Written beside the target and renamed over it, so a reader never sees half a file.
  std::string temp = b + ".copy-tmp";
  {
    // The temporary name shares the target's folder, so the rename stays within one file system.
    // The inner scope closes the stream before that rename.
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    if (!out) return FALSE;
    out << in.rdbuf();
    if (!out.flush()) {
      ::unlink(temp.c_str());
      return FALSE;
    }
  }
  if (::rename(temp.c_str(), b.c_str()) != 0) {
    ::unlink(temp.c_str());
    return FALSE;
  }
  return TRUE;
}

BOOL CreateDirectory(LPCSTR path, void*) {
  std::string p = Native(path);
  return !p.empty() && ::mkdir(p.c_str(), 0755) == 0;
}

BOOL RemoveDirectory(LPCSTR path) {
  std::string p = Native(path);
  return !p.empty() && ::rmdir(p.c_str()) == 0;
}

DWORD GetFileAttributes(LPCSTR path) {
  std::string p = Native(path);
  struct stat st;
  if (p.empty() || ::stat(p.c_str(), &st) != 0) return INVALID_FILE_ATTRIBUTES;
  // Exactly one attribute is returned, and a folder never shows as read-only.
  if (S_ISDIR(st.st_mode)) return FILE_ATTRIBUTE_DIRECTORY;
  return ::access(p.c_str(), W_OK) == 0 ? FILE_ATTRIBUTE_NORMAL : FILE_ATTRIBUTE_READONLY;
}

DWORD GetCurrentDirectory(DWORD size, LPSTR buffer) {
  std::string cwd = platform::base::CurrentDirectory();
  // The two results differ by the terminator: a 10-character directory needs size 11. Size 10
  // returns 11 and leaves the buffer untouched; success returns 10.
  if (!buffer || size < cwd.size() + 1) return DWORD(cwd.size() + 1);
  std::memcpy(buffer, cwd.c_str(), cwd.size() + 1);
  return DWORD(cwd.size());
}

int _access(const char* path, int mode) {
  std::string p = Native(path);
  // F_OK is zero, so mode 0 tests existence alone and mode 6 asks for reading and writing
  // together.
  int how = F_OK;
  if (mode & 2) how |= W_OK;
  if (mode & 4) how |= R_OK;
  return !p.empty() && ::access(p.c_str(), how) == 0 ? 0 : -1;
}

int _read(int handle, void* buffer, unsigned count) {
  for (;;) {
    const ssize_t n = ::read(handle, buffer, count);
    if (n >= 0 || errno != EINTR) return int(n);
  }
}

long _lseek(int handle, long offset, int origin) { return long(::lseek(handle, off_t(offset), origin)); }
