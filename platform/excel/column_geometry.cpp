#include "platform/excel/column_geometry.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "platform/core/textconv.h"

namespace plat::xl {
namespace {

constexpr double kPixelsPerPoint = 96.0 / 72.0;
constexpr int kColumnPadding = 5;  // 2 pixels each side and the gridline
constexpr int kColumnRounding = 8;
constexpr double kWidthUnits = 256;
constexpr double kMaxColumnPixels = 1 << 20;  // far past the widest column (255 characters)

// Digit advance of each font as a fraction of its em (the fonts' metrics).
struct FontDigits {
  std::string_view name;
  double advance;
};
constexpr std::array<FontDigits, 7> kFontDigits = {{
    {"calibri", 1038.0 / 2048},
    {"arial", 1139.0 / 2048},
    {"times new roman", 1024.0 / 2048},
    {"courier new", 1229.0 / 2048},
    {"verdana", 1302.0 / 2048},
    {"tahoma", 1118.0 / 2048},
    {"consolas", 1126.0 / 2048},
}};
constexpr double kFallbackAdvance = kFontDigits[0].advance;

double LookUpAdvance(std::string_view fontName) {
  for (const FontDigits& font : kFontDigits) {
    if (plat::EqualsNoCase(fontName, font.name)) return font.advance;
  }
  return kFallbackAdvance;
}

// A sheet asks its columns' widths in one font, some three times a cell:
// the last name asked is kept, so the table is searched once per font. The
// stand-in's Excel runs on one thread.
double DigitAdvance(std::string_view fontName) {
  static std::string lastName;
  static double lastAdvance = 0;
  static bool known = false;
  if (!known || lastName != fontName) {
    lastName.assign(fontName);
    lastAdvance = LookUpAdvance(fontName);
    known = true;
  }
  return lastAdvance;
}

double OnWholePixels(double points) { return std::round(points / kPointsPerPixel) * kPointsPerPixel; }

}  // namespace

int MaxDigitWidth(std::string_view fontName, double sizePoints) {
  const double pixels = std::round(DigitAdvance(fontName) * sizePoints * kPixelsPerPoint);
  return pixels >= 1 ? static_cast<int>(pixels) : 1;
}

int ColumnWidthPixels(double width, int maxDigitWidth) {
  const double mdw = maxDigitWidth;
  const double padding = std::trunc(128 / mdw);
  const double pixels = std::trunc((kWidthUnits * width + padding) / kWidthUnits * mdw);
  return static_cast<int>(std::clamp(pixels, 0.0, kMaxColumnPixels));
}

int DefaultColumnWidthPixels(const SheetDefaults& defaults, int maxDigitWidth) {
  if (defaults.defaultColumnWidth) return ColumnWidthPixels(*defaults.defaultColumnWidth, maxDigitWidth);
  const int pixels = defaults.baseColumnWidth * maxDigitWidth + kColumnPadding;
  return (pixels + kColumnRounding - 1) / kColumnRounding * kColumnRounding;
}

double ColumnWidthPoints(std::optional<double> width, bool hidden, const SheetDefaults& defaults, int maxDigitWidth) {
  if (hidden) return 0;
  const int pixels = width ? ColumnWidthPixels(*width, maxDigitWidth) : DefaultColumnWidthPixels(defaults, maxDigitWidth);
  return pixels * kPointsPerPixel;
}

double RowHeightPoints(std::optional<double> height, bool hidden, const SheetDefaults& defaults) {
  if (hidden) return 0;
  return OnWholePixels(height.value_or(defaults.defaultRowHeight.value_or(kDefaultRowHeightPoints)));
}

}  // namespace plat::xl
