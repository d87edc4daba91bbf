// Range.Font and Range.Characters: the fonts of the cells and of the runs of
// their rich texts. A property differing between them is VT_NULL.
#include <algorithm>

#include "platform/com/variant.h"
#include "platform/core/textconv.h"
#include "platform/excel/excel_dispid.h"
#include "platform/excel/excel_errors.h"
#include "platform/excel/excel_range_format.h"
#include "platform/excel/excel_range_view.h"
#include "platform/excel/text_run_index.h"

namespace plat {
namespace {

// The ColorIndex reported when a font's colour does not resolve to a colour, that is, when it is
// automatic.
constexpr LONG kAutomaticColorIndex = -4105;
// The last name tried, after the font's own name and then the name of the book's first font.
constexpr char kFallbackFontName[] = "Calibri";
// xlUnderlineStyle* in Underline's order.
constexpr LONG kUnderlines[] = {xlUnderlineStyleNone, 2, -4119, 4, 5};

}  // namespace

// The name falls back from the font's own name to fonts[0] of the book, so the book must hold at
// least one font. The underline indexes kUnderlines by the enum's value, so that enum must keep
// those five values in that order. An unresolved colour gives Color 0 and the automatic
// ColorIndex.
FontValues FontValuesOf(const xl::Workbook& book, const xl::Font& font) {
  FontValues values;
  values.name = !font.name.empty()                  ? font.name
                : !book.styles.fonts[0].name.empty() ? book.styles.fonts[0].name
                                                     : kFallbackFontName;
  values.size = font.size;
  values.bold = font.bold;
  values.italic = font.italic;
  values.strike = font.strike;
  values.subscript = font.verticalRun == xl::VerticalRun::Subscript;
  values.superscript = font.verticalRun == xl::VerticalRun::Superscript;
  values.underline = kUnderlines[static_cast<std::size_t>(font.underline)];
  const auto color = ResolveColor(book, font.color);
  values.color = color ? static_cast<LONG>(*color) : 0;
  // PaletteOf may return a reference into scratch, so scratch must live until ColorIndexOf has
  // returned.
  xl::IndexedPalette scratch;
  values.colorIndex = color ? xl::ColorIndexOf(*color, PaletteOf(book, scratch)) : kAutomaticColorIndex;
  return values;
}

namespace {

// Holds one FontValues per cell or text run it stands for. Each property returns the value they
// share, or VT_NULL.
class FontView final : public ExcelObject {
 public:
  FontView(ExcelSession& session, FontList fonts)
      : ExcelObject(Table(), session), fonts_(std::move(fonts)) {}

 private:
  // Built once and shared by every FontView. Subscript and Superscript both test the vertical-run
  // bit, and Color and ColorIndex both test the colour bit.
  static const DispatchTable& Table() {
    static const DispatchTable table = [] {
      DispatchTable t("Font");
      t.Add(excel_dispid::kName, "Name", DISPATCH_PROPERTYGET,
            Field<&FontValues::name, MakeVariantBstr, xl::kFontName>);
      t.Add(excel_dispid::kSize, "Size", DISPATCH_PROPERTYGET, Field<&FontValues::size, MakeVariantR8, xl::kFontSize>);
      t.Add(excel_dispid::kBold, "Bold", DISPATCH_PROPERTYGET,
            Field<&FontValues::bold, MakeVariantBool, xl::kFontBold>);
      t.Add(excel_dispid::kItalic, "Italic", DISPATCH_PROPERTYGET,
            Field<&FontValues::italic, MakeVariantBool, xl::kFontItalic>);
      t.Add(excel_dispid::kStrikethrough, "Strikethrough", DISPATCH_PROPERTYGET,
            Field<&FontValues::strike, MakeVariantBool, xl::kFontStrike>);
      t.Add(excel_dispid::kSubscript, "Subscript", DISPATCH_PROPERTYGET,
            Field<&FontValues::subscript, MakeVariantBool, xl::kFontVerticalRun>);
      t.Add(excel_dispid::kSuperscript, "Superscript", DISPATCH_PROPERTYGET,
            Field<&FontValues::superscript, MakeVariantBool, xl::kFontVerticalRun>);
      t.Add(excel_dispid::kUnderline, "Underline", DISPATCH_PROPERTYGET,
            Field<&FontValues::underline, MakeVariantI4, xl::kFontUnderline>);
      t.Add(excel_dispid::kColor, "Color", DISPATCH_PROPERTYGET,
            Field<&FontValues::color, MakeVariantI4, xl::kFontColor>);
      t.Add(excel_dispid::kColorIndex, "ColorIndex", DISPATCH_PROPERTYGET,
            Field<&FontValues::colorIndex, MakeVariantI4, xl::kFontColor>);
      return t;
    }();
    return table;
  }

  // Returns VT_NULL when the list is empty, when any entry lacks `bit` in `given`, or when any
  // entry's field differs from the first's. For example, one bold cell and one cell that is not
  // bold give VT_NULL for Bold.
  template <auto field, auto make, xl::FontField bit>
  static HRESULT Field(DispatchObject& self, DispatchCall& call) {
    const auto& fonts = static_cast<FontView&>(self).fonts_;
    if (fonts.empty()) return ReturnNull(call);
    for (const FontValues& each : fonts)
      if ((each.given & bit) == 0) return ReturnNull(call);
    for (const FontValues& each : fonts)
      if (each.*field != fonts.front().*field) return ReturnNull(call);
    call.Return(make(fonts.front().*field));
    return S_OK;
  }

  FontList fonts_;
};

// Goes from the cell's style to its cell format, then to that format's font. Both indices must be
// in range.
const xl::Font& CellFont(const xl::Workbook& book, const xl::Cell& cell) {
  return book.styles.fonts[book.styles.cellFormats[cell.style].font];
}

// Only string cells have rich text, and a string with no runs counts as none, so callers use the
// cell's own font instead.
const xl::RichText* RichTextOf(const xl::Workbook& book, const xl::Cell& cell) {
  const xl::RichText* rich = cell.kind == xl::CellKind::String ? &book.StringOf(cell) : nullptr;
  return rich && !rich->runs.empty() ? rich : nullptr;
}

// A run with no font of its own takes the cell's font.
FontValues RunFont(const xl::Workbook& book, const xl::Cell& cell, const xl::TextRun& run) {
  return FontValuesOf(book, run.font ? *run.font : CellFont(book, cell));
}

// The fonts of a cell's whole text: those of its runs that hold a character.
template <class List>
void AddCellFonts(const xl::Workbook& book, const xl::Cell& cell, List& fonts) {
  const xl::RichText* rich = RichTextOf(book, cell);
  if (!rich) {
    fonts.push_back(FontValuesOf(book, CellFont(book, cell)));
    return;
  }
  const std::size_t before = fonts.size();
  for (std::size_t i = 0; i < rich->runs.size(); ++i) {
    // A run reaches from its begin to the next run's begin, and the last run reaches to the end of
    // the text. With text "abc" and runs beginning at 0 and 3, run 0 covers [0,3) and is added,
    // while run 1 covers nothing and is skipped.
    const std::size_t end = i + 1 < rich->runs.size() ? rich->runs[i + 1].begin : rich->text.size();
    if (end > rich->runs[i].begin) fonts.push_back(RunFont(book, cell, rich->runs[i]));
  }
  // If every run was empty, the cell font stands in, so each cell adds at least one entry.
  if (fonts.size() == before) fonts.push_back(FontValuesOf(book, CellFont(book, cell)));
}

// The fonts of the UTF-16 units [from, to) of a cell's text, found in the
// index of its runs.
void AddTextFonts(const xl::Workbook& book, const xl::Cell& cell, const xl::TextRunIndex* index, std::size_t from,
                  std::size_t to, std::vector<FontValues>& fonts) {
  const xl::RichText* rich = RichTextOf(book, cell);
  // ForRunsOver calls back with the index of each run overlapping [from, to).
  if (rich && index)
    index->ForRunsOver(from, to, [&](std::size_t run) { fonts.push_back(RunFont(book, cell, rich->runs[run])); });
  // This tests the whole vector, not only what this call added, so callers pass an empty one to
  // get the cell-font fallback.
  if (fonts.empty()) fonts.push_back(FontValuesOf(book, CellFont(book, cell)));
}

HRESULT Font(DispatchObject& self, DispatchCall& call) {
  auto& range = static_cast<RangeView&>(self);
  const xl::Workbook& book = range.Model();
  const xl::CellRange& area = range.First();
  // Only the first area of the range is read.
  FontList fonts;
  // One stored cell (as the add-in asks, cell by cell) is its own fonts: no
  // lists of the stored cells and of the styles of those not stored.
  const xl::Cell* single =
      area.first == area.last ? range.Sheet().cells.Find(area.first.row, area.first.column) : nullptr;
  if (single) {
    AddCellFonts(book, *single, fonts);
  } else {
    // The stored cells give their run fonts, and the styles of the area's cells that are not
    // stored each give one font.
    for (const xl::Cell* cell : range.Sheet().StoredCells(area)) AddCellFonts(book, *cell, fonts);
    for (const std::uint32_t style : range.Sheet().EmptyCellStyles(area))
      fonts.push_back(FontValuesOf(book, book.styles.fonts[book.styles.cellFormats[style].font]));
  }
  ReturnObject(call, new FontView(range.Session(), std::move(fonts)));
  return S_OK;
}

// A snapshot of a span of a cell's text and the fonts covering it.
class CharactersView final : public ExcelObject {
 public:
  CharactersView(ExcelSession& session, std::u16string text, std::vector<FontValues> fonts)
      : ExcelObject(Table(), session), text_(std::move(text)), fonts_(std::move(fonts)) {}

 private:
  static const DispatchTable& Table() {
    static const DispatchTable table = [] {
      DispatchTable t("Characters");
      t.Add(excel_dispid::kText, "Text", DISPATCH_PROPERTYGET, Member<&CharactersView::Text>);
      t.Add(excel_dispid::kCount, "Count", DISPATCH_PROPERTYGET, Member<&CharactersView::Count>);
      t.Add(excel_dispid::kFont, "Font", DISPATCH_PROPERTYGET, Member<&CharactersView::Font>);
      return t;
    }();
    return table;
  }

  // The text is kept in UTF-16 and converted to UTF-8 for ReturnText.
  HRESULT Text(DispatchCall& call) { return ReturnText(call, Utf16ToUtf8(text_)); }
  HRESULT Count(DispatchCall& call) {
    // Count is in UTF-16 units, not code points.
    call.Return(MakeVariantI4(static_cast<LONG>(text_.size())));
    return S_OK;
  }
  HRESULT Font(DispatchCall& call) {
    // Each call makes a new FontView over fonts_.
    ReturnObject(call, new FontView(Session(), FontList(std::span<const FontValues>(fonts_))));
    return S_OK;
  }

  std::u16string text_;
  std::vector<FontValues> fonts_;
};

// Characters(Start, Length) of the first cell's text, 1-based in UTF-16 units;
// by default from the first to the last character.
HRESULT Characters(DispatchObject& self, DispatchCall& call) {
  auto& range = static_cast<RangeView&>(self);
  const xl::Workbook& book = range.Model();
  const xl::CellRef at = range.First().first;
  const xl::Cell* cell = range.Sheet().cells.Find(at.row, at.column);
  // Only a stored cell can have a text index; otherwise the text is empty.
  const xl::TextRunIndex* index = cell ? range.TextIndexOf(*cell) : nullptr;
  // A static, so `whole` can refer to it when there is no index.
  static const std::u16string kNoText;
  const std::u16string& whole = index ? index->Text() : kNoText;
  const LONG start = call.Long(0).value_or(1);
  if (start < 1) RaiseExcelError("Range", "Characters", ExcelCallKind::Get);
  // Start is clamped to the text's end, so a start past the end gives empty text rather than an
  // error.
  const std::size_t from = std::min<std::size_t>(static_cast<std::size_t>(start - 1), whole.size());
  // The length defaults to the whole text, and the clamp below cuts it to what remains after
  // `from`. For example, "Hello" with Start 3 and Length 2 gives from 2, to 4 and the text "ll".
  const LONG length = call.Long(1).value_or(static_cast<LONG>(whole.size()));
  if (length < 0) RaiseExcelError("Range", "Characters", ExcelCallKind::Get);
  const std::size_t to = std::min(whole.size(), from + static_cast<std::size_t>(length));
  std::vector<FontValues> fonts;
  // Widening to at least one unit makes an empty span still take the font of the run at `from`.
  // For example, Start 6 on "Hello" asks for [5,6); with no run there, the cell font is used. An
  // unstored cell uses the style its row or column gives.
  if (cell) AddTextFonts(book, *cell, index, from, std::max(to, from + 1), fonts);
  else fonts.push_back(FontValuesOf(book, book.styles.fonts[book.styles.cellFormats[range.Sheet().EmptyCellStyle(at)].font]));
  ReturnObject(call, new CharactersView(range.Session(), whole.substr(from, to - from), std::move(fonts)));
  return S_OK;
}

}  // namespace

IDispatch* NewFontView(ExcelSession& session, std::vector<FontValues> fonts) {
  // The view is built from a span over the vector.
  return new FontView(session, FontList(std::span<const FontValues>(fonts)));
}

IDispatch* NewCharactersView(ExcelSession& session, std::u16string text,
                             std::vector<FontValues> fonts) {
  return new CharactersView(session, std::move(text), std::move(fonts));
}

// Characters is both a method and a property get, so it can be called with or without Start and
// Length.
void AddRangeFontMembers(DispatchTable& t) {
  t.Add(excel_dispid::kFont, "Font", DISPATCH_PROPERTYGET, Font);
  t.Add(excel_dispid::kCharacters, "Characters", DISPATCH_METHOD | DISPATCH_PROPERTYGET, Characters);
}

}  // namespace plat
