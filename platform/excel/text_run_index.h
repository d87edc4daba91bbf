#pragma once
// Where the runs of a rich text begin as Excel counts characters (UTF-16
// units), made once per cell: Characters(k, 1) asked for every character of a
// long cell then costs a search among the runs, not a conversion of the text.
#include <cstddef>
#include <string>
#include <vector>

#include "platform/core/export.h"
#include "platform/excel/workbook_model.h"

namespace plat::xl {

class PLATFORM_API TextRunIndex {
 public:
  explicit TextRunIndex(const RichText& text);

  // The text in UTF-16 units.
  const std::u16string& Text() const { return text_; }
  // Calls `each` with the index (into RichText::runs) of every run, in order,
  // that holds any of the UTF-16 units [from, to); an empty run holds none.
  template <class Each>
  void ForRunsOver(std::size_t from, std::size_t to, Each each) const {
    for (std::size_t i = FirstRunEndingAfter(from); i < begins_.size() && begins_[i] < to; ++i)
      if (EndOf(i) > begins_[i]) each(i);
  }

 private:
  std::size_t EndOf(std::size_t run) const { return run + 1 < begins_.size() ? begins_[run + 1] : text_.size(); }
  std::size_t FirstRunEndingAfter(std::size_t unit) const;

  std::u16string text_;
  std::vector<std::size_t> begins_;  // each run's first unit, ascending
};

}  // namespace plat::xl
