#pragma once
// Paths. The system's code sees and cuts paths in its own form ('\' separators); the
// platform converts at its boundary. '\', '/' and '//' are all accepted as separators
// and each name is looked up case-insensitively against the real files, so
// "Sounds\Music\A.MUS" finds sounds/music/a.mus.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Export.h"
#include "platform/base/Types.h"

namespace platform::base {

// The installation folder (absolute, native form): CASINO_DIR when set, else the
// folder of the running program.
PLATFORM_API const std::string& InstallDir();

// System form -> native path. Separators become '/', repeated separators collapse,
// "." parts drop, and each existing part takes the spelling it has on disk (a name
// that matches several entries takes the exact one, else the first in sorted order).
// Parts that do not exist are kept as written, so the result can name a file to create.
// A relative path is relative to the current directory.
PLATFORM_API std::string NativePath(std::string_view systemPath);
// Native path -> system form ('\' separators).
PLATFORM_API std::string SystemPath(std::string_view nativePath);

// A name that comes from outside input (a server reply, a file, a pack) joined below
// base (native, absolute). Refused (nullopt) when it is empty, absolute, carries a drive
// or a ':', a NUL or control byte, or a ".." part: nothing may step out of base.
// The result is resolved like NativePath.
PLATFORM_API std::optional<std::string> PathInside(std::string_view base, std::string_view name);
// The same below the installation folder.
inline std::optional<std::string> PathInInstall(std::string_view name) { return PathInside(InstallDir(), name); }

// Wildcard match as the platform's directory search does it: '*' any run, '?' one
// byte, case ignored as the code page folds it; "*.*" matches every name.
PLATFORM_API bool WildcardMatch(std::string_view pattern, std::string_view name);

struct FoundFile {
  std::string name;  // as on disk
  bool directory = false;
  unsigned long long size = 0;
};
// Entries of the folder of pattern (system or native form) whose names match its last
// part, sorted case-insensitively (then by bytes), "." and ".." left out. The order is
// fixed because the system's code takes "the first file" as a visible default.
PLATFORM_API std::vector<FoundFile> FindFiles(std::string_view pattern);

PLATFORM_API bool FileExists(std::string_view systemPath);
PLATFORM_API bool DirectoryExists(std::string_view systemPath);
// The current directory in system form.
PLATFORM_API std::string CurrentDirectory();

}  // namespace platform::base
