/*
 * Covers threads, events and the handles they share. Most cases follow one path: start a thread,
 * perhaps held, let it go or terminate it, wait on its handle, then read its exit code.
 * Termination is cooperative here: the thread is marked and woken, and its handle is signalled
 * only once its code has returned. The rest checks what a new thread takes over from its starter
 * and when the join hook is called.
 */
#include "platform/base/Thread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <vector>

#include "platform/base/Random.h"

using namespace platform::base;

TEST(Thread, WaitTimesOutThenSeesTheEnd) {
  // Keeps the thread running until Set, so the time-out below does not depend on timing. The
  // thread uses it by reference, so it must outlive the thread.
  Event release;
  HANDLE t = StartThread([&]() -> DWORD {
    release.Wait();
    return 7;
  });
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(WaitForSingleObject(t, 50), WAIT_TIMEOUT);
  DWORD code = 0;
  EXPECT_TRUE(GetExitCodeThread(t, &code));
  // STILL_ACTIVE stands in for the code while the thread runs; the call itself still succeeds.
  EXPECT_EQ(code, STILL_ACTIVE);
  release.Set();
  EXPECT_EQ(WaitForSingleObject(t, 30000), WAIT_OBJECT_0);
  EXPECT_TRUE(GetExitCodeThread(t, &code));
  EXPECT_EQ(code, 7u);
  EXPECT_EQ(WaitForSingleObject(t, 0), WAIT_OBJECT_0);  // stays signalled
  EXPECT_TRUE(CloseHandle(t));
  EXPECT_EQ(WaitForSingleObject(t, 0), WAIT_FAILED);  // a closed handle is refused, not followed
  EXPECT_FALSE(CloseHandle(t));
}

// The control's shutdown: abort flag, wait with a time-out, then TerminateThread.
TEST(Thread, TerminateAbandonsWithoutKilling) {
  std::atomic<bool> flags[2] = {false, false};
  // Kept for the wait: start held, turn auto-delete off, resume.
  CWinThread* thread = AfxBeginThread(
      [](LPVOID p) -> UINT {
        auto* f = static_cast<std::atomic<bool>*>(p);
        // This sleep has no end of its own: TerminateThread makes it return, and the lines after
        // it run as usual.
        Sleep(INFINITE);
        f[0] = CurrentThreadAbandoned();
        f[1] = true;
        return 0;
      },
      flags, THREAD_PRIORITY_NORMAL, 0, CREATE_SUSPENDED);
  // Must come before ResumeThread. A running thread with auto-delete on could delete the object
  // while m_hThread is still being read below.
  thread->m_bAutoDelete = FALSE;
  thread->ResumeThread();
  EXPECT_EQ(WaitForSingleObject(thread->m_hThread, 100), WAIT_TIMEOUT);
  EXPECT_TRUE(TerminateThread(thread->m_hThread, 1));
  DWORD code = 0;
  // The given code can be read at once, without waiting for the thread to return. Its own return
  // value of 0 does not replace it later.
  EXPECT_TRUE(GetExitCodeThread(thread->m_hThread, &code));
  EXPECT_EQ(code, 1u);
  // The handle is signalled once the code has really returned, with the given code kept.
  EXPECT_EQ(WaitForSingleObject(thread->m_hThread, 30000), WAIT_OBJECT_0);
  EXPECT_TRUE(flags[0]);
  EXPECT_TRUE(flags[1]);
  EXPECT_TRUE(GetExitCodeThread(thread->m_hThread, &code));
  EXPECT_EQ(code, 1u);
  // With auto-delete off the object belongs to this case.
  delete thread;
}

TEST(Thread, HeldThreadTerminatedNeverRuns) {
  std::atomic<bool> ran{false};
  // The second argument, true, starts the thread held. Terminated in that state, it becomes
  // signalled without its function being called.
  HANDLE t = StartThread(
      [&]() -> DWORD {
        ran = true;
        return 0;
      },
      true);
  EXPECT_TRUE(TerminateThread(t, 5));
  EXPECT_EQ(WaitForSingleObject(t, 30000), WAIT_OBJECT_0);
  EXPECT_FALSE(ran);
  DWORD code = 0;
  GetExitCodeThread(t, &code);
  EXPECT_EQ(code, 5u);
  CloseHandle(t);
}

TEST(Thread, AutoDeleteObjectGoesWithItsThread) {
  Event done;
  CWinThread* t = AfxBeginThread(
      [](LPVOID p) -> UINT {
        static_cast<Event*>(p)->Set();
        return 0;
      },
      &done);
  ASSERT_NE(t, nullptr);
  EXPECT_TRUE(done.Wait(30000));
  // The object deletes itself (a leak here fails the sanitizer build); wait for the count.
  for (int i = 0; i < 3000 && RunningThreadCount() != 0; ++i) Sleep(10);
  EXPECT_EQ(RunningThreadCount(), 0);

  // A shared handle taken while the thread is held outlives the self-deleting object.
  CWinThread* held = AfxBeginThread([](LPVOID) -> UINT { return 9; }, nullptr, THREAD_PRIORITY_NORMAL, 0,
                                    CREATE_SUSPENDED);
  // Taken before ResumeThread, because afterwards the object, and m_hThread with it, may be gone
  // at any moment.
  HANDLE kept = ShareHandle(held->m_hThread);
  ASSERT_NE(kept, nullptr);
  held->ResumeThread();
  EXPECT_EQ(WaitForSingleObject(kept, 30000), WAIT_OBJECT_0);
  DWORD code = 0;
  EXPECT_TRUE(GetExitCodeThread(kept, &code));
  EXPECT_EQ(code, 9u);
  EXPECT_TRUE(CloseHandle(kept));
}

namespace {
thread_local int t_module = 0;
}

TEST(Thread, StartHooksCarryParentStateAndSeedIsOne) {
  // The hook runs in the starting thread and reads its t_module; the function it returns runs in
  // the new thread and writes that thread's own copy. This is how 42 crosses over.
  AddThreadStartHook([]() -> ThreadInstaller {
    int captured = t_module;
    return [captured] { t_module = captured; };
  });
  t_module = 42;
  // Moves only this thread's random state. The new thread still draws 41, the first number from
  // seed 1.
  platform::base::srand(99);
  int seen = 0, firstRand = 0;
  HANDLE t = StartThread([&]() -> DWORD {
    seen = t_module;
    firstRand = platform::base::rand();
    return 0;
  });
  ASSERT_EQ(WaitForSingleObject(t, 30000), WAIT_OBJECT_0);
  CloseHandle(t);
  EXPECT_EQ(seen, 42);
  EXPECT_EQ(firstRand, 41);
}

TEST(Thread, EventsManualAndAuto) {
  // The second argument chooses manual reset, the third the initial state: this event resets
  // itself and starts signalled.
  HANDLE autoEvent = CreateEvent(nullptr, FALSE, TRUE, nullptr);
  EXPECT_EQ(WaitForSingleObject(autoEvent, 0), WAIT_OBJECT_0);
  EXPECT_EQ(WaitForSingleObject(autoEvent, 0), WAIT_TIMEOUT);  // the wait took the signal
  HANDLE manual = CreateEvent(nullptr, TRUE, FALSE, nullptr);
  // It does not matter whether the wait or SetEvent comes first, since a manual event stays
  // signalled until ResetEvent.
  HANDLE waiter = StartThread([&]() -> DWORD { return WaitForSingleObject(manual, 30000); });
  SetEvent(manual);
  EXPECT_EQ(WaitForSingleObject(waiter, 30000), WAIT_OBJECT_0);
  // Starts at 1 because WAIT_OBJECT_0 is 0: a call that wrote nothing would otherwise pass.
  DWORD code = 1;
  GetExitCodeThread(waiter, &code);
  EXPECT_EQ(code, WAIT_OBJECT_0);
  EXPECT_EQ(WaitForSingleObject(manual, 0), WAIT_OBJECT_0);
  ResetEvent(manual);
  EXPECT_EQ(WaitForSingleObject(manual, 0), WAIT_TIMEOUT);
  EXPECT_FALSE(SetEvent(waiter));  // a thread is no event
  HANDLE copy = nullptr;
  copy = ShareHandle(manual);
  // Sharing returns the same handle value and adds an owner, so each ShareHandle needs a
  // CloseHandle of its own.
  EXPECT_EQ(copy, manual);
  CloseHandle(manual);
  EXPECT_EQ(WaitForSingleObject(copy, 0), WAIT_TIMEOUT);  // still alive through the copy
  for (HANDLE h : {autoEvent, copy, waiter}) CloseHandle(h);
}

namespace {
// The hook captures nothing and reaches its list through this function.
std::vector<DWORD>& JoinMarks() {
  static std::vector<DWORD> marks;
  return marks;
}
}  // namespace

TEST(Thread, JoinHookMarksOnlyWaitsForAThread) {
  SetJoinHook([](DWORD joining) { JoinMarks().push_back(joining); });
  Event release(true, false);
  // Atomic because the new thread writes it while this one may read it.
  std::atomic<DWORD> id{0};
  HANDLE t = StartThread([&]() -> DWORD {
    id = GetCurrentThreadId();
    release.Wait(INFINITE);
    return 0;
  });
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(WaitForSingleObject(t, 20), DWORD(WAIT_TIMEOUT));
  EXPECT_EQ(WaitForSingleObject(release.Handle(), 0), DWORD(WAIT_TIMEOUT));  // an event: no mark
  EXPECT_EQ(WaitForSingleObject(t, 0), DWORD(WAIT_TIMEOUT));                // a poll: no mark
  release.Set();
  EXPECT_EQ(WaitForSingleObject(t, 20000), DWORD(WAIT_OBJECT_0));
  SetJoinHook(nullptr);
  ASSERT_NE(id.load(), 0u);
  // The hook is called with the thread's id before a wait and with 0 after it. Two waits qualify,
  // the one that timed out after 20 ms and the final one, which makes four marks.
  EXPECT_EQ(JoinMarks(), (std::vector<DWORD>{id, 0, id, 0}));
  CloseHandle(t);
}
