#pragma once
// Square buckets of end points, for finding the border segments whose ends
// may meet within the near-zero value without comparing every pair.
#include <cmath>
#include <cstdint>

#include "platform/cad/mdl_types.h"

namespace gridora::borders {

// Points are indexed by square buckets of 1/1024 unit (a power of two, so the
// scaling is exact). A coordinate closer than kEdgeMargin (in buckets; far
// more than the near-zero value) to a bucket's edge is looked up on both
// sides of it. Coordinates beyond kLargestBucketed share one bucket per sign.
inline constexpr double kBucketsPerUnit = 1024.0;
inline constexpr double kEdgeMargin = 1e-6;
inline constexpr double kLargestBucketed = 1e12;
inline constexpr std::int64_t kFarBucket = INT64_MAX / 2;
inline constexpr std::int64_t kNaNBucket = INT64_MAX;

// The buckets to look in for a coordinate: first, and first + 1 when count is 2.
struct Buckets {
  std::int64_t first;
  int count;
};

inline Buckets BucketsOf(double value) {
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

// The one bucket a coordinate is stored in.
inline std::int64_t BucketOf(double value) {
  if (std::isnan(value)) return kNaNBucket;
  if (value > kLargestBucketed) return kFarBucket;
  if (value < -kLargestBucketed) return -kFarBucket;
  return static_cast<std::int64_t>(std::floor(value * kBucketsPerUnit));
}

inline bool InBuckets(std::int64_t bucket, Buckets buckets) {
  return bucket >= buckets.first && bucket - buckets.first < buckets.count;
}

// Whether an index finds `stored` when it is asked for `query`. The same
// point always lies in the buckets asked for.
inline bool IndexedNear(const DPoint3d& stored, const DPoint3d& query) {
  if (stored.x == query.x && stored.y == query.y) return true;
  return InBuckets(BucketOf(stored.x), BucketsOf(query.x)) && InBuckets(BucketOf(stored.y), BucketsOf(query.y));
}

}  // namespace gridora::borders
