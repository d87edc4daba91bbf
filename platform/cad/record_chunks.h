#pragma once
// Design file records in zero runs, held in chunks. A chunk's records never
// change once written and only its sole holder appends to it, so a
// descriptor's kept components and the model's copy of them share the chunks
// rather than holding the records twice.
#include <cstdint>
#include <memory>
#include <vector>

namespace plat::cad::detail {

struct RecordChunk {
  // One record: the size of its bytes as they are and in zero runs.
  struct Record {
    std::uint16_t raw;
    std::uint16_t packed;
  };
  std::unique_ptr<std::uint8_t[]> bytes;
  std::uint32_t size = 0;
  std::uint32_t capacity = 0;
  std::vector<Record> records;  // in order; none spans two chunks
};

using SharedChunk = std::shared_ptr<RecordChunk>;

}  // namespace plat::cad::detail
