#pragma once
#include <cstddef>

namespace gridora::host {

// Reserves the process's heap in one piece at start and asks the kernel to
// back it with huge pages. On these machines the first touch of each fresh
// 4 KiB page costs far more than filling it (the virtual machine backs guest
// memory lazily), and an import of 100,000 cells touches some 170 MB: huge
// pages take that to a few hundred faults. Blocks freed are kept for reuse
// instead of going back to the system. Only address space is reserved; pages
// are taken as they are first used. Does nothing under a sanitizer, whose
// allocator is not the C library's.
void PrepareProcessHeap();

}  // namespace gridora::host
