// Encoding of elements in the design file (see design_file_format.cpp for the
// file's layout). Each element record is:
//   i32 type, u64 id, u32 level, u32 colour, u32 weight, i32 style,
//   u32 graphic group, u32 class, u8 filled, u32 fill colour,
//   u32 point count + points (3 f64 each), origin (3 f64), rotation (9 f64),
//   primary, secondary, start, sweep (f64), scale (3 f64),
//   str16 cell name, u8 point cell, str16 text, u32 font, f64 width, f64 height,
//   i32 justification, 208 bytes text parameters,
//   u32 linkage count + (u16 key, str16 text), u32 XAttribute count +
//   (u16 major, u16 minor, u32 id, u32 size, bytes),
//   u32 component count + component records.
#include <cmath>
#include <cstring>

#include "platform/cad/design_file_io.h"
#include "platform/cad/element_descr.h"

namespace plat::cad::detail {
namespace {

constexpr int kMaxDepth = 16;
constexpr std::size_t kPointSize = 24;
constexpr std::size_t kMinElementSize = 300;
constexpr std::size_t kMinLinkageSize = 6;
constexpr std::size_t kMinXAttributeSize = 12;

bool KnownType(int type) {
  switch (type) {
    case CELL_HEADER_ELM: case LINE_ELM: case LINE_STRING_ELM: case SHAPE_ELM:
    case TEXT_NODE_ELM: case ELLIPSE_ELM: case ARC_ELM: case TEXT_ELM:
      return true;
    default:
      return false;
  }
}

void WritePoint(ByteWriter& out, const DPoint3d& p) {
  out.F64(p.x);
  out.F64(p.y);
  out.F64(p.z);
}

DPoint3d ReadPoint(ByteReader& in) {
  DPoint3d p;
  p.x = in.F64();
  p.y = in.F64();
  p.z = in.F64();
  return p;
}

void WriteElement(ByteWriter& out, const MSElement& el) {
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
  out.U32(static_cast<std::uint32_t>(el.points.size()));
  for (const DPoint3d& p : el.points) WritePoint(out, p);
  WritePoint(out, el.origin);
  for (const auto& row : el.rotation.form3d)
    for (double v : row) out.F64(v);
  for (double v : {el.primaryAxis, el.secondaryAxis, el.startAngle, el.sweepAngle}) out.F64(v);
  WritePoint(out, el.scale);
  out.Str16(el.cellName);
  out.U8(el.pointCell ? 1 : 0);
  out.Str16(el.text);
  out.U32(el.font);
  out.F64(el.textWidth);
  out.F64(el.textHeight);
  out.I32(el.justification);
  out.Bytes(&el.textParams, sizeof el.textParams);
  out.U32(static_cast<std::uint32_t>(el.stringLinkages.size()));
  for (const StringLinkage& l : el.stringLinkages) {
    out.U16(l.key);
    out.Str16(l.text);
  }
  out.U32(static_cast<std::uint32_t>(el.xattributes.size()));
  for (const StoredXAttribute& x : el.xattributes) {
    out.U16(x.handler.major);
    out.U16(x.handler.minor);
    out.U32(x.id);
    out.U32(static_cast<std::uint32_t>(x.data.size()));
    out.Bytes(x.data.data(), x.data.size());
  }
}

void ReadGeometry(ByteReader& in, MSElement& el) {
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

void ReadPayload(ByteReader& in, MSElement& el) {
  el.cellName = in.Str16();
  el.pointCell = in.U8() != 0;
  el.text = in.Str16();
  el.font = in.U32();
  el.textWidth = in.F64();
  el.textHeight = in.F64();
  el.justification = in.I32();
  const auto params = in.Bytes(sizeof el.textParams);
  if (in.Ok()) std::memcpy(&el.textParams, params.data(), sizeof el.textParams);
  const std::uint32_t linkages = in.Count(kMinLinkageSize);
  for (std::uint32_t i = 0; i < linkages && in.Ok(); ++i) {
    StringLinkage l;
    l.key = in.U16();
    l.text = in.Str16();
    el.stringLinkages.push_back(std::move(l));
  }
  const std::uint32_t xattributes = in.Count(kMinXAttributeSize);
  for (std::uint32_t i = 0; i < xattributes && in.Ok(); ++i) {
    StoredXAttribute x;
    x.handler.major = in.U16();
    x.handler.minor = in.U16();
    x.id = in.U32();
    const auto data = in.Bytes(in.U32());
    x.data.assign(data.begin(), data.end());
    el.xattributes.push_back(std::move(x));
  }
}

bool ReadElement(ByteReader& in, MSElement& el) {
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
  return in.Ok() && KnownType(el.type) && el.elementId != 0;
}

std::unique_ptr<MSElementDescr> ReadTreeAt(ByteReader& in, int depth) {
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

}  // namespace

void WriteTree(ByteWriter& out, const MSElementDescr& tree) {
  WriteElement(out, tree.el);
  out.U32(static_cast<std::uint32_t>(tree.components.size()));
  for (const auto& component : tree.components) WriteTree(out, *component);
}

std::unique_ptr<MSElementDescr> ReadTree(ByteReader& in) { return ReadTreeAt(in, 0); }

std::uint32_t Crc32(std::span<const std::uint8_t> data) {
  constexpr std::uint32_t kPolynomial = 0xEDB88320u;
  std::uint32_t crc = 0xFFFFFFFFu;
  for (std::uint8_t byte : data) {
    crc ^= byte;
    for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (kPolynomial & (0u - (crc & 1u)));
  }
  return ~crc;
}

}  // namespace plat::cad::detail
