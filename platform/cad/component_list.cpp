#include "platform/cad/component_list.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <stdexcept>
#include <vector>

#include "platform/cad/design_file_io.h"
#include "platform/cad/element_descr.h"
#include "platform/core/zero_runs.h"

namespace plat::cad {
namespace {

// Chunks double from a small first one (a text node keeps a run or two) up to
// the largest, so nothing kept is copied as records are added.
constexpr std::uint32_t kFirstChunkBytes = 256;
constexpr std::uint32_t kMaxChunkBytes = std::uint32_t{64} << 10;
constexpr std::size_t kMaxRecordBytes = std::numeric_limits<std::uint16_t>::max();

// Records in zero runs, in order; none spans two chunks.
class RecordStore {
 public:
  bool empty() const { return records_.empty(); }
  std::size_t count() const { return records_.size(); }

  void Add(std::span<const std::uint8_t> packed, std::uint16_t raw) {
    MakeRoom(static_cast<std::uint32_t>(packed.size()));
    Chunk& chunk = chunks_.back();
    std::memcpy(chunk.bytes.get() + chunk.size, packed.data(), packed.size());
    chunk.size += static_cast<std::uint32_t>(packed.size());
    records_.push_back({raw, static_cast<std::uint16_t>(packed.size())});
  }

  // Hands out the records in order, one by one, to a walk that asks for them.
  class Cursor {
   public:
    explicit Cursor(const RecordStore& store) : store_(store) {}
    ComponentList::KeptRecord Next() {
      const Record record = store_.records_[index_++];
      const Chunk& chunk = store_.chunks_[chunk_];
      ComponentList::KeptRecord kept{{chunk.bytes.get() + offset_, record.packed}, record.raw};
      offset_ += record.packed;
      if (offset_ == chunk.size) {
        ++chunk_;
        offset_ = 0;
      }
      return kept;
    }

   private:
    const RecordStore& store_;
    std::size_t index_ = 0, chunk_ = 0, offset_ = 0;
  };

 private:
  struct Record {
    std::uint16_t raw;
    std::uint16_t packed;
  };
  struct Chunk {
    std::unique_ptr<std::uint8_t[]> bytes;
    std::uint32_t size = 0;
    std::uint32_t capacity = 0;
  };

  void MakeRoom(std::uint32_t bytes) {
    if (!chunks_.empty() && chunks_.back().capacity - chunks_.back().size >= bytes) return;
    const std::uint32_t room = chunks_.empty() ? kFirstChunkBytes : 2 * chunks_.back().capacity;
    Chunk& chunk = chunks_.emplace_back();
    chunk.capacity = std::max(std::min(room, kMaxChunkBytes), bytes);
    chunk.bytes = std::make_unique_for_overwrite<std::uint8_t[]>(chunk.capacity);
  }

  std::vector<Chunk> chunks_;
  std::vector<Record> records_;
};

// Adds the record of `el` (no components) to `store`; false when it is too
// large for a kept record.
bool Encode(const MSElement& el, RecordStore& store) {
  thread_local le::Writer raw;
  thread_local std::vector<std::uint8_t> room;
  raw.Clear();
  detail::WriteRecord(raw, el, 0);
  if (raw.size() > kMaxRecordBytes) return false;
  room.resize(zero_runs::PackToRoom(raw.size()));
  const std::size_t packed = zero_runs::PackTo(raw.View(), room.data());
  if (packed > kMaxRecordBytes) return false;
  store.Add({room.data(), packed}, static_cast<std::uint16_t>(raw.size()));
  return true;
}

// Kept records were written by Encode from elements that read back, so one
// that does not is a fault of this code, not of any input.
void DecodeInto(const ComponentList::KeptRecord& kept, MSElement& el) {
  const auto bytes = zero_runs::Unpack(kept.packed, kept.raw);
  le::Reader in(bytes ? std::span<const std::uint8_t>(*bytes) : std::span<const std::uint8_t>());
  if (!detail::ReadKeptRecord(in, el)) std::abort();
}

}  // namespace

struct ComponentList::Body {
  std::vector<std::unique_ptr<MSElementDescr>> items;  // null: the next kept record
  RecordStore kept;
  std::size_t keptWithoutId = 0;
  MSElementDescr* owner = nullptr;  // the parent of what the kept records decode to
};

ComponentList::ComponentList() = default;
ComponentList::~ComponentList() = default;

ComponentList::Body& ComponentList::Items() {
  if (!body_) body_ = std::make_unique<Body>();
  return *body_;
}

void ComponentList::Decode() const {
  if (!body_ || body_->kept.empty()) return;
  Body& body = *body_;
  RecordStore::Cursor cursor(body.kept);
  for (auto& item : body.items) {
    if (item) continue;
    item = std::make_unique<MSElementDescr>();
    DecodeInto(cursor.Next(), item->el);
    item->parent = body.owner;
  }
  body.kept = RecordStore();
  body.keptWithoutId = 0;
}

std::size_t ComponentList::size() const { return body_ ? body_->items.size() : 0; }

ComponentList::value_type* ComponentList::data() {
  Decode();
  return body_ ? body_->items.data() : nullptr;
}

const ComponentList::value_type* ComponentList::data() const {
  Decode();
  return body_ ? body_->items.data() : nullptr;
}

ComponentList::value_type& ComponentList::at(std::size_t i) {
  if (i >= size()) throw std::out_of_range("ComponentList::at");
  return data()[i];
}

const ComponentList::value_type& ComponentList::at(std::size_t i) const {
  if (i >= size()) throw std::out_of_range("ComponentList::at");
  return data()[i];
}

void ComponentList::push_back(value_type item) { Items().items.push_back(std::move(item)); }

ComponentList::value_type& ComponentList::emplace_back(MSElementDescr* item) {
  return Items().items.emplace_back(item);
}

void ComponentList::pop_back() {
  Decode();
  body_->items.pop_back();
  if (body_->items.empty()) body_.reset();
}

void ComponentList::reserve(std::size_t count) {
  if (count) Items().items.reserve(count);
}

ComponentList::value_type* ComponentList::erase(const value_type* at) {
  const std::ptrdiff_t index = at - data();
  body_->items.erase(body_->items.begin() + index);
  if (body_->items.empty()) body_.reset();
  return data() + index;
}

void ComponentList::clear() { body_.reset(); }

bool ComponentList::AppendKept(MSElementDescr& owner, const MSElement& element) {
  if (!detail::Keepable(element)) return false;
  Body& body = Items();
  if (!Encode(element, body.kept)) {
    if (body.items.empty()) body_.reset();
    return false;
  }
  body.owner = &owner;
  body.items.push_back(nullptr);
  if (element.elementId == 0) ++body.keptWithoutId;
  return true;
}

std::size_t ComponentList::KeptCount() const { return body_ ? body_->kept.count() : 0; }

bool ComponentList::KeptHaveIds() const { return !body_ || body_->keptWithoutId == 0; }

void ComponentList::ForEach(const std::function<void(const MSElementDescr&)>& node,
                            const std::function<void(const KeptRecord&)>& kept) const {
  if (!body_) return;
  RecordStore::Cursor cursor(body_->kept);
  for (const auto& item : body_->items) {
    if (item) node(*item);
    else kept(cursor.Next());
  }
}

void ComponentList::ForEachElement(const std::function<void(const MSElementDescr&)>& node,
                                   const std::function<void(const MSElement&)>& element) const {
  ForEach(node, [&](const KeptRecord& kept) {
    MSElement decoded;  // fresh: a record fills in what it holds
    DecodeInto(kept, decoded);
    element(decoded);
  });
}

void ComponentList::ForEachElement(const std::function<void(MSElementDescr&)>& node,
                                   const std::function<void(MSElement&)>& element) {
  if (!body_) return;
  Body& body = *body_;
  RecordStore::Cursor cursor(body.kept);
  RecordStore rewritten;
  std::size_t withoutId = 0;
  for (auto& item : body.items) {
    if (item) {
      node(*item);
      continue;
    }
    MSElement decoded;
    DecodeInto(cursor.Next(), decoded);
    element(decoded);
    if (detail::Keepable(decoded) && Encode(decoded, rewritten)) {
      withoutId += decoded.elementId == 0;
      continue;
    }
    item = std::make_unique<MSElementDescr>();  // grown too large to keep: a node
    item->el = decoded;
    item->parent = body.owner;
  }
  body.kept = std::move(rewritten);
  body.keptWithoutId = withoutId;
}

void ComponentList::CopyFrom(
    const ComponentList& from, MSElementDescr& owner,
    const std::function<std::unique_ptr<MSElementDescr>(const MSElementDescr&)>& clone) {
  if (!from.body_) return;
  Body& body = Items();
  body.items.reserve(from.body_->items.size());
  body.owner = &owner;
  body.keptWithoutId = from.body_->keptWithoutId;
  from.ForEach(
      [&](const MSElementDescr& item) {
        auto copy = clone(item);
        copy->parent = &owner;
        body.items.push_back(std::move(copy));
      },
      [&](const KeptRecord& kept) {
        body.kept.Add(kept.packed, kept.raw);
        body.items.push_back(nullptr);
      });
}

}  // namespace plat::cad
