// Finding and creating registered classes.
#include "platform/com/Com.h"

#include <sys/stat.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "platform/base/Module.h"
#include "platform/base/Paths.h"
#include "platform/registry/Registry.h"

namespace platform::com {

namespace {

std::atomic<bool> g_failInitialize{false};
thread_local int t_initCount = 0;

void Say(std::string* why, std::string text) {
  if (why) *why = std::move(text);
}

// The default value of HKLM\SOFTWARE\Classes\<path>, or nothing.
bool ReadClassesDefault(const std::string& path, std::string& value) {
  HKEY key = nullptr;
  if (registry::OpenKey(HKEY_LOCAL_MACHINE, "SOFTWARE\\Classes\\" + path, key, KEY_QUERY_VALUE) != ERROR_SUCCESS)
    return false;
  LONG r = registry::GetString(key, "", value);
  registry::CloseKey(key);
  return r == ERROR_SUCCESS;
}

// The path with every link resolved, or empty when it does not exist.
std::string Resolved(const std::string& native) {
  std::error_code ec;
  std::filesystem::path p = std::filesystem::canonical(native, ec);
  return ec ? std::string() : p.string();
}

using GetClassObjectFunction = HRESULT (*)(REFCLSID, REFIID, void**);

}  // namespace

std::string GuidText(REFGUID g) {
  char text[40];
  std::snprintf(text, sizeof text, "{%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}", unsigned(g.Data1),
                unsigned(g.Data2), unsigned(g.Data3), g.Data4[0], g.Data4[1], g.Data4[2], g.Data4[3], g.Data4[4],
                g.Data4[5], g.Data4[6], g.Data4[7]);
  return text;
}

void SetInitializeFailure(bool fail) { g_failInitialize = fail; }

HRESULT ClassOfProgId(std::string_view progId, CLSID* out, std::string* why) {
  if (out) *out = GUID_NULL;
  std::string name(progId);
  if (name.empty() || name.size() > registry::kMaxKeyNameLength || name.find('\\') != std::string::npos ||
      name.find('\0') != std::string::npos) {
    Say(why, "\"" + name + "\" is not a ProgID");
    return E_INVALIDARG;
  }
  std::string text;
  if (!ReadClassesDefault(name + "\\CLSID", text)) {
    Say(why, "ProgID " + name + " is not registered");
    return REGDB_E_CLASSNOTREG;
  }
  std::optional<GUID> clsid = ParseGuid(text);
  if (!clsid) {
    Say(why, "ProgID " + name + " names the class \"" + text + "\", which is not a class id");
    return REGDB_E_CLASSNOTREG;
  }
  if (out) *out = *clsid;
  return S_OK;
}

HRESULT ServerOfClass(REFCLSID clsid, std::string* systemPath, std::string* why) {
  std::string path;
  if (!ReadClassesDefault("CLSID\\" + GuidText(clsid) + "\\InprocServer32", path) || path.empty()) {
    Say(why, "class " + GuidText(clsid) + " has no registered server");
    return REGDB_E_CLASSNOTREG;
  }
  if (systemPath) *systemPath = path;
  return S_OK;
}

HRESULT CheckServerPath(std::string_view systemPath, std::string* nativePath, std::string* why) {
  std::string given(systemPath);
  if (given.empty() || (given.front() != '\\' && given.front() != '/')) {
    Say(why, "server \"" + given + "\" is not an absolute path");
    return CO_E_BAD_PATH;
  }
  std::string native = base::NativePath(given);
  std::string file = Resolved(native);
  struct stat st {};
  if (file.empty() || ::stat(file.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) {
    Say(why, "server " + native + " does not exist");
    return HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND);
  }
  // Code is loaded only from the installation: a key pointing elsewhere is refused.
  std::string install = Resolved(base::InstallDir());
  if (install.empty() || file.size() <= install.size() + 1 || file.compare(0, install.size(), install) != 0 ||
      (install.back() != '/' && file[install.size()] != '/')) {
    Say(why, "server " + file + " lies outside the installation folder " + base::InstallDir());
    return E_ACCESSDENIED;
  }
  if (nativePath) *nativePath = file;
  return S_OK;
}

HRESULT GetClassObject(REFCLSID clsid, REFIID iid, void** out, std::string* why) {
  if (!out) return E_POINTER;
  *out = nullptr;
  std::string registered, native;
  if (HRESULT hr = ServerOfClass(clsid, &registered, why); FAILED(hr)) return hr;
  if (HRESULT hr = CheckServerPath(registered, &native, why); FAILED(hr)) return hr;
  std::string error;
  base::LoadedModule* module = base::OpenModule(native, &error);
  if (!module) {
    Say(why, "cannot load " + native + ": " + error);
    return CO_E_DLLNOTFOUND;
  }
  auto entry = base::ModuleFunction<GetClassObjectFunction>(module, "DllGetClassObject");
  if (!entry) {
    Say(why, native + " has no DllGetClassObject");
    return CO_E_ERRORINDLL;
  }
  HRESULT hr = entry(clsid, iid, out);
  if (FAILED(hr)) {
    *out = nullptr;
    char code[16];
    std::snprintf(code, sizeof code, "0x%08X", unsigned(hr));
    Say(why, native + " has no class " + GuidText(clsid) + " (" + code + ")");
  }
  return hr;
}

HRESULT CreateInstance(REFCLSID clsid, REFIID iid, void** out, std::string* why) {
  if (!out) return E_POINTER;
  *out = nullptr;
  IClassFactory* factory = nullptr;
  HRESULT hr = GetClassObject(clsid, IID_IClassFactory, reinterpret_cast<void**>(&factory), why);
  if (FAILED(hr)) return hr;
  hr = factory->CreateInstance(nullptr, iid, out);
  factory->Release();
  if (FAILED(hr)) {
    *out = nullptr;
    char code[16];
    std::snprintf(code, sizeof code, "0x%08X", unsigned(hr));
    Say(why, "the factory of " + GuidText(clsid) + " made no object (" + code + ")");
  }
  return hr;
}

HRESULT CreateInstance(std::string_view progId, REFIID iid, void** out, std::string* why) {
  if (!out) return E_POINTER;
  *out = nullptr;
  CLSID clsid;
  if (HRESULT hr = ClassOfProgId(progId, &clsid, why); FAILED(hr)) return hr;
  return CreateInstance(clsid, iid, out, why);
}

}  // namespace platform::com

HRESULT OleInitialize(LPVOID) {
  if (platform::com::g_failInitialize) return E_OUTOFMEMORY;
  return platform::com::t_initCount++ == 0 ? S_OK : S_FALSE;
}

void OleUninitialize() {
  if (platform::com::t_initCount > 0) --platform::com::t_initCount;
}

HRESULT CoInitialize(LPVOID reserved) { return OleInitialize(reserved); }
void CoUninitialize() { OleUninitialize(); }

BOOL AfxOleInit() { return SUCCEEDED(OleInitialize(nullptr)) ? TRUE : FALSE; }
void AfxEnableControlContainer() {}

HRESULT CoGetClassObject(REFCLSID clsid, DWORD, LPVOID, REFIID iid, LPVOID* out) {
  return platform::com::GetClassObject(clsid, iid, out);
}

HRESULT CoCreateInstance(REFCLSID clsid, LPUNKNOWN outer, DWORD, REFIID iid, LPVOID* out) {
  if (outer) {
    if (out) *out = nullptr;
    return CLASS_E_NOAGGREGATION;
  }
  return platform::com::CreateInstance(clsid, iid, out);
}
