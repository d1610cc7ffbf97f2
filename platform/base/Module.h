#pragma once
// Dynamic modules (shared objects) loaded by absolute path with RTLD_NOW | RTLD_LOCAL
// and never unloaded, so no code pointer can outlive the code it points into.
#include <string>
#include <string_view>
#include <vector>

#include "platform/Export.h"

namespace platform::base {

struct LoadedModule;  // opaque

// Loads (or finds already loaded) the module at an absolute path (system or native
// form). Null on failure, with the reason in *error when given. Relative names are refused.
// A module file cut short or damaged, or a library it needs from its own folder that is
// (a pack beside a control), is refused before anything of it is mapped.
PLATFORM_API LoadedModule* OpenModule(std::string_view absolutePath, std::string* error = nullptr);
// The bytes of a module file hold every part the loader maps, and the names of the libraries
// it needs (into *needed, when given). False with the reason otherwise.
PLATFORM_API bool CheckModuleImage(std::string_view bytes, std::vector<std::string>* needed, std::string* error);
// The address of a function or data symbol; null when the module does not define it.
PLATFORM_API void* ModuleSymbol(LoadedModule* module, const char* name);
// The native path the module was loaded from.
PLATFORM_API const std::string& ModulePath(const LoadedModule* module);

template <class T>
T ModuleFunction(LoadedModule* module, const char* name) {
  return reinterpret_cast<T>(ModuleSymbol(module, name));
}

}  // namespace platform::base
