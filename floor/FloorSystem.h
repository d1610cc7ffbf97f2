#pragma once
// What the floor needs of the system that the platform layer does not offer yet, and the
// identity's download key for the sources that cannot include the identity's header.
#include <string>

namespace halvane {

// Gives a verified download (native path) the owner's execute permission.
bool MakeExecutable(const std::string& nativePath);
// The installation identity's public key of signed downloads (32 bytes), empty without one.
std::string DownloadKey();

}  // namespace halvane
