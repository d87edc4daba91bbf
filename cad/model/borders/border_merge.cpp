// Joining border segments: touching collinear segments of one look become one
// line. Each segment walks back over the earlier segments of its row (or
// column) and absorbs every one whose end meets its start or whose start
// meets its end. The walk only needs the segments that touch its current end
// points, so those are found through an index of end points: the work grows
// with the number of segments, not with its square.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <unordered_map>
#include <vector>

#include "cad/model/table/gridora.h"
#include "cad/model/layout/layout_support.h"
#include "cad/model/util/model_helpers.h"
#include "platform/core/textconv.h"

namespace {

constexpr char kProcessingText[] = "Processing the borders:";
constexpr long long kFullPercent = 100;

// Points are indexed by square buckets of 1/1024 unit (a power of two, so the
// scaling is exact). A coordinate closer than kEdgeMargin (in buckets; far
// more than the near-zero value) to a bucket's edge is looked up on both
// sides of it. Coordinates beyond kLargestBucketed share one bucket per sign.
constexpr double kBucketsPerUnit = 1024.0;
constexpr double kEdgeMargin = 1e-6;
constexpr double kLargestBucketed = 1e12;
constexpr std::int64_t kFarBucket = INT64_MAX / 2;
constexpr std::int64_t kNaNBucket = INT64_MAX;

struct Buckets {
  std::int64_t first;
  int count;  // 1 or 2: first, first + 1
};

Buckets BucketsOf(double value) {
  if (std::isnan(value)) return {kNaNBucket, 1};
  if (value > kLargestBucketed) return {kFarBucket, 1};
  if (value < -kLargestBucketed) return {-kFarBucket, 1};
  const double scaled = value * kBucketsPerUnit;
  const double floor = std::floor(scaled);
  const auto bucket = static_cast<std::int64_t>(floor);
  if (scaled - floor < kEdgeMargin) return {bucket - 1, 2};
  if (floor + 1.0 - scaled < kEdgeMargin) return {bucket, 2};
  return {bucket, 1};
}

std::int64_t BucketOf(double value) {
  if (std::isnan(value)) return kNaNBucket;
  if (value > kLargestBucketed) return kFarBucket;
  if (value < -kLargestBucketed) return -kFarBucket;
  return static_cast<std::int64_t>(std::floor(value * kBucketsPerUnit));
}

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
// and moves them to the output. Buffers are kept between runs.
class RunJoiner {
 public:
  RunJoiner(CGrdLineArray& output, MSDialogP bar) : output_(output), progress_(bar, kProcessingText) {}

  // `percentAt(s)` gives the progress after segment s of the run.
  void Join(std::span<CGrdLine> run, const std::function<long long(int)>& percentAt) {
    starts_.Build(run, false);
    ends_.Build(run, true);
    dead_.assign(run.size(), 0);
    for (int s = static_cast<int>(run.size()) - 1; s >= 0; --s) {
      if (dead_[static_cast<std::size_t>(s)]) continue;
      dead_[static_cast<std::size_t>(s)] = 1;
      CGrdLine& segment = run[static_cast<std::size_t>(s)];
      const bool horizontal = segment.IsHorizontal(), vertical = segment.IsVertical();
      if (horizontal && vertical) continue;  // a point is not drawn
      if ((horizontal || vertical) && segment.row >= 0 && segment.column >= 0)
        AbsorbEarlier(run, s);
      output_.push_back(segment);
      progress_.Show(percentAt(s));
    }
  }

 private:
  // The walk over the earlier segments, visiting only those that touch.
  void AbsorbEarlier(std::span<CGrdLine> run, int s) {
    CGrdLine& segment = run[static_cast<std::size_t>(s)];
    for (int below = s;;) {
      const int r = std::max(ends_.LastBefore(segment.start, below, dead_),
                             starts_.LastBefore(segment.end, below, dead_));
      if (r < 0) return;
      if (segment.CanJoin(run[static_cast<std::size_t>(r)])) dead_[static_cast<std::size_t>(r)] = 1;
      below = r;
    }
  }

  CGrdLineArray& output_;
  gridora::layout::BarProgress progress_;
  PointIndex starts_, ends_;
  std::vector<char> dead_;
};

long long Percent(long long done, long long total) {
  return total > 0 ? done * kFullPercent / total : kFullPercent;
}

// Rows keep their segments together in the list; runs are taken from the end.
void JoinHorizontal(RunJoiner& joiner, CGrdLineArray& horizontal, long long total) {
  const auto count = static_cast<long long>(horizontal.size());
  std::size_t end = horizontal.size();
  while (end > 0) {
    std::size_t begin = end - 1;
    while (begin > 0 && horizontal[begin - 1].row == horizontal[end - 1].row) --begin;
    const auto offset = static_cast<long long>(begin);
    joiner.Join(std::span<CGrdLine>(horizontal).subspan(begin, end - begin),
                [&](int s) { return Percent(count - (offset + s), total); });
    end = begin;
  }
}

// Columns are interleaved in the list: each column key becomes one group,
// in the order in which the keys first appear, holding its segments in
// reverse list order.
void JoinVertical(RunJoiner& joiner, CGrdLineArray& vertical, long long total) {
  std::vector<std::int32_t> order;
  std::unordered_map<std::int32_t, std::vector<std::size_t>> members;
  for (std::size_t i = 0; i < vertical.size(); ++i) {
    auto [it, added] = members.try_emplace(vertical[i].column);
    if (added) order.push_back(vertical[i].column);
    it->second.push_back(i);
  }
  auto remaining = static_cast<long long>(vertical.size());
  CGrdLineArray group;
  for (std::int32_t key : order) {
    const std::vector<std::size_t>& indexes = members[key];
    group.clear();
    for (auto it = indexes.rbegin(); it != indexes.rend(); ++it) group.push_back(vertical[*it]);
    remaining -= static_cast<long long>(group.size());
    const long long before = total - remaining;
    joiner.Join(group, [&](int s) { return Percent(before - s, total); });
  }
}

}  // namespace

bool CGrdLine::IsHorizontal() const { return IsDoubleEqual(start.y, end.y); }

bool CGrdLine::IsVertical() const { return IsDoubleEqual(start.x, end.x); }

bool CGrdLine::CanJoin(const CGrdLine& other) {
  const bool horizontal = IsHorizontal(), vertical = IsVertical();
  if (!horizontal && !vertical) return false;
  if ((horizontal && !other.IsHorizontal()) || (vertical && !other.IsVertical())) return false;
  if (color != other.color || !plat::EqualsNoCase(dgnStyleName, other.dgnStyleName) ||
      weight != other.weight) {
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

int CGridora::MergeBorderSegments(CGrdLineArray& output, CGrdLineArray& horizontal,
                                  CGrdLineArray& vertical, MSDialogP bar) {
  const auto total = static_cast<long long>(horizontal.size() + vertical.size());
  output.reserve(output.size() + horizontal.size() + vertical.size());
  RunJoiner joiner(output, bar);
  JoinHorizontal(joiner, horizontal, total);
  JoinVertical(joiner, vertical, total);
  horizontal.clear();
  vertical.clear();
  return 1;
}
