// The shape walk of an import: which shapes are sent and what their records
// carry, read back from the recording receiver.
#include <gtest/gtest.h>

#include <string>
#include <variant>

#include "platform/excel/excel_errors.h"
#include "tests/addin/shape_export_fixture.h"

namespace {

using namespace gridora::testing;

// These mirror the Excel object model's xlCenter, xlUnderlineStyleNone and msoTrue, whose values
// the records carry; a shape with empty text expects 0 in those fields instead.
constexpr std::int32_t xlCenter = -4108;
constexpr std::int32_t xlUnderlineStyleNone = -4142;
constexpr std::int32_t msoTrue = -1;

using IntField = std::int32_t ShapeTransferRecord::*;
using RealField = double ShapeTransferRecord::*;
using ByteField = std::uint8_t ShapeTransferRecord::*;
using TextField = std::string ShapeTransferRecord::*;
using Field = std::variant<IntField, RealField, ByteField, TextField>;
using Value = std::variant<std::int32_t, double, std::string>;

// One expected value of one record: the shape is picked by its Excel left through At, `what`
// labels a failure, and `expected` must hold int32_t for an int or byte field, double for a real
// field and std::string for a text field.
struct FieldCase {
  double left;  // which shape
  const char* what;
  Field field;
  Value expected;
};

// Dispatches on the kind of member pointer held and reads the matching alternative of the expected
// value; a case whose two kinds disagree makes std::get throw std::bad_variant_access, which gtest
// reports as a failure of the whole test.
void ExpectField(const ShapeTransferRecord& record, const FieldCase& c) {
  if (const auto* i = std::get_if<IntField>(&c.field)) {
    EXPECT_EQ(record.*(*i), std::get<std::int32_t>(c.expected)) << c.what;
  } else if (const auto* r = std::get_if<RealField>(&c.field)) {
    EXPECT_DOUBLE_EQ(record.*(*r), std::get<double>(c.expected)) << c.what;
  } else if (const auto* b = std::get_if<ByteField>(&c.field)) {
    // The byte is promoted to int before the compare, so a flag stored as 1 matches an expected
    // int32_t 1.
    EXPECT_EQ(record.*(*b), std::get<std::int32_t>(c.expected)) << c.what;
  } else {
    EXPECT_EQ(record.*std::get<TextField>(c.field), std::get<std::string>(c.expected)) << c.what;
  }
}

// Each shape has a left of its own, 100 to 190 in steps of 10, so At can find it; all sit 40
// points down, so every record's top is 40 - 30 = 10.
TEST_F(ShapeExportTest, EachKindCarriesItsValues) {
  const std::string anchors =
      Absolute(100, 40, 100, 50, Shape({2, "Rectangle 2", "rect", "", kBoldRedText})) +
      Absolute(110, 40, 100, 50, Shape({3, "Rectangle 3", "rect", "", kEmptyText})) +
      Absolute(120, 40, 80, 20, Shape({4, "Line 4", "line", kHeadedLine})) + Absolute(130, 40, 80, 20, kElbow) +
      Absolute(140, 40, 40, 40, Shape({5, "Arc 5", "arc", kHeadedLine})) +
      Absolute(150, 40, 40, 20, Shape({6, "Right Arrow 6", "rightArrow"})) +
      Absolute(160, 40, 40, 20, Shape({7, "Turned 7", "rect", "", "", R"(rot="1800000")"})) +
      Absolute(170, 40, 40, 40, Shape({8, "Star 8", "star5", kHeadedLine})) +
      Absolute(180, 40, 40, 20, Shape({9, "Round 9", "roundRect"})) +
      Absolute(190, 40, 40, 20, Shape({10, "Flipped 10", "octagon", "", "", R"(flipH="1")"}));
  const auto records = Import(ShapesBook(anchors));
  // Worked values: the file's FF0000 red text becomes 0x0000FF and the 0000FF blue line becomes
  // 0xFF0000, as Excel colours hold red in the low byte; w="12700" EMU is 1 point; rot="1800000"
  // in 60000ths of a degree is 30, sent negated; the elbow's val 30000 is 0.3; sm and lg heads
  // give width 1 and length 3, a head with neither attribute gives 2 for both; float expectations
  // mean single-precision values widened to double.
  const FieldCase cases[] = {
      {100, "rectangle kind", &ShapeTransferRecord::autoShapeType, 1},
      {100, "rectangle type", &ShapeTransferRecord::type, 1},
      {100, "rectangle top", &ShapeTransferRecord::top, 10.0},
      {100, "rectangle width", &ShapeTransferRecord::width, 100.0},
      {100, "rectangle height", &ShapeTransferRecord::height, 50.0},
      {100, "text size", &ShapeTransferRecord::fontSize, 14.0},
      {100, "text horizontal", &ShapeTransferRecord::textHorizontalAlignment, xlCenter},
      {100, "text vertical", &ShapeTransferRecord::textVerticalAlignment, xlCenter},
      {100, "text underline", &ShapeTransferRecord::fontUnderline, xlUnderlineStyleNone},
      {100, "text colour", &ShapeTransferRecord::fontColor, 0x0000FF},
      {100, "text bold", &ShapeTransferRecord::bold, 1},
      {100, "text italic", &ShapeTransferRecord::italic, 0},
      {100, "text font", &ShapeTransferRecord::fontName, std::string("Arial")},
      {110, "empty text size", &ShapeTransferRecord::fontSize, 0.0},
      {110, "empty text horizontal", &ShapeTransferRecord::textHorizontalAlignment, 0},
      {110, "empty text vertical", &ShapeTransferRecord::textVerticalAlignment, 0},
      {110, "empty text underline", &ShapeTransferRecord::fontUnderline, 0},
      {110, "empty text colour", &ShapeTransferRecord::fontColor, 0},
      {110, "empty text bold", &ShapeTransferRecord::bold, 0},
      {110, "empty text font", &ShapeTransferRecord::fontName, std::string()},
      {120, "line kind", &ShapeTransferRecord::type, 9},
      {120, "line weight", &ShapeTransferRecord::lineWeight, 1.0},
      {120, "line colour", &ShapeTransferRecord::lineColor, 0xFF0000},
      {120, "line visible", &ShapeTransferRecord::lineVisible, msoTrue},
      {120, "begin head", &ShapeTransferRecord::beginArrowheadStyle, 2},
      {120, "begin length", &ShapeTransferRecord::beginArrowheadLength, 3},
      {120, "begin width", &ShapeTransferRecord::beginArrowheadWidth, 1},
      {120, "end head", &ShapeTransferRecord::endArrowheadStyle, 4},
      {120, "end length", &ShapeTransferRecord::endArrowheadLength, 2},
      {120, "end width", &ShapeTransferRecord::endArrowheadWidth, 2},
      {130, "elbow connector", &ShapeTransferRecord::connector, msoTrue},
      {130, "elbow type", &ShapeTransferRecord::connectorType, 2},
      {130, "elbow adjustment", &ShapeTransferRecord::adjustment1, static_cast<double>(0.3F)},
      {140, "arc start", &ShapeTransferRecord::adjustment1, -90.0},
      {140, "arc end", &ShapeTransferRecord::adjustment2, 0.0},
      {140, "arc has no heads", &ShapeTransferRecord::beginArrowheadStyle, 0},
      {150, "arrow shaft", &ShapeTransferRecord::adjustment1, 0.5},
      {150, "arrow head", &ShapeTransferRecord::adjustment2, 0.5},
      {160, "rotation negated", &ShapeTransferRecord::negatedRotation, -30.0},
      {170, "star kind", &ShapeTransferRecord::autoShapeType, 92},
      {170, "star has no line", &ShapeTransferRecord::lineWeight, 0.0},
      {170, "star has no line colour", &ShapeTransferRecord::lineColor, 0},
      {180, "rounded corner", &ShapeTransferRecord::adjustment1, static_cast<double>(0.16667F)},
      {190, "octagon corner", &ShapeTransferRecord::adjustment1, static_cast<double>(0.29289F)},
      {190, "horizontal flip", &ShapeTransferRecord::horizontalFlip, msoTrue},
      {190, "vertical flip", &ShapeTransferRecord::verticalFlip, 0},
  };
  // ASSERT ends the test at the first case whose shape has no record, before the empty optional is
  // dereferenced.
  for (const FieldCase& c : cases) {
    const auto record = At(records, c.left);
    ASSERT_TRUE(record) << c.what;
    ExpectField(*record, c);
  }
  // The text field is a UTF-16 string, so it is checked outside the table, whose Value holds only
  // narrow strings.
  EXPECT_EQ(At(records, 100)->text, u"Total");
  EXPECT_TRUE(At(records, 110)->text.empty());
  EXPECT_EQ(At(records, 170)->width, 40.0);
}

// A hidden rectangle at 100, a zero-sized one at 110, a hidden nested group at 120, a shown one at
// 200, a square and an oval sharing one box at 300, and a rectangle at 10, left of and above the
// area.
TEST_F(ShapeExportTest, SkippedShapesGroupsAndTwins) {
  const std::string anchors =
      Absolute(100, 40, 40, 20, Shape({2, "Hidden 2", "rect", "", "", "", true})) +
      Absolute(110, 40, 0, 0, Shape({3, "Zero 3", "rect"})) + NestedGroup(10, 120, 40, true) +
      NestedGroup(20, 200, 40, false) + Absolute(300, 40, 40, 40, Shape({4, "Square 4", "rect"})) +
      Absolute(300, 40, 40, 40, Shape({5, "Oval 5", "ellipse"})) +
      Absolute(10, 5, 20, 10, Shape({6, "Outside 6", "rect"}));
  const auto records = Import(ShapesBook(anchors));
  std::vector<std::pair<double, std::int32_t>> sent;  // relative left, AutoShapeType
  for (const ShapeTransferRecord& record : records) sent.emplace_back(record.left, record.autoShapeType);
  // Hidden, zero-sized and hidden-group shapes are skipped; a group sends its
  // leaves, nested ones too; the oval inscribed in the square of the same box
  // is its own shape; with no clipping a shape left of the area has a
  // negative left.
  const std::vector<std::pair<double, std::int32_t>> expected = {
      {200 - kAreaLeft, 1}, {240 - kAreaLeft, 1}, {300 - kAreaLeft, 1}, {300 - kAreaLeft, 9}, {10 - kAreaLeft, 1}};
  // Compared in order, so records must come in anchor order; the shown group gives two rectangles,
  // one at its own left 200 and the nested leaf 508000 EMU = 40 points further, at 240.
  EXPECT_EQ(sent, expected);
  // The shape at (10, 5) is sent at 5 - 30 = -25 from the area's top, not dropped.
  EXPECT_EQ(records.back().top, 5 - kAreaTop);
}

TEST_F(ShapeExportTest, ClippedAreaSendsOnlyShapesWhollyInside) {
  // C3:E8 spans 144 x 90 points from (96, 30).
  const std::string anchors = Absolute(100, 40, 20, 10, Shape({2, "Inside 2", "rect"})) +
                              Absolute(220, 110, 20, 10, Shape({3, "Corner 3", "rect"})) +
                              Absolute(230, 40, 20, 10, Shape({4, "Across 4", "rect"})) +
                              Absolute(100, 115, 20, 10, Shape({5, "Below 5", "rect"})) +
                              Absolute(10, 40, 20, 10, Shape({6, "Left 6", "rect"}));
  // selected = 1 imports C3:E8, whose right edge is 96 + 144 = 240 and bottom 30 + 90 = 120:
  // Corner ends exactly on both and is kept, while Across ends at 250, Below at 125 and Left
  // starts at 10, so all three are dropped.
  const auto records = Import(ShapesBook(anchors, "C3:E8"), 1);
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(records[0].left, 100 - kAreaLeft);
  EXPECT_EQ(records[1].left, 220 - kAreaLeft);
  // Corner's top 110 - 30 = 80 plus its height 10 reaches exactly the area's 90, so touching the
  // edge counts as inside.
  EXPECT_EQ(records[1].top + records[1].height, 90.0);

  // Each area has its own list of shapes sent: the same area twice sends them twice.
  receiver_->Clear();
  // The sqref names C3:E8 twice, two areas of two shapes each; the receiver was cleared first, so
  // 4 counts only this import.
  const auto twice = Import(ShapesBook(anchors, "C3:E8 C3:E8"), 1, "Twice.xlsx");
  EXPECT_EQ(twice.size(), 4u);
}

// Text at 100, Line at 110, Arrow at 120 and a shown group whose leaves sit at 200 and 240; each
// case makes one Excel member fail.
TEST_F(ShapeExportTest, AnErrorDropsOnlyTheShapeItHit) {
  const std::string anchors = Absolute(100, 40, 40, 20, Shape({2, "Text 2", "rect", "", kBoldRedText})) +
                              Absolute(110, 40, 40, 20, Shape({3, "Line 3", "line", kHeadedLine})) +
                              Absolute(120, 40, 40, 20, Shape({4, "Arrow 4", "rightArrow"})) +
                              NestedGroup(10, 200, 40, false);
  struct Case {
    const char* member;
    std::vector<double> sent;  // lefts, in order
  };
  const Case cases[] = {
      {"TextFrame.Characters", {110, 120}},  // the leaves are rectangles too
      {"Adjustments.Item", {100, 110, 200, 240}},
      {"GroupShapes.Count", {100, 110, 120}},
      {"LineFormat.BeginArrowheadStyle", {100, 120, 200, 240}},
      // Not even the kind can be read: every shape is dropped, the import completes.
      {"Shape.Connector", {}},
  };
  // Opened once; each case reimports the whole sheet with ImportRange(0).
  OpenBook("Shapes.xlsx", ShapesBook(anchors));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.member);
    receiver_->Clear();
    plat::SetExcelMemberFailure(c.member, XL_E_METHOD_FAILED);
    // A failing member drops shapes, yet ImportRange still returns 0.
    EXPECT_EQ(addin_->ImportRange(0), 0);
    std::vector<double> sent;
    // Records hold lefts relative to the area, so 96 is added back to compare with the Excel lefts
    // listed in the cases.
    for (const ShapeTransferRecord& record : receiver_->Shapes()) sent.push_back(record.left + kAreaLeft);
    EXPECT_EQ(sent, c.sent);
    EXPECT_TRUE(TakeBoxes().empty());
    // Resetting to S_OK keeps this case's failure from reaching the next; only EXPECTs come before
    // it, so it is always reached.
    plat::SetExcelMemberFailure(c.member, S_OK);
  }
}

TEST_F(ShapeExportTest, ZoomIsSetTo100ForASheetWithShapesFromExcel12) {
  struct Case {
    const char* version;
    bool shapes;
    double zoom;
  };
  // Each case has its own Excel version and a book zoomed to 75: 14.0 and 12.0 with a shape end at
  // 100, while 11.0, or a book with no shapes, keeps 75.
  const Case cases[] = {{"14.0", true, 100}, {"12.0", true, 100}, {"11.0", true, 75}, {"14.0", false, 75}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.version) + (c.shapes ? " with shapes" : " without shapes"));
    RestartExcel(c.version);
    const auto zoomed = [](XlsxFixture&, lxw_worksheet* sheet) { worksheet_set_zoom(sheet, 75); };
    // An empty anchor string makes ShapesBook add no drawing, giving the case without shapes.
    Import(ShapesBook(c.shapes ? Absolute(100, 40, 40, 20, Shape({2, "Box 2", "rect"})) : "", nullptr, zoomed));
    EXPECT_EQ(Zoom(), c.zoom);
  }
}

}  // namespace
