#include "cad/model/borders/column_joins.h"

#include <algorithm>

#include "cad/model/borders/point_buckets.h"

namespace {

// Keys below this (column numbers) find their column in a vector.
constexpr std::int32_t kSmallKeys = 1 << 16;
// A column with more absorbers than this finds them through its point index
// instead of trying each: a column of many looks, such as alternating rows.
constexpr std::size_t kMostAbsorbersTried = 8;

bool SameXY(const DPoint3d& a, const DPoint3d& b) { return a.x == b.x && a.y == b.y; }

}  // namespace

namespace gridora::borders {

void ColumnJoins::Add(std::span<const CGrdLine> segments) {
  for (const CGrdLine& segment : segments) Add(segment);
}

void ColumnJoins::Add(const CGrdLine& segment) {
  const std::uint32_t at = ColumnOf(segment.column);
  Column& column = columns_[at];
  const std::size_t position = column.segments++;
  ++segments_;
  const SegmentRole role = RoleOf(segment);
  if (Absorb(at, segment) || role == SegmentRole::kPoint) return;
  const auto index = static_cast<std::uint32_t>(column.lines.size());
  column.lines.push_back({PackedLine::Of(segment, looks_, position)});
  ++lines_;
  if (role != SegmentRole::kJoining) return;
  column.absorbers.push_back(index);
  if (column.indexed) {
    Link(at, index, kStarts);
    Link(at, index, kEnds);
  } else if (column.absorbers.size() > kMostAbsorbersTried) {
    column.indexed = true;
    for (std::uint32_t absorber : column.absorbers) {
      Link(at, absorber, kStarts);
      Link(at, absorber, kEnds);
    }
  }
}

std::uint32_t ColumnJoins::ColumnOf(std::int32_t key) {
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
  return *slot - 1;
}

bool ColumnJoins::Absorb(std::uint32_t at, const CGrdLine& segment) {
  Column& column = columns_[at];
  if (column.indexed) return AbsorbByIndex(at, segment);
  for (std::uint32_t absorber : column.absorbers) {
    if (column.lines[absorber].line.Absorb(segment, looks_)) return true;
  }
  return false;
}

// A line can join the segment only where its end meets the segment's start
// or its start the segment's end: the index finds every such line (and some
// that only lie near), tried in line order.
bool ColumnJoins::AbsorbByIndex(std::uint32_t at, const CGrdLine& segment) {
  candidates_.clear();
  Collect(at, kEnds, segment.start);
  Collect(at, kStarts, segment.end);
  std::sort(candidates_.begin(), candidates_.end());
  candidates_.erase(std::unique(candidates_.begin(), candidates_.end()), candidates_.end());
  PieceVector<Line>& lines = columns_[at].lines;
  for (std::uint32_t candidate : candidates_) {
    PackedLine& line = lines[candidate].line;
    const DPoint3d start = line.start, end = line.end;
    if (!line.Absorb(segment, looks_)) continue;
    // The end that moved is found by its new point.
    if (!SameXY(start, line.start)) {
      Unlink(at, candidate, kStarts, start);
      Link(at, candidate, kStarts);
    }
    if (!SameXY(end, line.end)) {
      Unlink(at, candidate, kEnds, end);
      Link(at, candidate, kEnds);
    }
    return true;
  }
  return false;
}

namespace {

BucketKey KeyOf(const DPoint3d& point) { return BucketKey{BucketOf(point.x), BucketOf(point.y)}; }

}  // namespace

void ColumnJoins::Collect(std::uint32_t at, List list, const DPoint3d& point) {
  const PieceVector<Line>& lines = columns_[at].lines;
  const PointHeads& heads = columns_[at].heads[list];
  const auto keyOf = [&](std::uint32_t line) {
    return KeyOf(list == kStarts ? lines[line].line.start : lines[line].line.end);
  };
  const Buckets xs = BucketsOf(point.x), ys = BucketsOf(point.y);
  for (int i = 0; i < xs.count; ++i) {
    for (int j = 0; j < ys.count; ++j) {
      std::uint32_t line = heads.Find(BucketKey{xs.first + i, ys.first + j}, keyOf);
      for (; line != PointHeads::kNone; line = lines[line].next[list]) candidates_.push_back(line);
    }
  }
}

void ColumnJoins::Link(std::uint32_t at, std::uint32_t line, List list) {
  PieceVector<Line>& lines = columns_[at].lines;
  const auto keyOf = [&](std::uint32_t of) {
    return KeyOf(list == kStarts ? lines[of].line.start : lines[of].line.end);
  };
  const BucketKey key = keyOf(line);
  PointHeads& heads = columns_[at].heads[list];
  lines[line].next[list] = heads.Find(key, keyOf);
  heads.Set(key, line, keyOf);
}

void ColumnJoins::Unlink(std::uint32_t at, std::uint32_t line, List list, const DPoint3d& point) {
  PieceVector<Line>& lines = columns_[at].lines;
  const BucketKey key = KeyOf(point);
  // The line has moved its point already: its chain is still that of the former.
  const auto keyOf = [&](std::uint32_t of) {
    return of == line ? key : KeyOf(list == kStarts ? lines[of].line.start : lines[of].line.end);
  };
  PointHeads& heads = columns_[at].heads[list];
  const std::uint32_t head = heads.Find(key, keyOf);
  const std::uint32_t after = lines[line].next[list];
  if (head == line) {
    heads.Set(key, after, keyOf);
    return;
  }
  std::uint32_t previous = head;
  while (lines[previous].next[list] != line) previous = lines[previous].next[list];
  lines[previous].next[list] = after;
}

}  // namespace gridora::borders
