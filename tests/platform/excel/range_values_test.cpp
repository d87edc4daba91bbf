// Range.Value of several cells: the table a caller reads, and tables and
// lists put back, on the sample workbook.
#include <gtest/gtest.h>

#include <cmath>
#include <iterator>

#include "platform/com/bstr.h"
#include "platform/com/safearray.h"
#include "tests/platform/excel/workbook_views_fixture.h"
#include "tests/support/xlsx_fixture.h"

namespace {

using gridora::testing::TextArg;
namespace id = excel_dispid;

constexpr SCODE kNotAvailable = static_cast<SCODE>(0x800A07FAu);  // #N/A

class RangeValuesTest : public gridora::testing::WorkbookViewsTest {
 protected:
  void SetUp() override {
    WorkbookViewsTest::SetUp();
    sheet_ = SampleSheet();
  }

  VARIANT ValueOf(const std::string& range) {
    COleDispatchDriver view = RangeOf(sheet_, range);
    return Raw(view, id::kValue);
  }

  // Element (row, column) of a table, both from 1.
  static VARIANT At(SAFEARRAY* table, LONG row, LONG column) {
    LONG indices[] = {column, row};
    VARIANT value;
    VariantInit(&value);
    EXPECT_EQ(SafeArrayGetElement(table, indices, &value), S_OK) << row << "," << column;
    return value;
  }

  static std::pair<LONG, LONG> Bounds(SAFEARRAY* table, UINT dim) {
    LONG low = -7, high = -7;
    SafeArrayGetLBound(table, dim, &low);
    SafeArrayGetUBound(table, dim, &high);
    return {low, high};
  }

  // The fixture's book written to C:\ and opened: its sheet `name`.
  COleDispatchDriver OpenedSheet(gridora::testing::XlsxFixture& fixture, const std::string& name) {
    WriteFile(name + ".xlsx", fixture.Build());
    COleDispatchDriver book = Open("C:\\" + name + ".xlsx");
    COleDispatchDriver sheets = Child(book, id::kWorksheets);
    return Item(sheets, TextArg(name));
  }

  COleDispatchDriver sheet_;
};

TEST_F(RangeValuesTest, SeveralCellsGiveATableOfVariantsFromOne) {
  VARIANT value = ValueOf("A1:C2");
  ASSERT_EQ(value.vt, VT_ARRAY | VT_VARIANT);
  SAFEARRAY* table = value.parray;
  ASSERT_EQ(SafeArrayGetDim(table), 2u);
  EXPECT_EQ(Bounds(table, 1), (std::pair<LONG, LONG>{1, 2}));  // rows
  EXPECT_EQ(Bounds(table, 2), (std::pair<LONG, LONG>{1, 3}));  // columns
  struct Case {
    LONG row, column;
    VARTYPE vt;
    std::string text;  // of a BSTR
  };
  const Case cases[] = {
      {1, 1, VT_R8, ""}, {1, 2, VT_BSTR, "Zürich € 東京"}, {1, 3, VT_BOOL, ""},
      {2, 1, VT_BSTR, "H2O"}, {2, 2, VT_EMPTY, ""}, {2, 3, VT_EMPTY, ""},
  };
  for (const Case& c : cases) {
    VARIANT cell = At(table, c.row, c.column);
    EXPECT_EQ(cell.vt, c.vt) << c.row << "," << c.column;
    if (c.vt == VT_BSTR) {
      EXPECT_EQ(plat::BstrToUtf8(cell.bstrVal), c.text);
    }
    VariantClear(&cell);
  }
  VARIANT number = At(table, 1, 1);
  EXPECT_EQ(number.dblVal, 42.5);
  VariantClear(&value);

  // Several areas: the first one's table; a single cell stays a plain value.
  VARIANT first = ValueOf("D1:E1,A1:A9");
  ASSERT_EQ(first.vt, VT_ARRAY | VT_VARIANT);
  EXPECT_EQ(Bounds(first.parray, 1), (std::pair<LONG, LONG>{1, 1}));
  EXPECT_EQ(Bounds(first.parray, 2), (std::pair<LONG, LONG>{1, 2}));
  VARIANT error = At(first.parray, 1, 2);
  EXPECT_EQ(error.vt, VT_ERROR);
  EXPECT_EQ(error.scode, kNotAvailable);
  VariantClear(&first);
  VARIANT single = ValueOf("D1");
  EXPECT_EQ(single.vt, VT_R8);
}

TEST_F(RangeValuesTest, AWholeSheetIsMoreThanOneTableHolds) {
  COleDispatchDriver all = Child(sheet_, id::kCells);
  EXPECT_EQ(Failure([&] { Raw(all, id::kValue); }).first, E_OUTOFMEMORY);
}

TEST_F(RangeValuesTest, TablesAndListsArePutCellByCell) {
  SAFEARRAYBOUND bounds[] = {{2, 0}, {2, 0}};
  SAFEARRAY* table = SafeArrayCreate(VT_VARIANT, 2, bounds);
  const std::pair<LONG, LONG> where[] = {{0, 0}, {0, 1}, {1, 0}, {1, 1}};
  for (const auto& [row, column] : where) {
    LONG indices[] = {column, row};
    VARIANT element = plat::MakeVariantI4(10 * (row + 1) + column + 1);
    SafeArrayPutElement(table, indices, &element);
  }
  VARIANT put;
  VariantInit(&put);
  put.vt = VT_ARRAY | VT_VARIANT;
  put.parray = table;
  COleDispatchDriver target = RangeOf(sheet_, "G1:H3");
  target.SetProperty(id::kValue, put);
  VariantClear(&put);

  SAFEARRAY* list = SafeArrayCreateVector(VT_VARIANT, 1, 2);
  LONG first = 1, second = 2;
  VARIANT one = plat::MakeVariantI4(1), text = plat::MakeVariantBstr("x");
  SafeArrayPutElement(list, &first, &one);
  SafeArrayPutElement(list, &second, &text);
  VariantClear(&text);
  put.vt = VT_ARRAY | VT_VARIANT;
  put.parray = list;
  COleDispatchDriver rows = RangeOf(sheet_, "G5:I6");
  rows.SetProperty(id::kValue, put);
  VariantClear(&put);

  // G1:H3 from the 2x2 table (row 3 past its end is #N/A); G5:I6 the list
  // in every row (column I past its end).
  struct Case {
    const char* cell;
    std::string text;
  };
  const Case cases[] = {{"G1", "11"},   {"H1", "12"},   {"G2", "21"},  {"H2", "22"},  {"G3", "#N/A"},
                        {"H3", "#N/A"}, {"G5", "1"},    {"H5", "x"},   {"I5", "#N/A"}, {"G6", "1"},
                        {"H6", "x"},    {"I6", "#N/A"}};
  for (const Case& c : cases) {
    COleDispatchDriver cell = RangeOf(sheet_, c.cell);
    EXPECT_EQ(Text(cell, id::kText), c.text) << c.cell;
  }
}

}  // namespace

namespace {

// Numbers show and answer as their cells' formats say: General ones (which
// take a shorter way) as General does in a default column and as doubles,
// dates as dates and currency as currency.
TEST_F(RangeValuesTest, NumbersShowAndAnswerAsTheirFormatsSay) {
  gridora::testing::XlsxFixture fixture;
  lxw_worksheet* sheet = fixture.AddSheet("Numbers");
  lxw_format* date = fixture.AddFormat();
  format_set_num_format(date, "yyyy-mm-dd");
  lxw_format* money = fixture.AddFormat();
  format_set_num_format(money, "\\$#,##0.00");
  lxw_format* explicitGeneral = fixture.AddFormat();
  format_set_num_format(explicitGeneral, "General;[Red]-General");
  const double general[] = {1234.5, -0.25, 2.0 / 3, 123456789012, -1e-12, 0, 99999999999.6, 0.1 + 0.2};
  for (lxw_row_t row = 0; row < std::size(general); ++row) worksheet_write_number(sheet, row, 0, general[row], nullptr);
  worksheet_set_column(sheet, 1, 1, 12, nullptr);  // room for the date
  worksheet_write_number(sheet, 0, 1, 45000, date);
  worksheet_write_number(sheet, 0, 2, 1234.5, money);
  worksheet_write_number(sheet, 0, 3, -1234.5, explicitGeneral);
  COleDispatchDriver numbers = OpenedSheet(fixture, "Numbers");
  struct Case {
    const char* cell;
    const char* text;
    VARTYPE vt;
  };
  const Case cases[] = {{"A1", "1234.5", VT_R8},      {"A2", "-0.25", VT_R8},       {"A3", "0.666667", VT_R8},
                        {"A4", "1.23E+11", VT_R8}, {"A5", "-1E-12", VT_R8},      {"A6", "0", VT_R8},
                        {"A7", "1E+11", VT_R8},       {"A8", "0.3", VT_R8},         {"B1", "2023-03-15", VT_DATE},
                        {"C1", "$1,234.50", VT_CY},   {"D1", "-1234.5", VT_R8}};
  for (const Case& c : cases) {
    COleDispatchDriver cell = RangeOf(numbers, c.cell);
    EXPECT_EQ(Text(cell, id::kText), c.text) << c.cell;
    VARIANT value = Raw(cell, id::kValue);
    EXPECT_EQ(value.vt, c.vt) << c.cell;
    VariantClear(&value);
  }
}

}  // namespace

namespace {

// Text is what the cell shows in its column (measured in the cell's font on
// whole pixels, less the column's 5 pixels of margins and gridline): a
// General number too wide loses decimals, then turns scientific; any other
// format shows '#' across the cell; texts and cells shrunk to fit are whole;
// a merged area gives its first cell the area's width.
TEST_F(RangeValuesTest, NumbersShowAsTheyFitTheirColumn) {
  gridora::testing::XlsxFixture fixture;
  lxw_worksheet* sheet = fixture.AddSheet("Narrow");
  lxw_format* date = fixture.AddFormat();
  format_set_num_format(date, "yyyy-mm-dd");
  lxw_format* twoDecimals = fixture.AddFormat();
  format_set_num_format(twoDecimals, "0.00");
  lxw_format* shrink = fixture.AddFormat();
  format_set_shrink(shrink);
  lxw_format* large = fixture.AddFormat();
  format_set_font_size(large, 16);
  worksheet_set_column(sheet, 0, 0, 2.14, nullptr);  // A: 20 pixels (stored as 2.86)
  worksheet_set_column(sheet, 2, 2, 4, nullptr);     // C: 33 pixels
  worksheet_write_number(sheet, 0, 0, 2.3, nullptr);
  const double inDefault[] = {M_PI, 123456789, 12345678};
  for (lxw_row_t row = 0; row < std::size(inDefault); ++row)
    worksheet_write_number(sheet, row, 1, inDefault[row], nullptr);
  worksheet_write_string(sheet, 3, 1, "A text far wider than its column", nullptr);
  worksheet_write_number(sheet, 4, 1, 45000, date);
  worksheet_write_number(sheet, 5, 1, -1, date);
  worksheet_write_number(sheet, 6, 1, 123456789, shrink);
  worksheet_write_number(sheet, 7, 1, 1234567, large);
  worksheet_write_number(sheet, 0, 2, 1234.5, twoDecimals);
  worksheet_merge_range(sheet, 0, 3, 0, 4, "", nullptr);
  worksheet_write_number(sheet, 0, 3, 123456789.5, nullptr);
  COleDispatchDriver narrow = OpenedSheet(fixture, "Narrow");
  struct Case {
    const char* cell;
    const char* text;
  };
  const Case cases[] = {
      {"A1", "2"},          {"B1", "3.141593"}, {"B2", "1.23E+08"}, {"B3", "12345678"},
      {"B4", "A text far wider than its column"}, {"B5", "########"}, {"B6", "########"},
      {"B7", "123456789"},  {"B8", "1E+06"},    {"C1", "####"},      {"D1", "123456789.5"},
  };
  for (const Case& c : cases) {
    COleDispatchDriver cell = RangeOf(narrow, c.cell);
    EXPECT_EQ(Text(cell, id::kText), c.text) << c.cell;
  }
}

}  // namespace
