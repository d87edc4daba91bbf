#pragma once
// State of the raster attachments, shared by the files of the rasters part
// (the calls, their storage in the design file, their frames in the SVG).
// Not exported.
#include <map>

#include "platform/cad/rasters.h"

namespace plat::cad::detail {

struct RasterStore {
  std::map<RasterHandle, RasterState> rasters;  // of the active design file
  RasterHandle nextHandle = 1;
};

RasterStore& Rasters();

// Drops every raster (a new or reopened design file); handles are not reused.
void ForgetRasters();

}  // namespace plat::cad::detail
