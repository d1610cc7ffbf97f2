#pragma once
// Components by class id: the small part of the component model the system uses.
//
// A server is a shared object inside the installation folder that registers its
// classes under HKEY_LOCAL_MACHINE\SOFTWARE\Classes (ProgID\CLSID, CLSID\{...}\InprocServer32
// with its absolute path) and hands out class factories through its
// exported DllGetClassObject. Creation looks the class up in the registry, loads the
// server by that path (never unloaded) and asks its factory. Everything runs in the
// process that asks: there are no apartments, proxies or out-of-process servers, and
// initialising the library is bookkeeping. See README.md.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "platform/Export.h"
#include "platform/base/Types.h"

using HRESULT = LONG;
#define SUCCEEDED(hr) (HRESULT(hr) >= 0)
#define FAILED(hr) (HRESULT(hr) < 0)
#define S_OK HRESULT(0)
#define S_FALSE HRESULT(1)
#define NOERROR S_OK
#define E_NOTIMPL HRESULT(0x80004001u)
#define E_NOINTERFACE HRESULT(0x80004002u)
#define E_POINTER HRESULT(0x80004003u)
#define E_FAIL HRESULT(0x80004005u)
#define E_UNEXPECTED HRESULT(0x8000FFFFu)
#define E_ACCESSDENIED HRESULT(0x80070005u)
#define E_OUTOFMEMORY HRESULT(0x8007000Eu)
#define E_INVALIDARG HRESULT(0x80070057u)
#define CLASS_E_NOAGGREGATION HRESULT(0x80040110u)
#define CLASS_E_CLASSNOTAVAILABLE HRESULT(0x80040111u)
#define REGDB_E_READREGDB HRESULT(0x80040150u)
#define REGDB_E_WRITEREGDB HRESULT(0x80040151u)
#define REGDB_E_CLASSNOTREG HRESULT(0x80040154u)
#define SELFREG_E_TYPELIB HRESULT(0x80040200u)
#define SELFREG_E_CLASS HRESULT(0x80040201u)
#define CO_E_NOTINITIALIZED HRESULT(0x800401F0u)
#define CO_E_DLLNOTFOUND HRESULT(0x800401F8u)
#define CO_E_ERRORINDLL HRESULT(0x800401F9u)
#define CO_E_BAD_PATH HRESULT(0x80080004u)
#define HRESULT_FROM_WIN32(e) (HRESULT(e) <= 0 ? HRESULT(e) : HRESULT((DWORD(e) & 0xFFFFu) | 0x80070000u))
#define STDAPI extern "C" HRESULT
#define STDMETHODCALLTYPE

struct GUID {
  DWORD Data1 = 0;
  WORD Data2 = 0;
  WORD Data3 = 0;
  BYTE Data4[8] = {};
};
using CLSID = GUID;
using IID = GUID;
using REFGUID = const GUID&;
using REFCLSID = const CLSID&;
using REFIID = const IID&;

constexpr bool operator==(const GUID& a, const GUID& b) {
  if (a.Data1 != b.Data1 || a.Data2 != b.Data2 || a.Data3 != b.Data3) return false;
  for (int i = 0; i < 8; ++i) {
    if (a.Data4[i] != b.Data4[i]) return false;
  }
  return true;
}
inline constexpr GUID GUID_NULL{};
#define IsEqualGUID(a, b) ((a) == (b))
#define IsEqualIID(a, b) ((a) == (b))
#define IsEqualCLSID(a, b) ((a) == (b))

namespace platform::com {

// "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}" (the braces optional, hex digits of either
// case); nullopt for anything else.
constexpr std::optional<GUID> ParseGuid(std::string_view text) {
  if (text.size() == 38 && text.front() == '{' && text.back() == '}') text = text.substr(1, 36);
  if (text.size() != 36) return std::nullopt;
  auto hex = [](char c) -> int {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  };
  BYTE bytes[16] = {};
  std::size_t n = 0;
  for (std::size_t i = 0; i < 36; ++i) {
    if (i == 8 || i == 13 || i == 18 || i == 23) {
      if (text[i] != '-') return std::nullopt;
      continue;
    }
    int h = hex(text[i]), l = i + 1 < 36 ? hex(text[i + 1]) : -1;
    if (h < 0 || l < 0) return std::nullopt;
    bytes[n++] = BYTE(h * 16 + l);
    ++i;
  }
  GUID g;
  g.Data1 = DWORD(bytes[0]) << 24 | DWORD(bytes[1]) << 16 | DWORD(bytes[2]) << 8 | bytes[3];
  g.Data2 = WORD(bytes[4] << 8 | bytes[5]);
  g.Data3 = WORD(bytes[6] << 8 | bytes[7]);
  for (int i = 0; i < 8; ++i) g.Data4[i] = bytes[8 + i];
  return g;
}

// A GUID written in source; text that is not one does not compile.
consteval GUID Guid(const char* text) {
  std::optional<GUID> g = ParseGuid(text);
  if (!g) throw "not a GUID";
  return *g;
}

// The registry form: "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}", upper-case.
PLATFORM_API std::string GuidText(REFGUID guid);

}  // namespace platform::com

// The two interfaces every component has. Objects count their references and delete
// themselves at the last Release.
struct IUnknown {
  virtual HRESULT QueryInterface(REFIID iid, void** out) = 0;
  virtual ULONG AddRef() = 0;
  virtual ULONG Release() = 0;

 protected:
  ~IUnknown() = default;
};
using LPUNKNOWN = IUnknown*;

struct IClassFactory : IUnknown {
  virtual HRESULT CreateInstance(IUnknown* outer, REFIID iid, void** out) = 0;
  virtual HRESULT LockServer(BOOL lock) = 0;

 protected:
  ~IClassFactory() = default;
};

inline constexpr IID IID_IUnknown = platform::com::Guid("{00000000-0000-0000-C000-000000000046}");
inline constexpr IID IID_IClassFactory = platform::com::Guid("{00000001-0000-0000-C000-000000000046}");

// Initialising the library is counted per thread and changes nothing else: S_OK the
// first time on a thread, S_FALSE after.
PLATFORM_API HRESULT OleInitialize(LPVOID reserved);
PLATFORM_API void OleUninitialize();
PLATFORM_API HRESULT CoInitialize(LPVOID reserved);
PLATFORM_API void CoUninitialize();
// The class library's start-up of the library and of control hosting (bookkeeping).
PLATFORM_API BOOL AfxOleInit();
PLATFORM_API void AfxEnableControlContainer();

// Creation through the registry, as the platform names it.
PLATFORM_API HRESULT CoGetClassObject(REFCLSID clsid, DWORD context, LPVOID reserved, REFIID iid, LPVOID* out);
PLATFORM_API HRESULT CoCreateInstance(REFCLSID clsid, LPUNKNOWN outer, DWORD context, REFIID iid, LPVOID* out);
#define CLSCTX_INPROC_SERVER 0x1u
#define CLSCTX_ALL 0x17u

namespace platform::com {

// Tests: makes OleInitialize (and AfxOleInit) fail on every thread until cleared.
PLATFORM_API void SetInitializeFailure(bool fail);

// Registry look-ups. why (when given) receives a sentence for a log on failure.
// ProgID -> class id (HKLM\SOFTWARE\Classes\<ProgID>\CLSID). A ProgID must be a single
// key name: empty, over-long or with a "\" it is E_INVALIDARG.
PLATFORM_API HRESULT ClassOfProgId(std::string_view progId, CLSID* out, std::string* why = nullptr);
// Class id -> the registered server file, as written (system form).
PLATFORM_API HRESULT ServerOfClass(REFCLSID clsid, std::string* systemPath, std::string* why = nullptr);
// The native path of a registered server that may be loaded: an absolute path to an
// existing file inside the installation folder (after links are followed). A path
// elsewhere is E_ACCESSDENIED, a missing file HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND).
PLATFORM_API HRESULT CheckServerPath(std::string_view systemPath, std::string* nativePath, std::string* why = nullptr);

// The class factory of a registered class: its server checked, loaded and asked.
PLATFORM_API HRESULT GetClassObject(REFCLSID clsid, REFIID iid, void** out, std::string* why = nullptr);
// An object of a registered class, and of a class named by its ProgID.
PLATFORM_API HRESULT CreateInstance(REFCLSID clsid, REFIID iid, void** out, std::string* why = nullptr);
PLATFORM_API HRESULT CreateInstance(std::string_view progId, REFIID iid, void** out, std::string* why = nullptr);

}  // namespace platform::com
