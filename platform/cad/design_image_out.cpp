#include "platform/cad/design_image_out.h"

#include <algorithm>

#include "platform/core/byte_order.h"

namespace plat::cad::detail {
namespace {

// A file takes the bytes once this many are ready: few enough calls, and
// little held (a block of zero runs more at most, plus the packer's room).
constexpr std::size_t kHandOverBytes = std::size_t{1} << 20;
constexpr std::size_t kHandOverRoom = 2 * kHandOverBytes;

}  // namespace

void ImageOut::Reserve(std::size_t size) {
  bytes_.reserve(file_ ? std::min(size, kHandOverRoom) : size);
}

void ImageOut::Append(std::span<const std::uint8_t> data) {
  bytes_.insert(bytes_.end(), data.begin(), data.end());
  BlockEnded();
}

void ImageOut::BeginChecksum() {
  summing_ = true;
  sumFrom_ = bytes_.size();
  sum_ = {};
}

std::uint32_t ImageOut::EndChecksum() {
  Sum();
  summing_ = false;
  return sum_.Value();
}

void ImageOut::Sum() {
  if (!summing_) return;
  sum_.Add(std::span(bytes_).subspan(sumFrom_));
  sumFrom_ = bytes_.size();
}

void ImageOut::BlockEnded() {
  if (file_ && bytes_.size() >= kHandOverBytes) HandOver();
}

void ImageOut::HandOver() {
  Sum();
  if (result_.Ok()) result_ = file_->Write(bytes_.data(), bytes_.size());
  handedOver_ += bytes_.size();
  bytes_.clear();
  sumFrom_ = 0;
}

void ImageOut::Put(std::uint64_t offset, std::uint64_t value, std::size_t width) {
  if (offset >= handedOver_) {
    le::PutUInt(bytes_, std::size_t(offset - handedOver_), value, width);
    return;
  }
  std::uint8_t field[sizeof value];
  le::PutUInt(field, 0, value, width);
  if (result_.Ok()) result_ = file_->WriteAt(offset, field, width);
}

SaveResult ImageOut::Finish() {
  if (file_) HandOver();
  return result_;
}

}  // namespace plat::cad::detail
