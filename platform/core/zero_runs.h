#pragma once
// Zero runs: the compact form of records that are mostly zero bytes (the
// design file's elements: reserved fields, empty lists, the zeros of an
// identity matrix). A zero byte is followed by a count (1 to 255) of the zero
// bytes it stands for; every other byte stands for itself.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "platform/core/export.h"

namespace plat::zero_runs {

// Appends the compact form of `data` to `out`.
PLATFORM_API void Pack(std::span<const std::uint8_t> data, std::vector<std::uint8_t>& out);
// What Pack may use of `out` beyond what it writes, before it cuts `out` to size.
inline constexpr std::size_t kPackRoom = 2 * 4096 + 16;
// The room PackTo needs for `size` bytes: two a byte (a lone zero) and a word
// more (literals are copied a word at a time).
constexpr std::size_t PackToRoom(std::size_t size) { return 2 * size + sizeof(std::uint64_t); }
// Writes the compact form of `data` at `out`, which has PackToRoom(data.size())
// bytes; the count of bytes of the form. For short records packed one by one
// into memory of the caller's, which Pack would clear a piece's room of each time.
PLATFORM_API std::size_t PackTo(std::span<const std::uint8_t> data, std::uint8_t* out);

// Appends to `out` the compact form of a stream given in pieces, some as they
// are and some already compact: the bytes Pack gives for the whole stream, a
// run of zeros that spans pieces taken as one. EndStream starts another
// stream, which Pack would have been given on its own.
class PLATFORM_API Appender {
 public:
  explicit Appender(std::vector<std::uint8_t>& out) : out_(out), streamStart_(out.size()) {}
  void Raw(std::span<const std::uint8_t> data);
  // `packed` is the compact form of some bytes (Pack's output).
  void Packed(std::span<const std::uint8_t> packed);
  void EndStream() { streamStart_ = out_.size(); }

 private:
  // Removes the zero runs that end the stream so far; the zeros they stood for.
  std::size_t TakeTrailingZeros();
  void PutZeros(std::size_t count);

  std::vector<std::uint8_t>& out_;
  std::size_t streamStart_;
};

// The bytes `packed` stands for, when they are exactly `size` bytes; nullopt
// for a damaged form (a count of 0, a zero without its count, another size).
// Nothing is allocated before the size is checked.
PLATFORM_API std::optional<std::vector<std::uint8_t>> Unpack(std::span<const std::uint8_t> packed,
                                                              std::size_t size);
// The same into the first `size` bytes of `out` (grown when shorter, never
// shrunk), for many short records unpacked one after another into one
// buffer; false for a damaged form (the bytes are then unspecified).
PLATFORM_API bool UnpackInto(std::span<const std::uint8_t> packed, std::size_t size,
                             std::vector<std::uint8_t>& out);

// The bytes a compact form stands for, a piece at a time, for a reader that
// walks a long form without holding what it stands for whole. The form itself
// may come whole or in pieces cut anywhere (a reader of a file, which holds
// one piece of it at a time): given the empty form, it waits for Feed.
class PLATFORM_API Unpacker {
 public:
  explicit Unpacker(std::span<const std::uint8_t> packed) : packed_(packed), last_(true) {}
  Unpacker() = default;
  // The next piece of the form, once Take has used the one before (Hungry);
  // `last` when no more follow.
  void Feed(std::span<const std::uint8_t> piece, bool last);
  // Writes up to `room` of the next bytes at `out`; the count written (less
  // than `room` only at the end of the form, where it is damaged, or where
  // it is Hungry).
  std::size_t Take(std::uint8_t* out, std::size_t room);
  bool Damaged() const { return damaged_; }
  // Whether the piece given is used up and more of the form is to come.
  bool Hungry() const { return !last_ && !damaged_ && at_ == packed_.size() && zeros_ == 0; }
  // Whether every byte the form stands for was taken.
  bool AtEnd() const { return last_ && !countNext_ && at_ == packed_.size() && zeros_ == 0; }

 private:
  std::span<const std::uint8_t> packed_;
  std::size_t at_ = 0;
  std::size_t zeros_ = 0;  // of a run partly taken
  bool last_ = false;
  bool countNext_ = false;  // a piece ended with a zero, its count in the next
  bool damaged_ = false;
};

// Walks a compact form as the bytes it stands for without writing out those
// it skips: for a reader of a few fields that needs where the bytes it walked
// end in the form (a record among others packed one by one). The form is this
// system's own, holding every byte asked for; a walk past `end` or a damaged
// form is a fault of the caller and aborts.
class PLATFORM_API Skimmer {
 public:
  Skimmer(const std::uint8_t* at, const std::uint8_t* end) : at_(at), end_(end) {}
  // The next `count` bytes, written at `out` or skipped when it is null.
  void Take(std::uint8_t* out, std::size_t count);
  void Skip(std::size_t count) { Take(nullptr, count); }
  // Where the form goes on after the bytes taken, once no run is partly taken.
  const std::uint8_t* At() const { return at_; }
  bool InRun() const { return zeros_ != 0; }

 private:
  const std::uint8_t* at_;
  const std::uint8_t* end_;
  std::size_t zeros_ = 0;  // of a run partly taken
};

}  // namespace plat::zero_runs
