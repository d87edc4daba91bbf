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

// Without decoding the components kept compact.
std::size_t ElementCount(const MSElementDescr& tree) {
  std::size_t count = 1 + tree.components.KeptCount();
  tree.components.ForEach([&](const MSElementDescr& component) { count += ElementCount(component); },
                          [](const ComponentList::KeptRecord&) {});
  return count;
}

bool ComponentsReadBack(const MSElementDescr& root) {
  bool all = root.components.KeptHaveIds();
  root.components.ForEach([&](const MSElementDescr& component) { all = all && ReadsBack(component, 1); },
                          [](const ComponentList::KeptRecord&) {});
  return all;
}

}  // namespace

struct PackedComponents::Cursor {
  std::size_t chunk = 0;
  std::size_t offset = 0;
  std::size_t record = 0;
};

std::shared_ptr<const PackedComponents> PackedComponents::Pack(const MSElementDescr& root) {
  if (root.components.empty() || !ComponentsReadBack(root)) return nullptr;
  auto packed = std::make_shared<PackedComponents>();
  packed->records_.reserve(ElementCount(root) - 1);
  packed->count_ = static_cast<std::uint32_t>(root.components.size());
  le::Writer raw;  // one record as it is
  if (!packed->AppendComponents(root, raw)) return nullptr;
  Chunk& last = packed->chunks_.back();
  auto fitted = std::make_unique_for_overwrite<std::uint8_t[]>(last.size);
  std::copy_n(last.bytes.get(), last.size, fitted.get());
  last.bytes = std::move(fitted);
  last.capacity = last.size;
  return packed;
}

void PackedComponents::MakeRoom(std::size_t bytes) {
  if (!chunks_.empty() && chunks_.back().capacity - chunks_.back().size >= bytes) return;
  const std::size_t room = chunks_.empty() ? kFirstChunkBytes : 2 * chunks_.back().capacity;
  Chunk& chunk = chunks_.emplace_back();
  chunk.capacity = std::max(std::min(room, kChunkBytes), bytes);
  chunk.bytes = std::make_unique_for_overwrite<std::uint8_t[]>(chunk.capacity);
}

bool PackedComponents::AppendComponents(const MSElementDescr& header, le::Writer& raw) {
  bool ok = true;
  header.components.ForEach(
      [&](const MSElementDescr& component) { ok = ok && Append(component, raw); },
      [&](const ComponentList::KeptRecord& kept) { AppendKept(kept.packed, kept.raw); });
  return ok;
}

// A kept record is the zero-run form of the record Append writes for a
// component without components.
void PackedComponents::AppendKept(std::span<const std::uint8_t> packed, std::uint16_t raw) {
  MakeRoom(packed.size());
  Chunk& chunk = chunks_.back();
  std::copy(packed.begin(), packed.end(), chunk.bytes.get() + chunk.size);
  chunk.size += packed.size();
  records_.push_back({raw, static_cast<std::uint16_t>(packed.size())});
  rawSize_ += raw;
  packedSize_ += packed.size();
}

bool PackedComponents::Append(const MSElementDescr& component, le::Writer& raw) {
  raw.Clear();
  WriteRecord(raw, component.el, static_cast<std::uint32_t>(component.components.size()));
  MakeRoom(zero_runs::PackToRoom(raw.size()));
  Chunk& chunk = chunks_.back();
  const std::size_t packed = zero_runs::PackTo(raw.View(), chunk.bytes.get() + chunk.size);
  if (raw.size() > kMaxRecordBytes || packed > kMaxRecordBytes) return false;
  chunk.size += packed;
  records_.push_back({static_cast<std::uint16_t>(raw.size()), static_cast<std::uint16_t>(packed)});
  rawSize_ += raw.size();
  packedSize_ += packed;
  return AppendComponents(component, raw);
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
  const Record record = records_.at(at.record++);
  const Chunk& chunk = chunks_[at.chunk];
  const auto bytes = zero_runs::Unpack({chunk.bytes.get() + at.offset, record.packed}, record.raw);
  at.offset += record.packed;
  if (at.offset == chunk.size) {
    ++at.chunk;
    at.offset = 0;
  }
  auto node = std::make_unique<MSElementDescr>();
  node->parent = parent;
  std::uint32_t components = 0;
  le::Reader in(bytes ? std::span<const std::uint8_t>(*bytes) : std::span<const std::uint8_t>());
  if (!ReadRecord(in, node->el, components) || !in.AtEnd()) std::abort();
  node->components.reserve(components);
  for (std::uint32_t i = 0; i < components; ++i) node->components.push_back(ReadNext(at, node.get()));
  return node;
}

void PackedComponents::ForEachPiece(
    std::size_t& fill, std::size_t blockBytes,
    const std::function<void(std::span<const std::uint8_t>, bool blockEnds)>& take) const {
  std::size_t chunk = 0, offset = 0, pieceStart = 0;
  for (const Record& record : records_) {
    const Chunk& bytes = chunks_[chunk];
    offset += record.packed;
    fill += record.raw;
    const bool blockEnds = fill >= blockBytes;
    if (blockEnds) fill = 0;
    if (!blockEnds && offset < bytes.size) continue;
    take({bytes.bytes.get() + pieceStart, offset - pieceStart}, blockEnds);
    if (offset == bytes.size) {
      ++chunk;
      offset = 0;
    }
    pieceStart = offset;
  }
}

}  // namespace plat::cad::detail
