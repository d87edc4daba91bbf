#pragma once
// The first line of each chain of lines whose start (or end) lies in one
// bucket of points, for the column joiner (column_joins.h). A flat table of
// line numbers: the key of a slot is read from its line, so a slot takes four
// bytes where a map took a node and a vector for every point, made and freed
// for every segment a column of alternating looks took.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace gridora::borders {

struct BucketKey {
  std::int64_t x, y;
  bool operator==(const BucketKey&) const = default;
};

class PointHeads {
 public:
  static constexpr std::uint32_t kNone = UINT32_MAX;

  // The head whose key is `key`; kNone when there is none. `keyOf(line)` is
  // the key of a stored line: every line of a chain has its head's key.
  template <typename KeyOf>
  std::uint32_t Find(const BucketKey& key, KeyOf keyOf) const {
    if (size_ == 0) return kNone;
    return slots_[Probe(key, keyOf)];
  }

  // Makes `head` the head of its key; a chain's next line replaces it, and
  // kNone removes the key.
  template <typename KeyOf>
  void Set(const BucketKey& key, std::uint32_t head, KeyOf keyOf) {
    if (head == kNone) {
      if (size_ == 0) return;
      const std::size_t at = Probe(key, keyOf);
      if (slots_[at] != kNone) Erase(at, keyOf);
      return;
    }
    if (2 * (size_ + 1) > slots_.size()) Grow(keyOf);
    std::uint32_t& slot = slots_[Probe(key, keyOf)];
    if (slot == kNone) ++size_;
    slot = head;
  }

  std::size_t Size() const { return size_; }

 private:
  static constexpr std::size_t kFirstSlots = 16;

  std::size_t Home(const BucketKey& key) const {
    constexpr std::uint64_t kMultiplier = 0x9E3779B97F4A7C15ULL;
    const std::uint64_t hash =
        ((static_cast<std::uint64_t>(key.x) * kMultiplier) ^ static_cast<std::uint64_t>(key.y)) * kMultiplier;
    return static_cast<std::size_t>(hash >> 32) & (slots_.size() - 1);
  }

  // The slot of the key, or the free slot where it would go. At most half
  // the slots are used, so a free one is always found.
  template <typename KeyOf>
  std::size_t Probe(const BucketKey& key, KeyOf keyOf) const {
    const std::size_t mask = slots_.size() - 1;
    std::size_t at = Home(key);
    while (slots_[at] != kNone && !(keyOf(slots_[at]) == key)) at = (at + 1) & mask;
    return at;
  }

  template <typename KeyOf>
  void Grow(KeyOf keyOf) {
    std::vector<std::uint32_t> old(slots_.empty() ? kFirstSlots : 2 * slots_.size(), kNone);
    old.swap(slots_);
    const std::size_t mask = slots_.size() - 1;
    for (std::uint32_t head : old) {
      if (head == kNone) continue;
      std::size_t at = Home(keyOf(head));
      while (slots_[at] != kNone) at = (at + 1) & mask;
      slots_[at] = head;
    }
  }

  // Backward shift: the slots after the freed one that would no longer be
  // found move back into it, so no probe stops early.
  template <typename KeyOf>
  void Erase(std::size_t at, KeyOf keyOf) {
    const std::size_t mask = slots_.size() - 1;
    std::size_t hole = at;
    for (std::size_t next = (hole + 1) & mask; slots_[next] != kNone; next = (next + 1) & mask) {
      const std::size_t home = Home(keyOf(slots_[next]));
      // The slot stays when its home lies cyclically in (hole, next].
      const bool stays = hole <= next ? (hole < home && home <= next) : (hole < home || home <= next);
      if (stays) continue;
      slots_[hole] = slots_[next];
      hole = next;
    }
    slots_[hole] = kNone;
    --size_;
  }

  std::vector<std::uint32_t> slots_;
  std::size_t size_ = 0;
};

}  // namespace gridora::borders
