#pragma once
// The components of a top-level element as the model keeps them until
// something needs them as descriptors: the design file's element records in
// zero runs, the form the save writes. A table of 100,000 cells is some 11 MB
// so, instead of 39 MB of descriptors; the records its descriptor kept are
// shared with it (record_chunks.h), so the add holds them once.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <vector>

#include "platform/cad/component_list.h"
#include "platform/cad/record_chunks.h"
#include "platform/core/byte_order.h"

struct MSElementDescr;

namespace plat::cad::detail {

class PackedComponents {
 public:
  // The components of `root` (not the root itself), or null when it has none
  // or the file's form would not give them back as they are.
  static std::shared_ptr<const PackedComponents> Pack(const MSElementDescr& root);

  // Components read from a design file, `count` of them below their root:
  // AppendRecord takes their records as they are, in the file's order (a
  // component, then its own components); false when one is too large to be
  // kept so. Seal lets the last chunk go of the room it does not use.
  static std::shared_ptr<PackedComponents> ForRecords(std::uint32_t count);
  bool AppendRecord(std::span<const std::uint8_t> record);
  void Seal() { FitLastChunk(); }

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
  // The largest record as it is.
  std::size_t LargestRecord() const { return largest_; }

  // Hands the packed records to `take` in order, in pieces of whole records,
  // as the save's blocks cut them: `fill` counts the bytes as they are of the
  // save's current block, and when it reaches `blockBytes` after a record the
  // block ends there (`blockEnds`; fill starts again at 0). Records packed one
  // by one are packed as a whole would be: each begins with its type's low
  // byte, never zero for a type the file holds, so no zero run spans two.
  void ForEachPiece(std::size_t& fill, std::size_t blockBytes,
                    const std::function<void(std::span<const std::uint8_t>, bool blockEnds)>& take) const;

 private:
  // Records of one chunk, in order and contiguous there.
  struct Piece {
    SharedChunk chunk;
    std::uint32_t offset = 0, bytes = 0;  // in the chunk
  };
  struct Cursor;

  bool AppendComponents(const MSElementDescr& header, le::Writer& raw);
  bool Append(const MSElementDescr& component, le::Writer& raw);
  void AppendKept(const ComponentList::KeptRecord& kept);
  void AddRecord(const SharedChunk& chunk, std::uint32_t offset, std::uint32_t raw, std::uint32_t packed);
  std::unique_ptr<MSElementDescr> ReadNext(Cursor& at, MSElementDescr* parent) const;
  // The chunk of this tree's own records with room for `bytes`.
  RecordChunk& Room(std::size_t bytes);
  void FitLastChunk();

  // Whole records in file order (a component, then its own components): the
  // descriptor's kept records and the records of its nodes, packed here.
  std::vector<Piece> pieces_;
  SharedChunk own_;  // the last chunk of this tree's own records
  std::uint32_t count_ = 0;
  std::uint64_t rawSize_ = 0;
  std::size_t packedSize_ = 0;
  std::size_t largest_ = 0;
};

}  // namespace plat::cad::detail
