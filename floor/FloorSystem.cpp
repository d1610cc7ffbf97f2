#include "floor/FloorSystem.h"

#include <sys/stat.h>

namespace halvane {

bool MakeExecutable(const std::string& nativePath) { return ::chmod(nativePath.c_str(), 0755) == 0; }

}  // namespace halvane
