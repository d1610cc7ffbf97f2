#pragma once
// Dynamic modules (shared objects) loaded by absolute path with RTLD_NOW | RTLD_LOCAL
// and never unloaded, so no code pointer can outlive the code it points into.
#include <string>
#include <string_view>

#include "platform/Export.h"

namespace platform::base {

struct LoadedModule;  // opaque

// Loads (or finds already loaded) the module at an absolute path (system or native
// form). Null on failure, with the reason in *error when given. Relative names are refused.
PLATFORM_API LoadedModule* OpenModule(std::string_view absolutePath, std::string* error = nullptr);
// The address of a function or data symbol; null when the module does not define it.
PLATFORM_API void* ModuleSymbol(LoadedModule* module, const char* name);
// The native path the module was loaded from.
PLATFORM_API const std::string& ModulePath(const LoadedModule* module);

template <class T>
T ModuleFunction(LoadedModule* module, const char* name) {
  return reinterpret_cast<T>(ModuleSymbol(module, name));
}

}  // namespace platform::base
