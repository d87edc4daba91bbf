#pragma once
// Vertical border segments joined column by column as the border parse makes
// them (border_parse.cpp), so that it holds the lines they are joined into
// instead of every segment of the table until the last row.
//
// Joining a column's whole list walks it from its first segment: each one not
// yet absorbed absorbs, in list order, every later segment it can join at that
// moment. So a segment goes to the first earlier line (in list order) that
// can join it once every segment before it has been offered: taking the
// segments one at a time and offering each to the lines in their order gives
// the same lines, in the same order, as joining the whole list.
#include <cstddef>
#include <cstdint>
#include <span>
#include <unordered_map>
#include <vector>

#include "cad/model/borders/packed_lines.h"
#include "cad/model/borders/point_heads.h"
#include "cad/model/table/grd_line.h"

namespace gridora::borders {

// What both joiners do with a segment: a point is not drawn; a horizontal or
// vertical segment of a cell joins the segments it meets; any other (slanted,
// or of no cell) only goes out.
enum class SegmentRole { kPoint, kJoining, kAlone };

inline SegmentRole RoleOf(const CGrdLine& segment) {
  const bool horizontal = segment.IsHorizontal(), vertical = segment.IsVertical();
  if (horizontal && vertical) return SegmentRole::kPoint;
  if ((horizontal || vertical) && segment.row >= 0 && segment.column >= 0) return SegmentRole::kJoining;
  return SegmentRole::kAlone;
}

class ColumnJoins {
 public:
  // Takes the next segments of the list of all vertical segments.
  void Add(std::span<const CGrdLine> segments);
  void Add(const CGrdLine& segment);

  // The segments taken so far, and the lines that go out.
  std::size_t SegmentCount() const { return segments_; }
  std::size_t LineCount() const { return lines_; }

  // The lines go out column after column in the order the columns first
  // appeared, each column's in list order. `behind(n)` is called for each
  // line with the count of segments behind it: those of the earlier columns
  // and those of its own column up to its first segment.
  template <typename Behind>
  void CountLines(Behind behind) const {
    std::size_t earlier = 0;
    for (const Column& column : columns_) {
      for (std::size_t i = 0; i < column.lines.size(); ++i) behind(earlier + column.lines[i].line.position + 1);
      earlier += column.segments;
    }
  }
  // Hands each line on in that order, freeing each column once it is handed
  // on; leaves no lines.
  template <typename Take>
  void TakeLines(Take take) {
    for (Column& column : columns_) {
      column.absorbers = {};
      column.heads[kStarts] = {};
      column.heads[kEnds] = {};
    }
    for (Column& column : columns_) {
      for (std::size_t i = 0; i < column.lines.size(); ++i) take(column.lines[i].line.Unpack(looks_));
      column = Column();
    }
    *this = ColumnJoins();
  }

 private:
  // The two lists of a column's point index.
  enum List : std::uint32_t { kStarts = 0, kEnds = 1 };
  struct Line {
    // Its position is that of its first segment among the column's segments.
    PackedLine line;
    // The next line in the chain of its start's (end's) bucket.
    std::uint32_t next[2] = {PointHeads::kNone, PointHeads::kNone};
  };
  struct Column {
    std::size_t segments = 0;
    PieceVector<Line> lines;
    // The lines that absorb later segments (a slanted line, or one of no
    // cell, only goes out), in line order.
    std::vector<std::uint32_t> absorbers;
    // With many absorbers they are found through the chains of their
    // starts and ends instead of being tried each.
    bool indexed = false;
    PointHeads heads[2];
  };

  std::uint32_t ColumnOf(std::int32_t key);
  // The first absorber that joins the segment; false when none does.
  bool Absorb(std::uint32_t column, const CGrdLine& segment);
  bool AbsorbByIndex(std::uint32_t column, const CGrdLine& segment);
  void Collect(std::uint32_t column, List list, const DPoint3d& point);
  void Link(std::uint32_t column, std::uint32_t line, List list);
  // Takes the line out of the chain of its former point.
  void Unlink(std::uint32_t column, std::uint32_t line, List list, const DPoint3d& point);

  std::vector<Column> columns_;
  LookTable looks_;
  // Where the column of a small key lies in columns_, plus one; 0: none yet.
  std::vector<std::uint32_t> smallKeys_;
  std::unordered_map<std::int32_t, std::uint32_t> otherKeys_;
  // Kept between segments.
  std::vector<std::uint32_t> candidates_;
  std::size_t segments_ = 0;
  std::size_t lines_ = 0;
};

}  // namespace gridora::borders
