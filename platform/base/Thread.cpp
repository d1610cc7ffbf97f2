/*
 * Runs functions on detached std::threads and hands out reference-counted handles to them and to
 * events. One table maps a handle value to a shared object and its count; waits, resumes and
 * exit-code reads look the object up there, then work under that object's own mutex. Start makes
 * the object and its handle first, then the thread, which waits until it is released, runs the
 * installers and the function, records the exit code and signals the object. Abandoning a thread
 * sets a flag, an exit code and a stop request, and the thread itself still has to return.
 */
#include "platform/base/Thread.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <thread>
#include <unordered_map>
#include <vector>

#include "platform/base/Handles.h"

namespace platform::base {
namespace detail {
namespace {

struct Table {
  std::mutex mutex;
  std::uintptr_t last = 0x1000;  // handle values are never reused, so a stale one is refused
  // Handle value -> object and how many handles name it.
  std::unordered_map<HANDLE, std::pair<std::shared_ptr<Object>, int>> entries;
};
Table& Handles() {
  static Table* table = new Table;  // never destroyed: detached threads may outlive exit
  return *table;
}

}  // namespace

HANDLE NewHandle(std::shared_ptr<Object> object) {
  Table& t = Handles();
  std::lock_guard lock(t.mutex);
  // The first handle is 0x1004 and the next 0x1008, which leaves null free to mean failure.
  t.last += 4;
  HANDLE h = reinterpret_cast<HANDLE>(t.last);
  t.entries[h] = {std::move(object), 1};
  return h;
}

// The caller gets shared ownership, so an object being waited on survives even if another thread
// closes its last handle meanwhile.
std::shared_ptr<Object> Lookup(HANDLE handle) {
  Table& t = Handles();
  std::lock_guard lock(t.mutex);
  auto it = t.entries.find(handle);
  return it == t.entries.end() ? nullptr : it->second.first;
}

bool AddReference(HANDLE handle) {
  Table& t = Handles();
  std::lock_guard lock(t.mutex);
  auto it = t.entries.find(handle);
  if (it == t.entries.end()) return false;
  it->second.second += 1;
  return true;
}

bool Release(HANDLE handle) {
  // Declared before the lock, so it is destroyed after the mutex is released and an object's
  // destructor may use the table itself.
  std::shared_ptr<Object> last;  // freed outside the lock
  Table& t = Handles();
  std::lock_guard lock(t.mutex);
  auto it = t.entries.find(handle);
  if (it == t.entries.end()) return false;
  // After NewHandle and one ShareHandle the count is 2: the first close leaves 1 and keeps the
  // entry, the second erases it.
  if (--it->second.second == 0) {
    last = std::move(it->second.first);
    t.entries.erase(it);
  }
  return true;
}

}  // namespace detail

namespace {

struct EventObject : detail::Object {};

struct ThreadObject : detail::Object {
  DWORD id = 0;
  DWORD exitCode = STILL_ACTIVE;  // guarded by mutex
  bool abandoned = false;         // guarded by mutex
  bool suspended = false;         // guarded by mutex
  std::stop_source stop;
  CWinThread* owner = nullptr;    // guarded by mutex; the class-library object, if any
};

// Ids start at 1 because 0 means "no id yet" in t_threadId and "wait over" to a join hook.
std::atomic<DWORD> g_nextThreadId{1};
std::atomic<int> g_running{0};
thread_local DWORD t_threadId = 0;
// Borrowed from the shared_ptr that the thread's lambda in Start holds; null on threads not
// started there.
thread_local ThreadObject* t_self = nullptr;

struct Hooks {
  std::mutex mutex;
  std::vector<ThreadCapture> captures;
};
Hooks& StartHooks() {
  static Hooks* hooks = new Hooks;
  return *hooks;
}

}  // namespace

void AddThreadStartHook(ThreadCapture capture) {
  // Start calls each stored capture, and calling an empty std::function throws.
  if (!capture) return;
  Hooks& h = StartHooks();
  std::lock_guard lock(h.mutex);
  h.captures.push_back(std::move(capture));
}

namespace {

std::shared_ptr<ThreadObject> Start(std::function<DWORD()> fn, bool suspended, HANDLE* handle) {
  std::vector<ThreadInstaller> installers;
  {
    Hooks& h = StartHooks();
    // Captures run under this lock, so a capture must not call AddThreadStartHook, which takes the
    // same non-recursive mutex.
    std::lock_guard lock(h.mutex);
    for (auto& capture : h.captures)
      if (auto install = capture()) installers.push_back(std::move(install));
  }
  auto self = std::make_shared<ThreadObject>();
  self->id = g_nextThreadId.fetch_add(1);
  self->suspended = suspended;
  *handle = detail::NewHandle(self);
  // Counted before the thread exists, so RunningThreadCount includes one that is still held; the
  // catch block takes it back.
  g_running.fetch_add(1);
  try {
    std::thread([self, fn = std::move(fn), installers = std::move(installers)]() noexcept {
      t_self = self.get();
      t_threadId = self->id;
      bool run;
      {
        std::unique_lock lock(self->mutex);
        // Abandoning a held thread also wakes it here: it skips its function but still goes
        // through the ending steps, so its waiters are released.
        self->changed.wait(lock, [&] { return !self->suspended || self->abandoned; });
        run = !self->abandoned;  // abandoned before it ever ran
      }
      DWORD code = 0;
      if (run) {
        for (auto& install : installers) install();
        code = fn();
      }
      CWinThread* autoDelete = nullptr;
      {
        std::lock_guard lock(self->mutex);
        // For an abandoned thread TerminateThread has already stored the code to report, and the
        // function's own result is dropped.
        if (!self->abandoned) self->exitCode = code;
        // The object is claimed under the lock but deleted after it, because ~CWinThread locks
        // this same mutex.
        if (self->owner && self->owner->m_bAutoDelete) autoDelete = self->owner;
        self->owner = nullptr;
      }
      delete autoDelete;
      // Lowered before Signal, so whoever wakes from waiting on this thread finds it no longer
      // counted and its auto-deleted object gone.
      g_running.fetch_sub(1);
      self->Signal();
      t_self = nullptr;
    }).detach();
  } catch (const std::system_error&) {
    g_running.fetch_sub(1);
    detail::Release(*handle);
    *handle = nullptr;
    return nullptr;
  }
  return self;
}

}  // namespace

HANDLE StartThread(std::function<DWORD()> fn, bool suspended) {
  HANDLE h = nullptr;
  Start(std::move(fn), suspended, &h);
  return h;
}

std::stop_token CurrentStopToken() { return t_self ? t_self->stop.get_token() : std::stop_token(); }

// Reads the stop state, not the mutex-guarded abandoned flag, so it needs no lock.
bool CurrentThreadAbandoned() { return t_self && t_self->stop.stop_requested(); }

int RunningThreadCount() { return g_running.load(); }

bool OnPlatformThread() { return t_self != nullptr; }

HANDLE ShareHandle(HANDLE handle) { return detail::AddReference(handle) ? handle : nullptr; }

Event::Event(bool manualReset, bool initiallySet) {
  auto object = std::make_shared<EventObject>();
  object->manualReset = manualReset;
  object->signalled = initiallySet;
  handle_ = detail::NewHandle(std::move(object));
}

Event::~Event() { detail::Release(handle_); }
void Event::Set() { ::SetEvent(handle_); }
void Event::Reset() { ::ResetEvent(handle_); }
bool Event::Wait(DWORD milliseconds) { return ::WaitForSingleObject(handle_, milliseconds) == WAIT_OBJECT_0; }
HANDLE Event::Handle() const { return handle_; }

}  // namespace platform::base

using namespace platform::base;

CWinThread::CWinThread() = default;

CWinThread::~CWinThread() {
  if (!m_hThread) return;
  if (auto self = detail::LookupAs<ThreadObject>(m_hThread)) {
    std::lock_guard lock(self->mutex);
    // Unlinks the object from a thread that may still be running, which would otherwise delete it
    // a second time when it ends.
    if (self->owner == this) self->owner = nullptr;
  }
  detail::Release(m_hThread);
}

DWORD CWinThread::ResumeThread() { return ::ResumeThread(m_hThread); }
BOOL CWinThread::SetThreadPriority(int) { return m_hThread ? TRUE : FALSE; }  // priorities are bookkeeping

CWinThread* AfxBeginThread(AFX_THREADPROC proc, LPVOID param, int, UINT, DWORD flags, void*) {
  if (!proc) return nullptr;
  auto* thread = new CWinThread;
  HANDLE h = nullptr;
  // Always start held, so the object is linked to its thread before the thread can end.
  auto self = Start([proc, param]() -> DWORD { return proc(param); }, true, &h);
  if (!self) {
    // m_hThread is still null here, so the destructor returns at once.
    delete thread;
    return nullptr;
  }
  thread->m_hThread = h;
  thread->m_nThreadID = self->id;
  {
    std::lock_guard lock(self->mutex);
    self->owner = thread;
  }
  // Once resumed, the thread may end and delete the object, so nothing after this may dereference
  // it.
  if (!(flags & CREATE_SUSPENDED)) ::ResumeThread(h);
  return thread;
}

namespace {
std::atomic<platform::base::JoinHook> g_joinHook{nullptr};

// Marks a wait for a thread's end for the time it lasts.
struct JoinMark {
  platform::base::JoinHook hook = nullptr;
  // The hook is read once and kept, so the closing call reaches the same function even if
  // SetJoinHook runs during the wait.
  JoinMark(DWORD joining) : hook(joining ? g_joinHook.load(std::memory_order_acquire) : nullptr) {
    if (hook) hook(joining);
  }
  ~JoinMark() {
    if (hook) hook(0);
  }
  JoinMark(const JoinMark&) = delete;
  JoinMark& operator=(const JoinMark&) = delete;
};
}  // namespace

void platform::base::SetJoinHook(JoinHook hook) { g_joinHook.store(hook, std::memory_order_release); }

DWORD WaitForSingleObject(HANDLE handle, DWORD milliseconds) {
  auto object = detail::Lookup(handle);
  if (!object) return WAIT_FAILED;
  DWORD joining = 0;
  // A zero time-out only polls, so it calls neither the join hook nor BeforeBlocking.
  if (milliseconds != 0)
    if (auto thread = std::dynamic_pointer_cast<ThreadObject>(object)) joining = thread->id;
  // Built before the lock, so the closing hook call runs after the object's mutex is released.
  JoinMark mark(joining);
  if (milliseconds != 0) detail::BeforeBlocking(milliseconds);
  std::unique_lock lock(object->mutex);
  auto ready = [&] { return object->signalled; };
  // INFINITE is 4294967295; taken as a count of milliseconds it would run out after about 49.7
  // days.
  if (milliseconds == INFINITE) {
    object->changed.wait(lock, ready);
  } else if (!object->changed.wait_for(lock, std::chrono::milliseconds(milliseconds), ready)) {
    return WAIT_TIMEOUT;
  }
  // Cleared under the lock that saw the signal, so one signal on an auto-reset object lets a
  // single waiter through.
  if (!object->manualReset) object->signalled = false;
  return WAIT_OBJECT_0;
}

BOOL CloseHandle(HANDLE handle) { return detail::Release(handle) ? TRUE : FALSE; }

// Suspension is a flag, not a count: the first call on a held thread returns 1 and releases it, a
// second returns 0.
DWORD ResumeThread(HANDLE thread) {
  auto self = detail::LookupAs<ThreadObject>(thread);
  if (!self) return DWORD(-1);
  DWORD previous;
  {
    std::lock_guard lock(self->mutex);
    previous = self->suspended ? 1 : 0;
    self->suspended = false;
  }
  self->changed.notify_all();
  return previous;
}

BOOL GetExitCodeThread(HANDLE thread, LPDWORD exitCode) {
  auto self = detail::LookupAs<ThreadObject>(thread);
  if (!self || !exitCode) return FALSE;
  std::lock_guard lock(self->mutex);
  *exitCode = self->exitCode;
  return TRUE;
}

BOOL TerminateThread(HANDLE thread, DWORD exitCode) {
  auto self = detail::LookupAs<ThreadObject>(thread);
  if (!self) return FALSE;
  {
    std::lock_guard lock(self->mutex);
    if (self->signalled) return TRUE;  // already ended: nothing to abandon
    self->abandoned = true;
    self->exitCode = exitCode;
  }
  // request_stop runs registered stop callbacks on this thread, so it is called after the mutex is
  // released.
  self->stop.request_stop();
  self->changed.notify_all();  // a thread still held never runs
  std::fprintf(stderr, "platform: thread %u abandoned (it cannot be killed; it ends when its code returns)\n",
               unsigned(self->id));
  return TRUE;
}

DWORD GetCurrentThreadId() {
  // A thread not started by Start draws its id from the same counter on first use, so the two
  // kinds do not share ids.
  if (t_threadId == 0) t_threadId = g_nextThreadId.fetch_add(1);
  return t_threadId;
}

// The security and name arguments are ignored: two calls with the same name make two separate
// events.
HANDLE CreateEvent(void*, BOOL manualReset, BOOL initialState, LPCSTR) {
  auto object = std::make_shared<EventObject>();
  object->manualReset = manualReset != FALSE;
  object->signalled = initialState != FALSE;
  return detail::NewHandle(std::move(object));
}

BOOL SetEvent(HANDLE event) {
  auto object = detail::LookupAs<EventObject>(event);
  if (!object) return FALSE;
  object->Signal();
  return TRUE;
}

BOOL ResetEvent(HANDLE event) {
  auto object = detail::LookupAs<EventObject>(event);
  if (!object) return FALSE;
  std::lock_guard lock(object->mutex);
  object->signalled = false;
  return TRUE;
}


// Sleep ends early on an abandoned thread: it is being asked to stop.
void Sleep(DWORD milliseconds) {
  detail::BeforeBlocking(milliseconds);
  if (milliseconds == 0) {
    std::this_thread::yield();
    return;
  }
  if (!t_self) {
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
    return;
  }
  // Nothing notifies this local condition variable: the stop token or the time-out ends the wait,
  // and the always-false predicate sends a spurious wake-up back to waiting.
  std::mutex m;
  std::condition_variable_any cv;
  std::unique_lock lock(m);
  std::stop_token token = t_self->stop.get_token();
  if (milliseconds == INFINITE) cv.wait(lock, token, [] { return false; });
  else cv.wait_for(lock, token, std::chrono::milliseconds(milliseconds), [] { return false; });
}
