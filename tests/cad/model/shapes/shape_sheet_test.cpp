// A sheet of every kind of drawing shape, written as records describe them
// and drawn as SVG into docs/sample-shapes.svg, so that a reader can compare
// the drawing with the records at a glance. The test fails when the drawing
// changes and the file was not updated (GRIDORA_UPDATE_GOLDEN=1 rewrites it).
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "cad/excel/shape_record_reader.h"
#include "platform/cad/design_file.h"
#include "platform/cad/model_svg.h"
#include "tests/cad/model/shapes/shape_fixture.h"
#include "tests/cad/model/shapes/shape_picture.h"
#include "tests/support/file_text.h"

namespace {

using gridora::testing::FileText;

// The golden file the rendered sheet is compared with, inside the source tree. The path is joined
// at compile time with the string that GRIDORA_SOURCE_DIR expands to.
constexpr char kGolden[] = GRIDORA_SOURCE_DIR "/docs/sample-shapes.svg";
using gridora::testing::kExcel14;
using gridora::testing::kMsoTrue;
constexpr std::int32_t kRedBgr = 0x0000FF, kGreenBgr = 0x00C000, kBlueBgr = 0xFF0000;
constexpr std::int32_t kYellow = 0x00FFFF, kWhite = 0xFFFFFF;

ShapeTransferRecord Box(std::int32_t type, std::int32_t autoShape, double left, double top,
                        double width, double height) {
  ShapeTransferRecord r;
  r.left = left, r.top = top, r.width = width, r.height = height;
  r.type = type, r.autoShapeType = autoShape;
  r.lineVisible = kMsoTrue, r.lineColor = kYellow, r.lineWeight = 0.75, r.lineDashStyle = 1;
  r.fillVisible = kMsoTrue, r.fillColor = kBlueBgr;
  r.beginArrowheadStyle = r.endArrowheadStyle = 1;
  r.beginArrowheadLength = r.beginArrowheadWidth = 2;
  r.endArrowheadLength = r.endArrowheadWidth = 2;
  return r;
}

// Type 9 with autoShape -2. Only the two arrowhead styles differ from Box, so each line in row 1
// shows one pair of heads.
ShapeTransferRecord Line(double left, double top, double width, double height, int beginHead,
                         int endHead) {
  ShapeTransferRecord r = Box(9, -2, left, top, width, height);
  r.beginArrowheadStyle = beginHead;
  r.endArrowheadStyle = endHead;
  return r;
}

// Every connector in row 2 starts at left 20 in a 120 by 40 box, with an end head of style 2 and a
// green line. Callers move left so the three do not overlap, because the first one spans 20 to
// 140.
ShapeTransferRecord Connector(double top, int kind, double adjustment) {
  ShapeTransferRecord r = Box(1, -2, 20, top, 120, 40);
  r.connector = kMsoTrue;
  r.connectorType = kind;
  r.adjustment1 = adjustment;
  r.endArrowheadStyle = 2;
  r.lineColor = kGreenBgr;
  return r;
}

// A Box whose first two adjustments are set, for shapes whose outline depends on them.
ShapeTransferRecord Adjusted(std::int32_t type, std::int32_t autoShape, double left, double top,
                             double width, double height, double a1, double a2) {
  ShapeTransferRecord r = Box(type, autoShape, left, top, width, height);
  r.adjustment1 = a1, r.adjustment2 = a2;
  return r;
}

// The order and values here decide the rendered SVG. Any change makes the comparison fail until
// the golden file is rewritten.
std::vector<ShapeTransferRecord> SheetRecords() {
  std::vector<ShapeTransferRecord> records;
  // Row 1: lines and their heads.
  records.push_back(Line(20, 20, 100, 40, 1, 2));
  records.push_back(Line(140, 20, 100, 40, 3, 4));
  // A height of 0 makes this line run flat along its top.
  records.push_back(Line(260, 20, 100, 0, 5, 6));
  ShapeTransferRecord dashed = Line(380, 20, 100, 40, 1, 2);
  // A thicker red line with dash style 4 and a rotation, so dash, weight and rotation show on one
  // shape.
  dashed.lineDashStyle = 4, dashed.lineWeight = 2.25, dashed.negatedRotation = -30;
  dashed.lineColor = kRedBgr;
  records.push_back(dashed);
  // Row 2: connectors, straight, elbow and curved.
  records.push_back(Connector(90, 1, 0.5));
  ShapeTransferRecord elbow = Connector(90, 2, 0.3);
  elbow.left = 180, elbow.beginArrowheadStyle = 6;
  records.push_back(elbow);
  ShapeTransferRecord curve = Connector(90, 3, 0.7);
  // Flipped vertically, so the curve bends the other way from an unflipped one.
  curve.left = 340, curve.verticalFlip = kMsoTrue;
  records.push_back(curve);
  // Row 3: ovals and arcs.
  records.push_back(Box(1, 9, 20, 160, 100, 50));
  ShapeTransferRecord white = Box(1, 9, 140, 160, 60, 50);
  white.fillColor = kWhite;
  records.push_back(white);
  ShapeTransferRecord turned = Box(1, 9, 220, 160, 80, 40);
  turned.negatedRotation = -45, turned.fillColor = kGreenBgr;
  records.push_back(turned);
  records.push_back(Adjusted(1, 25, 320, 160, 60, 50, -90, 0));
  records.push_back(Adjusted(1, 25, 400, 160, 80, 50, 180, 0));
  // Same box as the record before it, so both are drawn over each other. They differ in
  // adjustments, vertical flip and a red line.
  ShapeTransferRecord flipped = Adjusted(1, 25, 400, 160, 80, 50, 30, 150);
  flipped.verticalFlip = kMsoTrue, flipped.lineColor = kRedBgr;
  records.push_back(flipped);
  // Row 4: outlines.
  records.push_back(Box(1, 1, 20, 240, 70, 45));
  ShapeTransferRecord rotated = Box(17, 1, 110, 240, 70, 45);
  // With the fill hidden, only the rotated outline is drawn.
  rotated.negatedRotation = -20, rotated.fillVisible = 0;
  records.push_back(rotated);
  records.push_back(Adjusted(1, 5, 200, 240, 70, 45, 0.2, 0));
  records.push_back(Adjusted(1, 6, 290, 240, 60, 45, 0.25, 0));
  records.push_back(Adjusted(1, 10, 370, 240, 60, 45, 0.25, 0));
  records.push_back(Adjusted(1, 7, 450, 240, 50, 45, 0.5, 0));
  // Row 5: block arrows.
  records.push_back(Adjusted(1, 33, 20, 310, 90, 40, 0.5, 0.5));
  records.push_back(Adjusted(1, 34, 130, 310, 90, 40, 0.6, 0.5));
  records.push_back(Adjusted(1, 35, 240, 310, 40, 70, 0.5, 0.5));
  records.push_back(Adjusted(1, 36, 300, 310, 40, 70, 0.5, 0.5));
  // Same autoShape 33 as the first arrow in this row, but with a second adjustment of 0.25 and a
  // red fill, so the two can be compared side by side.
  ShapeTransferRecord old = Adjusted(1, 33, 360, 310, 90, 40, 0.5, 0.25);
  old.fillColor = kRedBgr;
  records.push_back(old);
  // A picture's frame.
  ShapeTransferRecord picture = Box(13, 1, 20, 400, 80, 50);
  // The test writes a PNG at this path under DriveC() before reading, so the picture record finds
  // an image file.
  picture.imagePath = "C:\\Drawings\\Gridora Pictures\\Picture 1.png";
  records.push_back(picture);
  return records;
}

class ShapeSheetTest : public gridora::testing::ShapeTest {};

TEST_F(ShapeSheetTest, SheetMatchesTheCommittedPicture) {
  gridora::testing::WritePng(DriveC() / "Drawings" / "Gridora Pictures" / "Picture 1.png", 80, 50);
  // Each shape writes into the cell before the table takes ownership of it. Each must report
  // exactly one output.
  for (const ShapeTransferRecord& record : SheetRecords()) {
    auto shape = ReadShapeRecord(record, table, kExcel14);
    ASSERT_NE(shape, nullptr);
    EXPECT_EQ(shape->OutputToDgn(Cell()), 1);
    table.AddShape(std::move(shape));
  }
  // The cell is added to the model before rendering, since RenderModelSvg draws what the model
  // holds.
  ASSERT_NE(mdlElmdscr_add(Cell()), 0u);
  plat::cad::SvgOptions options;
  options.pixelsPerUnit = 2;
  const std::string svg = plat::cad::RenderModelSvg(options);
  // When the variable is set, the golden file is rewritten and the test is skipped, so no
  // comparison runs in that pass.
  if (std::getenv("GRIDORA_UPDATE_GOLDEN") != nullptr) {
    std::ofstream(kGolden, std::ios::binary) << svg;
    GTEST_SKIP() << "rewrote " << kGolden;
  }
  EXPECT_EQ(svg, FileText(kGolden))
      << "the shape sheet changed; run with GRIDORA_UPDATE_GOLDEN=1 to rewrite " << kGolden;
}

}  // namespace
