#include "platform/base/Module.h"

#include <dlfcn.h>
#include <link.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>

#include "platform/base/Paths.h"

namespace platform::base {

struct LoadedModule {
  void* handle = nullptr;
  std::string path;
};

namespace {

struct Modules {
  std::mutex mutex;
  std::map<void*, std::unique_ptr<LoadedModule>> byHandle;  // never emptied: modules stay loaded
};
Modules& Loaded() {
  static Modules* m = new Modules;
  return *m;
}

// libplatform holds the process's one window manager, queue, registry and chains. A
// second copy (another file of the same name, or a copy under another path) would
// split them silently, so the second copy to be mapped stops the process.
int CountPlatformCopies(dl_phdr_info* info, std::size_t, void* data) {
  const char* name = info->dlpi_name ? info->dlpi_name : "";
  const char* base = std::strrchr(name, '/');
  base = base ? base + 1 : name;
  if (std::strcmp(base, "libplatform.so") == 0) ++*static_cast<int*>(data);
  return 0;
}

__attribute__((constructor)) void RefuseSecondCopy() {
  int copies = 0;
  dl_iterate_phdr(CountPlatformCopies, &copies);
  if (copies > 1) {
    std::fprintf(stderr, "libplatform.so is mapped twice in this process; refusing to run\n");
    std::_Exit(70);
  }
}

}  // namespace

LoadedModule* OpenModule(std::string_view absolutePath, std::string* error) {
  if (absolutePath.empty() || (absolutePath.front() != '/' && absolutePath.front() != '\\')) {
    if (error) *error = "a module is loaded by absolute path only: " + std::string(absolutePath);
    return nullptr;
  }
  std::string path = NativePath(absolutePath);
  void* handle = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
  if (!handle) {
    const char* why = ::dlerror();
    if (error) *error = why ? why : ("cannot load " + path);
    return nullptr;
  }
  Modules& m = Loaded();
  std::lock_guard lock(m.mutex);
  auto& entry = m.byHandle[handle];
  if (!entry) {
    entry = std::make_unique<LoadedModule>();
    entry->handle = handle;
    entry->path = path;
  } else {
    ::dlclose(handle);  // drops only the extra reference; the module stays
  }
  return entry.get();
}

void* ModuleSymbol(LoadedModule* module, const char* name) {
  if (!module || !name) return nullptr;
  return ::dlsym(module->handle, name);
}

const std::string& ModulePath(const LoadedModule* module) {
  static const std::string none;
  return module ? module->path : none;
}

}  // namespace platform::base
