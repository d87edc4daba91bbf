// Application.Evaluate (on the active sheet) and Worksheet.Evaluate through
// IDispatch: formula → the exact automation result (type and value).
#include <gtest/gtest.h>

#include "platform/com/bstr.h"
#include "platform/com/safearray.h"
#include "tests/platform/excel/workbook_views_fixture.h"
#include "tests/support/xlsx_fixture.h"

namespace {

using gridora::testing::TextArg;
namespace id = excel_dispid;

// Excel error values come back as VT_ERROR carrying this base plus the error number, which is what
// ExpectError compares.
constexpr SCODE kErrorBase = static_cast<SCODE>(0x800A0000u);

// Builds a book where First holds 2 in A1 and "x" in A2, Second holds 5 in A1, and First is the
// active sheet. Every expected value in these tests is derived from these cells.
std::vector<std::uint8_t> TwoSheets() {
  gridora::testing::XlsxFixture fixture;
  lxw_worksheet* first = fixture.AddSheet("First");
  worksheet_write_number(first, 0, 0, 2, nullptr);
  worksheet_write_string(first, 1, 0, "x", nullptr);
  lxw_worksheet* second = fixture.AddSheet("Second");
  worksheet_write_number(second, 0, 0, 5, nullptr);
  worksheet_activate(first);
  return fixture.Build();
}

// Each test gets the two-sheet book written as two.xlsx before it runs, and opens it through
// OpenTwo when it needs a book.
class EvaluateTest : public gridora::testing::WorkbookViewsTest {
 protected:
  void SetUp() override {
    WorkbookViewsTest::SetUp();
    WriteFile("two.xlsx", TwoSheets());
  }

  COleDispatchDriver OpenTwo() { return Open("C:\\two.xlsx"); }

  // The raw result (the caller clears it).
  static VARIANT Evaluate(COleDispatchDriver& target, const std::string& formula) {
    VARIANT value;
    VariantInit(&value);
    // Evaluate is invoked as a method taking the formula text, and InvokeHelper writes the VARIANT
    // result into value.
    target.InvokeHelper(id::kEvaluate, DISPATCH_METHOD, VT_VARIANT, &value, {TextArg(formula)});
    return value;
  }

  static void ExpectNumber(COleDispatchDriver& target, const std::string& formula, double expected) {
    // Number and error results own no memory, so ExpectNumber and ExpectError leave value
    // uncleared.
    VARIANT value = Evaluate(target, formula);
    ASSERT_EQ(value.vt, VT_R8) << formula;
    EXPECT_EQ(value.dblVal, expected) << formula;
  }

  static void ExpectError(COleDispatchDriver& target, const std::string& formula, int number) {
    VARIANT value = Evaluate(target, formula);
    ASSERT_EQ(value.vt, VT_ERROR) << formula;
    EXPECT_EQ(value.scode, kErrorBase + number) << formula;
  }

  static std::string AddressOf(VARIANT value) {
    // A range result must be a dispatch pointer. Any other type fails the test and yields an empty
    // address.
    EXPECT_EQ(value.vt, VT_DISPATCH);
    if (value.vt != VT_DISPATCH) return {};
    COleDispatchDriver range(value.pdispVal);
    return Text(range, id::kAddress);
  }
};

TEST_F(EvaluateTest, ResultsOfEachKindOnTheActiveSheet) {
  OpenTwo();
  // A1 is 2, so A1*3 gives 6. A leading = is accepted, and the later formulas omit it.
  ExpectNumber(app_, "=A1*3", 6.0);
  VARIANT text = Evaluate(app_, "A2&\"y\"");
  ASSERT_EQ(text.vt, VT_BSTR);
  EXPECT_EQ(plat::BstrToUtf8(text.bstrVal), "xy");
  VariantClear(&text);
  VARIANT flag = Evaluate(app_, "A1>1");
  ASSERT_EQ(flag.vt, VT_BOOL);
  EXPECT_EQ(flag.boolVal, VARIANT_TRUE);
  // Division by zero, an unknown function, an unparsable formula and a literal error each come
  // back with a distinct error number.
  ExpectError(app_, "1/0", 2007);
  ExpectError(app_, "NOSUCH(1)", 2029);
  ExpectError(app_, "1+", 2015);  // unparsable
  ExpectError(app_, "#N/A", 2042);
  // A range reference yields a Range object rather than its values. Its address is absolute and
  // upper case even for lower-case input.
  EXPECT_EQ(AddressOf(Evaluate(app_, "a1:B2")), "$A$1:$B$2");
}

TEST_F(EvaluateTest, ArrayConstantIsAVectorFromOne) {
  OpenTwo();
  // A one-row array constant becomes a one-dimensional SAFEARRAY of VARIANTs indexed 1 to 3, and
  // each item keeps its own type.
  VARIANT value = Evaluate(app_, "{1,\"a\",TRUE}");
  ASSERT_EQ(value.vt, VT_ARRAY | VT_VARIANT);
  EXPECT_EQ(SafeArrayGetDim(value.parray), 1u);
  LONG lower = 0, upper = 0;
  SafeArrayGetLBound(value.parray, 1, &lower);
  SafeArrayGetUBound(value.parray, 1, &upper);
  EXPECT_EQ(lower, 1);
  EXPECT_EQ(upper, 3);
  VARIANT item;
  VariantInit(&item);
  LONG index = 2;
  ASSERT_EQ(SafeArrayGetElement(value.parray, &index, &item), S_OK);
  ASSERT_EQ(item.vt, VT_BSTR);
  EXPECT_EQ(plat::BstrToUtf8(item.bstrVal), "a");
  VariantClear(&item);
  index = 3;
  ASSERT_EQ(SafeArrayGetElement(value.parray, &index, &item), S_OK);
  EXPECT_EQ(item.vt, VT_BOOL);
  VariantClear(&value);
}

TEST_F(EvaluateTest, ArrayConstantOfRowsIsATableFromOne) {
  OpenTwo();
  // Semicolons separate rows, so this constant is 2 rows by 3 columns, with both dimensions
  // starting at 1.
  VARIANT value = Evaluate(app_, "{1,2,3;4,5,6}");
  ASSERT_EQ(value.vt, VT_ARRAY | VT_VARIANT);
  EXPECT_EQ(SafeArrayGetDim(value.parray), 2u);
  LONG rows = 0, columns = 0, lower = 0;
  SafeArrayGetUBound(value.parray, 1, &rows);
  SafeArrayGetUBound(value.parray, 2, &columns);
  SafeArrayGetLBound(value.parray, 2, &lower);
  EXPECT_EQ(rows, 2);
  EXPECT_EQ(columns, 3);
  EXPECT_EQ(lower, 1);
  LONG at[2] = {1, 2};  // column 1 of row 2, the rightmost dimension first
  VARIANT item;
  VariantInit(&item);
  ASSERT_EQ(SafeArrayGetElement(value.parray, at, &item), S_OK);
  ASSERT_EQ(item.vt, VT_R8);
  EXPECT_EQ(item.dblVal, 4.0);
  VariantClear(&value);
}

TEST_F(EvaluateTest, SheetsAndTheActiveCell) {
  COleDispatchDriver book = OpenTwo();
  COleDispatchDriver sheets = Child(book, id::kWorksheets);
  COleDispatchDriver second = Item(sheets, TextArg("Second"));
  // Worksheet.Evaluate resolves A1 on Second itself: 5 × 2 = 10.
  ExpectNumber(second, "A1*2", 10.0);  // its own sheet, though First is active
  // Sheet-qualified references work from the application: 5 + 2 = 7.
  ExpectNumber(app_, "Second!A1+First!A1", 7.0);
  COleDispatchDriver first = Item(sheets, TextArg("First"));
  COleDispatchDriver c7 = RangeOf(first, "C7");
  c7.InvokeHelper(id::kActivate, DISPATCH_METHOD, VT_EMPTY, nullptr);
  // With C7 active on the active sheet, ROW() is 7 and COLUMN() is 3, so 7 × 100 + 3 = 703.
  ExpectNumber(app_, "ROW()*100+COLUMN()", 703.0);
  ExpectNumber(second, "ROW()", 1.0);  // Second's own active cell
  // Evaluating a single cell reference also returns a Range, whose Value is Second's 5.
  VARIANT range = Evaluate(second, "A1");
  ASSERT_EQ(range.vt, VT_DISPATCH);
  COleDispatchDriver cell(range.pdispVal);
  EXPECT_EQ(Double(cell, id::kValue), 5.0);
}

TEST_F(EvaluateTest, WithoutABookOnlyConstantsEvaluate) {
  // With no workbook open, constant arithmetic still evaluates, but a cell reference cannot
  // resolve and gives an error.
  ExpectNumber(app_, "1+1", 2.0);
  ExpectError(app_, "A1", 2023);
}

}  // namespace
