#pragma once
// Everything is built with hidden visibility; what a module offers others is marked.
#define PLATFORM_EXPORT __attribute__((visibility("default")))
#define PLATFORM_IMPORT __attribute__((visibility("default")))

#if defined(PLATFORM_BUILDING)
#define PLATFORM_API PLATFORM_EXPORT
#else
#define PLATFORM_API PLATFORM_IMPORT
#endif
