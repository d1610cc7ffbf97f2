#pragma once
// Files by the system's paths ('\' or '/', names found without case, see Paths.h).
// The C run-time and the platform calls take native paths, so system code opens,
// deletes and renames through these.
#include <cstdio>
#include <string_view>

#include "platform/Export.h"
#include "platform/base/Types.h"

namespace platform::base {

// fopen / open(2) of a system path (a file to create keeps the spelling of its missing parts).
PLATFORM_API std::FILE* OpenFile(std::string_view systemPath, const char* mode);
PLATFORM_API int OpenDescriptor(std::string_view systemPath, int flags, int mode = 0644);
// Lets a regular file be started: execute permission for whoever may read it. False for a
// folder, a missing file or a refused change.
PLATFORM_API bool MakeExecutable(std::string_view systemPath);

}  // namespace platform::base

#define INVALID_FILE_ATTRIBUTES 0xFFFFFFFFu
#define FILE_ATTRIBUTE_READONLY 0x00000001u
#define FILE_ATTRIBUTE_DIRECTORY 0x00000010u
#define FILE_ATTRIBUTE_NORMAL 0x00000080u

PLATFORM_API BOOL DeleteFile(LPCSTR path);
// Fails when the target exists, as the platform's rename does.
PLATFORM_API BOOL MoveFile(LPCSTR from, LPCSTR to);
PLATFORM_API BOOL CopyFile(LPCSTR from, LPCSTR to, BOOL failIfExists);
PLATFORM_API BOOL CreateDirectory(LPCSTR path, void* security);
PLATFORM_API BOOL RemoveDirectory(LPCSTR path);
PLATFORM_API DWORD GetFileAttributes(LPCSTR path);
// The current directory in system form; returns its length, or the size needed
// (terminator included) when the buffer is too small.
PLATFORM_API DWORD GetCurrentDirectory(DWORD size, LPSTR buffer);
// 0 when the file exists (mode 0) or is readable (4) / writable (2); -1 otherwise.
PLATFORM_API int _access(const char* path, int mode);
// The C run-time's low-level reads on a file handle another module opened: the bytes read
// (0 at the end, -1 on an error; interrupted reads are retried) and the new position
// (-1 on an error).
PLATFORM_API int _read(int handle, void* buffer, unsigned count);
PLATFORM_API long _lseek(int handle, long offset, int origin);
