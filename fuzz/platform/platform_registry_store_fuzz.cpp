// The registry's file store opened on any file: every key and value it holds is walked and
// read; a damaged file is refused or read as what it holds, never a crash.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "platform/registry/Backends.h"

using namespace platform::registry;

namespace {
std::string StorePath() {
  static const std::string path = "/tmp/fuzz-registry-" + std::to_string(getpid()) + ".db";
  return path;
}

void Walk(Store& store, KeyId key, int depth) {
  if (depth > 8) return;
  ValueEntry v;
  for (DWORD i = 0; i < 64 && store.EnumValue(key, i, v) == ERROR_SUCCESS; ++i) store.Query(key, v.name, v);
  std::string name;
  for (DWORD i = 0; i < 64 && store.EnumKey(key, i, name) == ERROR_SUCCESS; ++i) {
    KeyId child = 0;
    if (store.Open(key, Path{name}, child) == ERROR_SUCCESS) Walk(store, child, depth + 1);
  }
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string path = StorePath();
  std::remove(path.c_str());
  for (const char* tail : {"-journal", "-wal", "-shm"}) std::remove((path + tail).c_str());
  if (std::FILE* f = std::fopen(path.c_str(), "wb")) {
    std::fwrite(data, 1, size, f);
    std::fclose(f);
  }
  std::string error;
  StorePtr store = OpenSqliteStore(path, error);
  if (!store) return 0;
  Walk(*store, kRootKey, 0);
  KeyId key = 0;
  bool created = false;
  if (store->Create(kRootKey, Path{"SOFTWARE", "Fuzz"}, key, created) == ERROR_SUCCESS)
    store->Set(key, "Value", REG_SZ, "text");
  return 0;
}
