#include "platform/base/Time.h"

#include <gtest/gtest.h>

#include <set>

using namespace platform::base;

namespace {
DWORD g_manual = 0;
DWORD Manual() { return g_manual; }
int g_tickReads = 0;
void CountRead() { ++g_tickReads; }
UINT g_beep = 0;
void Beep(UINT type) { g_beep = type; }
}  // namespace

TEST(Time, TickCountMovesWithTheCoarseClock) {
  SetTickSource(Manual);
  SetTickReadHook(CountRead);
  std::set<DWORD> ticks, exact;
  for (g_manual = 0; g_manual <= 100; ++g_manual) {
    ticks.insert(GetTickCount());
    exact.insert(timeGetTime());
  }
  EXPECT_EQ(ticks, (std::set<DWORD>{0, 15, 31, 46, 62, 78, 93}));
  EXPECT_EQ(exact.size(), 101u);
  EXPECT_EQ(g_tickReads, 202);  // the screen presents on tick reads
  SetTickReadHook(nullptr);
  // A wait for the next tick ends on the first millisecond of it.
  for (DWORD from = 0; from <= 100; ++from) {
    g_manual = from;
    const DWORD tick = GetTickCount(), wait = MillisecondsToNextTick();
    ASSERT_GE(wait, 1u);
    g_manual = from + wait - 1;
    EXPECT_EQ(GetTickCount(), tick) << from;
    g_manual = from + wait;
    EXPECT_NE(GetTickCount(), tick) << from;
  }
  SetTickSource(nullptr);
}

TEST(Time, BeepAndVersionHooks) {
  EXPECT_TRUE(MessageBeep(0xFFFFFFFF));  // no sound facility: a quiet no-op
  SetBeepHook(Beep);
  MessageBeep(0x30);
  EXPECT_EQ(g_beep, 0x30u);
  SetBeepHook(nullptr);
  EXPECT_EQ(GetVersion() & 0x80000000u, 0u);  // an NT-line system by default
  SetVersion(0x80000004u);
  EXPECT_NE(GetVersion() & 0x80000000u, 0u);
}
