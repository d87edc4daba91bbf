#pragma once
// The pictures of shapes (inside the platform only): what Shape.Copy puts on
// the clipboard and what Chart.Export writes.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/wintypes.h"
#include "platform/excel/raster_image.h"
#include "platform/excel/shape_geometry.h"
#include "platform/excel/workbook_model.h"

namespace plat {

// An image under its registered clipboard format name ("PNG", "JFIF", "GIF").
struct ShapeImage {
  std::string format;
  std::vector<std::uint8_t> bytes;
};

// A PNG picture or a chart: a PNG of the box at `zoom` percent (one pixel per
// point at 100); a JPEG or GIF picture: its file as stored; other shapes and
// media: nothing.
std::optional<ShapeImage> ClipboardImageOf(const xl::Workbook& book, const xl::Shape& shape, const xl::ShapeBox& box,
                                           double zoom);

// The size a PNG picture shape declares when it is too large to be made
// into an image here (a side over xl::kMaxRasterSide, or 0); nothing for
// any other shape.
std::optional<xl::PngDimensions> RefusedPictureSize(const xl::Workbook& book, const xl::Shape& shape);

// The chart of a chart shape drawn into `size`.
xl::Raster ChartPicture(const xl::Workbook& book, const xl::Shape& shape, xl::PixelSize size, double pixelsPerPoint);

// Shape.Copy: empties the clipboard for `owner` and offers "Object
// Descriptor", the image (when the shape has one) and CF_ENHMETAFILE for
// delayed rendering, which this stand-in never renders. False when the
// clipboard cannot be opened.
bool CopyShapeToClipboard(const xl::Workbook& book, const xl::Shape& shape, const xl::ShapeBox& box, double zoom,
                          HWND owner);

}  // namespace plat
