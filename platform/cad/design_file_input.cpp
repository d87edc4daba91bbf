/*
 * Serves a design file's bytes at any offset, either as slices of an image in memory or through
 * pread into one reused buffer, and hands out a chunk's payload in pieces of at most
 * kFilePieceBytes while adding each piece to its CRC-32.
 */
#include "platform/cad/design_file_input.h"

#include <algorithm>
#include <cerrno>

#include <unistd.h>

#include "platform/win/whole_file.h"

namespace plat::cad::detail {

std::span<const std::uint8_t> ImageInput::Read(std::uint64_t offset, std::size_t count) {
  if (offset >= image_.size()) return {};
  return image_.subspan(std::size_t(offset), std::size_t(std::min<std::uint64_t>(count, image_.size() - offset)));
}

FileInput::FileInput(const RegularFile& file) : descriptor_(file.Descriptor()), size_(file.Size()) {}

std::span<const std::uint8_t> FileInput::Read(std::uint64_t offset, std::size_t count) {
  count = std::min(count, kFilePieceBytes);
  if (piece_.size() < count) piece_.resize(count);
  std::size_t got = 0;
  while (got < count) {
    const ssize_t n = pread(descriptor_, piece_.data() + got, count - got, off_t(offset + got));
    // An interrupted read is retried. An error marks the input failed, and both an error and end
    // of file end the loop, so the span comes back short.
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) failed_ = true;
    if (n <= 0) break;
    got += std::size_t(n);
  }
  return {piece_.data(), got};
}

std::span<const std::uint8_t> PayloadReader::Next(std::size_t most) {
  // Once the payload is fully read, want is 0, so no read is made and an empty piece comes back.
  const std::size_t want = std::size_t(std::min<std::uint64_t>({most, kFilePieceBytes, Left()}));
  const std::span<const std::uint8_t> piece = want ? input_.Read(offset_ + read_, want) : std::span<const std::uint8_t>();
  read_ += piece.size();
  sum_.Add(piece);
  return piece;
}

void PayloadReader::Restart() {
  read_ = 0;
  sum_ = Crc32Sum();
}

}  // namespace plat::cad::detail
