#pragma once
// Draws a chart read from its part into pixels (inside the platform only):
// the title on top, the legend on the right, and in the plot area columns,
// bars, lines (gaps break them) or a pie; other kinds of chart get only
// their plot area and title. Series without colours of their own take the
// theme's accents in turn.
#include "platform/core/export.h"
#include "platform/excel/chart_part.h"
#include "platform/excel/raster_image.h"

namespace plat::xl {

// `pixelsPerPoint` scales lines and texts with the picture.
PLATFORM_API Raster RenderChart(const ChartModel& chart, const Theme& theme, PixelSize size, double pixelsPerPoint);

}  // namespace plat::xl
