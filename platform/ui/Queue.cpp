// The UI thread's message queue: posted, sent and input messages, paint and timers in
// the platform's retrieval order (sent, posted, input, paint, timer), quit, waiting.
#include <algorithm>
#include <chrono>
#include <cstring>
#include <map>

#include "platform/base/Geometry.h"
#include "platform/base/Thread.h"
#include "platform/base/Time.h"
#include "platform/screen/Screen.h"
#include "platform/ui/Core.h"
#include "platform/ui/Ui.h"
#include "platform/ui/Window.h"

namespace platform::ui::detail {

namespace {

// Lets worker threads hand messages and tasks to the UI thread, and lets that thread fetch, wait
// for and dispatch them. Producers fill the posted and sent lists under the state's mutex and call
// WakeLocked; a worker that sent something then sleeps on sentDone until ProcessSent has run it.
// PeekMessage is the central step: it reads the screen, presents, runs sent items and then
// retrieves one message. GetMessage, WaitMessage and MsgWaitForMultipleObjects combine it with a
// wait that ends no later than the next timer. Timers and paint requests are not queued; their
// messages are made up at retrieval.
constexpr std::size_t kPostedLimit = 10000;  // the platform's per-queue limit
// A worker waiting for the UI thread gives up at once when the UI thread waits for it to
// end, and when the UI thread is blocked without pumping for longer than this.
constexpr DWORD kBlockedLimit = 500;

// Two zeros mean no filter; otherwise both ends belong to the range.
bool InRange(UINT message, UINT lo, UINT hi) { return (lo == 0 && hi == 0) || (message >= lo && message <= hi); }

// With threadOnly, just messages without a window match. With a filter window, the target must lie
// in its subtree, so a message without a window never matches.
bool MatchesWindow(Window* filter, bool threadOnly, HWND hwnd, Window* target) {
  if (threadOnly) return hwnd == nullptr;
  if (!filter) return true;
  return target && IsDescendant(filter, target);
}

}  // namespace

// The 32-bit millisecond count wraps after about 49.7 days. Deadlines are therefore compared
// through a signed difference: a due time of 5 seen at 0xFFFFFFFB gives 10 ms to go, where a plain
// comparison would call it long past.
DWORD Now() { return platform::base::TickMilliseconds(); }

// The caller must hold the state's mutex; Wake is the variant for callers that do not. The backend
// is woken as well because the UI thread may be waiting there instead of on the condition
// variable.
void WakeLocked() {
  State& s = S();
  s.wakeRequested = true;
  s.wake.notify_all();
  if (s.uiWaiting) platform::screen::CurrentBackend().Wake();
}

void Wake() {
  std::lock_guard lock(S().mutex);
  WakeLocked();
}

void PurgeWindow(HWND hwnd) {
  State& s = S();
  std::vector<std::shared_ptr<SentItem>> dropped;
  {
    std::lock_guard lock(s.mutex);
    s.posted.erase(std::remove_if(s.posted.begin(), s.posted.end(), [&](const MSG& m) { return m.hwnd == hwnd; }),
                   s.posted.end());
    // Workers waiting on a message to this window are released with a failure, or they would wait
    // for a window that no longer exists. Tasks belong to no window and stay queued.
    for (auto& item : s.sent)
      if (!item->task && item->hwnd == hwnd) {
        item->failed = true;
        item->done = true;
      }
    s.sent.erase(std::remove_if(s.sent.begin(), s.sent.end(), [](auto& i) { return i->done; }), s.sent.end());
  }
  FreeHandle(hwnd);
  s.sentDone.notify_all();
}

namespace {

// The UI thread runs sent messages and handed-over work whenever it looks at its queue.
bool WorkerMayWait(const std::shared_ptr<SentItem>& item) {
  // Call with the mutex held, both before queueing and again during the wait. A thread the UI
  // thread is joining must not wait, as the two would block each other.
  State& s = S();
  if (s.uiExited) return false;
  if (s.joining && s.joining == GetCurrentThreadId()) return false;
  if (s.blocked) {
    DWORD now = Now();
    // With a sleep of 2000 ms a worker is refused until 500 ms or less remain. Once the time has
    // passed the difference is negative and waiting is allowed.
    if (s.blockedUntil == INFINITE || std::int32_t(s.blockedUntil - now) > std::int32_t(kBlockedLimit)) return false;
  }
  return !platform::base::CurrentStopToken().stop_requested();
}

bool SendFromWorker(const std::shared_ptr<SentItem>& item) {
  State& s = S();
  item->fromPlatformThread = platform::base::OnPlatformThread();
  std::unique_lock lock(s.mutex);
  if (!WorkerMayWait(item)) return false;
  s.sent.push_back(item);
  WakeLocked();
  while (!item->done) {
    // The wait is cut into 50 ms slices because a stop request does not signal sentDone;
    // WorkerMayWait has to be asked again to notice it.
    s.sentDone.wait_for(lock, std::chrono::milliseconds(50));
    if (item->done) break;
    if (!WorkerMayWait(item)) {
      // ProcessSent takes an item out of the list before running it, so presence in the list
      // proves that it has not started. Only then can it be withdrawn without the task running
      // later on data the worker has given up.
      auto it = std::find(s.sent.begin(), s.sent.end(), item);
      if (it != s.sent.end()) {
        // Not started yet: take it back.
        s.sent.erase(it);
        return false;
      }
      // The UI thread is running it: wait for the end.
      if (s.uiExited) return false;
    }
  }
  return !item->failed;
}

}  // namespace

bool RunOnUi(std::function<LRESULT()> task, LRESULT* result, bool) {
  // On the UI thread the task runs directly; queueing it would make the thread wait for itself.
  if (OnUiThread()) {
    LRESULT r = task();
    if (result) *result = r;
    return true;
  }
  auto item = std::make_shared<SentItem>();
  item->task = std::move(task);
  // The caller's module is remembered so that ProcessSent can switch to it around the task.
  item->module = CurrentModule();
  if (!SendFromWorker(item)) return false;
  if (result) *result = item->result;
  return true;
}

void ProcessSent() {
  State& s = S();
  for (;;) {
    std::shared_ptr<SentItem> item;
    {
      std::lock_guard lock(s.mutex);
      if (s.sent.empty()) return;
      // The item is removed and the lock released before it runs, since its handler may post, send
      // or enter this loop again. A nested call then carries on with the later items.
      item = s.sent.front();
      s.sent.pop_front();
    }
    LRESULT r = 0;
    bool failed = false;
    ++s.sendDepth;
    if (item->fromPlatformThread) ++s.platformSendersServed;
    if (item->task) {
      void* previous = CurrentModule();
      if (item->module != previous) SwitchModule(item->module);
      r = item->task();
      if (item->module != previous) SwitchModule(previous);
    } else if (Window* w = Get(item->hwnd)) {
      r = Call(w, item->message, item->wParam, item->lParam);
    } else {
      failed = true;
    }
    --s.sendDepth;
    if (item->fromPlatformThread) --s.platformSendersServed;
    {
      std::lock_guard lock(s.mutex);
      // The result and the done flag are written under one lock, so a worker that sees done also
      // sees the finished result.
      item->result = r;
      item->failed = failed;
      item->done = true;
    }
    s.sentDone.notify_all();
  }
}

// ---- Timers ----

void KillTimersOf(HWND hwnd) {
  auto& t = S().timers;
  t.erase(std::remove_if(t.begin(), t.end(), [&](const Timer& x) { return x.hwnd == hwnd; }), t.end());
}

bool NextTimerDue(DWORD* due) {
  auto& t = S().timers;
  if (t.empty()) return false;
  DWORD now = Now();
  std::int32_t best = INT32_MAX;
  // An overdue timer is reported as due now, never in the past: at 1000, timers due at 1200 and
  // 950 give a smallest difference of -50 and a due time of 1000.
  for (auto& x : t) best = std::min(best, std::int32_t(x.due - now));
  *due = now + DWORD(std::max(0, best));
  return true;
}

namespace {

bool TakeTimer(MSG* out, Window* filter, bool threadOnly, bool remove) {
  DWORD now = Now();
  auto& timers = S().timers;
  Timer* best = nullptr;
  for (auto& x : timers) {
    if (std::int32_t(now - x.due) < 0) continue;
    Window* target = x.hwnd ? Get(x.hwnd) : nullptr;
    if (x.hwnd && !target) continue;
    if (!MatchesWindow(filter, threadOnly, x.hwnd, target)) continue;
    // Among expired timers the one waiting longest wins, so a short period cannot starve the
    // others.
    if (!best || std::int32_t(x.due - best->due) < 0) best = &x;
  }
  if (!best) return false;
  *out = MSG{};
  out->hwnd = best->hwnd;
  out->message = WM_TIMER;
  out->wParam = best->id;
  out->lParam = reinterpret_cast<LPARAM>(best->proc);
  out->time = now;
  out->pt = S().cursorPos;
  // The next period starts from now, so missed periods merge into one message: period 100, due at
  // 1000 and taken at 1350 is next due at 1450. A peek without removal leaves the timer due.
  if (remove) best->due = now + best->period;
  return true;
}

bool TakePosted(MSG* out, Window* filter, bool threadOnly, UINT lo, UINT hi, bool remove) {
  State& s = S();
  std::lock_guard lock(s.mutex);
  for (auto it = s.posted.begin(); it != s.posted.end(); ++it) {
    if (!InRange(it->message, lo, hi)) continue;
    if (filter || threadOnly) {
      // The mutex is already held, so the variant that expects the lock does the lookup.
      WindowPtr target = it->hwnd ? FindLocked(it->hwnd) : nullptr;
      if (!MatchesWindow(filter, threadOnly, it->hwnd, target.get())) continue;
    }
    *out = *it;
    if (remove) s.posted.erase(it);
    return true;
  }
  // Quit is a flag, considered after the posted messages have been searched without a match. The
  // window filter does not apply to it, but the message range does.
  if (s.quitPosted && InRange(WM_QUIT, lo, hi)) {
    *out = MSG{};
    out->message = WM_QUIT;
    out->wParam = WPARAM(s.quitCode);
    out->time = Now();
    if (remove) s.quitPosted = false;
    return true;
  }
  return false;
}

bool Retrieve(MSG* out, HWND hwnd, UINT lo, UINT hi, bool remove) {
  // The handle value -1 asks for messages that belong to no window; input and paint are skipped
  // for it.
  bool threadOnly = hwnd == reinterpret_cast<HWND>(-1);
  Window* filter = nullptr;
  if (hwnd && !threadOnly) {
    filter = Get(hwnd);
    if (!filter) return false;
  }
  if (TakePosted(out, filter, threadOnly, lo, hi, remove)) return true;
  if (!threadOnly && TakeInput(out, filter, lo, hi, remove)) return true;
  if (!threadOnly && InRange(WM_PAINT, lo, hi)) {
    // The remove flag plays no part for paint: the request lasts until the window's update area is
    // validated.
    if (Window* w = FindPaintWindow(filter)) {
      *out = MSG{};
      out->hwnd = w->handle;
      out->message = WM_PAINT;
      out->time = Now();
      out->pt = S().cursorPos;
      return true;
    }
  }
  if (InRange(WM_TIMER, lo, hi) && TakeTimer(out, filter, threadOnly, remove)) return true;
  return false;
}

void ClearBlocked() {
  State& s = S();
  // Both writers of this flag here run on the UI thread, so it can test its own value without the
  // lock. The write needs the lock because workers read it.
  if (!s.blocked) return;
  std::lock_guard lock(s.mutex);
  s.blocked = false;
}

std::atomic<bool> g_idle{false};

}  // namespace

// The release store pairs with the acquire load in UiIdle, and it comes before the wake so that a
// woken reader finds the new value.
void SetIdle(bool idle) {
  g_idle.store(idle, std::memory_order_release);
  if (idle) platform::screen::AutomationWake();
}
bool UiIdle() { return g_idle.load(std::memory_order_acquire); }

namespace {

// The sleep hook: the UI thread is about to block without pumping. Show what was drawn,
// read the screen's events, and let waiting workers know.
void BeforeBlocking(DWORD milliseconds) {
  if (!OnUiThread()) return;
  PumpScreen();
  PresentIfDue(true);
  State& s = S();
  {
    std::lock_guard lock(s.mutex);
    // The flag outlasts the sleep and is cleared by the next PeekMessage. Until then blockedUntil
    // decides whether workers may wait; the notification below makes those already waiting check
    // again.
    s.blocked = true;
    s.blockedUntil = milliseconds == INFINITE ? INFINITE : Now() + milliseconds;
  }
  s.sentDone.notify_all();
}

void OnJoin(DWORD joining) {
  if (!OnUiThread()) return;
  State& s = S();
  {
    std::lock_guard lock(s.mutex);
    // A zero id counts as no join. The notification lets the joined thread leave a pending send,
    // so that it can end.
    s.joining = joining;
  }
  s.sentDone.notify_all();
}

void OnTickRead() {
  if (OnUiThread()) PresentIfDue(false);
}

// The constructor of the one static object installs the hooks during static initialization, before
// main runs.
struct Hooks {
  Hooks() {
    platform::base::SetSleepHook(BeforeBlocking);
    platform::base::SetTickReadHook(OnTickRead);
    platform::base::SetJoinHook(OnJoin);
  }
} g_hooks;

}  // namespace

}  // namespace platform::ui::detail

using namespace platform::ui::detail;

// ---- Posting and sending ----

BOOL PostMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  State& s = S();
  if (hwnd == HWND_BROADCAST) {
    // The top-level list is walked without the lock, so a broadcast is accepted only from the UI
    // thread.
    if (!OnUiThread()) return FALSE;
    for (auto& t : s.topLevel)
      if (!t->destroyed) PostMessage(t->handle, message, wParam, lParam);
    return TRUE;
  }
  if (!hwnd && !OnUiThread()) return FALSE;  // workers have no queue of their own
  MSG m;
  m.hwnd = hwnd;
  m.message = message;
  m.wParam = wParam;
  m.lParam = lParam;
  m.time = Now();
  std::lock_guard lock(s.mutex);
  // Checked under the queue lock: a handle that dies after this is purged with its messages.
  if (hwnd && !FindLocked(hwnd)) return FALSE;
  // A full queue refuses the message instead of growing; callers learn of it only through the
  // FALSE result.
  if (s.posted.size() >= kPostedLimit) return FALSE;
  s.posted.push_back(m);
  WakeLocked();
  return TRUE;
}

// The UI thread is the only valid target. The message has no window, so a message loop must handle
// it itself: DispatchMessage drops it.
BOOL PostThreadMessage(DWORD threadId, UINT message, WPARAM wParam, LPARAM lParam) {
  State& s = S();
  if (threadId != s.uiThreadId) return FALSE;
  MSG m;
  m.message = message;
  m.wParam = wParam;
  m.lParam = lParam;
  m.time = Now();
  std::lock_guard lock(s.mutex);
  if (s.posted.size() >= kPostedLimit) return FALSE;
  s.posted.push_back(m);
  WakeLocked();
  return TRUE;
}

void PostQuitMessage(int exitCode) {
  State& s = S();
  std::lock_guard lock(s.mutex);
  // Kept as a flag so that messages already posted are delivered first and the queue limit cannot
  // refuse it. A second call replaces the exit code.
  s.quitPosted = true;
  s.quitCode = exitCode;
  WakeLocked();
}

LRESULT SendMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (hwnd == HWND_BROADCAST) {
    if (!OnUiThread()) return 0;
    // Handles are copied first because a window procedure may create or destroy windows while the
    // broadcast runs. A handle that has died by its turn simply yields 0.
    std::vector<HWND> all;
    for (auto& t : S().topLevel) all.push_back(t->handle);
    for (HWND h : all) SendMessage(h, message, wParam, lParam);
    return 0;
  }
  if (OnUiThread()) {
    Window* w = Get(hwnd);
    if (!w) return 0;
    return Call(w, message, wParam, lParam);
  }
  if (!IsWindow(hwnd)) return 0;
  auto item = std::make_shared<SentItem>();
  item->hwnd = hwnd;
  item->message = message;
  item->wParam = wParam;
  item->lParam = lParam;
  // A worker gets 0 when the send was refused or the window vanished, which looks the same as a
  // real result of 0.
  if (!SendFromWorker(item)) return 0;
  return item->result;
}

// The depth is raised while ProcessSent runs an item, tasks from RunOnUi included. A direct
// SendMessage on the UI thread does not count.
BOOL InSendMessage() { return OnUiThread() && S().sendDepth > 0; }

// ---- Retrieval ----

BOOL PeekMessage(LPMSG msg, HWND hwnd, UINT filterMin, UINT filterMax, UINT remove) {
  if (!OnUiThread()) return FALSE;
  ClearBlocked();
  // Screen events are read first so that fresh input can be retrieved in this same call. Sent
  // items run before Retrieve looks up the filter window, since they may destroy it.
  PumpScreen();
  PresentIfDue(false);
  ProcessSent();
  MSG m;
  if (!Retrieve(&m, hwnd, filterMin, filterMax, (remove & PM_REMOVE) != 0)) return FALSE;
  // A peek without removal leaves the time and position reported by GetMessageTime and
  // GetMessagePos unchanged.
  if (remove & PM_REMOVE) S().lastMessage = m;
  if (msg) *msg = m;
  return TRUE;
}

BOOL GetMessage(LPMSG msg, HWND hwnd, UINT filterMin, UINT filterMax) {
  if (!OnUiThread()) return -1;
  if (hwnd && hwnd != reinterpret_cast<HWND>(-1) && !Get(hwnd)) return -1;
  for (;;) {
    MSG m;
    if (PeekMessage(&m, hwnd, filterMin, filterMax, PM_REMOVE)) {
      if (msg) *msg = m;
      return m.message == WM_QUIT ? FALSE : TRUE;
    }
    // Sent items run inside PeekMessage may have destroyed the filter window; without this check
    // the loop would wait for messages that can no longer come. Note that -1 is nonzero, so a loop
    // testing for mere truth takes it for a message.
    if (hwnd && hwnd != reinterpret_cast<HWND>(-1) && !Get(hwnd)) return -1;
    DWORD due = 0;
    DWORD timeout = INFINITE;
    // The due time may pass between the two clock reads; the negative difference becomes 0 instead
    // of a huge unsigned wait.
    if (NextTimerDue(&due)) timeout = std::max<std::int32_t>(0, std::int32_t(due - Now()));
    WaitForWork(timeout);
  }
}

BOOL WaitMessage() {
  if (!OnUiThread()) return FALSE;
  ProcessSent();
  MSG m;
  if (PeekMessage(&m, nullptr, 0, 0, PM_NOREMOVE)) return TRUE;
  DWORD due = 0;
  DWORD timeout = INFINITE;
  if (NextTimerDue(&due)) timeout = std::max<std::int32_t>(0, std::int32_t(due - Now()));
  // Waits just once, so TRUE does not promise that a message is there: the wake may have another
  // cause.
  WaitForWork(timeout);
  return TRUE;
}

DWORD MsgWaitForMultipleObjects(DWORD count, const HANDLE*, BOOL, DWORD milliseconds, DWORD) {
  // Waiting on handles is not supported; a nonzero count fails at once.
  if (count != 0 || !OnUiThread()) return WAIT_FAILED;
  const DWORD start = Now();
  for (;;) {
    ProcessSent();
    MSG m;
    if (PeekMessage(&m, nullptr, 0, 0, PM_NOREMOVE)) return WAIT_OBJECT_0;
    DWORD timeout = milliseconds;
    if (milliseconds != INFINITE) {
      // Elapsed time is measured from the start, so wakes in between do not prolong the wait. Of
      // 100 ms with 30 gone, 70 remain; a timer due in 20 shortens this round to 20. The unsigned
      // subtraction stays right across a clock wrap.
      const DWORD gone = Now() - start;
      if (gone >= milliseconds) return WAIT_TIMEOUT;
      timeout = milliseconds - gone;
    }
    DWORD due = 0;
    if (NextTimerDue(&due)) timeout = std::min<DWORD>(timeout, DWORD(std::max<std::int32_t>(0, std::int32_t(due - Now()))));
    // A timed wait is part of what the program is doing (an animation's step), not idle.
    WaitForWork(timeout, milliseconds == INFINITE);
  }
}

DWORD GetQueueStatus(UINT flags) {
  if (!OnUiThread()) return 0;
  State& s = S();
  DWORD bits = 0;
  {
    std::lock_guard lock(s.mutex);
    if (!s.posted.empty() || s.quitPosted) bits |= QS_POSTMESSAGE;
    if (!s.sent.empty()) bits |= QS_SENDMESSAGE;
    for (auto& e : s.input) {
      if (e.kind == InputKind::Key) bits |= QS_KEY;
      else if (e.kind == InputKind::Move) bits |= QS_MOUSEMOVE;
      else bits |= QS_MOUSEBUTTON;
    }
  }
  if (FindPaintWindow(nullptr)) bits |= QS_PAINT;
  DWORD due = 0;
  // NextTimerDue reports an overdue timer as due now, so the difference is zero or positive
  // exactly when one has expired.
  if (NextTimerDue(&due) && std::int32_t(Now() - due) >= 0) bits |= QS_TIMER;
  bits &= flags;
  // Both halves carry the same bits, so the low word does not tell new arrivals from older ones.
  return (bits << 16) | bits;
}

DWORD GetMessageTime() { return OnUiThread() ? S().lastMessage.time : 0; }
DWORD GetMessagePos() {
  if (!OnUiThread()) return 0;
  POINT p = S().lastMessage.pt;
  return DWORD(MAKELONG(WORD(p.x), WORD(p.y)));
}

LRESULT DispatchMessage(const MSG* msg) {
  if (!msg || !OnUiThread()) return 0;
  State& s = S();
  if (msg->message == WM_QUIT) {
    // A loop that takes the quit message and dispatches it has not ended the program:
    // keep the request for the loop that will.
    PostQuitMessage(int(msg->wParam));
    return 0;
  }
  if (msg->message == WM_TIMER && msg->lParam) {
    // Only a timer procedure that was registered for this timer is called.
    for (auto& t : s.timers) {
      if (t.hwnd == msg->hwnd && t.id == msg->wParam && reinterpret_cast<LPARAM>(t.proc) == msg->lParam) {
        // The procedure may kill its own timer and so invalidate t. The pointer is copied out
        // first, and the loop is left right after the call.
        TIMERPROC proc = t.proc;
        proc(msg->hwnd, WM_TIMER, msg->wParam, Now());
        return 0;
      }
    }
  }
  if (!msg->hwnd) return 0;
  Window* w = Get(msg->hwnd);
  if (!w) return 0;
  if (msg->message == WM_PAINT) {
    WindowPtr keep = SharedOf(w);
    LRESULT r = Call(w, WM_PAINT, msg->wParam, msg->lParam);
    // A procedure that ignores WM_PAINT would be asked again at once for ever.
    if (!w->destroyed && !IsRectEmpty(&w->update)) ValidateRect(w->handle, nullptr);
    return r;
  }
  return Call(w, msg->message, msg->wParam, msg->lParam);
}

namespace {

// Characters follow the US keyboard layout; 0 means that the key gives none. Ctrl with a letter
// gives 1 to 26, so Ctrl+C is 3, and Ctrl with another key gives nothing. Shift and Caps Lock
// cancel out for letters and Caps Lock does not affect digits: Shift+2 picks entry 2, '@'.
char CharFor(UINT vk, bool shift, bool caps, bool ctrl) {
  if (vk >= 'A' && vk <= 'Z') {
    if (ctrl) return char(vk - 'A' + 1);
    bool upper = shift != caps;
    return char(upper ? vk : vk - 'A' + 'a');
  }
  if (ctrl) return 0;
  if (vk >= '0' && vk <= '9') {
    static const char shifted[] = ")!@#$%^&*(";
    return shift ? shifted[vk - '0'] : char(vk);
  }
  if (vk >= VK_NUMPAD0 && vk <= VK_NUMPAD9) return char('0' + (vk - VK_NUMPAD0));
  switch (vk) {
    case VK_SPACE: return ' ';
    case VK_RETURN: return '\r';
    case VK_BACK: return 8;
    case VK_TAB: return '\t';
    case VK_ESCAPE: return 27;
    case VK_OEM_1: return shift ? ':' : ';';
    case VK_OEM_PLUS: return shift ? '+' : '=';
    case VK_OEM_COMMA: return shift ? '<' : ',';
    case VK_OEM_MINUS: return shift ? '_' : '-';
    case VK_OEM_PERIOD: return shift ? '>' : '.';
    case VK_OEM_2: return shift ? '?' : '/';
    case VK_OEM_3: return shift ? '~' : '`';
    case VK_OEM_4: return shift ? '{' : '[';
    case VK_OEM_5: return shift ? '|' : '\\';
    case VK_OEM_6: return shift ? '}' : ']';
    case VK_OEM_7: return shift ? '"' : '\'';
    case VK_MULTIPLY: return '*';
    case VK_ADD: return '+';
    case VK_SUBTRACT: return '-';
    case VK_DECIMAL: return '.';
    case VK_DIVIDE: return '/';
    default: return 0;
  }
}

}  // namespace

BOOL TranslateMessage(const MSG* msg) {
  if (!msg || !OnUiThread()) return FALSE;
  if (msg->message != WM_KEYDOWN && msg->message != WM_SYSKEYDOWN) return FALSE;
  State& s = S();
  // The high bit of a key state says that the key is down, the low bit that it is toggled on,
  // which is what counts for Caps Lock.
  bool shift = (s.keyState[VK_SHIFT] & 0x80) != 0;
  bool ctrl = (s.keyState[VK_CONTROL] & 0x80) != 0;
  bool caps = (s.keyState[VK_CAPITAL] & 0x01) != 0;
  char c = CharFor(UINT(msg->wParam), shift, caps, ctrl);
  if (!c) return FALSE;
  std::lock_guard lock(s.mutex);
  MSG m = *msg;
  m.message = msg->message == WM_SYSKEYDOWN ? WM_SYSCHAR : WM_CHAR;
  m.wParam = WPARAM(BYTE(c));
  // Ahead of everything posted later, as the character belongs to this key.
  s.posted.push_front(m);
  return TRUE;
}

// ---- Timers ----

UINT_PTR SetTimer(HWND hwnd, UINT_PTR id, UINT milliseconds, TIMERPROC proc) {
  if (!OnUiThread()) return 0;
  if (hwnd && !Get(hwnd)) return 0;
  State& s = S();
  UINT period = std::clamp<UINT>(milliseconds, USER_TIMER_MINIMUM, USER_TIMER_MAXIMUM);
  if (!hwnd) {
    bool known = false;
    // Without a window, the given id is used only if it names an existing timer; otherwise a new
    // one is assigned and the caller must keep the returned value.
    for (auto& t : s.timers)
      if (!t.hwnd && t.id == id && id) known = true;
    if (!known) id = ++s.nextTimerId;
  }
  for (auto& t : s.timers) {
    if (t.hwnd == hwnd && t.id == id) {
      // Setting an existing timer again changes it in place and restarts its period, so a window
      // and id pair never has two entries.
      t.period = period;
      t.due = Now() + period;
      t.proc = proc;
      return hwnd ? (id ? id : 1) : id;
    }
  }
  Timer t;
  t.hwnd = hwnd;
  t.id = id;
  t.period = period;
  t.due = Now() + period;
  t.proc = proc;
  s.timers.push_back(t);
  // Since 0 means failure, a window timer with id 0 returns 1. It is stored under 0, though, and
  // WM_TIMER and KillTimer use that value.
  return hwnd ? (id ? id : 1) : id;
}

BOOL KillTimer(HWND hwnd, UINT_PTR id) {
  if (!OnUiThread()) return FALSE;
  auto& t = S().timers;
  auto it = std::find_if(t.begin(), t.end(), [&](const Timer& x) { return x.hwnd == hwnd && x.id == id; });
  if (it == t.end()) return FALSE;
  // Timer messages are made up at retrieval, so none generated for this timer is left waiting in
  // the queue.
  t.erase(it);
  return TRUE;
}

// ---- Accelerators ----

namespace {
struct AcceleratorTable {
  std::vector<ACCEL> entries;
};
std::map<HACCEL, std::unique_ptr<AcceleratorTable>>& Tables() {
  // The map is never deleted, so it stays usable while other static objects are destroyed at exit.
  static auto* tables = new std::map<HACCEL, std::unique_ptr<AcceleratorTable>>;
  return *tables;
}
}  // namespace

HACCEL CreateAcceleratorTable(const ACCEL* entries, int count) {
  if (!entries || count <= 0) return nullptr;
  auto table = std::make_unique<AcceleratorTable>();
  table->entries.assign(entries, entries + count);
  // The handle is the table's address, which stays the same when ownership moves into the map.
  // Uses go through a map lookup, so an unknown handle is not dereferenced.
  HACCEL h = reinterpret_cast<HACCEL>(table.get());
  Tables()[h] = std::move(table);
  return h;
}

BOOL DestroyAcceleratorTable(HACCEL table) { return Tables().erase(table) ? TRUE : FALSE; }

int TranslateAccelerator(HWND hwnd, HACCEL table, LPMSG msg) {
  if (!OnUiThread() || !msg || !hwnd) return 0;
  auto it = Tables().find(table);
  if (it == Tables().end()) return 0;
  State& s = S();
  bool shift = (s.keyState[VK_SHIFT] & 0x80) != 0;
  bool ctrl = (s.keyState[VK_CONTROL] & 0x80) != 0;
  bool alt = (s.keyState[VK_MENU] & 0x80) != 0;
  for (const ACCEL& a : it->second->entries) {
    bool match = false;
    if (a.fVirt & FVIRTKEY) {
      // Virtual-key entries need the exact modifiers: an entry for Ctrl+S does not fire while
      // Shift is also down. Character entries compare only Alt, as Shift and Ctrl have already
      // shaped the character.
      if ((msg->message == WM_KEYDOWN || msg->message == WM_SYSKEYDOWN) && msg->wParam == a.key &&
          bool(a.fVirt & FSHIFT) == shift && bool(a.fVirt & FCONTROL) == ctrl && bool(a.fVirt & FALT) == alt)
        match = true;
    } else if ((msg->message == WM_CHAR || msg->message == WM_SYSCHAR) && msg->wParam == a.key) {
      match = bool(a.fVirt & FALT) == alt;
    }
    if (match) {
      // The 1 in the high word marks the command as coming from an accelerator. The handler may
      // destroy the table, so the function returns without touching the entries again; the nonzero
      // result tells the loop that the key is used up.
      SendMessage(hwnd, WM_COMMAND, MAKEWPARAM(a.cmd, 1), 0);
      return 1;
    }
  }
  return 0;
}

namespace platform::ui {

bool RunOnUiThread(std::function<LRESULT()> task, LRESULT* result) {
  // An empty function would throw when called on the UI thread, so it is refused here.
  if (!task) return false;
  return RunOnUi(std::move(task), result, true);
}

bool ProgramIdle() {
  if (!UiIdle()) return false;
  {
    State& s = S();
    std::lock_guard lock(s.mutex);
    // The idle flag alone may be out of date: work queued since then, or a wake not yet taken up,
    // also counts as busy.
    if (!s.posted.empty() || !s.sent.empty() || !s.input.empty() || s.quitPosted || s.wakeRequested) return false;
  }
  // A worker waiting for the UI thread to finish what it asked (a message box it shows)
  // waits for the player as the UI thread does.
  return platform::base::RunningThreadCount() == S().platformSendersServed.load();
}

}  // namespace platform::ui
