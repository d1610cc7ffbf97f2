#pragma once
// Clocks, sleeping, the beep and the version query.
#include <ctime>

#include "platform/Export.h"
#include "platform/base/Types.h"

namespace platform::base {

// Seconds since the epoch, as the C run-time's time().
PLATFORM_API std::time_t Time(std::time_t* out = nullptr);

// Milliseconds since the process started (wraps like a DWORD).
PLATFORM_API DWORD TickMilliseconds();

// Milliseconds until GetTickCount next changes (1 to 16): a wait for the next tick sleeps
// this long instead of reading the clock until it moves.
PLATFORM_API DWORD MillisecondsToNextTick();

// Tests drive the tick by hand: a non-null source replaces the real clock for
// every thread; null restores it.
using TickSource = DWORD (*)();
PLATFORM_API void SetTickSource(TickSource source);

// Hooks other facilities fill in (the screen presents on tick reads and sleeps;
// media plays the beep). Each may be null; they are called on the calling thread.
using TickReadHook = void (*)();
using SleepHook = void (*)(DWORD milliseconds);  // before a thread sleeps or waits on a handle
using BeepHook = void (*)(UINT type);
PLATFORM_API void SetTickReadHook(TickReadHook hook);
PLATFORM_API void SetSleepHook(SleepHook hook);
PLATFORM_API void SetBeepHook(BeepHook hook);

// The value GetVersion reports (default: an NT system, top bit clear); tests inject.
PLATFORM_API void SetVersion(DWORD version);

}  // namespace platform::base

// The platform's own names, as the system's code calls them. timeGetTime counts every
// millisecond; GetTickCount moves with the 64 Hz system clock (steps of 15 or 16 ms).
PLATFORM_API DWORD timeGetTime();
PLATFORM_API DWORD GetTickCount();
PLATFORM_API void Sleep(DWORD milliseconds);
PLATFORM_API BOOL MessageBeep(UINT type);
// Low byte major, next byte minor, top bit set on the old consumer systems (never here
// unless a test sets it).
PLATFORM_API DWORD GetVersion();

#ifndef INFINITE
#define INFINITE 0xFFFFFFFFu
#endif
