/*
 * Keeps one record per resource module, uses the record's address as the platform handle, and
 * answers resource lookups from the blob attached to it. RegisterModule creates or fills a record,
 * and CDynLinkLibrary entries then link library modules into the chain of whichever module is
 * current on the thread. Lookups by id go through Find and Search, which try the current module
 * and then its chain, while FindResource and LoadString stay within one module. The chain lock
 * guards the record list and the chains, and it is not recursive.
 */
#include "platform/res/Resources.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <deque>
#include <mutex>

#include "platform/base/CodePage.h"
#include "platform/base/String.h"
#include "platform/base/Thread.h"

namespace platform::res {

class Module {
 public:
  // A record starts with an empty, valid blob, so a lookup made before RegisterModule attaches the
  // real one simply finds nothing.
  Module(detail::Kind kind, std::string name, bool system) : kind(kind), name(std::move(name)), system(system) {}
  detail::Kind kind;
  std::string name;
  bool system;
  BlobView blob;
  // Last joined first; guarded by the chain lock. Entries are never removed.
  std::vector<CDynLinkLibrary*> chain;
};

// The class library's lock of the resource chains: held while a chain is walked or joined.
std::mutex& ChainLock() {
  // Allocated and never deleted, so static constructors and destructors can still lock it at
  // whatever moment they run.
  static std::mutex* lock = new std::mutex;
  return *lock;
}

namespace {

// Every module record; never freed, so a handle stays valid for the life of the process.
std::deque<Module>& Modules() {
  // A deque leaves its elements in place when emplace_back grows it; a vector would move the
  // records and break the Module pointers already handed out.
  static std::deque<Module>* modules = new std::deque<Module>;
  return *modules;
}

// Takes the chain lock itself, so a caller that already holds it would deadlock.
Module* NewModule(detail::Kind kind, std::string name, bool system) {
  std::lock_guard lock(ChainLock());
  return &Modules().emplace_back(kind, std::move(name), system);
}

// Null means that nobody switched this thread; CurrentModule turns that into the application
// module.
thread_local Module* t_current = nullptr;

// Pairs the bytes with the module that owns them, which callers need for its handle and code page.
// No entry gives an empty Resource, which tests false.
Resource FromEntry(const Module* m, std::optional<BlobEntry> e) {
  if (!e) return {};
  return Resource{const_cast<Module*>(m), m->blob.Data(*e), e->size};
}

// Current module first, then its chain's libraries in order, the system ones last
// (or not at all). Holds the chain lock.
template <class Hit>
Resource Search(Walk walk, Hit hit) {
  // Resolved before the lock is taken: the first call may create the application module, and
  // NewModule takes the same lock.
  const Module* current = CurrentModule();
  if (Resource r = hit(current)) return r;
  std::lock_guard lock(ChainLock());
  // The first pass takes ordinary libraries and the second the system ones, so an ordinary library
  // wins even when a system library joined later.
  for (int pass = 0; pass < (walk == Walk::Everything ? 2 : 1); ++pass) {
    for (const CDynLinkLibrary* entry : current->chain) {
      // m_bSystem is a BOOL, so it is narrowed to bool before it is compared with the pass. An
      // entry without a resource handle is passed over.
      if (bool(entry->m_bSystem) != (pass == 1) || !entry->m_hResource) continue;
      if (Resource r = hit(HandleModule(entry->m_hResource))) return r;
    }
  }
  return {};
}

// Accepts an integer id or a type name. A null type gives 0, which FindInModule refuses.
std::uint32_t TypeOf(const char* type) {
  if (!type) return 0;
  if (IS_INTRESOURCE(type)) {
    std::uint32_t t = std::uint32_t(reinterpret_cast<std::uintptr_t>(type));
    return t == 12 ? kTypeCursor : t;
  }
  return TypeFromName(type);
}

// Strings go to CString::LoadString through the current chain; threads take the
// creator's module with them.
struct Installer {
  Installer() {
    platform::base::SetStringLoader([](UINT id, std::string& out) { return LoadText(id, out); });
    platform::base::AddThreadStartHook([]() -> platform::base::ThreadInstaller {
      // Read on the starting thread; the returned function then sets the new thread's own
      // t_current. Null is carried over as null, so the new thread falls back to the application
      // module too.
      Module* module = t_current;
      return [module] { t_current = module; };
    });
  }
} g_installer;

}  // namespace

// The function-local static creates the record once, even when several threads make the first call
// together.
Module* ApplicationModule() {
  // Named after the program until its own resources (if any) give the file name.
  static Module* app = NewModule(detail::Kind::Application, program_invocation_short_name, false);
  return app;
}

Module* CurrentModule() { return t_current ? t_current : ApplicationModule(); }

Module* SetCurrentModule(Module* module) {
  Module* previous = CurrentModule();
  t_current = module;
  return previous;
}

const char* ModuleName(const Module* module) { return module ? module->name.c_str() : ""; }
bool IsSystemModule(const Module* module) { return module && module->system; }
std::uint32_t ModuleCodePage(const Module* module) { return module ? module->blob.CodePage() : 1252; }

// Reads version record 1 as four little-endian 16-bit words: bytes 02 01 give 0x0102, which is
// 258. A record under 8 bytes counts as none, and version is then left untouched.
bool ModuleVersion(const Module* module, WORD version[4]) {
  Resource r = FindInModule(module, kTypeVersion, 1);
  if (!r || r.size < 8) return false;
  for (int i = 0; i < 4; ++i) version[i] = WORD(r.data[2 * i] | r.data[2 * i + 1] << 8);
  return true;
}

// The entry puts itself into the chain in its constructor, so the pointer is not kept here.
void JoinChain(Module* library) {
  if (library) new CDynLinkLibrary(ModuleHandle(library), ModuleHandle(library), library->system);
}

std::vector<Module*> Chain(const Module* module) {
  std::vector<Module*> out;
  if (!module) return out;
  std::lock_guard lock(ChainLock());
  for (const CDynLinkLibrary* entry : module->chain) out.push_back(HandleModule(entry->m_hModule));
  return out;
}

// Takes no lock, which lets Search call it while holding the chain lock.
Resource FindInModule(const Module* module, std::uint32_t type, UINT id) {
  if (!module || type == 0) return {};
  return FromEntry(module, module->blob.Find(type, id));
}

Resource Find(std::uint32_t type, UINT id, enum Walk walk) {
  return Search(walk, [&](const Module* m) { return FindInModule(m, type, id); });
}

bool LoadText(UINT id, std::string& out) {
  Resource r = Find(kTypeString, id);
  if (!r) return false;
  // Copies by size, so a NUL inside the text survives and the terminator behind it is left out.
  out.assign(reinterpret_cast<const char*>(r.data), r.size);
  return true;
}

std::optional<DialogTemplate> LoadDialogTemplate(UINT id) {
  Resource r = Find(kTypeDialog, id);
  if (!r) return std::nullopt;
  return DecodeDialogTemplate(r.data, r.size);
}

std::optional<CursorImage> LoadCursorImage(UINT id) {
  Resource r = Find(kTypeCursor, id);
  if (!r) return std::nullopt;
  return DecodeCursorImage(r.data, r.size);
}

Resource FindBitmap(UINT id) { return Find(kTypeBitmap, id, Walk::SkipSystem); }
Resource FindWave(UINT id) { return Find(kTypeWave, id, Walk::SkipSystem); }

namespace detail {

Module* RegisterModule(Kind kind, const char* name, const void* blob, std::size_t size, bool system) {
  // NewModule releases the chain lock before it is taken again below. The application kind reuses
  // the existing record, so handles given out earlier see the blob once it is attached.
  Module* m = kind == Kind::Application ? ApplicationModule() : NewModule(kind, name ? name : "", system);
  BlobView view(blob, size);
  if (!view.Valid()) {
    // Only a damaged build can get here; the module then holds nothing.
    std::fprintf(stderr, "platform: the resources of %s are damaged and are ignored\n", name ? name : "?");
    view = BlobView();
  }
  std::lock_guard lock(ChainLock());
  if (kind == Kind::Application) m->name = name ? name : "";
  m->blob = view;
  return m;
}

}  // namespace detail
}  // namespace platform::res

using platform::res::HandleModule;
using platform::res::ModuleHandle;
using platform::res::Module;

HINSTANCE AfxGetResourceHandle() { return ModuleHandle(platform::res::CurrentModule()); }

HINSTANCE AfxFindResourceHandle(const char* name, const char* type) {
  if (!IS_INTRESOURCE(name)) return AfxGetResourceHandle();
  platform::res::Resource r =
      platform::res::Find(platform::res::TypeOf(type), UINT(reinterpret_cast<std::uintptr_t>(name)));
  return r ? ModuleHandle(r.module) : AfxGetResourceHandle();
}

HRSRC FindResource(HMODULE module, const char* name, const char* type) {
  if (!module || !IS_INTRESOURCE(name)) return nullptr;
  // The handle is cast straight back to a record, so it must have come from ModuleHandle.
  const Module* m = HandleModule(module);
  std::optional<std::uint32_t> index =
      m->blob.FindIndex(platform::res::TypeOf(type), UINT(reinterpret_cast<std::uintptr_t>(name)));
  if (!index) return nullptr;
  // The handle is where the entry is stored; the blob lives as long as the process.
  return reinterpret_cast<HRSRC>(const_cast<std::uint8_t*>(m->blob.EntryAddress(*index)));
}

HGLOBAL LoadResource(HMODULE module, HRSRC resource) {
  if (!module || !resource) return nullptr;
  const Module* m = HandleModule(module);
  platform::res::BlobEntry e = platform::res::BlobView::EntryAt(reinterpret_cast<const std::uint8_t*>(resource));
  // Offsets count from the start of the blob, so module must be the one that FindResource was
  // given for this handle.
  return const_cast<std::uint8_t*>(m->blob.Data(e));
}

LPVOID LockResource(HGLOBAL data) { return data; }

DWORD SizeofResource(HMODULE module, HRSRC resource) {
  if (!module || !resource) return 0;
  return platform::res::BlobView::EntryAt(reinterpret_cast<const std::uint8_t*>(resource)).size;
}

BOOL FreeResource(HGLOBAL) { return FALSE; }

int LoadString(HINSTANCE module, UINT id, LPSTR buffer, int size) {
  if (!buffer || size <= 0) return 0;
  // Set first, so that a failed lookup leaves an empty string and not the buffer's old contents.
  buffer[0] = '\0';
  platform::res::Resource r = platform::res::FindInModule(HandleModule(module), platform::res::kTypeString, id);
  if (!r) return 0;
  std::string_view text(reinterpret_cast<const char*>(r.data), r.size);
  unsigned codePage = platform::res::ModuleCodePage(r.module);
  std::size_t n = 0;
  while (n < text.size()) {
    std::size_t next = platform::base::NextChar(codePage, text, n);
    // One byte is kept for the terminator: with size 5, a character ending at offset 4 still fits
    // and one ending at 5 stops the copy.
    if (next + 1 > std::size_t(size)) break;
    n = next;
  }
  std::memcpy(buffer, text.data(), n);
  buffer[n] = '\0';
  return int(n);
}

BOOL AfxInitExtensionModule(AFX_EXTENSION_MODULE& state, HMODULE module) {
  state.hModule = module;
  state.hResource = module;
  state.bInitialized = module != nullptr;
  return state.bInitialized;
}

CDynLinkLibrary::CDynLinkLibrary(AFX_EXTENSION_MODULE& state, BOOL system)
    : CDynLinkLibrary(state.hModule, state.hResource, system) {}

// A library whose module is marked as system counts as system whatever the caller passes.
CDynLinkLibrary::CDynLinkLibrary(HINSTANCE module, HINSTANCE resource, BOOL system)
    : m_hModule(module), m_hResource(resource), m_bSystem(system || platform::res::IsSystemModule(HandleModule(module))) {
  // Fetched before locking, for the same reason as in Search.
  Module* current = platform::res::CurrentModule();
  std::lock_guard lock(platform::res::ChainLock());
  current->chain.insert(current->chain.begin(), this);
}
