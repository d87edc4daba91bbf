// Range and what it leads to, read from the sample workbook: tables of
// cell → member path → exact value.
#include <gtest/gtest.h>

#include <variant>

#include "platform/com/bstr.h"
#include "platform/excel/excel_errors.h"
#include "tests/platform/excel/workbook_views_fixture.h"
#include "tests/support/xlsx_fixture.h"

namespace {

using gridora::testing::TextArg;
namespace id = excel_dispid;

// Values of the Excel constants of these names; Interior, Font and Borders give them for a missing
// fill, no border or an automatic color, and the tests below compare them as doubles.
constexpr LONG xlNone = -4142;
constexpr LONG xlAutomatic = -4105;
// Stands for an expected VT_NULL, the answer when the cells of a range disagree, for example A1:B1
// whose wrap settings differ.
struct NullValue {};
using RangeValue = std::variant<double, std::string, bool, NullValue>;

// One row of a table: the range text goes to RangeOf, each DISPID of path but the last is followed
// to a child object, and the last one is read and compared with expected by ExpectValue.
struct RangeCase {
  const char* range;
  std::vector<DISPID> path;  // properties, the last one read
  RangeValue expected;
};

// Tests run against the sample workbook's sheet, fetched again in each SetUp so that a test that
// reassigns sheet_ or closes the book leaves the next test unaffected.
class RangeViewsTest : public gridora::testing::WorkbookViewsTest {
 protected:
  void SetUp() override {
    WorkbookViewsTest::SetUp();
    sheet_ = SampleSheet();
  }

  // The last property of `path`, reached through the others.
  VARIANT Read(const std::string& range, const std::vector<DISPID>& path) {
    // path must hold at least one DISPID because path.back() is read; with one entry the loop does
    // nothing. For {kInterior, kColor} the loop takes the Interior child and Raw reads its Color.
    COleDispatchDriver object = RangeOf(sheet_, range);
    for (std::size_t i = 0; i + 1 < path.size(); ++i) object = Child(object, path[i]);
    return Raw(object, path.back());
  }

  // Takes ownership of value and clears it. A double is compared after VariantChangeType to VT_R8,
  // so a count returned as an integer still matches 5.0, while text and booleans must come back
  // with exactly that type.
  static void ExpectValue(VARIANT value, const RangeValue& expected, const std::string& where) {
    if (const auto* number = std::get_if<double>(&expected)) {
      VARIANT converted;
      VariantInit(&converted);
      ASSERT_EQ(VariantChangeType(&converted, &value, 0, VT_R8), S_OK) << where;
      EXPECT_EQ(converted.dblVal, *number) << where;
    } else if (const auto* text = std::get_if<std::string>(&expected)) {
      ASSERT_EQ(value.vt, VT_BSTR) << where;
      EXPECT_EQ(plat::BstrToUtf8(value.bstrVal), *text) << where;
    } else if (const auto* flag = std::get_if<bool>(&expected)) {
      ASSERT_EQ(value.vt, VT_BOOL) << where;
      // Any value other than VARIANT_FALSE counts as true, so both -1 and 1 read as true.
      EXPECT_EQ(value.boolVal != VARIANT_FALSE, *flag) << where;
    } else {
      EXPECT_EQ(value.vt, VT_NULL) << where;
    }
    VariantClear(&value);
  }

  // The label joins the range and each DISPID as a number, so a failure names the cell and the
  // member path it followed.
  void Check(const std::vector<RangeCase>& cases) {
    for (const RangeCase& c : cases) {
      std::string where = c.range;
      for (DISPID member : c.path) where += " " + std::to_string(member);
      ExpectValue(Read(c.range, c.path), c.expected, where);
    }
  }

  // A value as text, to compare values of any type (freed).
  static std::string Shown(VARIANT value) {
    VARIANT text;
    VariantInit(&text);
    // The type number comes first, so equal texts of different types differ; a BSTR "changed"
    // gives "8:changed". When the conversion fails only the type and colon remain.
    std::string shown = std::to_string(value.vt) + ":";
    if (SUCCEEDED(VariantChangeType(&text, &value, 0, VT_BSTR))) shown += plat::BstrToUtf8(text.bstrVal);
    VariantClear(&text);
    VariantClear(&value);
    return shown;
  }

  COleDispatchDriver sheet_;
};

// Count of a union adds its areas (four cells plus one gives 5), while Rows.Count of it gives only
// the first area's rows.
TEST_F(RangeViewsTest, AddressesAreasCountsAndNames) {
  Check({
      {"A1:B2,D4", {id::kAddress}, std::string("$A$1:$B$2,$D$4")},
      {"Z9:AA10", {id::kAddress}, std::string("$Z$9:$AA$10")},  // the letters carry over
      {"XFD1048576", {id::kAddress}, std::string("$XFD$1048576")},
      {"A1:B2,D4", {id::kCount}, 5.0},
      {"A1:B2,D4", {id::kRows, id::kCount}, 2.0},
      {"A1:C2", {id::kColumns, id::kCount}, 3.0},
      {"a1:b2,d4", {id::kAreas, id::kCount}, 2.0},
      {"B3:C4", {id::kRow}, 3.0},
      {"B3:C4", {id::kColumn}, 2.0},
      {"Total", {id::kAddress}, std::string("$A$1")},
      {"'Données ü'!$B$2", {id::kAddress}, std::string("$B$2")},
      {"A1", {id::kName, id::kName}, std::string("Total")},
      {"B6", {id::kMergeArea, id::kAddress}, std::string("$A$5:$C$6")},
      {"A5:B6", {id::kMergeCells}, true},
      {"A1", {id::kMergeCells}, false},
      {"A4:A5", {id::kMergeCells}, NullValue{}},
  });
  COleDispatchDriver range = RangeOf(sheet_, "A1:B2,D4");
  std::string relative;
  // The two false arguments ask for neither absolute rows nor absolute columns, which drops every
  // dollar sign from each area.
  range.InvokeHelper(id::kAddress, DISPATCH_PROPERTYGET, VT_BSTR, &relative,
                     {plat::MakeVariantBool(false), plat::MakeVariantBool(false)});
  EXPECT_EQ(relative, "A1:B2,D4");
  COleDispatchDriver areas = Child(range, id::kAreas);
  // Areas are numbered from 1; the range has two, so 3 fails with DISP_E_BADINDEX.
  COleDispatchDriver second = Item(areas, plat::MakeVariantI4(2));
  EXPECT_EQ(Text(second, id::kAddress), "$D$4");
  EXPECT_EQ(Failure([&] { Item(areas, plat::MakeVariantI4(3)); }).first, DISP_E_BADINDEX);
  IDispatch* two = nullptr;
  // Two corner texts given in reverse order still make the block from the top left to the bottom
  // right.
  sheet_.InvokeHelper(id::kRange, DISPATCH_PROPERTYGET, VT_DISPATCH, &two, {TextArg("C3"), TextArg("B2")});
  COleDispatchDriver twoCells(two);
  EXPECT_EQ(Text(twoCells, id::kAddress), "$B$2:$C$3");
  COleDispatchDriver corner = RangeOf(sheet_, "D5");
  // A Range object works as a corner too; A1 and D5 span $A$1:$D$5.
  VARIANT object = plat::MakeVariantDispatch(corner.m_lpDispatch);  // a Range as the caller holds it
  sheet_.InvokeHelper(id::kRange, DISPATCH_PROPERTYGET, VT_DISPATCH, &two, {TextArg("A1"), object});
  VariantClear(&object);
  COleDispatchDriver byObjects(two);
  EXPECT_EQ(Text(byObjects, id::kAddress), "$A$1:$D$5");
  COleDispatchDriver b1 = RangeOf(sheet_, "B1");
  // B1 has no defined name, so reading its Name fails instead of giving empty text.
  EXPECT_EQ(Failure([&] { Child(b1, id::kName); }).first, XL_E_METHOD_FAILED);
  // Row 0, a column past XFD, an unknown name and a reference into the sheet called Hidden all
  // fail the same way.
  for (const char* bad : {"A0", "XFE1", "NoSuchName", "Hidden!A1"})
    EXPECT_EQ(Failure([&] { RangeOf(sheet_, bad); }).first, XL_E_METHOD_FAILED) << bad;
}

TEST_F(RangeViewsTest, CellsFindUsedRangeAndPageSetup) {
  COleDispatchDriver cells = Child(sheet_, id::kCells);
  IDispatch* found = nullptr;
  // Item takes the row first and then the column, so (2, 3) is C2.
  cells.InvokeHelper(id::kItem, DISPATCH_PROPERTYGET, VT_DISPATCH, &found,
                     {plat::MakeVariantI4(2), plat::MakeVariantI4(3)});
  COleDispatchDriver item(found);
  EXPECT_EQ(Text(item, id::kAddress), "$C$2");
  cells.InvokeHelper(id::kFind, DISPATCH_METHOD, VT_DISPATCH, &found, {TextArg("merged")});
  COleDispatchDriver hit(found);
  EXPECT_EQ(Text(hit, id::kAddress), "$A$5");
  // A non-null sentinel shows that Find actually writes null when nothing matches, rather than
  // leaving the pointer untouched.
  found = reinterpret_cast<IDispatch*>(1);
  cells.InvokeHelper(id::kFind, DISPATCH_METHOD, VT_DISPATCH, &found, {TextArg("not there")});
  EXPECT_EQ(found, nullptr);
  COleDispatchDriver page = Child(sheet_, id::kPageSetup);
  EXPECT_EQ(Text(page, id::kPrintArea), "$A$1:$C$5");
  EXPECT_TRUE(Bool(page, id::kPrintGridlines));
  COleDispatchDriver used = Child(sheet_, id::kUsedRange);
  // Only the start is fixed: rfind at position 0 checks that the address begins with $A$1:.
  EXPECT_EQ(Text(used, id::kAddress).rfind("$A$1:", 0), 0u);
}

// A1 holds 42.5 in a percent format, so its text is 4250.00%; a range of several cells gives Null
// for Text when the texts differ, and an all-empty block gives empty text.
TEST_F(RangeViewsTest, ValuesTextsAndComments) {
  Check({
      {"A1", {id::kValue}, 42.5},
      {"A1", {id::kText}, std::string("4250.00%")},
      {"B1", {id::kValue}, std::string("Zürich € 東京")},
      {"C1", {id::kValue}, true},
      {"C1", {id::kText}, std::string("TRUE")},
      {"D1", {id::kValue}, 85.0},
      {"A3", {id::kText}, std::string("Inline ✓")},
      {"B1", {id::kComment, id::kCommentText}, std::string(gridora::testing::kSampleComment)},
      {"A1:A2", {id::kText}, NullValue{}},
      {"F9:XFD1048576", {id::kText}, std::string("")},
  });
  VARIANT empty = Read("F9", {id::kValue});
  EXPECT_EQ(empty.vt, VT_EMPTY);
  COleDispatchDriver a1 = RangeOf(sheet_, "A1");
  // The sentinel again shows that Comment writes null for a cell without a comment.
  IDispatch* none = reinterpret_cast<IDispatch*>(1);
  a1.GetProperty(id::kComment, VT_DISPATCH, &none);
  EXPECT_EQ(none, nullptr);
}

TEST_F(RangeViewsTest, GeometryFollowsWidthsHeightsAndHiddenLines) {
  // Values are in points, three quarters of a pixel: default columns are 48 and standard rows 15.
  // D1 starts after A, B and C: 48 + 111.75 + 48 = 207.75. A5 starts after 15 + 15 + 30 + 0 = 60.
  Check({
      {"A1", {id::kLeft}, 0.0},
      {"B1", {id::kLeft}, 48.0},
      {"B1", {id::kWidth}, 111.75},  // 20.5 as the writer stores it with padding: 149 px
      {"D1", {id::kLeft}, 207.75},
      {"D1:E1", {id::kWidth}, 0.0},
      {"A1:F1", {id::kWidth}, 255.75},  // default, custom, default, hidden run, default past the last record
      {"G1", {id::kLeft}, 255.75},
      {"E1:XFD1", {id::kWidth}, 786192.0},  // 16,379 default columns after the hidden E
      {"A3", {id::kTop}, 30.0},
      {"A3", {id::kHeight}, 30.0},
      {"A4", {id::kHeight}, 0.0},
      {"A5", {id::kTop}, 60.0},
      {"A1:A6", {id::kHeight}, 90.0},  // standard, listed 30, hidden, standard again
      {"A2:A3", {id::kHeight}, 45.0},  // ends on a listed row
      {"A4:A5", {id::kHeight}, 15.0},  // starts on a hidden one
      {"A1048576", {id::kTop}, 15728625.0},  // the two listed rows and 1,048,573 standard ones
  });
}

TEST_F(RangeViewsTest, FormatsOfTheStyledCell) {
  // Colors are read as Excel color numbers with red in the low byte, so 255 is red, 65535 yellow
  // and 16777215 white; a range whose cells disagree gives Null.
  Check({
      {"B1", {id::kHorizontalAlignment}, -4131.0},  // the writer aligns indented text left
      {"B1", {id::kVerticalAlignment}, -4160.0},
      {"B1", {id::kIndentLevel}, 2.0},
      {"B1", {id::kWrapText}, true},
      {"B1", {id::kOrientation}, 45.0},
      {"A1", {id::kOrientation}, -4128.0},
      {"A1:B1", {id::kWrapText}, NullValue{}},
      {"A1:B1", {id::kOrientation}, NullValue{}},  // an alignment differing between the cells
      {"A1:B1", {id::kIndentLevel}, NullValue{}},
      {"A5:A6", {id::kIndentLevel}, 0.0},  // cells not stored: the default format
      {"B1", {id::kInterior, id::kPattern}, 15.0},
      {"B1", {id::kInterior, id::kColor}, 255.0},
      {"B1", {id::kInterior, id::kColorIndex}, 3.0},
      {"B1", {id::kInterior, id::kPatternColor}, 65535.0},
      {"B1", {id::kInterior, id::kPatternColorIndex}, 6.0},
      {"A1", {id::kInterior, id::kColor}, 16777215.0},
      {"A1", {id::kInterior, id::kColorIndex}, double(xlNone)},
      {"A1", {id::kInterior, id::kPatternColorIndex}, double(xlAutomatic)},
      {"B1", {id::kFont, id::kName}, std::string("Calibri")},
      {"B1", {id::kFont, id::kSize}, 11.0},
      {"B1", {id::kFont, id::kBold}, true},
      {"B1", {id::kFont, id::kItalic}, true},
      {"B1", {id::kFont, id::kColor}, double(0x353795)},  // accent2 C0504D darkened by 25%
      {"B1", {id::kFont, id::kColorIndex}, 18.0},         // the nearest palette entry
      {"A1", {id::kFont, id::kColorIndex}, 1.0},          // theme text 1: black
      {"A1:B1", {id::kFont, id::kBold}, NullValue{}},
      {"A2", {id::kFont, id::kSubscript}, NullValue{}},
      {"F9", {id::kFont, id::kName}, std::string("Calibri")},  // one cell not stored: its style's font
      {"F9", {id::kFont, id::kBold}, false},
  });
}

TEST_F(RangeViewsTest, BordersAsStoredInTheCellFormat) {
  struct Edge {
    LONG index;
    double lineStyle, weight, colorIndex;
  };
  // Indexes 5 and 6 are the diagonals and 7 to 10 the left, top, bottom and right edges; -4119 is
  // the double line style with weight 4.
  for (const Edge& e : {Edge{7, 1, 1, xlAutomatic}, Edge{9, -4119, 4, xlAutomatic}, Edge{8, xlNone, 2, xlNone},
                        Edge{10, xlNone, 2, xlNone}, Edge{5, 1, 2, xlAutomatic}, Edge{6, 1, 2, xlAutomatic}}) {
    COleDispatchDriver b1 = RangeOf(sheet_, "B1");
    COleDispatchDriver borders = Child(b1, id::kBorders);
    COleDispatchDriver edge = Item(borders, plat::MakeVariantI4(e.index));
    const std::string where = "edge " + std::to_string(e.index);
    ExpectValue(Raw(edge, id::kLineStyle), e.lineStyle, where);
    ExpectValue(Raw(edge, id::kWeight), e.weight, where);
    ExpectValue(Raw(edge, id::kColorIndex), e.colorIndex, where);
  }
  COleDispatchDriver a1 = RangeOf(sheet_, "A1");
  COleDispatchDriver borders = Child(a1, id::kBorders);
  // Only the indexes 5 to 10 are served here; 11 fails with DISP_E_BADINDEX.
  EXPECT_EQ(Failure([&] { Item(borders, plat::MakeVariantI4(11)); }).first, DISP_E_BADINDEX);
}

// Objects a caller keeps answer for the cell they were made from, whatever is
// asked after them (the blocks of the objects dropped in between go to new
// ones) and after a value is put into the cell; only its value and text move.
TEST_F(RangeViewsTest, KeptObjectsStayRightAfterLaterCallsAndAPut) {
  COleDispatchDriver b1 = RangeOf(sheet_, "B1");
  COleDispatchDriver borders = Child(b1, id::kBorders);
  COleDispatchDriver left = Item(borders, plat::MakeVariantI4(7));
  COleDispatchDriver bottom = Item(borders, plat::MakeVariantI4(9));
  COleDispatchDriver down = Item(borders, plat::MakeVariantI4(5));
  COleDispatchDriver font = Child(b1, id::kFont);
  COleDispatchDriver interior = Child(b1, id::kInterior);
  struct Kept {
    COleDispatchDriver* object;
    DISPID member;
    bool followsThePut;
  };
  // Only the cell's Text and Value are expected to change after the put; every format and the
  // address must keep their first answers.
  const Kept kept[] = {
      {&left, id::kLineStyle, false},   {&left, id::kWeight, false},         {&left, id::kColor, false},
      {&bottom, id::kLineStyle, false}, {&bottom, id::kWeight, false},       {&down, id::kColorIndex, false},
      {&font, id::kName, false},        {&font, id::kBold, false},           {&font, id::kSize, false},
      {&interior, id::kColor, false},   {&interior, id::kPattern, false},    {&b1, id::kAddress, false},
      {&b1, id::kHorizontalAlignment, false}, {&b1, id::kText, true},       {&b1, id::kValue, true},
  };
  std::vector<std::string> before;
  for (const Kept& k : kept) before.push_back(Shown(Raw(*k.object, k.member)));

  // B1 is asked for again, so a second set of objects for the same cell is made and dropped while
  // the first set is still kept.
  for (const char* other : {"A1", "A2", "F9", "B6", "B1"}) {  // made and dropped
    COleDispatchDriver cell = RangeOf(sheet_, other);
    COleDispatchDriver otherBorders = Child(cell, id::kBorders);
    for (LONG index = 5; index <= 10; ++index) Item(otherBorders, plat::MakeVariantI4(index));
    Child(cell, id::kFont);
    Child(cell, id::kInterior);
    Text(cell, id::kAddress);
  }
  for (std::size_t i = 0; i < std::size(kept); ++i)
    EXPECT_EQ(Shown(Raw(*kept[i].object, kept[i].member)), before[i]) << "after later calls, case " << i;

  // Writing text into B1 must reach Text and Value of the kept b1 and must leave its borders, font
  // and interior as they were.
  b1.SetProperty(id::kValue, TextArg("changed"));
  for (std::size_t i = 0; i < std::size(kept); ++i) {
    const std::string now = Shown(Raw(*kept[i].object, kept[i].member));
    if (kept[i].followsThePut) EXPECT_EQ(now, std::to_string(VT_BSTR) + ":changed") << "case " << i;
    else EXPECT_EQ(now, before[i]) << "after the put, case " << i;
  }
  // Item on the Borders object kept from before still answers for B1's left edge.
  COleDispatchDriver leftAgain = Item(borders, plat::MakeVariantI4(7));  // the kept Borders still serves
  EXPECT_EQ(Shown(Raw(leftAgain, id::kLineStyle)), before[0]);
}

TEST_F(RangeViewsTest, CharactersCountUtf16AndTakeTheFontOfTheirRuns) {
  struct Slice {
    const char* cell;
    LONG start, length;
    const char* text;
    double count;
    RangeValue subscript;
  };
  // Start counts from 1 in UTF-16 units. In B1 the € is unit 8, so four units give "€ 東京". A
  // length of 100 stops at the text's 11 units. The span H2O mixes subscript and normal runs, so
  // it gives Null.
  for (const Slice& s : {Slice{"A2", 2, 1, "2", 1, true}, Slice{"A2", 1, 1, "H", 1, false},
                         Slice{"A2", 1, 3, "H2O", 3, NullValue{}}, Slice{"B1", 8, 4, "€ 東京", 4, false},
                         Slice{"B1", 1, 100, "Zürich € 東京", 11, false}}) {
    COleDispatchDriver cell = RangeOf(sheet_, s.cell);
    IDispatch* made = nullptr;
    cell.InvokeHelper(id::kCharacters, DISPATCH_PROPERTYGET, VT_DISPATCH, &made,
                      {plat::MakeVariantI4(s.start), plat::MakeVariantI4(s.length)});
    COleDispatchDriver slice(made);
    const std::string where = std::string(s.cell) + " " + std::to_string(s.start);
    EXPECT_EQ(Text(slice, id::kText), s.text) << where;
    EXPECT_EQ(Long(slice, id::kCount), s.count) << where;
    COleDispatchDriver font = Child(slice, id::kFont);
    ExpectValue(Raw(font, id::kSubscript), s.subscript, where);
  }
}

// The same range asked again after its value changed reads the new text, not
// the characters it read before.
TEST_F(RangeViewsTest, CharactersFollowAValuePutThroughTheSameRange) {
  COleDispatchDriver cell = RangeOf(sheet_, "A2");
  // Each call makes a new one-character Characters object from the same cell object.
  auto characters = [&](LONG start) {
    IDispatch* made = nullptr;
    cell.InvokeHelper(id::kCharacters, DISPATCH_PROPERTYGET, VT_DISPATCH, &made,
                      {plat::MakeVariantI4(start), plat::MakeVariantI4(1)});
    return COleDispatchDriver(made);
  };
  COleDispatchDriver before = characters(2);
  EXPECT_EQ(Text(before, id::kText), "2");
  cell.SetProperty(id::kValue, TextArg("CO2 and more"));
  // After the put, position 2 of "CO2 and more" is O, and the subscript of the old text's run no
  // longer applies.
  COleDispatchDriver after = characters(2);
  EXPECT_EQ(Text(after, id::kText), "O");
  COleDispatchDriver font = Child(after, id::kFont);
  ExpectValue(Raw(font, id::kSubscript), false, "A2 after the put");
}

TEST_F(RangeViewsTest, SelectAndActivateMoveTheApplicationsSelection) {
  COleDispatchDriver block = RangeOf(sheet_, "B2:C3");
  // Select makes the block the application's selection; Activate of a cell inside it keeps the
  // selection and only moves the active cell.
  block.InvokeHelper(id::kSelect, DISPATCH_METHOD, VT_EMPTY, nullptr);
  COleDispatchDriver selection = Child(app_, id::kSelection);
  EXPECT_EQ(Text(selection, id::kAddress), "$B$2:$C$3");
  COleDispatchDriver c3 = RangeOf(sheet_, "C3");
  c3.InvokeHelper(id::kActivate, DISPATCH_METHOD, VT_EMPTY, nullptr);
  COleDispatchDriver active = Child(app_, id::kActiveCell);
  EXPECT_EQ(Text(active, id::kAddress), "$C$3");
  selection = Child(app_, id::kSelection);
  EXPECT_EQ(Text(selection, id::kAddress), "$B$2:$C$3");
  COleDispatchDriver far = RangeOf(sheet_, "F9");
  // Activating a cell outside the selection collapses the selection to that cell.
  far.InvokeHelper(id::kActivate, DISPATCH_METHOD, VT_EMPTY, nullptr);
  selection = Child(app_, id::kSelection);
  EXPECT_EQ(Text(selection, id::kAddress), "$F$9");
}

TEST_F(RangeViewsTest, PrintAreaPutsAbsoluteAreasAndEmptyRemovesIt) {
  COleDispatchDriver page = Child(sheet_, id::kPageSetup);
  struct Put {
    VARIANT put;
    std::string read;
  };
  // Lowercase areas come back absolute, a name resolves to its cells, a sheet-qualified reference
  // drops the sheet, and an empty text or false removes the area.
  Put cases[] = {
      {plat::MakeVariantBstr("b2:c3,E5"), "$B$2:$C$3,$E$5"},
      {plat::MakeVariantBstr("Total"), "$A$1"},
      {plat::MakeVariantBstr("'Données ü'!D4"), "$D$4"},
      {plat::MakeVariantBstr(""), ""},
      {plat::MakeVariantBstr("A1"), "$A$1"},
      {plat::MakeVariantBool(false), ""},
  };
  for (Put& c : cases) {
    page.SetProperty(id::kPrintArea, c.put);
    EXPECT_EQ(Text(page, id::kPrintArea), c.read) << c.read;
    VariantClear(&c.put);
  }
  for (const char* bad : {"XFE1", "Hidden!A1", "NoSuchName"}) {
    // Each failing put gives the method-failed code and this exact message.
    const auto [code, text] = Failure([&] { page.SetProperty(id::kPrintArea, TextArg(bad)); });
    EXPECT_EQ(code, XL_E_METHOD_FAILED) << bad;
    EXPECT_EQ(text, "Unable to set the PrintArea property of the PageSetup class") << bad;
  }
}

TEST_F(RangeViewsTest, APutPrintAreaMakesTheBookUnsavedAndSurvivesSaving) {
  // The sample book is already open, and Open gives it back so that its Saved flag can be read.
  COleDispatchDriver book = Open("C:\\sample.xlsx");  // the open book
  COleDispatchDriver page = Child(sheet_, id::kPageSetup);
  // Putting a print area clears Saved, and Save sets it again.
  page.SetProperty(id::kPrintArea, TextArg("B2:C3,E5"));
  EXPECT_FALSE(Bool(book, id::kSaved));
  book.InvokeHelper(id::kSave, DISPATCH_METHOD, VT_EMPTY, nullptr);
  EXPECT_TRUE(Bool(book, id::kSaved));
  book.InvokeHelper(id::kClose, DISPATCH_METHOD, VT_EMPTY, nullptr);

  // After the close, SampleSheet opens the saved file again, so the print area read next comes
  // from disk.
  sheet_ = SampleSheet();
  COleDispatchDriver reopened = Child(sheet_, id::kPageSetup);
  EXPECT_EQ(Text(reopened, id::kPrintArea), "$B$2:$C$3,$E$5");
  COleDispatchDriver total = RangeOf(sheet_, "Total");  // the other names stay
  EXPECT_EQ(Text(total, id::kAddress), "$A$1");
}

// Cells without a record take their formatted row's format, else their
// column's.
TEST_F(RangeViewsTest, CellsNotStoredTakeTheirRowsOrColumnsFormat) {
  gridora::testing::XlsxFixture fixture;
  lxw_worksheet* rows = fixture.AddSheet("Rows");
  lxw_format* bold = fixture.AddFormat();
  format_set_bold(bold);
  format_set_bg_color(bold, 0xFFFF00);
  lxw_format* italic = fixture.AddFormat();
  format_set_italic(italic);
  // Row 2 gets bold with a yellow fill and column C italic; no cell record is written in either.
  worksheet_set_row(rows, 1, LXW_DEF_ROW_HEIGHT, bold);
  worksheet_set_column(rows, 2, 2, LXW_DEF_COL_WIDTH, italic);
  WriteFile("rows.xlsx", fixture.Build());
  COleDispatchDriver book = Open("C:\\rows.xlsx");
  COleDispatchDriver sheets = Child(book, id::kWorksheets);
  sheet_ = Item(sheets, plat::MakeVariantI4(1));
  // C2 lies in both the formatted row and column and takes the row's format, so it is not italic;
  // C5 takes only the column's. Characters of C2 read the bold of its row's format as well.
  Check({
      {"A2", {id::kFont, id::kBold}, true},
      {"A2:B2", {id::kFont, id::kBold}, true},
      {"A1:A2", {id::kFont, id::kBold}, NullValue{}},
      {"C5", {id::kFont, id::kItalic}, true},
      {"C2", {id::kFont, id::kItalic}, false},  // the row's format wins
      {"C1:C3", {id::kFont, id::kItalic}, NullValue{}},
      {"B2", {id::kInterior, id::kColor}, 65535.0},
      {"B3", {id::kInterior, id::kColorIndex}, static_cast<double>(xlNone)},
      {"C2", {id::kCharacters, id::kFont, id::kBold}, true},
  });
}

}  // namespace
