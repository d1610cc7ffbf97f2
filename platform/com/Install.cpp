// The installer's entry points of a control library: register or unregister it between
// initialising and uninitialising the library, with a plain box on failure.
#include "platform/com/Server.h"
#include "platform/res/Resources.h"
#include "platform/ui/Window.h"

namespace platform::com::detail {

int InstallControl(const ServerModule& m, HWND owner, bool install) {
  res::ModuleScope scope(m.module);
  if (FAILED(OleInitialize(nullptr))) {
    ::MessageBox(owner, "OLE initialization failed", "Inside DLL", MB_OK);
    return -1;
  }
  HRESULT hr = install ? RegisterServer(m) : UnregisterServer(m);
  // Undone on both paths, so a failed attempt leaves no initialisation behind.
  OleUninitialize();
  if (FAILED(hr)) {
    ::MessageBox(owner, install ? "OCX registration failed" : "OCX unregistration failed", "Inside DLL", MB_OK);
    return -2;
  }
  return 0;
}

}  // namespace platform::com::detail
