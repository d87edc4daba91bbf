#include "platform/core/zero_runs.h"

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <cstring>
#include <tuple>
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
// Zeros are stored this many at a time when a record is unpacked.
constexpr std::size_t kZeroStoreBytes = 16;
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
inline std::size_t LiteralLength(const std::uint8_t* at, const std::uint8_t* end) {
  if (end - at >= std::ptrdiff_t(kWordBytes)) {
    const std::uint64_t zeros = ZeroBytes(LoadWord(at));
    return zeros ? std::size_t(std::countr_zero(zeros)) / 8 : kWordBytes;
  }
  const std::uint8_t* literalEnd = at;
  while (literalEnd < end && *literalEnd != 0) ++literalEnd;
  return std::size_t(literalEnd - at);
}

// The zero bytes from `at` (itself zero) on, at most `limit`.
inline std::size_t ZeroRunLength(const std::uint8_t* at, std::size_t limit) {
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
// as far as `end`). While a word lies before `end` each token is read from
// one load of it: a literal is stored a word at a time, so up to a word more
// than the form is written. Where the input and the output stopped.
std::pair<const std::uint8_t*, std::uint8_t*> PackPiece(const std::uint8_t* at, const std::uint8_t* pieceEnd,
                                                        const std::uint8_t* end, std::uint8_t* to) {
  while (at < pieceEnd) {
    const std::size_t left = std::size_t(end - at);
    if (left < kWordBytes) [[unlikely]] {
      const std::size_t literal = *at != 0 ? LiteralLength(at, end) : 0;
      if (literal != 0) {
        std::memcpy(to, at, literal);
        to += literal;
        at += literal;
        continue;
      }
    } else if (const std::uint64_t word = LoadWord(at); (word & 0xFF) != 0) {
      const std::uint64_t zeros = ZeroBytes(word);
      const std::size_t literal = zeros ? std::size_t(std::countr_zero(zeros)) / 8 : kWordBytes;
      std::memcpy(to, &word, kWordBytes);
      to += literal;
      at += literal;
      continue;
    }
    const std::size_t zeros = ZeroRunLength(at, std::min(kMaxRun, left));
    to[0] = 0;
    to[1] = static_cast<std::uint8_t>(zeros);
    to += 2;
    at += zeros;
  }
  return {at, to};
}

}  // namespace

void Pack(std::span<const std::uint8_t> data, std::vector<std::uint8_t>& out) {
  // Written through a pointer into room for the worst case of a piece of the
  // input (a lone zero takes two bytes, a copy runs past the end), so that
  // only the room a piece may need is cleared, then cut to what was written.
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
  const std::uint8_t* at = data.data();
  const std::uint8_t* const end = at + data.size();
  std::uint8_t* to = out;
  while (at < end) {
    const std::uint8_t* const pieceEnd = at + std::min<std::size_t>(kPieceBytes, std::size_t(end - at));
    std::tie(at, to) = PackPiece(at, pieceEnd, end, to);
  }
  return std::size_t(to - out);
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

// Each token is read from one load of a word while one lies before the
// form's end; literals are copied a word and zeros stored kZeroStoreBytes at
// a time (no call per token): `out` has that much room past the record for
// what a store overruns.
bool UnpackInto(std::span<const std::uint8_t> packed, std::size_t size, std::vector<std::uint8_t>& out) {
  if (out.size() < size + kZeroStoreBytes) out.resize(size + kZeroStoreBytes);
  std::uint8_t* to = out.data();
  std::uint8_t* const end = to + size;
  const std::uint8_t* at = packed.data();
  const std::uint8_t* const stop = at + packed.size();
  constexpr std::uint8_t kZeros[kZeroStoreBytes] = {};
  while (at < stop) {
    std::size_t zeros = 0;
    if (stop - at >= std::ptrdiff_t(kWordBytes)) [[likely]] {
      const std::uint64_t word = LoadWord(at);
      if ((word & 0xFF) != 0) {
        const std::uint64_t ends = ZeroBytes(word);
        const std::size_t literal = ends ? std::size_t(std::countr_zero(ends)) / 8 : kWordBytes;
        if (std::size_t(end - to) < literal) return false;
        std::memcpy(to, &word, kWordBytes);
        to += literal;
        at += literal;
        continue;
      }
      zeros = (word >> 8) & 0xFF;
    } else if (*at != 0) {
      const std::size_t literal = LiteralLength(at, stop);
      if (std::size_t(end - to) < literal) return false;
      std::memcpy(to, at, literal);
      to += literal;
      at += literal;
      continue;
    } else {
      zeros = stop - at < 2 ? 0 : at[1];
    }
    if (zeros == 0 || std::size_t(end - to) < zeros) return false;
    for (std::size_t i = 0; i < zeros; i += kZeroStoreBytes) std::memcpy(to + i, kZeros, kZeroStoreBytes);
    to += zeros;
    at += 2;
  }
  return to == end;
}

void Unpacker::Feed(std::span<const std::uint8_t> piece, bool last) {
  packed_ = piece;
  at_ = 0;
  last_ = last;
  if (!countNext_ || piece.empty()) {
    damaged_ = damaged_ || (countNext_ && last);
    return;
  }
  countNext_ = false;
  damaged_ = piece[0] == 0;
  zeros_ = damaged_ ? 0 : piece[0];
  at_ = 1;
}

std::size_t Unpacker::Take(std::uint8_t* out, std::size_t room) {
  std::size_t written = 0;
  while (written < room && !damaged_) {
    if (zeros_ != 0) {
      const std::size_t n = std::min(zeros_, room - written);
      std::memset(out + written, 0, n);
      written += n;
      zeros_ -= n;
      continue;
    }
    if (at_ == packed_.size()) break;
    const std::uint8_t* const at = packed_.data() + at_;
    if (*at == 0) {
      if (at_ + 1 == packed_.size() && !last_) {
        countNext_ = true;
        ++at_;
        break;
      }
      damaged_ = at_ + 1 == packed_.size() || at[1] == 0;
      zeros_ = damaged_ ? 0 : at[1];
      at_ += 2;
      continue;
    }
    const std::size_t most = std::min(packed_.size() - at_, room - written);
    const auto* zero = static_cast<const std::uint8_t*>(std::memchr(at, 0, most));
    const std::size_t literal = zero ? std::size_t(zero - at) : most;
    std::memcpy(out + written, at, literal);
    written += literal;
    at_ += literal;
  }
  return written;
}

void Skimmer::Take(std::uint8_t* out, std::size_t count) {
  while (count != 0) {
    if (zeros_ != 0) {
      const std::size_t n = std::min(zeros_, count);
      if (out) out = static_cast<std::uint8_t*>(std::memset(out, 0, n)) + n;
      zeros_ -= n;
      count -= n;
      continue;
    }
    if (at_ == end_) std::abort();
    if (*at_ == 0) {
      if (end_ - at_ < 2 || at_[1] == 0) std::abort();
      zeros_ = at_[1];
      at_ += 2;
      continue;
    }
    const std::size_t literal = std::min(LiteralLength(at_, end_), count);
    if (out) out = static_cast<std::uint8_t*>(std::memcpy(out, at_, literal)) + literal;
    at_ += literal;
    count -= literal;
  }
}

}  // namespace plat::zero_runs
