#pragma once
// Resource modules and chains.
//
// Every module with resources has a record: the program (the application module),
// each control library (a module of its own, with its own chain), and each extension
// library (a language pack, the client-services library), which has no chain of its
// own and joins the chain of whichever module is current when it is loaded or bound.
//
// Each thread has a current module. Lookups by id search the current module's own
// resources, then its chain: the libraries joined last first. Whoever runs code on
// behalf of a module makes it current for the call (ModuleScope): the function that
// calls window procedures, a module's entry points, work handed to the UI thread.
// Platform threads start with the current module of the thread that started them.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/Export.h"
#include "platform/base/Types.h"
#include "platform/res/DialogTemplate.h"
#include "platform/res/ResourceFormat.h"

namespace platform::res {

class Module;  // opaque; lives until the process ends

// The program's module: current on every thread that nobody switched.
PLATFORM_API Module* ApplicationModule();
PLATFORM_API Module* CurrentModule();
// Makes module current on this thread (null: the application module); returns the
// module that was current.
PLATFORM_API Module* SetCurrentModule(Module* module);

// Makes a module current for a scope and restores the previous one after it.
class ModuleScope {
 public:
  explicit ModuleScope(Module* module) : previous_(SetCurrentModule(module)) {}
  ~ModuleScope() { SetCurrentModule(previous_); }
  ModuleScope(const ModuleScope&) = delete;
  ModuleScope& operator=(const ModuleScope&) = delete;

 private:
  Module* previous_;
};

// The record of the module this code is linked into. Defined by the code that the
// build's casino_pack() and casino_module_resources() generate for each module.
Module* ThisModule();

// What a module is.
PLATFORM_API const char* ModuleName(const Module* module);  // its file name, "Roulette.ocx"
PLATFORM_API bool IsSystemModule(const Module* module);     // the platform's own: sound and bitmap walks skip it
PLATFORM_API std::uint32_t ModuleCodePage(const Module* module);  // of its texts
// The file version a, b, c, d of the module's version record; false when it has none.
PLATFORM_API bool ModuleVersion(const Module* module, WORD version[4]);

// Puts library into the chain of the current module, in front of the libraries
// already there. A library may join a chain more than once; entries are never removed.
PLATFORM_API void JoinChain(Module* library);
// The chain of a module, first searched first (the module itself not included).
PLATFORM_API std::vector<Module*> Chain(const Module* module);

// A found resource: the module that holds it and its bytes (followed by a NUL),
// valid for the life of the process.
struct Resource {
  Module* module = nullptr;
  const std::uint8_t* data = nullptr;
  std::size_t size = 0;
  explicit operator bool() const { return module != nullptr; }
};

enum class Walk {
  Everything,  // the module, its chain's libraries, then the chain's system libraries
  SkipSystem,  // the module and its chain's libraries, system libraries left out
};

// Type numbers: kTypeString, kTypeDialog, kTypeBitmap, kTypeCursor, kTypeWave, kTypeVersion.
PLATFORM_API Resource FindInModule(const Module* module, std::uint32_t type, UINT id);
// Searches the current module's own resources and then its chain.
PLATFORM_API Resource Find(std::uint32_t type, UINT id, Walk walk = Walk::Everything);

// Typed lookups through the current module's chain.
PLATFORM_API bool LoadText(UINT id, std::string& out);
PLATFORM_API std::optional<DialogTemplate> LoadDialogTemplate(UINT id);
PLATFORM_API std::optional<CursorImage> LoadCursorImage(UINT id);
// The bitmap: BITMAPINFOHEADER, colour table and pixels, one block. Skips system modules.
PLATFORM_API Resource FindBitmap(UINT id);
// WAVE data with its canonical 44-byte header. Skips system modules.
PLATFORM_API Resource FindWave(UINT id);

// A module as the platform's handles name it, and back.
inline HINSTANCE ModuleHandle(Module* module) { return reinterpret_cast<HINSTANCE>(module); }
inline Module* HandleModule(HINSTANCE handle) { return reinterpret_cast<Module*>(handle); }

namespace detail {
enum class Kind { Application, Own, Extension };
// Called once per module by its generated code, before the module's other static
// objects are built. The application kind attaches the blob to ApplicationModule().
PLATFORM_API Module* RegisterModule(Kind kind, const char* name, const void* blob, std::size_t size, bool system);
}  // namespace detail

}  // namespace platform::res

// ---------------------------------------------------------------------------------
// The platform's names, as the system's code calls them.

typedef struct HRSRC__* HRSRC;
typedef void* HGLOBAL;

// The same definitions as the window layer's (platform/ui/Messages.h).
#ifndef MAKEINTRESOURCE
#define MAKEINTRESOURCE(i) (reinterpret_cast<LPCSTR>(static_cast<std::uintptr_t>(WORD(i))))
#endif
#ifndef IS_INTRESOURCE
#define IS_INTRESOURCE(p) ((reinterpret_cast<std::uintptr_t>(p) >> 16) == 0)
#endif
#define RT_CURSOR MAKEINTRESOURCE(1)
#define RT_BITMAP MAKEINTRESOURCE(2)
#define RT_DIALOG MAKEINTRESOURCE(5)
#define RT_STRING MAKEINTRESOURCE(6)
#define RT_GROUP_CURSOR MAKEINTRESOURCE(12)  // looked up as RT_CURSOR: a cursor is one image here
#define RT_VERSION MAKEINTRESOURCE(16)

// The own resources of the current module.
PLATFORM_API HINSTANCE AfxGetResourceHandle();
// The first module of the current chain that holds the resource; when none does,
// AfxGetResourceHandle(). Names are ids (MAKEINTRESOURCE); types ids or "WAVE".
PLATFORM_API HINSTANCE AfxFindResourceHandle(const char* name, const char* type);

// One module only, as the platform does. Null when it holds no such resource.
PLATFORM_API HRSRC FindResource(HMODULE module, const char* name, const char* type);
PLATFORM_API HGLOBAL LoadResource(HMODULE module, HRSRC resource);
PLATFORM_API LPVOID LockResource(HGLOBAL data);
PLATFORM_API DWORD SizeofResource(HMODULE module, HRSRC resource);
PLATFORM_API BOOL FreeResource(HGLOBAL data);  // resources stay mapped: nothing to free
// The string of one module, cut to fit size bytes with the terminator (never inside a
// double-byte character); the length copied, 0 when the module has no such string.
PLATFORM_API int LoadString(HINSTANCE module, UINT id, LPSTR buffer, int size);


// The class library's extension-module record and chain entry. An extension library
// fills its record once (AfxInitExtensionModule) and creates a CDynLinkLibrary for
// every chain it joins; the entry joins the chain of the current module and lives until
// the process ends (the chain owns it: create it with new and never delete it).
struct AFX_EXTENSION_MODULE {
  BOOL bInitialized = FALSE;
  HMODULE hModule = nullptr;
  HMODULE hResource = nullptr;
};
PLATFORM_API BOOL AfxInitExtensionModule(AFX_EXTENSION_MODULE& state, HMODULE module);

class PLATFORM_API CDynLinkLibrary {
 public:
  explicit CDynLinkLibrary(AFX_EXTENSION_MODULE& state, BOOL system = FALSE);
  CDynLinkLibrary(HINSTANCE module, HINSTANCE resource, BOOL system = FALSE);
  CDynLinkLibrary(const CDynLinkLibrary&) = delete;
  CDynLinkLibrary& operator=(const CDynLinkLibrary&) = delete;

  HMODULE m_hModule;
  HMODULE m_hResource;
  BOOL m_bSystem;

 private:
  ~CDynLinkLibrary() = default;  // entries are never freed
};
