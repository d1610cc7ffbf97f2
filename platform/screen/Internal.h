#pragma once
// Internal to platform/screen.
#include <memory>
#include <string>
#include <vector>

#include "platform/screen/Screen.h"

namespace platform::screen {

// The SDL backend, or null with the reason.
std::unique_ptr<Backend> MakeSdlBackend(SIZE desktop, std::string* error);

// The automation script named by CASINO_AUTOMATION, on its own thread (once).
void StartAutomation();
// Called at each present (UI thread): the automation's snapshot of the tree, and of the
// frame's areas composed again (frame coordinates, inside it).
void PublishSnapshot(const std::vector<RECT>& changed);

}  // namespace platform::screen
