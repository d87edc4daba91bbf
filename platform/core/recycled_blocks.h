#pragma once
// Blocks of memory kept for reuse by size, for small objects made and dropped
// by the thousand (the automation objects the add-ins ask for per cell: a
// range's Font, each of its Borders). Taking a kept block is a few
// instructions against malloc's and free's bins, and the block is warm.
// Blocks are kept for the life of the process, at most as many of a size as
// were alive at once. One thread, as the objects using it.
#include <cstddef>

#include "platform/core/export.h"

namespace plat::recycled {

// A block of at least `size` bytes, aligned for any object (as operator new).
PLATFORM_API void* Take(std::size_t size);
// Gives back a block Take made for `size`.
PLATFORM_API void Give(void* block, std::size_t size) noexcept;

}  // namespace plat::recycled
