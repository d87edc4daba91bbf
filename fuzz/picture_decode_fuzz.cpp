// fuzz-links:
// A workbook picture's bytes as the stand-in spreadsheet decodes them to copy
// the picture at its box (PNG; JPEG and GIF go to the clipboard as stored,
// and the CAD host reads their size from the header: image_size_fuzz). The
// size the header declares is checked before anything is decoded: a decoded
// picture has the declared size, within the side limit, and scales.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "fuzz/fuzz_check.h"
#include "fuzz/fuzz_machine.h"
#include "platform/excel/raster_image.h"

namespace {

using gridora::fuzz::Check;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  gridora::fuzz::StartMachineOnce();
  const std::span<const std::uint8_t> bytes(data, size);
  const auto declared = plat::xl::PngSize(bytes);
  const auto picture = plat::xl::DecodePng(bytes);
  if (!picture) return 0;
  Check(declared && plat::xl::FitsRaster(*declared));
  Check(static_cast<std::uint32_t>(picture->width) == declared->width &&
        static_cast<std::uint32_t>(picture->height) == declared->height);
  Check(picture->pixels.size() == static_cast<std::size_t>(picture->width) * picture->height);
  const plat::xl::Raster scaled = plat::xl::ScaleRaster(*picture, {3, 2});
  Check(scaled.pixels.size() == 6);
  return 0;
}
