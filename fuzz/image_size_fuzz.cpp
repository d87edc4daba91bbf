// fuzz-links:
// Attaches a picture file of arbitrary bytes as a raster: its header (PNG,
// GIF, BMP, JPEG, or none of them) is read from disk for the pixel size. No
// header may crash the reader or make it read past the file; the raster
// attaches whatever the bytes are, and its frame draws.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>

#include "fuzz/fuzz_check.h"
#include "fuzz/fuzz_machine.h"
#include "platform/cad/model_svg.h"
#include "platform/cad/rasters.h"

namespace {

constexpr const char* kPictureName = "picture.img";  // beside the active drawing

using gridora::fuzz::Check;

void WritePicture(const std::uint8_t* data, std::size_t size) {
  std::ofstream file(gridora::fuzz::MachineFolder() + "/Drawings/" + kPictureName,
                     std::ios::binary | std::ios::trunc);
  file.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  Check(static_cast<bool>(file));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  gridora::fuzz::StartMachineOnce();
  WritePicture(data, size);
  RasterHandle raster = 0;
  Check(mdlRaster_fileOpen(&raster, kPictureName, nullptr, 1, 1) == SUCCESS);
  Check(plat::cad::AttachedRasters().size() == 1);
  (void)plat::cad::RenderModelSvg();
  Check(mdlRaster_fileClose(raster, 0) == SUCCESS);
  return 0;
}
