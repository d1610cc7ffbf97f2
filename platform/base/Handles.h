#pragma once
// Internal: the table behind HANDLE. Each object is shared between its handles and
// whatever runs it (a thread, a process reaper), so closing a handle never frees an
// object that is still in use, and a closed or made-up handle is refused, not followed.
#include <condition_variable>
#include <memory>
#include <mutex>

#include "platform/base/Types.h"

namespace platform::base::detail {

struct Object {
  virtual ~Object() = default;
  std::mutex mutex;
  std::condition_variable changed;
  bool signalled = false;   // guarded by mutex
  bool manualReset = true;  // false: a successful wait clears the signal

  void Signal() {
    {
      std::lock_guard lock(mutex);
      signalled = true;
    }
    changed.notify_all();
  }
};

// A new handle (one reference) for a new object.
HANDLE NewHandle(std::shared_ptr<Object> object);
std::shared_ptr<Object> Lookup(HANDLE handle);
bool AddReference(HANDLE handle);
bool Release(HANDLE handle);
template <class T>
std::shared_ptr<T> LookupAs(HANDLE handle) {
  return std::dynamic_pointer_cast<T>(Lookup(handle));
}
// Called before a thread blocks in Sleep or a wait (the sleep hook).
void BeforeBlocking(DWORD milliseconds);

}  // namespace platform::base::detail
