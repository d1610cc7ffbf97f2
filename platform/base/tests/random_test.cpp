#include "platform/base/Random.h"

#include <gtest/gtest.h>

#include <thread>

using platform::base::kRandMax;

TEST(Random, RuntimeSequenceFromSeedOnePerThread) {
  const int expected[] = {41, 18467, 6334, 26500, 19169};
  // A thread starts at seed 1 without calling srand.
  for (int v : expected) EXPECT_EQ(platform::base::rand(), v);
  platform::base::srand(1);
  for (int v : expected) EXPECT_EQ(platform::base::rand(), v);
  // Another thread has its own state: draws here do not move it.
  int first = -1;
  std::thread([&] { first = platform::base::rand(); }).join();
  EXPECT_EQ(first, 41);
  platform::base::srand(12345);
  for (int i = 0; i < 1000; ++i) {
    int r = platform::base::rand();
    ASSERT_GE(r, 0);
    ASSERT_LE(r, kRandMax);
  }
}
