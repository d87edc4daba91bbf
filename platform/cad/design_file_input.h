#pragma once
// Where the open reads a design file from: its file, a piece at a time, or an
// image in memory (tests, fuzz targets). A chunk's payload is read in pieces
// with its checksum summed as it goes, so the open holds one piece of the
// file at a time, never the whole.
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "platform/cad/design_file_io.h"

namespace plat {
class RegularFile;
}

namespace plat::cad::detail {

// The most a piece read from a file takes.
inline constexpr std::size_t kFilePieceBytes = std::size_t{256} << 10;

class DesignFileInput {
 public:
  virtual ~DesignFileInput() = default;
  virtual std::uint64_t Size() const = 0;
  // The `count` bytes at `offset` (at most kFilePieceBytes), fewer only at the
  // end of the input or where a read failed (Failed); valid until the next call.
  virtual std::span<const std::uint8_t> Read(std::uint64_t offset, std::size_t count) = 0;
  bool Failed() const { return failed_; }

 protected:
  bool failed_ = false;
};

class ImageInput final : public DesignFileInput {
 public:
  explicit ImageInput(std::span<const std::uint8_t> image) : image_(image) {}
  std::uint64_t Size() const override { return image_.size(); }
  std::span<const std::uint8_t> Read(std::uint64_t offset, std::size_t count) override;

 private:
  std::span<const std::uint8_t> image_;
};

// A file opened as a regular file; its size is the one it had then, and a
// file grown since shows as bytes past it.
class FileInput final : public DesignFileInput {
 public:
  explicit FileInput(const RegularFile& file);
  std::uint64_t Size() const override { return size_; }
  std::span<const std::uint8_t> Read(std::uint64_t offset, std::size_t count) override;

 private:
  int descriptor_;
  std::uint64_t size_;
  std::vector<std::uint8_t> piece_;
};

// One chunk's payload, `length` bytes at `offset` of the input.
class PayloadReader {
 public:
  PayloadReader(DesignFileInput& input, std::uint64_t offset, std::uint64_t length)
      : input_(input), offset_(offset), length_(length) {}
  // The next at most `most` bytes (up to kFilePieceBytes); empty at the end
  // or where the input failed.
  std::span<const std::uint8_t> Next(std::size_t most);
  std::uint64_t Length() const { return length_; }
  std::uint64_t Left() const { return length_ - read_; }
  // Whether every byte was read and they sum to `crc`.
  bool Sound(std::uint32_t crc) const { return read_ == length_ && sum_.Value() == crc; }
  // Reads from the first byte again.
  void Restart();

 private:
  DesignFileInput& input_;
  std::uint64_t offset_;
  std::uint64_t length_;
  std::uint64_t read_ = 0;
  Crc32Sum sum_;
};

}  // namespace plat::cad::detail
