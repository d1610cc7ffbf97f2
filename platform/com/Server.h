#pragma once
// The server side: what a control library holds and what its six exported entry
// points (DllRegisterServer, DllUnregisterServer, DllGetClassObject, DllCanUnloadNow,
// DllInstallControl, DllUninstallControl) do. The entry points themselves are compiled
// into each library by casino_control() (Control.cmake); they run with the library's
// resource module current.
//
// A library declares its classes with CASINO_SERVER_CLASS (or CASINO_CONTROL_CLASS in
// Control.h for controls) and may have one module object (a COleControlModule), whose
// InitInstance runs once, before the first entry point does anything.
#include "platform/Export.h"
#include "platform/base/Types.h"
#include "platform/com/Com.h"

namespace platform::res {
class Module;
}

namespace platform::com {

// Makes an object of the class and gives its interface iid (S_OK), or an error with
// *out null. Called with the class's module current.
using CreateFunction = HRESULT (*)(REFIID iid, void** out);

struct ClassInfo {
  const char* progId = nullptr;  // "Roulette.RouletteCtrlZelq.1"
  CLSID clsid{};
  const char* name = nullptr;    // shown by tools: "Roulette Control"
  CLSID propertyPage{};          // GUID_NULL: none
  GUID typeLibrary{};            // GUID_NULL: none
  CreateFunction create = nullptr;
};

// A class of the library that this object lives in; constructed at load time.
class PLATFORM_API ServerClass {
 public:
  explicit ServerClass(const ClassInfo& info);
  ~ServerClass();
  ServerClass(const ServerClass&) = delete;
  ServerClass& operator=(const ServerClass&) = delete;
  const ClassInfo& info() const { return info_; }

 private:
  ClassInfo info_;
};

// Live objects of a module (DllCanUnloadNow answers S_FALSE while there are any).
PLATFORM_API void CountObject(platform::res::Module* module, int delta);

namespace detail {
// What the entry points compiled into a library pass: its resource module and an
// address inside it.
struct ServerModule {
  platform::res::Module* module;
  const void* anchor;
};
PLATFORM_API HRESULT RegisterServer(const ServerModule& m);
PLATFORM_API HRESULT UnregisterServer(const ServerModule& m);
PLATFORM_API HRESULT GetClassObject(const ServerModule& m, REFCLSID clsid, REFIID iid, void** out);
PLATFORM_API HRESULT CanUnloadNow(const ServerModule& m);
PLATFORM_API int InstallControl(const ServerModule& m, HWND owner, bool install);
}  // namespace detail

}  // namespace platform::com

// The module object of a control library (one per library, a global object). Its
// InitInstance runs once with the library's module current, before the library's first
// entry point; when it fails the entry points fail (E_FAIL).
class PLATFORM_API COleControlModule {
 public:
  COleControlModule();
  virtual ~COleControlModule();
  COleControlModule(const COleControlModule&) = delete;
  COleControlModule& operator=(const COleControlModule&) = delete;

  virtual BOOL InitInstance();
};

#define CASINO_COM_JOIN2(a, b) a##b
#define CASINO_COM_JOIN(a, b) CASINO_COM_JOIN2(a, b)

// CASINO_SERVER_CLASS(create, "Prog.Id.1", "{clsid}", "Name"): a class of this library
// made by create (a CreateFunction).
#define CASINO_SERVER_CLASS(create, progId, clsidText, displayName)                                        \
  static ::platform::com::ServerClass CASINO_COM_JOIN(casino_server_class_, __LINE__)(                     \
      ::platform::com::ClassInfo{progId, ::platform::com::Guid(clsidText), displayName, GUID_NULL, GUID_NULL, \
                                 create})
