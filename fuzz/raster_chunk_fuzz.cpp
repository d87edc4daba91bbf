// fuzz-links:
// The rasters' chunk of a design file: any bytes either load or are refused
// without touching the open drawing; what loads saves and loads again.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "platform/cad/design_file.h"
#include "platform/cad/model_svg.h"
#include "platform/cad/rasters.h"
#include "platform/core/machine.h"
#include "tests/support/design_chunk.h"

namespace {

const std::vector<std::uint8_t>& EmptyImage() {
  static const std::vector<std::uint8_t> image = [] {
    plat::ResetMachine({});
    return plat::cad::SaveDesignFileImage();
  }();
  return image;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto image = gridora::testing::WithChunkPayload(EmptyImage(), "rasters", data, size);
  if (!image) std::abort();
  plat::ResetMachine({});
  if (plat::cad::LoadDesignFileImage(*image, "C:\\fuzz.dgn") != SUCCESS) {
    if (!plat::cad::AttachedRasters().empty()) std::abort();
    return 0;
  }
  const auto loaded = plat::cad::AttachedRasters();
  plat::cad::RenderModelSvg();
  const auto again = plat::cad::SaveDesignFileImage();
  if (plat::cad::LoadDesignFileImage(again, "C:\\fuzz.dgn") != SUCCESS) std::abort();
  if (plat::cad::AttachedRasters().size() != loaded.size()) std::abort();
  return 0;
}
