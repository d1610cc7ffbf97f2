#include "floor/FloorSystem.h"

#include <sys/stat.h>

#include "outside/identity/CIDObj.h"
#include "services/Globals.h"

namespace halvane {

bool MakeExecutable(const std::string& nativePath) { return ::chmod(nativePath.c_str(), 0755) == 0; }

std::string DownloadKey() { return g_pIdentity ? g_pIdentity->GetDownloadKey() : std::string(); }

}  // namespace halvane
