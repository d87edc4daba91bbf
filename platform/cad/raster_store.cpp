// The raster attachments in the design file (chunk "rasters") and their frames
// in the model's SVG picture.
//
// Chunk layout, little-endian: u32 version (1), i32 next handle, u32 count,
// then per raster: i32 handle; file name, full path (u32 length + UTF-8
// bytes); u32 pixel width, height; u16 view flags; i32 displayed, printable;
// f64 origin x, y, z, extent x, y, rotation; i32 kind; text (as above).
#include <cmath>
#include <cstring>
#include <optional>
#include <span>
#include <sstream>
#include <vector>

#include "platform/cad/design_file.h"
#include "platform/cad/model_svg.h"
#include "platform/cad/raster_state.h"
#include "platform/cad/units.h"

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

class Writer {
 public:
  void U32(std::uint32_t v) { Raw(&v, sizeof v); }
  void I32(std::int32_t v) { Raw(&v, sizeof v); }
  void U16(std::uint16_t v) { Raw(&v, sizeof v); }
  void F64(double v) { Raw(&v, sizeof v); }
  void Text(const std::string& s) {
    U32(static_cast<std::uint32_t>(s.size()));
    Raw(s.data(), s.size());
  }
  std::vector<std::uint8_t> Take() { return std::move(bytes_); }

 private:
  // The machine is little-endian, as the file is.
  void Raw(const void* data, std::size_t size) {
    const auto* p = static_cast<const std::uint8_t*>(data);
    bytes_.insert(bytes_.end(), p, p + size);
  }
  std::vector<std::uint8_t> bytes_;
};

class Reader {
 public:
  explicit Reader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}
  bool U32(std::uint32_t& v) { return Raw(&v, sizeof v); }
  bool I32(std::int32_t& v) { return Raw(&v, sizeof v); }
  bool U16(std::uint16_t& v) { return Raw(&v, sizeof v); }
  bool F64(double& v) { return Raw(&v, sizeof v) && std::isfinite(v); }
  bool Text(std::string& s) {
    std::uint32_t size = 0;
    if (!U32(size) || size > Left()) return false;
    s.assign(reinterpret_cast<const char*>(bytes_.data() + at_), size);
    at_ += size;
    return true;
  }
  std::size_t Left() const { return bytes_.size() - at_; }

 private:
  bool Raw(void* out, std::size_t size) {
    if (size > Left()) return false;
    std::memcpy(out, bytes_.data() + at_, size);
    at_ += size;
    return true;
  }
  std::span<const std::uint8_t> bytes_;
  std::size_t at_ = 0;
};

void WriteRaster(Writer& w, const RasterState& r) {
  w.I32(r.handle);
  w.Text(r.fileName);
  w.Text(r.fullPath);
  w.U32(r.pixelWidth);
  w.U32(r.pixelHeight);
  w.U16(r.rendering.viewFlags);
  w.I32(r.rendering.displayed);
  w.I32(r.rendering.printable);
  for (double v : {r.geo.origin.x, r.geo.origin.y, r.geo.origin.z, r.geo.extent.x, r.geo.extent.y,
                   r.geo.rotation})
    w.F64(v);
  w.I32(r.extended.kind);
  w.Text(r.extended.text);
}

bool ReadRaster(Reader& in, RasterState& r) {
  return in.I32(r.handle) && r.handle > 0 && in.Text(r.fileName) && in.Text(r.fullPath) &&
         in.U32(r.pixelWidth) && in.U32(r.pixelHeight) && in.U16(r.rendering.viewFlags) &&
         in.I32(r.rendering.displayed) && in.I32(r.rendering.printable) &&
         in.F64(r.geo.origin.x) && in.F64(r.geo.origin.y) && in.F64(r.geo.origin.z) &&
         in.F64(r.geo.extent.x) && in.F64(r.geo.extent.y) && in.F64(r.geo.rotation) &&
         in.I32(r.extended.kind) && in.Text(r.extended.text);
}

std::vector<std::uint8_t> Save() {
  Writer w;
  w.U32(kChunkVersion);
  w.I32(Rasters().nextHandle);
  w.U32(static_cast<std::uint32_t>(Rasters().rasters.size()));
  for (const auto& [handle, raster] : Rasters().rasters) WriteRaster(w, raster);
  return w.Take();
}

std::optional<RasterStore> Parse(std::span<const std::uint8_t> bytes) {
  Reader in(bytes);
  std::uint32_t version = 0, count = 0;
  RasterStore store;
  if (!in.U32(version) || version != kChunkVersion || !in.I32(store.nextHandle) ||
      !in.U32(count) || count > in.Left() / kMinRasterBytes)
    return std::nullopt;
  for (std::uint32_t i = 0; i < count; ++i) {
    RasterState raster;
    if (!ReadRaster(in, raster) || raster.handle >= store.nextHandle ||
        !store.rasters.emplace(raster.handle, raster).second)
      return std::nullopt;
  }
  if (in.Left() != 0) return std::nullopt;
  return store;
}

bool Load(std::span<const std::uint8_t> bytes) {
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

void Extend(DRange3d& range) {
  for (const auto& [handle, raster] : Rasters().rasters)
    for (const auto& p : Corners(raster)) {
      range.low.x = std::min(range.low.x, p.x);
      range.low.y = std::min(range.low.y, p.y);
      range.high.x = std::max(range.high.x, p.x);
      range.high.y = std::max(range.high.y, p.y);
    }
}

std::string Draw(const plat::cad::SvgFrame& frame) {
  std::ostringstream svg;
  for (const auto& [handle, raster] : Rasters().rasters) {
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

const int registered = [] {
  plat::cad::RegisterFileChunk(kChunkName, Save, Load, plat::cad::detail::ForgetRasters);
  plat::cad::RegisterSvgOverlay(kChunkName, {Extend, Draw});
  return 0;
}();

}  // namespace
