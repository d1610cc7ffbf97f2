/*
 * Compile-time checks of WPARAM's pointer size and RGB's byte order.
 */
#include "platform/base/Types.h"

static_assert(sizeof(WPARAM) == sizeof(void*));
static_assert(RGB(1, 2, 3) == 0x030201);
