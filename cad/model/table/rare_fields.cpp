/*
 * Keeps a cell's rarely set fields in one heap block that exists only while at least one of them
 * is set. Setters create the block through Made. Each clearing path (an empty text, empty runs or
 * a dropped merge size) ends in FreeIfEmpty, which frees the block once every text and the runs
 * are empty and neither merge size is flagged.
 */
#include "cad/model/table/rare_fields.h"

#include <utility>

void RareCellFields::AssignText(std::size_t which, std::string_view text) {
  // With no block, an empty text changes nothing, so no block is made only to be freed again.
  if (!block_ && text.empty()) return;
  Made().texts[which].assign(text);
  FreeIfEmpty();
}

void RareCellFields::SetRuns(CCharMultiFont&& runs) {
  if (runs.IsEmpty()) {
    ReleaseRuns();
    return;
  }
  Made().runs = std::move(runs);
}

void RareCellFields::ReleaseRuns() {
  if (!block_) return;
  block_->runs.RemoveAll();
  FreeIfEmpty();
}

void RareCellFields::SetMergeSize(std::size_t which, double value) {
  Block& block = Made();
  block.mergeSize[which] = value;
  block.hasMergeSize[which] = true;
}

void RareCellFields::DropMergeSize(std::size_t which) {
  if (!block_) return;
  // The stored value stays; only the flag decides whether MergeSize reports it.
  block_->hasMergeSize[which] = false;
  FreeIfEmpty();
}

bool RareCellFields::SameTextsAndRuns(const RareCellFields& other) const {
  for (std::size_t i = 0; i < kTextCount; ++i)
    if (Text(i) != other.Text(i)) return false;
  return Runs() == other.Runs();
}

const CCharMultiFont& RareCellFields::NoRuns() {
  static const CCharMultiFont none;
  return none;
}

void RareCellFields::FreeIfEmpty() {
  for (const std::string& text : block_->texts)
    if (!text.empty()) return;
  if (!block_->runs.IsEmpty() || block_->hasMergeSize[0] || block_->hasMergeSize[1]) return;
  block_.reset();
}
