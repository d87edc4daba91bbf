/*
 * Reads workbooks into the `Workbook` model and checks what comes out: the sheet list, cell values
 * and kinds, rich text, the format chain from a cell to its font, fill and border, the theme,
 * column and row layout, views, defined names, comments, conditional formats and document
 * properties. Most tests parse the shared sample package with `Sample()` and look cells up by A1
 * reference with `At()`. Two tests build their own book with the libxlsxwriter fixture and edit
 * its XML through pugixml before building it. Those two check the theme's line widths and the
 * formulas calculated on open.
 */
#include "platform/excel/xlsx_reader.h"

#include <gtest/gtest.h>

#include "platform/excel/cell_reference.h"
#include "tests/platform/excel/sample_workbook.h"
#include "tests/support/xlsx_fixture.h"

namespace {

using namespace plat::xl;

// Parses afresh on each call. The path argument becomes `book->path` as given, which the first
// test checks.
std::unique_ptr<Workbook> Sample() {
  return ReadWorkbookFromBytes(gridora::testing::SampleWorkbook(), "C:\\Books\\sample.xlsx");
}

// `ParseCellRef` yields 1-based row and column, the order `Cells::Find` takes. When no cell is
// found it records a failure and returns a static empty cell, so callers can read fields without a
// null check.
const Cell& At(const Sheet& sheet, const char* ref) {
  CellRef cell;
  EXPECT_EQ(ParseCellRef(ref, cell), RefStatus::Ok);
  const Cell* found = sheet.cells.Find(cell.row, cell.column);
  EXPECT_NE(found, nullptr) << ref;
  static const Cell kNone{};
  return found ? *found : kNone;
}

TEST(XlsxReaderTest, SheetsKeepOrderNamesStatesAndKinds) {
  const auto book = Sample();
  ASSERT_EQ(book->sheets.size(), 4u);
  struct Expected {
    const char* name;
    SheetState state;
    SheetKind kind;
  };
  const Expected expected[] = {{gridora::testing::kSampleSheet, SheetState::Visible, SheetKind::Worksheet},
                               {"Hidden", SheetState::Hidden, SheetKind::Worksheet},
                               {"Secret", SheetState::VeryHidden, SheetKind::Worksheet},
                               {"Chart", SheetState::Visible, SheetKind::Chartsheet}};
  // The fixed bound of 4 is safe only because the size was asserted just above.
  for (std::size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(book->sheets[i].name, expected[i].name);
    EXPECT_EQ(book->sheets[i].state, expected[i].state) << i;
    EXPECT_EQ(book->sheets[i].kind, expected[i].kind) << i;
  }
  EXPECT_EQ(book->sheets[0].part, "xl/worksheets/sheet1.xml");
  EXPECT_TRUE(book->date1904);
  EXPECT_EQ(book->activeSheet, 0u);
  EXPECT_EQ(book->path, "C:\\Books\\sample.xlsx");
}

TEST(XlsxReaderTest, CellValuesOfEveryKind) {
  const auto book = Sample();
  const Sheet& sheet = book->sheets[0];
  // `CellRef` is {row, column}, so {1,2} is B1 and {1,5} is E1.
  EXPECT_EQ(At(sheet, "A1").kind, CellKind::Number);
  EXPECT_EQ(At(sheet, "A1").number, 42.5);
  EXPECT_EQ(std::get<std::string>(book->ValueAt(0, {1, 2})), "Zürich € 東京");
  EXPECT_EQ(book->ValueAt(0, {1, 3}), CellValue(true));
  EXPECT_EQ(book->ValueAt(0, {1, 5}), CellValue(CellError::NA));
  // D1 holds `A1*2`, so its value is 42.5 × 2 = 85.
  EXPECT_EQ(book->ValueAt(0, {1, 4}), CellValue(85.0));
  // `formula` is an index into `sheet.formulas`, with `kNoIndex` meaning the cell has no formula.
  ASSERT_NE(At(sheet, "D1").formula, kNoIndex);
  EXPECT_EQ(sheet.formulas[At(sheet, "D1").formula].text, "A1*2");
  EXPECT_EQ(std::get<std::string>(book->ValueAt(0, {3, 1})), "Inline ✓");
  EXPECT_TRUE(At(sheet, "A3").flags & kCellInlineString);
  // {9,9} is I9, which has no cell, so the value is the default `CellValue`.
  EXPECT_EQ(book->ValueAt(0, {9, 9}), CellValue());
  // Row 1 holds five stored cells, A1 through E1.
  EXPECT_EQ(sheet.cells.Rows(1, 1).size(), 5u);
}

TEST(XlsxReaderTest, RichTextRunsCoverTheTextWithTheirFonts) {
  const auto book = Sample();
  // `StringOf` resolves the cell's string to its rich text, so the runs below are offsets into
  // `text.text`.
  const RichText& text = book->StringOf(At(book->sheets[0], "A2"));
  EXPECT_EQ(text.text, "H2O");
  ASSERT_EQ(text.runs.size(), 3u);
  // Each run starts at a character offset: "H" at 0, "2" at 1 and "O" at 2. The subscript run
  // covers only the "2".
  EXPECT_EQ(text.runs[0].begin, 0u);
  EXPECT_FALSE(text.runs[0].font.has_value());  // the cell's font
  EXPECT_EQ(text.runs[1].begin, 1u);
  ASSERT_TRUE(text.runs[1].font.has_value());
  EXPECT_EQ(text.runs[1].font->verticalRun, VerticalRun::Subscript);
  EXPECT_EQ(text.runs[1].font->name, "Calibri");
  EXPECT_EQ(text.runs[2].begin, 2u);
  EXPECT_EQ(text.runs[2].font->verticalRun, VerticalRun::Baseline);
}

TEST(XlsxReaderTest, CellFormatResolvesFontFillBorderAlignmentAndNumberFormat) {
  const auto book = Sample();
  const Styles& styles = book->styles;
  // Styles resolve through indices: the cell's `style` selects a `CellFormat`, whose `font`,
  // `fill` and `border` fields index the style tables.
  const CellFormat& format = styles.cellFormats[At(book->sheets[0], "B1").style];
  const plat::xl::Font& font = styles.fonts[format.font];
  EXPECT_TRUE(font.bold);
  EXPECT_TRUE(font.italic);
  EXPECT_EQ(font.name, "Calibri");
  EXPECT_EQ(font.size, 11.0);
  EXPECT_EQ(font.color.kind, Color::Kind::Theme);  // as stored: index and tint
  EXPECT_EQ(font.color.value, 5u);
  EXPECT_DOUBLE_EQ(font.color.tint, -0.249977111117893);
  const Fill& fill = styles.fills[format.fill];
  EXPECT_EQ(fill.pattern, PatternType::LightGrid);
  // Cell colours keep eight hex digits, with a top byte of FF here.
  EXPECT_EQ(fill.foreground, (Color{Color::Kind::Rgb, 0xFFFFFF00u, 0.0}));
  EXPECT_EQ(fill.background, (Color{Color::Kind::Rgb, 0xFFFF0000u, 0.0}));
  const Border& border = styles.borders[format.border];
  EXPECT_EQ(border.left.style, BorderStyle::Hair);
  EXPECT_EQ(border.left.color.kind, Color::Kind::Auto);
  EXPECT_EQ(border.bottom.style, BorderStyle::Double);
  EXPECT_EQ(border.diagonal.style, BorderStyle::Thin);
  EXPECT_TRUE(border.diagonalUp && border.diagonalDown);
  EXPECT_EQ(format.alignment.horizontal, Horizontal::Left);  // the writer aligns indented text left
  EXPECT_EQ(format.alignment.vertical, Vertical::Top);
  EXPECT_TRUE(format.alignment.wrap);
  EXPECT_EQ(format.alignment.indent, 2u);
  EXPECT_EQ(format.alignment.textRotation, 45u);
  const CellFormat& percent = styles.cellFormats[At(book->sheets[0], "A1").style];
  // Asserted non-null first because the dereference on the next line would otherwise crash.
  ASSERT_NE(styles.CustomCode(percent.numberFormat), nullptr);
  EXPECT_EQ(*styles.CustomCode(percent.numberFormat), "0.00%;[Red]-0.00%");
  // `normalFont` is an index into `fonts`, and its colour stays a theme index, as stored.
  EXPECT_EQ(styles.fonts[styles.normalFont].name, "Calibri");
  EXPECT_EQ(styles.fonts[styles.normalFont].color, (Color{Color::Kind::Theme, 1, 0.0}));
}

TEST(XlsxReaderTest, ThemeColoursAndFonts) {
  const auto book = Sample();
  // Theme colours are indexed from 0 and held as six-digit RGB values, so index 11 is the twelfth
  // colour.
  EXPECT_EQ(book->theme.colors[0], 0x000000u);  // dk1 (window text, lastClr)
  EXPECT_EQ(book->theme.colors[1], 0xFFFFFFu);
  EXPECT_EQ(book->theme.colors[4], 0x4F81BDu);  // accent1
  EXPECT_EQ(book->theme.colors[11], 0x800080u);
  EXPECT_EQ(book->theme.minorLatinFont, "Calibri");
  EXPECT_EQ(book->theme.majorLatinFont, "Cambria");
}

// Shapes without a line of their own take their lnRef's width from the
// theme's line styles; a style without a width keeps the default.
TEST(XlsxReaderTest, ThemeLineWidths) {
  gridora::testing::XlsxFixture fixture;
  fixture.AddSheet("One");
  // Sets the first theme line style's width and removes the second's, leaving the third as the
  // fixture writes it.
  fixture.EditPart("xl/theme/theme1.xml", [](pugi::xml_document& doc) {
    pugi::xml_node styles = doc.document_element()
                                .child("a:themeElements")
                                .child("a:fmtScheme")
                                .child("a:lnStyleLst");
    pugi::xml_node first = styles.child("a:ln");
    first.attribute("w").set_value("12700");
    first.next_sibling("a:ln").remove_attribute("w");
  });
  const auto book = ReadWorkbookFromBytes(fixture.Build(), "C:\\widths.xlsx");
  // Traced: index 0 is 12700 from the edit, index 1 falls back to the default of 25400 because its
  // width is gone, and index 2 is 38100.
  EXPECT_EQ(book->theme.lineWidths, (std::array<std::int64_t, 3>{12700, 25400, 38100}));
}

TEST(XlsxReaderTest, MergesColumnsRowsAndSheetFormat) {
  const auto book = Sample();
  const Sheet& sheet = book->sheets[0];
  ASSERT_EQ(sheet.merges.size(), 1u);
  // {{5,1},{6,3}} is the merge A5:C6, with row first in each corner.
  EXPECT_EQ(sheet.merges[0], (CellRange{{5, 1}, {6, 3}}));
  const ColumnInfo* b = sheet.FindColumn(2);
  ASSERT_NE(b, nullptr);
  EXPECT_DOUBLE_EQ(*b->width, 21.28515625);
  EXPECT_TRUE(b->customWidth);
  EXPECT_FALSE(b->hidden);
  // `FindColumn` takes a 1-based column number and returns null where no column entry covers it,
  // as for A and F.
  EXPECT_EQ(sheet.FindColumn(1), nullptr);
  // D and E are hidden. The pointer is dereferenced without a check, so a missing entry would
  // crash the test rather than fail it.
  for (std::uint32_t column : {4u, 5u}) EXPECT_TRUE(sheet.FindColumn(column)->hidden);
  EXPECT_EQ(sheet.FindColumn(6), nullptr);
  EXPECT_DOUBLE_EQ(*sheet.FindRow(3)->height, 30.0);
  EXPECT_TRUE(sheet.FindRow(4)->hidden);
  // Row 2 has no row entry, so it reads as null rather than as a row with defaults.
  EXPECT_EQ(sheet.FindRow(2), nullptr);
  EXPECT_DOUBLE_EQ(sheet.format.defaultRowHeight, 15.0);
  // No default column width is stored, so the optional is empty while the base width is still
  // read.
  EXPECT_FALSE(sheet.format.defaultColumnWidth.has_value());
  EXPECT_DOUBLE_EQ(sheet.format.baseColumnWidth, 8.0);
}

TEST(XlsxReaderTest, SelectionGridlinesNamesAndPrintArea) {
  const auto book = Sample();
  const Sheet& sheet = book->sheets[0];
  EXPECT_TRUE(sheet.view.tabSelected);
  ASSERT_EQ(sheet.view.selections.size(), 1u);
  // The active cell {3,2} is B3, inside the one selected range B3:C4.
  EXPECT_EQ(sheet.view.selections[0].activeCell, (CellRef{3, 2}));
  EXPECT_EQ(sheet.view.selections[0].ranges, (std::vector<CellRange>{{{3, 2}, {4, 3}}}));
  EXPECT_TRUE(sheet.print.gridLines);
  EXPECT_FALSE(book->sheets[1].print.gridLines);
  // `PrintArea` looks up the print-area defined name for a sheet index; sheet 1 has none, so it
  // returns null.
  const DefinedName* area = book->PrintArea(0);
  ASSERT_NE(area, nullptr);
  EXPECT_EQ(area->formula, "'Données ü'!$A$1:$C$5");
  EXPECT_EQ(book->PrintArea(1), nullptr);
  ASSERT_EQ(book->names.size(), 2u);
  EXPECT_EQ(book->names[1].name, "Total");
  // An empty `sheet` marks a book-wide name.
  EXPECT_FALSE(book->names[1].sheet.has_value());
}

TEST(XlsxReaderTest, CommentsWithAuthorTextBoxAndVisibility) {
  const auto book = Sample();
  const Sheet& sheet = book->sheets[0];
  ASSERT_EQ(sheet.comments.size(), 2u);
  // `FindComment` takes a {row, column} reference: {1,2} is B1 and {3,4} is D3.
  const Comment* shown = sheet.FindComment({1, 2});
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(shown->author, gridora::testing::kSampleAuthor);
  EXPECT_EQ(shown->text.text, gridora::testing::kSampleComment);
  EXPECT_TRUE(shown->visible);
  // The anchor is optional, so it is asserted present before its offsets are read.
  ASSERT_TRUE(shown->anchor.has_value());
  EXPECT_EQ(shown->anchor->fromColumn, 2u);
  EXPECT_EQ(shown->anchor->fromColumnOffset, 15u);
  EXPECT_EQ(shown->anchor->toRowOffset, 36u);
  const Comment* hidden = sheet.FindComment({3, 4});
  ASSERT_NE(hidden, nullptr);
  EXPECT_FALSE(hidden->visible);
  EXPECT_EQ(hidden->text.text, "hidden note");
}

TEST(XlsxReaderTest, ConditionalFormatWithItsDifferentialFormat) {
  const auto book = Sample();
  const Sheet& sheet = book->sheets[0];
  ASSERT_EQ(sheet.conditionalFormats.size(), 1u);
  const ConditionalFormat& format = sheet.conditionalFormats[0];
  // One range, A1:A10, with a single rule.
  EXPECT_EQ(format.ranges, (std::vector<CellRange>{{{1, 1}, {10, 1}}}));
  ASSERT_EQ(format.rules.size(), 1u);
  const ConditionalRule& rule = format.rules[0];
  EXPECT_EQ(rule.type, ConditionType::CellIs);
  EXPECT_EQ(rule.op, ConditionOperator::Between);
  EXPECT_EQ(rule.formulas, (std::vector<std::string>{"10", "20"}));
  EXPECT_TRUE(rule.stopIfTrue);
  EXPECT_EQ(rule.priority, 1);
  // `at` rather than `[]`, so a rule index past the table throws instead of reading out of range.
  const DifferentialFormat& dxf = book->styles.differentialFormats.at(rule.differentialFormat);
  ASSERT_TRUE(dxf.font && dxf.fill);
  // `Has` tells which attributes the differential format sets; an attribute it does not set leaves
  // the cell's own value in place.
  EXPECT_TRUE(dxf.font->bold && dxf.font->Has(kFontBold));
  EXPECT_FALSE(dxf.font->Has(kFontItalic));  // unset: the cell's italic stays
  EXPECT_FALSE(dxf.fill->patternGiven);      // solid, its colour the background
  EXPECT_EQ(dxf.fill->background, (Color{Color::Kind::Rgb, 0xFFFF0000u, 0.0}));
  EXPECT_FALSE(dxf.border.has_value());
}

// A book as generators that do not calculate write it: formulas without
// values (G1 keeps the value its file gives, the book not asking for a full
// calculation). C1 uses C2, calculated after it; F2:F3 share one formula.
std::vector<std::uint8_t> UncalculatedBook() {
  gridora::testing::XlsxFixture fixture;
  lxw_worksheet* sheet = fixture.AddSheet("Sums");
  // libxlsxwriter numbers rows and columns from 0: (1,1) is B2 and (2,1) is B3.
  worksheet_write_number(sheet, 1, 1, 20, nullptr);
  worksheet_write_number(sheet, 2, 1, 23, nullptr);
  const std::pair<const char*, const char*> formulas[] = {
      {"B4", "=B2+B3"}, {"C1", "=C2*2"}, {"C2", "=B2"}, {"D1", "=FOO(1)"}, {"D2", "=Table1[x]"},
      {"E1", "=\"a\"&B2"}, {"E2", "=A9"}, {"E3", "=B2>B3"}, {"E4", "=1/0"}, {"F2", "=B2*2"}, {"F3", "=0"}};
  for (const auto& [ref, formula] : formulas) {
    CellRef cell;
    // The result of `ParseCellRef` is not checked here; the 1-based row and column are turned into
    // zero-based ones on the next line.
    ParseCellRef(ref, cell);
    worksheet_write_formula(sheet, cell.row - 1, static_cast<lxw_col_t>(cell.column - 1), formula, nullptr);
  }
  // G1 is written with a stored result of 7, the only formula cell the edit below leaves with a
  // value.
  worksheet_write_formula_num(sheet, 0, 6, "=B2", nullptr, 7);
  fixture.EditPart(gridora::testing::XlsxFixture::SheetPart(1), [](pugi::xml_document& doc) {
    for (pugi::xml_node row : doc.document_element().child("sheetData").children("row"))
      for (pugi::xml_node c : row.children("c")) {
        const std::string ref = c.attribute("r").value();
        // Every formula cell except G1 loses its value and its type, so the reader has to
        // calculate it.
        if (!c.child("f") || ref == "G1") continue;
        c.remove_child("v");
        c.remove_attribute("t");
        if (ref != "F2" && ref != "F3") continue;
        pugi::xml_node f = c.child("f");
        // Clearing F3's own text `=0` means its result can only come from the shared formula of
        // F2.
        if (ref == "F3") f.text() = "";  // a follower keeps no text
        f.append_attribute("t") = "shared";
        // F2 becomes the shared formula's master, covering F2:F3 under shared index 0.
        if (ref == "F2") f.append_attribute("ref") = "F2:F3";
        f.append_attribute("si") = "0";
      }
  });
  fixture.EditPart("xl/workbook.xml", [](pugi::xml_document& doc) {
    // Without `fullCalcOnLoad`, only cells without a value are calculated, so G1 keeps 7.
    doc.document_element().child("calcPr").remove_attribute("fullCalcOnLoad");
  });
  return fixture.Build();
}

TEST(XlsxReaderTest, FormulasWithoutValuesAreCalculatedOnOpen) {
  const auto book = ReadWorkbookFromBytes(UncalculatedBook(), "C:\\Books\\sums.xlsx");
  // C1 = C2 × 2 = B2 × 2 = 40, although C2 comes after C1 in the sheet. F3 takes F2's `B2*2` moved
  // down one row, so B3 × 2 = 23 × 2 = 46. E2 refers to the empty A9 and reads as 0.
  const std::pair<const char*, CellValue> expected[] = {
      {"B4", 43.0},
      {"C1", 40.0},
      {"D1", CellError::Name},  // an unknown function
      {"D2", CellError::Name},  // a formula the evaluator cannot read
      {"E1", std::string("a20")},
      {"E2", 0.0},  // an empty cell
      {"E3", false},
      {"E4", CellError::Div0},
      {"F2", 40.0},
      {"F3", 46.0},  // the shared formula moved to its cell
      {"G1", 7.0},   // a stored value stays
  };
  const Sheet& sheet = book->sheets[0];
  for (const auto& [ref, value] : expected) {
    CellRef cell;
    ParseCellRef(ref, cell);
    EXPECT_EQ(book->ValueAt(0, cell), value) << ref;
    // Each calculated cell keeps its formula, and calculating it leaves the `kCellPut` flag clear.
    EXPECT_NE(At(sheet, ref).formula, kNoIndex) << ref;
    EXPECT_EQ(At(sheet, ref).flags & kCellPut, 0) << ref;
  }
}

TEST(XlsxReaderTest, DocumentProperties) {
  const auto book = Sample();
  const DocumentProperties& properties = book->properties;
  // The properties are compared as the text the package stores, with non-ASCII characters kept.
  EXPECT_EQ(properties.title, "Übersicht");
  EXPECT_EQ(properties.subject, "Tests");
  EXPECT_EQ(properties.creator, "Gridora");
  EXPECT_EQ(properties.keywords, "a, b");
  EXPECT_EQ(properties.description, "Beschreibung");
  EXPECT_EQ(properties.lastModifiedBy, "Gridora");
  EXPECT_EQ(properties.category, "Kategorie");
  EXPECT_EQ(properties.created, "1980-01-01T00:00:00Z");
  EXPECT_EQ(properties.company, "Firma");
  EXPECT_EQ(properties.application, "Microsoft Excel");
}

}  // namespace
