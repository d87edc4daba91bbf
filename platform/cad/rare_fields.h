#pragma once
// Fields that few elements set (a cell's name and scale, string linkages,
// XAttributes), held as one pointer that is null while the field has its
// default: a text element of a table carries none of them, and a large table
// holds one text element per cell.
#include <algorithm>
#include <cstddef>
#include <memory>
#include <stdexcept>
#include <utility>
#include <vector>

namespace plat::cad {

// The value-initialised T, the default of a RareValue unless one is given.
template <class T>
struct ValueInitialized {
  static const T& Get() {
    static const T value{};
    return value;
  }
};

// A value that reads as Default::Get() until another is assigned; only a
// value other than the default is put on the heap.
template <class T, class Default = ValueInitialized<T>>
class RareValue {
 public:
  RareValue() = default;
  RareValue(const RareValue& other) : value_(Clone(other.value_)) {}
  RareValue(RareValue&&) noexcept = default;
  RareValue& operator=(const RareValue& other) {
    if (this != &other) value_ = Clone(other.value_);
    return *this;
  }
  RareValue& operator=(RareValue&&) noexcept = default;

  RareValue& operator=(T value) {
    if (value == Default::Get()) value_.reset();
    else if (value_) *value_ = std::move(value);
    else value_ = std::make_unique<T>(std::move(value));
    return *this;
  }
  const T& get() const { return value_ ? *value_ : Default::Get(); }
  operator const T&() const { return get(); }  // NOLINT: reads as the value
  bool operator==(const RareValue& other) const { return get() == other.get(); }

 private:
  static std::unique_ptr<T> Clone(const std::unique_ptr<T>& from) {
    return from ? std::make_unique<T>(*from) : nullptr;
  }
  std::unique_ptr<T> value_;
};

// A list that is usually empty, with the part of std::vector's interface the
// elements' callers use; its iterators are pointers.
template <class T>
class RareList {
 public:
  using value_type = T;
  using iterator = T*;
  using const_iterator = const T*;

  RareList() = default;
  RareList(const RareList& other)
      : items_(other.items_ ? std::make_unique<std::vector<T>>(*other.items_) : nullptr) {}
  RareList(RareList&&) noexcept = default;
  RareList& operator=(const RareList& other) {
    if (this != &other) items_ = RareList(other).items_;
    return *this;
  }
  RareList& operator=(RareList&&) noexcept = default;

  std::size_t size() const { return items_ ? items_->size() : 0; }
  bool empty() const { return size() == 0; }
  T* data() { return items_ ? items_->data() : nullptr; }
  const T* data() const { return items_ ? items_->data() : nullptr; }
  T* begin() { return data(); }
  T* end() { return data() + size(); }
  const T* begin() const { return data(); }
  const T* end() const { return data() + size(); }
  T& operator[](std::size_t i) { return (*items_)[i]; }
  const T& operator[](std::size_t i) const { return (*items_)[i]; }

  T& at(std::size_t i) {
    CheckIndex(i);
    return (*items_)[i];
  }
  const T& at(std::size_t i) const {
    CheckIndex(i);
    return (*items_)[i];
  }
  T& front() { return (*items_).front(); }
  const T& front() const { return (*items_).front(); }
  T& back() { return (*items_).back(); }
  const T& back() const { return (*items_).back(); }

  void push_back(T item) { Items().push_back(std::move(item)); }
  template <class... Args>
  T& emplace_back(Args&&... args) {
    return Items().emplace_back(std::forward<Args>(args)...);
  }
  void pop_back() {
    items_->pop_back();
    if (items_->empty()) items_.reset();
  }
  // Room for `count` items; nothing is allocated for none.
  void reserve(std::size_t count) {
    if (count) Items().reserve(count);
  }
  // Removes the item at `at`; returns the one after it.
  T* erase(const T* at) {
    const std::ptrdiff_t index = at - data();
    items_->erase(items_->begin() + index);
    if (items_->empty()) items_.reset();
    return data() + index;
  }
  void clear() { items_.reset(); }

  bool operator==(const RareList& other) const {
    return std::equal(begin(), end(), other.begin(), other.end());
  }

 private:
  void CheckIndex(std::size_t i) const {
    if (i >= size()) throw std::out_of_range("RareList::at");
  }
  std::vector<T>& Items() {
    if (!items_) items_ = std::make_unique<std::vector<T>>();
    return *items_;
  }
  std::unique_ptr<std::vector<T>> items_;
};

}  // namespace plat::cad
