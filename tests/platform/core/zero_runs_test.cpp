#include "platform/core/zero_runs.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes Packed(const Bytes& data) {
  Bytes out;
  plat::zero_runs::Pack(data, out);
  return out;
}

Bytes Zeros(std::size_t count) { return Bytes(count, 0); }

Bytes Join(std::initializer_list<Bytes> parts) {
  Bytes all;
  for (const Bytes& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

TEST(ZeroRunsTest, PacksRunsOfZerosAndKeepsOtherBytes) {
  struct Case {
    const char* what;
    Bytes data;
    Bytes packed;
  };
  const std::vector<Case> cases = {
      {"nothing", {}, {}},
      {"no zeros", {1, 2, 3}, {1, 2, 3}},
      {"one zero", {0}, {0, 1}},
      {"zeros between and at both ends", {0, 0, 7, 0, 9, 0, 0, 0}, {0, 2, 7, 0, 1, 9, 0, 3}},
      {"the longest run", Zeros(255), {0, 255}},
      {"a run one longer", Zeros(256), {0, 255, 0, 1}},
      {"a long run then a byte", Join({Zeros(600), {5}}), {0, 255, 0, 255, 0, 90, 5}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Packed(c.data), c.packed) << c.what;
    EXPECT_EQ(plat::zero_runs::Unpack(c.packed, c.data.size()), c.data) << c.what;
  }
}

TEST(ZeroRunsTest, PiecesPackedOneAfterAnotherUnpackAsTheWhole) {
  const Bytes first = {3, 0, 0}, second = {0, 0, 4, 0};
  Bytes out;
  plat::zero_runs::Pack(first, out);
  plat::zero_runs::Pack(second, out);
  EXPECT_EQ(plat::zero_runs::Unpack(out, 7), Join({first, second}));
}

TEST(ZeroRunsTest, DamagedFormsAreRefused) {
  struct Case {
    const char* what;
    Bytes packed;
    std::size_t size;
  };
  const std::vector<Case> cases = {
      {"a run of no zeros", {1, 0, 0, 2}, 2},
      {"a zero without its count", {1, 0}, 2},
      {"fewer bytes than said", {1, 0, 3}, 5},
      {"more bytes than said", {1, 0, 3}, 3},
      {"anything where nothing is said", {0, 255, 0, 255}, 0},
  };
  for (const Case& c : cases) EXPECT_FALSE(plat::zero_runs::Unpack(c.packed, c.size).has_value()) << c.what;
}

}  // namespace
