#pragma once
// What nearly every cell leaves at its default: three texts (the merge area
// when it is not the address, a comment, a reserved text), the runs of a
// text formatted unevenly, and a merged area's size where it differs from the
// cell's own. One pointer in the cell for all of them, and a block on the
// heap only while one of them is set.
#include <array>
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "cad/model/runs/char_multi_font.h"

class RareCellFields {
 public:
  static constexpr std::size_t kTextCount = 3;

  RareCellFields() = default;
  RareCellFields(const RareCellFields& other) { *this = other; }
  RareCellFields& operator=(const RareCellFields& other) {
    if (this != &other) block_ = other.block_ ? std::make_unique<Block>(*other.block_) : nullptr;
    return *this;
  }
  RareCellFields(RareCellFields&&) noexcept = default;
  RareCellFields& operator=(RareCellFields&&) noexcept = default;

  // Emptying the last field frees the block.
  void AssignText(std::size_t which, std::string_view text);
  std::string_view Text(std::size_t which) const {
    return block_ ? std::string_view(block_->texts[which]) : std::string_view();
  }

  const CCharMultiFont& Runs() const { return block_ ? block_->runs : NoRuns(); }
  // Made when asked for; freed again with the other fields once all are empty.
  CCharMultiFont& EditRuns() { return Made().runs; }
  // No runs make no block.
  void SetRuns(CCharMultiFont&& runs);
  void ReleaseRuns();

  // A merged area's width or height, when the cell holds its own (else null).
  const double* MergeSize(std::size_t which) const {
    return block_ && block_->hasMergeSize[which] ? &block_->mergeSize[which] : nullptr;
  }
  void SetMergeSize(std::size_t which, double value);
  void DropMergeSize(std::size_t which);

  // The texts and runs (merge sizes are compared by the cell, as values).
  bool SameTextsAndRuns(const RareCellFields& other) const;

 private:
  struct Block {
    std::array<std::string, kTextCount> texts;
    CCharMultiFont runs;
    std::array<double, 2> mergeSize{};
    std::array<bool, 2> hasMergeSize{};
  };

  static const CCharMultiFont& NoRuns();
  Block& Made() {
    if (!block_) block_ = std::make_unique<Block>();
    return *block_;
  }
  // Frees the block once nothing in it is set.
  void FreeIfEmpty();

  std::unique_ptr<Block> block_;
};
