#pragma once
// The registry: one tree, HKEY_LOCAL_MACHINE, kept in a store shared by every process
// of the installation; HKEY_CLASSES_ROOT is a view of HKEY_LOCAL_MACHINE\SOFTWARE\Classes.
//
// Key and value names compare without regard to case (ASCII letters and the letters of
// the code page above 127) and keep the case they were created with. Paths are split at
// "\"; every other byte of a name is plain data. Value data is stored as given, byte for
// byte, whatever its type. Enumeration is by index: subkeys in name order, values in the
// order they were first set. See README.md for the store's file and its setting.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/Export.h"
#include "platform/base/Types.h"

// Result codes, shared with any other facility that reports them.
#ifndef ERROR_SUCCESS
#define ERROR_SUCCESS 0L
#endif
#ifndef ERROR_FILE_NOT_FOUND
#define ERROR_FILE_NOT_FOUND 2L
#endif
#ifndef ERROR_ACCESS_DENIED
#define ERROR_ACCESS_DENIED 5L
#endif
#ifndef ERROR_INVALID_HANDLE
#define ERROR_INVALID_HANDLE 6L
#endif
#ifndef ERROR_OUTOFMEMORY
#define ERROR_OUTOFMEMORY 14L
#endif
#ifndef ERROR_INVALID_PARAMETER
#define ERROR_INVALID_PARAMETER 87L
#endif
#ifndef ERROR_BAD_PATHNAME
#define ERROR_BAD_PATHNAME 161L
#endif
#ifndef ERROR_MORE_DATA
#define ERROR_MORE_DATA 234L
#endif
#ifndef ERROR_NO_MORE_ITEMS
#define ERROR_NO_MORE_ITEMS 259L
#endif
#ifndef ERROR_REGISTRY_IO_FAILED
#define ERROR_REGISTRY_IO_FAILED 1016L
#endif
#ifndef ERROR_KEY_DELETED
#define ERROR_KEY_DELETED 1018L
#endif

using REGSAM = DWORD;
using PHKEY = HKEY*;

#define HKEY_CLASSES_ROOT (reinterpret_cast<HKEY>(static_cast<std::uintptr_t>(0x80000000u)))
#define HKEY_LOCAL_MACHINE (reinterpret_cast<HKEY>(static_cast<std::uintptr_t>(0x80000002u)))

// Value types. The store keeps the type beside the data and never converts.
#define REG_NONE 0u
#define REG_SZ 1u
#define REG_EXPAND_SZ 2u
#define REG_BINARY 3u
#define REG_DWORD 4u
#define REG_MULTI_SZ 7u

// Access rights of a key handle; an operation the handle was not opened for is refused
// with ERROR_ACCESS_DENIED.
#define KEY_QUERY_VALUE 0x0001u
#define KEY_SET_VALUE 0x0002u
#define KEY_CREATE_SUB_KEY 0x0004u
#define KEY_ENUMERATE_SUB_KEYS 0x0008u
#define KEY_NOTIFY 0x0010u
#define KEY_CREATE_LINK 0x0020u
#define KEY_WOW64_64KEY 0x0100u
#define KEY_WOW64_32KEY 0x0200u
#define KEY_READ 0x20019u
#define KEY_WRITE 0x20006u
#define KEY_EXECUTE KEY_READ
#define KEY_ALL_ACCESS 0xF003Fu

#define REG_OPTION_NON_VOLATILE 0u
#define REG_CREATED_NEW_KEY 1u
#define REG_OPENED_EXISTING_KEY 2u

namespace platform::registry {

// Longest key name (one path segment) and value name the registry accepts, in bytes.
inline constexpr std::size_t kMaxKeyNameLength = 255;
inline constexpr std::size_t kMaxValueNameLength = 16383;

// Where the process's keys are kept. The process opens its store on first use (the file
// named by CASINO_REGISTRY, else <config>/casino/registry.db); tests install their own.
class Store;
using StorePtr = std::shared_ptr<Store>;

// A store in an SQLite file, shared safely with other processes; null (and *error set)
// when the file cannot be opened or is not a registry.
PLATFORM_API StorePtr OpenFileStore(const std::string& path, std::string* error = nullptr);
// A store that lives in this process only.
PLATFORM_API StorePtr NewMemoryStore();
// Makes the store the process's HKEY_LOCAL_MACHINE. Handles already open keep working on
// the store they were opened in.
PLATFORM_API void UseStore(StorePtr store);
// The file the process opens when no store was installed.
PLATFORM_API std::string DefaultStorePath();

// Keys by path below a parent (an open handle or one of the two roots). A created or
// opened key is a new handle: close it with CloseKey. created tells whether the key is new.
PLATFORM_API LONG CreateKey(HKEY parent, std::string_view path, HKEY& out, REGSAM access = KEY_ALL_ACCESS,
                            bool* created = nullptr);
PLATFORM_API LONG OpenKey(HKEY parent, std::string_view path, HKEY& out, REGSAM access = KEY_READ);
PLATFORM_API LONG CloseKey(HKEY key);
// Deletes a key that has no subkeys, with its values.
PLATFORM_API LONG DeleteKey(HKEY parent, std::string_view path);

// Values: an empty name is the key's default value.
PLATFORM_API LONG SetValue(HKEY key, std::string_view name, DWORD type, std::string_view data);
PLATFORM_API LONG GetValue(HKEY key, std::string_view name, std::string& data, DWORD* type = nullptr);
PLATFORM_API LONG DeleteValue(HKEY key, std::string_view name);
// A REG_SZ of the text and its terminating NUL; read back as text up to the first NUL,
// whatever the value's type.
PLATFORM_API LONG SetString(HKEY key, std::string_view name, std::string_view text);
PLATFORM_API LONG GetString(HKEY key, std::string_view name, std::string& text);

// The index-th subkey (name order) or value (creation order); ERROR_NO_MORE_ITEMS past the end.
PLATFORM_API LONG EnumKey(HKEY key, DWORD index, std::string& name);
PLATFORM_API LONG EnumValue(HKEY key, DWORD index, std::string& name, std::string* data = nullptr,
                            DWORD* type = nullptr);

}  // namespace platform::registry

// The platform's names. Sizes follow the platform: name counts are in characters, with
// the terminating NUL counted on the way in and not on the way out; data counts are in
// bytes. A buffer too small for the name or the data gives ERROR_MORE_DATA (with the
// data size needed, where the call reports one).
PLATFORM_API LONG RegCreateKeyEx(HKEY hKey, LPCSTR lpSubKey, DWORD Reserved, LPSTR lpClass, DWORD dwOptions,
                                 REGSAM samDesired, LPVOID lpSecurityAttributes, PHKEY phkResult,
                                 LPDWORD lpdwDisposition);
PLATFORM_API LONG RegOpenKeyEx(HKEY hKey, LPCSTR lpSubKey, DWORD ulOptions, REGSAM samDesired, PHKEY phkResult);
PLATFORM_API LONG RegCloseKey(HKEY hKey);
PLATFORM_API LONG RegDeleteKey(HKEY hKey, LPCSTR lpSubKey);
PLATFORM_API LONG RegDeleteValue(HKEY hKey, LPCSTR lpValueName);
PLATFORM_API LONG RegQueryValueEx(HKEY hKey, LPCSTR lpValueName, LPDWORD lpReserved, LPDWORD lpType, LPBYTE lpData,
                                  LPDWORD lpcbData);
PLATFORM_API LONG RegSetValueEx(HKEY hKey, LPCSTR lpValueName, DWORD Reserved, DWORD dwType, const BYTE* lpData,
                                DWORD cbData);
// Last write times and key classes are not kept: lpftLastWriteTime is left as it is and
// a class buffer receives an empty text.
PLATFORM_API LONG RegEnumKeyEx(HKEY hKey, DWORD dwIndex, LPSTR lpName, LPDWORD lpcchName, LPDWORD lpReserved,
                               LPSTR lpClass, LPDWORD lpcchClass, LPVOID lpftLastWriteTime);
PLATFORM_API LONG RegEnumValue(HKEY hKey, DWORD dwIndex, LPSTR lpValueName, LPDWORD lpcchValueName,
                               LPDWORD lpReserved, LPDWORD lpType, LPBYTE lpData, LPDWORD lpcbData);
