#pragma once
// Horizontal border segments joined a row at a time, as the border parse
// makes them (border_merge.cpp): the parse then holds one row's segments,
// not the whole table's. Each joined line keeps the position its segment
// had in the list of all horizontal segments, so the lines go out in the
// order, and move the completion bar as far, as joining that whole list does.
#include <cstddef>
#include <functional>
#include <span>
#include <vector>

#include "cad/model/borders/packed_lines.h"
#include "cad/model/table/grd_line.h"
#include "platform/cad/completion_bar.h"

namespace gridora::borders {

class RowJoins;
class ColumnJoins;
// Shows the "Processing the borders:" steps of the joins on the bar, then
// calls `start(count)` with the count of lines and hands each on to `take`:
// the joined rows, the last run first, then the joined columns. Each part is
// freed once handed on (the drawing takes their memory); empties both.
void FinishJoin(RowJoins& rows, ColumnJoins& columns, MSDialogP bar,
                const std::function<void(std::size_t)>& start,
                const std::function<void(const CGrdLine&)>& take);
// The same lines appended to `output`.
void FinishJoin(CGrdLineArray& output, RowJoins& rows, ColumnJoins& columns, MSDialogP bar);

class RowJoins {
 public:
  // Joins the segments of one row key (in list order) now.
  void AddRun(std::span<CGrdLine> run);

  // The horizontal segments taken so far, and the lines they were joined into.
  std::size_t SegmentCount() const { return segments_; }
  std::size_t LineCount() const { return lines_.size(); }

 private:
  friend void FinishJoin(RowJoins& rows, ColumnJoins& columns, MSDialogP bar,
                         const std::function<void(std::size_t)>& start,
                         const std::function<void(const CGrdLine&)>& take);

  // Each with its segment's position among all horizontal segments.
  PieceVector<PackedLine> lines_;
  LookTable looks_;
  // Where each run's lines begin in lines_.
  std::vector<std::size_t> runStarts_;
  std::size_t segments_ = 0;
};

}  // namespace gridora::borders
