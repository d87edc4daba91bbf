#pragma once
// The part readers behind ReadWorkbook (inside the platform only). Each reads
// one kind of part into the model and throws XlsxError when the part is
// damaged; the caller discards the whole book then.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include <pugixml.hpp>

#include "platform/excel/workbook_model.h"
#include "platform/excel/xlsx_package.h"

namespace plat::xl::detail {

// Limits and sizes the part readers share.
inline constexpr std::size_t kRgbDigits = 6;             // "RRGGBB"
inline constexpr std::int64_t kMaxLineWidth = 20116800;  // EMU: 1584 points
inline constexpr std::uint32_t kMaxOutlineLevel = 7;

// What the part readers share while one book is read.
struct ReadContext {
  PackageReader& package;
  Workbook& book;
  std::size_t sharedStringCount = 0;  // the shared strings come first in book.strings
  std::uint64_t cells = 0;            // cells read, and runs of their own texts (kMaxCells)
};

// A sheet as the workbook part lists it.
struct SheetEntry {
  std::string name;
  SheetState state = SheetState::Visible;
  std::uint32_t sheetId = 0;
  std::string relationship;  // r:id
};

// Workbook part: sheets in order, defined names, date1904, active tab.
std::vector<SheetEntry> ReadWorkbookPart(const std::string& bytes, const std::string& part, Workbook& book);

// Styles; afterwards the lists hold at least Excel's defaults (see Styles).
void ReadStylesPart(const std::string& bytes, const std::string& part, Styles& styles);
void AddDefaultStyles(Styles& styles);
// A colour element (color, fgColor, bgColor, ...); an empty node gives None.
Color ReadColor(const pugi::xml_node& node);
// A font element (font, rPr of a run; "rFont" names a run's font).
Font ReadFont(const pugi::xml_node& node);

// Shared strings into book.strings.
void ReadSharedStringsPart(const std::string& bytes, const std::string& part, Workbook& book);
// A rich text element: si, is, or a comment's text.
RichText ReadRichText(const pugi::xml_node& node);

void ReadThemePart(const std::string& bytes, const std::string& part, Theme& theme);
void ReadCorePropertiesPart(const std::string& bytes, const std::string& part, DocumentProperties& properties);
void ReadAppPropertiesPart(const std::string& bytes, const std::string& part, DocumentProperties& properties);

// A worksheet (or dialog or macro sheet) and the parts it refers to.
void ReadWorksheetPart(ReadContext& context, const std::string& part, Sheet& sheet);
// The sheet-level elements other than cells: columns, rows' formats, views,
// print options, merges, conditional formats.
void ReadSheetColumns(const pugi::xml_node& cols, const Styles& styles, Sheet& sheet);
void ReadSheetView(const pugi::xml_node& views, Sheet& sheet);
void ReadMerges(const pugi::xml_node& merges, Sheet& sheet);
void ReadConditionalFormat(const pugi::xml_node& node, const Styles& styles, Sheet& sheet);
// A chart sheet: its view and the drawing holding its chart.
void ReadChartsheetPart(ReadContext& context, const std::string& part, Sheet& sheet);

// A drawing part (xdr:wsDr) and the media it uses.
std::vector<DrawingObject> ReadDrawingPart(ReadContext& context, const std::string& part);
// DrawingML pieces shared by every kind of shape.
DrawingColor ReadDrawingColor(const pugi::xml_node& parent);
DrawingFill ReadDrawingFill(const pugi::xml_node& properties);
LineFormat ReadLine(const pugi::xml_node& ln);
ShapeStyle ReadShapeStyle(const pugi::xml_node& style);
TextBody ReadTextBody(const pugi::xml_node& txBody);
Transform ReadTransform(const pugi::xml_node& xfrm);

// Comments and, from the legacy drawing, their boxes and visibility.
void ReadCommentsPart(const std::string& bytes, const std::string& part, Sheet& sheet);
void ReadCommentShapes(const std::string& vml, Sheet& sheet);

// A cell or range reference attribute, refusing one past XFD1048576.
CellRef RequireCellRef(std::string_view text, const std::string& where);
CellRange RequireRange(std::string_view text, const std::string& where);
std::vector<CellRange> RequireRangeList(std::string_view text, const std::string& where);
// Refuses an index not below `count`.
void RequireIndex(std::uint64_t index, std::size_t count, const std::string& what);

}  // namespace plat::xl::detail
