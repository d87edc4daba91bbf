#pragma once
// The model chunk's fields, read a unit (a level, an element's record) at a
// time: the chunk's payload is read a piece at a time and the fields unpacked
// from their zero runs into a window ahead of the reader as it goes, so an
// open holds one piece of the file and one unit of the fields as they are at
// a time, never the whole (a table of a million cells is gigabytes so).
#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "platform/cad/design_file_input.h"
#include "platform/core/byte_order.h"
#include "platform/core/zero_runs.h"

namespace plat::cad::detail {

class FieldStream {
 public:
  // What `payload` has left stands for `size` bytes of fields: in zero runs
  // when `packed`, else as they are. A unit is at most `maxUnit` bytes.
  FieldStream(PayloadReader& payload, std::uint64_t size, bool packed, std::size_t maxUnit);

  // Reads the next unit by `parse`, which reads it from the start of what it
  // is given and says whether it is sound; the stream then moves past what
  // `parse` read, and the unit's bytes are handed back (valid until the next
  // call). Empty with `failed` set when no unit of at most the unit limit
  // parses: the window is widened for a unit longer than it, so that `parse`
  // may be called more than once and must start afresh each time.
  std::span<const std::uint8_t> Next(const std::function<bool(le::Reader&)>& parse);
  bool Failed() const { return failed_; }
  // Bytes not yet read, of the size given.
  std::uint64_t Left() const { return size_ - read_; }
  // Whether every byte was read and the fields' form ends there.
  bool AtEnd() const { return !failed_ && read_ == size_ && payload_.Left() == 0 && (!packed_ || unpacker_.AtEnd()); }

 private:
  // Makes at least `want` bytes ahead available (fewer at the end).
  void Fill(std::size_t want);
  // Puts up to `room` bytes of fields at `out`; the count (fewer at the end).
  std::size_t Take(std::uint8_t* out, std::size_t room);

  PayloadReader& payload_;
  bool packed_;  // else fields as they are (the first format)
  zero_runs::Unpacker unpacker_;
  std::uint64_t size_;
  std::uint64_t read_ = 0;      // bytes parsed
  std::uint64_t unpacked_ = 0;  // bytes put into the window
  std::size_t maxUnit_;
  std::vector<std::uint8_t> window_;
  std::size_t pos_ = 0, end_ = 0;
  bool failed_ = false;
};

}  // namespace plat::cad::detail
