#pragma once
// The C run-time's 15-bit generator as the system's code expects it (seed 1 gives
// 41, 18467, 6334, 26500, 19169). One state per thread, seeded 1 when the thread
// starts. These are platform names: ::rand and ::srand stay glibc's.
#include "platform/Export.h"

namespace platform::base {

inline constexpr int kRandMax = 32767;

PLATFORM_API void srand(unsigned int seed);
// 0..32767
PLATFORM_API int rand();

}  // namespace platform::base
