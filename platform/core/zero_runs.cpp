#include "platform/core/zero_runs.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <utility>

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

constexpr std::size_t kWordBytes = sizeof(std::uint64_t);
// Input packed between two checks of the room; the room a piece may need:
// two bytes a byte, and a word stored whole by a token that runs past it.
constexpr std::size_t kPieceBytes = 4096;
constexpr std::size_t kPieceRoom = 2 * kPieceBytes + 2 * kWordBytes;
static_assert(kPieceRoom == kPackRoom);
constexpr std::uint64_t kLow7 = 0x7F7F7F7F7F7F7F7Full;
static_assert(std::endian::native == std::endian::little, "words are read as little-endian");

std::uint64_t LoadWord(const std::uint8_t* at) {
  std::uint64_t word;
  std::memcpy(&word, at, sizeof word);
  return word;
}

// The high bit set in each byte of `word` that is zero, and in no other.
std::uint64_t ZeroBytes(std::uint64_t word) { return ~(((word & kLow7) + kLow7) | word | kLow7); }

// The non-zero bytes from `at` (itself non-zero) up to the next zero byte,
// at most a word's worth.
std::size_t LiteralLength(const std::uint8_t* at, const std::uint8_t* end) {
  if (end - at >= std::ptrdiff_t(kWordBytes)) {
    const std::uint64_t zeros = ZeroBytes(LoadWord(at));
    return zeros ? std::size_t(std::countr_zero(zeros)) / 8 : kWordBytes;
  }
  const std::uint8_t* literalEnd = at;
  while (literalEnd < end && *literalEnd != 0) ++literalEnd;
  return std::size_t(literalEnd - at);
}

// The zero bytes from `at` on, at most `limit`.
std::size_t ZeroRunLength(const std::uint8_t* at, std::size_t limit) {
  std::size_t run = 0;
  while (limit - run >= kWordBytes) {
    const std::uint64_t word = LoadWord(at + run);
    if (word != 0) return run + std::size_t(std::countr_zero(word)) / 8;
    run += kWordBytes;
  }
  while (run < limit && at[run] == 0) ++run;
  return run;
}

// Packs the tokens that begin before `pieceEnd` at `to` (the last may run on
// as far as `end`); a literal is copied a word at a time, so up to a word
// more than the form is written. Where the input and the output stopped.
std::pair<const std::uint8_t*, std::uint8_t*> PackPiece(const std::uint8_t* at, const std::uint8_t* pieceEnd,
                                                        const std::uint8_t* end, std::uint8_t* to) {
  while (at < pieceEnd) {
    if (*at != 0) {
      const std::size_t literal = LiteralLength(at, end);
      if (end - at >= std::ptrdiff_t(kWordBytes)) std::memcpy(to, at, kWordBytes);
      else std::memcpy(to, at, literal);
      to += literal;
      at += literal;
      continue;
    }
    const std::size_t zeros = ZeroRunLength(at, std::min<std::size_t>(kMaxRun, std::size_t(end - at)));
    *to++ = 0;
    *to++ = static_cast<std::uint8_t>(zeros);
    at += zeros;
  }
  return {at, to};
}

}  // namespace

void Pack(std::span<const std::uint8_t> data, std::vector<std::uint8_t>& out) {
  // Written through a pointer into room for the worst case of a piece of the
  // input (a lone zero takes two bytes, a word is stored whole), so that only
  // the room a piece may need is cleared, then cut to what was written.
  std::size_t written = out.size();
  const std::uint8_t* at = data.data();
  const std::uint8_t* const end = at + data.size();
  while (at < end) {
    const std::uint8_t* const pieceEnd = at + std::min<std::size_t>(kPieceBytes, std::size_t(end - at));
    if (out.size() < written + kPieceRoom) out.resize(written + kPieceRoom);
    const auto [stopped, to] = PackPiece(at, pieceEnd, end, out.data() + written);
    at = stopped;
    written = std::size_t(to - out.data());
  }
  out.resize(written);
}

std::size_t PackTo(std::span<const std::uint8_t> data, std::uint8_t* out) {
  const std::uint8_t* const end = data.data() + data.size();
  return std::size_t(PackPiece(data.data(), end, end, out).second - out);
}

// In the compact form a zero byte always begins a run (counts and literal
// bytes are never zero), so the runs at the end are found from the back.
std::size_t Appender::TakeTrailingZeros() {
  std::size_t zeros = 0;
  std::size_t end = out_.size();
  while (end - streamStart_ >= 2 && out_[end - 2] == 0) {
    zeros += out_[end - 1];
    end -= 2;
  }
  out_.resize(end);
  return zeros;
}

void Appender::PutZeros(std::size_t count) {
  for (; count > 0; count -= std::min(count, kMaxRun))
    out_.insert(out_.end(), {0, static_cast<std::uint8_t>(std::min(count, kMaxRun))});
}

void Appender::Raw(std::span<const std::uint8_t> data) {
  if (!data.empty() && data[0] == 0) {
    const std::size_t lead = ZeroRunLength(data.data(), data.size());
    PutZeros(TakeTrailingZeros() + lead);
    data = data.subspan(lead);
  }
  Pack(data, out_);
}

void Appender::Packed(std::span<const std::uint8_t> packed) {
  if (!packed.empty() && packed[0] == 0) {
    std::size_t zeros = TakeTrailingZeros();
    std::size_t at = 0;
    for (; at + 1 < packed.size() && packed[at] == 0; at += 2) zeros += packed[at + 1];
    PutZeros(zeros);
    packed = packed.subspan(at);
  }
  out_.insert(out_.end(), packed.begin(), packed.end());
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

// Literals are copied and zeros stored a word at a time (no call per token):
// `out` has a word of room past the record for what a word overruns.
bool UnpackInto(std::span<const std::uint8_t> packed, std::size_t size, std::vector<std::uint8_t>& out) {
  if (out.size() < size + kWordBytes) out.resize(size + kWordBytes);
  std::uint8_t* to = out.data();
  std::uint8_t* const end = to + size;
  const std::uint8_t* at = packed.data();
  const std::uint8_t* const stop = at + packed.size();
  constexpr std::uint64_t kZeroWord = 0;
  while (at < stop) {
    if (*at != 0) {
      const std::size_t literal = LiteralLength(at, stop);
      if (std::size_t(end - to) < literal) return false;
      if (stop - at >= std::ptrdiff_t(kWordBytes)) std::memcpy(to, at, kWordBytes);
      else std::memcpy(to, at, literal);
      to += literal;
      at += literal;
      continue;
    }
    if (stop - at < 2 || at[1] == 0 || std::size_t(end - to) < at[1]) return false;
    for (std::size_t i = 0; i < at[1]; i += kWordBytes) std::memcpy(to + i, &kZeroWord, kWordBytes);
    to += at[1];
    at += 2;
  }
  return to == end;
}

}  // namespace plat::zero_runs
