#pragma once
// Child processes: started from an argument vector (never through a shell), waited
// for with a time-out, and killed when this process ends (they die with their parent)
// unless started to run on.
#include <optional>
#include <string>
#include <vector>

#include "platform/Export.h"
#include "platform/base/Types.h"

namespace platform::base {

struct ProcessOptions {
  std::string workingDirectory;          // native; empty keeps the current one
  std::vector<std::string> environment;  // "NAME=value" added to (or replacing in) ours
  std::vector<std::pair<int, int>> fds;  // (our fd, child's fd) handed to the child
  // false: the child runs on after this process ends (a program that must finish its work
  // once its starter has quit); by default it dies with this process.
  bool endsWithParent = true;
};

// Starts program (an absolute path, system or native form) with args as argv[1..].
// Returns a process handle (WaitForSingleObject, CloseHandle), or null with *error set.
PLATFORM_API HANDLE StartProcess(const std::string& program, const std::vector<std::string>& args,
                                 const ProcessOptions& options = {}, std::string* error = nullptr);
PLATFORM_API int ProcessId(HANDLE process);
// The exit status when the process ended (128 + signal when killed by one).
PLATFORM_API std::optional<int> ProcessExitCode(HANDLE process);
// Sends SIGKILL; the handle is signalled once the child is reaped.
PLATFORM_API bool KillProcess(HANDLE process);

}  // namespace platform::base
