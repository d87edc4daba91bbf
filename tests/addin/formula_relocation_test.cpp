// Moving a condition's formula to the imported cell: the address helpers and
// their boxes, which tokens are references, the applies-to origin, quoted
// texts and names, the length limit, and the truth rule of an evaluated
// condition.
#include "addin/formula_relocation.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "addin/conditional_formats.h"
#include "addin/xzq_addin.h"
#include "platform/com/safearray.h"
#include "platform/win/msgbox.h"
#include "tests/support/machine_fixture.h"

namespace {

namespace fr = formula_relocation;

constexpr const char* kNotPositive = "The row index and column index should be a positive number.";

class FormulaRelocationTest : public gridora::testing::MachineTest {
 protected:
  static std::vector<std::string> TakeBoxes() {
    std::vector<std::string> texts;
    for (const auto& box : plat::MessageBoxes()) texts.push_back(box.text);
    plat::ClearMessageBoxes();
    return texts;
  }
};

TEST_F(FormulaRelocationTest, GetCellAddressIsAbsoluteOverTheWholeSheet) {
  struct Case {
    int row;
    int column;
    const char* address;
    bool box;
  };
  const Case cases[] = {
      {3, 2, "$B$3", false},      {12, 28, "$AB$12", false}, {1048576, 16384, "$XFD$1048576", false},
      {0, 1, "", true},           {1, 0, "", true},          {-4, -2, "", true},
      {1, 16385, "", false},  // past XFD: no address, but the numbers were positive
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.row << ", " << c.column);
    EXPECT_EQ(CXZQAddin::GetCellAddress(c.row, c.column), c.address);
    EXPECT_EQ(TakeBoxes(), c.box ? std::vector<std::string>{kNotPositive} : std::vector<std::string>{});
  }
}

TEST_F(FormulaRelocationTest, AddressParsersReadOnlyAbsoluteCellsInsideTheText) {
  constexpr int kUntouched = -7;
  struct Case {
    const char* text;
    int cell[3];   // ParseCellAddress (and ParseFirstCell): result, row, column
    int end[3];    // ParseRangeEnd
  };
  constexpr int u = kUntouched;
  const Case cases[] = {
      {"$B$3", {1, 3, 2}, {0, u, u}},
      {"$AB$12:$XFD$1048576", {1, 12, 28}, {1, 1048576, 16384}},
      {"Sheet1!$C$4:$D$5", {1, 4, 3}, {1, 5, 4}},
      {"$A$1:C7", {1, 1, 1}, {0, u, u}},
      {"$AB7", {0, u, u}, {0, u, u}},     // the letters must be followed by "$"
      {"$A", {0, u, u}, {0, u, u}},       // ends after the letters
      {"$", {0, u, u}, {0, u, u}},
      {"$b$3", {0, u, u}, {0, u, u}},     // Excel gives upper case
      {"$XFE$1", {0, u, u}, {0, u, u}},   // past the last column
      {"B3", {0, u, u}, {0, u, u}},
      {"", {0, u, u}, {0, u, u}},
      {"$C$", {1, 0, 3}, {0, u, u}},      // no digits: row 0, which callers refuse
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const std::string text(c.text);  // exact size: a read past it shows under the sanitizer
    int row = u, column = u;
    EXPECT_EQ(CXZQAddin::ParseCellAddress(text, row, column), c.cell[0]);
    EXPECT_EQ(row, c.cell[1]);
    EXPECT_EQ(column, c.cell[2]);
    row = column = u;
    EXPECT_EQ(CXZQAddin::ParseFirstCell(text, row, column), c.cell[0]);
    EXPECT_EQ(row, c.cell[1]);
    row = column = u;
    EXPECT_EQ(CXZQAddin::ParseRangeEnd(text, row, column), c.end[0]);
    EXPECT_EQ(row, c.end[1]);
    EXPECT_EQ(column, c.end[2]);
  }
}

TEST_F(FormulaRelocationTest, MakeAbsoluteReferenceMovesOnlyRelativePartsOfCells) {
  struct Case {
    const char* reference;
    int cellRow, cellColumn, originRow, originColumn;
    const char* moved;
  };
  const Case cases[] = {
      {"$B1", 4, 1, 1, 1, "$B$4"},           // relative row
      {"B$1", 4, 3, 1, 1, "$D$1"},           // relative column
      {"A1", 7, 5, 2, 3, "$C$6"},            // both: A1 from C2 is the cell's -2 columns, -1 row
      {"b2", 2, 2, 1, 1, "$C$3"},            // either case
      {"XFD1", 1, 1, 1, 1, "$XFD$1"},
      {"A1", 9, 9, 0, 0, "$I$9"},            // no origin: the cell itself
      {"$A$1", 9, 9, 1, 1, "$A$1"},          // already absolute
      {"TRUE", 5, 5, 1, 1, "TRUE"},          // a word
      {"A1B", 5, 5, 1, 1, "A1B"},            // not wholly letters then digits
      {"A0", 5, 5, 1, 1, "A0"},              // row 0 is no cell
      {"A1048577", 5, 5, 1, 1, "A1048577"},  // below the sheet
      {"XFE1", 5, 5, 1, 1, "XFE1"},          // right of the sheet
      {"ABCD1", 5, 5, 1, 1, "ABCD1"},
      {"A$", 5, 5, 1, 1, "A$"},
      {"$$A1", 5, 5, 1, 1, "$$A1"},
      {"12", 5, 5, 1, 1, "12"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reference);
    EXPECT_EQ(CXZQAddin::MakeAbsoluteReference(c.reference, c.cellRow, c.cellColumn, c.originRow, c.originColumn),
              c.moved);
  }
  EXPECT_EQ(TakeBoxes(), std::vector<std::string>{});
}

TEST_F(FormulaRelocationTest, AReferenceMovedOffTheSheetGivesTheCellsOwnAddress) {
  struct Case {
    const char* reference;
    int cellRow, cellColumn, originRow, originColumn;
    const char* box;
    const char* result;
  };
  const Case cases[] = {
      {"A1", 5, 1, 1, 2, "Failed to get the absolute address: 5, 1.", "$A$5"},        // column 0
      {"B1", 1, 2, 3, 1, "Failed to get the absolute address: 1, 2.", "$B$1"},        // row -1
      {"A1048576", 3, 1, 1, 1, "Failed to get the absolute address: 3, 1.", "$A$3"},  // past the last row
      {"XFD1", 1, 3, 1, 1, "Failed to get the absolute address: 1, 3.", "$C$1"},      // past XFD
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reference);
    EXPECT_EQ(CXZQAddin::MakeAbsoluteReference(c.reference, c.cellRow, c.cellColumn, c.originRow, c.originColumn),
              c.result);
    EXPECT_EQ(TakeBoxes(), std::vector<std::string>{c.box});
  }
}

TEST_F(FormulaRelocationTest, AppliesToOriginIsTheTopLeftOfItsPieces) {
  struct Case {
    const char* appliesTo;
    int row;  // 0: no origin
    int column;
  };
  const Case cases[] = {
      {"$A$1:$A$10", 1, 1},
      {"$C$5:$D$9,$B$7:$B$8", 5, 2},  // ranges lower row and column apart
      {"$B$1,$A$5", 1, 2},            // a single cell must lie above and left of both
      {"$B$3, $A$1", 1, 1},           // blanks around a piece
      {"$C$3,,$B$2", 2, 2},
      {"A1,$D$4", 4, 4},              // a piece that does not parse is ignored
      {"$AA$100000:$AB$100001", 100000, 27},  // rows past 65,535
      {"", 0, 0},
      {"B2:C3", 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.appliesTo);
    const auto origin = fr::AppliesToOrigin(c.appliesTo);
    ASSERT_EQ(origin.has_value(), c.row != 0);
    if (!origin) continue;
    EXPECT_EQ(origin->row, c.row);
    EXPECT_EQ(origin->column, c.column);
  }
}

TEST_F(FormulaRelocationTest, RelocateFormulaMovesReferencesAndKeepsTextsNamesAndSheets) {
  struct Case {
    const char* formula;
    const char* cell;
    const char* appliesTo;
    const char* moved;
  };
  const Case cases[] = {
      {"=$B1>5", "$A$4", "$A$1:$A$10", "=$B$4>5"},
      {"=B$1>5", "$C$4", "$A$1:$C$10", "=$D$1>5"},
      {"=A1=B1", "$B$2", "$A$1:$B$5", "=$B$2=$C$2"},          // the last token is moved too
      {"=\"B2\"=$A1", "$A$3", "$A$1:$A$5", "=\"B2\"=$A$3"},   // a text stays
      {"=\"say \"\"B2\"\"\"&B2", "$B$2", "$B$2", "=\"say \"\"B2\"\"\"&$B$2"},
      {"='Q1 Plan'!A1>0", "$A$2", "$A$1:$A$5", "='Q1 Plan'!$A$2>0"},
      {"='It''s A1'!A1>0", "$A$2", "$A$1:$A$5", "='It''s A1'!$A$2>0"},
      {"=Q1!A1>0", "$A$2", "$A$1:$A$5", "=Q1!$A$2>0"},       // a sheet name before "!"
      {"=LOG10(A1)>1", "$A$2", "$A$1:$A$5", "=LOG10($A$2)>1"},  // a function is no cell
      {"=XFD1>0", "$A$2", "$A$1:$A$5", "=$XFD$2>0"},
      {"=SUM(a1:b2)>Tax_A1", "$B$2", "$A$1", "=SUM($B$2:$C$3)>Tax_A1"},
      {"=ISERROR(#N/A)+1.5E3>A1", "$A$2", "$A$1", "=ISERROR(#N/A)+1.5E3>$A$2"},
      {"=MOD(ROW(),2)=0", "$A$2", "$A$1:$A$5", "=MOD(ROW(),2)=0"},
      {"=\"open A1", "$A$2", "$A$1", "=\"open A1"},           // an unclosed text runs to the end
      {"=A1>0", "$A$1", "", "=A1>0"},                          // no applies-to cell: unmoved
      {"=A1>0", "$", "$A$1", "=A1>0"},                         // no cell address: unmoved
      {"=A1>0", "$A$0", "$A$1", "=A1>0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.formula);
    EXPECT_EQ(fr::RelocateFormula(c.formula, c.cell, c.appliesTo, 12), c.moved);
  }
  EXPECT_EQ(fr::RelocateFormula("=A1>0", "$A$3", "$A$1:$A$5", 11), "=A1>0");  // Excel 11 moved it already
}

TEST_F(FormulaRelocationTest, AFormulaThatCannotBeMovedWithinItsLengthIsRefused) {
  // "A1" becomes "$A$1": two characters more.
  const std::string fits(fr::kMaxFormulaLength - 5, '1');
  EXPECT_EQ(fr::RelocateFormula(fits + "+A1", "$A$1", "$A$1", 12), fits + "+$A$1");  // 1,023 moved
  const std::string grows(fr::kMaxFormulaLength - 4, '1');
  EXPECT_EQ(fr::RelocateFormula(grows + "+A1", "$A$1", "$A$1", 12), std::nullopt);  // 1,024 moved
  const std::string tooLong(fr::kMaxFormulaLength + 1, '1');
  EXPECT_EQ(fr::RelocateFormula(tooLong, "$A$1", "$A$1", 12), std::nullopt);
  // The limit is for moving: before Excel 12 nothing is moved.
  EXPECT_EQ(fr::RelocateFormula(tooLong, "$A$1", "$A$1", 11), tooLong);
}

TEST_F(FormulaRelocationTest, CellValueFormulasUseTheCellAndTheFormulasAsExcelDoes) {
  struct Case {
    long op;
    const char* formula;
  };
  const Case cases[] = {
      {1, "AND(10<=$B$3, $B$3<=20)"}, {2, "OR(10>$B$3, $B$3>20)"}, {3, "$B$3=10"}, {4, "$B$3<>10"},
      {5, "$B$3>10"},                 {6, "$B$3<10"},              {7, "$B$3>=10"}, {8, "$B$3<=10"},
      {0, ""},                        {9, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.op);
    EXPECT_EQ(conditional_format::CellValueFormula(c.op, "10", "20", "$B$3"), c.formula);
  }
  EXPECT_EQ(conditional_format::WithoutLeadingEquals("  ==10"), "10");
  EXPECT_EQ(conditional_format::WithoutLeadingEquals(" "), "");
}

// A one-dimensional VARIANT array from `lower` holding `first` then FALSE.
VARIANT ArrayOf(LONG lower, VARIANT first, ULONG count = 2) {
  VARIANT value;
  VariantInit(&value);
  value.vt = VT_ARRAY | VT_VARIANT;
  value.parray = SafeArrayCreateVector(VT_VARIANT, lower, count);
  VARIANT no = plat::MakeVariantBool(false);
  for (ULONG i = 0; i < count; ++i) {
    LONG index = lower + static_cast<LONG>(i);
    SafeArrayPutElement(value.parray, &index, i == 0 ? &first : &no);
  }
  VariantClear(&first);
  return value;
}

VARIANT TableOfTrue() {
  SAFEARRAYBOUND bounds[2] = {{1, 1}, {1, 1}};
  VARIANT value;
  VariantInit(&value);
  value.vt = VT_ARRAY | VT_VARIANT;
  value.parray = SafeArrayCreate(VT_VARIANT, 2, bounds);
  VARIANT yes = plat::MakeVariantBool(true);
  LONG indices[2] = {1, 1};
  SafeArrayPutElement(value.parray, indices, &yes);
  return value;
}

VARIANT Typed(VARTYPE type, LONGLONG integer, double real = 0) {
  VARIANT value;
  VariantInit(&value);
  value.vt = type;
  if (type == VT_I4) value.lVal = static_cast<LONG>(integer);
  if (type == VT_I8) value.llVal = integer;
  if (type == VT_R4) value.fltVal = static_cast<float>(real);
  if (type == VT_R8) value.dblVal = real;
  if (type == VT_ERROR) value.scode = static_cast<SCODE>(integer);
  return value;
}

TEST_F(FormulaRelocationTest, TruthRuleOfAnEvaluatedCondition) {
  struct Case {
    const char* name;
    VARIANT result;
    bool holds;
  };
  Case cases[] = {
      {"TRUE", plat::MakeVariantBool(true), true},
      {"FALSE", plat::MakeVariantBool(false), false},
      {"I4 -1", Typed(VT_I4, -1), true},
      {"I4 0", Typed(VT_I4, 0), false},
      {"I8 above 32 bits", Typed(VT_I8, 1LL << 40), true},
      {"I8 0", Typed(VT_I8, 0), false},
      {"R4 near 0", Typed(VT_R4, 0, 5e-7), false},
      {"R4 0.01", Typed(VT_R4, 0, 0.01), true},
      {"R8 near 0", Typed(VT_R8, 0, -9e-7), false},
      {"R8 -2e-6", Typed(VT_R8, 0, -2e-6), true},
      {"BSTR TRUE", plat::MakeVariantBstr("TRUE"), false},
      {"#N/A", Typed(VT_ERROR, static_cast<LONGLONG>(0x800A07FA)), false},
      {"empty", Typed(VT_EMPTY, 0), false},
      {"array from 1, TRUE first", ArrayOf(1, plat::MakeVariantBool(true)), true},
      {"array from 0, TRUE first", ArrayOf(0, plat::MakeVariantBool(true)), true},
      {"array from -1, TRUE first", ArrayOf(-1, plat::MakeVariantBool(true)), false},
      {"array, FALSE first", ArrayOf(1, plat::MakeVariantBool(false)), false},
      {"array, 1 first", ArrayOf(1, Typed(VT_R8, 0, 1)), false},
      {"empty array", ArrayOf(1, plat::MakeVariantBool(true), 0), false},
      {"2-D array of TRUE", TableOfTrue(), false},
  };
  for (Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(conditional_format::ResultHolds(c.result), c.holds);
    VariantClear(&c.result);
  }
}

}  // namespace
