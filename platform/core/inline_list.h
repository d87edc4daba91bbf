#pragma once
// A list that keeps its first N elements inside itself and moves to the heap
// only past them. The automation path builds short lists per call (the
// formats of a one-cell range, the values a Border answers); a vector there
// cost an allocation a call.
#include <array>
#include <cstddef>
#include <span>
#include <vector>

namespace plat {

template <class T, std::size_t N>
class InlineList {
 public:
  InlineList() = default;
  explicit InlineList(std::span<const T> items) {
    for (const T& item : items) push_back(item);
  }

  void push_back(const T& item) {
    if (size_ < N) {
      inline_[size_++] = item;
      return;
    }
    if (size_ == N) spill_.assign(inline_.begin(), inline_.end());
    spill_.push_back(item);
    ++size_;
  }

  std::size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  T* data() { return size_ > N ? spill_.data() : inline_.data(); }
  const T* data() const { return size_ > N ? spill_.data() : inline_.data(); }
  T* begin() { return data(); }
  T* end() { return data() + size_; }
  const T* begin() const { return data(); }
  const T* end() const { return data() + size_; }
  const T& front() const { return *data(); }
  const T& operator[](std::size_t i) const { return data()[i]; }

 private:
  std::array<T, N> inline_{};
  std::vector<T> spill_;  // every element once there are more than N
  std::size_t size_ = 0;
};

}  // namespace plat
