// Shape records into shapes: the classification by Type, AutoShapeType and
// Connector, the values each shape takes, the text cells, damaged records.
#include "cad/excel/shape_record_reader.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <typeinfo>

#include "cad/model/shapes/arc_shape.h"
#include "cad/model/shapes/connector_shape.h"
#include "cad/model/table/excel_enums.h"
#include "cad/model/shapes/line_shape.h"
#include "cad/model/shapes/oval_shape.h"
#include "cad/model/shapes/picture_shape.h"
#include "cad/model/shapes/polygon_shape.h"
#include "tests/cad/model/shapes/shape_fixture.h"

namespace {

using gridora::testing::ShapeTest;

using gridora::testing::kExcel14;
using gridora::testing::kMsoTrue;

// Builds a record with a 100 by 50 box at left 10, top 20, with a visible line and fill and an
// image path, so each test changes only the fields its case is about.
ShapeTransferRecord Record(std::int32_t type, std::int32_t autoShape) {
  ShapeTransferRecord r;
  r.left = 10, r.top = 20, r.width = 100, r.height = 50;
  r.lineWeight = 0.75;
  r.lineVisible = kMsoTrue;
  r.fillVisible = kMsoTrue;
  r.type = type;
  r.autoShapeType = autoShape;
  r.imagePath = "C:\\Pictures\\p.png";
  return r;
}

// None stands for a null result, meaning the reader made no shape.
enum class Kind { None, Line, Connector, Polygon, Oval, Arc, Picture };

// Matches the exact dynamic class with typeid, so a subclass of one of these shapes would not
// match. An unknown class fails the test and also returns None.
Kind KindOf(const CGrdShape* shape) {
  if (shape == nullptr) return Kind::None;
  const std::type_info& type = typeid(*shape);
  if (type == typeid(CLineShape)) return Kind::Line;
  if (type == typeid(CConnectorShape)) return Kind::Connector;
  if (type == typeid(CPolygonShape)) return Kind::Polygon;
  if (type == typeid(COvalShape)) return Kind::Oval;
  if (type == typeid(CArcShape)) return Kind::Arc;
  if (type == typeid(CPictureShape)) return Kind::Picture;
  ADD_FAILURE() << "unexpected class " << type.name();
  return Kind::None;
}

// One row of the classification table: the record's Type, AutoShapeType and Connector fields, its
// two adjustment values, and the class the reader must return.
struct ClassificationCase {
  std::int32_t type, autoShape, connector;
  double adjustment1, adjustment2;
  Kind expected;
};

class ShapeClassificationTest : public ShapeTest,
                                public ::testing::WithParamInterface<ClassificationCase> {};

TEST_P(ShapeClassificationTest, TypeAutoShapeTypeAndConnectorChooseTheClass) {
  const ClassificationCase& c = GetParam();
  // Starts from the shared record so that only the classifying fields differ from case to case.
  ShapeTransferRecord r = Record(c.type, c.autoShape);
  r.connector = c.connector;
  r.adjustment1 = c.adjustment1;
  r.adjustment2 = c.adjustment2;
  EXPECT_EQ(KindOf(ReadShapeRecord(r, table, kExcel14).get()), c.expected);
}

// Type 9 is a line even when Connector is set. Type 17 makes a polygon only with AutoShapeType 1;
// with 5 it gives nothing, while type 1 with 5 gives a polygon. AutoShapeType 9 is an oval under
// types 1 and 17. For AutoShapeType 25 the two adjustments are compared: 30 and 30 make an oval,
// and so do 30 and 30.0000005, so a gap of 5e-7 still counts as equal. -90 and 0 make an arc. Type
// 3 is a picture only with AutoShapeType -2.
INSTANTIATE_TEST_SUITE_P(
    Table, ShapeClassificationTest,
    ::testing::Values(
        ClassificationCase{9, -2, 0, 0, 0, Kind::Line},
        ClassificationCase{9, -2, kMsoTrue, 0, 0, Kind::Line},  // the line row comes first
        ClassificationCase{1, -2, kMsoTrue, 0.5, 0, Kind::Connector},
        ClassificationCase{1, -2, 0, 0, 0, Kind::None},          // a free form
        ClassificationCase{1, 1, 0, 0, 0, Kind::Polygon},
        ClassificationCase{17, 1, 0, 0, 0, Kind::Polygon},       // text box
        ClassificationCase{1, 5, 0, 0.2, 0, Kind::Polygon},
        ClassificationCase{1, 6, 0, 0.25, 0, Kind::Polygon},
        ClassificationCase{1, 7, 0, 0.5, 0, Kind::Polygon},
        ClassificationCase{1, 10, 0, 0.25, 0, Kind::Polygon},
        ClassificationCase{1, 33, 0, 0.5, 0.5, Kind::Polygon},
        ClassificationCase{1, 34, 0, 0.5, 0.5, Kind::Polygon},
        ClassificationCase{1, 35, 0, 0.5, 0.5, Kind::Polygon},
        ClassificationCase{1, 36, 0, 0.5, 0.5, Kind::Polygon},
        ClassificationCase{17, 5, 0, 0.2, 0, Kind::None},        // only rectangles as text boxes
        ClassificationCase{1, 2, 0, 0, 0, Kind::None},           // parallelogram
        ClassificationCase{1, 9, 0, 0, 0, Kind::Oval},
        ClassificationCase{17, 9, 0, 0, 0, Kind::Oval},          // ovals of any type
        ClassificationCase{1, 25, 0, 30, 30, Kind::Oval},        // arc of equal angles
        ClassificationCase{1, 25, 0, 30, 30.0000005, Kind::Oval},
        ClassificationCase{1, 25, 0, -90, 0, Kind::Arc},
        ClassificationCase{13, 1, 0, 0, 0, Kind::Picture},
        ClassificationCase{13, -2, 0, 0, 0, Kind::Picture},
        ClassificationCase{3, -2, 0, 0, 0, Kind::Picture},       // chart
        ClassificationCase{3, 1, 0, 0, 0, Kind::None},
        ClassificationCase{0, 0, 0, 0, 0, Kind::None}));         // a cleared record

// Negated rotation -30 comes back as rotation 30. With the vertical flip, the start lands on the
// bottom-left corner (10, -(20+50)) = (10, -70) and the end on the top-right (110, -20): y is
// negated.
TEST_F(ShapeTest, LineTakesItsValuesAndTheRotationTurnedBack) {
  ShapeTransferRecord r = Record(9, -2);
  r.negatedRotation = -30;
  r.verticalFlip = kMsoTrue;
  r.lineColor = 0x0000FF;
  r.lineDashStyle = 4;
  r.beginArrowheadStyle = 2, r.beginArrowheadLength = 3, r.beginArrowheadWidth = 1;
  r.endArrowheadStyle = 6, r.endArrowheadLength = 1, r.endArrowheadWidth = 3;
  auto shape = ReadShapeRecord(r, table, kExcel14);
  const auto* line = dynamic_cast<CLineShape*>(shape.get());
  ASSERT_NE(line, nullptr);
  EXPECT_DOUBLE_EQ(line->rotation, 30);
  gridora::testing::ExpectPoint(line->startPoint, 10, -70);
  gridora::testing::ExpectPoint(line->endPoint, 110, -20);
  EXPECT_EQ(line->lineColor, 0x0000FF);
  EXPECT_EQ(line->lineVisible, kMsoTrue);
  // Dash style 4 is stored as the style name "DASHED", not as a number.
  EXPECT_EQ(line->lineStyleName, "DASHED");
  EXPECT_DOUBLE_EQ(line->lineWeight, 0.75);
  EXPECT_EQ(std::tie(line->beginHeadStyle, line->beginHeadLength, line->beginHeadWidth),
            std::make_tuple(2, 3, 1));
  EXPECT_EQ(std::tie(line->endHeadStyle, line->endHeadLength, line->endHeadWidth),
            std::make_tuple(6, 1, 3));
  EXPECT_TRUE(table.shapeTexts.empty());
}

// Connector type 2 and adjustment1 0.25 go straight into the connector's kind and elbow
// adjustment.
TEST_F(ShapeTest, ConnectorTakesItsKindAndElbowAdjustment) {
  ShapeTransferRecord r = Record(1, -2);
  r.connector = kMsoTrue;
  r.connectorType = 2;
  r.adjustment1 = 0.25;
  auto shape = ReadShapeRecord(r, table, kExcel14);
  const auto* connector = dynamic_cast<CConnectorShape*>(shape.get());
  ASSERT_NE(connector, nullptr);
  EXPECT_EQ(connector->connectorKind, 2);
  EXPECT_DOUBLE_EQ(connector->elbowAdjustment, 0.25);
  EXPECT_DOUBLE_EQ(connector->top, -20);  // the DGN y of the top edge
}

// The version argument 11, not the record, fills excelVersion. A fillVisible of 0 overrides the
// visible fill that Record sets.
TEST_F(ShapeTest, PolygonTakesTheExcelVersionFillAndLine) {
  ShapeTransferRecord r = Record(1, 33);
  r.fillColor = 0x00FF00, r.fillTransparency = 0.25, r.fillVisible = 0;
  r.lineColor = 0x123456, r.lineWeight = 2.5;
  auto shape = ReadShapeRecord(r, table, 11);
  const auto* polygon = dynamic_cast<CPolygonShape*>(shape.get());
  ASSERT_NE(polygon, nullptr);
  EXPECT_EQ(polygon->excelVersion, 11);
  EXPECT_EQ(polygon->autoShapeType, 33);
  EXPECT_EQ(polygon->fillColor, 0x00FF00);
  EXPECT_DOUBLE_EQ(polygon->fillTransparency, 0.25);
  EXPECT_EQ(polygon->fillVisible, 0);
  EXPECT_EQ(polygon->lineColor, 0x123456);
  EXPECT_DOUBLE_EQ(polygon->lineWeight, 2.5);
}

// An arc whose angles are equal, here 45 and 45, becomes an oval with no fill, even though Record
// makes the fill visible and a fill colour is set.
TEST_F(ShapeTest, ArcOfEqualAnglesIsAnOutlineOval) {
  ShapeTransferRecord r = Record(1, 25);
  r.adjustment1 = r.adjustment2 = 45;
  r.fillColor = 0x00FF00;
  auto shape = ReadShapeRecord(r, table, kExcel14);
  const auto* oval = dynamic_cast<COvalShape*>(shape.get());
  ASSERT_NE(oval, nullptr);
  EXPECT_EQ(oval->fillVisible, 0);
  EXPECT_TRUE(table.shapeTexts.empty());
}

// Type 3 becomes a chart picture. The path is kept as given, top 20 is negated to -20, and the
// width of 100 is unchanged.
TEST_F(ShapeTest, PictureKeepsPathKindAndNegatedTop) {
  auto shape = ReadShapeRecord(Record(3, -2), table, kExcel14);
  const auto* picture = dynamic_cast<CPictureShape*>(shape.get());
  ASSERT_NE(picture, nullptr);
  EXPECT_EQ(picture->filePath, "C:\\Pictures\\p.png");
  EXPECT_EQ(picture->kind, kPictureKindChart);
  EXPECT_DOUBLE_EQ(picture->top, -20);
  EXPECT_DOUBLE_EQ(picture->width, 100);
}

// A damaged record: one number that is not finite.
struct NonFiniteCase {
  const char* field;
  // A pointer to the damaged double, so that one test body can corrupt any field of a record.
  double ShapeTransferRecord::*member;
  double value;
};

class NonFiniteRecordTest : public ShapeTest,
                            public ::testing::WithParamInterface<NonFiniteCase> {};

// Six kinds are tried in turn: a line, a rectangle, an oval, an arc, a picture and a block arrow.
TEST_P(NonFiniteRecordTest, NoShapeAndNoTextCell) {
  for (auto [type, autoShape] : {std::pair{9, -2}, {1, 1}, {1, 9}, {1, 25}, {13, -2}, {1, 33}}) {
    SCOPED_TRACE(std::to_string(type) + "/" + std::to_string(autoShape));
    ShapeTransferRecord r = Record(type, autoShape);
    // A text is set so that kinds which carry text would add a cell, and the test checks that the
    // damaged record adds none.
    r.adjustment2 = 90;
    r.text = u"text";
    // Corrupts only the field under test and leaves the rest of the record valid.
    r.*(GetParam().member) = GetParam().value;
    EXPECT_EQ(ReadShapeRecord(r, table, kExcel14), nullptr);
    EXPECT_TRUE(table.shapeTexts.empty());
  }
}

// Test names take the field label with its spaces removed, for example "font size" becomes
// "fontsize", because gtest parameter names may hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Fields, NonFiniteRecordTest,
    ::testing::Values(
        NonFiniteCase{"left", &ShapeTransferRecord::left, std::nan("")},
        NonFiniteCase{"top", &ShapeTransferRecord::top, std::numeric_limits<double>::infinity()},
        NonFiniteCase{"width", &ShapeTransferRecord::width, std::nan("")},
        NonFiniteCase{"height", &ShapeTransferRecord::height,
                      -std::numeric_limits<double>::infinity()},
        NonFiniteCase{"rotation", &ShapeTransferRecord::negatedRotation, std::nan("")},
        NonFiniteCase{"font size", &ShapeTransferRecord::fontSize, std::nan("")},
        NonFiniteCase{"weight", &ShapeTransferRecord::lineWeight,
                      std::numeric_limits<double>::infinity()},
        NonFiniteCase{"transparency", &ShapeTransferRecord::fillTransparency, std::nan("")},
        NonFiniteCase{"adjustment 1", &ShapeTransferRecord::adjustment1, std::nan("")},
        NonFiniteCase{"adjustment 2", &ShapeTransferRecord::adjustment2,
                      std::numeric_limits<double>::infinity()}),
    [](const auto& paramInfo) {
      std::string name = paramInfo.param.field;
      std::erase(name, ' ');
      return name;
    });

// Shape texts: which kinds get a cell, and the alignment each one uses.
struct TextCase {
  // One kind of shape, whether it gets a text cell, and the alignments that cell must end up with.
  std::int32_t type, autoShape;
  bool hasCell;
  std::int32_t horizontal, vertical;
};

class ShapeTextTest : public ShapeTest, public ::testing::WithParamInterface<TextCase> {};

// The record always asks for right and top alignment, so each case shows whether a kind keeps that
// request or replaces it with its own.
TEST_P(ShapeTextTest, TextCellAndItsAlignment) {
  const TextCase& c = GetParam();
  ShapeTransferRecord r = Record(c.type, c.autoShape);
  r.text = u"Label";
  r.textHorizontalAlignment = xlRight;
  r.textVerticalAlignment = xlTop;
  auto shape = ReadShapeRecord(r, table, kExcel14);
  ASSERT_NE(shape, nullptr);
  ASSERT_EQ(table.shapeTexts.size(), c.hasCell ? 1u : 0u);
  // Kinds without a cell only have their cell count checked.
  if (!c.hasCell) return;
  const CGrdCell& cell = table.shapeTexts[0];
  EXPECT_EQ(cell.GetHorizontalAlignment(), c.horizontal);
  EXPECT_EQ(cell.GetVerticalAlignment(), c.vertical);
  EXPECT_EQ(cell.GetBareText(), u"Label");
}

// Rectangles, text boxes, rounded rectangles and ovals keep the requested right/top.
// AutoShapeTypes 6 and 10 are centred both ways, and the triangle is centred at the bottom. Block
// arrows, lines and arcs get no cell.
INSTANTIATE_TEST_SUITE_P(
    Kinds, ShapeTextTest,
    ::testing::Values(TextCase{1, 1, true, xlRight, xlTop},     // rectangle
                      TextCase{17, 1, true, xlRight, xlTop},    // text box
                      TextCase{1, 5, true, xlRight, xlTop},     // rounded rectangle
                      TextCase{1, 6, true, xlCenter, xlCenter}, // octagon
                      TextCase{1, 10, true, xlCenter, xlCenter},
                      TextCase{1, 7, true, xlCenter, xlBottom}, // isosceles triangle
                      TextCase{1, 9, true, xlRight, xlTop},     // oval
                      TextCase{1, 33, false, 0, 0},             // block arrows carry none
                      TextCase{9, -2, false, 0, 0},
                      TextCase{1, 25, false, 0, 0}));

// With fontScaleOpt 0 and a height ratio of 0.5, size 12 becomes 6. Underline 2 becomes 1. Unlike
// the shapes, the cell keeps top 20 unnegated, and its merge size equals its box.
TEST_F(ShapeTest, RectangleTextCellTakesBoxFontAndScaledSize) {
  table.setup.fontScaleOpt = 0;
  table.setup.fontHeightRatio = 0.5;
  ShapeTransferRecord r = Record(1, 1);
  r.text = u"Wide \u00e9";
  r.fontSize = 12;
  r.fontName = "Tahoma";
  r.bold = 1;
  r.fontColor = 0x0000FF;
  r.fontUnderline = 2;  // single
  ASSERT_NE(ReadShapeRecord(r, table, kExcel14), nullptr);
  ASSERT_EQ(table.shapeTexts.size(), 1u);
  const CGrdCell& cell = table.shapeTexts[0];
  EXPECT_EQ(std::make_tuple(cell.GetLeft(), cell.GetTop(), cell.GetWidth(), cell.GetHeight()),
            std::make_tuple(10.0, 20.0, 100.0, 50.0));
  EXPECT_EQ(cell.GetMergeWidth(), 100.0);
  EXPECT_EQ(cell.GetMergeHeight(), 50.0);
  EXPECT_EQ(cell.GetWrapText(), 1);
  EXPECT_EQ(cell.GetFont().name, "Tahoma");
  EXPECT_EQ(cell.GetFont().bold, 1);
  EXPECT_EQ(cell.GetFont().italic, 0);
  EXPECT_EQ(cell.GetFont().color, 0x0000FF);
  EXPECT_EQ(cell.GetFont().underline, 1);
  EXPECT_DOUBLE_EQ(cell.GetFont().size, 6.0);
  // GetText begins with the byte-order mark, while GetBareText returns the text without it.
  EXPECT_EQ(cell.GetText()[0], kByteOrderMark);
  EXPECT_EQ(cell.GetBareText(), u"Wide \u00e9");
  EXPECT_EQ(cell.GetAuxText(), "");
}

// ReadShapeText returns 1 when it takes a text. Both the none style and 0 give underline 0.
TEST_F(ShapeTest, UnderlineNoneOrZeroIsNoUnderline) {
  for (std::int32_t underline : {xlUnderlineStyleNone, 0}) {
    CGrdCell cell;
    ShapeTransferRecord r = Record(1, 1);
    r.text = u"x";
    r.fontUnderline = underline;
    ASSERT_EQ(ReadShapeText(cell, r, table.setup), 1);
    EXPECT_EQ(cell.GetFont().underline, 0);
  }
}

// A record with empty text makes ReadShapeText return 0 and leaves the cell exactly as it was; the
// full reader still makes the shape but adds no cell.
TEST_F(ShapeTest, EmptyTextLeavesTheCellUntouched) {
  CGrdCell cell;
  cell.SetLeft(3);
  ShapeTransferRecord r = Record(1, 1);
  EXPECT_EQ(ReadShapeText(cell, r, table.setup), 0);
  EXPECT_EQ(cell, [] {
    CGrdCell expected;
    expected.SetLeft(3);
    return expected;
  }());
  ASSERT_NE(ReadShapeRecord(r, table, kExcel14), nullptr);
  EXPECT_TRUE(table.shapeTexts.empty());
}

// The text box is the oval's box shrunk to 0.7071 of each side: 100 becomes 70.71 and 50 becomes
// 35.355. The 29.29 left over across the width is split evenly, so left is 10 + 14.645.
TEST_F(ShapeTest, OvalTextSitsInTheInscribedSquare) {
  ShapeTransferRecord r = Record(1, 9);
  r.text = u"In";
  ASSERT_NE(ReadShapeRecord(r, table, kExcel14), nullptr);
  ASSERT_EQ(table.shapeTexts.size(), 1u);
  const CGrdCell& cell = table.shapeTexts[0];
  EXPECT_DOUBLE_EQ(cell.GetLeft(), 10 + 100 * 0.29290000000000005 / 2);
  EXPECT_DOUBLE_EQ(cell.GetTop(), 20 + 50 * 0.29290000000000005 / 2);
  EXPECT_DOUBLE_EQ(cell.GetWidth(), 70.71);
  EXPECT_DOUBLE_EQ(cell.GetHeight(), 35.355);
  EXPECT_DOUBLE_EQ(cell.GetMergeWidth(), 70.71);
}

TEST_F(ShapeTest, TextsWithoutTerminatorsAreReadWithinTheirFields) {
  // Encodes a valid record, then fills its font-name and text fields to the brim so that neither
  // field has a terminator.
  ShapeRecordBytes bytes = EncodeShapeRecord(Record(1, 1));
  for (std::size_t i = 0; i < shape_record::kFontNameWidth; ++i)
    bytes[shape_record::kFontName + i] = 'F';
  for (std::size_t i = 0; i < shape_record::kTextUnits; ++i) {
    // Each text unit is two bytes, low byte first, so 'T' followed by 0 is one UTF-16 'T'.
    bytes[shape_record::kText + 2 * i] = 'T';
    bytes[shape_record::kText + 2 * i + 1] = 0;
  }
  const auto record = DecodeShapeRecord(bytes.data(), bytes.size());
  ASSERT_TRUE(record.has_value());
  ASSERT_NE(ReadShapeRecord(*record, table, kExcel14), nullptr);
  ASSERT_EQ(table.shapeTexts.size(), 1u);
  // Both strings come back one unit shorter than their fields, so the last slot of each field is
  // never read as text.
  EXPECT_EQ(table.shapeTexts[0].GetBareText(), std::u16string(shape_record::kTextUnits - 1, u'T'));
  EXPECT_EQ(table.shapeTexts[0].GetFont().name, std::string(shape_record::kFontNameWidth - 1, 'F'));
}

}  // namespace
