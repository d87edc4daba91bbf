#include "platform/cad/field_stream.h"

#include <algorithm>
#include <cstring>

namespace plat::cad::detail {
namespace {

// What the window holds at least once it is filled: many units, so that it
// is refilled (and what is left of it moved) once for many of them.
constexpr std::size_t kWindowBytes = std::size_t{64} << 10;

}  // namespace

FieldStream::FieldStream(PayloadReader& payload, std::uint64_t size, bool packed, std::size_t maxUnit)
    : payload_(payload), packed_(packed), size_(size), maxUnit_(maxUnit) {}

std::span<const std::uint8_t> FieldStream::Next(const std::function<bool(le::Reader&)>& parse) {
  for (;;) {
    const std::span<const std::uint8_t> ahead(window_.data() + pos_, end_ - pos_);
    le::Reader in(ahead);
    if (!failed_ && parse(in)) {
      const std::span<const std::uint8_t> unit = ahead.first(ahead.size() - in.Remaining());
      pos_ += unit.size();
      read_ += unit.size();
      return unit;
    }
    // A unit the window cuts off is tried again in one twice as wide.
    if (failed_ || unpacked_ == size_ || ahead.size() >= maxUnit_) break;
    Fill(std::min(maxUnit_, std::max(kWindowBytes, 2 * ahead.size())));
  }
  failed_ = true;
  return {};
}

void FieldStream::Fill(std::size_t want) {
  const std::size_t ahead = end_ - pos_;
  // An empty window has no storage yet, and the string functions take none.
  if (ahead > 0) std::memmove(window_.data(), window_.data() + pos_, ahead);
  pos_ = 0;
  end_ = ahead;
  if (window_.size() < want) window_.resize(want);
  const std::size_t room = std::size_t(std::min<std::uint64_t>(window_.size() - end_, size_ - unpacked_));
  const std::size_t got = Take(window_.data() + end_, room);
  end_ += got;
  unpacked_ += got;
  if (got < room) failed_ = true;  // the form ends early or is damaged
}

std::size_t FieldStream::Take(std::uint8_t* out, std::size_t room) {
  std::size_t got = 0;
  while (got < room) {
    if (!packed_) {
      const std::span<const std::uint8_t> piece = payload_.Next(room - got);
      if (piece.empty()) break;
      std::memcpy(out + got, piece.data(), piece.size());
      got += piece.size();
      continue;
    }
    got += unpacker_.Take(out + got, room - got);
    if (!unpacker_.Hungry()) break;
    // Only the end of the payload, or a read that failed, gives no bytes.
    const std::span<const std::uint8_t> piece = payload_.Next(kFilePieceBytes);
    unpacker_.Feed(piece, piece.empty() || payload_.Left() == 0);
  }
  return got;
}

}  // namespace plat::cad::detail
