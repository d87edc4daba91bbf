#pragma once
// Helpers shared by the format members of a Range (excel_range_format.cpp,
// excel_range_font.cpp). Within the platform only.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/com/dispatch_object.h"
#include "platform/com/variant.h"
#include "platform/excel/excel_colors.h"
#include "platform/excel/workbook_model.h"

namespace plat {

class RangeView;
struct ExcelSession;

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

inline constexpr LONG xlUnderlineStyleNone = -4142;
inline constexpr LONG xlUnderlineStyleSingle = 2;
inline constexpr LONG xlUnderlineStyleDouble = -4119;

// What a Font answers of one cell, run or character.
struct FontValues {
  std::string name;
  double size = 0;
  bool bold = false, italic = false, strike = false, subscript = false, superscript = false;
  LONG underline = 0, color = 0, colorIndex = 0;
};

// A Font of `fonts` (a property differing between them is VT_NULL) and a
// Characters of `text` whose Font is that of `fonts`.
IDispatch* NewFontView(std::shared_ptr<ExcelSession> session, std::vector<FontValues> fonts);
IDispatch* NewCharactersView(std::shared_ptr<ExcelSession> session, std::u16string text,
                             std::vector<FontValues> fonts);

}  // namespace plat
