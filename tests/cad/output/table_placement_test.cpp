// Placing a written table: at an origin or by a later data point, who holds
// the cell afterwards, the pictures tagged and moved with the table, a
// refused add, and the release of a table's pictures.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "cad/model/util/model_helpers.h"
#include "cad/output/writer_state.h"
#include "cad/output/zq_uti_mstation.h"
#include "platform/cad/currtrans.h"
#include "platform/cad/design_file.h"
#include "platform/cad/output.h"
#include "platform/cad/rasters.h"
#include "platform/cad/rotmatrix.h"
#include "platform/cad/units.h"
#include "tests/support/fake_picture.h"
#include "tests/support/table_builder.h"
#include "tests/support/writer_fixture.h"

namespace {

using gridora::testing::FakePicture;
using gridora::testing::GridCell;
using gridora::testing::NewTableCell;
using gridora::testing::SetFill;
using gridora::testing::WriterTest;

// Uors converts master units to units of resolution through the platform call; a failed conversion
// leaves 0. Expected raster positions are computed in these units.
double Uors(double masterUnits) {
  double uors = 0;
  mdlCnv_masterUnitsToUors(&uors, masterUnits, nullptr);
  return uors;
}

class PlacementTest : public WriterTest {
 protected:
  // SetUp builds a one-row table with a single filled text cell and writes a file at the path the
  // pictures of AddPicture name. It then moves the fixture's cell into PlacementDescriptor, as the
  // create command does.
  void SetUp() override {
    WriterTest::SetUp();
    table_ = std::make_unique<CGridora>();
    SetCurrentSetup(&table_->setup);
    table_->rows.resize(1);
    CGrdCell cell = GridCell(0, 0);
    SetFill(cell, 0x0000FF);
    cell.SetText(u"placed");
    table_->rows[0].cells.push_back(cell);
    std::ofstream(DriveC() / "picture.png") << "not really a picture";
    // The create command's way: the cell waits in PlacementDescriptor and
    // the writer takes it from there.
    waiting_ = cell_.get();
    PlacementDescriptor = std::move(cell_);
  }
  void TearDown() override {
    // The table is destroyed first, while the base fixture's state still exists.
    table_.reset();
    WriterTest::TearDown();
  }
  // The table takes ownership of the picture. The returned raw pointer stays valid only while
  // table_ lives and lets a test read the picture's calls afterwards.
  FakePicture* AddPicture(double dx, double dy) {
    auto picture = std::make_unique<FakePicture>("C:\\picture.png", dx, dy);
    FakePicture* raw = picture.get();
    table_->AddShape(std::move(picture));
    return raw;
  }
  // Writes the waiting cell and places it at the origin.
  int Place(const DPoint3d& origin) {
    // PlacementDescriptor is moved out, so after the call it holds only what the writer puts back.
    return CZQUtiMStation::OutputTableToDgn(*table_, std::move(PlacementDescriptor), &origin);
  }
  int WriteWithoutOrigin() {
    return CZQUtiMStation::OutputTableToDgn(*table_, std::move(PlacementDescriptor), nullptr);
  }
  std::unique_ptr<CGridora> table_;
  // waiting_ is only compared with pointers and is never dereferenced.
  const MSElementDescr* waiting_ = nullptr;  // the cell put in PlacementDescriptor
};

TEST_F(PlacementTest, WithoutAnOriginTheCellWaitsForADataPoint) {
  // Without an origin nothing is added to the file. The same cell comes back to
  // PlacementDescriptor, now filled with the table, together with a prompt for the origin, and no
  // transformation is left pushed.
  ASSERT_EQ(WriteWithoutOrigin(), 1);
  EXPECT_TRUE(plat::cad::ElementPositions().empty());
  EXPECT_EQ(PlacementDescriptor.get(), waiting_);
  EXPECT_FALSE(PlacementDescriptor->components.empty());
  EXPECT_EQ(plat::cad::FieldText(MSG_PROMPT), "Enter table origin");
  EXPECT_EQ(plat::cad::CurrTransDepth(), 0);
}

// Whose cell the writer writes and who holds it afterwards. The create
// command hands over the waiting cell; any other caller's cell is its own,
// and a cell left waiting must neither leak nor be freed under its holder.
struct HolderCase {
  const char* name;
  // When this is false, a fresh cell stands for another table's cell that is already waiting.
  bool callerCellWaits;  // the caller passes the cell in PlacementDescriptor
  bool withOrigin;
  const char* waitingAfter;  // "none", "caller's" or "other"
};

const HolderCase kHolderCases[] = {
    {"waiting cell placed", true, true, "none"},
    {"waiting cell written", true, false, "caller's"},
    {"own cell placed, the other keeps waiting", false, true, "other"},
    {"own cell written, it waits instead", false, false, "caller's"},
};

class CellHolderTest : public PlacementTest, public ::testing::WithParamInterface<HolderCase> {};

TEST_P(CellHolderTest, WaitingCellIsOwnedOnce) {
  const HolderCase& c = GetParam();
  // passed takes the cell out of PlacementDescriptor, so PlacementDescriptor is empty unless the
  // case puts another cell there.
  MSElementDescrPtr passed = std::move(PlacementDescriptor);
  if (!c.callerCellWaits) PlacementDescriptor = NewTableCell();  // another table's cell
  const MSElementDescr* written = passed.get();
  const MSElementDescr* other = PlacementDescriptor.get();
  const DPoint3d origin{10, 20, 0};
  const DPoint3d* at = c.withOrigin ? &origin : nullptr;
  ASSERT_EQ(CZQUtiMStation::OutputTableToDgn(*table_, std::move(passed), at), 1);

  const std::string waiting = c.waitingAfter;
  // "none" expects an empty PlacementDescriptor and "other" the cell that waited before the call;
  // anything else expects the cell that was written. For example, "own cell written, it waits
  // instead" expects the written cell to replace the other one.
  const MSElementDescr* expected = waiting == "none"    ? nullptr
                                   : waiting == "other" ? other
                                                        : written;
  EXPECT_EQ(PlacementDescriptor.get(), expected);
  // There is exactly one cell header in the file when an origin was given, and none otherwise.
  EXPECT_EQ(plat::cad::ElementPositions(CELL_HEADER_ELM).size(), c.withOrigin ? 1u : 0u);
  // The other table's cell is untouched; the written one holds the table.
  if (expected) {
    // Only the other table's cell still has no components; the written cell holds the table's
    // elements.
    EXPECT_EQ(PlacementDescriptor->components.empty(), expected == other);
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, CellHolderTest, ::testing::ValuesIn(kHolderCases));

TEST_F(PlacementTest, WithAnOriginTheCellIsScaledMovedAndAdded) {
  // The per-axis scale multiplies the setup's overall factor s, giving 2s along x and 3s along y.
  table_->setup.scale = {2, 3, 1};
  const double s = table_->setup.GetScaleFactor();
  // The display count is read before placing, so the placement must draw exactly once.
  const int draws = plat::cad::DisplayCount();
  ASSERT_EQ(Place({1000, 500, 0}), 1);
  EXPECT_EQ(PlacementDescriptor, nullptr);
  EXPECT_EQ(plat::cad::DisplayCount(), draws + 1);
  const std::vector<UInt32> cells = plat::cad::ElementPositions(CELL_HEADER_ELM);
  ASSERT_EQ(cells.size(), 1u);
  MSElementDescr* placed = nullptr;
  ASSERT_NE(mdlElmdscr_read(&placed, cells[0], nullptr, FALSE, nullptr), 0u);
  EXPECT_EQ(placed->el.origin, (DPoint3d{1000, 500, 0}));
  const MSElement& fill = placed->components.at(0)->el;
  // The fill's top right corner (40, 0) scaled by (2 S, 3 S) from the origin.
  EXPECT_NEAR(fill.points[1].x, 1000 + 40 * 2 * s, 1e-9);
  // The bottom edge at y = -20 moves by 20 * 3 * s below the origin's y of 500.
  EXPECT_NEAR(fill.points[2].y, 500 - 20 * 3 * s, 1e-9);
  mdlElmdscr_freeAll(&placed);
  EXPECT_EQ(plat::cad::CurrTransDepth(), 0);
}

struct PictureCase {
  const char* name;
  double degrees;
};

const PictureCase kPictureCases[] = {{"not rotated", 0}, {"rotated left", 30}, {"rotated right", -30}};

class PicturePlacementTest : public PlacementTest, public ::testing::WithParamInterface<PictureCase> {};

TEST_P(PicturePlacementTest, PicturesAreTaggedAndTurnWithTheTable) {
  const double angle = DegreesToRadians(GetParam().degrees);
  // The rotation is stored in the table's setup, so both pictures are placed under it.
  mdlRMatrix_fromAngle(&table_->setup.rotation, angle);
  const double s = table_->setup.GetScaleFactor();
  const double dx = 400, dy = -900;
  AddPicture(dx, dy);
  AddPicture(0, 0);
  // The counter is read before placing; each tagged picture advances it by one.
  const std::uint32_t counter = PictureTagCounter;
  ASSERT_EQ(Place({100, 200, 0}), 1);

  MSElement cell;
  ASSERT_EQ(mdlElement_read(&cell, nullptr, plat::cad::ElementPositions(CELL_HEADER_ELM).at(0)), SUCCESS);
  const std::vector<plat::cad::RasterState> rasters = plat::cad::AttachedRasters();
  ASSERT_EQ(rasters.size(), 2u);
  EXPECT_EQ(rasters[0].extended.kind, 3);
  // Tags join the placed cell's element ID with successive counter values, in the order the
  // pictures were added. Kind 3 marks the extended info as a tag.
  EXPECT_EQ(rasters[0].extended.text, CZQUtiMStation::FormatPictureTag(mdlElement_getID(&cell), counter));
  EXPECT_EQ(rasters[1].extended.text,
            CZQUtiMStation::FormatPictureTag(mdlElement_getID(&cell), counter + 1));
  EXPECT_EQ(PictureTagCounter, counter + 2);

  const RasterGeoReferenceInfo& geo = rasters[0].geo;
  // The expected origin rotates the offset (dx, dy) by the angle and then adds the placement point
  // converted to UORs. At 0 degrees this gives (400 + Uors(100), -900 + Uors(200)).
  EXPECT_NEAR(geo.origin.x, std::cos(angle) * dx - std::sin(angle) * dy + Uors(100), 1e-6);
  EXPECT_NEAR(geo.origin.y, std::sin(angle) * dx + std::cos(angle) * dy + Uors(200), 1e-6);
  EXPECT_NEAR(geo.rotation, GetParam().degrees, 1e-9);
  // The extents expected are s * 30 by s * 15 master units, converted to UORs; they do not change
  // with the rotation.
  EXPECT_NEAR(geo.extent.x, Uors(s * 30), 1e-6);
  EXPECT_NEAR(geo.extent.y, Uors(s * 15), 1e-6);
}

INSTANTIATE_TEST_SUITE_P(Cases, PicturePlacementTest, ::testing::ValuesIn(kPictureCases));

// When the cell only waits for a data point, pictures are neither asked to draw nor attached.
TEST_F(PlacementTest, PicturesAreNotDrawnIntoTheCell) {
  FakePicture* picture = AddPicture(0, 0);
  ASSERT_EQ(WriteWithoutOrigin(), 1);
  EXPECT_EQ(picture->calls, 0);
  EXPECT_TRUE(plat::cad::AttachedRasters().empty());
}

TEST_F(PlacementTest, RefusedAddIsReportedAndTagsNothing) {
  FakePicture* picture = AddPicture(0, 0);
  MSElementDescr* broken = nullptr;
  // The descriptor is built from a default element, and adding it to the file is refused.
  const MSElement empty;
  ASSERT_EQ(mdlElmdscr_new(&broken, nullptr, &empty), SUCCESS);
  PlacementDescriptor.reset(broken);
  const std::uint32_t counter = PictureTagCounter;
  // A refused add returns 0, frees the descriptor and reports an error. It leaves the pictures
  // uncalled, the counter unchanged and the file empty.
  EXPECT_EQ(Place({0, 0, 0}), 0);
  EXPECT_EQ(PlacementDescriptor, nullptr);
  EXPECT_FALSE(plat::cad::FieldText(MSG_ERROR).empty());
  EXPECT_EQ(picture->calls, 0);
  EXPECT_EQ(PictureTagCounter, counter);
  EXPECT_TRUE(plat::cad::ElementPositions().empty());
}

// ---- pictures of a replaced table ----

class RemovePicturesTest : public WriterTest {
 protected:
  // Each call writes a new file picN.png on drive C and attaches it with kind 3 extended info
  // carrying the tag. This is the same kind the placement tests read back.
  RasterHandle Attach(const std::string& tag) {
    const std::string name = "pic" + std::to_string(count_++) + ".png";
    std::ofstream(DriveC() / name) << "x";
    RasterHandle raster = 0;
    EXPECT_EQ(mdlRaster_fileOpen(&raster, ("C:\\" + name).c_str(), nullptr, 1, 1), SUCCESS);
    RasterExtendedInfo info{3, tag};
    EXPECT_EQ(mdlRaster_extendedInfoSet(raster, &info, 1), SUCCESS);
    return raster;
  }
  // The tags are returned in the order AttachedRasters lists the remaining rasters.
  std::vector<std::string> RemainingTags() const {
    std::vector<std::string> tags;
    for (const auto& raster : plat::cad::AttachedRasters()) tags.push_back(raster.extended.text);
    return tags;
  }
  int count_ = 0;
};

struct RemoveCase {
  const char* name;
  std::string key;
};

// An empty key makes RemoveTablePictures derive the key from the ID 0x1A; "1a" gives the key
// directly in lower case.
const RemoveCase kRemoveCases[] = {{"key from the element ID", ""}, {"explicit key", "1a"}};

class RemoveByKeyTest : public RemovePicturesTest, public ::testing::WithParamInterface<RemoveCase> {};

TEST_P(RemoveByKeyTest, ClosesOnlyTheTablesTags) {
  Attach("1A_0");
  Attach("1a_3");
  Attach("1A3_0");
  Attach("1A");
  // With either key, "1A_0" and "1a_3" are closed, whatever the case of their hex digits. "1A3_0"
  // stays because its part before the underscore differs, and "1A" stays because it has no
  // underscore part.
  EXPECT_EQ(CZQUtiMStation::RemoveTablePictures(GetParam().key, 0x1A), 1);
  EXPECT_EQ(RemainingTags(), (std::vector<std::string>{"1A3_0", "1A"}));
}

INSTANTIATE_TEST_SUITE_P(Cases, RemoveByKeyTest, ::testing::ValuesIn(kRemoveCases));

TEST_F(RemovePicturesTest, KeyLongerThanAnIdMatchesNothing) {
  // The key is 23 characters long. Even the tag made of the key plus "_0" is left attached, while
  // the call still returns 1.
  const std::string key(23, 'A');
  Attach(key + "_0");
  EXPECT_EQ(CZQUtiMStation::RemoveTablePictures(key, 0), 1);
  EXPECT_EQ(RemainingTags().size(), 1u);
}

TEST(PictureTagTest, IdAndNumberInUpperCaseHex) {
  // The tag is the ID in upper case hex, an underscore, then the counter in upper case hex. A
  // 40-bit ID keeps all ten digits.
  EXPECT_EQ(CZQUtiMStation::FormatPictureTag(0x1A, 0xB), "1A_B");
  EXPECT_EQ(CZQUtiMStation::FormatPictureTag(0xFFFFFFFFFFull, 0), "FFFFFFFFFF_0");
}

TEST_F(WriterTest, DrawingFolderEndsWithABackslash) {
  // The trailing backslash lets callers append a file name directly.
  EXPECT_EQ(CZQUtiMStation::GetDgnFileFolder(), "C:\\Drawings\\");
}

TEST_F(WriterTest, TemplateElementIsAUnitLine) {
  CZQUtiMStation::InitTemplateElement();
  const MSElement& templ = HatchTemplateElement();
  EXPECT_EQ(templ.type, LINE_ELM);
  // Only the end point is checked: the template line ends one unit along x.
  EXPECT_EQ(templ.points.at(1), (DPoint3d{1, 0, 0}));
}

}  // namespace
