#pragma once
// File mappings backed by the paging file: shared memory that processes find
// by name. Names are one namespace for every process and compare exactly.
// Handles and views belong to the process that made them (CloseHandle and
// UnmapViewOfFile of another process fail); a mapping is gone with its last
// handle and its last view, and a process's handles and views go when it ends.
// The bytes of a view are the mapping's own, so views of one mapping in two
// processes see each other's writes.
#include <cstddef>
#include <cstdint>

#include "platform/core/errors.h"
#include "platform/core/export.h"
#include "platform/core/wintypes.h"
#include "platform/win/handles.h"

inline constexpr DWORD PAGE_READWRITE = 0x04;
inline constexpr DWORD SEC_COMMIT = 0x08000000;
inline constexpr DWORD FILE_MAP_WRITE = 0x0002;
inline constexpr DWORD FILE_MAP_READ = 0x0004;
inline constexpr DWORD FILE_MAP_ALL_ACCESS = 0x000F001F;

// Only the paging file (INVALID_HANDLE_VALUE) and PAGE_READWRITE (optionally
// with SEC_COMMIT) are offered; other files or protections, or a size of 0,
// fail with ERROR_INVALID_PARAMETER. A name that exists gives a new handle to
// that mapping, with its old size, and the last error ERROR_ALREADY_EXISTS
// (0 otherwise). The bytes start zeroed.
PLATFORM_API HANDLE CreateFileMapping(HANDLE file, void* security, DWORD protect,
                                      DWORD maximumSizeHigh, DWORD maximumSizeLow,
                                      const char* name);
// A new handle to a named mapping; null with ERROR_FILE_NOT_FOUND when there
// is none.
PLATFORM_API HANDLE OpenFileMapping(DWORD desiredAccess, BOOL inheritHandle, const char* name);
// A view from the offset to the offset + bytes (0: to the end). Null with
// ERROR_INVALID_HANDLE for a bad handle, ERROR_ACCESS_DENIED beyond the end.
PLATFORM_API void* MapViewOfFile(HANDLE mapping, DWORD desiredAccess, DWORD offsetHigh,
                                 DWORD offsetLow, std::size_t bytesToMap);
// FALSE with ERROR_INVALID_ADDRESS for an address that is not the start of a
// view of this process.
PLATFORM_API BOOL UnmapViewOfFile(const void* baseAddress);

struct MEMORY_BASIC_INFORMATION {
  void* BaseAddress = nullptr;
  void* AllocationBase = nullptr;
  DWORD AllocationProtect = 0;
  std::size_t RegionSize = 0;
  DWORD State = 0;
  DWORD Protect = 0;
  DWORD Type = 0;
};
inline constexpr DWORD MEM_COMMIT = 0x1000;
inline constexpr DWORD MEM_MAPPED = 0x40000;

// For an address inside a view of this process: its base and the view's size
// in bytes (exactly the size mapped: the stand-in has no pages). Returns the
// bytes written to *buffer, 0 (ERROR_INVALID_PARAMETER) elsewhere.
PLATFORM_API std::size_t VirtualQuery(const void* address, MEMORY_BASIC_INFORMATION* buffer,
                                      std::size_t length);

namespace plat {

// Failure seams for tests: the next creates or maps fail with
// ERROR_NOT_ENOUGH_MEMORY while set.
PLATFORM_API void SetFileMappingCreateFails(bool fails);
PLATFORM_API void SetMapViewFails(bool fails);
// Mappings that exist now (named or not).
PLATFORM_API int LiveFileMappingCount();

}  // namespace plat
