#pragma once
// Streams over memory: IStream with the calls our callers make (Read, Write,
// Seek, Stat's size), and CreateStreamOnHGlobal over a global memory block.
#include "platform/com/unknown.h"
#include "platform/core/export.h"
#include "platform/win/global_memory.h"

// {0000000C-0000-0000-C000-000000000046}
inline constexpr IID IID_IStream = {0x0000000C, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};

inline constexpr DWORD STREAM_SEEK_SET = 0;
inline constexpr DWORD STREAM_SEEK_CUR = 1;
inline constexpr DWORD STREAM_SEEK_END = 2;

inline constexpr HRESULT STG_E_INVALIDFUNCTION = static_cast<HRESULT>(0x80030001u);
inline constexpr HRESULT STG_E_INVALIDPOINTER = static_cast<HRESULT>(0x80030009u);

struct PLATFORM_API IStream : IUnknown {
  // Reads up to `size` bytes from the current position; S_FALSE when fewer
  // were there. `read` (optional) gets the count.
  virtual HRESULT Read(void* buffer, ULONG size, ULONG* read) = 0;
  // Writes at the current position, growing the stream.
  virtual HRESULT Write(const void* buffer, ULONG size, ULONG* written) = 0;
  // Moves the position; STG_E_INVALIDFUNCTION before the start or for an
  // unknown origin. `position` (optional) gets the new position.
  virtual HRESULT Seek(LONGLONG move, DWORD origin, ULONGLONG* position) = 0;
  // The stream's size in bytes (STATSTG's cbSize).
  virtual HRESULT Size(ULONGLONG* size) = 0;

 protected:
  ~IStream() = default;
};

// A stream over `block` (a new empty block when null), positioned at its
// start; with `deleteOnRelease` the block is freed with the last reference.
// E_INVALIDARG for an unknown block, E_POINTER for a null out pointer.
PLATFORM_API HRESULT CreateStreamOnHGlobal(HGLOBAL block, BOOL deleteOnRelease, IStream** stream);
