// fuzz-links: gridora_platform
// Opens a design file from arbitrary bytes. With the first byte odd, the rest
// is wrapped as the "model" chunk of a well-formed file (right length and
// checksum), so the fuzzer reaches the element decoder past the checksum.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/cad/design_file.h"
#include "platform/cad/model_svg.h"
#include "platform/core/machine.h"
#include "tests/support/design_chunk.h"

namespace {

void PutLittleEndian(std::vector<std::uint8_t>& out, std::uint64_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

std::vector<std::uint8_t> WrapAsModelChunk(const std::uint8_t* data, std::size_t size) {
  std::vector<std::uint8_t> file = {'G', 'R', 'D', 'G', 'N', 0x1A, 0x0D, 0x0A};
  PutLittleEndian(file, 1, 4);  // format version
  PutLittleEndian(file, 1, 4);  // one chunk
  PutLittleEndian(file, 5, 2);
  file.insert(file.end(), {'m', 'o', 'd', 'e', 'l'});
  PutLittleEndian(file, size, 8);
  PutLittleEndian(file, gridora::testing::Crc32(data, size), 4);
  file.insert(file.end(), data, data + size);
  return file;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool started = [] {
    plat::MachineOptions options;
    options.cDriveFolder = "/tmp/gridora-fuzz-drive-c";
    plat::ResetMachine(options);
    return true;
  }();
  (void)started;
  if (size == 0) return 0;
  const std::vector<std::uint8_t> bytes =
      (data[0] & 1) ? WrapAsModelChunk(data + 1, size - 1) : std::vector<std::uint8_t>(data + 1, data + size);
  if (plat::cad::LoadDesignFileImage(bytes, "C:\\fuzz.dgn") != SUCCESS) return 0;
  // What was accepted must save and load again, and draw.
  const std::vector<std::uint8_t> saved = plat::cad::SaveDesignFileImage();
  if (plat::cad::LoadDesignFileImage(saved, "C:\\fuzz.dgn") != SUCCESS) std::abort();
  if (plat::cad::SaveDesignFileImage() != saved) std::abort();
  (void)plat::cad::RenderModelSvg();
  return 0;
}
