#pragma once
// Global memory blocks: what a stream over memory (CreateStreamOnHGlobal)
// and the clipboard hand around. Moveable and fixed blocks are alike here:
// GlobalLock gives the block's first byte. Blocks belong to the machine; a
// reset frees them all.
#include <cstddef>
#include <vector>

#include "platform/core/export.h"
#include "platform/core/wintypes.h"

struct HGLOBAL__;
using HGLOBAL = HGLOBAL__*;

inline constexpr UINT GMEM_FIXED = 0x0000;
inline constexpr UINT GMEM_MOVEABLE = 0x0002;
inline constexpr UINT GMEM_ZEROINIT = 0x0040;
inline constexpr UINT GHND = GMEM_MOVEABLE | GMEM_ZEROINIT;

// A new block of `bytes` bytes (always zeroed here); never null for a size
// the machine can hold.
PLATFORM_API HGLOBAL GlobalAlloc(UINT flags, std::size_t bytes);
// The block's first byte; null with ERROR_INVALID_HANDLE for an unknown block.
PLATFORM_API void* GlobalLock(HGLOBAL block);
// TRUE while the block is still locked by others; FALSE with ERROR_SUCCESS
// once unlocked.
PLATFORM_API BOOL GlobalUnlock(HGLOBAL block);
// The block's size; 0 with ERROR_INVALID_HANDLE for an unknown block.
PLATFORM_API std::size_t GlobalSize(HGLOBAL block);
// Null on success; the handle with ERROR_INVALID_HANDLE for an unknown block.
PLATFORM_API HGLOBAL GlobalFree(HGLOBAL block);

namespace plat {

// The bytes of a block, which a memory stream grows; null for an unknown
// block. Within the platform only.
std::vector<BYTE>* GlobalBlock(HGLOBAL block);

// A new block holding a copy of `block`'s bytes; null for an unknown block.
PLATFORM_API HGLOBAL GlobalCopy(HGLOBAL block);

}  // namespace plat
