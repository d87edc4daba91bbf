// Tiny images of each kind the fixture's pictures use.
#include "platform/excel/raster_image.h"
#include "tests/support/xlsx_fixture.h"

namespace gridora::testing {
namespace {

// A width x height raster with every pixel set to one value, which the BMP and PNG helpers below
// then encode.
plat::xl::Raster Solid(int width, int height, std::uint32_t rgb) {
  plat::xl::Raster raster(width, height);
  // Only the low 24 bits of rgb are kept and the high byte is forced to 0xFF, so rgb 0x12345678
  // becomes 0xFF345678 in every pixel.
  for (std::uint32_t& pixel : raster.pixels) pixel = 0xFF000000u | (rgb & 0xFFFFFFu);
  return raster;
}

}  // namespace

std::vector<std::uint8_t> TinyJpeg() {
  // Start of image, a JFIF application header, end of image.
  return {0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x10, 'J', 'F', 'I', 'F', 0x00, 0x01, 0x01,
          0x00, 0x00, 0x01, 0x00, 0x01, 0x00, 0x00, 0xFF, 0xD9};
}

std::vector<std::uint8_t> TinyGif() {
  return {'G',  'I',  'F',  '8',  '9',  'a',  0x01, 0x00, 0x01, 0x00, 0x80, 0x00, 0x00, 0xFF, 0xFF, 0xFF, 0x00, 0x00,
          0x00, 0x21, 0xF9, 0x04, 0x01, 0x00, 0x00, 0x00, 0x00, 0x2C, 0x00, 0x00, 0x00, 0x00, 0x01, 0x00, 0x01, 0x00,
          0x00, 0x02, 0x02, 0x44, 0x01, 0x00, 0x3B};
}

// SolidBmp and SolidPng encode the same solid raster, so equal arguments give a BMP and a PNG of
// identical pixels.
std::vector<std::uint8_t> SolidBmp(int width, int height, std::uint32_t rgb) {
  return plat::xl::EncodeBmp(Solid(width, height, rgb));
}

std::vector<std::uint8_t> SolidPng(int width, int height, std::uint32_t rgb) {
  return plat::xl::EncodePng(Solid(width, height, rgb));
}

}  // namespace gridora::testing
