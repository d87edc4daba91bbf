// fuzz-links: gridora_platform
// Opens a design file from arbitrary bytes. With the first byte odd, the rest
// is wrapped as the "model" chunk's fields of a well-formed file (right
// lengths and checksum; as they are in the first format, or in zero runs in
// the current one when the byte's second bit is set too), so the fuzzer
// reaches the element decoder past the checksum. With the third bit set a
// record may take only a few kilobytes, so that records past the limit and
// the reader's window widening to it are reached. Whatever is opened must
// save within the same limits, open again to the same bytes, and decode
// (the drawing reads every component the open kept packed).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "fuzz/fuzz_machine.h"
#include "platform/cad/design_file.h"
#include "platform/cad/design_file_limits.h"
#include "platform/cad/model_svg.h"
#include "platform/core/byte_order.h"
#include "platform/core/zero_runs.h"
#include "tests/support/design_chunk.h"

namespace {

constexpr std::uint8_t kMagic[] = {'G', 'R', 'D', 'G', 'N', 0x1A, 0x0D, 0x0A};
constexpr std::uint8_t kModelChunk[] = {'m', 'o', 'd', 'e', 'l'};

std::vector<std::uint8_t> WrapAsModelChunk(const std::uint8_t* data, std::size_t size, bool packed) {
  std::vector<std::uint8_t> payload;
  if (packed) {
    plat::le::Writer count;
    count.U64(size);
    payload = count.Take();
    plat::zero_runs::Pack({data, size}, payload);
  } else {
    payload.assign(data, data + size);
  }
  plat::le::Writer file;
  file.Raw(kMagic);
  file.U32(packed ? 2 : 1);  // format version
  file.U32(1);               // one chunk
  file.U16(sizeof kModelChunk);
  file.Raw(kModelChunk);
  file.U64(payload.size());
  file.U32(gridora::testing::Crc32(payload.data(), payload.size()));
  file.Raw(payload);
  return file.Take();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  gridora::fuzz::StartMachineOnce();
  if (size == 0) return 0;
  plat::cad::DesignFileLimits limits = plat::cad::kDesignFileLimits;
  if (data[0] & 4) limits.recordBytes = 2048;
  plat::cad::SetDesignFileLimits(limits);
  const std::vector<std::uint8_t> bytes =
      (data[0] & 1) ? WrapAsModelChunk(data + 1, size - 1, data[0] & 2)
                    : std::vector<std::uint8_t>(data + 1, data + size);
  if (plat::cad::LoadDesignFileImage(bytes, "C:\\fuzz.dgn") != SUCCESS) return 0;
  // What was accepted must save and load again, and draw.
  const std::vector<std::uint8_t> saved = plat::cad::SaveDesignFileImage();
  if (plat::cad::LoadDesignFileImage(saved, "C:\\fuzz.dgn") != SUCCESS) std::abort();
  if (plat::cad::SaveDesignFileImage() != saved) std::abort();
  (void)plat::cad::RenderModelSvg();
  return 0;
}
