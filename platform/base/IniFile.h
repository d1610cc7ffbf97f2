#pragma once
// The initialization-file reader: "[section]" lines and "key=value" lines, names
// compared without case, blanks around names and values ignored, ';' lines are comments.
#include <optional>
#include <string>
#include <string_view>

#include "platform/Export.h"
#include "platform/base/Types.h"

namespace platform::base {

// The value text of key in section, or nullopt when the file, section or key is missing.
PLATFORM_API std::optional<std::string> ReadIniString(std::string_view file, std::string_view section,
                                                      std::string_view key);

}  // namespace platform::base

// The integer value (leading digits, optional '-'; a value with no digits reads 0),
// or def when the key is missing. A file name without a folder is looked for in the
// current directory.
PLATFORM_API UINT GetPrivateProfileInt(LPCSTR section, LPCSTR key, INT def, LPCSTR file);
