#include "platform/core/recycled_blocks.h"

#include <array>
#include <new>

namespace plat::recycled {
namespace {

// Sizes are kept in steps of the default alignment up to kLargestKept; larger
// blocks go straight to operator new.
constexpr std::size_t kStep = __STDCPP_DEFAULT_NEW_ALIGNMENT__;
constexpr std::size_t kLargestKept = 512;
constexpr std::size_t kClasses = kLargestKept / kStep;

struct FreeBlock {
  FreeBlock* next;
};

// Trivially destroyed, so blocks given back while the process exits still
// find their list.
constinit std::array<FreeBlock*, kClasses> freeLists{};

// Under the address checker every block comes from operator new and goes
// back to it, so a use after the last Release is still caught.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kKeepBlocks = false;
#else
constexpr bool kKeepBlocks = true;
#endif

std::size_t ClassOf(std::size_t size) { return (size + kStep - 1) / kStep - 1; }

}  // namespace

void* Take(std::size_t size) {
  if (!kKeepBlocks || size == 0 || size > kLargestKept) return ::operator new(size);
  FreeBlock*& head = freeLists[ClassOf(size)];
  if (FreeBlock* block = head) {
    head = block->next;
    return block;
  }
  return ::operator new((ClassOf(size) + 1) * kStep);
}

void Give(void* block, std::size_t size) noexcept {
  if (!block) return;
  if (!kKeepBlocks || size == 0 || size > kLargestKept) {
    ::operator delete(block);
    return;
  }
  FreeBlock*& head = freeLists[ClassOf(size)];
  head = new (block) FreeBlock{head};
}

}  // namespace plat::recycled
