// Drawings of the sample workbook: anchors and every kind of shape as the
// model keeps them.
#include <gtest/gtest.h>

#include <string_view>

#include "platform/excel/xlsx_reader.h"
#include "tests/platform/excel/sample_workbook.h"

namespace {

using namespace plat::xl;

// Each test reads the sample workbook again in SetUp, so no test sees another's changes to
// `book_`. Every lookup here goes to the first sheet's drawing only.
class XlsxDrawingTest : public ::testing::Test {
 protected:
  // The path passed here is only a name for the book; the bytes come from the sample in memory.
  void SetUp() override { book_ = ReadWorkbookFromBytes(gridora::testing::SampleWorkbook(), "C:\\sample.xlsx"); }

  // Scans only the sheet's top-level objects in order and returns the first whose shape name
  // matches, so a shape inside a group is never found here and has to be reached through its
  // group's `children`.
  const DrawingObject& Object(std::string_view name) const {
    for (const DrawingObject& object : book_->sheets[0].drawing)
      if (object.shape.name == name) return object;
    // A missing name is a non-fatal failure: the test goes on with an empty object, so its later
    // checks fail instead of reading through a dangling reference.
    ADD_FAILURE() << "no shape " << name;
    // A function-local static, so the reference returned outlives the call.
    static const DrawingObject kNone;
    return kNone;
  }

  std::unique_ptr<Workbook> book_;
};

// Checks that the reader keeps the drawing's objects in document order, together with each one's
// shape kind and anchor kind.
TEST_F(XlsxDrawingTest, EveryObjectOfTheSheetInOrderWithItsKind) {
  struct Expected {
    const char* name;
    ShapeKind kind;
    AnchorKind anchor;
  };
  // Ten objects. Only the group is anchored to one cell and only the freeform is absolute; the
  // first sheet's other objects use two-cell anchors.
  const Expected expected[] = {
      {"Picture 1", ShapeKind::Picture, AnchorKind::TwoCell},
      {"Chart 2", ShapeKind::Chart, AnchorKind::TwoCell},
      {"Rounded Rectangle 1", ShapeKind::AutoShape, AnchorKind::TwoCell},
      {"TextBox 2", ShapeKind::TextBox, AnchorKind::TwoCell},
      {"Straight Arrow Connector 3", ShapeKind::Connector, AnchorKind::TwoCell},
      {"Elbow Connector 4", ShapeKind::Connector, AnchorKind::TwoCell},
      {"Curved Connector 5", ShapeKind::Connector, AnchorKind::TwoCell},
      {"Group 6", ShapeKind::Group, AnchorKind::OneCell},
      {"Diagram 11", ShapeKind::Graphic, AnchorKind::TwoCell},
      {"Freeform 10", ShapeKind::Freeform, AnchorKind::Absolute},
  };
  const std::vector<DrawingObject>& drawing = book_->sheets[0].drawing;
  // ASSERT rather than EXPECT: the loop below indexes `expected` with the drawing's own indices,
  // so a size mismatch must stop the test first.
  ASSERT_EQ(drawing.size(), std::size(expected));
  for (std::size_t i = 0; i < drawing.size(); ++i) {
    EXPECT_EQ(drawing[i].shape.name, expected[i].name);
    EXPECT_EQ(drawing[i].shape.kind, expected[i].kind) << expected[i].name;
    EXPECT_EQ(drawing[i].anchor.kind, expected[i].anchor) << expected[i].name;
  }
}

TEST_F(XlsxDrawingTest, AutoShapeGeometryLineFillStyleAndText) {
  const DrawingObject& object = Object("Rounded Rectangle 1");
  // `editAs` is kept apart from the anchor's own kind: this object is listed with a two-cell
  // anchor in the test above, yet its `editAs` is one-cell.
  EXPECT_EQ(object.anchor.editAs, AnchorKind::OneCell);
  EXPECT_EQ(object.anchor.from.column, 5u);
  EXPECT_EQ(object.anchor.from.columnOffset, 12700);
  EXPECT_EQ(object.anchor.from.rowOffset, 25400);
  EXPECT_EQ(object.anchor.to.row, 4u);
  const Shape& shape = object.shape;
  EXPECT_EQ(shape.id, 10u);
  EXPECT_EQ(shape.description, "Kästchen");
  EXPECT_EQ(shape.preset, "roundRect");
  ASSERT_EQ(shape.adjustments.size(), 1u);
  EXPECT_EQ(shape.adjustments[0].name, "adj");
  EXPECT_EQ(shape.adjustments[0].value, 25000);
  EXPECT_EQ(shape.transform.rotation, 5400000);
  EXPECT_TRUE(shape.transform.flipH);
  EXPECT_FALSE(shape.transform.flipV);
  EXPECT_EQ(shape.transform.width, 1270000);
  // The shape's fill colour is compared as six hex digits with no top byte, unlike the eight-digit
  // cell colours in the styles tests.
  EXPECT_EQ(shape.fill.kind, DrawingFill::Kind::Solid);
  EXPECT_EQ(shape.fill.color.rgb, 0xFFC000u);
  EXPECT_EQ(shape.line.width, 28575);
  EXPECT_EQ(shape.line.compound, "dbl");
  EXPECT_EQ(shape.line.dash, "dash");
  // The line colour is kept as given, a scheme name plus its list of modifiers, and is not
  // resolved to RGB here.
  EXPECT_EQ(shape.line.fill.color.kind, DrawingColor::Kind::Scheme);
  EXPECT_EQ(shape.line.fill.color.name, "accent1");
  ASSERT_EQ(shape.line.fill.color.modifiers.size(), 1u);
  EXPECT_EQ(shape.line.fill.color.modifiers[0].name, "lumMod");
  EXPECT_EQ(shape.line.fill.color.modifiers[0].value, 75000);
  // The style's references are kept as indices, with the fill reference holding a colour name.
  EXPECT_EQ(shape.style.line.index, 2u);
  EXPECT_EQ(shape.style.fill.color.name, "accent1");
  EXPECT_EQ(shape.style.font.index, 2u);  // minor
  ASSERT_EQ(shape.text.paragraphs.size(), 1u);
  const Paragraph& paragraph = shape.text.paragraphs[0];
  EXPECT_EQ(shape.text.anchor, "ctr");
  EXPECT_EQ(paragraph.align, "ctr");
  // Three runs: text, then a line break held as a run of its own, then italic text.
  ASSERT_EQ(paragraph.runs.size(), 3u);
  EXPECT_EQ(paragraph.runs[0].text, "Grüße");
  EXPECT_EQ(paragraph.runs[0].format.bold, true);
  EXPECT_EQ(paragraph.runs[0].format.size, 14.0);
  EXPECT_EQ(paragraph.runs[0].format.latinFont, "Arial");
  EXPECT_EQ(paragraph.runs[0].format.color.rgb, 0x0000FFu);
  EXPECT_TRUE(paragraph.runs[1].lineBreak);
  EXPECT_EQ(paragraph.runs[2].format.italic, true);
  // An unset bold stays an empty optional, which is not the same as false.
  EXPECT_FALSE(paragraph.runs[2].format.bold.has_value());
}

// Connections name the connected shape by its id: start shape 10 is the id of "Rounded Rectangle
// 1", checked in the test above.
TEST_F(XlsxDrawingTest, ConnectorsKeepPresetEndsAndConnections) {
  const Shape& straight = Object("Straight Arrow Connector 3").shape;
  EXPECT_EQ(straight.preset, "straightConnector1");
  EXPECT_TRUE(straight.transform.flipV);
  EXPECT_EQ(straight.line.head.type, "oval");
  EXPECT_EQ(straight.line.tail.type, "triangle");
  EXPECT_EQ(straight.line.tail.width, "lg");
  EXPECT_EQ(straight.line.tail.length, "med");
  // Both ends are optional, so both are asserted present before they are dereferenced below.
  ASSERT_TRUE(straight.start && straight.end);
  EXPECT_EQ(straight.start->shape, 10u);
  EXPECT_EQ(straight.start->site, 3u);
  EXPECT_EQ(straight.end->shape, 11u);
  const Shape& elbow = Object("Elbow Connector 4").shape;
  EXPECT_EQ(elbow.preset, "bentConnector3");
  EXPECT_EQ(elbow.adjustments.at(0).value, 30000);
  // `given` is false because this connector has no line of its own; its line comes only from the
  // style's line index.
  EXPECT_FALSE(elbow.line.given);
  EXPECT_EQ(elbow.style.line.index, 1u);
  EXPECT_FALSE(elbow.start.has_value());
  EXPECT_EQ(Object("Curved Connector 5").shape.preset, "curvedConnector3");
}

// Group children are nested shapes rather than drawing objects: the second child is itself a
// group, and its first child is reached through two levels of `children`.
TEST_F(XlsxDrawingTest, TextBoxGroupFreeformAndHiddenShape) {
  const Shape& box = Object("TextBox 2").shape;
  EXPECT_EQ(box.fill.kind, DrawingFill::Kind::None);
  EXPECT_EQ(box.line.fill.kind, DrawingFill::Kind::None);
  EXPECT_EQ(box.text.paragraphs.at(0).runs.at(0).text, "Text box");
  const DrawingObject& group = Object("Group 6");
  EXPECT_EQ(group.anchor.width, 2540000);
  EXPECT_EQ(group.anchor.from.columnOffset, 6350);
  ASSERT_EQ(group.shape.children.size(), 2u);
  EXPECT_EQ(group.shape.transform.childWidth, 2000);
  EXPECT_EQ(group.shape.children[0].preset, "ellipse");
  ASSERT_EQ(group.shape.children[1].kind, ShapeKind::Group);
  EXPECT_EQ(group.shape.children[1].children.at(0).preset, "triangle");
  const DrawingObject& freeform = Object("Freeform 10");
  // The absolute anchor carries a position and size (`x`, `height`) in place of from/to cells.
  EXPECT_TRUE(freeform.shape.hidden);
  EXPECT_EQ(freeform.anchor.x, 3810000);
  EXPECT_EQ(freeform.anchor.height, 635000);
  // Confirms that `hidden` is read per shape and is not simply set on every shape.
  EXPECT_FALSE(Object("TextBox 2").shape.hidden);
  EXPECT_EQ(Object("Diagram 11").shape.transform.width, 1219200);
}

// A picture names its media part, which is a key into `book_->media`; a chart names its chart
// part, which is a key into `book_->charts`.
TEST_F(XlsxDrawingTest, PicturesCarryTheirImageAndChartsTheirPart) {
  const Shape& picture = Object("Picture 1").shape;
  EXPECT_EQ(picture.mediaPart, "xl/media/image1.png");
  ASSERT_TRUE(book_->media.contains(picture.mediaPart));
  EXPECT_EQ(book_->media.at(picture.mediaPart), gridora::testing::TinyPng());
  const Shape& chart = Object("Chart 2").shape;
  EXPECT_EQ(chart.chartPart, "xl/charts/chart1.xml");
  EXPECT_FALSE(ReadPackagePart(*book_, chart.chartPart).empty());
  ASSERT_TRUE(book_->charts.contains(chart.chartPart));  // kept for drawing it
  const std::vector<std::uint8_t> part = ReadPackagePart(*book_, chart.chartPart);
  // The kept chart text must equal the raw package part byte for byte.
  EXPECT_EQ(book_->charts.at(chart.chartPart), std::string(part.begin(), part.end()));
  // Sheet index 3 is the chartsheet, whose one drawing object is an absolutely anchored chart.
  const Sheet& chartSheet = book_->sheets[3];
  ASSERT_EQ(chartSheet.drawing.size(), 1u);
  EXPECT_EQ(chartSheet.drawing[0].anchor.kind, AnchorKind::Absolute);
  EXPECT_EQ(chartSheet.drawing[0].shape.kind, ShapeKind::Chart);
  EXPECT_EQ(chartSheet.drawing[0].shape.chartPart, "xl/charts/chart2.xml");
}

}  // namespace
