#pragma once
// Pictures as pixels (inside the platform only): what charts are drawn into
// and pictures are scaled in, with their PNG and BMP encodings. Pixels are
// cairo's ARGB32: premultiplied 0xAARRGGBB, rows from the top.
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "platform/core/export.h"

namespace plat::xl {

// The largest side of a picture made here, in pixels.
inline constexpr int kMaxRasterSide = 4096;

struct Raster {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> pixels;

  Raster() = default;
  Raster(int w, int h) : width(w), height(h), pixels(static_cast<std::size_t>(w) * static_cast<std::size_t>(h)) {}
  std::uint32_t At(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
  // The pixel as 0xRRGGBB over white.
  PLATFORM_API std::uint32_t RgbAt(int x, int y) const;
};

struct PixelSize {
  int width = 0;
  int height = 0;
};

// The pixels of a box of points at `zoom` percent (one pixel per point at
// 100), at least one a side, both sides shrunk alike to kMaxRasterSide.
PLATFORM_API PixelSize PixelsOfBox(double widthPoints, double heightPoints, double zoom);

// A PNG file of the raster; empty when it cannot be encoded.
PLATFORM_API std::vector<std::uint8_t> EncodePng(const Raster& raster);
// A 24-bit bottom-up BMP file of the raster over white.
PLATFORM_API std::vector<std::uint8_t> EncodeBmp(const Raster& raster);
// The size a PNG file's header declares; nothing when it has no header.
struct PngDimensions {
  std::uint32_t width = 0;
  std::uint32_t height = 0;
};
PLATFORM_API std::optional<PngDimensions> PngSize(std::span<const std::uint8_t> bytes);
// Whether a picture of that size can be decoded here: no side 0 or over
// kMaxRasterSide.
PLATFORM_API bool FitsRaster(const PngDimensions& size);
// The pixels of a PNG file; nothing when it is no PNG or too large (checked
// on the header, before anything is decoded).
PLATFORM_API std::optional<Raster> DecodePng(std::span<const std::uint8_t> bytes);
// The raster drawn into `size` (smoothly), every pixel covered.
PLATFORM_API Raster ScaleRaster(const Raster& raster, PixelSize size);

}  // namespace plat::xl
