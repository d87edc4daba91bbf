#pragma once
// Lines held compactly while the joiners keep them (row_joins.h,
// column_joins.h): a table's border pass holds a line for nearly every
// segment until the last row is parsed. A line's look is a number among the
// looks of the pass, and the lines lie in pieces that never move, so growing
// copies nothing and leaves no doubled slack.
#include <bit>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "cad/model/table/grd_line.h"

namespace gridora::borders {

// A growing sequence in pieces: the first pieces double from a few entries
// (a short list stays small), then every piece holds kLargest entries.
template <typename T>
class PieceVector {
 public:
  static constexpr std::size_t kFirstShift = 3;
  static constexpr std::size_t kLargestShift = 9;
  static constexpr std::size_t kLargest = std::size_t{1} << kLargestShift;

  std::size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }

  T& push_back(const T& value) {
    const Place at = PlaceOf(size_);
    if (at.piece == pieces_.size()) pieces_.push_back(std::make_unique<T[]>(PieceSize(at.piece)));
    T& slot = pieces_[at.piece][at.offset];
    slot = value;
    ++size_;
    return slot;
  }
  T& operator[](std::size_t i) {
    const Place at = PlaceOf(i);
    return pieces_[at.piece][at.offset];
  }
  const T& operator[](std::size_t i) const {
    const Place at = PlaceOf(i);
    return pieces_[at.piece][at.offset];
  }

 private:
  struct Place {
    std::size_t piece;
    std::size_t offset;
  };
  // Entries in the doubling pieces, before the first of kLargest.
  static constexpr std::size_t kGrowing = (kLargest << 1) - (std::size_t{1} << kFirstShift);
  static constexpr std::size_t kGrowingPieces = kLargestShift - kFirstShift + 1;

  static std::size_t PieceSize(std::size_t piece) {
    return piece < kGrowingPieces ? std::size_t{1} << (piece + kFirstShift) : kLargest;
  }
  static Place PlaceOf(std::size_t i) {
    if (i >= kGrowing) {
      const std::size_t rest = i - kGrowing;
      return {kGrowingPieces + (rest >> kLargestShift), rest & (kLargest - 1)};
    }
    const std::size_t shifted = i + (std::size_t{1} << kFirstShift);
    const std::size_t power = static_cast<std::size_t>(std::bit_width(shifted)) - 1;
    return {power - kFirstShift, shifted - (std::size_t{1} << power)};
  }

  std::vector<std::unique_ptr<T[]>> pieces_;
  std::size_t size_ = 0;
};

// The looks of a pass's lines, each kept once. A line's look is every field
// of its border but the priority, which a line does not carry.
class LookTable {
 public:
  std::uint32_t NumberOf(const CGrdBorder& look);
  const CGrdBorder& operator[](std::uint32_t number) const { return looks_[number]; }

 private:
  struct Hash {
    std::size_t operator()(const CGrdBorder& look) const;
  };
  struct Same {
    bool operator()(const CGrdBorder& a, const CGrdBorder& b) const;
  };

  std::vector<CGrdBorder> looks_;
  std::unordered_map<CGrdBorder, std::uint32_t, Hash, Same> numbers_;
  // Neighbouring segments mostly share a look.
  std::uint32_t last_ = UINT32_MAX;
};

// A line without its look, which lies in the pass's LookTable, and with the
// position of its first segment (32 bits: a table's segments are far fewer).
struct PackedLine {
  DPoint3d start;
  DPoint3d end;
  std::uint32_t look = 0;
  std::int32_t row = -1;
  std::int32_t column = -1;
  std::uint32_t position = 0;

  static PackedLine Of(const CGrdLine& line, LookTable& looks, std::size_t position);
  // The line as it was taken, with its points as they are now.
  CGrdLine Unpack(const LookTable& looks) const;
  // CGrdLine::CanJoin on the packed line: extends it over `segment` when they
  // join.
  bool Absorb(const CGrdLine& segment, const LookTable& looks);
};

}  // namespace gridora::borders
