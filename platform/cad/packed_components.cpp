#include "platform/cad/packed_components.h"

#include <algorithm>
#include <cstdlib>
#include <limits>

#include "platform/cad/design_file_io.h"
#include "platform/cad/design_model.h"
#include "platform/core/zero_runs.h"

namespace plat::cad::detail {
namespace {

// Each chunk twice the one before, from the first (small, for the many trees
// of a few components) up to the largest: nothing packed is copied as records
// are added, and the last chunk is cut to its records at the end.
constexpr std::size_t kFirstChunkBytes = std::size_t{4} << 10;
constexpr std::size_t kChunkBytes = std::size_t{256} << 10;
constexpr std::size_t kMaxRecordBytes = std::numeric_limits<std::uint16_t>::max();
// A descriptor's chunks this large are shared; smaller ones are copied.
constexpr std::uint32_t kShareChunkBytes = std::uint32_t{4} << 10;

bool ComponentsReadBack(const MSElementDescr& root) {
  bool all = root.components.KeptHaveIds();
  root.components.ForEachNode([&](const MSElementDescr& component) { all = all && ReadsBack(component, 1); });
  return all;
}

}  // namespace

struct PackedComponents::Cursor {
  std::size_t piece = 0;
  std::uint32_t offset = 0;  // in the piece
};

std::shared_ptr<const PackedComponents> PackedComponents::Pack(const MSElementDescr& root) {
  if (root.components.empty() || !ComponentsReadBack(root)) return nullptr;
  auto packed = std::make_shared<PackedComponents>();
  packed->count_ = static_cast<std::uint32_t>(root.components.size());
  le::Writer raw;  // one record as it is
  if (!packed->AppendComponents(root, raw)) return nullptr;
  // The pieces are not cut to their count: a large table's add is the
  // import's peak, and the copy would raise it by more than it saves.
  packed->FitLastChunk();
  return packed;
}

void PackedComponents::FitLastChunk() {
  if (!own_ || own_->size == own_->capacity) return;
  auto fitted = std::make_unique_for_overwrite<std::uint8_t[]>(own_->size);
  std::copy_n(own_->bytes.get(), own_->size, fitted.get());
  own_->bytes = std::move(fitted);
  own_->capacity = own_->size;
}

RecordChunk& PackedComponents::Room(std::size_t bytes) {
  if (own_ && own_->capacity - own_->size >= bytes) return *own_;
  const std::size_t room = own_ ? 2 * std::size_t{own_->capacity} : kFirstChunkBytes;
  own_ = std::make_shared<RecordChunk>();
  own_->capacity = static_cast<std::uint32_t>(std::max(std::min(room, kChunkBytes), bytes));
  own_->bytes = std::make_unique_for_overwrite<std::uint8_t[]>(own_->capacity);
  return *own_;
}

bool PackedComponents::AppendComponents(const MSElementDescr& header, le::Writer& raw) {
  bool ok = true;
  header.components.ForEach(
      [&](const MSElementDescr& component) { ok = ok && Append(component, raw); },
      [&](const ComponentList::KeptRecord& kept) { AppendKept(kept); });
  return ok;
}

// A kept record is the zero-run form of the record Append writes for a
// component without components: it is taken as it is, its chunk shared
// unless the chunk is small (a text node's few texts), where a copy of the
// record takes less than the chunk's unused room. Records next to each other
// in one chunk make one piece.
void PackedComponents::AppendKept(const ComponentList::KeptRecord& kept) {
  const auto packed = static_cast<std::uint32_t>(kept.packed.size());
  if (kept.chunk->get()->capacity >= kShareChunkBytes) return AddRecord(*kept.chunk, kept.offset, kept.raw, packed);
  RecordChunk& chunk = Room(packed);
  std::copy(kept.packed.begin(), kept.packed.end(), chunk.bytes.get() + chunk.size);
  const std::uint32_t offset = chunk.size;
  chunk.size += packed;
  AddRecord(own_, offset, kept.raw, packed);
}

void PackedComponents::AddRecord(const SharedChunk& chunk, std::uint32_t offset, std::uint32_t raw,
                                 std::uint32_t packed) {
  Piece* last = pieces_.empty() ? nullptr : &pieces_.back();
  if (last && last->chunk == chunk && last->offset + last->bytes == offset) {
    last->bytes += packed;
  } else {
    pieces_.push_back({chunk, offset, packed});
  }
  rawSize_ += raw;
  packedSize_ += packed;
  largest_ = std::max<std::size_t>(largest_, raw);
}

bool PackedComponents::Append(const MSElementDescr& component, le::Writer& raw) {
  raw.Clear();
  WriteRecord(raw, component.el, static_cast<std::uint32_t>(component.components.size()));
  return AppendRecord(raw.View()) && AppendComponents(component, raw);
}

std::shared_ptr<PackedComponents> PackedComponents::ForRecords(std::uint32_t count) {
  auto packed = std::make_shared<PackedComponents>();
  packed->count_ = count;
  return packed;
}

bool PackedComponents::AppendRecord(std::span<const std::uint8_t> record) {
  if (record.size() > kMaxRecordBytes) return false;
  RecordChunk& chunk = Room(zero_runs::PackToRoom(record.size()));
  const std::size_t packed = zero_runs::PackTo(record, chunk.bytes.get() + chunk.size);
  if (packed > kMaxRecordBytes) return false;
  const std::uint32_t offset = chunk.size;
  chunk.size += static_cast<std::uint32_t>(packed);
  AddRecord(own_, offset, static_cast<std::uint32_t>(record.size()), static_cast<std::uint32_t>(packed));
  return true;
}

void PackedComponents::DecodeInto(MSElementDescr& root) const {
  Cursor at;
  root.components.reserve(count_);
  for (std::uint32_t i = 0; i < count_; ++i) root.components.push_back(ReadNext(at, &root));
}

void PackedComponents::ForEachDecoded(const std::function<void(const MSElementDescr&)>& visit) const {
  Cursor at;
  for (std::uint32_t i = 0; i < count_; ++i) visit(*ReadNext(at, nullptr));
}

// The records were written from a tree that reads back (ReadsBack), so a
// record that does not is a fault of this code, not of any input.
std::unique_ptr<MSElementDescr> PackedComponents::ReadNext(Cursor& at, MSElementDescr* parent) const {
  thread_local std::vector<std::uint8_t> bytes;
  const Piece& piece = pieces_.at(at.piece);
  const std::uint8_t* const packed = piece.chunk->bytes.get() + piece.offset + at.offset;
  const RecordExtent record = PackedRecordExtent(packed, packed + (piece.bytes - at.offset));
  if (!zero_runs::UnpackInto({packed, record.packed}, record.raw, bytes)) std::abort();
  at.offset += record.packed;
  if (at.offset == piece.bytes) at = Cursor{at.piece + 1, 0};
  auto node = std::make_unique<MSElementDescr>();
  node->parent = parent;
  std::uint32_t components = 0;
  le::Reader in(std::span<const std::uint8_t>(bytes.data(), record.raw));
  if (!ReadRecord(in, node->el, components) || !in.AtEnd()) std::abort();
  node->components.reserve(components);
  for (std::uint32_t i = 0; i < components; ++i) node->components.push_back(ReadNext(at, node.get()));
  return node;
}

void PackedComponents::ForEachPiece(
    std::size_t& fill, std::size_t blockBytes,
    const std::function<void(std::span<const std::uint8_t>, bool blockEnds)>& take) const {
  for (const Piece& piece : pieces_) {
    const std::uint8_t* const bytes = piece.chunk->bytes.get() + piece.offset;
    const std::uint8_t* const end = bytes + piece.bytes;
    std::size_t offset = 0, start = 0;
    while (offset < piece.bytes) {
      const RecordExtent record = PackedRecordExtent(bytes + offset, end);
      offset += record.packed;
      fill += record.raw;
      const bool blockEnds = fill >= blockBytes;
      if (blockEnds) fill = 0;
      if (!blockEnds && offset < piece.bytes) continue;
      take({bytes + start, offset - start}, blockEnds);
      start = offset;
    }
  }
}

}  // namespace plat::cad::detail
