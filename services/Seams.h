#pragma once
// What the network client and the chat bridge need from the world, as small interfaces:
// the internet session, the clock, the message queue of the calling thread and the chat
// program's channel. The library's defaults use the platform; tests hand in their own.
#include <cstddef>
#include <ctime>
#include <functional>
#include <memory>
#include <string>

#include "platform/base/Types.h"
#include "services/Export.h"

namespace tavrin {

// One GET: opened, read and closed by one thread.
class IHttpRequest {
 public:
  virtual ~IHttpRequest() = default;
  // true when a response came (any status); false: no response.
  virtual bool Open(const std::string& url, DWORD flags) = 0;
  // Bytes read (up to n), 0 at the end, -1 on a failure.
  virtual long Read(void* buffer, std::size_t n) = 0;
  virtual int Status() const = 0;  // HTTP status, 0 when none
  virtual void Close() = 0;
};

// The internet session: one request at a time.
class TAVRIN_API IHttpSession {
 public:
  virtual ~IHttpSession() = default;
  virtual bool Ok() const = 0;
  virtual std::unique_ptr<IHttpRequest> NewRequest() = 0;
  virtual void Cancel() = 0;  // ends the request under way at once, from any thread
};

class IClock {
 public:
  virtual ~IClock() = default;
  virtual std::time_t Seconds() = 0;  // since 1970
  virtual DWORD Milliseconds() = 0;   // since the system started
};

// The calling thread's message queue and the windows that progress is posted to.
class IMessageQueue {
 public:
  virtual ~IMessageQueue() = default;
  virtual BOOL Post(HWND window, UINT message, WPARAM wParam, LPARAM lParam) = 0;
  virtual BOOL IsWindow(HWND window) = 0;
  // The busy cursor while a request runs; the result is what EndBusy restores.
  virtual void* BeginBusy() = 0;
  virtual void EndBusy(void* previous) = 0;
  // Runs the calling thread's queue until done() holds: WM_COMMAND is taken and dropped,
  // everything else dispatched. Sleeps while the queue is empty; Wake (any thread) wakes it
  // to look at done() again.
  virtual void PumpUntil(const std::function<bool()>& done) = 0;
  virtual void Wake() = 0;
};

struct NetworkSeams {
  std::function<std::unique_ptr<IHttpSession>()> makeSession;  // null: the platform's session
  IClock* clock = nullptr;                                      // null: the platform's clocks
  IMessageQueue* queue = nullptr;                               // null: the platform's queue
};

// The platform's implementations.
TAVRIN_API std::unique_ptr<IHttpSession> NewPlatformSession();
TAVRIN_API IClock& PlatformClock();
TAVRIN_API IMessageQueue& PlatformQueue();

// The chat program's side: the program started, global atoms and posts to its thread.
class IChatTransport {
 public:
  virtual ~IChatTransport() = default;
  // Starts the chat program; its main thread id, 0 on failure.
  virtual DWORD Start() = 0;
  // A global atom of the text: 0 for an empty text or one over 255 characters.
  virtual WORD AddAtom(const std::string& text) = 0;
  virtual void DeleteAtom(WORD atom) = 0;
  virtual BOOL Post(DWORD thread, UINT message, WPARAM wParam, LPARAM lParam) = 0;
  virtual void Sleep(DWORD milliseconds) = 0;
};

// The platform's transport: "chat.exe" of the installation folder over the platform's child channel.
TAVRIN_API std::unique_ptr<IChatTransport> NewPlatformChatTransport();

}  // namespace tavrin
