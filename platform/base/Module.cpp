#include "platform/base/Module.h"

#include <dlfcn.h>
#include <link.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <vector>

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

bool ReadWhole(const std::string& path, std::string* out) {
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return false;
  char buffer[65536];
  for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, f)) > 0;) out->append(buffer, n);
  bool ok = !std::ferror(f);
  std::fclose(f);
  return ok;
}

// The module file and the libraries it needs from its own folder that are not mapped yet: the
// loader would map a file cut short past its end and the process would end on the first
// touch of such a page.
bool CheckBeforeMapping(const std::string& path, std::set<std::string>& seen, std::string* error) {
  if (!seen.insert(path).second || seen.size() > 64) return true;
  std::string bytes;
  if (!ReadWhole(path, &bytes)) return true;  // the loader says what is missing
  std::vector<std::string> needed;
  std::string why;
  if (!CheckModuleImage(bytes, &needed, &why)) {
    if (error) *error = path + " is refused: " + why;
    return false;
  }
  const std::string folder = path.substr(0, path.rfind('/') + 1);
  for (const std::string& name : needed) {
    if (name.empty() || name.find('/') != std::string::npos) continue;
    if (void* loaded = ::dlopen(name.c_str(), RTLD_NOW | RTLD_NOLOAD)) {
      ::dlclose(loaded);
      continue;
    }
    const std::string beside = folder + name;
    if (::access(beside.c_str(), F_OK) == 0 && !CheckBeforeMapping(beside, seen, error)) return false;
  }
  return true;
}

}  // namespace

LoadedModule* OpenModule(std::string_view absolutePath, std::string* error) {
  if (absolutePath.empty() || (absolutePath.front() != '/' && absolutePath.front() != '\\')) {
    if (error) *error = "a module is loaded by absolute path only: " + std::string(absolutePath);
    return nullptr;
  }
  std::string path = NativePath(absolutePath);
  std::set<std::string> seen;
  void* loaded = ::dlopen(path.c_str(), RTLD_NOW | RTLD_NOLOAD);
  if (loaded) ::dlclose(loaded);
  if (!loaded && !CheckBeforeMapping(path, seen, error)) return nullptr;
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
