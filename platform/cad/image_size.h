#pragma once
// Pixel size of a picture file from its header (PNG, GIF, BMP, JPEG), for the
// raster attachments' own size. Not exported.
#include <cstdint>
#include <string>

namespace plat::cad::detail {

struct PixelSize {
  std::uint32_t width = 0, height = 0;
};

// {0, 0} when the file cannot be read or its format is not one of the four.
PixelSize ReadPixelSize(const std::string& hostPath);

}  // namespace plat::cad::detail
