// The message queue seen by the network client: posts to windows, the busy cursor, and the
// pump that runs while an asynchronous request is under way. The pump sleeps until a
// message arrives or the request's worker wakes it; it never spins.
#include <condition_variable>
#include <mutex>
#include <set>

#include "platform/base/Thread.h"
#include "platform/ui/Ui.h"
#include "platform/ui/Window.h"
#include "services/Seams.h"

namespace tavrin {
namespace {

class WindowQueue final : public IMessageQueue {
 public:
  BOOL Post(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override {
    return ::PostMessage(window, message, wParam, lParam);
  }
  BOOL IsWindow(HWND window) override { return ::IsWindow(window); }
  void* BeginBusy() override { return ::SetCursor(::LoadCursor(nullptr, IDC_APPSTARTING)); }
  void EndBusy(void* previous) override { ::SetCursor(static_cast<HCURSOR>(previous)); }

  void PumpUntil(const std::function<bool()>& done) override {
    // A worker's request has no queue to run: it only waits.
    if (!platform::ui::IsUiThread()) {
      std::unique_lock lock(mutex_);
      wake_.wait(lock, done);
      return;
    }
    DWORD me = GetCurrentThreadId();
    {
      std::lock_guard lock(mutex_);
      pumping_.insert(me);
    }
    bool quit = false;
    WPARAM quitCode = 0;
    while (!done()) {
      MSG msg;
      while (!done() && ::PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
        // A quit seen here belongs to the loop outside: it is posted again afterwards.
        if (msg.message == WM_QUIT) {
          quit = true;
          quitCode = msg.wParam;
          continue;
        }
        if (msg.message == WM_COMMAND) continue;  // no second request from a button or menu
        ::DispatchMessage(&msg);
      }
      if (done()) break;
      ::WaitMessage();
    }
    {
      std::lock_guard lock(mutex_);
      pumping_.erase(pumping_.find(me));
    }
    // A wake-up that came after the last look is taken away; nothing else wakes this pump.
    MSG msg;
    while (::PeekMessage(&msg, nullptr, WM_NULL, WM_NULL, PM_REMOVE))
      if (msg.hwnd) ::DispatchMessage(&msg);
    if (quit) ::PostQuitMessage(int(quitCode));
  }

  void Wake() override {
    {
      std::lock_guard lock(mutex_);
      for (DWORD thread : pumping_) ::PostThreadMessage(thread, WM_NULL, 0, 0);
    }
    wake_.notify_all();
  }

 private:
  std::mutex mutex_;
  std::condition_variable wake_;
  std::multiset<DWORD> pumping_;
};

}  // namespace

IMessageQueue& PlatformQueue() {
  static WindowQueue queue;
  return queue;
}

}  // namespace tavrin
