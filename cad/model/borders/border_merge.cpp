// Joining border segments: touching collinear segments of one look become one
// line. Each segment walks back over the earlier segments of its row (or
// column) and absorbs every one whose end meets its start or whose start
// meets its end. The walk only needs the segments that touch its current end
// points, so those are found through an index of end points: the work grows
// with the number of segments, not with its square.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "cad/model/borders/column_joins.h"
#include "cad/model/borders/point_buckets.h"
#include "cad/model/borders/row_joins.h"
#include "cad/model/table/gridora.h"
#include "cad/model/layout/layout_support.h"
#include "cad/model/util/model_helpers.h"
#include "platform/core/textconv.h"

namespace {

using gridora::borders::BucketOf;
using gridora::borders::Buckets;
using gridora::borders::BucketsOf;
using gridora::borders::IndexedNear;
using gridora::borders::RoleOf;
using gridora::borders::SegmentRole;

constexpr char kProcessingText[] = "Processing the borders:";
constexpr long long kFullPercent = 100;

struct PointEntry {
  std::int64_t bx;
  std::int64_t by;
  int index;
  auto operator<=>(const PointEntry&) const = default;
};

// The start or the end points of the segments of one row or column.
class PointIndex {
 public:
  void Build(std::span<const CGrdLine> run, bool ends) {
    entries_.clear();
    for (std::size_t i = 0; i < run.size(); ++i) {
      const DPoint3d& p = ends ? run[i].end : run[i].start;
      entries_.push_back({BucketOf(p.x), BucketOf(p.y), static_cast<int>(i)});
    }
    std::sort(entries_.begin(), entries_.end());
  }

  // The highest index below `below` of a live segment whose point may lie
  // within the near-zero value of `point`; -1 when there is none.
  int LastBefore(const DPoint3d& point, int below, const std::vector<char>& dead) const {
    const Buckets xs = BucketsOf(point.x), ys = BucketsOf(point.y);
    int found = -1;
    for (int i = 0; i < xs.count; ++i) {
      for (int j = 0; j < ys.count; ++j)
        found = std::max(found, LastInBucket(xs.first + i, ys.first + j, below, dead));
    }
    return found;
  }

 private:
  int LastInBucket(std::int64_t bx, std::int64_t by, int below, const std::vector<char>& dead) const {
    auto it = std::lower_bound(entries_.begin(), entries_.end(), PointEntry{bx, by, below});
    while (it != entries_.begin()) {
      --it;
      if (it->bx != bx || it->by != by) return -1;
      if (!dead[static_cast<std::size_t>(it->index)]) return it->index;
    }
    return -1;
  }

  std::vector<PointEntry> entries_;
};

// Joins the segments of one row or column key, from the last to the first,
// and hands on each line that is left with its index in the run. Buffers are
// kept between runs.
class RunJoiner {
 public:
  template <typename Emit>
  void Join(std::span<CGrdLine> run, Emit emit) {
    starts_.Build(run, false);
    ends_.Build(run, true);
    dead_.assign(run.size(), 0);
    for (int s = static_cast<int>(run.size()) - 1; s >= 0; --s) {
      if (dead_[static_cast<std::size_t>(s)]) continue;
      dead_[static_cast<std::size_t>(s)] = 1;
      CGrdLine& segment = run[static_cast<std::size_t>(s)];
      const SegmentRole role = RoleOf(segment);
      if (role == SegmentRole::kPoint) continue;
      if (role == SegmentRole::kJoining) AbsorbEarlier(run, s);
      emit(segment, s);
    }
  }

 private:
  // The walk over the earlier segments, visiting only those that touch.
  void AbsorbEarlier(std::span<CGrdLine> run, int s) {
    CGrdLine& segment = run[static_cast<std::size_t>(s)];
    for (int below = s;;) {
      const int r = LastTouching(run, segment, below);
      if (r < 0) return;
      if (segment.CanJoin(run[static_cast<std::size_t>(r)])) dead_[static_cast<std::size_t>(r)] = 1;
      below = r;
    }
  }

  // The highest live index below `below` whose end may meet the segment's
  // start or whose start its end. Neighbours in the list usually touch: the
  // one just below is taken without a search when the index would find it.
  int LastTouching(std::span<const CGrdLine> run, const CGrdLine& segment, int below) const {
    const int previous = below - 1;
    if (previous >= 0 && !dead_[static_cast<std::size_t>(previous)]) {
      const CGrdLine& candidate = run[static_cast<std::size_t>(previous)];
      if (IndexedNear(candidate.end, segment.start) || IndexedNear(candidate.start, segment.end)) return previous;
    }
    return std::max(ends_.LastBefore(segment.start, below, dead_), starts_.LastBefore(segment.end, below, dead_));
  }

  PointIndex starts_, ends_;
  std::vector<char> dead_;
};

long long Percent(long long done, long long total) {
  return total > 0 ? done * kFullPercent / total : kFullPercent;
}

// Rows keep their segments together in the list: each run of one row key is
// joined on its own.
void JoinHorizontal(gridora::borders::RowJoins& rows, CGrdLineArray& horizontal) {
  std::size_t begin = 0;
  while (begin < horizontal.size()) {
    std::size_t end = begin + 1;
    while (end < horizontal.size() && horizontal[end].row == horizontal[begin].row) ++end;
    rows.AddRun(std::span<CGrdLine>(horizontal).subspan(begin, end - begin));
    begin = end;
  }
  horizontal.clear();
}

}  // namespace

bool CGrdLine::IsHorizontal() const { return IsDoubleEqual(start.y, end.y); }

bool CGrdLine::IsVertical() const { return IsDoubleEqual(start.x, end.x); }

bool CGrdLine::CanJoin(const CGrdLine& other) {
  const bool horizontal = IsHorizontal(), vertical = IsVertical();
  if (!horizontal && !vertical) return false;
  if ((horizontal && !other.IsHorizontal()) || (vertical && !other.IsVertical())) return false;
  if (color != other.color || weight != other.weight ||
      (!dgnStyleName.SameStorage(other.dgnStyleName) && !plat::EqualsNoCase(dgnStyleName, other.dgnStyleName))) {
    return false;
  }
  if (IsDoubleEqual(start.x, other.end.x) && IsDoubleEqual(start.y, other.end.y)) {
    SetStartPoint(other.start);
    return true;
  }
  if (IsDoubleEqual(end.x, other.start.x) && IsDoubleEqual(end.y, other.start.y)) {
    SetEndPoint(other.end);
    return true;
  }
  return false;
}

namespace gridora::borders {

void RowJoins::AddRun(std::span<CGrdLine> run) {
  if (run.empty()) return;
  runStarts_.push_back(lines_.size());
  RunJoiner joiner;
  joiner.Join(run, [&](const CGrdLine& line, int s) {
    lines_.push_back(PackedLine::Of(line, looks_, segments_ + static_cast<std::size_t>(s)));
  });
  segments_ += run.size();
}

void FinishJoin(RowJoins& rows, ColumnJoins& columns, MSDialogP bar,
                const std::function<void(std::size_t)>& start,
                const std::function<void(const CGrdLine&)>& take) {
  const auto count = static_cast<long long>(rows.SegmentCount());
  const auto total = count + static_cast<long long>(columns.SegmentCount());
  // The bar's steps come first, as when the lines were gathered in a list
  // before anything was drawn.
  {
    gridora::layout::BarProgress progress(bar, kProcessingText);
    std::size_t end = rows.lines_.size();
    for (auto run = rows.runStarts_.rbegin(); run != rows.runStarts_.rend(); ++run) {
      for (std::size_t i = *run; i < end; ++i)
        progress.Show(Percent(count - static_cast<long long>(rows.lines_[i].position), total));
      end = *run;
    }
    columns.CountLines([&](std::size_t behind) {
      progress.Show(Percent(count + static_cast<long long>(behind), total));
    });
  }
  start(rows.LineCount() + columns.LineCount());
  std::size_t end = rows.lines_.size();
  for (auto run = rows.runStarts_.rbegin(); run != rows.runStarts_.rend(); ++run) {
    for (std::size_t i = *run; i < end; ++i) take(rows.lines_[i].Unpack(rows.looks_));
    end = *run;
  }
  rows = RowJoins();
  columns.TakeLines(take);
}

void FinishJoin(CGrdLineArray& output, RowJoins& rows, ColumnJoins& columns, MSDialogP bar) {
  FinishJoin(
      rows, columns, bar, [&](std::size_t count) { output.reserve(output.size() + count); },
      [&](const CGrdLine& line) { output.push_back(line); });
}

}  // namespace gridora::borders

int CGridora::MergeBorderSegments(CGrdLineArray& output, CGrdLineArray& horizontal,
                                  CGrdLineArray& vertical, MSDialogP bar) {
  gridora::borders::RowJoins rows;
  JoinHorizontal(rows, horizontal);
  gridora::borders::ColumnJoins columns;
  columns.Add(vertical);
  vertical.clear();
  gridora::borders::FinishJoin(output, rows, columns, bar);
  return 1;
}
