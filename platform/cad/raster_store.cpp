// The raster attachments in the design file (chunk "rasters") and their frames
// in the model's SVG picture (with the images inside them when asked).
//
// Chunk layout, little-endian: u32 version (1), i32 next handle, u32 count,
// then per raster: i32 handle; file name, full path (u32 length + UTF-8
// bytes); u32 pixel width, height; u16 view flags; i32 displayed, printable;
// f64 origin x, y, z, extent x, y, rotation; i32 kind; text (as above).
#include <cmath>
#include <optional>
#include <span>
#include <sstream>
#include <vector>

#include "platform/cad/design_file.h"
#include "platform/cad/model_svg.h"
#include "platform/cad/raster_state.h"
#include "platform/cad/units.h"
#include "platform/core/byte_order.h"

namespace {

using plat::cad::RasterState;
using plat::cad::detail::Rasters;
using plat::cad::detail::RasterStore;

constexpr std::uint32_t kChunkVersion = 1;
constexpr const char* kChunkName = "rasters";
// A raster's fixed-size fields; a count that cannot fit the chunk is refused
// before anything is allocated.
constexpr std::size_t kMinRasterBytes = 4 + 4 + 4 + 4 + 4 + 2 + 4 + 4 + 6 * 8 + 4 + 4;
constexpr const char* kFrameColour = "#00c0ff";

// The placement's numbers in file order, for the writer and the reader alike.
template <typename Geo, typename Visit>
void ForEachPlacementNumber(Geo& geo, Visit&& visit) {
  for (auto* number : {&geo.origin.x, &geo.origin.y, &geo.origin.z, &geo.extent.x, &geo.extent.y,
                       &geo.rotation})
    visit(*number);
}

void WriteRaster(plat::le::Writer& out, const RasterState& r) {
  out.I32(r.handle);
  out.Text8(r.fileName);
  out.Text8(r.fullPath);
  out.U32(r.pixelWidth);
  out.U32(r.pixelHeight);
  out.U16(r.rendering.viewFlags);
  out.I32(r.rendering.displayed);
  out.I32(r.rendering.printable);
  ForEachPlacementNumber(r.geo, [&](double number) { out.F64(number); });
  out.I32(r.extended.kind);
  out.Text8(r.extended.text);
}

bool ReadRaster(plat::le::Reader& in, RasterState& r) {
  r.handle = in.I32();
  r.fileName = in.Text8();
  r.fullPath = in.Text8();
  r.pixelWidth = in.U32();
  r.pixelHeight = in.U32();
  r.rendering.viewFlags = in.U16();
  r.rendering.displayed = in.I32();
  r.rendering.printable = in.I32();
  bool finite = true;
  ForEachPlacementNumber(r.geo, [&](double& number) {
    number = in.F64();
    finite = finite && std::isfinite(number);
  });
  r.extended.kind = in.I32();
  r.extended.text = in.Text8();
  return in.Ok() && r.handle > 0 && finite;
}

std::vector<std::uint8_t> SaveRasters() {
  plat::le::Writer out;
  out.U32(kChunkVersion);
  out.I32(Rasters().nextHandle);
  out.U32(static_cast<std::uint32_t>(Rasters().rasters.size()));
  for (const auto& [handle, raster] : Rasters().rasters) WriteRaster(out, raster);
  return out.Take();
}

std::optional<RasterStore> Parse(std::span<const std::uint8_t> bytes) {
  plat::le::Reader in(bytes);
  RasterStore store;
  const std::uint32_t version = in.U32();
  store.nextHandle = in.I32();
  const std::uint32_t count = in.Count(kMinRasterBytes);
  if (!in.Ok() || version != kChunkVersion) return std::nullopt;
  for (std::uint32_t i = 0; i < count; ++i) {
    RasterState raster;
    if (!ReadRaster(in, raster) || raster.handle >= store.nextHandle ||
        !store.rasters.emplace(raster.handle, raster).second)
      return std::nullopt;
  }
  if (!in.AtEnd()) return std::nullopt;
  return store;
}

bool LoadRasters(std::span<const std::uint8_t> bytes) {
  auto store = Parse(bytes);
  if (!store) return false;
  // Handles stay unique on this machine: rasters attached before the open
  // keep their numbers out of use.
  store->nextHandle = std::max(store->nextHandle, Rasters().nextHandle);
  Rasters() = std::move(*store);
  return true;
}

// The frame's corners in master units, counter-clockwise from the origin.
std::vector<DPoint3d> Corners(const RasterState& r) {
  const double uors = mdlModelRef_getUorPerMaster(nullptr);
  const double width = r.geo.extent.x > 0 ? r.geo.extent.x / uors : r.pixelWidth;
  const double height = r.geo.extent.y > 0 ? r.geo.extent.y / uors : r.pixelHeight;
  const double a = r.geo.rotation * M_PI / 180.0;
  const DPoint3d origin{r.geo.origin.x / uors, r.geo.origin.y / uors, 0};
  std::vector<DPoint3d> corners;
  for (auto [dx, dy] : {std::pair{0.0, 0.0}, {width, 0.0}, {width, height}, {0.0, height}})
    corners.push_back({origin.x + std::cos(a) * dx - std::sin(a) * dy,
                       origin.y + std::sin(a) * dx + std::cos(a) * dy, 0});
  return corners;
}

void ExtendByRasters(DRange3d& range) {
  for (const auto& [handle, raster] : Rasters().rasters)
    for (const auto& p : Corners(raster)) {
      range.low.x = std::min(range.low.x, p.x);
      range.low.y = std::min(range.low.y, p.y);
      range.high.x = std::max(range.high.x, p.x);
      range.high.y = std::max(range.high.y, p.y);
    }
}

std::string DrawRasters(const plat::cad::SvgFrame& frame, const plat::cad::SvgOptions& options) {
  std::ostringstream svg;
  for (const auto& [handle, raster] : Rasters().rasters) {
    if (options.embedRasters) svg << plat::cad::detail::RasterImageSvg(raster, Corners(raster), frame);
    svg << "<polygon class=\"raster\" fill=\"none\" stroke=\"" << kFrameColour << "\" points=\"";
    const char* separator = "";
    for (const auto& p : Corners(raster)) {
      svg << separator << plat::cad::SvgNumber(frame.X(p.x)) << ","
          << plat::cad::SvgNumber(frame.Y(p.y));
      separator = " ";
    }
    svg << "\"/>\n";
  }
  return svg.str();
}

const int rasterStoreRegistered = [] {
  plat::cad::RegisterFileChunk(kChunkName, SaveRasters, LoadRasters, plat::cad::detail::ForgetRasters);
  plat::cad::RegisterSvgOverlay(kChunkName, {ExtendByRasters, DrawRasters});
  return 0;
}();

}  // namespace
