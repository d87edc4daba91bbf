#include "host/process_heap.h"

#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>

namespace gridora::host {
namespace {

constexpr std::size_t kHugePage = std::size_t{2} << 20;
// Address space only; a larger import grows the heap past it in small pages.
constexpr std::size_t kReserve = std::size_t{1} << 30;
// The C library's own limit of separately mapped blocks.
constexpr int kLibraryMmapMax = 65536;

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kOwnAllocator = false;
#else
constexpr bool kOwnAllocator = true;
#endif

std::uintptr_t Address(void* pointer) { return reinterpret_cast<std::uintptr_t>(pointer); }

}  // namespace

void PrepareProcessHeap() {
  if (!kOwnAllocator) return;
  // Large blocks too come from the one heap (not a mapping each, fresh pages
  // every time), and the heap's free top is never given back.
  mallopt(M_MMAP_MAX, 0);
  mallopt(M_TRIM_THRESHOLD, static_cast<int>(2 * kReserve));
  void* start = sbrk(0);
  void* block = std::malloc(kReserve);
  if (!block) {  // no room for the heap in one piece: blocks as the C library places them
    mallopt(M_MMAP_MAX, kLibraryMmapMax);
    return;
  }
  void* end = sbrk(0);
  std::free(block);
  const std::uintptr_t from = (Address(start) + kHugePage - 1) / kHugePage * kHugePage;
  const std::uintptr_t to = Address(end) / kHugePage * kHugePage;
  // Advice the kernel may not follow (huge pages off): the heap works as before.
  if (to > from) madvise(reinterpret_cast<void*>(from), to - from, MADV_HUGEPAGE);
}

}  // namespace gridora::host
