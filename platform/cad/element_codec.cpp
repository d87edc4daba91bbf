// Encoding of elements in the design file (see design_file_format.cpp for the
// file's layout). Each element record is:
//   i32 type, u64 id, u32 level, u32 colour, u32 weight, i32 style,
//   u32 graphic group, u32 class, u8 filled, u32 fill colour,
//   u32 point count + points (3 f64 each), origin (3 f64), rotation (9 f64),
//   primary, secondary, start, sweep (f64), scale (3 f64),
//   str16 cell name, u8 point cell, str16 text, u32 font, f64 width, f64 height,
//   i32 justification, the text parameters (208 bytes, field by field as
//   TextParamWide lays them out: i32 font, just, style, view independent;
//   f64 slant, character spacing, two reserved, line spacing, reserved,
//   underline spacing, reserved; u16 flags, reserved; u32 extended flags;
//   120 reserved bytes),
//   u32 linkage count + (u16 key, str16 text), u32 XAttribute count +
//   (u16 major, u16 minor, u32 id, u32 size, bytes),
//   u32 component count + component records.
#include <array>
#include <bit>
#include <cstddef>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <type_traits>

#include "platform/cad/design_file_io.h"
#include "platform/cad/element_descr.h"
#include "platform/core/zero_runs.h"

namespace plat::cad::detail {
namespace {

constexpr int kMaxDepth = kMaxComponentDepth;
constexpr std::size_t kPointSize = 24;
constexpr std::size_t kMinElementSize = kMinRecordBytes;
constexpr std::size_t kMinLinkageSize = 6;
constexpr std::size_t kMinXAttributeSize = 12;
constexpr std::size_t kUtf16Bytes = 2;

// The text parameter block's fields in file order, for the writer and the
// reader alike.
template <typename Params, typename Visit>
constexpr void ForEachTextParam(Params& p, Visit&& visit) {
  visit(p.font);
  visit(p.just);
  visit(p.style);
  visit(p.viewIndependent);
  visit(p.slant);
  visit(p.characterSpacing);
  visit(p.reserved32[0]);
  visit(p.reserved32[1]);
  visit(p.lineSpacing);
  visit(p.reserved56);
  visit(p.underlineSpacing);
  visit(p.reserved72);
  visit(p.flags);
  visit(p.reserved82);
  visit(p.exFlags);
  visit(p.reserved88);
}

// Every byte of the block belongs to one field.
constexpr std::size_t TextParamBytes() {
  TextParamWide params;
  std::size_t bytes = 0;
  ForEachTextParam(params, [&](const auto& field) { bytes += sizeof field; });
  return bytes;
}
static_assert(TextParamBytes() == sizeof(TextParamWide));

template <class Out>
void WriteTextParams(Out& out, const TextParamWide& params) {
  ForEachTextParam(params, [&](const auto& field) {
    if constexpr (std::is_array_v<std::remove_cvref_t<decltype(field)>>) out.Raw(field);
    else out.Value(field);
  });
}

void ReadTextParams(le::Reader& in, TextParamWide& params) {
  ForEachTextParam(params, [&](auto& field) {
    using Field = std::remove_cvref_t<decltype(field)>;
    if constexpr (std::is_array_v<Field>) {
      const auto bytes = in.Raw(sizeof field);
      if (in.Ok()) std::copy(bytes.begin(), bytes.end(), field);
    } else {
      field = in.Value<Field>();
    }
  });
}

bool KnownType(int type) {
  switch (type) {
    case CELL_HEADER_ELM: case LINE_ELM: case LINE_STRING_ELM: case SHAPE_ELM:
    case TEXT_NODE_ELM: case ELLIPSE_ELM: case ARC_ELM: case TEXT_ELM:
      return true;
    default:
      return false;
  }
}

template <class Out>
void WritePoint(Out& out, const DPoint3d& p) {
  out.F64(p.x);
  out.F64(p.y);
  out.F64(p.z);
}

template <class In>
DPoint3d ReadPoint(In& in) {
  DPoint3d p;
  p.x = in.F64();
  p.y = in.F64();
  p.z = in.F64();
  return p;
}

// The fields a transform changes come in two runs: the geometry (from the
// point count to the scale) and the text's sizes (from its width to the end
// of its parameters).
template <class Out>
void WriteGeometry(Out& out, const MSElement& el) {
  out.U32(static_cast<std::uint32_t>(el.points.size()));
  for (const DPoint3d& p : el.points) WritePoint(out, p);
  WritePoint(out, el.origin);
  for (const auto& row : el.rotation.form3d)
    for (double v : row) out.F64(v);
  for (double v : {el.primaryAxis, el.secondaryAxis, el.startAngle, el.sweepAngle}) out.F64(v);
  WritePoint(out, el.scale);
}

template <class Out>
void WriteTextSizes(Out& out, const MSElement& el) {
  out.F64(el.textWidth);
  out.F64(el.textHeight);
  out.I32(el.justification);
  WriteTextParams(out, TextParamWide(el.textParams));
}

// Where the geometry begins: after the type, ID, level, colour, weight,
// style, graphic group, class, filled flag and fill colour.
constexpr std::size_t kGeometryOffset =
    sizeof(std::int32_t) + sizeof(std::uint64_t) + 6 * sizeof(std::uint32_t) + sizeof(std::uint8_t) + sizeof(std::uint32_t);
constexpr std::size_t kIdOffset = sizeof(std::int32_t);
// From the text's width: the sizes a transform scales. The parameter block
// lies in the file as in memory (every byte belongs to one field, in order).
constexpr std::size_t kTextParamsOffset = 2 * sizeof(double) + sizeof(std::int32_t);
constexpr std::size_t kLineSpacingOffset = kTextParamsOffset + offsetof(TextParamWide, lineSpacing);
constexpr std::size_t kUnderlineSpacingOffset = kTextParamsOffset + offsetof(TextParamWide, underlineSpacing);

// `Out` is a le::Writer, or a le::Measure to know the size first.
template <class Out>
void WriteElement(Out& out, const MSElement& el) {
  out.I32(el.type);
  out.U64(el.elementId);
  out.U32(el.level);
  out.U32(el.color);
  out.U32(el.weight);
  out.I32(el.style);
  out.U32(el.graphicGroup);
  out.U32(el.elementClass);
  out.U8(el.filled ? 1 : 0);
  out.U32(el.fillColor);
  WriteGeometry(out, el);
  out.Text16(el.cellName.get());
  out.U8(el.pointCell ? 1 : 0);
  out.Text16(el.text);
  out.U32(el.font);
  WriteTextSizes(out, el);
  out.U32(static_cast<std::uint32_t>(el.stringLinkages.size()));
  for (const StringLinkage& l : el.stringLinkages) {
    out.U16(l.key);
    out.Text16(l.text);
  }
  out.U32(static_cast<std::uint32_t>(el.xattributes.size()));
  for (const StoredXAttribute& x : el.xattributes) {
    out.U16(x.handler.major);
    out.U16(x.handler.minor);
    out.U32(x.id);
    out.U32(static_cast<std::uint32_t>(x.data.size()));
    out.Raw(x.data);
  }
}

// `In` is a le::Reader, or a FixedReader over a record already checked.
template <class In>
void ReadGeometry(In& in, MSElement& el) {
  const std::uint32_t points = in.Count(kPointSize);
  el.points.resize(points);
  for (DPoint3d& p : el.points) p = ReadPoint(in);
  el.origin = ReadPoint(in);
  for (auto& row : el.rotation.form3d)
    for (double& v : row) v = in.F64();
  el.primaryAxis = in.F64();
  el.secondaryAxis = in.F64();
  el.startAngle = in.F64();
  el.sweepAngle = in.F64();
  el.scale = ReadPoint(in);
}

void ReadTextSizes(le::Reader& in, MSElement& el) {
  el.textWidth = in.F64();
  el.textHeight = in.F64();
  el.justification = in.I32();
  TextParamWide params;
  ReadTextParams(in, params);
  el.textParams = params;
}

// Fields at a place in a record known to hold them: a kept record, written
// by this codec, is changed in place.
class FixedReader {
 public:
  explicit FixedReader(const std::uint8_t* at) : at_(at) {}
  std::uint32_t U32() { return Load<std::uint32_t>(); }
  std::uint32_t Count(std::size_t) { return U32(); }
  double F64() { return Load<double>(); }
  void Skip(std::size_t bytes) { at_ += bytes; }
  void SkipText16() { Skip(std::size_t{U32()} * kUtf16Bytes); }
  const std::uint8_t* At() const { return at_; }

 private:
  template <class T>
  T Load() {
    static_assert(std::endian::native == std::endian::little, "fields lie in the record as in memory");
    T value;
    std::memcpy(&value, at_, sizeof value);
    at_ += sizeof value;
    return value;
  }
  const std::uint8_t* at_;
};

class FixedWriter {
 public:
  explicit FixedWriter(std::uint8_t* at) : at_(at) {}
  void U32(std::uint32_t value) { Store(value); }
  void F64(double value) { Store(value); }

 private:
  template <class T>
  void Store(T value) {
    std::memcpy(at_, &value, sizeof value);
    at_ += sizeof value;
  }
  std::uint8_t* at_;
};

void ReadPayload(le::Reader& in, MSElement& el) {
  el.cellName = in.Text16();
  el.pointCell = in.U8() != 0;
  el.text = in.Text16();
  el.font = in.U32();
  ReadTextSizes(in, el);
  const std::uint32_t linkages = in.Count(kMinLinkageSize);
  for (std::uint32_t i = 0; i < linkages && in.Ok(); ++i) {
    StringLinkage l;
    l.key = in.U16();
    l.text = in.Text16();
    el.stringLinkages.push_back(std::move(l));
  }
  const std::uint32_t xattributes = in.Count(kMinXAttributeSize);
  for (std::uint32_t i = 0; i < xattributes && in.Ok(); ++i) {
    StoredXAttribute x;
    x.handler.major = in.U16();
    x.handler.minor = in.U16();
    x.id = in.U32();
    const auto data = in.Raw(in.U32());
    x.data.assign(data.begin(), data.end());
    el.xattributes.push_back(std::move(x));
  }
}

bool ReadElement(le::Reader& in, MSElement& el, bool needsId = true) {
  el.type = in.I32();
  el.elementId = in.U64();
  el.level = in.U32();
  el.color = in.U32();
  el.weight = in.U32();
  el.style = in.I32();
  el.graphicGroup = in.U32();
  el.elementClass = in.U32();
  el.filled = in.U8() != 0;
  el.fillColor = in.U32();
  ReadGeometry(in, el);
  ReadPayload(in, el);
  return in.Ok() && KnownType(el.type) && (el.elementId != 0 || !needsId);
}

std::unique_ptr<MSElementDescr> ReadTreeAt(le::Reader& in, int depth) {
  if (depth > kMaxDepth) return nullptr;
  auto tree = std::make_unique<MSElementDescr>();
  if (!ReadElement(in, tree->el)) return nullptr;
  const std::uint32_t components = in.Count(kMinElementSize);
  if (components && tree->el.type != CELL_HEADER_ELM && tree->el.type != TEXT_NODE_ELM)
    return nullptr;
  for (std::uint32_t i = 0; i < components; ++i) {
    auto child = ReadTreeAt(in, depth + 1);
    if (!child) return nullptr;
    child->parent = tree.get();
    tree->components.push_back(std::move(child));
  }
  return in.Ok() ? std::move(tree) : nullptr;
}

template <class Out, class Written>
void WriteTreeTo(Out& out, const MSElementDescr& tree, const Written& written) {
  WriteElement(out, tree.el);
  out.U32(static_cast<std::uint32_t>(tree.components.size()));
  written(out);
  tree.components.ForEachElement(
      [&](const MSElementDescr& component) { WriteTreeTo(out, component, written); },
      [&](const MSElement& kept) {  // a kept component has none of its own
        WriteElement(out, kept);
        out.U32(0);
        written(out);
      });
}

}  // namespace

void WriteRecord(le::Writer& out, const MSElement& el, std::uint32_t components) {
  WriteElement(out, el);
  out.U32(components);
}

std::size_t RecordSize(const MSElement& el) {
  le::Measure measure;
  WriteElement(measure, el);
  return measure.size() + sizeof(std::uint32_t);
}

bool ReadRecord(le::Reader& in, MSElement& el, std::uint32_t& components) {
  const bool read = ReadElement(in, el);
  components = in.U32();
  return read && in.Ok() && (components == 0 || el.type == CELL_HEADER_ELM || el.type == TEXT_NODE_ELM);
}

bool ReadsBack(const MSElementDescr& component, int depth) {
  const MSElement& el = component.el;
  if (depth > kMaxDepth || !KnownType(el.type) || el.elementId == 0 || component.filePos != 0) return false;
  const ComponentList& children = component.components;
  if (children.empty()) return true;
  if (el.type != CELL_HEADER_ELM && el.type != TEXT_NODE_ELM) return false;
  // Kept records are of known types, without components or a file position.
  if (children.KeptCount() && (depth + 1 > kMaxDepth || !children.KeptHaveIds())) return false;
  bool all = true;
  children.ForEachNode([&](const MSElementDescr& child) { all = all && ReadsBack(child, depth + 1); });
  return all;
}

bool Keepable(const MSElement& el) { return KnownType(el.type); }

// The record was written by this codec (a kept record), so its fields are
// read and written where they lie, without a check each; a record shorter
// than its point count says is a fault of this code.
void TransformRecord(std::span<std::uint8_t> record, const Transform& transform, MSElement& el) {
  FixedReader in(record.data());
  el.type = static_cast<int>(in.U32());
  in.Skip(kGeometryOffset - sizeof(std::int32_t));
  const std::size_t points = FixedReader(record.data() + kGeometryOffset).U32();
  if (points > record.size() / kPointSize) std::abort();
  ReadGeometry(in, el);
  const bool text = el.type == TEXT_ELM || el.type == TEXT_NODE_ELM;
  std::uint8_t* sizes = nullptr;
  if (text) {
    in.SkipText16();  // cell name
    in.Skip(sizeof(std::uint8_t));
    in.SkipText16();  // text
    in.Skip(sizeof(std::uint32_t));  // font
    sizes = record.data() + (in.At() - record.data());
    if (std::size_t(in.At() - record.data()) + kUnderlineSpacingOffset + sizeof(double) > record.size()) std::abort();
    el.textWidth = FixedReader(sizes).F64();
    el.textHeight = FixedReader(sizes + sizeof(double)).F64();
    el.textParams.lineSpacing = FixedReader(sizes + kLineSpacingOffset).F64();
    el.textParams.underlineSpacing = FixedReader(sizes + kUnderlineSpacingOffset).F64();
  }
  mdlElement_transform(&el, &transform);
  FixedWriter geometry(record.data() + kGeometryOffset);
  WriteGeometry(geometry, el);  // as long as it was: the point count stays
  if (!text) return;
  FixedWriter(sizes).F64(el.textWidth);
  FixedWriter(sizes + sizeof(double)).F64(el.textHeight);
  FixedWriter(sizes + kLineSpacingOffset).F64(el.textParams.lineSpacing);
  FixedWriter(sizes + kUnderlineSpacingOffset).F64(el.textParams.underlineSpacing);
}

std::uint64_t RecordId(std::span<const std::uint8_t> record) {
  std::uint64_t id;
  std::memcpy(&id, record.data() + kIdOffset, sizeof id);
  return id;
}

void SetRecordId(std::span<std::uint8_t> record, std::uint64_t id) {
  std::memcpy(record.data() + kIdOffset, &id, sizeof id);
}

namespace {

// Counts the bytes a record's fields take as it skips them; its fields'
// sizes are those WriteElement writes.
class RecordSkipper {
 public:
  explicit RecordSkipper(zero_runs::Skimmer& in) : in_(in) {}
  std::uint32_t U32() {
    std::uint8_t bytes[sizeof(std::uint32_t)];
    Skip(sizeof bytes, bytes);
    return static_cast<std::uint32_t>(le::GetUInt(bytes, 0, sizeof bytes));
  }
  void Skip(std::size_t bytes, std::uint8_t* out = nullptr) {
    in_.Take(out, bytes);
    size_ += bytes;
  }
  std::size_t size() const { return size_; }

 private:
  zero_runs::Skimmer& in_;
  std::size_t size_ = 0;
};

// Geometry after the points: origin, rotation, axes and angles, scale.
constexpr std::size_t kGeometryTailBytes = 3 * sizeof(double) + 9 * sizeof(double) + 4 * sizeof(double) + 3 * sizeof(double);
constexpr std::size_t kTextSizesBytes = kTextParamsOffset + sizeof(TextParamWide);

void SkipRecord(RecordSkipper& in) {
  in.Skip(kGeometryOffset);
  in.Skip(std::size_t{in.U32()} * kPointSize + kGeometryTailBytes);
  in.Skip(std::size_t{in.U32()} * kUtf16Bytes + sizeof(std::uint8_t));  // cell name, point cell
  in.Skip(std::size_t{in.U32()} * kUtf16Bytes + sizeof(std::uint32_t) + kTextSizesBytes);  // text, font, sizes
  for (std::uint32_t linkages = in.U32(); linkages; --linkages) {
    in.Skip(sizeof(std::uint16_t));
    in.Skip(std::size_t{in.U32()} * kUtf16Bytes);
  }
  for (std::uint32_t xattributes = in.U32(); xattributes; --xattributes) {
    in.Skip(2 * sizeof(std::uint16_t) + sizeof(std::uint32_t));
    in.Skip(in.U32());
  }
  in.Skip(sizeof(std::uint32_t));  // component count
}

}  // namespace

RecordExtent PackedRecordExtent(const std::uint8_t* packed, const std::uint8_t* end) {
  zero_runs::Skimmer skimmer(packed, end);
  RecordSkipper in(skimmer);
  SkipRecord(in);
  // Records are packed one by one, so none ends within a run.
  if (skimmer.InRun()) std::abort();
  return {static_cast<std::uint32_t>(in.size()), static_cast<std::uint32_t>(skimmer.At() - packed)};
}

bool ReadKeptRecord(le::Reader& in, MSElement& el) {
  const bool read = ReadElement(in, el, false);
  return read && in.U32() == 0 && in.Ok() && in.AtEnd();
}

void WriteTree(le::Writer& out, const MSElementDescr& tree, const std::function<void(le::Writer&)>& written) {
  WriteTreeTo(out, tree, written);
}

std::size_t TreeSize(const MSElementDescr& tree) {
  le::Measure measure;
  WriteTreeTo(measure, tree, [](const le::Measure&) {});
  return measure.size();
}

std::unique_ptr<MSElementDescr> ReadTree(le::Reader& in) { return ReadTreeAt(in, 0); }

namespace {

// The reflected CRC-32 of every byte value, so a checksum takes one lookup a
// byte rather than eight shifts (design files run to megabytes).
// Bytes taken at once: table k gives the CRC of a byte followed by k zero
// bytes, so eight bytes cost eight independent look-ups instead of a chain.
constexpr std::size_t kCrcSlices = 8;
using CrcTables = std::array<std::array<std::uint32_t, 256>, kCrcSlices>;

constexpr CrcTables MakeCrcTables() {
  constexpr std::uint32_t kPolynomial = 0xEDB88320u;
  CrcTables tables{};
  for (std::uint32_t value = 0; value < 256; ++value) {
    std::uint32_t crc = value;
    for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (kPolynomial & (0u - (crc & 1u)));
    tables[0][value] = crc;
  }
  for (std::size_t k = 1; k < kCrcSlices; ++k)
    for (std::uint32_t value = 0; value < 256; ++value)
      tables[k][value] = (tables[k - 1][value] >> 8) ^ tables[0][tables[k - 1][value] & 0xFFu];
  return tables;
}

constexpr CrcTables kCrcTables = MakeCrcTables();

// Four bytes as a little-endian number, spelt out so that it compiles to one load.
std::uint32_t Le32(const std::uint8_t* at) {
  return std::uint32_t{at[0]} | std::uint32_t{at[1]} << 8 | std::uint32_t{at[2]} << 16 |
         std::uint32_t{at[3]} << 24;
}

std::uint32_t ByteLookups(std::uint32_t word, std::size_t firstTable) {
  const auto& t = kCrcTables;
  return t[firstTable + 3][word & 0xFFu] ^ t[firstTable + 2][(word >> 8) & 0xFFu] ^
         t[firstTable + 1][(word >> 16) & 0xFFu] ^ t[firstTable][word >> 24];
}

}  // namespace

void Crc32Sum::Add(std::span<const std::uint8_t> data) {
  std::uint32_t crc = state_;
  const std::uint8_t* at = data.data();
  const std::uint8_t* const end = at + data.size();
  for (; end - at >= std::ptrdiff_t(kCrcSlices); at += kCrcSlices)
    crc = ByteLookups(crc ^ Le32(at), 4) ^ ByteLookups(Le32(at + 4), 0);
  for (; at < end; ++at) crc = (crc >> 8) ^ kCrcTables[0][(crc ^ *at) & 0xFFu];
  state_ = crc;
}

std::uint32_t Crc32(std::span<const std::uint8_t> data) {
  Crc32Sum sum;
  sum.Add(data);
  return sum.Value();
}

}  // namespace plat::cad::detail
