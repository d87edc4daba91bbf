#include "platform/cad/design_file_read.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>
#include <set>
#include <vector>

#include "platform/cad/design_file_io.h"
#include "platform/cad/design_file_limits.h"
#include "platform/cad/field_stream.h"
#include "platform/core/textconv.h"

namespace plat::cad::detail {
namespace {

// Model chunks in zero runs since version 2.
constexpr std::uint32_t kPackedModelVersion = 2;
constexpr std::size_t kMinLevelSize = 16;
constexpr std::size_t kLabelUnits = 32;
// A file position and a deleted flag before an element's record.
constexpr std::size_t kEntryHeadBytes = sizeof(std::uint32_t) + sizeof(std::uint8_t);
constexpr std::size_t kMinEntrySize = kEntryHeadBytes + kMinRecordBytes;

bool ReadUnit(le::Reader& in, UnitDefinition& unit) {
  unit.base = in.I32();
  unit.system = in.I32();
  unit.numerator = in.F64();
  unit.denominator = in.F64();
  const std::u16string label = in.Text16();
  if (!in.Ok() || label.size() >= kLabelUnits || label.find(u'\0') != std::u16string::npos)
    return false;
  std::fill(std::begin(unit.label), std::end(unit.label), 0);
  std::copy(label.begin(), label.end(), unit.label);
  return unit.numerator > 0 && unit.denominator > 0 && std::isfinite(unit.numerator / unit.denominator);
}

bool ReadSettings(le::Reader& in, DgnModelRefStruct& model) {
  model.nextFilePos = in.U32();
  model.nextElementId = in.U64();
  if (!ReadUnit(in, model.master) || !ReadUnit(in, model.sub)) return false;
  model.uorPerMaster = in.F64();
  model.active.level = in.U32();
  model.active.color = in.U32();
  model.active.weight = in.U32();
  model.active.style = in.I32();
  model.active.font = in.U32();
  for (RGBColorDef& c : model.colors) {
    c.red = in.U8();
    c.green = in.U8();
    c.blue = in.U8();
  }
  return in.Ok() && model.uorPerMaster > 0 && std::isfinite(model.uorPerMaster) &&
         model.master.base == model.sub.base;
}

// A count of items of at least `minSize` bytes each that the rest of the
// fields can hold.
bool ReadCount(FieldStream& in, std::size_t minSize, std::uint32_t& count) {
  in.Next([&](le::Reader& r) {
    count = r.U32();
    return r.Ok();
  });
  return !in.Failed() && count <= in.Left() / minSize;
}

bool ReadLevels(FieldStream& in, std::vector<Level>& levels) {
  std::uint32_t n = 0;
  if (!ReadCount(in, kMinLevelSize, n)) return false;
  std::set<std::string> names;
  for (std::uint32_t i = 0; i < n; ++i) {
    Level level;
    const std::size_t unit = in.Next([&](le::Reader& r) {
      level.id = r.U32();
      level.name = r.Text16();
      level.color = r.U32();
      level.weight = r.U32();
      level.style = r.I32();
      return r.Ok();
    }).size();
    const bool ascending = levels.empty() || levels.back().id < level.id;
    if (in.Failed() || unit > ActiveDesignFileLimits().recordBytes || !ascending || level.name.empty() || level.id == LEVEL_NULL_ID ||
        !names.insert(ToLowerAscii(Utf16ToUtf8(level.name))).second)
      return false;
    levels.push_back(std::move(level));
  }
  return true;
}

// The element IDs read so far, each below the model's next one and none
// twice: a bit each while the IDs below the next one take no more bits than
// the file has bytes (an ID is given once, so a model's next ID is about the
// count of elements it ever had), else a list checked once all are read.
class IdSet {
 public:
  IdSet(std::uint64_t next, std::uint64_t fileBytes) : next_(next) {
    if (next / 8 <= fileBytes) bits_.resize(std::size_t(next / 64 + 1));
  }
  bool Add(std::uint64_t id) {
    if (id >= next_) return false;
    if (bits_.empty()) {
      ids_.push_back(id);
      return true;
    }
    std::uint64_t& word = bits_[std::size_t(id / 64)];
    const std::uint64_t bit = std::uint64_t{1} << (id % 64);
    if (word & bit) return false;
    word |= bit;
    return true;
  }
  bool Distinct() {
    std::sort(ids_.begin(), ids_.end());
    return std::adjacent_find(ids_.begin(), ids_.end()) == ids_.end();
  }

 private:
  std::uint64_t next_;
  std::vector<std::uint64_t> bits_;
  std::vector<std::uint64_t> ids_;
};

// One record: its element and count of components (which follow it).
struct FileRecord {
  MSElement el;
  std::uint32_t components = 0;
};

// Reads one record; false when it is damaged, its ID is not a new one below
// the model's next, or the fields cannot hold its components.
bool ReadRecordUnit(FieldStream& in, IdSet& ids, FileRecord& record, std::span<const std::uint8_t>& raw) {
  raw = in.Next([&](le::Reader& r) {
    record.el = MSElement{};
    return ReadRecord(r, record.el, record.components);
  });
  return !in.Failed() && raw.size() <= ActiveDesignFileLimits().recordBytes && ids.Add(record.el.elementId) &&
         record.components <= in.Left() / kMinRecordBytes;
}

// What becomes of an element's components as they are read: each record is
// handed over with its nesting below the element (1 for its own components).
using TakeComponent = std::function<void(std::span<const std::uint8_t> raw, FileRecord& record, int depth)>;

// Reads the `count` components of an element, depth first as the file holds
// them.
bool ReadComponents(FieldStream& in, IdSet& ids, std::uint32_t count, const TakeComponent& take) {
  std::vector<std::uint32_t> left{count};  // components still to read at each depth
  FileRecord record;
  while (!left.empty()) {
    if (left.back() == 0) {
      left.pop_back();
      continue;
    }
    --left.back();
    const int depth = int(left.size());
    std::span<const std::uint8_t> raw;
    if (depth > kMaxComponentDepth || !ReadRecordUnit(in, ids, record, raw)) return false;
    take(raw, record, depth);
    left.push_back(record.components);
  }
  return true;
}

// Components as descriptors, for an element whose records cannot be kept
// packed (one is too large).
TakeComponent IntoTree(MSElementDescr& root) {
  auto parents = std::make_shared<std::vector<MSElementDescr*>>(1, &root);
  return [parents](std::span<const std::uint8_t>, FileRecord& record, int depth) {
    parents->resize(std::size_t(depth));
    MSElementDescr* parent = parents->back();
    auto node = std::make_unique<MSElementDescr>();
    node->el = std::move(record.el);
    node->parent = parent;
    parents->push_back(node.get());
    parent->components.push_back(std::move(node));
  };
}

struct ModelReader {
  FieldStream& in;
  DgnModelRefStruct& model;
  IdSet ids;
  // Indices of the elements to read as descriptors; those found not to fit
  // packed are added.
  std::set<std::uint32_t>& asTrees;
  UInt32 last = 0;

  bool ReadEntry(std::uint32_t index);
};

bool ModelReader::ReadEntry(std::uint32_t index) {
  auto ref = std::make_unique<ElementRefStruct>();
  auto head = std::make_unique<MSElementDescr>();
  FileRecord root;
  const std::size_t unit = in.Next([&](le::Reader& r) {
    ref->filePos = r.U32();
    ref->deleted = r.U8() != 0;
    root.el = MSElement{};
    return ReadRecord(r, root.el, root.components);
  }).size();
  if (in.Failed() || unit - kEntryHeadBytes > ActiveDesignFileLimits().recordBytes || ref->filePos <= last || ref->filePos >= model.nextFilePos || !ids.Add(root.el.elementId) ||
      root.components > in.Left() / kMinRecordBytes)
    return false;
  head->el = std::move(root.el);
  head->filePos = ref->filePos;
  const bool tree = asTrees.count(index) != 0;
  std::shared_ptr<PackedComponents> packed = tree ? nullptr : PackedComponents::ForRecords(root.components);
  bool fits = true;
  const TakeComponent take = tree ? IntoTree(*head) : TakeComponent([&](std::span<const std::uint8_t> raw, FileRecord&, int) {
    fits = fits && packed->AppendRecord(raw);
  });
  if (root.components && !ReadComponents(in, ids, root.components, take)) return false;
  if (!fits) asTrees.insert(index);
  if (packed && root.components) packed->Seal();
  ref->model = &model;
  ref->stored = packed && root.components ? StoredTree::FromPacked(std::move(head), std::move(packed))
                                          : StoredTree(std::move(head));
  last = ref->filePos;
  model.elements.emplace(ref->filePos, std::move(ref));
  return true;
}

// The model the fields hold; `asTrees` as ModelReader's.
std::unique_ptr<DgnModelRefStruct> DecodeFields(FieldStream& in, std::uint64_t fileBytes,
                                                std::set<std::uint32_t>& asTrees) {
  auto model = NewModel();
  model->levels.clear();
  in.Next([&](le::Reader& r) { return ReadSettings(r, *model); });
  if (in.Failed() || !ReadLevels(in, model->levels) || !ReadLevels(in, model->library->levels)) return nullptr;
  std::uint32_t n = 0;
  if (!ReadCount(in, kMinEntrySize, n)) return nullptr;
  ModelReader reader{in, *model, IdSet(model->nextElementId, fileBytes), asTrees};
  for (std::uint32_t i = 0; i < n; ++i)
    if (!reader.ReadEntry(i)) return nullptr;
  if (!in.AtEnd() || !reader.ids.Distinct() || !FindLevelById(*model, model->active.level)) return nullptr;
  return model;
}

}  // namespace

std::unique_ptr<DgnModelRefStruct> DecodeModel(PayloadReader& payload, std::uint32_t version) {
  const DesignFileLimits& limits = ActiveDesignFileLimits();
  const bool packed = version >= kPackedModelVersion;
  // The fields' size: the count before their zero runs, or the payload's.
  const auto start = [&]() -> std::optional<std::uint64_t> {
    payload.Restart();
    if (!packed) return payload.Length();
    le::Reader in(payload.Next(sizeof(std::uint64_t)));
    const std::uint64_t size = in.U64();
    return in.Ok() ? std::optional(size) : std::nullopt;
  };
  const std::optional<std::uint64_t> size = start();
  if (!size || *size > limits.fieldBytes) return nullptr;
  // An element with a component too large to keep packed is read again as
  // descriptors (never for what the system writes: its tables' records are
  // small).
  std::set<std::uint32_t> asTrees;
  for (;;) {
    const std::size_t before = asTrees.size();
    FieldStream in(payload, *size, packed, std::size_t(limits.recordBytes) + kEntryHeadBytes);
    auto model = DecodeFields(in, payload.Left(), asTrees);
    if (!model || asTrees.size() == before) return model;
    start();
  }
}

}  // namespace plat::cad::detail
