#include "platform/core/zero_runs.h"

#include <algorithm>
#include <cstring>

namespace plat::zero_runs {
namespace {

constexpr std::size_t kMaxRun = 255;

// Walks the tokens of `packed`, calling zeros(count) and literal(bytes);
// false when the form is damaged.
template <class Zeros, class Literal>
bool Walk(std::span<const std::uint8_t> packed, Zeros&& zeros, Literal&& literal) {
  const std::uint8_t* at = packed.data();
  const std::uint8_t* end = at + packed.size();
  while (at < end) {
    const auto* zero = static_cast<const std::uint8_t*>(std::memchr(at, 0, std::size_t(end - at)));
    const std::uint8_t* literalEnd = zero ? zero : end;
    if (literalEnd > at) literal(std::span<const std::uint8_t>(at, literalEnd));
    if (!zero) break;
    if (zero + 1 == end || zero[1] == 0) return false;
    zeros(std::size_t{zero[1]});
    at = zero + 2;
  }
  return true;
}

}  // namespace

void Pack(std::span<const std::uint8_t> data, std::vector<std::uint8_t>& out) {
  // Written through a pointer into room for the worst case (a lone zero
  // takes two bytes), then cut to what was written.
  const std::size_t start = out.size();
  out.resize(start + 2 * data.size());
  std::uint8_t* to = out.data() + start;
  const std::uint8_t* at = data.data();
  const std::uint8_t* const end = at + data.size();
  while (at < end) {
    if (*at != 0) {
      *to++ = *at++;
      continue;
    }
    const std::uint8_t* run = at;
    const std::uint8_t* const limit = at + std::min<std::size_t>(kMaxRun, std::size_t(end - at));
    std::uint64_t word = 0;
    while (limit - run >= std::ptrdiff_t(sizeof word) && (std::memcpy(&word, run, sizeof word), word == 0))
      run += sizeof word;
    while (run < limit && *run == 0) ++run;
    *to++ = 0;
    *to++ = static_cast<std::uint8_t>(run - at);
    at = run;
  }
  out.resize(std::size_t(to - out.data()));
}

std::optional<std::vector<std::uint8_t>> Unpack(std::span<const std::uint8_t> packed, std::size_t size) {
  std::size_t counted = 0;
  const bool wellFormed = Walk(
      packed, [&](std::size_t zeros) { counted += zeros; },
      [&](std::span<const std::uint8_t> bytes) { counted += bytes.size(); });
  if (!wellFormed || counted != size) return std::nullopt;
  std::vector<std::uint8_t> bytes(size);  // zeroed: zero runs are skipped over
  std::size_t at = 0;
  Walk(
      packed, [&](std::size_t zeros) { at += zeros; },
      [&](std::span<const std::uint8_t> literal) {
        std::copy(literal.begin(), literal.end(), bytes.begin() + std::ptrdiff_t(at));
        at += literal.size();
      });
  return bytes;
}

}  // namespace plat::zero_runs
