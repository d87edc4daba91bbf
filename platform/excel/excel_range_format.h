#pragma once
// Helpers shared by the format members of a Range (excel_range_format.cpp,
// excel_range_font.cpp). Within the platform only.
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/com/dispatch_object.h"
#include "platform/com/variant.h"
#include "platform/core/inline_list.h"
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

// A book's palette: the default one itself when the file lists none (most
// do not), else the file's built into `scratch`.
const xl::IndexedPalette& PaletteOf(const xl::Workbook& book, xl::IndexedPalette& scratch);
// 0x00BBGGRR of a stored colour; nothing when automatic or not given.
std::optional<xl::ExcelColor> ResolveColor(const xl::Workbook& book, const xl::Color& color);
// The formats of the cells of the range's first area: each stored cell's,
// and Excel's default once for the cells not stored. Most ranges asked are
// one cell, kept without an allocation.
using CellFormatList = InlineList<const xl::CellFormat*, 1>;
CellFormatList CellFormats(const RangeView& range);
HRESULT ReturnNull(DispatchCall& call);

// The number `of` gives for every item of `items`; VT_NULL when they differ
// or there are none.
template <class List, class Of>
HRESULT ReturnCommonValue(DispatchCall& call, const List& items, Of of) {
  if (items.empty()) return ReturnNull(call);
  const LONG first = of(*items.begin());
  for (const auto& each : items)
    if (of(each) != first) return ReturnNull(call);
  call.Return(MakeVariantI4(first));
  return S_OK;
}

// The field common to all `values`; VT_NULL when they differ.
// No values at all (a conditional format that leaves the property alone) is
// VT_NULL too.
template <class Values>
HRESULT ReturnCommon(DispatchCall& call, std::span<const Values> values, LONG Values::*field) {
  return ReturnCommonValue(call, values, [field](const Values& each) { return each.*field; });
}

// Font and Characters.
void AddRangeFontMembers(DispatchTable& table);

inline constexpr LONG xlUnderlineStyleNone = -4142;
inline constexpr LONG xlUnderlineStyleSingle = 2;
inline constexpr LONG xlUnderlineStyleDouble = -4119;

// The views of Interior, Border and Font over the values of some cells (or
// of a conditional format); each property is common to all or VT_NULL.
IDispatch* NewInteriorView(ExcelSession& session, std::span<const InteriorValues> cells);
IDispatch* NewBorderView(ExcelSession& session, std::span<const FormatValues> cells);
// A fill as Interior shows it. A conditional format's solid fill shows its
// bgColor, a cell's its fgColor.
InteriorValues InteriorOf(const xl::Workbook& book, const xl::Fill& fill, bool differential);
// One edge of a border as Border shows it.
FormatValues EdgeValues(const xl::Workbook& book, const xl::BorderEdge& edge);

struct FontValues {
  std::string name;
  double size = 0;
  bool bold = false, italic = false, strike = false, subscript = false, superscript = false;
  LONG underline = 0, color = 0, colorIndex = 0;
  // xl::FontField bits of the properties given; the others are VT_NULL (a
  // conditional format's font sets only some).
  std::uint16_t given = 0xFFFF;
};

// The fonts a Font shows: one for a cell of one font, kept without an allocation.
using FontList = InlineList<FontValues, 1>;

FontValues FontValuesOf(const xl::Workbook& book, const xl::Font& font);
// A Font of `fonts` (a property differing between them is VT_NULL) and a
// Characters of `text` whose Font is that of `fonts`.
IDispatch* NewFontView(ExcelSession& session, std::vector<FontValues> fonts);
IDispatch* NewCharactersView(ExcelSession& session, std::u16string text,
                             std::vector<FontValues> fonts);
IDispatch* NewCharactersView(ExcelSession& session, std::u16string text,
                             std::vector<FontValues> fonts);

}  // namespace plat
