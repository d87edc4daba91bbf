#pragma once
// Where a design file image goes as it is made: kept whole in memory (for
// callers that want the bytes), or handed to a file's save a megabyte or so
// at a time, so that a large drawing's image is never held whole. The same
// encoder writes both (design_file_format.cpp); a field whose value is known
// only later (a chunk's length and checksum) is written as a placeholder and
// put in its place afterwards, in memory or in the file.
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "platform/cad/design_file_io.h"
#include "platform/core/file_save.h"

namespace plat::cad::detail {

class ImageOut {
 public:
  // Into memory with no `file`, else into the file's save, which has begun.
  explicit ImageOut(FileSave* file = nullptr) : file_(file) {}

  // The bytes made and not yet handed over; the encoder appends to them.
  std::vector<std::uint8_t>& Bytes() { return bytes_; }
  // Room for an image of about `size` bytes: all of it in memory, a
  // hand-over's worth for a file.
  void Reserve(std::size_t size);
  void Append(std::span<const std::uint8_t> data);
  // Bytes of the image so far, handed over or not.
  std::uint64_t Written() const { return handedOver_ + bytes_.size(); }

  // The checksum of the bytes appended between these two calls.
  void BeginChecksum();
  std::uint32_t EndChecksum();

  // Where the encoder may let go of what it made (between blocks of zero
  // runs): a file's save takes the bytes when enough are ready. Whatever
  // kept offsets into Bytes() must take them from its new start.
  void BlockEnded();
  // `value` over the placeholder of `width` bytes at `offset` of the image.
  void Put(std::uint64_t offset, std::uint64_t value, std::size_t width);
  // For a file: hands over the rest. The first failure of the file's save
  // (then nothing more is written).
  SaveResult Finish();
  bool Ok() const { return result_.Ok(); }
  // For memory: the image.
  std::vector<std::uint8_t> Take() { return std::move(bytes_); }

 private:
  void HandOver();
  void Sum();

  FileSave* file_;
  std::vector<std::uint8_t> bytes_;
  std::uint64_t handedOver_ = 0;
  bool summing_ = false;
  std::size_t sumFrom_ = 0;  // in bytes_: where the checksum has got to
  Crc32Sum sum_;
  SaveResult result_;
};

}  // namespace plat::cad::detail
