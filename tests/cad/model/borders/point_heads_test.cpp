/*
 * Checks PointHeads, a table from a BucketKey to one line number, against a std::map model. The
 * table stores only line numbers and learns a stored line's key through the keyOf callback. Set
 * with kNone removes a key, and Find returns kNone for a key that is absent.
 */
#include "cad/model/borders/point_heads.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <random>
#include <utility>
#include <vector>

namespace {

using gridora::borders::BucketKey;
using gridora::borders::PointHeads;

// Lines numbered 0..n-1 with a key each; few distinct keys, so slots share
// homes and probes run over each other, and removals shift slots back across
// the table's end.
TEST(PointHeads, AgreesWithAMapThroughInsertsReplacementsAndRemovals) {
  // A fixed seed makes any failing step reproducible.
  std::mt19937 random(20261215);
  std::vector<BucketKey> keys;
  for (int i = 0; i < 4000; ++i)
    keys.push_back({static_cast<std::int64_t>(random() % 97) - 48, static_cast<std::int64_t>(random() % 13)});
  const auto keyOf = [&](std::uint32_t line) { return keys[line]; };
  PointHeads heads;
  std::map<std::pair<std::int64_t, std::int64_t>, std::uint32_t> expected;
  for (int step = 0; step < 20000; ++step) {
    const auto line = static_cast<std::uint32_t>(random() % keys.size());
    const BucketKey key = keys[line];
    const std::pair<std::int64_t, std::int64_t> mapKey{key.x, key.y};
    // About one step in three removes the key; the other steps insert the line or replace the line
    // already held for that key.
    if (random() % 3 == 0) {
      heads.Set(key, PointHeads::kNone, keyOf);
      expected.erase(mapKey);
    } else {
      heads.Set(key, line, keyOf);
      expected[mapKey] = line;
    }
    // The size is checked on every step, so a removal of an absent key must not change it.
    ASSERT_EQ(heads.Size(), expected.size());
    // The full scan is costly, so it runs only on every 97th step. x spans -49..49 and y spans
    // 0..13, one past the key ranges -48..48 and 0..12, so keys that are never inserted must come
    // back as kNone.
    if (step % 97 != 0) continue;
    for (int x = -49; x <= 49; ++x)
      for (int y = 0; y <= 13; ++y) {
        const auto found = expected.find({x, y});
        ASSERT_EQ(heads.Find({x, y}, keyOf), found == expected.end() ? PointHeads::kNone : found->second)
            << "step " << step << " key " << x << "," << y;
      }
  }
}

// The callback is never needed here, since no line is stored.
TEST(PointHeads, AnEmptyTableFindsAndRemovesNothing) {
  PointHeads heads;
  const auto keyOf = [](std::uint32_t) { return BucketKey{0, 0}; };
  EXPECT_EQ(heads.Find({0, 0}, keyOf), PointHeads::kNone);
  heads.Set({0, 0}, PointHeads::kNone, keyOf);
  EXPECT_EQ(heads.Size(), 0u);
}

}  // namespace
