// The interior reader; the border and font readers have files of their own.
#include "addin/cell_format_readers.h"

#include "platform/excel/excel_dispid.h"

namespace {

namespace id = excel_dispid;
using automation::Value;

constexpr std::int32_t xlColorIndexAutomatic = -4105;
// From this version Interior.Color is read whatever the colour index.
constexpr int kInteriorColorExcel = 12;

// Workbook.Colors(index): the palette colour.
std::int32_t PaletteColor(COleDispatchDriver& workbook, std::int32_t index) {
  Value color;
  automation::Get(workbook, id::kColors, color, {plat::MakeVariantI4(index)});
  return automation::ToInt32(*color);
}

void ReadInteriorColor(CellTransferRecord& record, COleDispatchDriver& interior, COleDispatchDriver& workbook,
                       int excelMajorVersion) {
  if (excelMajorVersion >= kInteriorColorExcel) {
    Value color;
    automation::Get(interior, id::kColor, color);
    record.interiorColor = automation::Truncated(automation::ToDouble(*color));
  } else if (record.interiorColorIndex > 0) {
    record.interiorColor = PaletteColor(workbook, record.interiorColorIndex);
  }
}

}  // namespace

namespace cell_format {

void ReadInterior(CellTransferRecord& record, COleDispatchDriver& interior, COleDispatchDriver& workbook,
                  int excelMajorVersion) {
  try {
    Value colorIndex;
    automation::Get(interior, id::kColorIndex, colorIndex);
    record.interiorColorIndex = automation::ToInt32(*colorIndex);  // no usability test
    ReadInteriorColor(record, interior, workbook, excelMajorVersion);
    Value pattern;
    automation::Get(interior, id::kPattern, pattern);
    if (pattern.Usable()) record.interiorPattern = automation::ToInt32(*pattern);
    Value patternIndex;
    automation::Get(interior, id::kPatternColorIndex, patternIndex);
    const std::int32_t index = patternIndex.Usable() ? automation::ToInt32(*patternIndex) : xlNoneValue;
    const bool noColor = index == xlNoneValue || index == xlColorIndexAutomatic || index <= 0;
    record.patternColor = noColor ? 0 : PaletteColor(workbook, index);
  } catch (...) {
    // The record keeps what was read; the transfer goes on.
  }
}

}  // namespace cell_format
