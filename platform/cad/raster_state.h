#pragma once
// State of the raster attachments, shared by the files of the rasters part
// (the calls, their storage in the design file, their frames in the SVG).
// Not exported.
#include <map>
#include <string>
#include <vector>

#include "platform/cad/model_svg.h"
#include "platform/cad/rasters.h"

namespace plat::cad::detail {

struct RasterStore {
  std::map<RasterHandle, RasterState> rasters;  // of the active design file
  RasterHandle nextHandle = 1;
};

RasterStore& Rasters();

// Drops every raster (a new or reopened design file); handles are not reused.
void ForgetRasters();

// The raster's file as an SVG image filling its frame (corners in master
// units, counter-clockwise from the origin); empty when the file cannot be
// read or is no PNG, JPEG, GIF or BMP.
std::string RasterImageSvg(const RasterState& raster, const std::vector<DPoint3d>& corners, const SvgFrame& frame);

}  // namespace plat::cad::detail
