// A second process for the tests: loads a control library by path and calls one of its
// entry points. com_register <library> register|unregister|install|uninstall
// Exit status 0 when the entry point succeeded, 1 when it failed, 2 when it could not run.
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/base/Module.h"
#include "platform/com/Com.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: com_register <library> register|unregister|install|uninstall\n");
    return 2;
  }
  std::string error;
  platform::base::LoadedModule* module = platform::base::OpenModule(argv[1], &error);
  if (!module) {
    std::fprintf(stderr, "com_register: %s\n", error.c_str());
    return 2;
  }
  const std::string what = argv[2];
  if (what == "register" || what == "unregister") {
    auto entry = platform::base::ModuleFunction<HRESULT (*)()>(
        module, what == "register" ? "DllRegisterServer" : "DllUnregisterServer");
    if (!entry) return 2;
    HRESULT hr = entry();
    return SUCCEEDED(hr) ? 0 : 1;
  }
  auto entry = platform::base::ModuleFunction<int (*)(HWND, DWORD, DWORD)>(
      module, what == "install" ? "DllInstallControl" : "DllUninstallControl");
  if (!entry) return 2;
  return entry(nullptr, 0, 0) == 0 ? 0 : 1;
}
