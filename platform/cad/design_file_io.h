#pragma once
// The design file's element trees and checksum, shared by the file's format
// and its element codec. Fields go through the one little-endian writer and
// reader (platform/core/byte_order.h).
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>

#include "platform/core/byte_order.h"

struct MSElement;
struct MSElementDescr;
struct Transform;

namespace plat::cad::detail {

// How deep components nest below a top-level element at most in the file.
inline constexpr int kMaxComponentDepth = 16;
// The fewest bytes an element record takes.
inline constexpr std::size_t kMinRecordBytes = 300;

std::uint32_t Crc32(std::span<const std::uint8_t> data);
// The same checksum of bytes given in pieces, cut anywhere.
class Crc32Sum {
 public:
  void Add(std::span<const std::uint8_t> data);
  std::uint32_t Value() const { return ~state_; }

 private:
  std::uint32_t state_ = 0xFFFFFFFFu;
};

// One element with its components, as stored in the design file. `written`
// is called after each element's own fields with what `out` holds so far: it
// may take the bytes and empty it, so that a table of many thousand parts is
// never held whole.
void WriteTree(le::Writer& out, const MSElementDescr& tree, const std::function<void(le::Writer&)>& written);
// The bytes WriteTree appends for `tree`.
std::size_t TreeSize(const MSElementDescr& tree);
// One element's own record, the unit WriteTree calls `written` after: its
// fields and the count of its components (which follow it).
void WriteRecord(le::Writer& out, const MSElement& el, std::uint32_t components);
std::size_t RecordSize(const MSElement& el);
// False when the record is damaged or gives components to an element that
// cannot have them.
bool ReadRecord(le::Reader& in, MSElement& el, std::uint32_t& components);
// Whether ReadTree would give back `component` (at nesting `depth` below the
// top-level element) as it is: a known type, an element ID, components only
// under cells and text nodes, nesting within the file's limit, and no file
// position of its own (which the file does not hold).
bool ReadsBack(const MSElementDescr& component, int depth);
// Whether the record of `el` reads back as it is, element ID 0 aside (a
// component kept as a record before the add gives it an ID).
bool Keepable(const MSElement& el);
// Changes the record of an element (WriteRecord's bytes) as
// mdlElement_transform changes the element, in place; `scratch` is any
// element, of which only what a transform reads and writes is set.
void TransformRecord(std::span<std::uint8_t> record, const Transform& transform, MSElement& scratch);
// The element ID of a record, and a record with another.
std::uint64_t RecordId(std::span<const std::uint8_t> record);
void SetRecordId(std::span<std::uint8_t> record, std::uint64_t id);
// A record in zero runs among others packed one by one: its bytes as they
// are and in zero runs, which follow from its own fields (point count, texts,
// lists), so what keeps records needs no sizes of them. For records this
// system packed from ones that read (whole); past `end` aborts.
struct RecordExtent {
  std::uint32_t raw = 0;
  std::uint32_t packed = 0;
};
RecordExtent PackedRecordExtent(const std::uint8_t* packed, const std::uint8_t* end);
// One whole record without components, whose element ID may be 0.
bool ReadKeptRecord(le::Reader& in, MSElement& el);
// Null when the bytes are not a valid tree (also for nesting deeper than the
// file format allows).
std::unique_ptr<MSElementDescr> ReadTree(le::Reader& in);

}  // namespace plat::cad::detail
