#pragma once
// The back ends behind the registry's handles. A store knows keys by id and does each
// call as one unit: there is never a transaction open between two calls, so a handle
// holds nothing but an id and any number of processes can share a file store.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/registry/Registry.h"

namespace platform::registry {

using KeyId = std::int64_t;
inline constexpr KeyId kRootKey = 1;  // HKEY_LOCAL_MACHINE
using Path = std::vector<std::string_view>;

struct ValueEntry {
  std::string name;
  DWORD type = REG_NONE;
  std::string data;
};

// The form names are compared in: two names are the same when their folds are equal.
std::string FoldName(std::string_view name);

// Every call returns a registry result code. A key id that no longer names a key (deleted,
// by this or another process) gives ERROR_KEY_DELETED.
class Store {
 public:
  virtual ~Store() = default;
  // An empty path names the parent itself.
  virtual LONG Open(KeyId parent, const Path& path, KeyId& out) = 0;
  virtual LONG Create(KeyId parent, const Path& path, KeyId& out, bool& created) = 0;
  // The path is not empty; a key with subkeys is refused with ERROR_ACCESS_DENIED.
  virtual LONG Delete(KeyId parent, const Path& path) = 0;
  virtual LONG EnumKey(KeyId key, DWORD index, std::string& name) = 0;
  virtual LONG EnumValue(KeyId key, DWORD index, ValueEntry& out) = 0;
  virtual LONG Query(KeyId key, std::string_view name, ValueEntry& out) = 0;
  virtual LONG Set(KeyId key, std::string_view name, DWORD type, std::string_view data) = 0;
  virtual LONG DeleteValue(KeyId key, std::string_view name) = 0;
};

}  // namespace platform::registry
