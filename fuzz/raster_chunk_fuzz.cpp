// fuzz-links:
// The rasters' chunk of a design file: any bytes either load or are refused
// without touching the open drawing; what loads saves and loads again.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "fuzz/fuzz_machine.h"
#include "platform/cad/design_file.h"
#include "platform/cad/model_svg.h"
#include "platform/cad/rasters.h"
#include "tests/support/design_chunk.h"

namespace {

constexpr const char* kDrawing = "C:\\Drawings\\fuzz.dgn";

const std::vector<std::uint8_t>& EmptyImage() {
  static const std::vector<std::uint8_t> image = [] {
    plat::cad::NewDesignFile(kDrawing);
    return plat::cad::SaveDesignFileImage();
  }();
  return image;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  gridora::fuzz::StartMachineOnce();
  const auto image = gridora::testing::WithChunkPayload(EmptyImage(), "rasters", data, size);
  if (!image) std::abort();
  plat::cad::NewDesignFile(kDrawing);  // no rasters
  if (plat::cad::LoadDesignFileImage(*image, kDrawing) != SUCCESS) {
    if (!plat::cad::AttachedRasters().empty()) std::abort();
    return 0;
  }
  const auto loaded = plat::cad::AttachedRasters();
  plat::cad::RenderModelSvg();
  const auto again = plat::cad::SaveDesignFileImage();
  if (plat::cad::LoadDesignFileImage(again, kDrawing) != SUCCESS) std::abort();
  if (plat::cad::AttachedRasters().size() != loaded.size()) std::abort();
  return 0;
}
