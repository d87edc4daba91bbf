// Shapes read from records into a table and written by the table writer:
// drawing shapes and their texts go into the table cell, pictures are
// attached and tagged when the table is placed.
#include <gtest/gtest.h>

#include "cad/excel/shape_record_reader.h"
#include "cad/output/table_placement.h"
#include "cad/output/zq_uti_mstation.h"
#include "platform/cad/rasters.h"
#include "tests/cad/model/shapes/shape_fixture.h"
#include "tests/cad/model/shapes/shape_picture.h"

namespace {

using gridora::testing::kExcel14;
using gridora::testing::kMsoTrue;

// Record for a shape in the table at 10, 20 with size 80 by 50, with line and fill visible. It
// carries a font (Arial, size 10) so any text it is given can be drawn.
ShapeTransferRecord TableShapeRecord(std::int32_t type, std::int32_t autoShape) {
  ShapeTransferRecord r;
  r.left = 10, r.top = 20, r.width = 80, r.height = 50;
  r.type = type, r.autoShapeType = autoShape;
  r.lineVisible = r.fillVisible = kMsoTrue;
  r.fillColor = 0xFF0000;
  r.fontSize = 10;
  r.fontName = "Arial";
  return r;
}

class ShapeTableTest : public gridora::testing::ShapeTest {
 protected:
  // ASSERT_NE returns only from this helper, so a null shape stops the read while the calling test
  // carries on to its own checks.
  void Read(const ShapeTransferRecord& record) {
    auto shape = ReadShapeRecord(record, table, kExcel14);
    ASSERT_NE(shape, nullptr);
    table.AddShape(std::move(shape));
  }
};

TEST_F(ShapeTableTest, ShapesAndTheirTextsGoIntoTheCellPicturesDoNot) {
  ShapeTransferRecord rectangle = TableShapeRecord(1, 1);
  rectangle.text = u"Label";
  Read(rectangle);
  ShapeTransferRecord picture = TableShapeRecord(13, 1);
  picture.imagePath = "C:\\Drawings\\Gridora Pictures\\Picture 1.png";
  Read(picture);
  // The rectangle writes its fill, then its outline, then its text. The picture writes nothing
  // into the cell.
  CZQUtiMStation::OutputShapes(table, Cell());
  const auto written = Written();
  ASSERT_GE(written.size(), 3u);
  EXPECT_EQ(written[0].type, SHAPE_ELM);  // fill
  EXPECT_TRUE(written[0].filled);
  EXPECT_EQ(written[1].type, SHAPE_ELM);  // outline
  // The text is searched for from the third element on, because its exact position and surrounding
  // text are not fixed.
  bool labelled = false;  // the shape text, drawn as a cell text
  for (std::size_t i = 2; i < written.size(); ++i)
    labelled = labelled || (written[i].type == TEXT_ELM &&
                            written[i].text.find(u"Label") != std::u16string::npos);
  EXPECT_TRUE(labelled);
  // No raster is attached yet, because the table has not been placed.
  EXPECT_TRUE(plat::cad::AttachedRasters().empty());
}

TEST_F(ShapeTableTest, PlacedTableAttachesAndTagsItsPicture) {
  gridora::testing::WritePng(DriveC() / "Drawings" / "Gridora Pictures" / "Picture 1.png", 80, 50);
  ShapeTransferRecord picture = TableShapeRecord(13, 1);
  picture.imagePath = "C:\\Drawings\\Gridora Pictures\\Picture 1.png";
  Read(picture);
  // PlaceTable takes over the cell, and a result of 1 is expected.
  ASSERT_EQ(gridora::output::PlaceTable(table, TakeCell(), {0, 0, 0}), 1);
  const auto rasters = plat::cad::AttachedRasters();
  ASSERT_EQ(rasters.size(), 1u);
  // The attachment names the picture relative to its folder: the leading C:\Drawings of the
  // record's path becomes ".".
  EXPECT_EQ(rasters[0].fileName, ".\\Gridora Pictures\\Picture 1.png");
  EXPECT_EQ(rasters[0].extended.kind, kRasterKindTablePicture);
  EXPECT_FALSE(rasters[0].extended.text.empty());
}

}  // namespace
