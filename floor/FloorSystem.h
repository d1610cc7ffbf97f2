#pragma once
// What the floor needs of the system that the platform layer does not offer yet.
#include <string>

namespace halvane {

// Gives a verified download (native path) the owner's execute permission.
bool MakeExecutable(const std::string& nativePath);

}  // namespace halvane
