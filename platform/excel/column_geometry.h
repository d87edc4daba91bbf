#pragma once
// Column widths and row heights in pixels and points, as the spreadsheet lays
// out a sheet at 96 pixels per inch and 100% zoom.
//
// A stored column width w counts characters of the Normal style's font,
// padding included; its pixels are
//   trunc(((256 w + trunc(128 / MDW)) / 256) * MDW)
// with MDW the font's maximum digit width in pixels (Calibri 11: 7), and its
// points three quarters of that.
#include <optional>
#include <string_view>

#include "platform/core/export.h"

namespace plat::xl {

inline constexpr double kPointsPerPixel = 0.75;
inline constexpr int kDefaultBaseColumnWidth = 8;      // digits
inline constexpr double kDefaultRowHeightPoints = 15;  // Calibri 11

// The widest digit of a font, in whole pixels: the font's digit advance (a
// fraction of its height) times its size in pixels, rounded. Known fonts:
// Calibri, Arial, Times New Roman, Courier New, Verdana, Tahoma, Consolas
// (names without regard to case); another font measures as Calibri. So
// Calibri 11 and Arial 10 give 7, Calibri 14 gives 9, Times New Roman 12
// gives 8. At least 1.
PLATFORM_API int MaxDigitWidth(std::string_view fontName, double sizePoints);

PLATFORM_API int ColumnWidthPixels(double width, int maxDigitWidth);

// What a sheet's format says of columns and rows it does not list.
struct SheetDefaults {
  std::optional<double> defaultColumnWidth;  // characters, padding included
  int baseColumnWidth = kDefaultBaseColumnWidth;  // digits, padding excluded
  std::optional<double> defaultRowHeight;    // points
};

// The default column: `defaultColumnWidth` when given; else `baseColumnWidth`
// digits and 5 pixels of padding and gridline, rounded up to a multiple of
// 8 pixels (Calibri 11: 64 pixels, 48 points).
PLATFORM_API int DefaultColumnWidthPixels(const SheetDefaults& defaults, int maxDigitWidth);

// A column's width in points: its own width or the default; 0 when hidden.
PLATFORM_API double ColumnWidthPoints(std::optional<double> width, bool hidden, const SheetDefaults& defaults,
                                      int maxDigitWidth);

// A row's height in points: its own height (`ht`) or the default (15 points
// when the sheet gives none), on whole pixels as the sheet shows it (14.3
// points show as 19 pixels, 14.25 points); 0 when hidden.
PLATFORM_API double RowHeightPoints(std::optional<double> height, bool hidden, const SheetDefaults& defaults);

}  // namespace plat::xl
