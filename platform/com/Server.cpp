// The server side of a library: its classes, its module object, registration, class
// factories and the count of live objects.
#include "platform/com/Server.h"

#include <dlfcn.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <new>
#include <vector>

#include "platform/base/Paths.h"
#include "platform/registry/Registry.h"
#include "platform/res/Resources.h"

namespace platform::com {

namespace {

enum class Start { NotStarted, Starting, Started, Failed };

struct Library {
  std::string path;  // native, links resolved
  std::vector<const ServerClass*> classes;
  COleControlModule* app = nullptr;
  std::recursive_mutex startMutex;
  Start start = Start::NotStarted;
};

struct Counts {
  int objects = 0;
  int locks = 0;
};

struct Libraries {
  std::mutex mutex;
  std::map<const void*, std::unique_ptr<Library>> byBase;  // by load address
  std::map<const res::Module*, Counts> counts;
};
Libraries& All() {
  static Libraries* all = new Libraries;  // outlives every library's static objects
  return *all;
}

// The load address and file of the shared object (or program) an address lies in.
const void* BaseOf(const void* address, std::string* file = nullptr) {
  Dl_info info{};
  if (!::dladdr(address, &info) || !info.dli_fbase) return nullptr;
  if (file && info.dli_fname) {
    std::error_code ec;
    std::filesystem::path p = std::filesystem::canonical(info.dli_fname, ec);
    *file = ec ? std::string(info.dli_fname) : p.string();
  }
  return info.dli_fbase;
}

// Called with the mutex held.
Library& LibraryAt(const void* address) {
  std::string file;
  const void* base = BaseOf(address, &file);
  auto& slot = All().byBase[base];
  if (!slot) {
    slot = std::make_unique<Library>();
    slot->path = file;
  }
  return *slot;
}

// Runs the module object's InitInstance once; false when it failed. A call made from
// inside InitInstance finds the start under way and goes on.
bool Started(Library& lib) {
  std::lock_guard start(lib.startMutex);
  if (lib.start == Start::NotStarted) {
    lib.start = Start::Starting;
    COleControlModule* app;
    {
      std::lock_guard lock(All().mutex);
      app = lib.app;
    }
    bool ok = true;
    if (app) {
      try {
        ok = app->InitInstance() != FALSE;
      } catch (...) {
        ok = false;
      }
    }
    lib.start = ok ? Start::Started : Start::Failed;
    if (!ok) std::fprintf(stderr, "com: the module start-up of %s failed\n", lib.path.c_str());
  }
  return lib.start != Start::Failed;
}

Library& Enter(const detail::ServerModule& m) {
  std::lock_guard lock(All().mutex);
  return LibraryAt(m.anchor);
}

std::vector<ClassInfo> ClassesOf(Library& lib) {
  std::lock_guard lock(All().mutex);
  std::vector<ClassInfo> out;
  for (const ServerClass* c : lib.classes) out.push_back(c->info());
  return out;
}

// Registry writing below HKLM\SOFTWARE\Classes.
bool SetDefault(const std::string& path, const std::string* value) {
  HKEY key = nullptr;
  if (registry::CreateKey(HKEY_LOCAL_MACHINE, "SOFTWARE\\Classes\\" + path, key, KEY_WRITE) != ERROR_SUCCESS)
    return false;
  bool ok = !value || registry::SetString(key, "", *value) == ERROR_SUCCESS;
  registry::CloseKey(key);
  return ok;
}

bool SetDefault(const std::string& path, const std::string& value) { return SetDefault(path, &value); }

// Deletes a key with everything below it; a key that is not there is no error.
bool DeleteTree(HKEY parent, const std::string& path) {
  HKEY key = nullptr;
  LONG r = registry::OpenKey(parent, path, key, KEY_READ);
  if (r == ERROR_FILE_NOT_FOUND || r == ERROR_KEY_DELETED) return true;
  if (r != ERROR_SUCCESS) return false;
  std::vector<std::string> children;
  std::string name;
  for (DWORD i = 0; registry::EnumKey(key, i, name) == ERROR_SUCCESS; ++i) children.push_back(name);
  bool ok = true;
  for (const std::string& child : children) ok = DeleteTree(key, child) && ok;
  registry::CloseKey(key);
  r = registry::DeleteKey(parent, path);
  return ok && (r == ERROR_SUCCESS || r == ERROR_FILE_NOT_FOUND);
}

bool DeleteClassesTree(const std::string& path) {
  HKEY classes = nullptr;
  LONG r = registry::OpenKey(HKEY_LOCAL_MACHINE, "SOFTWARE\\Classes", classes, KEY_ALL_ACCESS);
  if (r == ERROR_FILE_NOT_FOUND) return true;
  if (r != ERROR_SUCCESS) return false;
  bool ok = DeleteTree(classes, path);
  registry::CloseKey(classes);
  return ok;
}

bool Register(const ClassInfo& c, const std::string& server) {
  const std::string clsid = GuidText(c.clsid);
  const std::string name = c.name ? c.name : c.progId;
  bool ok = SetDefault(c.progId, name) && SetDefault(std::string(c.progId) + "\\CLSID", clsid);
  const std::string key = "CLSID\\" + clsid;
  ok = ok && SetDefault(key, name) && SetDefault(key + "\\ProgID", std::string(c.progId)) &&
       SetDefault(key + "\\InprocServer32", server) && SetDefault(key + "\\Control", nullptr);
  if (ok && !(c.typeLibrary == GUID_NULL)) {
    const std::string tlb = GuidText(c.typeLibrary);
    ok = SetDefault(key + "\\TypeLib", tlb) && SetDefault("TypeLib\\" + tlb + "\\1.0", name) &&
         SetDefault("TypeLib\\" + tlb + "\\1.0\\0\\win32", server);
  }
  if (ok && !(c.propertyPage == GUID_NULL)) {
    const std::string page = "CLSID\\" + GuidText(c.propertyPage);
    ok = SetDefault(page, name + " Property Page") && SetDefault(page + "\\InprocServer32", server);
  }
  return ok;
}

bool Unregister(const ClassInfo& c) {
  bool ok = true;
  // The ProgID goes only while it still names this class: a later registration of
  // another class under it is not ours to remove.
  CLSID registered;
  HRESULT hr = ClassOfProgId(c.progId, &registered);
  if (hr == REGDB_E_CLASSNOTREG || (SUCCEEDED(hr) && registered == c.clsid)) ok = DeleteClassesTree(c.progId);
  ok = DeleteClassesTree("CLSID\\" + GuidText(c.clsid)) && ok;
  if (!(c.typeLibrary == GUID_NULL)) ok = DeleteClassesTree("TypeLib\\" + GuidText(c.typeLibrary)) && ok;
  if (!(c.propertyPage == GUID_NULL)) ok = DeleteClassesTree("CLSID\\" + GuidText(c.propertyPage)) && ok;
  return ok;
}

class Factory final : public IClassFactory {
 public:
  Factory(res::Module* module, const ClassInfo& info) : module_(module), info_(info) {}

  HRESULT QueryInterface(REFIID iid, void** out) override {
    if (!out) return E_POINTER;
    if (iid == IID_IUnknown || iid == IID_IClassFactory) {
      *out = static_cast<IClassFactory*>(this);
      AddRef();
      return S_OK;
    }
    *out = nullptr;
    return E_NOINTERFACE;
  }
  ULONG AddRef() override { return ++refs_; }
  ULONG Release() override {
    ULONG left = --refs_;
    if (left == 0) delete this;
    return left;
  }

  HRESULT CreateInstance(IUnknown* outer, REFIID iid, void** out) override {
    if (!out) return E_POINTER;
    *out = nullptr;
    if (outer) return CLASS_E_NOAGGREGATION;
    if (!info_.create) return E_NOTIMPL;
    res::ModuleScope scope(module_);
    HRESULT hr;
    try {
      hr = info_.create(iid, out);
    } catch (const std::bad_alloc&) {
      hr = E_OUTOFMEMORY;
    } catch (...) {
      hr = E_FAIL;
    }
    if (FAILED(hr)) *out = nullptr;
    return hr;
  }

  HRESULT LockServer(BOOL lock) override {
    std::lock_guard guard(All().mutex);
    int& locks = All().counts[module_].locks;
    if (lock) {
      ++locks;
    } else if (locks > 0) {
      --locks;
    }
    return S_OK;
  }

 private:
  ~Factory() = default;
  std::atomic<ULONG> refs_{1};
  res::Module* module_;
  ClassInfo info_;
};

}  // namespace

ServerClass::ServerClass(const ClassInfo& info) : info_(info) {
  std::lock_guard lock(All().mutex);
  LibraryAt(this).classes.push_back(this);
}

ServerClass::~ServerClass() {
  std::lock_guard lock(All().mutex);
  auto& classes = LibraryAt(this).classes;
  classes.erase(std::remove(classes.begin(), classes.end(), this), classes.end());
}

void CountObject(res::Module* module, int delta) {
  std::lock_guard lock(All().mutex);
  All().counts[module].objects += delta;
}

namespace detail {

HRESULT RegisterServer(const ServerModule& m) {
  res::ModuleScope scope(m.module);
  Library& lib = Enter(m);
  if (!Started(lib)) return E_FAIL;
  if (lib.path.empty() || lib.path.front() != '/') return SELFREG_E_CLASS;
  // The system compares the folder of this path with its own, in its own form.
  const std::string server = base::SystemPath(lib.path);
  for (const ClassInfo& c : ClassesOf(lib)) {
    if (!Register(c, server)) return SELFREG_E_CLASS;
  }
  return S_OK;
}

HRESULT UnregisterServer(const ServerModule& m) {
  res::ModuleScope scope(m.module);
  Library& lib = Enter(m);
  if (!Started(lib)) return E_FAIL;
  bool ok = true;
  for (const ClassInfo& c : ClassesOf(lib)) ok = Unregister(c) && ok;
  return ok ? S_OK : SELFREG_E_CLASS;
}

HRESULT GetClassObject(const ServerModule& m, REFCLSID clsid, REFIID iid, void** out) {
  if (!out) return E_POINTER;
  *out = nullptr;
  res::ModuleScope scope(m.module);
  Library& lib = Enter(m);
  if (!Started(lib)) return E_FAIL;
  for (const ClassInfo& c : ClassesOf(lib)) {
    if (!(c.clsid == clsid)) continue;
    Factory* factory = new (std::nothrow) Factory(m.module, c);
    if (!factory) return E_OUTOFMEMORY;
    HRESULT hr = factory->QueryInterface(iid, out);
    factory->Release();
    return hr;
  }
  return CLASS_E_CLASSNOTAVAILABLE;
}

HRESULT CanUnloadNow(const ServerModule& m) {
  res::ModuleScope scope(m.module);
  Library& lib = Enter(m);
  Started(lib);
  std::lock_guard lock(All().mutex);
  auto it = All().counts.find(m.module);
  bool busy = it != All().counts.end() && (it->second.objects > 0 || it->second.locks > 0);
  return busy ? S_FALSE : S_OK;
}

}  // namespace detail

}  // namespace platform::com

COleControlModule::COleControlModule() {
  using namespace platform::com;
  std::lock_guard lock(All().mutex);
  LibraryAt(this).app = this;
}

COleControlModule::~COleControlModule() {
  using namespace platform::com;
  std::lock_guard lock(All().mutex);
  Library& lib = LibraryAt(this);
  if (lib.app == this) lib.app = nullptr;
}

BOOL COleControlModule::InitInstance() { return TRUE; }
