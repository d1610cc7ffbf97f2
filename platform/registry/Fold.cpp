// Name folding: the one place that decides which names are the same.
#include "platform/base/CodePage.h"
#include "platform/registry/Store.h"

namespace platform::registry {

// The process's code page decides which bytes above 127 are letters, and keeps the trail
// bytes of double-byte characters as they are.
std::string FoldName(std::string_view name) { return platform::base::FoldUpper(name); }

}  // namespace platform::registry
