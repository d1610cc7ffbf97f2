// The six entry points of a control library, compiled into each one by casino_control().
// Each runs with the library's resource module current (the helpers switch to it).
#include "platform/com/Server.h"
#include "platform/res/Resources.h"

namespace {
const char g_anchor = 0;  // an address inside this library
platform::com::detail::ServerModule Self() { return {platform::res::ThisModule(), &g_anchor}; }
}  // namespace

#define CASINO_CONTROL_ENTRY extern "C" __attribute__((visibility("default")))

CASINO_CONTROL_ENTRY HRESULT DllRegisterServer() { return platform::com::detail::RegisterServer(Self()); }
CASINO_CONTROL_ENTRY HRESULT DllUnregisterServer() { return platform::com::detail::UnregisterServer(Self()); }
CASINO_CONTROL_ENTRY HRESULT DllGetClassObject(REFCLSID clsid, REFIID iid, void** out) {
  return platform::com::detail::GetClassObject(Self(), clsid, iid, out);
}
CASINO_CONTROL_ENTRY HRESULT DllCanUnloadNow() { return platform::com::detail::CanUnloadNow(Self()); }
// The owner window and two words the installer passes; the words are not used.
CASINO_CONTROL_ENTRY int DllInstallControl(HWND owner, DWORD, DWORD) {
  return platform::com::detail::InstallControl(Self(), owner, true);
}
CASINO_CONTROL_ENTRY int DllUninstallControl(HWND owner, DWORD, DWORD) {
  return platform::com::detail::InstallControl(Self(), owner, false);
}
