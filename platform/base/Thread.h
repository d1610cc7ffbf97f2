#pragma once
// Worker threads, kernel-object handles and waits.
//
// A HANDLE names a thread, an event or a process; it is reference-counted, so the
// object stays valid until the last CloseHandle (and for a thread, until it ended).
// There is no way to kill a thread here: TerminateThread marks the thread abandoned
// (see below) and never stops its code.
#include <functional>
#include <mutex>
#include <stop_token>

#include "platform/Export.h"
#include "platform/base/Types.h"
#include "platform/base/Time.h"

#define WAIT_OBJECT_0 0x00000000u
#define WAIT_ABANDONED 0x00000080u
#define WAIT_TIMEOUT 0x00000102u
#define WAIT_FAILED 0xFFFFFFFFu
#define STILL_ACTIVE 0x00000103u
#define CREATE_SUSPENDED 0x00000004u
#define THREAD_PRIORITY_LOWEST (-2)
#define THREAD_PRIORITY_BELOW_NORMAL (-1)
#define THREAD_PRIORITY_NORMAL 0
#define THREAD_PRIORITY_ABOVE_NORMAL 1
#define THREAD_PRIORITY_HIGHEST 2

namespace platform::base {

// Thread start hooks: facilities with per-thread state that a started thread must
// inherit (the current resource module, for one) register a capture function. It runs
// in the parent when a platform thread is started and returns the installer, which
// runs in the new thread before the thread's own function. Register at start-up,
// before threads are started; hooks are never removed.
using ThreadInstaller = std::function<void()>;
using ThreadCapture = std::function<ThreadInstaller()>;
PLATFORM_API void AddThreadStartHook(ThreadCapture capture);

// Starts fn on a new platform thread (start hooks applied, generator seeded 1).
// Returns a thread handle (close it with CloseHandle), or null when no thread could start.
PLATFORM_API HANDLE StartThread(std::function<DWORD()> fn, bool suspended = false);

// Stop request of the current platform thread: set when TerminateThread abandons it.
// Blocking work on a worker (network requests) should end early when it is set.
// Threads not started by the platform get a token that never stops.
PLATFORM_API std::stop_token CurrentStopToken();
PLATFORM_API bool CurrentThreadAbandoned();

// Another reference to the object of a handle (closed with CloseHandle on its own);
// null for a bad handle. A control keeps one to wait on its thread after the thread
// object has deleted itself.
PLATFORM_API HANDLE ShareHandle(HANDLE handle);

// Platform threads that have not yet returned, abandoned ones included.
PLATFORM_API int RunningThreadCount();
// Whether the current thread was started by StartThread.
PLATFORM_API bool OnPlatformThread();

// Called on the waiting thread around a wait for a platform thread to end
// (WaitForSingleObject on a thread's handle, with a time-out): first with the id of the
// thread waited for, then with 0 when the wait is over. The window layer uses it to turn
// away that thread's requests at once. Set at start-up.
using JoinHook = void (*)(DWORD joining);
PLATFORM_API void SetJoinHook(JoinHook hook);

// A manual- or auto-reset event, usable directly or through a HANDLE (CreateEvent).
class PLATFORM_API Event {
 public:
  explicit Event(bool manualReset = true, bool initiallySet = false);
  ~Event();
  Event(const Event&) = delete;
  Event& operator=(const Event&) = delete;
  void Set();
  void Reset();
  // true when set within the time (INFINITE waits for ever). An auto-reset event is
  // cleared by the wait that sees it.
  bool Wait(DWORD milliseconds = INFINITE);
  HANDLE Handle() const;  // a borrowed handle: valid while the Event lives

 private:
  HANDLE handle_;
};

}  // namespace platform::base

// The platform's names.
using AFX_THREADPROC = UINT (*)(LPVOID);

// The class library's thread object. With m_bAutoDelete TRUE (the default) the object
// deletes itself (closing m_hThread) when its thread ends, which may be before
// AfxBeginThread has returned. To wait on the thread later, start it CREATE_SUSPENDED,
// then either set m_bAutoDelete to FALSE (and delete the object after the wait) or keep
// platform::base::ShareHandle(m_hThread) (and CloseHandle it after the wait), then
// ResumeThread.
class PLATFORM_API CWinThread {
 public:
  CWinThread();
  virtual ~CWinThread();
  CWinThread(const CWinThread&) = delete;
  CWinThread& operator=(const CWinThread&) = delete;

  DWORD ResumeThread();
  BOOL SetThreadPriority(int priority);

  HANDLE m_hThread = nullptr;
  DWORD m_nThreadID = 0;
  BOOL m_bAutoDelete = TRUE;
};

PLATFORM_API CWinThread* AfxBeginThread(AFX_THREADPROC proc, LPVOID param, int priority = THREAD_PRIORITY_NORMAL,
                                        UINT stackSize = 0, DWORD flags = 0, void* security = nullptr);

// WAIT_OBJECT_0 when signalled (a thread or process ended, an event set), WAIT_TIMEOUT,
// WAIT_FAILED for a bad handle.
PLATFORM_API DWORD WaitForSingleObject(HANDLE handle, DWORD milliseconds);
PLATFORM_API BOOL CloseHandle(HANDLE handle);
PLATFORM_API DWORD ResumeThread(HANDLE thread);
PLATFORM_API BOOL GetExitCodeThread(HANDLE thread, LPDWORD exitCode);
// No thread can be killed. TerminateThread abandons the thread instead: its stop token
// is set (so platform waits and cancellable requests on it end early), GetExitCodeThread
// reports exitCode from then on, and its handle becomes signalled only when its code has
// really returned. The thread keeps running until then; objects it uses must outlive it.
PLATFORM_API BOOL TerminateThread(HANDLE thread, DWORD exitCode);
PLATFORM_API DWORD GetCurrentThreadId();

PLATFORM_API HANDLE CreateEvent(void* security, BOOL manualReset, BOOL initialState, LPCSTR name);
PLATFORM_API BOOL SetEvent(HANDLE event);
PLATFORM_API BOOL ResetEvent(HANDLE event);

// Locks: the class library's critical section, as a plain mutex.
class CCriticalSection {
 public:
  CCriticalSection() = default;
  CCriticalSection(const CCriticalSection&) = delete;
  CCriticalSection& operator=(const CCriticalSection&) = delete;
  BOOL Lock() {
    mutex_.lock();
    return TRUE;
  }
  BOOL Unlock() {
    mutex_.unlock();
    return TRUE;
  }

 private:
  std::recursive_mutex mutex_;  // the platform's critical sections may be re-entered by their owner
};

class CSingleLock {
 public:
  explicit CSingleLock(CCriticalSection* section, BOOL initiallyLock = FALSE) : section_(section) {
    if (initiallyLock) Lock();
  }
  ~CSingleLock() { Unlock(); }
  CSingleLock(const CSingleLock&) = delete;
  CSingleLock& operator=(const CSingleLock&) = delete;
  BOOL Lock() {
    if (!locked_ && section_) locked_ = section_->Lock();
    return locked_;
  }
  BOOL Unlock() {
    if (locked_) section_->Unlock();
    locked_ = FALSE;
    return TRUE;
  }
  BOOL IsLocked() const { return locked_; }

 private:
  CCriticalSection* section_;
  BOOL locked_ = FALSE;
};
