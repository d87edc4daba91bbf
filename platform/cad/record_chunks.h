#pragma once
// Design file records in zero runs, held in chunks. A chunk's records never
// change once written and only its sole holder appends to it, so a
// descriptor's kept components and the model's copy of them share the chunks
// rather than holding the records twice. Records are packed one by one and
// back to back; where each ends follows from its own fields
// (PackedRecordExtent), so no sizes of them are kept beside the bytes.
#include <cstdint>
#include <memory>

namespace plat::cad::detail {

struct RecordChunk {
  std::unique_ptr<std::uint8_t[]> bytes;
  std::uint32_t size = 0;  // whole records; none spans two chunks
  std::uint32_t capacity = 0;
};

using SharedChunk = std::shared_ptr<RecordChunk>;

}  // namespace plat::cad::detail
