#include "platform/excel/text_run_index.h"

#include <algorithm>

#include "platform/core/textconv.h"

namespace plat::xl {

TextRunIndex::TextRunIndex(const RichText& rich) {
  const std::string_view text(rich.text);
  if (rich.runs.empty()) {
    text_ = Utf8ToUtf16(text);
    return;
  }
  text_.reserve(text.size());
  begins_.reserve(rich.runs.size());
  // Each run's bytes converted once; a run beginning before the one ahead of
  // it (only a damaged model could hold one) is taken as empty.
  std::size_t done = 0;
  for (std::size_t i = 0; i < rich.runs.size(); ++i) {
    const std::size_t next = i + 1 < rich.runs.size() ? rich.runs[i + 1].begin : text.size();
    const std::size_t end = std::clamp<std::size_t>(next, done, text.size());
    begins_.push_back(text_.size());
    text_ += Utf8ToUtf16(text.substr(done, end - done));
    done = end;
  }
}

std::size_t TextRunIndex::FirstRunEndingAfter(std::size_t unit) const {
  // The last run beginning at or before `unit` ends after it, unless it is
  // the last run and `unit` lies past the text.
  const auto after = std::upper_bound(begins_.begin(), begins_.end(), unit);
  if (after == begins_.begin()) return 0;
  const auto run = static_cast<std::size_t>(after - begins_.begin()) - 1;
  return EndOf(run) > unit ? run : begins_.size();
}

}  // namespace plat::xl
