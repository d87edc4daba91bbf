// Kept blocks: every block handed out holds its whole size, and no two live
// blocks share memory, whichever sizes were given back before.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/core/recycled_blocks.h"

namespace {

struct Live {
  std::byte* block;
  std::size_t size;
};

bool Overlap(const Live& a, const Live& b) { return a.block < b.block + b.size && b.block < a.block + a.size; }

TEST(RecycledBlocks, BlocksHoldTheirSizeAndNeverOverlapAcrossSizes) {
  // Neighbouring sizes of one step and the largest kept, beside larger ones.
  const std::size_t sizes[] = {1, 15, 16, 17, 32, 33, 48, 200, 511, 512, 513, 4096};
  std::vector<Live> live;
  for (int round = 0; round < 3; ++round) {
    for (std::size_t size : sizes)
      for (int copy = 0; copy < 2; ++copy) {
        auto* block = static_cast<std::byte*>(plat::recycled::Take(size));
        ASSERT_EQ(reinterpret_cast<std::uintptr_t>(block) % alignof(std::max_align_t), 0u) << size;
        std::memset(block, 0xA5, size);  // the whole size is the caller's
        live.push_back({block, size});
      }
    for (std::size_t a = 0; a < live.size(); ++a)
      for (std::size_t b = a + 1; b < live.size(); ++b)
        ASSERT_FALSE(Overlap(live[a], live[b])) << live[a].size << " and " << live[b].size << " in round " << round;
    // Give back every other block, so the next round mixes kept and new ones.
    std::vector<Live> kept;
    for (std::size_t i = 0; i < live.size(); ++i) {
      if (i % 2 == 0) plat::recycled::Give(live[i].block, live[i].size);
      else kept.push_back(live[i]);
    }
    live = kept;
  }
  for (const Live& block : live) plat::recycled::Give(block.block, block.size);
}

}  // namespace
