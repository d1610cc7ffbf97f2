// The registry's front end: handles, paths, access rights and the platform's calls.
#include "platform/registry/Registry.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <new>

#include "platform/registry/Backends.h"

namespace platform::registry {

namespace {

// ---- the process's store -------------------------------------------------------------

struct ProcessStore {
  // Guards both fields below, and is held while the default file is opened so that two threads
  // can't open it twice.
  std::mutex mutex;
  StorePtr store;
  bool failed = false;  // the default file did not open: said once, not retried
};

ProcessStore& Process() {
  static ProcessStore* process = new ProcessStore;  // never destroyed: used until exit
  return *process;
}

// Creates each level in turn: for /srv/app the loop makes /srv and then /srv/app. The search
// starts at pos + 1, which steps over the leading slash.
bool MakeDirectories(const std::string& dir) {
  std::string at;
  std::size_t pos = 0;
  while (pos != std::string::npos) {
    pos = dir.find('/', pos + 1);
    at = dir.substr(0, pos);
    if (at.empty()) continue;
    // A folder that exists already is no failure, also when another process made it a moment ago.
    // New ones are open to their owner only.
    if (mkdir(at.c_str(), 0700) != 0 && errno != EEXIST) return false;
  }
  return true;
}

// Opens the default store on first need. A failure is remembered, so later calls return null at
// once, without another attempt or message, until UseStore clears the flag.
StorePtr CurrentStore() {
  ProcessStore& process = Process();
  std::lock_guard lock(process.mutex);
  if (process.store || process.failed) return process.store;
  std::string path = DefaultStorePath();
  std::string error;
  if (path.empty()) {
    error = "no configuration folder";
  } else {
    std::size_t slash = path.rfind('/');
    // A slash at position 0 means the file sits directly in the root folder, so there is nothing
    // to create.
    if (slash != std::string::npos && slash > 0 && !MakeDirectories(path.substr(0, slash)))
      error = std::strerror(errno);
    else
      process.store = OpenSqliteStore(path, error);
  }
  if (!process.store) {
    process.failed = true;
    std::fprintf(stderr, "registry: cannot open %s: %s\n", path.c_str(), error.c_str());
  }
  return process.store;
}

// ---- handles --------------------------------------------------------------------------

// An open key handle names a slot and the slot's generation, so a closed handle (or a
// value that was never a handle) is refused rather than taken for another key.
struct Slot {
  // Stays in the slot after a close and goes up at the next use, which is what makes old handles
  // to the same slot fail.
  std::uint32_t generation = 0;
  bool used = false;
  StorePtr store;
  KeyId key = 0;
  REGSAM access = 0;
};

struct HandleTable {
  std::mutex mutex;
  std::vector<Slot> slots;
  // Indexes of closed slots, for reuse. The slots vector itself never shrinks, so an index once
  // handed out stays in range.
  std::vector<std::uint32_t> free;
};

HandleTable& Handles() {
  static HandleTable* table = new HandleTable;  // never destroyed: handles outlive statics
  return *table;
}

// MakeHandle puts the generation in the upper 32 bits and tag plus slot number in the lower 32,
// which needs a 64-bit pointer.
static_assert(sizeof(std::uintptr_t) == 8, "a handle holds a slot and its generation");
constexpr std::uintptr_t kHandleTag = 0x4B0000;  // keeps handles clear of the two roots

// Slot 0 in generation 1 becomes 0x00000001004B0001. The index is stored plus one, so the low 16
// bits of a real handle are never zero.
HKEY MakeHandle(std::uint32_t index, std::uint32_t generation) {
  std::uintptr_t raw = (static_cast<std::uintptr_t>(generation) << 32) | kHandleTag | (index + 1);
  return reinterpret_cast<HKEY>(raw);
}

// Undoes MakeHandle and refuses values of the wrong shape: generation 0, another tag, bits above
// the tag, or slot number 0. It doesn't look at the table, so callers must still check range, use
// and generation.
bool SplitHandle(HKEY key, std::uint32_t& index, std::uint32_t& generation) {
  auto raw = reinterpret_cast<std::uintptr_t>(key);
  generation = static_cast<std::uint32_t>(raw >> 32);
  std::uintptr_t low = raw & 0xFFFFFFFFu;
  if (generation == 0 || (low & 0xFF0000u) != kHandleTag || (low & ~std::uintptr_t(0xFFFFFFu)) != 0 ||
      (low & 0xFFFFu) == 0)
    return false;
  index = static_cast<std::uint32_t>(low & 0xFFFFu) - 1;
  return true;
}

// The slot number has 16 bits. The last index, 65534, is stored as 0xFFFF; one more would run into
// the tag bits.
constexpr std::size_t kMaxHandles = 0xFFFF;

// Takes the last freed slot, or adds one while the limit allows. out is set only on success, and
// the slot shares ownership of the store until CloseKey.
LONG NewHandle(StorePtr store, KeyId key, REGSAM access, HKEY& out) {
  HandleTable& table = Handles();
  std::lock_guard lock(table.mutex);
  std::uint32_t index;
  if (!table.free.empty()) {
    index = table.free.back();
    table.free.pop_back();
  } else {
    if (table.slots.size() >= kMaxHandles) return ERROR_OUTOFMEMORY;
    index = static_cast<std::uint32_t>(table.slots.size());
    table.slots.emplace_back();
  }
  Slot& slot = table.slots[index];
  // When the counter wraps it skips 0, because SplitHandle refuses generation 0.
  if (++slot.generation == 0) slot.generation = 1;
  slot.used = true;
  slot.store = std::move(store);
  slot.key = key;
  slot.access = access;
  out = MakeHandle(index, slot.generation);
  return ERROR_SUCCESS;
}

// What a handle stands for: a store, a key in it, and the path prefix of the view
// (HKEY_CLASSES_ROOT is the root's SOFTWARE\Classes).
struct Target {
  StorePtr store;
  KeyId key = kRootKey;
  Path prefix;
  REGSAM access = KEY_ALL_ACCESS;
};

// Turns a handle into store, key and access. The roots are compared first, since their fixed
// values have generation 0 and SplitHandle would refuse them.
LONG Resolve(HKEY key, Target& out) {
  if (key == HKEY_LOCAL_MACHINE || key == HKEY_CLASSES_ROOT) {
    // The roots follow whichever store is current at each call, while an ordinary handle stays
    // with the store in its slot.
    out.store = CurrentStore();
    if (!out.store) return ERROR_REGISTRY_IO_FAILED;
    out.key = kRootKey;
    if (key == HKEY_CLASSES_ROOT) out.prefix = {"SOFTWARE", "Classes"};
    out.access = KEY_ALL_ACCESS;
    return ERROR_SUCCESS;
  }
  std::uint32_t index, generation;
  if (!SplitHandle(key, index, generation)) return ERROR_INVALID_HANDLE;
  HandleTable& table = Handles();
  std::lock_guard lock(table.mutex);
  if (index >= table.slots.size()) return ERROR_INVALID_HANDLE;
  const Slot& slot = table.slots[index];
  // If slot 0 was closed in generation 1 and reused in generation 2, the old handle still names 1
  // and is refused here.
  if (!slot.used || slot.generation != generation) return ERROR_INVALID_HANDLE;
  // The copy is made under the lock, so the store outlives this call even if another thread closes
  // the handle meanwhile.
  out.store = slot.store;
  out.key = slot.key;
  out.access = slot.access;
  return ERROR_SUCCESS;
}

// Splits a path at "\". One trailing "\" is allowed; an empty segment anywhere else is
// a malformed path, and a segment longer than a key name can be is refused.
LONG SplitPath(std::string_view path, Path& out) {
  if (!path.empty() && path.back() == '\\') path.remove_suffix(1);
  if (path.empty()) return ERROR_SUCCESS;
  std::size_t start = 0;
  for (;;) {
    std::size_t end = path.find('\\', start);
    std::string_view segment = path.substr(start, end == std::string_view::npos ? path.size() - start : end - start);
    if (segment.empty()) return ERROR_BAD_PATHNAME;
    if (segment.size() > kMaxKeyNameLength) return ERROR_INVALID_PARAMETER;
    out.push_back(segment);
    if (end == std::string_view::npos) return ERROR_SUCCESS;
    start = end + 1;
  }
}

// The handle and the path below it, as one store path.
LONG Locate(HKEY parent, std::string_view path, Target& target, Path& full) {
  if (LONG rc = Resolve(parent, target); rc != ERROR_SUCCESS) return rc;
  // SplitPath appends and doesn't clear, so the view's prefix stays in front: HKEY_CLASSES_ROOT
  // with a\b becomes SOFTWARE, Classes, a, b.
  full = target.prefix;
  return SplitPath(path, full);
}

// The key a handle stands for, for calls on the key itself; the view's key is made when
// a call would write into it.
LONG KeyOf(HKEY key, REGSAM need, bool create, Target& target, KeyId& out) {
  if (LONG rc = Resolve(key, target); rc != ERROR_SUCCESS) return rc;
  // All needed bits must be present. A KEY_READ handle (0x20019) asked for KEY_SET_VALUE (0x0002)
  // has none of them, so the write is denied.
  if ((target.access & need) != need) return ERROR_ACCESS_DENIED;
  // Only HKEY_CLASSES_ROOT has a prefix; other handles name their key directly and need no lookup
  // in the store.
  if (target.prefix.empty()) {
    out = target.key;
    return ERROR_SUCCESS;
  }
  bool created = false;
  return create ? target.store->Create(target.key, target.prefix, out, created)
                : target.store->Open(target.key, target.prefix, out);
}

// Runs a call so that nothing thrown (out of memory) leaves the platform.
template <class F>
LONG Guard(F&& f) noexcept {
  try {
    return f();
  } catch (const std::bad_alloc&) {
    // Running out of memory has its own code; whatever else is thrown counts as a store failure.
    return ERROR_OUTOFMEMORY;
  } catch (...) {
    return ERROR_REGISTRY_IO_FAILED;
  }
}

}  // namespace

// ---- the C++ interface ------------------------------------------------------------------

StorePtr OpenFileStore(const std::string& path, std::string* error) {
  try {
    std::string message;
    StorePtr store = OpenSqliteStore(path, message);
    // The message is passed on only with a null result; on success the caller's string is left as
    // it was.
    if (!store && error) *error = message;
    return store;
  } catch (...) {
    if (error) *error = "out of memory";
    return nullptr;
  }
}

// Clearing the flag matters when store is null: the next use of a root then tries the default file
// again.
void UseStore(StorePtr store) {
  ProcessStore& process = Process();
  std::lock_guard lock(process.mutex);
  process.store = std::move(store);
  process.failed = false;
}

// CASINO_REGISTRY is taken as it stands, even if relative. Otherwise an absolute XDG_CONFIG_HOME
// is the base, then .config in the home folder: HOME=/srv/app gives
// /srv/app/.config/casino/registry.db.
std::string DefaultStorePath() {
  if (const char* file = std::getenv("CASINO_REGISTRY"); file && *file) return file;
  std::string config;
  if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && xdg[0] == '/') {
    config = xdg;
  } else {
    const char* home = std::getenv("HOME");
    if (!home || home[0] != '/') {
      // HOME is unset or not absolute, so the user database is asked for the home folder.
      const passwd* pw = getpwuid(getuid());
      home = pw ? pw->pw_dir : nullptr;
    }
    // The empty result tells CurrentStore that there is no place for the file.
    if (!home || home[0] != '/') return {};
    config = std::string(home) + "/.config";
  }
  return config + "/casino/registry.db";
}

// Creates or opens the key, then wraps it in a new handle. The access asked for is stored in that
// handle and tested by later calls, not compared with the parent's.
LONG CreateKey(HKEY parent, std::string_view path, HKEY& out, REGSAM access, bool* created) {
  return Guard([&]() -> LONG {
    Target target;
    Path full;
    if (LONG rc = Locate(parent, path, target, full); rc != ERROR_SUCCESS) return rc;
    KeyId key = 0;
    bool made = false;
    LONG rc;
    // The right is the parent handle's, not the one requested for the new key.
    if (target.access & KEY_CREATE_SUB_KEY) {
      rc = target.store->Create(target.key, full, key, made);
    } else {
      // Without the right to make subkeys, only an existing key can be had.
      rc = target.store->Open(target.key, full, key);
      if (rc == ERROR_FILE_NOT_FOUND) rc = ERROR_ACCESS_DENIED;
    }
    if (rc != ERROR_SUCCESS) return rc;
    // Written before the handle is made, so it may be set even if NewHandle then finds the table
    // full.
    if (created) *created = made;
    return NewHandle(target.store, key, access, out);
  });
}

LONG OpenKey(HKEY parent, std::string_view path, HKEY& out, REGSAM access) {
  return Guard([&]() -> LONG {
    Target target;
    Path full;
    if (LONG rc = Locate(parent, path, target, full); rc != ERROR_SUCCESS) return rc;
    KeyId key = 0;
    // Opening never creates, not even the SOFTWARE\Classes key behind the view: a missing one
    // gives ERROR_FILE_NOT_FOUND.
    if (LONG rc = target.store->Open(target.key, full, key); rc != ERROR_SUCCESS) return rc;
    return NewHandle(target.store, key, access, out);
  });
}

LONG CloseKey(HKEY key) {
  // The roots own no slot, so closing them succeeds and changes nothing; they stay usable.
  if (key == HKEY_LOCAL_MACHINE || key == HKEY_CLASSES_ROOT) return ERROR_SUCCESS;
  return Guard([&]() -> LONG {
    std::uint32_t index, generation;
    if (!SplitHandle(key, index, generation)) return ERROR_INVALID_HANDLE;
    StorePtr release;  // the store may close here: outside the table's lock
    HandleTable& table = Handles();
    std::lock_guard lock(table.mutex);
    if (index >= table.slots.size()) return ERROR_INVALID_HANDLE;
    Slot& slot = table.slots[index];
    if (!slot.used || slot.generation != generation) return ERROR_INVALID_HANDLE;
    // Done before the slot is changed: if growing the list throws, the handle is still open and
    // whole.
    table.free.push_back(index);
    slot.used = false;
    // Declared before the lock guard, release is destroyed after it, so the last reference to a
    // store is dropped with the table unlocked.
    release = std::move(slot.store);
    return ERROR_SUCCESS;
  });
}

// An empty path is refused for ordinary handles too: their prefix is empty, so both sizes are 0. A
// key is deleted by its name below a parent.
LONG DeleteKey(HKEY parent, std::string_view path) {
  return Guard([&]() -> LONG {
    Target target;
    Path full;
    if (LONG rc = Locate(parent, path, target, full); rc != ERROR_SUCCESS) return rc;
    // Neither root nor the view itself can be deleted.
    if (full.size() == target.prefix.size()) return ERROR_ACCESS_DENIED;
    return target.store->Delete(target.key, full);
  });
}

LONG SetValue(HKEY key, std::string_view name, DWORD type, std::string_view data) {
  return Guard([&]() -> LONG {
    // Sizes go back to callers of the platform's functions as a DWORD, so longer data could not be
    // reported.
    if (name.size() > kMaxValueNameLength || data.size() > 0xFFFFFFFFu) return ERROR_INVALID_PARAMETER;
    Target target;
    KeyId id = 0;
    // The true lets a first write through HKEY_CLASSES_ROOT make SOFTWARE\Classes if it is
    // missing; reading and deleting pass false.
    if (LONG rc = KeyOf(key, KEY_SET_VALUE, true, target, id); rc != ERROR_SUCCESS) return rc;
    return target.store->Set(id, name, type, data);
  });
}

LONG GetValue(HKEY key, std::string_view name, std::string& data, DWORD* type) {
  return Guard([&]() -> LONG {
    Target target;
    KeyId id = 0;
    if (LONG rc = KeyOf(key, KEY_QUERY_VALUE, false, target, id); rc != ERROR_SUCCESS) return rc;
    ValueEntry value;
    if (LONG rc = target.store->Query(id, name, value); rc != ERROR_SUCCESS) return rc;
    // Outputs are touched only after the query succeeded, so a failed read leaves the caller's
    // string alone.
    data = std::move(value.data);
    if (type) *type = value.type;
    return ERROR_SUCCESS;
  });
}

LONG DeleteValue(HKEY key, std::string_view name) {
  return Guard([&]() -> LONG {
    Target target;
    KeyId id = 0;
    if (LONG rc = KeyOf(key, KEY_SET_VALUE, false, target, id); rc != ERROR_SUCCESS) return rc;
    return target.store->DeleteValue(id, name);
  });
}

LONG SetString(HKEY key, std::string_view name, std::string_view text) {
  return Guard([&]() -> LONG {
    std::string data(text);
    // The NUL is part of the stored data, so "on" takes three bytes.
    data.push_back('\0');
    return SetValue(key, name, REG_SZ, data);
  });
}

LONG GetString(HKEY key, std::string_view name, std::string& text) {
  return Guard([&]() -> LONG {
    std::string data;
    if (LONG rc = GetValue(key, name, data); rc != ERROR_SUCCESS) return rc;
    // Going through c_str() stops at the first NUL; data stored without one still ends properly,
    // because std::string supplies it.
    text.assign(data.c_str());
    return ERROR_SUCCESS;
  });
}

LONG EnumKey(HKEY key, DWORD index, std::string& name) {
  return Guard([&]() -> LONG {
    Target target;
    KeyId id = 0;
    LONG rc = KeyOf(key, KEY_ENUMERATE_SUB_KEYS, false, target, id);
    if (rc == ERROR_FILE_NOT_FOUND) return ERROR_NO_MORE_ITEMS;  // an empty view
    if (rc != ERROR_SUCCESS) return rc;
    return target.store->EnumKey(id, index, name);
  });
}

LONG EnumValue(HKEY key, DWORD index, std::string& name, std::string* data, DWORD* type) {
  return Guard([&]() -> LONG {
    Target target;
    KeyId id = 0;
    LONG rc = KeyOf(key, KEY_QUERY_VALUE, false, target, id);
    // As in EnumKey, a view whose key doesn't exist yet counts as empty, so a loop over indexes
    // ends normally.
    if (rc == ERROR_FILE_NOT_FOUND) return ERROR_NO_MORE_ITEMS;
    if (rc != ERROR_SUCCESS) return rc;
    ValueEntry value;
    if (rc = target.store->EnumValue(id, index, value); rc != ERROR_SUCCESS) return rc;
    name = std::move(value.name);
    if (data) *data = std::move(value.data);
    if (type) *type = value.type;
    return ERROR_SUCCESS;
  });
}

}  // namespace platform::registry

// ---- the platform's calls ---------------------------------------------------------------

namespace reg = platform::registry;

namespace {

// Null and "" both mean the empty name: the default value for value calls, the handle's own key
// for RegOpenKeyEx.
std::string_view NameOf(LPCSTR name) { return name ? std::string_view(name) : std::string_view(); }

// Copies a name into a buffer of *count characters, NUL included; on success *count is
// the length without the NUL. A name that does not fit changes nothing.
LONG CopyName(const std::string& name, LPSTR buffer, LPDWORD count) {
  // The NUL needs room too: "hello" needs a count of 6 and reports 5.
  if (name.size() + 1 > *count) return ERROR_MORE_DATA;
  std::memcpy(buffer, name.c_str(), name.size() + 1);
  *count = static_cast<DWORD>(name.size());
  return ERROR_SUCCESS;
}

// Hands data to the caller's buffer: the size is always reported; a buffer too small
// gets nothing and the call says ERROR_MORE_DATA.
LONG CopyData(const std::string& data, LPBYTE buffer, LPDWORD size) {
  // Callers have refused a buffer without a size, so here there is neither a place for the data
  // nor one for its length.
  if (!size) return ERROR_SUCCESS;
  LONG rc = ERROR_SUCCESS;
  if (buffer) {
    // Five bytes into a buffer of four copy nothing, set *size to 5 and return ERROR_MORE_DATA.
    // With a null buffer the same size comes back with ERROR_SUCCESS, which lets a caller ask
    // first and allocate after.
    if (data.size() > *size)
      rc = ERROR_MORE_DATA;
    else if (!data.empty())
      std::memcpy(buffer, data.data(), data.size());
  }
  *size = static_cast<DWORD>(data.size());
  return rc;
}

}  // namespace

LONG RegCreateKeyEx(HKEY hKey, LPCSTR lpSubKey, DWORD, LPSTR, DWORD, REGSAM samDesired, LPVOID, PHKEY phkResult,
                    LPDWORD lpdwDisposition) {
  if (!phkResult || !lpSubKey) return ERROR_INVALID_PARAMETER;
  bool created = false;
  // The handle is received in a local, so *phkResult stays unchanged when the call fails.
  HKEY key = nullptr;
  LONG rc = reg::CreateKey(hKey, lpSubKey, key, samDesired, &created);
  if (rc != ERROR_SUCCESS) return rc;
  *phkResult = key;
  if (lpdwDisposition) *lpdwDisposition = created ? REG_CREATED_NEW_KEY : REG_OPENED_EXISTING_KEY;
  return ERROR_SUCCESS;
}

LONG RegOpenKeyEx(HKEY hKey, LPCSTR lpSubKey, DWORD, REGSAM samDesired, PHKEY phkResult) {
  if (!phkResult) return ERROR_INVALID_PARAMETER;
  HKEY key = nullptr;
  LONG rc = reg::OpenKey(hKey, NameOf(lpSubKey), key, samDesired);
  if (rc != ERROR_SUCCESS) return rc;
  *phkResult = key;
  return ERROR_SUCCESS;
}

LONG RegCloseKey(HKEY hKey) { return reg::CloseKey(hKey); }

LONG RegDeleteKey(HKEY hKey, LPCSTR lpSubKey) {
  if (!lpSubKey) return ERROR_INVALID_PARAMETER;
  return reg::DeleteKey(hKey, lpSubKey);
}

LONG RegDeleteValue(HKEY hKey, LPCSTR lpValueName) { return reg::DeleteValue(hKey, NameOf(lpValueName)); }

LONG RegQueryValueEx(HKEY hKey, LPCSTR lpValueName, LPDWORD, LPDWORD lpType, LPBYTE lpData, LPDWORD lpcbData) {
  // Without a count there is no telling how much the buffer holds.
  if (lpData && !lpcbData) return ERROR_INVALID_PARAMETER;
  std::string data;
  DWORD type = REG_NONE;
  LONG rc = reg::GetValue(hKey, NameOf(lpValueName), data, &type);
  if (rc != ERROR_SUCCESS) return rc;
  // Set before the copy, so the type is known even when the answer is ERROR_MORE_DATA.
  if (lpType) *lpType = type;
  return CopyData(data, lpData, lpcbData);
}

LONG RegSetValueEx(HKEY hKey, LPCSTR lpValueName, DWORD, DWORD dwType, const BYTE* lpData, DWORD cbData) {
  // Null data with a count of 0 is allowed and stores an empty value.
  if (!lpData && cbData) return ERROR_INVALID_PARAMETER;
  std::string_view data = lpData ? std::string_view(reinterpret_cast<const char*>(lpData), cbData) : std::string_view();
  return reg::SetValue(hKey, NameOf(lpValueName), dwType, data);
}

LONG RegEnumKeyEx(HKEY hKey, DWORD dwIndex, LPSTR lpName, LPDWORD lpcchName, LPDWORD, LPSTR lpClass,
                  LPDWORD lpcchClass, LPVOID) {
  if (!lpName || !lpcchName || (lpClass && !lpcchClass)) return ERROR_INVALID_PARAMETER;
  std::string name;
  LONG rc = reg::EnumKey(hKey, dwIndex, name);
  if (rc != ERROR_SUCCESS) return rc;
  // If the name doesn't fit, the call ends here, with the class buffer and both counts untouched;
  // the same index can be asked again with a larger buffer.
  if (rc = CopyName(name, lpName, lpcchName); rc != ERROR_SUCCESS) return rc;
  // With a count of 0 there is no room even for the NUL, so the class buffer is left alone.
  if (lpClass && *lpcchClass > 0) {
    lpClass[0] = '\0';
    *lpcchClass = 0;
  }
  return ERROR_SUCCESS;
}

LONG RegEnumValue(HKEY hKey, DWORD dwIndex, LPSTR lpValueName, LPDWORD lpcchValueName, LPDWORD, LPDWORD lpType,
                  LPBYTE lpData, LPDWORD lpcbData) {
  if (!lpValueName || !lpcchValueName || (lpData && !lpcbData)) return ERROR_INVALID_PARAMETER;
  std::string name, data;
  DWORD type = REG_NONE;
  LONG rc = reg::EnumValue(hKey, dwIndex, name, &data, &type);
  if (rc != ERROR_SUCCESS) return rc;
  // The name is checked before type and data: if it doesn't fit, neither the type nor the data
  // size is reported. If only the data doesn't fit, name and type have already been delivered.
  if (rc = CopyName(name, lpValueName, lpcchValueName); rc != ERROR_SUCCESS) return rc;
  if (lpType) *lpType = type;
  return CopyData(data, lpData, lpcbData);
}
