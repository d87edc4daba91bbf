#pragma once
// Storage kept for reuse by the objects a Range hands out on every call (a
// cell, its Font, Interior, Borders and each Border): the add-in asks some
// ten of them per cell and releases each before the next cell, so a freed
// block is taken again at once instead of going through the heap. A class
// takes part by declaring
//   static void* operator new(std::size_t size) { return RecycledBlocks<T>::Take(size); }
//   static void operator delete(void* block) { RecycledBlocks<T>::Give(block); }
// Under AddressSanitizer every block goes to the heap, so a use after
// release is still caught.
#include <cstddef>
#include <new>

namespace plat {

#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool kRecycleBlocks = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
inline constexpr bool kRecycleBlocks = false;
#else
inline constexpr bool kRecycleBlocks = true;
#endif
#else
inline constexpr bool kRecycleBlocks = true;
#endif

template <class T>
class RecycledBlocks {
 public:
  static void* Take(std::size_t size) {
    if (!kRecycleBlocks || !head_) return ::operator new(size);
    Node* node = head_;
    head_ = node->next;
    return node;
  }

  // Only blocks of sizeof(T) come here: the classes that use this are final.
  static void Give(void* block) noexcept {
    if (!block) return;
    if (!kRecycleBlocks) {
      ::operator delete(block);
      return;
    }
    auto* node = static_cast<Node*>(block);
    node->next = head_;
    head_ = node;
  }

 private:
  struct Node {
    Node* next;
  };
  static_assert(sizeof(T) >= sizeof(Node));

  // The stand-in's Excel objects live on one thread, as the dispatch path's
  // own state does. The list holds at most as many blocks as were ever in
  // use at once; they stay reachable until the process ends.
  static constinit inline Node* head_ = nullptr;
};

}  // namespace plat
