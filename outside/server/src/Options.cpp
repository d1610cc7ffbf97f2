/*
 * Locates the running executable's folder through Linux's /proc/self/exe and tests paths with
 * stat.
 */
#include "outside/server/src/Options.h"

#include <sys/stat.h>
#include <unistd.h>

#include <climits>

namespace casino::server {

std::string ProgramDir() {
  char buf[PATH_MAX];
  ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
  if (n <= 0) return "./";
  // readlink adds no NUL, so its count sets the length.
  std::string p(buf, static_cast<size_t>(n));
  return p.substr(0, p.rfind('/') + 1);
}

bool Exists(const std::string& path) {
  struct stat st {};
  return stat(path.c_str(), &st) == 0;
}

}  // namespace casino::server
