// Pictures and charts attached as rasters: the ImportObj bits, the path made
// relative to the drawing, rendering and placement, the message centre.
#include "cad/model/shapes/picture_shape.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/cad/output.h"
#include "platform/cad/rasters.h"
#include "platform/cad/transcript.h"
#include "platform/cad/units.h"
#include "tests/cad/model/shapes/shape_fixture.h"
#include "tests/cad/model/shapes/shape_picture.h"

namespace {

using plat::cad::AttachedRasters;
using plat::cad::OutputKind;
using plat::cad::Transcript;

// The fixture writes a 40 by 30 PNG at this path on the test drive, so the file exists; the
// relative paths expected below are taken from C:\Drawings.
constexpr char kPicture[] = "C:\\Drawings\\Gridora Pictures\\chart 1.png";

class PictureShapeTest : public gridora::testing::ShapeTest {
 protected:
  void SetUp() override {
    ShapeTest::SetUp();
    gridora::testing::WritePng(DriveC() / "Drawings" / "Gridora Pictures" / "chart 1.png", 40,
                               30);
  }
  // Keeps only the transcript records sent to the message centre, in their original order.
  static std::vector<plat::cad::OutputRecord> MessageCentre() {
    std::vector<plat::cad::OutputRecord> entries;
    for (const auto& record : Transcript())
      if (record.kind == OutputKind::MessageCenter) entries.push_back(record);
    return entries;
  }
};

// When its file exists, a picture is attached. filePath is rewritten relative to the drawing, and
// the raster carries the shape's handle, view flags 0xFF, and display and print on. One info
// message with no alert reports it.
TEST_F(PictureShapeTest, PictureBesideTheDrawingIsAttachedByRelativePath) {
  CPictureShape picture(10, 20, 40, 30, 15, kPicture, kPictureKindPicture);
  ASSERT_EQ(picture.OutputToDgn(nullptr), 1);
  EXPECT_EQ(picture.filePath, ".\\Gridora Pictures\\chart 1.png");
  const auto rasters = AttachedRasters();
  ASSERT_EQ(rasters.size(), 1u);
  EXPECT_EQ(rasters[0].handle, picture.rasterHandle);
  EXPECT_EQ(rasters[0].fileName, ".\\Gridora Pictures\\chart 1.png");
  EXPECT_EQ(rasters[0].rendering.viewFlags, 0xFF);
  EXPECT_EQ(rasters[0].rendering.displayed, 1);
  EXPECT_EQ(rasters[0].rendering.printable, 1);
  const auto entries = MessageCentre();
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0].text, "Raster attached");
  EXPECT_EQ(entries[0].detail, "");
  EXPECT_EQ(entries[0].number, OutputMessagePriority_Info);
  EXPECT_FALSE(entries[0].alert);
}

// With scale factor 2 and scale (1.5, 0.5), the origin x is 2 × 10 × 1.5 = 30. The origin y uses
// the box bottom, -(20 + 30) = -50, times 2 × 0.5, giving -50. Both are then multiplied by units
// of resolution per master unit.
TEST_F(PictureShapeTest, GeoreferenceIsTheBoxBottomLeftInTheTableScale) {
  table.setup.fontDrawingUnits = table.setup.fontExcelPoints = 1;
  table.setup.cellScaleOpt = 1;
  table.setup.cellDrawingUnits = 2;
  table.setup.cellExcelPoints = 1;
  table.setup.scale = {1.5, 0.5, 1};
  ASSERT_DOUBLE_EQ(table.setup.GetScaleFactor(), 2);
  CPictureShape picture(10, 20, 40, 30, 0, kPicture, kPictureKindChart);
  ASSERT_EQ(picture.OutputToDgn(nullptr), 1);
  const auto rasters = AttachedRasters();
  ASSERT_EQ(rasters.size(), 1u);
  const double uors = mdlModelRef_getUorPerMaster(nullptr);
  EXPECT_DOUBLE_EQ(rasters[0].geo.origin.x, 2 * 10 * 1.5 * uors);
  EXPECT_DOUBLE_EQ(rasters[0].geo.origin.y, 2 * (-20 - 30) * 0.5 * uors);
  EXPECT_EQ(rasters[0].geo.extent.x, 0);  // the image keeps its own size
  EXPECT_EQ(rasters[0].geo.extent.y, 0);
}

// A path on another drive is kept whole rather than made relative; slashes are turned into
// backslashes so it reads as a Windows path.
TEST_F(PictureShapeTest, PictureOnAnotherDriveKeepsItsFullPath) {
  std::string onZ = "Z:" + (DriveC() / "Drawings" / "Gridora Pictures" / "chart 1.png").string();
  for (char& c : onZ)
    if (c == '/') c = '\\';
  CPictureShape picture(10, 20, 40, 30, 0, onZ, kPictureKindPicture);
  ASSERT_EQ(picture.OutputToDgn(nullptr), 1);
  EXPECT_EQ(picture.filePath, onZ);
  EXPECT_EQ(AttachedRasters().size(), 1u);
}

// A picture kind, the ImportObj mask set before output, and whether a raster should be attached.
struct ImportBitCase {
  std::int32_t kind, importObj;
  bool attached;
};

class PictureImportBitTest : public PictureShapeTest,
                             public ::testing::WithParamInterface<ImportBitCase> {};

TEST_P(PictureImportBitTest, KindIsAttachedOnlyWithItsBit) {
  table.setup.importObj = GetParam().importObj;
  CPictureShape picture(10, 20, 40, 30, 0, kPicture, GetParam().kind);
  EXPECT_EQ(picture.OutputToDgn(nullptr), 1);
  EXPECT_EQ(AttachedRasters().size(), GetParam().attached ? 1u : 0u);
  EXPECT_EQ(picture.filePath, GetParam().attached ? ".\\Gridora Pictures\\chart 1.png" : kPicture);
}

// 0xBF clears bit 0x40 and 0xDF clears bit 0x20. Charts need 0x40, pictures need 0x20, and 0x20 on
// its own is enough for a picture. The call returns 1 either way, but filePath is rewritten only
// when the raster is attached.
INSTANTIATE_TEST_SUITE_P(Bits, PictureImportBitTest,
                         ::testing::Values(ImportBitCase{kPictureKindChart, 0xBF, false},
                                           ImportBitCase{kPictureKindChart, 0xDF, true},
                                           ImportBitCase{kPictureKindPicture, 0xDF, false},
                                           ImportBitCase{kPictureKindPicture, 0xBF, true},
                                           ImportBitCase{kPictureKindPicture, 0x20, true}));

// An empty path, a missing file, a zero width or a near-zero height each give 0, with no raster
// and no message.
TEST_F(PictureShapeTest, NothingToAttachGivesZeroWithoutAMessage) {
  const CPictureShape cases[] = {
      {10, 20, 40, 30, 0, "", kPictureKindPicture},
      {10, 20, 40, 30, 0, "C:\\Drawings\\missing.png", kPictureKindPicture},
      {10, 20, 0, 30, 0, kPicture, kPictureKindPicture},
      {10, 20, 40, 5e-7, 0, kPicture, kPictureKindChart},
  };
  for (CPictureShape picture : cases) EXPECT_EQ(picture.OutputToDgn(nullptr), 0);
  EXPECT_TRUE(AttachedRasters().empty());
  EXPECT_TRUE(MessageCentre().empty());
}

// A directory named like a PNG exists but cannot be opened as a raster, so the call returns 0,
// rasterHandle is 0, and one alert message at info priority is shown.
TEST_F(PictureShapeTest, RasterThatCannotBeOpenedShowsError) {
  std::filesystem::create_directories(DriveC() / "Drawings" / "folder.png");
  CPictureShape picture(10, 20, 40, 30, 0, "C:\\Drawings\\folder.png", kPictureKindPicture);
  EXPECT_EQ(picture.OutputToDgn(nullptr), 0);
  EXPECT_EQ(picture.rasterHandle, 0);
  const auto entries = MessageCentre();
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0].text, "ERROR !");
  EXPECT_EQ(entries[0].detail, "");
  EXPECT_EQ(entries[0].number, OutputMessagePriority_Info);
  EXPECT_TRUE(entries[0].alert);
}

}  // namespace
