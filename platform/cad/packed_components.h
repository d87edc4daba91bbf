#pragma once
// The components of a top-level element as the model keeps them until
// something needs them as descriptors: the design file's element records in
// zero runs, the form the save writes. A table of 100,000 cells is some 11 MB
// so, instead of 39 MB of descriptors; the add never holds a second tree.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <vector>

#include "platform/core/byte_order.h"

struct MSElementDescr;

namespace plat::cad::detail {

class PackedComponents {
 public:
  // The components of `root` (not the root itself), or null when it has none
  // or the file's form would not give them back as they are.
  static std::shared_ptr<const PackedComponents> Pack(const MSElementDescr& root);

  // Appends the components, decoded, to `root` (which has none).
  void DecodeInto(MSElementDescr& root) const;
  // Decodes the components one at a time, each with its own components but
  // without a parent, and hands each to `visit`; none is kept, so a walk over
  // a large table holds one component at a time.
  void ForEachDecoded(const std::function<void(const MSElementDescr&)>& visit) const;
  std::uint32_t Count() const { return count_; }
  // Bytes of the records as they are, and in zero runs.
  std::uint64_t RawSize() const { return rawSize_; }
  std::size_t PackedSize() const { return packedSize_; }

  // Hands the packed records to `take` in order, in pieces of whole records,
  // as the save's blocks cut them: `fill` counts the bytes as they are of the
  // save's current block, and when it reaches `blockBytes` after a record the
  // block ends there (`blockEnds`; fill starts again at 0). Records packed one
  // by one are packed as a whole would be: each begins with its type's low
  // byte, never zero for a type the file holds, so no zero run spans two.
  void ForEachPiece(std::size_t& fill, std::size_t blockBytes,
                    const std::function<void(std::span<const std::uint8_t>, bool blockEnds)>& take) const;

 private:
  struct Record {
    std::uint16_t raw;
    std::uint16_t packed;
  };
  struct Cursor;

  bool AppendComponents(const MSElementDescr& header, le::Writer& raw);
  bool Append(const MSElementDescr& component, le::Writer& raw);
  void AppendKept(std::span<const std::uint8_t> packed, std::uint16_t raw);
  std::unique_ptr<MSElementDescr> ReadNext(Cursor& at, MSElementDescr* parent) const;

  // Memory the records are packed straight into (a vector would clear it).
  struct Chunk {
    std::unique_ptr<std::uint8_t[]> bytes;
    std::size_t size = 0;
    std::size_t capacity = 0;
  };
  void MakeRoom(std::size_t bytes);

  // Whole records, in file order (a component, then its own components).
  std::vector<Chunk> chunks_;
  std::vector<Record> records_;
  std::uint32_t count_ = 0;
  std::uint64_t rawSize_ = 0;
  std::size_t packedSize_ = 0;
};

}  // namespace plat::cad::detail
