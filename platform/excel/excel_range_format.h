#pragma once
// Helpers shared by the format members of a Range (excel_range_format.cpp,
// excel_range_font.cpp). Within the platform only.
#include <optional>
#include <vector>

#include "platform/com/dispatch_object.h"
#include "platform/com/variant.h"
#include "platform/excel/excel_colors.h"
#include "platform/excel/workbook_model.h"

namespace plat {

class RangeView;

// What a Border (or one long property) answers for one cell.
struct FormatValues {
  LONG lineStyle = 0;
  LONG weight = 0;
  LONG color = 0;
  LONG colorIndex = 0;
  friend bool operator==(const FormatValues&, const FormatValues&) = default;
};

struct InteriorValues {
  LONG color = 0;
  LONG colorIndex = 0;
  LONG pattern = 0;
  LONG patternColor = 0;
  LONG patternColorIndex = 0;
};

// 0x00BBGGRR of a stored colour; nothing when automatic or not given.
std::optional<xl::ExcelColor> ResolveColor(const xl::Workbook& book, const xl::Color& color);
// The formats of the cells of the range's first area: each stored cell's,
// and Excel's default once for the cells not stored.
std::vector<const xl::CellFormat*> CellFormats(const RangeView& range);
HRESULT ReturnNull(DispatchCall& call);

// The field common to all `values`; VT_NULL when they differ.
template <class Values>
HRESULT ReturnCommon(DispatchCall& call, const std::vector<Values>& values, LONG Values::*field) {
  for (const Values& each : values)
    if (each.*field != values.front().*field) return ReturnNull(call);
  call.Return(MakeVariantI4(values.front().*field));
  return S_OK;
}

// Font and Characters.
void AddRangeFontMembers(DispatchTable& table);

}  // namespace plat
