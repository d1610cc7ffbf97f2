#pragma once
// The two back ends, as the registry's front end and its tests make them.
#include "platform/registry/Store.h"

namespace platform::registry {
// Defined with the SQLite store: opens (creating if needed) the file store.
StorePtr OpenSqliteStore(const std::string& path, std::string& error);
}  // namespace platform::registry
