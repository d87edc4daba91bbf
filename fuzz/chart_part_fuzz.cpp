// fuzz-links:
// Reads a chart part of arbitrary bytes against a small book (so series
// without caches read its cells) and draws it at a size the input's first
// two bytes choose. No part may crash the reader or the drawing; the picture
// has exactly the size asked, and its PNG reads back at that size.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "fuzz/fuzz_check.h"
#include "platform/excel/chart_part.h"
#include "platform/excel/chart_render.h"
#include "platform/excel/raster_image.h"

namespace {

constexpr int kMaxSide = 160;  // small pictures: the drawing's paths, not its pixels, are fuzzed

using gridora::fuzz::Check;

const plat::xl::Workbook& Book() {
  static const plat::xl::Workbook book = [] {
    plat::xl::Workbook made;
    made.theme = plat::xl::DefaultTheme();
    made.sheets.emplace_back().name = "Sheet1";
    made.PutValue(0, {1, 1}, std::string("North"));
    made.PutValue(0, {1, 2}, 3.5);
    made.PutValue(0, {2, 1}, std::string("South"));
    made.PutValue(0, {2, 2}, true);
    made.PutValue(0, {3, 2}, -1e300);
    return made;
  }();
  return book;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  const plat::xl::PixelSize pixels{1 + data[0] % kMaxSide, 1 + data[1] % kMaxSide};
  const std::string xml(reinterpret_cast<const char*>(data + 2), size - 2);
  const plat::xl::ChartModel chart = plat::xl::ReadChartPart(xml, &Book());
  const plat::xl::Raster picture = plat::xl::RenderChart(chart, Book().theme, pixels, data[0] % 4 + 0.5);
  Check(picture.width == pixels.width && picture.height == pixels.height);
  const auto png = plat::xl::DecodePng(plat::xl::EncodePng(picture));
  Check(png && png->width == pixels.width && png->height == pixels.height);
  return 0;
}
