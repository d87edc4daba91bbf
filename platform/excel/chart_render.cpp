/*
 * Draws a ChartModel into a new Raster with cairo. RenderChart wraps the raster in a CairoRaster
 * and runs a Painter. Painter's Draw lays the picture out in order: white background, title across
 * the top, legend at the right, then, by kind, a bare frame, a pie, a radar, a scatter plot, or
 * axes with columns, lines or areas. Lengths are given in points and turned into pixels by Pt.
 * Value axes come from NiceScale, and series colours fall back to the theme's accents in series
 * order. Painter holds references to the chart and theme, so both must outlive the drawing, and
 * each helper sets its own colour, width or font on the shared context before using it.
 */
#include "platform/excel/chart_render.h"


#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>

#include "platform/excel/cairo_raster.h"
#include "platform/excel/drawing_color.h"
#include "platform/excel/number_format.h"

namespace plat::xl {
namespace {

constexpr char kChartFont[] = "DejaVu Sans";
constexpr double kMargin = 7;  // points, as every length below
constexpr double kTitleSize = 14;
constexpr double kLabelSize = 9;
constexpr double kLineWidth = 2.25;
constexpr double kGapWidth = 1.5;  // between column groups, in column widths
constexpr double kPieShare = 0.9;  // of the plot area's smaller side
constexpr double kDoughnutHole = 0.5;  // of the ring's radius
constexpr double kLegendKey = 7;
constexpr int kTargetTicks = 5;
constexpr std::size_t kFirstAccent = 4;  // accent1 in the theme's scheme
constexpr std::size_t kAccentCount = 6;
constexpr std::uint32_t kWhite = 0xFFFFFF;
constexpr std::uint32_t kTextColor = 0x595959;
constexpr std::uint32_t kGridColor = 0xD9D9D9;
constexpr std::uint32_t kFrameColor = 0xBFBFBF;

struct Box {
  double left = 0, top = 0, width = 0, height = 0;
  double Right() const { return left + width; }
  double Bottom() const { return top + height; }
};

struct Scale {
  // These defaults (0..1, step 1) are what NiceScale returns when it gives up.
  double low = 0, high = 1, step = 1;
  // 0 at low and 1 at high; values outside the scale fall outside 0..1. With a scale of 0..50, the
  // value 20 gives 0.4.
  double Fraction(double value) const { return (value - low) / (high - low); }
};

struct Spot {
  double x = 0, y = 0;
};
using Spots = std::vector<std::optional<Spot>>;  // nullopt: a gap

// Round steps from zero (or below it) to past the largest value; 0..1 for
// values that give no usable steps.
Scale NiceScale(const std::vector<double>& values) {
  // Both ends start at 0, so zero always lies inside the scale.
  double low = 0, high = 0;
  for (const double value : values) {
    low = std::min(low, value);
    high = std::max(high, value);
  }
  // Equal values, or no values at all, would give a zero span; widening it by 1 keeps the step
  // positive.
  if (high == low) high = low + 1;
  const double raw = (high - low) / kTargetTicks;
  if (!std::isfinite(raw) || raw <= 0) return {};
  const double magnitude = std::pow(10.0, std::floor(std::log10(raw)));
  const double norm = raw / magnitude;
  // The step is rounded up to 1, 2, 5 or 10 times a power of ten. For values 3 and 47: raw is 47/5
  // = 9.4, the magnitude is 1, the step is 10, and the scale is 0..50 with 5 steps.
  const double step = (norm <= 1 ? 1 : norm <= 2 ? 2 : norm <= 5 ? 5 : 10) * magnitude;
  Scale scale{std::floor(low / step) * step, std::ceil(high / step) * step, step};
  const double ticks = (scale.high - scale.low) / step;
  // Infinite or NaN values, or a span needing more than 20 steps, fall back to the default 0..1.
  if (!std::isfinite(ticks) || ticks < 1 || ticks > kTargetTicks * 4) return {};
  return scale;
}

// A scatter series' x for its point i: its own x, else i + 1.
std::optional<double> XOf(const ChartSeries& series, std::size_t i) {
  // No x values at all number the points 1, 2, ...; a shorter x list turns the points past its end
  // into gaps.
  if (series.xValues.empty()) return static_cast<double>(i + 1);
  return i < series.xValues.size() ? series.xValues[i] : std::nullopt;
}

// The font caches cairo and fontconfig fill on the first text are theirs for
// the life of the process; they are handed back at its end, so that a leak
// check at exit sees only what the system itself forgot.
class FontCaches {
 public:
  // Called before every font selection, so the caches are released at exit only in a process that
  // drew text.
  static void Used() { Instance().used_ = true; }

 private:
  static FontCaches& Instance() {
    // A function-local static is destroyed at process exit, which is when the destructor releases
    // the caches.
    static FontCaches caches;
    return caches;
  }
  ~FontCaches() {
    if (!used_) return;
    // cairo's static data is reset first, then fontconfig is finalised.
    Cairo().debugResetStaticData();
    Cairo().fcFini();
  }
  bool used_ = false;
};

class Painter {
 public:
  Painter(cairo_t* context, const ChartModel& chart, const Theme& theme, double pixelsPerPoint)
      : cr_(context), chart_(chart), theme_(theme), unit_(pixelsPerPoint) {}

  void Draw(PixelSize size);

 private:
  double Pt(double points) const { return points * unit_; }
  void SetColor(std::uint32_t rgb) const {
    Cairo().setSourceRgb(cr_, ((rgb >> 16) & 0xFF) / 255.0, ((rgb >> 8) & 0xFF) / 255.0, (rgb & 0xFF) / 255.0);
  }
  // The accents wrap every six series, so series 7 gets the same accent as series 1.
  std::uint32_t Accent(std::size_t index) const { return theme_.colors[kFirstAccent + index % kAccentCount]; }
  std::uint32_t Resolve(const DrawingColor& color, std::uint32_t fallback) const {
    const auto resolved = ResolveDrawingColor(color, theme_);
    return resolved ? resolved->rgb : fallback;
  }
  // The series' own colour is used if it resolves against the theme, else the accent for its
  // position.
  std::uint32_t SeriesColor(std::size_t index) const { return Resolve(chart_.series[index].color, Accent(index)); }
  std::uint32_t PointColor(std::size_t point) const;
  void Font(double points, bool bold) const {
    FontCaches::Used();
    Cairo().selectFontFace(cr_, kChartFont, CAIRO_FONT_SLANT_NORMAL,
                           bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
    Cairo().setFontSize(cr_, Pt(points));
  }
  double TextWidth(const std::string& text) const {
    cairo_text_extents_t extents;
    Cairo().textExtents(cr_, text.c_str(), &extents);
    return extents.x_advance;
  }
  // Text with its left edge at x (align 0), centre (0.5) or right (1), its
  // middle at y.
  void Text(const std::string& text, double x, double y, double align) const;
  void Fill(const Box& box, std::uint32_t rgb) const {
    SetColor(rgb);
    Cairo().rectangle(cr_, box.left, box.top, box.width, box.height);
    Cairo().fill(cr_);
  }
  void Line(double x0, double y0, double x1, double y1, std::uint32_t rgb) const {
    SetColor(rgb);
    // The width is at least one pixel, so gridlines stay visible at low pixels per point.
    Cairo().setLineWidth(cr_, std::max(Pt(0.75), 1.0));
    Cairo().moveTo(cr_, x0, y0);
    Cairo().lineTo(cr_, x1, y1);
    Cairo().stroke(cr_);
  }

  double DrawTitle(double width) const;
  double DrawLegend(const Box& area) const;
  Scale ValueScale() const;
  Scale XScale() const;
  std::size_t PointCount() const;
  void DrawValueTicks(const Box& plot, const Scale& scale, bool horizontal) const;
  void DrawAxes(const Box& plot, const Scale& scale, bool horizontal) const;
  void DrawPath(const Spots& spots, std::uint32_t rgb, bool joined, bool markers, bool closed) const;
  void DrawColumns(const Box& plot, const Scale& scale, bool horizontal) const;
  void DrawLines(const Box& plot, const Scale& scale) const;
  void DrawAreas(const Box& plot, const Scale& scale) const;
  void DrawPie(const Box& plot) const;
  void DrawScatter(const Box& plot, const Scale& x, const Scale& y) const;
  void DrawRadar(const Box& area) const;
  void DrawFrame(const Box& plot) const;

  cairo_t* cr_;
  const ChartModel& chart_;
  const Theme& theme_;
  double unit_;
};

std::uint32_t Painter::PointColor(std::size_t point) const {
  const ChartSeries& series = chart_.series.front();
  // A dPt with a set colour wins; if it fails to resolve, the point's accent is used. Otherwise
  // varyColors gives each slice its own accent, and without it every slice takes series 0's
  // colour.
  for (const auto& [index, color] : series.pointColors)
    if (index == point && color.IsSet()) return Resolve(color, Accent(point));
  return chart_.varyColors ? Accent(point) : SeriesColor(0);
}

void Painter::Text(const std::string& text, double x, double y, double align) const {
  cairo_font_extents_t font;
  Cairo().fontExtents(cr_, &font);
  SetColor(kTextColor);
  // The x position moves back by the advance times align. The baseline sits half of (ascent -
  // descent) below y, so the glyphs' middle falls on y.
  Cairo().moveTo(cr_, x - TextWidth(text) * align, y + (font.ascent - font.descent) / 2);
  Cairo().showText(cr_, text.c_str());
}

double Painter::DrawTitle(double width) const {
  if (chart_.title.empty()) return 0;
  Font(kTitleSize, true);
  // The title is centred on the full picture width, not the area. The height it reserves, 1.6
  // times the title size in points, is returned so Draw moves the area down by it.
  Text(chart_.title, width / 2, Pt(kTitleSize * 0.8), 0.5);
  return Pt(kTitleSize * 1.6);
}

double Painter::DrawLegend(const Box& area) const {
  std::vector<std::pair<std::string, std::uint32_t>> entries;
  // A pie or doughnut legend lists the categories with their slice colours. The other kinds list
  // series, naming an unnamed one "Series" plus its 1-based position.
  if ((chart_.kind == ChartKind::Pie || chart_.kind == ChartKind::Doughnut) && !chart_.series.empty()) {
    const auto categories = chart_.Categories();
    for (std::size_t i = 0; i < categories.size(); ++i) entries.emplace_back(categories[i], PointColor(i));
  } else {
    for (std::size_t k = 0; k < chart_.series.size(); ++k) {
      const std::string& name = chart_.series[k].name;
      entries.emplace_back(name.empty() ? "Series" + std::to_string(k + 1) : name, SeriesColor(k));
    }
  }
  if (entries.empty()) return 0;
  Font(kLabelSize, false);
  double textWidth = 0;
  for (const auto& entry : entries) textWidth = std::max(textWidth, TextWidth(entry.first));
  // The legend is as wide as the key, two margins and the longest name, but at most a third of the
  // area. Draw narrows the area by what this returns.
  const double width = std::min(Pt(kLegendKey + kMargin * 2) + textWidth, area.width / 3);
  const double line = Pt(kLabelSize * 1.5);
  double y = area.top + std::max(0.0, (area.height - line * static_cast<double>(entries.size())) / 2);
  // The key starts one margin inside the legend's reserved width.
  const double left = area.Right() - width + Pt(kMargin);
  for (const auto& [name, rgb] : entries) {
    if (y + line > area.Bottom()) break;
    Fill({left, y + (line - Pt(kLegendKey)) / 2, Pt(kLegendKey), Pt(kLegendKey)}, rgb);
    Text(name, left + Pt(kLegendKey + kMargin / 2), y + line / 2, 0);
    y += line;
  }
  return width;
}

Scale Painter::ValueScale() const {
  std::vector<double> values;
  for (const ChartSeries& series : chart_.series)
    for (const auto& value : series.values)
      if (value) values.push_back(*value);
  return NiceScale(values);
}

// A scatter chart's x of every point that has a y.
Scale Painter::XScale() const {
  std::vector<double> values;
  for (const ChartSeries& series : chart_.series)
    for (std::size_t i = 0; i < series.values.size(); ++i)
      if (const auto x = XOf(series, i); x && series.values[i]) values.push_back(*x);
  return NiceScale(values);
}

// Categories, or points of the longest series if more.
std::size_t Painter::PointCount() const {
  // The larger of the category count and the longest series is used, so every value gets a slot.
  std::size_t count = chart_.Categories().size();
  for (const ChartSeries& series : chart_.series) count = std::max(count, series.values.size());
  return count;
}

// Gridlines across the plot at the scale's steps, labelled below (horizontal)
// or on the left.
void Painter::DrawValueTicks(const Box& plot, const Scale& scale, bool horizontal) const {
  Font(kLabelSize, false);
  // The step count is rounded, since the division of doubles may not come out exact.
  const int ticks = static_cast<int>(std::lround((scale.high - scale.low) / scale.step));
  for (int t = 0; t <= ticks; ++t) {
    const double value = scale.low + scale.step * t;
    const double at = scale.Fraction(value);
    // A tick within half a step of zero is labelled 0, so rounding noise such as 1e-17 is not
    // printed.
    const std::string label = GeneralNumberText(std::abs(value) < scale.step / 2 ? 0 : value);
    if (horizontal) {
      const double x = plot.left + at * plot.width;
      Line(x, plot.top, x, plot.Bottom(), kGridColor);
      Text(label, x, plot.Bottom() + Pt(kLabelSize * 0.8), 0.5);
    } else {
      const double y = plot.Bottom() - at * plot.height;
      Line(plot.left, y, plot.Right(), y, kGridColor);
      Text(label, plot.left - Pt(3), y, 1);
    }
  }
}

void Painter::DrawAxes(const Box& plot, const Scale& scale, bool horizontal) const {
  DrawValueTicks(plot, scale, horizontal);
  const auto categories = chart_.Categories();
  // At least one slot, so an empty category list does not divide by zero.
  const double count = static_cast<double>(std::max<std::size_t>(categories.size(), 1));
  const double slot = (horizontal ? plot.height : plot.width) / count;
  double widest = Pt(kLabelSize);
  // Bar chart labels stack vertically, so only their line height matters; column labels sit side
  // by side, so their widths matter.
  for (const auto& name : categories) widest = std::max(widest, horizontal ? Pt(kLabelSize * 1.2) : TextWidth(name));
  // This is how many slots one label needs. A slot 20 pixels wide and a widest label of 45 give
  // every = 3, so labels 0, 3, 6, ... are drawn.
  const std::size_t every = static_cast<std::size_t>(std::ceil(widest / std::max(slot, 1e-9)));
  for (std::size_t i = 0; i < categories.size(); i += std::max<std::size_t>(every, 1)) {
    const double middle = (static_cast<double>(i) + 0.5) * slot;
    // Bar chart categories run from the bottom up, labelled at the left of the plot.
    if (horizontal) Text(categories[i], plot.left - Pt(3), plot.Bottom() - middle, 1);
    else Text(categories[i], plot.left + middle, plot.Bottom() + Pt(kLabelSize * 0.8), 0.5);
  }
}

void Painter::DrawColumns(const Box& plot, const Scale& scale, bool horizontal) const {
  const std::size_t count = PointCount();
  const double slot = (horizontal ? plot.height : plot.width) / static_cast<double>(std::max<std::size_t>(count, 1));
  // The group takes slot/(1 + 1.5) of each slot. A 50-pixel slot gives a 20-pixel group with a
  // 15-pixel gap on each side.
  const double group = slot / (1 + kGapWidth);
  // The group is split evenly among the series; Draw has already returned when there are none.
  const double bar = group / static_cast<double>(chart_.series.size());
  // The baseline is zero clamped into the scale, so when the scale does not reach zero the bars
  // start at its nearer end.
  const double zero = scale.Fraction(std::clamp(0.0, scale.low, scale.high));
  for (std::size_t k = 0; k < chart_.series.size(); ++k) {
    const auto& values = chart_.series[k].values;
    for (std::size_t i = 0; i < values.size(); ++i) {
      if (!values[i]) continue;
      // Bars run from the lower of the baseline and the value, so a negative value extends below
      // zero.
      const double from = std::min(zero, scale.Fraction(*values[i]));
      const double length = std::abs(scale.Fraction(*values[i]) - zero);
      // Offset along the category axis: slots before this one, half the gap, then the bars of
      // earlier series.
      const double across = static_cast<double>(i) * slot + (slot - group) / 2 + static_cast<double>(k) * bar;
      // In a bar chart the offset is measured up from the bottom, so the first category sits
      // lowest.
      if (horizontal)
        Fill({plot.left + from * plot.width, plot.Bottom() - across - bar, length * plot.width, bar}, SeriesColor(k));
      else
        Fill({plot.left + across, plot.Bottom() - (from + length) * plot.height, bar, length * plot.height},
             SeriesColor(k));
    }
  }
}

// A series' points: joined in order (a gap breaks an open line; a closed
// one goes round the gaps), each with a round marker.
void Painter::DrawPath(const Spots& spots, std::uint32_t rgb, bool joined, bool markers, bool closed) const {
  SetColor(rgb);
  Cairo().setLineWidth(cr_, Pt(kLineWidth));
  Cairo().setLineJoin(cr_, CAIRO_LINE_JOIN_ROUND);
  bool drawing = false;
  for (const auto& spot : spots) {
    if (!spot) {
      // A gap restarts an open line with a move. A closed path keeps drawing, so it joins across
      // the gap.
      drawing = drawing && closed;
      continue;
    }
    // When not joined, every point is only a move, so the stroke draws nothing and only the
    // markers show.
    if (drawing && joined) Cairo().lineTo(cr_, spot->x, spot->y);
    else Cairo().moveTo(cr_, spot->x, spot->y);
    drawing = true;
  }
  // The path is closed only if at least one point was placed.
  if (closed && drawing) Cairo().closePath(cr_);
  Cairo().stroke(cr_);
  if (!markers) return;
  for (const auto& spot : spots) {
    if (!spot) continue;
    // Markers have a radius of 1.5 line widths.
    Cairo().arc(cr_, spot->x, spot->y, Pt(kLineWidth * 1.5), 0, 2 * std::numbers::pi);
    Cairo().fill(cr_);
  }
}

void Painter::DrawLines(const Box& plot, const Scale& scale) const {
  const double slot = plot.width / static_cast<double>(std::max<std::size_t>(PointCount(), 1));
  for (std::size_t k = 0; k < chart_.series.size(); ++k) {
    Spots spots;
    for (const auto& value : chart_.series[k].values) {
      // Each point sits at the middle of its slot; spots.size() is the point's index.
      const double x = plot.left + (static_cast<double>(spots.size()) + 0.5) * slot;
      spots.push_back(value ? std::optional<Spot>(Spot{x, plot.Bottom() - scale.Fraction(*value) * plot.height})
                            : std::nullopt);
    }
    DrawPath(spots, SeriesColor(k), true, true, false);
  }
}

// Each point at its (x, y); lines between them as the chart's style and the
// series' line say.
void Painter::DrawScatter(const Box& plot, const Scale& x, const Scale& y) const {
  for (std::size_t k = 0; k < chart_.series.size(); ++k) {
    const ChartSeries& series = chart_.series[k];
    Spots spots;
    for (std::size_t i = 0; i < series.values.size(); ++i) {
      const auto across = XOf(series, i);
      // A point missing either x or y becomes a gap.
      if (!across || !series.values[i]) {
        spots.emplace_back();
        continue;
      }
      spots.push_back(Spot{plot.left + x.Fraction(*across) * plot.width,
                           plot.Bottom() - y.Fraction(*series.values[i]) * plot.height});
    }
    // Points are joined only when the chart's scatter style draws lines and the series' own line
    // is not hidden.
    DrawPath(spots, SeriesColor(k), chart_.scatterLines && !series.lineHidden, true, false);
  }
}

// A spoke per category clockwise from the top, named at its end, with a ring
// per step of the scale; each series a closed polygon over the spokes, from
// the centre (the scale's low end) to the largest value.
void Painter::DrawRadar(const Box& area) const {
  const auto categories = chart_.Categories();
  const std::size_t count = PointCount();
  // The radius leaves room outside the spokes for the category labels.
  const double radius = std::min(area.width, area.height) / 2 - Pt(kLabelSize * 1.5);
  if (count == 0 || radius <= 1) return;
  const double cx = area.left + area.width / 2, cy = area.top + area.height / 2;
  const auto angle = [&](std::size_t i) {
    // Spoke 0 points straight up, at -pi/2. cairo's y grows downwards, so rising angles go
    // clockwise.
    return -std::numbers::pi / 2 + 2 * std::numbers::pi * static_cast<double>(i) / static_cast<double>(count);
  };
  const auto spot = [&](std::size_t i, double fraction) {
    // The fraction is clamped, so values outside the scale stay on the disc.
    const double r = std::clamp(fraction, 0.0, 1.0) * radius;
    return Spot{cx + r * std::cos(angle(i)), cy + r * std::sin(angle(i))};
  };
  const Scale scale = ValueScale();
  const int ticks = static_cast<int>(std::lround((scale.high - scale.low) / scale.step));
  // Rings start at the first step, so none is drawn at the centre.
  for (int t = 1; t <= ticks; ++t)
    for (std::size_t i = 0; i < count; ++i) {
      const Spot from = spot(i, static_cast<double>(t) / ticks), to = spot((i + 1) % count, static_cast<double>(t) / ticks);
      Line(from.x, from.y, to.x, to.y, kGridColor);
    }
  Font(kLabelSize, false);
  for (std::size_t i = 0; i < count; ++i) {
    const Spot end = spot(i, 1);
    Line(cx, cy, end.x, end.y, kGridColor);
    const double out = Pt(kLabelSize * 0.8);
    // The align makes labels on right-hand spokes start at the spoke end (cos 1 gives 0) and
    // labels on left-hand spokes end there (align 1). Labels at the top and bottom are centred.
    // Spokes with no category get no label.
    if (i < categories.size())
      Text(categories[i], end.x + out * std::cos(angle(i)), end.y + out * std::sin(angle(i)),
           0.5 - 0.5 * std::cos(angle(i)));
  }
  for (std::size_t k = 0; k < chart_.series.size(); ++k) {
    Spots spots;
    for (std::size_t i = 0; i < chart_.series[k].values.size(); ++i) {
      const auto& value = chart_.series[k].values[i];
      // The scale's low end is the centre, not zero.
      spots.push_back(value ? std::optional<Spot>(spot(i, scale.Fraction(*value))) : std::nullopt);
    }
    DrawPath(spots, SeriesColor(k), true, false, true);
  }
}

// Each run of values between gaps filled down to the zero line.
void Painter::DrawAreas(const Box& plot, const Scale& scale) const {
  const double slot = plot.width / static_cast<double>(std::max<std::size_t>(PointCount(), 1));
  // The zero line is clamped into the scale, so areas fill down to its nearer edge when the scale
  // does not contain zero.
  const double zero = plot.Bottom() - scale.Fraction(std::clamp(0.0, scale.low, scale.high)) * plot.height;
  for (std::size_t k = 0; k < chart_.series.size(); ++k) {
    const auto& values = chart_.series[k].values;
    SetColor(SeriesColor(k));
    // Here i advances in the inner loop, which consumes a whole run of values at once.
    for (std::size_t i = 0; i < values.size();) {
      if (!values[i]) {
        ++i;
        continue;
      }
      const double first = plot.left + (static_cast<double>(i) + 0.5) * slot;
      Cairo().moveTo(cr_, first, zero);
      double x = first;
      // Each run is traced from the baseline under its first point, over its values, and back down
      // under its last point before being closed and filled.
      for (; i < values.size() && values[i]; ++i) {
        x = plot.left + (static_cast<double>(i) + 0.5) * slot;
        Cairo().lineTo(cr_, x, plot.Bottom() - scale.Fraction(*values[i]) * plot.height);
      }
      Cairo().lineTo(cr_, x, zero);
      Cairo().closePath(cr_);
      Cairo().fill(cr_);
    }
  }
}

void Painter::DrawPie(const Box& plot) const {
  if (chart_.series.empty()) return;
  const auto& values = chart_.series.front().values;
  double total = 0;
  // Only positive values count; zero and negative values get no slice.
  for (const auto& value : values)
    if (value && *value > 0) total += *value;
  // A total of zero or less, NaN or infinite draws nothing.
  if (!(total > 0) || !std::isfinite(total)) return;
  const double cx = plot.left + plot.width / 2, cy = plot.top + plot.height / 2;
  const double radius = std::min(plot.width, plot.height) / 2 * kPieShare;
  double angle = -std::numbers::pi / 2;  // the first slice starts at the top, clockwise
  for (std::size_t i = 0; i < values.size(); ++i) {
    if (!values[i] || *values[i] <= 0) continue;
    // Each slice sweeps its share of the full turn. Values 1 and 3 give a total of 4, so the first
    // slice sweeps pi/2.
    const double sweep = *values[i] / total * 2 * std::numbers::pi;
    Cairo().moveTo(cr_, cx, cy);
    Cairo().arc(cr_, cx, cy, radius, angle, angle + sweep);
    Cairo().closePath(cr_);
    SetColor(PointColor(i));
    // The path is kept after filling so it can be stroked in white, separating the slices.
    Cairo().fillPreserve(cr_);
    SetColor(kWhite);
    Cairo().setLineWidth(cr_, Pt(0.75));
    Cairo().stroke(cr_);
    angle += sweep;
  }
  if (chart_.kind != ChartKind::Doughnut) return;
  // A doughnut is a pie with a white disc of half the radius painted over its centre.
  Cairo().arc(cr_, cx, cy, radius * kDoughnutHole, 0, 2 * std::numbers::pi);
  SetColor(kWhite);
  Cairo().fill(cr_);
}

void Painter::DrawFrame(const Box& plot) const {
  SetColor(kFrameColor);
  Cairo().setLineWidth(cr_, std::max(Pt(0.75), 1.0));
  Cairo().rectangle(cr_, plot.left, plot.top, plot.width, plot.height);
  Cairo().stroke(cr_);
}

void Painter::Draw(PixelSize size) {
  Fill({0, 0, static_cast<double>(size.width), static_cast<double>(size.height)}, kWhite);
  Box area{Pt(kMargin), Pt(kMargin), size.width - 2 * Pt(kMargin), size.height - 2 * Pt(kMargin)};
  const double title = DrawTitle(size.width);
  area.top += title;
  area.height -= title;
  // The legend takes its width from the right of the area; the title has already taken its height
  // from the top.
  if (chart_.legend) area.width -= DrawLegend(area);
  if (area.width <= 1 || area.height <= 1) return;
  // Kind Other, or no series at all, draws only the frame of the area.
  if (chart_.kind == ChartKind::Other || chart_.series.empty()) return DrawFrame(area);
  if (chart_.kind == ChartKind::Pie || chart_.kind == ChartKind::Doughnut) return DrawPie(area);
  if (chart_.kind == ChartKind::Radar) return DrawRadar(area);
  const bool horizontal = chart_.kind == ChartKind::Bar;
  const Scale scale = ValueScale();
  Font(kLabelSize, false);
  double labels = 0;
  // A bar chart puts category names at the left, so the left strip fits the widest category. The
  // other kinds fit the wider of the scale's two end labels.
  if (horizontal)
    for (const auto& name : chart_.Categories()) labels = std::max(labels, TextWidth(name));
  else
    labels = std::max(TextWidth(GeneralNumberText(scale.low)), TextWidth(GeneralNumberText(scale.high)));
  labels = std::min(labels + Pt(5), area.width / 3);
  // A strip of 1.6 times the label size in points is left below the plot for the bottom labels.
  const Box plot{area.left + labels, area.top, area.width - labels, area.height - Pt(kLabelSize * 1.6)};
  if (plot.width <= 1 || plot.height <= 1) return;
  if (chart_.kind == ChartKind::Scatter) {
    const Scale x = XScale();
    // In a scatter chart, y ticks are labelled at the left and x ticks along the bottom.
    DrawValueTicks(plot, scale, false);
    DrawValueTicks(plot, x, true);
    return DrawScatter(plot, x, scale);
  }
  DrawAxes(plot, scale, horizontal);
  if (chart_.kind == ChartKind::Line) DrawLines(plot, scale);
  else if (chart_.kind == ChartKind::Area) DrawAreas(plot, scale);
  else DrawColumns(plot, scale, horizontal);
}

}  // namespace

Raster RenderChart(const ChartModel& chart, const Theme& theme, PixelSize size, double pixelsPerPoint) {
  Raster raster(size.width, size.height);
  CairoRaster canvas(raster);
  // If cairo could not set up the context, the raster is returned undrawn.
  if (!canvas.Ok()) return raster;
  Painter(canvas.Context(), chart, theme, pixelsPerPoint).Draw(size);
  return raster;
}

}  // namespace plat::xl
