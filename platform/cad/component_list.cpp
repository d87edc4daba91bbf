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

using detail::RecordChunk;
using detail::SharedChunk;

// Chunks double from a small first one (a text node keeps a run or two) up to
// the largest, so nothing kept is copied as records are added. The largest is
// small: a table's chunks are taken while its cells' texts and rows are freed,
// and chunks fit the stretches those leave, where larger ones would take
// fresh memory past them. Not below the size the add shares rather than
// copies (packed_components.cpp).
constexpr std::uint32_t kFirstChunkBytes = 256;
constexpr std::uint32_t kMaxChunkBytes = std::uint32_t{4} << 10;
constexpr std::size_t kMaxRecordBytes = std::numeric_limits<std::uint16_t>::max();

// Records in zero runs, in order, in chunks that copies of the store share.
class RecordStore {
 public:
  bool empty() const { return count_ == 0; }
  std::size_t count() const { return count_; }

  void Add(std::span<const std::uint8_t> packed) {
    RecordChunk& chunk = Room(static_cast<std::uint32_t>(packed.size()));
    std::memcpy(chunk.bytes.get() + chunk.size, packed.data(), packed.size());
    chunk.size += static_cast<std::uint32_t>(packed.size());
    ++count_;
  }

  // Hands out the records in order, one by one, to a walk that asks for them.
  // A walk that empties the store lets go of each chunk once past it.
  class Cursor {
   public:
    explicit Cursor(const RecordStore& store) : chunks_(store.chunks_) {}
    explicit Cursor(RecordStore& store, bool release) : chunks_(store.chunks_), release_(release ? &store : nullptr) {}
    ComponentList::KeptRecord Next() {
      while (offset_ == chunks_[chunk_]->size) {
        if (release_) release_->chunks_[chunk_].reset();
        ++chunk_;
        offset_ = 0;
      }
      const SharedChunk& chunk = chunks_[chunk_];
      const std::uint8_t* const packed = chunk->bytes.get() + offset_;
      const detail::RecordExtent record = detail::PackedRecordExtent(packed, chunk->bytes.get() + chunk->size);
      ComponentList::KeptRecord kept{{packed, record.packed}, static_cast<std::uint16_t>(record.raw), &chunk, offset_};
      offset_ += record.packed;
      return kept;
    }

   private:
    const std::vector<SharedChunk>& chunks_;
    RecordStore* release_ = nullptr;
    std::size_t chunk_ = 0;
    std::uint32_t offset_ = 0;
  };

  // Lets the last chunk, while this store alone holds it, go of the room it
  // does not use: most lists are small and done with when this is called (a
  // record added later starts a new chunk).
  void Compact() {
    if (chunks_.empty() || chunks_.back().use_count() != 1) return;
    RecordChunk& last = *chunks_.back();
    if (last.size == last.capacity) return;
    auto bytes = std::make_unique_for_overwrite<std::uint8_t[]>(last.size);
    std::memcpy(bytes.get(), last.bytes.get(), last.size);
    last.bytes = std::move(bytes);
    last.capacity = last.size;
  }

 private:
  // The chunk to write a record of `bytes` to: the last one while this store
  // alone holds it and it has room, else a new one.
  RecordChunk& Room(std::uint32_t bytes) {
    if (!chunks_.empty() && chunks_.back().use_count() == 1) {
      RecordChunk& last = *chunks_.back();
      if (last.capacity - last.size >= bytes) return last;
    }
    const std::uint32_t room = chunks_.empty() ? kFirstChunkBytes : 2 * chunks_.back()->capacity;
    auto chunk = std::make_shared<RecordChunk>();
    chunk->capacity = std::max(std::min(room, kMaxChunkBytes), bytes);
    chunk->bytes = std::make_unique_for_overwrite<std::uint8_t[]>(chunk->capacity);
    return *chunks_.emplace_back(std::move(chunk));
  }

  std::vector<SharedChunk> chunks_;
  std::size_t count_ = 0;
};

// Packs a record as it is into `store`; false when it is too large to keep.
bool Repack(std::span<const std::uint8_t> record, RecordStore& store) {
  thread_local std::vector<std::uint8_t> room;
  if (room.size() < zero_runs::PackToRoom(record.size())) room.resize(zero_runs::PackToRoom(record.size()));
  const std::size_t packed = zero_runs::PackTo(record, room.data());
  if (packed > kMaxRecordBytes) return false;
  store.Add({room.data(), packed});
  return true;
}

// Adds the record of `el` (no components) to `store`; false when it is too
// large for a kept record.
bool Encode(const MSElement& el, RecordStore& store) {
  thread_local le::Writer raw;
  raw.Clear();
  detail::WriteRecord(raw, el, 0);
  return raw.size() <= kMaxRecordBytes && Repack(raw.View(), store);
}

// A kept record as it is, in a buffer the next call reuses. Kept records were
// written by Encode from elements that read back, so one that does not is a
// fault of this code, not of any input.
std::span<std::uint8_t> Unpacked(const ComponentList::KeptRecord& kept) {
  thread_local std::vector<std::uint8_t> bytes;
  if (!zero_runs::UnpackInto(kept.packed, kept.raw, bytes)) std::abort();
  return {bytes.data(), kept.raw};
}

void DecodeInto(const ComponentList::KeptRecord& kept, MSElement& el) {
  le::Reader in(Unpacked(kept));
  if (!detail::ReadKeptRecord(in, el)) std::abort();
}

// Visits `items` in order: `node` each node, `kept` once for each kept
// record of the runs the nulls stand for.
template <typename Items, typename Node, typename Kept>
void WalkItems(Items& items, const std::vector<std::uint32_t>& runs, Node&& node, Kept&& kept) {
  std::size_t run = 0;
  for (auto& item : items) {
    if (item) {
      node(item);
      continue;
    }
    for (std::uint32_t i = runs[run++]; i; --i) kept();
  }
}

// A transform of the kept records not yet made: it applies to the first
// `upTo` of them (those kept when it was asked for).
struct Waiting {
  Transform transform;
  std::size_t upTo;
};

}  // namespace

struct ComponentList::Body {
  // Nodes in order; a null stands for a run of kept records, as many as its
  // entry in `runs` says (a table keeps millions: no slot for each).
  std::vector<std::unique_ptr<MSElementDescr>> items;
  std::vector<std::uint32_t> runs;
  RecordStore kept;
  std::size_t keptWithoutId = 0;
  MSElementDescr* owner = nullptr;  // the parent of what the kept records decode to
  std::vector<Waiting> waiting;     // in the order they were asked for

  // The kept records and their waiting transforms, taken out for a walk that
  // refills the list; the list keeps none meanwhile.
  struct Taken {
    RecordStore records;
    std::vector<Waiting> waiting;
  };
  Taken TakeKept() {
    Taken taken{std::move(kept), std::move(waiting)};
    kept = RecordStore();
    waiting.clear();
    return taken;
  }

  std::size_t size() const { return items.size() - runs.size() + kept.count(); }
  // Marks the next component as a kept record.
  void AddKept() {
    if (!items.empty() && !items.back() && runs.back() < std::numeric_limits<std::uint32_t>::max()) {
      ++runs.back();
      return;
    }
    items.push_back(nullptr);
    runs.push_back(1);
  }
  // The items and their runs, taken out for a walk that refills them in
  // order.
  struct TakenItems {
    std::vector<std::unique_ptr<MSElementDescr>> items;
    std::vector<std::uint32_t> runs;
  };
  TakenItems TakeItems() {
    TakenItems taken{std::move(items), std::move(runs)};
    items.clear();
    runs.clear();
    return taken;
  }
};

namespace {

// The kept record at `index`, decoded, as the waiting transforms leave it.
void DecodeKept(const ComponentList::KeptRecord& kept, std::size_t index, const std::vector<Waiting>& waiting,
                MSElement& el) {
  DecodeInto(kept, el);
  for (const Waiting& w : waiting)
    if (index < w.upTo) mdlElement_transform(&el, &w.transform);
}

}  // namespace

ComponentList::ComponentList() = default;
ComponentList::~ComponentList() = default;

ComponentList::Body& ComponentList::Items() {
  if (!body_) body_ = std::make_unique<Body>();
  return *body_;
}

void ComponentList::Decode() const {
  if (!body_ || body_->kept.empty()) return;
  Body& body = *body_;
  const std::size_t count = body.size();
  Body::TakenItems items = body.TakeItems();
  body.items.reserve(count);
  Body::Taken taken = body.TakeKept();
  RecordStore::Cursor cursor(taken.records, true);
  std::size_t index = 0;
  WalkItems(
      items.items, items.runs, [&](value_type& item) { body.items.push_back(std::move(item)); },
      [&] {
        auto& item = body.items.emplace_back(std::make_unique<MSElementDescr>());
        DecodeKept(cursor.Next(), index++, taken.waiting, item->el);
        item->parent = body.owner;
      });
  body.keptWithoutId = 0;
}

void ComponentList::ApplyWaiting() const {
  if (body_ && !body_->waiting.empty()) Rewrite(*body_, [](MSElementDescr&) {}, [](MSElement&) {});
}

std::size_t ComponentList::size() const { return body_ ? body_->size() : 0; }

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
  body.AddKept();
  if (element.elementId == 0) ++body.keptWithoutId;
  return true;
}

std::size_t ComponentList::KeptCount() const { return body_ ? body_->kept.count() : 0; }

bool ComponentList::KeptHaveIds() const { return !body_ || body_->keptWithoutId == 0; }

void ComponentList::TransformKept(const Transform& transform) {
  if (body_ && !body_->kept.empty()) body_->waiting.push_back({transform, body_->kept.count()});
}

void ComponentList::ForEachNode(const std::function<void(MSElementDescr&)>& node) {
  if (!body_) return;
  for (auto& item : body_->items)
    if (item) node(*item);
}

void ComponentList::ForEachNode(const std::function<void(const MSElementDescr&)>& node) const {
  if (!body_) return;
  for (const auto& item : body_->items)
    if (item) node(*item);
}

void ComponentList::ForEach(const std::function<void(const MSElementDescr&)>& node,
                            const std::function<void(const KeptRecord&)>& kept) const {
  if (!body_) return;
  ApplyWaiting();
  RecordStore::Cursor cursor(body_->kept);
  WalkItems(
      body_->items, body_->runs, [&](const value_type& item) { node(*item); }, [&] { kept(cursor.Next()); });
}

void ComponentList::ForEachElement(const std::function<void(const MSElementDescr&)>& node,
                                   const std::function<void(const MSElement&)>& element) const {
  if (!body_) return;
  RecordStore::Cursor cursor(body_->kept);
  std::size_t index = 0;
  WalkItems(
      body_->items, body_->runs, [&](const value_type& item) { node(*item); },
      [&] {
        MSElement decoded;  // fresh: a record fills in what it holds
        DecodeKept(cursor.Next(), index++, body_->waiting, decoded);
        element(decoded);
      });
}

void ComponentList::ForEachElement(const std::function<void(MSElementDescr&)>& node,
                                   const std::function<void(MSElement&)>& element) {
  if (body_) Rewrite(*body_, node, element);
}

void ComponentList::Rewrite(Body& body, const std::function<void(MSElementDescr&)>& node,
                            const std::function<void(MSElement&)>& element) {
  Body::TakenItems items = body.TakeItems();
  body.items.reserve(items.items.size());
  Body::Taken taken = body.TakeKept();
  RecordStore::Cursor cursor(taken.records, true);
  RecordStore rewritten;
  std::size_t withoutId = 0, index = 0;
  const auto keep = [&](value_type& item) {
    node(*item);
    body.items.push_back(std::move(item));
  };
  WalkItems(items.items, items.runs, keep, [&] {
    MSElement decoded;
    DecodeKept(cursor.Next(), index++, taken.waiting, decoded);
    element(decoded);
    if (detail::Keepable(decoded) && Encode(decoded, rewritten)) {
      withoutId += decoded.elementId == 0;
      body.AddKept();
      return;
    }
    auto& item = body.items.emplace_back(std::make_unique<MSElementDescr>());  // grown too large to keep: a node
    item->el = decoded;
    item->parent = body.owner;
  });
  rewritten.Compact();
  body.kept = std::move(rewritten);
  body.keptWithoutId = withoutId;
}

void ComponentList::AssignIds(std::uint64_t& next, bool keepExisting,
                              const std::function<void(MSElementDescr&)>& node) {
  if (!body_) return;
  Body& body = *body_;
  Body::TakenItems items = body.TakeItems();
  body.items.reserve(items.items.size());
  Body::Taken taken = body.TakeKept();
  RecordStore::Cursor cursor(taken.records, true);
  MSElement scratch;
  std::size_t index = 0;
  const auto keep = [&](value_type& item) {
    node(*item);
    body.items.push_back(std::move(item));
  };
  WalkItems(items.items, items.runs, keep, [&] {
    const std::span<std::uint8_t> record = Unpacked(cursor.Next());
    for (const Waiting& w : taken.waiting)
      if (index < w.upTo) detail::TransformRecord(record, w.transform, scratch);
    ++index;
    if (!keepExisting || detail::RecordId(record) == 0) detail::SetRecordId(record, next++);
    if (Repack(record, body.kept)) return body.AddKept();
    auto& item = body.items.emplace_back(std::make_unique<MSElementDescr>());  // packs too large to keep: a node
    le::Reader in(record);
    if (!detail::ReadKeptRecord(in, item->el)) std::abort();
    item->parent = body.owner;
  });
  body.kept.Compact();
  body.keptWithoutId = 0;
}

void ComponentList::Compact() {
  if (body_) body_->kept.Compact();
}

void ComponentList::CopyFrom(
    const ComponentList& from, MSElementDescr& owner,
    const std::function<std::unique_ptr<MSElementDescr>(const MSElementDescr&)>& clone) {
  if (!from.body_) return;
  Body& body = Items();
  const Body& source = *from.body_;
  body.items.reserve(source.items.size());
  body.owner = &owner;
  body.runs = source.runs;
  body.kept = source.kept;
  body.keptWithoutId = source.keptWithoutId;
  body.waiting = source.waiting;
  for (const auto& item : source.items) {
    if (!item) {
      body.items.push_back(nullptr);
      continue;
    }
    auto copy = clone(*item);
    copy->parent = &owner;
    body.items.push_back(std::move(copy));
  }
}

}  // namespace plat::cad
