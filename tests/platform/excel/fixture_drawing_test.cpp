// The workbook builder's shapes, pictures and chart caches as the reader
// sees them: the tests of shapes and pictures rely on each spec field
// arriving where it was meant to.
#include <gtest/gtest.h>

#include "platform/excel/chart_part.h"
#include "platform/excel/xlsx_reader.h"
#include "tests/support/xlsx_fixture.h"

namespace {

using gridora::testing::ShapeSpec;
using plat::xl::Shape;
using plat::xl::ShapeKind;

// Sets only the id, name and preset, so every other field keeps its default and each test sets
// just the fields it checks.
ShapeSpec Spec(std::uint32_t id, const std::string& name, const std::string& preset) {
  ShapeSpec spec;
  spec.id = id;
  spec.name = name;
  spec.preset = preset;
  return spec;
}

// Builds the fixture's bytes and reads them straight back, so every test inspects the workbook
// exactly as the reader sees it.
std::unique_ptr<plat::xl::Workbook> Read(gridora::testing::XlsxFixture& fixture) {
  return plat::xl::ReadWorkbookFromBytes(fixture.Build(), "C:\\fixture.xlsx");
}

TEST(FixtureDrawingTest, ShapeSpecsArriveFieldByField) {
  ShapeSpec arc = Spec(2, "Arc 1", "arc");
  // Adjustments keep their order: the test reads adj1 back at index 0 with its value unchanged.
  arc.adjustments = {{"adj1", 10800000}, {"adj2", 0}};
  // Rotation is given in degrees and read back in 60,000ths of a degree, so 30 becomes 1,800,000.
  arc.rotation = 30;
  arc.flipH = true;
  ShapeSpec line = Spec(3, "Line 2", "line");
  line.headEnd = "triangle";
  line.tailEnd = "arrow";
  line.tailSize = "lg";
  line.line = "FF0000";
  line.flipV = true;
  ShapeSpec hidden = Spec(4, "Box 3", "rect");
  hidden.hidden = true;
  hidden.fill = "00FF00";
  hidden.text = "Hi";
  ShapeSpec group = Spec(5, "Group 4", "rect");
  group.left = 100;
  group.width = 200;
  // Having children is what turns this rect spec into a group: it reads back with kind Group even
  // though its preset is rect.
  ShapeSpec inner = Spec(6, "Group 5", "rect");
  inner.children = {Spec(7, "Oval 6", "ellipse"), Spec(8, "Connector 7", "bentConnector3")};
  // Setting the connector flag makes this child read back as a Connector, not as a shape with the
  // bentConnector3 preset.
  inner.children[1].connector = true;
  group.children = {inner, Spec(9, "Right Arrow 8", "rightArrow")};

  gridora::testing::XlsxFixture fixture;
  fixture.AddSheet("Shapes");
  // All four anchors go onto the first sheet in this order, and the drawing keeps that order.
  fixture.AddAnchors(1, ShapeAnchor(arc) + ShapeAnchor(line) + ShapeAnchor(hidden) + ShapeAnchor(group));
  const auto book = Read(fixture);
  const auto& drawing = book->sheets[0].drawing;
  // Only four entries come back: the group's children stay nested inside it, not flattened into
  // the drawing.
  ASSERT_EQ(drawing.size(), 4u);

  const Shape& a = drawing[0].shape;
  EXPECT_EQ(a.preset, "arc");
  ASSERT_EQ(a.adjustments.size(), 2u);
  EXPECT_EQ(a.adjustments[0].value, 10800000);
  EXPECT_EQ(a.transform.rotation, 30 * 60000);
  EXPECT_TRUE(a.transform.flipH);
  EXPECT_FALSE(a.transform.flipV);
  const Shape& l = drawing[1].shape;
  EXPECT_EQ(l.line.head.type, "triangle");
  EXPECT_EQ(l.line.tail.type, "arrow");
  EXPECT_EQ(l.line.tail.length, "lg");
  EXPECT_EQ(l.line.fill.color.rgb, 0xFF0000u);
  EXPECT_TRUE(l.transform.flipV);
  // A shape given no text reads back with no paragraphs at all, not with one empty paragraph.
  EXPECT_TRUE(l.text.paragraphs.empty());
  const Shape& h = drawing[2].shape;
  EXPECT_TRUE(h.hidden);
  EXPECT_EQ(h.fill.color.rgb, 0x00FF00u);
  ASSERT_EQ(h.text.paragraphs.size(), 1u);
  EXPECT_EQ(h.text.paragraphs[0].runs.at(0).text, "Hi");

  const Shape& g = drawing[3].shape;
  EXPECT_EQ(g.kind, ShapeKind::Group);
  // The left edge is given in points and read in EMU at 12,700 per point: 100 becomes 1,270,000.
  EXPECT_EQ(drawing[3].anchor.x, 100 * 12700);
  ASSERT_EQ(g.children.size(), 2u);
  EXPECT_EQ(g.children[0].kind, ShapeKind::Group);
  ASSERT_EQ(g.children[0].children.size(), 2u);
  EXPECT_EQ(g.children[0].children[0].preset, "ellipse");
  EXPECT_EQ(g.children[0].children[1].kind, ShapeKind::Connector);
  EXPECT_EQ(g.children[0].children[1].id, 8u);
  EXPECT_EQ(g.children[1].preset, "rightArrow");
}

TEST(FixtureDrawingTest, PicturesKeepTheirMediaAndChartsLoseOnlyTheirCaches) {
  gridora::testing::XlsxFixture fixture;
  lxw_worksheet* sheet = fixture.AddSheet("Data");
  worksheet_write_number(sheet, 0, 0, 7, nullptr);
  // The text in A2 is what gives the series a missing value in the middle: 7, nullopt, 9.
  worksheet_write_string(sheet, 1, 0, "n/a", nullptr);
  worksheet_write_number(sheet, 2, 0, 9, nullptr);
  lxw_chart* chart = workbook_add_chart(fixture.Book(), LXW_CHART_LINE);
  chart_add_series(chart, nullptr, "=Data!$A$1:$A$3");
  worksheet_insert_chart(sheet, 4, 4, chart);
  // The 30 in this call reaches the anchor as a width of 30 × 12,700 EMU.
  fixture.AddPicture(1, "Picture 9", gridora::testing::TinyGif(), "gif", 5, 6, 30, 40);
  // With the caches gone, the reader must take the series values from the cells themselves, so the
  // test shows both the removal and the values rebuilt.
  fixture.RemoveChartCaches();
  const auto book = Read(fixture);
  const auto& drawing = book->sheets[0].drawing;
  // The chart, inserted first, reads back as entry 0 and the picture as entry 1.
  ASSERT_EQ(drawing.size(), 2u);

  const Shape& lines = drawing[0].shape;
  ASSERT_EQ(lines.kind, ShapeKind::Chart);
  EXPECT_EQ(book->charts.at(lines.chartPart).find("numCache"), std::string::npos);
  const plat::xl::ChartModel model = plat::xl::ReadChartPart(book->charts.at(lines.chartPart), book.get());
  ASSERT_EQ(model.series.size(), 1u);
  EXPECT_EQ(model.series[0].values, (std::vector<std::optional<double>>{7, std::nullopt, 9}));

  const Shape& picture = drawing[1].shape;
  EXPECT_EQ(picture.kind, ShapeKind::Picture);
  EXPECT_EQ(picture.name, "Picture 9");
  EXPECT_EQ(book->media.at(picture.mediaPart), gridora::testing::TinyGif());
  EXPECT_EQ(drawing[1].anchor.width, 30 * 12700);
}

}  // namespace
