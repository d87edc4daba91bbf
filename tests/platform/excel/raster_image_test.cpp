// Pictures as pixels: the size of a box at a zoom, the BMP encoding byte for
// byte, and PNG round trips with scaling.
#include "platform/excel/raster_image.h"

#include <gtest/gtest.h>

namespace {

using plat::xl::PixelSize;
using plat::xl::Raster;

TEST(RasterImageTest, ABoxOfPointsAtAZoomIsAtLeastOnePixelAndAtMost4096ASide) {
  struct Case {
    double width, height, zoom;
    int pixelsWide, pixelsHigh;
  };
  const Case cases[] = {
      {40, 20, 100, 40, 20},      {40, 20, 75, 30, 15},        {0.2, 0, 100, 1, 1},
      {5000, 100, 100, 4096, 82}, {100, 8192, 200, 50, 4096},  {4096, 4096, 100, 4096, 4096},
  };
  for (const Case& c : cases) {
    const PixelSize size = plat::xl::PixelsOfBox(c.width, c.height, c.zoom);
    EXPECT_EQ(size.width, c.pixelsWide) << c.width << " x " << c.height << " at " << c.zoom;
    EXPECT_EQ(size.height, c.pixelsHigh) << c.width << " x " << c.height << " at " << c.zoom;
  }
}

TEST(RasterImageTest, BmpRowsRunBottomUpInBlueGreenRedPaddedToFourBytes) {
  Raster raster(1, 2);
  raster.pixels = {0xFFFF0000u, 0x80000080u};  // red over half-transparent blue (premultiplied)
  const std::vector<std::uint8_t> expected = {
      'B', 'M', 62, 0, 0, 0, 0, 0, 0, 0, 54, 0, 0, 0,                  // file header: size, pixels at 54
      40, 0, 0, 0, 1, 0, 0, 0, 2, 0, 0, 0, 1, 0, 24, 0,                // info: width 1, height 2 (bottom-up), 24 bits
      0, 0, 0, 0, 8, 0, 0, 0, 0xC4, 0x0E, 0, 0, 0xC4, 0x0E, 0, 0,      // no compression, 8 bytes, 96 per inch
      0, 0, 0, 0, 0, 0, 0, 0,                                          // no palette
      0xFF, 0x7F, 0x7F, 0,                                             // the bottom row: blue over white
      0, 0, 0xFF, 0,                                                   // the top row: red
  };
  EXPECT_EQ(plat::xl::EncodeBmp(raster), expected);
}

TEST(RasterImageTest, PngsRoundTripAndScaleToCoverTheWholeSize) {
  Raster raster(2, 1);
  raster.pixels = {0xFFFF0000u, 0xFF0000FFu};
  const auto decoded = plat::xl::DecodePng(plat::xl::EncodePng(raster));
  ASSERT_TRUE(decoded);
  EXPECT_EQ(decoded->pixels, raster.pixels);

  const Raster scaled = plat::xl::ScaleRaster(raster, {8, 3});
  EXPECT_EQ(scaled.RgbAt(0, 0), 0xFF0000u);
  EXPECT_EQ(scaled.RgbAt(7, 2), 0x0000FFu);  // the edges are covered, not faded
  for (const std::uint32_t pixel : scaled.pixels) EXPECT_EQ(pixel >> 24, 0xFFu);

  const std::vector<std::uint8_t> notPng = {0x89, 'P', 'N', 'G', 0, 1, 2};
  EXPECT_FALSE(plat::xl::DecodePng(notPng));
  EXPECT_FALSE(plat::xl::DecodePng({}));
}

}  // namespace
