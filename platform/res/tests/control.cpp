// A game control as far as resources go: its module start-up binds the common pack
// and its own pack into its chain, and its code runs with its module current.
#include <cstring>

#include "platform/base/String.h"
#include "platform/base/Thread.h"
#include "platform/res/Resources.h"
#include "platform/res/PackBinding.h"

#define EXPORT __attribute__((visibility("default")))

using platform::res::ModuleScope;
using platform::res::ThisModule;

extern "C" EXPORT platform::res::Module* TestControlModule() { return ThisModule(); }

// The module class's InitInstance, entered with the control's module current.
extern "C" EXPORT int TestControlInit() {
  ModuleScope scope(ThisModule());
  CInitD(1);
  CInitLangD(1);
  return 1;
}

// A string as the control's code reads it.
extern "C" EXPORT int TestControlText(UINT id, char* buffer, int size) {
  ModuleScope scope(ThisModule());
  CString text;
  if (!text.LoadString(id)) return 0;
  std::strncpy(buffer, text, std::size_t(size));
  buffer[size - 1] = '\0';
  return 1;
}

// The same from a worker thread the control starts: it inherits the control's module.
extern "C" EXPORT int TestControlThreadText(UINT id, char* buffer, int size) {
  ModuleScope scope(ThisModule());
  int result = 0;
  HANDLE thread = platform::base::StartThread([&]() -> DWORD {
    CString text;
    if (text.LoadString(id)) {
      std::strncpy(buffer, text, std::size_t(size));
      buffer[size - 1] = '\0';
      result = 1;
    }
    return 0;
  });
  if (!thread) return 0;
  WaitForSingleObject(thread, INFINITE);
  CloseHandle(thread);
  return result;
}
