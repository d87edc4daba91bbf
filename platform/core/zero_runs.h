#pragma once
// Zero runs: the compact form of records that are mostly zero bytes (the
// design file's elements: reserved fields, empty lists, the zeros of an
// identity matrix). A zero byte is followed by a count (1 to 255) of the zero
// bytes it stands for; every other byte stands for itself.
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "platform/core/export.h"

namespace plat::zero_runs {

// Appends the compact form of `data` to `out`.
PLATFORM_API void Pack(std::span<const std::uint8_t> data, std::vector<std::uint8_t>& out);

// The bytes `packed` stands for, when they are exactly `size` bytes; nullopt
// for a damaged form (a count of 0, a zero without its count, another size).
// Nothing is allocated before the size is checked.
PLATFORM_API std::optional<std::vector<std::uint8_t>> Unpack(std::span<const std::uint8_t> packed,
                                                              std::size_t size);

}  // namespace plat::zero_runs
