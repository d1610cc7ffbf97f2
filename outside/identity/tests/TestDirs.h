#pragma once
// The test's environment names the installation and the sources; the build's paths stand in.
#include <cstdlib>
#include <string>

inline std::string InstallDir() {
  const char* d = std::getenv("CASINO_DIR");
  return d && *d ? d : CASINO_DIR_FALLBACK;
}
inline std::string SourceDir() {
  const char* d = std::getenv("CASINO_SOURCE_DIR");
  return d && *d ? d : CASINO_SOURCE_DIR_FALLBACK;
}
