#pragma once
// A chart part read for drawing (inside the platform only): its kind, title,
// categories, series with their values and colours, and whether it shows a
// legend. Values come from the series' caches; a series without a cache
// reads the cells its reference names in the book. Texts and numbers that
// cannot be used become gaps; a part that is not a chart gives a chart of
// kind Other with what could be read.
#include <optional>
#include <string>
#include <vector>

#include "platform/core/export.h"
#include "platform/excel/workbook_model.h"

namespace plat::xl {

// Other: a kind drawn as its area, title and legend only.
enum class ChartKind : std::uint8_t { Column, Bar, Line, Area, Pie, Doughnut, Scatter, Radar, Other };

struct ChartSeries {
  std::string name;
  std::vector<std::optional<double>> values;  // nullopt: a gap (a scatter chart's y)
  std::vector<std::optional<double>> xValues;  // scatter only; empty: 1, 2, ... (as for texts)
  std::vector<std::string> categories;
  DrawingColor color;  // the series' own (spPr fill, or line for line, scatter, radar); unset: the theme's
  std::vector<std::pair<std::uint32_t, DrawingColor>> pointColors;  // dPt: by point index
  bool lineHidden = false;  // spPr's a:ln has no fill: a scatter series of markers only
};

struct ChartModel {
  ChartKind kind = ChartKind::Other;
  std::string title;  // empty: none drawn
  bool legend = false;
  bool varyColors = false;  // a colour per point (pie)
  bool scatterLines = false;  // a scatter chart's points joined in order
  std::vector<ChartSeries> series;
  // The categories of the first series that has any, else 1, 2, ...
  PLATFORM_API std::vector<std::string> Categories() const;
};

// Never throws. `book` (may be null) gives the cells behind series without
// caches.
PLATFORM_API ChartModel ReadChartPart(const std::string& xml, const Workbook* book);

}  // namespace plat::xl
