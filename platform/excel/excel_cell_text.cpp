#include "platform/excel/excel_cell_text.h"

#include <cmath>
#include <optional>

#include "platform/cad/glyph_advances.h"
#include "platform/core/textconv.h"
#include "platform/excel/column_geometry.h"
#include "platform/excel/number_format.h"

namespace plat {
namespace {

constexpr double kPixelsPerPoint = 1 / xl::kPointsPerPixel;
// Of a column's pixels, these are no room for its text: 2 each side and the
// gridline (column_geometry.h counts them in a width).
constexpr double kColumnPaddingPixels = 5;

// A text's screen width in the room's font; nothing when no font file can be
// measured (the text then counts as fitting).
std::optional<double> TextPixels(std::string_view text, const CellRoom& room) {
  return cad::TextAdvancePixels(room.fontName, {room.bold, room.italic}, Utf8ToUtf16(text),
                                room.sizePoints * kPixelsPerPoint);
}

}  // namespace

std::string NumberCellText(double value, std::string_view code, bool date1904) {
  return xl::FormatNumber(value, code, date1904).text;
}

std::string NumberCellText(double value, std::string_view code, bool date1904, const CellRoom& room) {
  const double pixels = room.widthPoints * kPixelsPerPoint - kColumnPaddingPixels;
  const auto fits = [&](std::string_view text) {
    const std::optional<double> width = TextPixels(text, room);
    return !width || *width <= pixels;
  };
  if (const std::optional<xl::FormattedText> shown = xl::NumberFormat(code).FormatFitting(value, date1904, fits))
    return shown->text;
  const std::optional<double> hash = TextPixels("#", room);
  const double count = hash && *hash > 0 ? std::floor(std::max(0.0, pixels) / *hash) : 1;
  return std::string(static_cast<std::size_t>(count), '#');
}

std::string StringCellText(std::string_view text, std::string_view code) {
  return xl::NumberFormat(code).FormatText(text).text;
}

}  // namespace plat
