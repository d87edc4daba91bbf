#include "cad/model/borders/column_joins.h"

#include <algorithm>

#include "cad/model/borders/point_buckets.h"

namespace {

// Keys below this (column numbers) find their column in a vector.
constexpr std::int32_t kSmallKeys = 1 << 16;
// A column with more absorbers than this finds them through its point index
// instead of trying each: a column of many looks, such as alternating rows.
constexpr std::size_t kMostAbsorbersTried = 8;

constexpr std::size_t kHashMultiplier = 0x9E3779B97F4A7C15ULL;

}  // namespace

namespace gridora::borders {

std::size_t ColumnJoins::PointHash::operator()(const PointKey& key) const {
  return static_cast<std::size_t>(key.x) * kHashMultiplier ^ static_cast<std::size_t>(key.y);
}

void ColumnJoins::Add(std::span<const CGrdLine> segments) {
  for (const CGrdLine& segment : segments) Add(segment);
}

void ColumnJoins::Add(const CGrdLine& segment) {
  Column& column = ColumnOf(segment.column);
  const std::size_t position = column.segments++;
  ++segments_;
  const SegmentRole role = RoleOf(segment);
  if (Absorb(column, segment) || role == SegmentRole::kPoint) return;
  const auto index = static_cast<std::uint32_t>(column.lines.size());
  column.lines.push_back({segment, position});
  ++lines_;
  if (role != SegmentRole::kJoining) return;
  column.absorbers.push_back(index);
  if (column.indexed) {
    Index(column, index);
  } else if (column.absorbers.size() > kMostAbsorbersTried) {
    column.indexed = true;
    for (std::uint32_t absorber : column.absorbers) Index(column, absorber);
  }
}

ColumnJoins::Column& ColumnJoins::ColumnOf(std::int32_t key) {
  std::uint32_t* slot = nullptr;
  if (key >= 0 && key < kSmallKeys) {
    const auto at = static_cast<std::size_t>(key);
    if (at >= smallKeys_.size()) smallKeys_.resize(at + 1, 0);
    slot = &smallKeys_[at];
  } else {
    slot = &otherKeys_[key];
  }
  if (*slot == 0) {
    columns_.emplace_back();
    *slot = static_cast<std::uint32_t>(columns_.size());
  }
  return columns_[*slot - 1];
}

bool ColumnJoins::Absorb(Column& column, const CGrdLine& segment) {
  if (column.indexed) return AbsorbByIndex(column, segment);
  for (std::uint32_t absorber : column.absorbers) {
    if (column.lines[absorber].line.CanJoin(segment)) return true;
  }
  return false;
}

// A line can join the segment only where its end meets the segment's start
// or its start the segment's end: the index finds every such line (and some
// that only lie near), tried in line order.
bool ColumnJoins::AbsorbByIndex(Column& column, const CGrdLine& segment) {
  std::vector<std::uint32_t> candidates;
  const auto collect = [&](const PointIndex& index, const DPoint3d& point) {
    const Buckets xs = BucketsOf(point.x), ys = BucketsOf(point.y);
    for (int i = 0; i < xs.count; ++i) {
      for (int j = 0; j < ys.count; ++j) {
        const auto found = index.find(PointKey{xs.first + i, ys.first + j});
        if (found != index.end()) candidates.insert(candidates.end(), found->second.begin(), found->second.end());
      }
    }
  };
  collect(column.ends, segment.start);
  collect(column.starts, segment.end);
  std::sort(candidates.begin(), candidates.end());
  candidates.erase(std::unique(candidates.begin(), candidates.end()), candidates.end());
  for (std::uint32_t candidate : candidates) {
    CGrdLine& line = column.lines[candidate].line;
    const DPoint3d start = line.start, end = line.end;
    if (!line.CanJoin(segment)) continue;
    // One end moved: the line is found by its new ends.
    Unindex(column, candidate, start, end);
    Index(column, candidate);
    return true;
  }
  return false;
}

void ColumnJoins::Index(Column& column, std::uint32_t line) {
  const CGrdLine& of = column.lines[line].line;
  column.starts[PointKey{BucketOf(of.start.x), BucketOf(of.start.y)}].push_back(line);
  column.ends[PointKey{BucketOf(of.end.x), BucketOf(of.end.y)}].push_back(line);
}

void ColumnJoins::Unindex(Column& column, std::uint32_t line, const DPoint3d& start, const DPoint3d& end) {
  const auto drop = [line](PointIndex& index, const DPoint3d& point) {
    const auto found = index.find(PointKey{BucketOf(point.x), BucketOf(point.y)});
    std::vector<std::uint32_t>& lines = found->second;
    lines.erase(std::find(lines.begin(), lines.end(), line));
    if (lines.empty()) index.erase(found);
  };
  drop(column.starts, start);
  drop(column.ends, end);
}

}  // namespace gridora::borders
