#include "platform/base/Random.h"

namespace platform::base {
namespace {
// Every thread starts from seed 1, as the C run-time's per-thread data does.
thread_local unsigned int t_state = 1;
}  // namespace

void srand(unsigned int seed) { t_state = seed; }

int rand() {
  t_state = t_state * 214013u + 2531011u;
  return int((t_state >> 16) & 0x7FFF);
}

}  // namespace platform::base
