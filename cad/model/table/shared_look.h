#pragma once
// A cell's look, held once for every cell that looks the same: a handle to an
// immutable copy kept in one store of the process, counted by its holders and
// freed with the last of them. A table of a million cells holds a few dozen
// looks where it held a million copies.
#include <atomic>
#include <cstddef>
#include <cstdint>

#include "cad/model/table/cell_look.h"

class SharedLook {
 public:
  // The default look.
  SharedLook();
  // A move is a copy: a cell moved from keeps its look readable, at the
  // cost of one count.
  SharedLook(const SharedLook& other) noexcept : node_(other.node_) { Hold(node_); }
  SharedLook& operator=(const SharedLook& other) noexcept;
  ~SharedLook() { Drop(node_); }

  // The kept copy of a look equal to `look` (SameLook), kept now when none is.
  // `likely` (may be null) is a look probably equal, taken without a search
  // when it is: a row's neighbours mostly look the same.
  void Assign(const CellLook& look, const SharedLook* likely = nullptr);

  const CellLook& operator*() const { return node_->look; }
  const CellLook* operator->() const { return &node_->look; }

  // Equal looks, whether or not they are one kept copy.
  friend bool operator==(const SharedLook& a, const SharedLook& b) {
    return a.node_ == b.node_ || a.node_->look == b.node_->look;
  }

  // Whether both hold the one kept copy.
  bool SameCopy(const SharedLook& other) const { return node_ == other.node_; }
  // Looks kept in the process now (for tests of the sharing).
  static std::size_t KeptCount();

  struct Node {
    explicit Node(const CellLook& kept, std::size_t keptHash) : look(kept), hash(keptHash) {}
    const CellLook look;
    const std::size_t hash;
    std::atomic<std::uint32_t> holders{1};
  };

 private:
  static void Hold(Node* node) noexcept {
    node->holders.fetch_add(1, std::memory_order_relaxed);
  }
  static void Drop(Node* node) noexcept;

  Node* node_;
};
