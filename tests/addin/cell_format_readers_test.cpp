// The cell format readers against a workbook opened in the spreadsheet
// stand-in, one case per cell, records compared field by field; and against
// small scripted objects for what the workbook cannot show (a format
// condition's borders, a first character without a usable underline).
#include "addin/cell_format_readers.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/com/dispatch_object.h"
#include "platform/excel/excel_dispid.h"
#include "platform/excel/excel_errors.h"
#include "tests/addin/test_colors.h"
#include "tests/support/excel_fixture.h"
#include "tests/support/xlsx_fixture.h"

namespace {

namespace id = excel_dispid;

constexpr const char* kGridSheet = "Printed gridlines";
constexpr const char* kPlainSheet = "Plain";
using gridora::testing::kBlue;
using gridora::testing::kBlueBgr;
using gridora::testing::kRed;
using gridora::testing::kRedBgr;
using gridora::testing::kYellow;
using gridora::testing::kYellowBgr;
constexpr lxw_color_t kGreen = 0x008000;  // RGB as written
constexpr lxw_color_t kOffPalette = 0x123456;
constexpr std::int32_t kGreenBgr = 0x008000;  // as Excel's Color gives it
constexpr std::int32_t kWhite = 0xFFFFFF;
constexpr std::int32_t xlDouble = -4119;
constexpr std::int32_t xlMedium = -4138;
constexpr std::int32_t xlThick = 4;
constexpr std::int32_t xlUnderlineStyleSingle = 2;
constexpr std::int32_t xlPatternGrid = 15;
constexpr std::int32_t xlSolid = 1;

// Adds a new format to the book and lets the caller set it up in place, so each cell's format can
// be written inline at its write call.
lxw_format* Format(gridora::testing::XlsxFixture& book, const std::function<void(lxw_format*)>& set) {
  lxw_format* format = book.AddFormat();
  set(format);
  return format;
}

// Writes a rich string into row 0 of the given column; a part whose format is null is written in
// the default format.
void WriteRich(lxw_worksheet* sheet, int column, std::vector<std::pair<lxw_format*, const char*>> parts) {
  std::vector<lxw_rich_string_tuple> tuples;
  // The library's tuple holds its text as a non-const char*, hence the cast.
  for (auto& [format, text] : parts) tuples.push_back({format, const_cast<char*>(text)});
  // The pointers are taken only after tuples is completely filled, so no later push_back can
  // reallocate the tuples they point to.
  std::vector<lxw_rich_string_tuple*> fragments;
  for (auto& tuple : tuples) fragments.push_back(&tuple);
  // The fragment array passed to the library must end with a null pointer.
  fragments.push_back(nullptr);
  worksheet_write_rich_string(sheet, 0, static_cast<lxw_col_t>(column), fragments.data(), nullptr);
}

// One cell per case on a sheet that prints its gridlines; one plain cell on a
// sheet that does not.
std::vector<std::uint8_t> FormatsWorkbook() {
  gridora::testing::XlsxFixture book;
  lxw_worksheet* grid = book.AddSheet(kGridSheet);
  // With printed gridlines, an unformatted edge on this sheet is expected as a thin black line, as
  // DefaultCell(true) gives it.
  worksheet_gridlines(grid, LXW_SHOW_PRINT_GRIDLINES);
  worksheet_write_number(grid, 0, 0, 1, nullptr);  // A1: no format at all
  // B1 sets no left edge, so its expected left border stays the gridline default {1, 2, 0, 0}.
  worksheet_write_string(grid, 0, 1, "Edges", Format(book, [](lxw_format* f) {  // B1
    format_set_top(f, LXW_BORDER_THIN);
    format_set_top_color(f, kRed);
    format_set_bottom(f, LXW_BORDER_DOUBLE);
    format_set_right(f, LXW_BORDER_MEDIUM);
    format_set_right_color(f, kBlue);
    // Up-down sets both diagonals, and both are expected as the same thin green line.
    format_set_diag_type(f, LXW_DIAGONAL_BORDER_UP_DOWN);
    format_set_diag_border(f, LXW_BORDER_THIN);
    format_set_diag_color(f, kGreen);
  }));
  lxw_format* italic = Format(book, [](lxw_format* f) { format_set_italic(f); });
  // "Hello " fills indices 0 to 5 and "World" 6 to 10, which gives the run ends 5 and 10 expected
  // for C1.
  WriteRich(grid, 2, {{nullptr, "Hello "}, {italic, "World"}});  // C1
  lxw_format* red = Format(book, [](lxw_format* f) { format_set_font_color(f, kRed); });
  lxw_format* blue = Format(book, [](lxw_format* f) { format_set_font_color(f, kBlue); });
  // The two parts differ only in colour, which does not split runs, so D1 expects no run list,
  // only the first character's colour.
  WriteRich(grid, 3, {{red, "Red"}, {blue, "Blue"}});  // D1
  lxw_format* sub = Format(book, [](lxw_format* f) { format_set_font_script(f, LXW_FONT_SUBSCRIPT); });
  // Three one-character fragments at indices 0, 1 and 2; only the middle one is subscript.
  WriteRich(grid, 4, {{nullptr, "H"}, {sub, "2"}, {nullptr, "O"}});  // E1
  // F1's off-palette solid fill is checked by InteriorColourByExcelVersion, not by the case table.
  worksheet_write_number(grid, 0, 5, 2, Format(book, [](lxw_format* f) {  // F1
    format_set_pattern(f, LXW_PATTERN_SOLID);
    format_set_bg_color(f, kOffPalette);
  }));
  worksheet_write_number(grid, 0, 6, 3, nullptr);  // G1: no fill
  worksheet_write_number(grid, 0, 7, 4, Format(book, [](lxw_format* f) {  // H1
    // A light grid with yellow foreground and red background: H1 expects red as the interior
    // colour and yellow as the pattern colour.
    format_set_pattern(f, LXW_PATTERN_LIGHT_GRID);
    format_set_fg_color(f, kYellow);
    format_set_bg_color(f, kRed);
  }));
  worksheet_write_string(grid, 0, 8, "Font", Format(book, [](lxw_format* f) {  // I1
    format_set_bold(f);
    format_set_font_size(f, 14);
    format_set_underline(f, LXW_UNDERLINE_SINGLE);
    format_set_font_strikeout(f);
    format_set_font_color(f, kBlue);
  }));
  lxw_worksheet* plain = book.AddSheet(kPlainSheet);
  // The plain sheet prints no gridlines, so this cell's edges are expected with line style
  // xlNoneValue.
  worksheet_write_number(plain, 0, 0, 1, nullptr);
  return book.Build();
}

VARIANT BstrOf(const std::string& text) { return plat::MakeVariantBstr(text); }

// Each test writes the formats workbook, starts the Excel application object and opens the file,
// keeping both drivers for the helpers below.
class CellFormatReadersTest : public gridora::testing::ExcelTest {
 protected:
  void SetUp() override {
    ExcelTest::SetUp();
    const std::vector<std::uint8_t> bytes = FormatsWorkbook();
    std::ofstream(DriveC() / "formats.xlsx", std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    ASSERT_TRUE(app_.CreateDispatch(kExcelApplicationProgId));
    COleDispatchDriver books = Child(app_, id::kWorkbooks);
    IDispatch* opened = nullptr;
    VARIANT path = BstrOf("C:\\formats.xlsx");
    // Workbooks.Open puts the workbook's IDispatch into opened, which book_ then takes over.
    books.InvokeHelper(id::kOpen, DISPATCH_METHOD, VT_DISPATCH, &opened, {path});
    // VariantClear frees the BSTR that BstrOf made; every BSTR variant below is cleared the same
    // way once its call is done.
    VariantClear(&path);
    book_.AttachDispatch(opened);
  }

  // Resolves Worksheets(sheetName).Range(address) and hands back the range's driver.
  COleDispatchDriver Cell(const char* sheetName, const char* address) {
    COleDispatchDriver sheets = Child(book_, id::kWorksheets);
    VARIANT name = BstrOf(sheetName);
    COleDispatchDriver sheet = Item(sheets, name);
    VariantClear(&name);
    IDispatch* range = nullptr;
    VARIANT where = BstrOf(address);
    // Range is invoked as method or property get, with the address as its one argument.
    sheet.InvokeHelper(id::kRange, DISPATCH_METHOD | DISPATCH_PROPERTYGET, VT_DISPATCH, &range, {where});
    VariantClear(&where);
    return COleDispatchDriver(range);
  }

  // The cell's record as the area transfer makes it: all three readers on a
  // fresh record, the cell's own objects.
  CellTransferRecord Read(const char* sheetName, const char* address, int excelVersion = 16) {
    COleDispatchDriver cell = Cell(sheetName, address);
    COleDispatchDriver interior = Child(cell, id::kInterior);
    COleDispatchDriver borders = Child(cell, id::kBorders);
    COleDispatchDriver font = Child(cell, id::kFont);
    CellTransferRecord record;
    // excelVersion chooses where ReadInterior takes the interior colour from; see
    // InteriorColourByExcelVersion.
    cell_format::ReadInterior(record, interior, book_, excelVersion);
    // false because these are a cell's own borders, not a condition's; the last argument turns on
    // the gridline default only for the grid sheet.
    cell_format::ReadBorders(record, borders, false, std::string(sheetName) == kGridSheet);
    // true marks a cell's own font, so mixed values fall back to the first character instead of
    // being left unwritten as for a condition.
    cell_format::ReadCharacterRuns(record, font, cell, true);
    return record;
  }

  // Workbook.Colors(index), the palette colour the readers are expected to use before Excel 12.
  std::int32_t PaletteColor(std::int32_t index) {
    std::int32_t color = 0;
    book_.InvokeHelper(id::kColors, DISPATCH_PROPERTYGET, VT_I4, &color, {plat::MakeVariantI4(index)});
    return color;
  }

  COleDispatchDriver app_;
  COleDispatchDriver book_;
};

// The format fields, one by one, so a failure names the field.
void ExpectFormat(const CellTransferRecord& actual, const CellTransferRecord& expected) {
  EXPECT_EQ(actual.interiorColor, expected.interiorColor) << "interiorColor";
  EXPECT_EQ(actual.interiorColorIndex, expected.interiorColorIndex) << "interiorColorIndex";
  EXPECT_EQ(actual.interiorPattern, expected.interiorPattern) << "interiorPattern";
  EXPECT_EQ(actual.patternColor, expected.patternColor) << "patternColor";
  EXPECT_EQ(actual.underline, expected.underline) << "underline";
  EXPECT_EQ(actual.fontColor, expected.fontColor) << "fontColor";
  EXPECT_EQ(actual.bold, expected.bold) << "bold";
  EXPECT_EQ(actual.italic, expected.italic) << "italic";
  EXPECT_EQ(actual.strikethrough, expected.strikethrough) << "strikethrough";
  EXPECT_EQ(actual.fontSize, expected.fontSize) << "fontSize";
  EXPECT_EQ(actual.fontName, expected.fontName) << "fontName";
  EXPECT_EQ(actual.runList, expected.runList) << "runList";
  EXPECT_EQ(actual.topBorder, expected.topBorder) << "topBorder";
  EXPECT_EQ(actual.bottomBorder, expected.bottomBorder) << "bottomBorder";
  EXPECT_EQ(actual.leftBorder, expected.leftBorder) << "leftBorder";
  EXPECT_EQ(actual.rightBorder, expected.rightBorder) << "rightBorder";
  EXPECT_EQ(actual.diagonalDown, expected.diagonalDown) << "diagonalDown";
  EXPECT_EQ(actual.diagonalUp, expected.diagonalUp) << "diagonalUp";
}

// What a cell of the default format gives: Calibri 11, no fill, no line; the
// edges as the sheet's gridlines make them.
CellTransferRecord DefaultCell(bool gridlines) {
  CellTransferRecord record;
  // A cell with no fill still reports white through Interior.Color.
  record.interiorColor = kWhite;
  record.interiorColorIndex = xlNoneValue;
  record.interiorPattern = xlNoneValue;
  record.underline = xlNoneValue;
  record.fontSize = 11;
  record.fontName = "Calibri";
  // The fields are line style, weight, colour and a flag that a condition's borders set to 1; a
  // gridline edge is line style 1 at weight 2 in black.
  const TransferBorder edge = gridlines ? TransferBorder{1, 2, 0, 0} : TransferBorder{xlNoneValue, 0, 0, 0};
  record.topBorder = record.bottomBorder = record.leftBorder = record.rightBorder = edge;
  // Diagonals never take the gridlines: no line, at weight 2, colour 0.
  record.diagonalDown = record.diagonalUp = TransferDiagonal{xlNoneValue, 2, 0};
  return record;
}

// Each case starts from DefaultCell for its sheet and its lambda applies only what that cell
// changes.
TEST_F(CellFormatReadersTest, EachCellGivesItsRecord) {
  struct Case {
    const char* sheet;
    const char* cell;
    std::function<void(CellTransferRecord&)> expect;  // changes from the default cell
  };
  // A run's last key field is the zero-based index of its last character: C1 ends its runs at 5
  // and 10, E1 at 0, 1 and 2; D1 has no runs because only name, bold, italic and script split
  // them.
  const Case cases[] = {
      {kGridSheet, "A1", [](CellTransferRecord&) {}},  // printed gridlines: thin black edges
      {kPlainSheet, "A1", [](CellTransferRecord&) {}},  // no gridlines: no edges
      {kGridSheet, "B1",
       [](CellTransferRecord& r) {
         // Thin reads back as weight 2, and the top edge carries its red colour in BGR order.
         r.topBorder = {1, 2, kRedBgr, 0};
         // A double line reads back with weight xlThick and colour 0.
         r.bottomBorder = {xlDouble, xlThick, 0, 0};
         r.rightBorder = {1, xlMedium, kBlueBgr, 0};
         r.diagonalDown = r.diagonalUp = {1, 2, kGreenBgr};
       }},
      {kGridSheet, "C1",  // the second word italic: two runs
       [](CellTransferRecord& r) { r.runList = "Calibri|b0|i0|s0|5:Calibri|b0|i1|s0|10"; }},
      {kGridSheet, "D1",  // colour only: no runs, the first character's colour
       [](CellTransferRecord& r) { r.fontColor = kRedBgr; }},
      {kGridSheet, "E1",  // H2O: the subscript 2 is a run of its own
       [](CellTransferRecord& r) { r.runList = "Calibri|b0|i0|s0|0:Calibri|b0|i0|s1|1:Calibri|b0|i0|s0|2"; }},
      {kGridSheet, "H1",  // a patterned fill: the pattern colour from the palette
       [](CellTransferRecord& r) {
         r.interiorColor = kRedBgr;
         // 3 is the colour index Interior.ColorIndex reports for H1's red fill.
         r.interiorColorIndex = 3;
         r.interiorPattern = xlPatternGrid;
         r.patternColor = kYellowBgr;
       }},
      {kGridSheet, "I1",
       [](CellTransferRecord& r) {
         r.bold = 1;
         r.fontSize = 14;
         // A single underline reads back as xlUnderlineStyleSingle, 2.
         r.underline = xlUnderlineStyleSingle;
         r.strikethrough = 1;
         r.fontColor = kBlueBgr;
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.sheet) + "!" + c.cell);
    CellTransferRecord expected = DefaultCell(std::string(c.sheet) == kGridSheet);
    c.expect(expected);
    ExpectFormat(Read(c.sheet, c.cell), expected);
  }
}

TEST_F(CellFormatReadersTest, InteriorColourByExcelVersion) {
  // Excel 12 on: Interior.Color whatever the index. Before: the palette colour
  // of a positive index, else nothing written.
  const CellTransferRecord filled11 = Read(kGridSheet, "F1", 11);
  const CellTransferRecord filled12 = Read(kGridSheet, "F1", 12);
  // 0x123456 written as RGB reads back through Interior.Color with red and blue bytes swapped,
  // 0x563412.
  EXPECT_EQ(filled12.interiorColor, 0x563412);
  EXPECT_GT(filled11.interiorColorIndex, 0);
  // Before 12 the colour is Colors(index), the palette entry the index names, so the off-palette
  // colour itself is not what is read.
  EXPECT_EQ(filled11.interiorColor, PaletteColor(filled11.interiorColorIndex));
  EXPECT_NE(filled11.interiorColor, 0x563412);
  EXPECT_EQ(filled12.interiorPattern, xlSolid);
  EXPECT_EQ(filled12.patternColor, 0);  // a solid fill's pattern colour index is -4105

  // A negative index (-4142) asks the palette nothing: that would fail and
  // end the reader before the pattern.
  const CellTransferRecord unfilled11 = Read(kGridSheet, "G1", 11);
  // With version 11 and a negative index no colour is written, so the field keeps the fresh
  // record's 0; version 12 reads white.
  EXPECT_EQ(unfilled11.interiorColor, 0);
  EXPECT_NE(unfilled11.interiorPattern, 0);
  // The pattern is read alike in both versions, so the colour step did not end the version 11
  // reader early.
  EXPECT_EQ(unfilled11.interiorPattern, Read(kGridSheet, "G1", 12).interiorPattern);
  EXPECT_EQ(Read(kGridSheet, "G1", 12).interiorColor, kWhite);
}

// Each case makes one member fail with E_FAIL and runs only the reader that owns it: fields read
// before the failing member keep their values, and everything read after it stays as on a fresh
// record.
TEST_F(CellFormatReadersTest, AMemberFailingMidReaderKeepsTheEarlierFields) {
  struct Case {
    const char* member;
    const char* cell;
    std::function<void(CellTransferRecord&)> expect;  // from a fresh record
  };
  // For Border.Weight on B1, the top edge's line style is read before its weight fails, so no edge
  // after the top one is read at all.
  const Case cases[] = {
      {"Interior.Pattern", "H1",
       [](CellTransferRecord& r) {
         r.interiorColor = kRedBgr;
         // Pattern fails after H1's colour and index were read, so interiorPattern and
         // patternColor stay fresh.
         r.interiorColorIndex = 3;
       }},
      {"Font.Underline", "I1",
       [](CellTransferRecord& r) {
         r.bold = 1;
         // Underline fails after bold was read; underline is still expected as xlNoneValue, and
         // strikethrough, colour, size and name stay fresh.
         r.underline = xlNoneValue;
       }},
      {"Border.Weight", "B1", [](CellTransferRecord& r) { r.topBorder.lineStyle = 1; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.member);
    // The failure is set before the cell's objects are fetched and stays in force for the whole
    // reader call.
    plat::SetExcelMemberFailure(c.member, E_FAIL);
    COleDispatchDriver cell = Cell(kGridSheet, c.cell);
    COleDispatchDriver interior = Child(cell, id::kInterior);
    COleDispatchDriver borders = Child(cell, id::kBorders);
    COleDispatchDriver font = Child(cell, id::kFont);
    CellTransferRecord record;
    const std::string member = c.member;
    // rfind with start position 0 tests for the prefix, picking the reader whose object owns the
    // failing member.
    if (member.rfind("Interior", 0) == 0) cell_format::ReadInterior(record, interior, book_, 12);
    // Borders read as a cell's own (not a condition) on a sheet with gridlines.
    if (member.rfind("Border", 0) == 0) cell_format::ReadBorders(record, borders, false, true);
    if (member.rfind("Font", 0) == 0) cell_format::ReadCharacterRuns(record, font, cell, true);
    CellTransferRecord expected;
    c.expect(expected);
    ExpectFormat(record, expected);
    // The failure is cleared at the end of each case so the next case and later tests read
    // normally.
    plat::SetExcelMemberFailure(c.member, S_OK);
  }
}

// A scripted automation object: properties with fixed values, methods by handler.
class Scripted : public plat::DispatchObject {
 public:
  Scripted& Property(DISPID member, VARIANT value) {
    values_[member] = value;
    // Each member's name is built from its DISPID, giving every registered member its own name.
    AddMember(member, "Member" + std::to_string(member), DISPATCH_PROPERTYGET, [this, member](plat::DispatchCall& call) {
      VARIANT copy;
      VariantInit(&copy);
      // Returning a copy keeps the stored value intact for repeated gets and for the VariantClear
      // in the destructor.
      VariantCopy(&copy, &values_[member]);
      call.Return(copy);
      return S_OK;
    });
    return *this;
  }
  Scripted& Method(DISPID member, plat::DispatchHandler handler) {
    AddMember(member, "Method" + std::to_string(member), DISPATCH_METHOD | DISPATCH_PROPERTYGET, std::move(handler));
    return *this;
  }

 protected:
  // The destructor is protected, so these objects are made with new and ended through Release, as
  // the tests below do.
  ~Scripted() override {
    for (auto& [member, value] : values_) VariantClear(&value);
  }

 private:
  std::map<DISPID, VARIANT> values_;
};

VARIANT Null() {
  VARIANT value;
  VariantInit(&value);
  value.vt = VT_NULL;
  return value;
}

// An error variant with a fixed code; VT_ERROR counts as not usable in the UsableVariant test.
VARIANT Error() {
  VARIANT value;
  VariantInit(&value);
  value.vt = VT_ERROR;
  value.scode = static_cast<SCODE>(0x800A07FA);
  return value;
}

using ScriptedReadersTest = gridora::testing::MachineTest;

// Borders read as a condition's (true) without gridlines (false): the record shows -4160, -4107,
// -4131 and -4152 feeding the top, bottom, left and right edges.
TEST_F(ScriptedReadersTest, AConditionsBordersCarryPriorityAndLeaveTheDiagonals) {
  std::vector<LONG> asked;
  std::map<LONG, Scripted*> edges;
  // A full top edge; its colour comes as a double and is expected in the int colour field
  // unchanged.
  edges[-4160] = &(new Scripted)->Property(id::kLineStyle, plat::MakeVariantI4(1))
                     .Property(id::kWeight, plat::MakeVariantI4(xlMedium))
                     .Property(id::kColor, plat::MakeVariantR8(kRedBgr));
  // A Null line style is not usable, so the bottom edge is skipped and keeps what was set before
  // the read.
  edges[-4107] = &(new Scripted)->Property(id::kLineStyle, Null());
  // An xlNoneValue line style is written with weight and colour 0 and the condition flag 1, where
  // a cell on a gridline sheet would have taken the gridline default.
  edges[-4131] = &(new Scripted)->Property(id::kLineStyle, plat::MakeVariantI4(xlNoneValue));
  // A double line whose weight is Null: weight stays 0 and the colour is not taken either.
  edges[-4152] = &(new Scripted)->Property(id::kLineStyle, plat::MakeVariantI4(xlDouble))
                     .Property(id::kWeight, Null())
                     .Property(id::kColor, plat::MakeVariantI4(kBlueBgr));
  auto* borders = new Scripted;
  borders->Method(id::kItem, [&](plat::DispatchCall& call) {
    const LONG index = call.Long(0).value_or(0);
    asked.push_back(index);
    // Any other index, such as a diagonal's, is refused; the expected asked list shows no such
    // index was requested.
    if (!edges.count(index)) return DISP_E_BADINDEX;
    call.Return(plat::MakeVariantDispatch(edges[index]));
    return S_OK;
  });
  COleDispatchDriver driver(borders);

  CellTransferRecord record;
  // Preset values that show which fields the reader leaves alone.
  const TransferBorder kept{7, 7, 7, 0};
  record.bottomBorder = kept;
  record.diagonalDown = record.diagonalUp = TransferDiagonal{9, 9, 9};
  cell_format::ReadBorders(record, driver, true, false);

  EXPECT_EQ(asked, (std::vector<LONG>{-4160, -4107, -4131, -4152}));
  EXPECT_EQ(record.topBorder, (TransferBorder{1, xlMedium, kRedBgr, 1}));
  EXPECT_EQ(record.bottomBorder, kept);  // unusable line style: the edge is skipped
  EXPECT_EQ(record.leftBorder, (TransferBorder{xlNoneValue, 0, 0, 1}));  // no gridline for a condition
  EXPECT_EQ(record.rightBorder, (TransferBorder{xlDouble, 0, 0, 1}));  // no weight: no colour either
  EXPECT_EQ(record.diagonalDown, (TransferDiagonal{9, 9, 9}));
  EXPECT_EQ(record.diagonalUp, (TransferDiagonal{9, 9, 9}));
  // Each edge was made with new; Release ends it.
  for (auto& [index, edge] : edges) edge->Release();
}

// A cell whose font reports underline, strikethrough, colour and size as
// mixed, and whose first character reports none of them usably.
TEST_F(ScriptedReadersTest, AMixedFontFallsBackToNoUnderlineWhenTheFirstCharacterHasNone) {
  // The first character's font: underline is an error variant and the other three are Null, so
  // none of them is usable.
  auto* firstFont = new Scripted;
  firstFont->Property(id::kUnderline, Error()).Property(id::kStrikethrough, Null())
      .Property(id::kColor, Null()).Property(id::kSize, Null());
  auto* firstCharacters = new Scripted;
  firstCharacters->Property(id::kFont, plat::MakeVariantDispatch(firstFont));
  firstFont->Release();
  auto* cell = new Scripted;
  // Characters returns the first-character object whatever arguments it is given.
  cell->Method(id::kCharacters, [firstCharacters](plat::DispatchCall& call) {
    call.Return(plat::MakeVariantDispatch(firstCharacters));
    return S_OK;
  });
  auto* font = new Scripted;
  // Null for underline, strikethrough, colour and size is this cell font's mixed report; bold,
  // italic, scripts and name are plain values.
  font->Property(id::kBold, plat::MakeVariantBool(true)).Property(id::kItalic, plat::MakeVariantBool(false))
      .Property(id::kUnderline, Null()).Property(id::kStrikethrough, Null()).Property(id::kColor, Null())
      .Property(id::kSize, Null()).Property(id::kSuperscript, plat::MakeVariantBool(false))
      .Property(id::kSubscript, plat::MakeVariantBool(false)).Property(id::kName, plat::MakeVariantBstr("Arial"));
  COleDispatchDriver cellDriver(cell);
  COleDispatchDriver fontDriver(font);

  CellTransferRecord record;
  // As a cell's font, the mixed underline falls back to the first character; that too is unusable,
  // so xlNoneValue is written, while strikethrough, colour and size stay fresh.
  cell_format::ReadCharacterRuns(record, fontDriver, cellDriver, true);
  CellTransferRecord expected;
  expected.bold = 1;
  expected.underline = xlNoneValue;  // not 0, which would be drawn underlined
  expected.fontName = "Arial";
  ExpectFormat(record, expected);

  // A condition's font writes nothing it reports as mixed.
  CellTransferRecord condition;
  condition.underline = xlUnderlineStyleSingle;
  condition.fontColor = kGreenBgr;
  // false reads the font as a condition's, so fields reported as mixed keep the values preset
  // above.
  cell_format::ReadCharacterRuns(condition, fontDriver, cellDriver, false);
  EXPECT_EQ(condition.underline, xlUnderlineStyleSingle);
  EXPECT_EQ(condition.fontColor, kGreenBgr);
  // Bold is reported plainly, so a condition's read still writes it.
  EXPECT_EQ(condition.bold, 1);
  EXPECT_EQ(condition.fontName, "");  // a condition never reads the name
  firstCharacters->Release();
}

TEST(UsableVariantTest, EmptyNullErrorAndUnknownAreNotUsable) {
  struct Case {
    VARTYPE type;
    bool usable;
  };
  // VT_UNKNOWN is not usable even though VT_DISPATCH is.
  const Case cases[] = {{VT_EMPTY, false}, {VT_NULL, false}, {VT_ERROR, false}, {VT_UNKNOWN, false},
                        {VT_I4, true},     {VT_BOOL, true},  {VT_BSTR, true},   {VT_R8, true},
                        {VT_DISPATCH, true}};
  for (const Case& c : cases) {
    VARIANT value;
    VariantInit(&value);
    value.vt = c.type;
    EXPECT_EQ(IsUsableVariant(value), c.usable) << c.type;
  }
}

}  // namespace
