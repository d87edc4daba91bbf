#pragma once
// The text runs of one cell font, in text order.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "cad/model/runs/char_font.h"

class CCharMultiFont {
 public:
  CCharMultiFont() = default;
  CCharMultiFont(const CCharMultiFont& other) { *this = other; }
  CCharMultiFont& operator=(const CCharMultiFont& other) {
    if (this != &other) runs_ = other.IsEmpty() ? nullptr : std::make_unique<std::vector<CCharFont>>(*other.runs_);
    return *this;
  }
  CCharMultiFont(CCharMultiFont&&) noexcept = default;
  CCharMultiFont& operator=(CCharMultiFont&&) noexcept = default;

  // Builds the runs of one cell from the run list of its record ("desc:desc:...")
  // and its text (without a leading U+FEFF, so indexes count from the first
  // character). 0 for an empty text; with an empty run list, the result of
  // SplitFractions; otherwise 1.
  int BuildRuns(std::string_view runList, std::u16string_view text);

  // Numerator, denominator and plain runs for a text holding stacked
  // fractions such as "1 1/2 in"; 1 when at least one fraction was found.
  int SplitFractions(std::u16string_view text, const TextParamWide& templ);

  // Appends a copy; returns its index.
  int AddRun(const CCharFont& run);

  // Adds delta to the end index of every run ending after position; returns
  // the number of runs.
  int ShiftRunEnds(std::int32_t position, std::int32_t delta);

  int GetSize() const { return runs_ ? static_cast<int>(runs_->size()) : 0; }
  bool IsEmpty() const { return !runs_ || runs_->empty(); }
  void RemoveAll() { runs_.reset(); }
  CCharFont& operator[](int index) { return (*runs_)[static_cast<std::size_t>(index)]; }
  const CCharFont& operator[](int index) const { return (*runs_)[static_cast<std::size_t>(index)]; }

  friend bool operator==(const CCharMultiFont& a, const CCharMultiFont& b) {
    if (a.IsEmpty() || b.IsEmpty()) return a.IsEmpty() == b.IsEmpty();
    return *a.runs_ == *b.runs_;
  }

 private:
  // Most cells have no runs: one pointer, and the list only when there are.
  std::unique_ptr<std::vector<CCharFont>> runs_;
};
