#pragma once
// Internal to platform/screen.
#include <memory>
#include <string>

#include "platform/screen/Screen.h"

namespace platform::screen {

// The SDL backend, or null with the reason.
std::unique_ptr<Backend> MakeSdlBackend(SIZE desktop, std::string* error);

// The automation script named by CASINO_AUTOMATION, on its own thread (once).
void StartAutomation();
// Called at each present (UI thread): the automation's snapshot of the tree, and of the
// frame when it changed.
void PublishSnapshot(bool frameChanged);

}  // namespace platform::screen
