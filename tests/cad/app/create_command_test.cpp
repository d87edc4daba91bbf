// The create command's data points: nothing before the table has arrived,
// the received areas placed one after another with their pictures, and a
// split table placed by its two corners.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "cad/app/acad_func.h"
#include "cad/excel/excel_environment.h"
#include "cad/excel/table_receiver.h"
#include "cad/model/options/func_state.h"
#include "cad/model/options/gridora_setup.h"
#include "cad/output/writer_state.h"
#include "cad/output/zq_uti_mstation.h"
#include "platform/cad/cad_host.h"
#include "platform/cad/cells.h"
#include "platform/cad/design_file.h"
#include "platform/cad/rasters.h"
#include "platform/cad/rotmatrix.h"
#include "platform/cad/transcript.h"
#include "platform/cad/units.h"
#include "tests/support/fake_picture.h"
#include "tests/support/machine_fixture.h"
#include "tests/support/table_builder.h"
#include "tests/support/table_cell.h"

namespace {

using gridora::testing::FakePicture;
using gridora::testing::FillGrid;
using gridora::testing::NewTableCell;
using plat::cad::OutputKind;

DPoint3d Uors(double x, double y) {
  DPoint3d point{};
  mdlCnv_masterUnitsToUors(&point.x, x, nullptr);
  mdlCnv_masterUnitsToUors(&point.y, y, nullptr);
  return point;
}

// Origins of the cells in the model (elements are in master units).
std::vector<std::pair<double, double>> PlacedOrigins() {
  std::vector<std::pair<double, double>> origins;
  for (UInt32 filePos : plat::cad::ElementPositions(CELL_HEADER_ELM)) {
    MSElement cell;
    DPoint3d origin{};
    if (mdlElement_read(&cell, mdlModelRef_getActive(), filePos) != SUCCESS) continue;
    mdlCell_extract(&origin, nullptr, nullptr, nullptr, nullptr, 0, &cell);
    origins.emplace_back(origin.x, origin.y);
  }
  return origins;
}

class CreateAcceptTest : public gridora::testing::MachineTest {
 protected:
  void SetUp() override {
    MachineTest::SetUp();
    plat::cad::StartCadHost();
    FuncState = kFuncStateCreate;
    FillGrid(CommandTable, 2, 2);
    SetCurrentSetup(&CommandTable.setup);
    ReceiverWindow = new CSignalDlg;
    ASSERT_TRUE(ReceiverWindow->Create(kReceiverDialogTemplate, nullptr));
    plat::cad::ClearTranscript();
  }
  void TearDown() override {
    ReleaseEnvironment();
    CommandTable.setup.splitRowsToColumns = 0;
    CommandTable.setup.splitCornerCount = 0;
    CommandTable.setup.rotation = RotMatrix{};
    CommandTable.shapes.clear();
    SetCurrentSetup(nullptr);
    MachineTest::TearDown();
  }
  // A further area of the transfer, waiting in the receiver window.
  static void QueueArea(int rows) {
    auto table = std::make_unique<CGridora>();
    FillGrid(*table, rows, 1);
    ReceiverWindow->receivedTables.push_back(std::move(table));
  }
  // The output step's create result: the first table at the cursor.
  static void TableArrives() {
    ASSERT_EQ(CZQUtiMStation::OutputTableToDgn(CommandTable, NewTableCell(), nullptr), 1);
  }
  static int Accept(double x, double y) {
    const DPoint3d point = Uors(x, y);
    return CAcadFunc::CreateGridora_Accept(&point, 1);
  }
};

TEST_F(CreateAcceptTest, ADataPointBeforeTheTableChangesNothingInEitherMode) {
  for (int split : {0, 1}) {
    CommandTable.setup.splitRowsToColumns = split;
    EXPECT_EQ(Accept(3, 4), 1) << split;
    EXPECT_TRUE(PlacedOrigins().empty()) << split;
    EXPECT_EQ(CommandTable.setup.splitCornerCount, 0) << split;
    EXPECT_NE(ReceiverWindow, nullptr) << split;
  }
}

// Whether the cell carries the options it was made with.
bool StoresItsOptions(UInt32 filePos) {
  MSElement cell;
  if (mdlElement_read(&cell, mdlModelRef_getActive(), filePos) != SUCCESS) return false;
  for (const auto& linkage : cell.stringLinkages)
    if (linkage.key == table_link_key::kFormatVersion) return true;
  return false;
}

// The queued areas are linked tables like the first: each stores its options.
TEST_F(CreateAcceptTest, ThreeAreasArePlacedByThreeDataPointsThenTheSessionEnds) {
  QueueArea(1);
  QueueArea(3);
  TableArrives();
  const std::pair<double, double> points[] = {{10, 20}, {30, 40}, {50, 60}};
  for (std::size_t i = 0; i < 3; ++i) {
    ASSERT_NE(ReceiverWindow, nullptr) << i;
    EXPECT_NE(PlacementDescriptor, nullptr) << i;
    EXPECT_EQ(Accept(points[i].first, points[i].second), 1);
    EXPECT_EQ(PlacedOrigins().size(), i + 1);
  }
  EXPECT_EQ(PlacedOrigins(), (std::vector<std::pair<double, double>>(std::begin(points), std::end(points))));
  const std::vector<UInt32> cells = plat::cad::ElementPositions(CELL_HEADER_ELM);
  ASSERT_EQ(cells.size(), 3u);
  EXPECT_TRUE(StoresItsOptions(cells[1]));
  EXPECT_TRUE(StoresItsOptions(cells[2]));
  EXPECT_EQ(ReceiverWindow, nullptr);
  EXPECT_EQ(PlacementDescriptor, nullptr);
}

// Pictures are tagged with the placed cell's ID and the running number, in
// upper-case hexadecimal, and turn about the data point with the table.
TEST_F(CreateAcceptTest, ThePlacedTablesPicturesAreTaggedAndTurnedWithIt) {
  std::ofstream(DriveC() / "picture.png") << "not really a picture";
  mdlRMatrix_fromAngle(&CommandTable.setup.rotation, std::acos(-1.0) / 2);
  CommandTable.AddShape(std::make_unique<FakePicture>("C:\\picture.png", 10, 0));  // UORs from the table origin
  CommandTable.AddShape(std::make_unique<FakePicture>("C:\\picture.png", 0, 0));
  PictureTagCounter = 0x1A;
  TableArrives();

  EXPECT_EQ(Accept(3, 4), 1);

  const std::vector<UInt32> cells = plat::cad::ElementPositions(CELL_HEADER_ELM);
  ASSERT_EQ(cells.size(), 1u);
  MSElement cell;
  ASSERT_EQ(mdlElement_read(&cell, mdlModelRef_getActive(), cells[0]), SUCCESS);
  char id[32];
  std::snprintf(id, sizeof id, "%llX", static_cast<unsigned long long>(mdlElement_getID(&cell)));
  const std::vector<plat::cad::RasterState> rasters = plat::cad::AttachedRasters();
  ASSERT_EQ(rasters.size(), 2u);
  EXPECT_EQ(rasters[0].extended.kind, 3);
  EXPECT_EQ(rasters[0].extended.text, std::string(id) + "_1A");
  EXPECT_EQ(rasters[1].extended.text, std::string(id) + "_1B");
  const DPoint3d p = Uors(3, 4);
  EXPECT_NEAR(rasters[0].geo.origin.x, p.x, 1e-6);
  EXPECT_NEAR(rasters[0].geo.origin.y, p.y + 10, 1e-6);
  EXPECT_NEAR(rasters[0].geo.rotation, 90, 1e-9);
}

TEST_F(CreateAcceptTest, ASplitTableIsWrittenAtTheFirstCornerAndFurtherAreasDropped) {
  CommandTable.setup.splitRowsToColumns = 1;
  QueueArea(1);
  PlacementDescriptor = NewTableCell();  // the output step leaves the cell empty
  EXPECT_EQ(Accept(5, 6), 1);
  EXPECT_EQ(CommandTable.setup.splitCornerCount, 1);
  EXPECT_TRUE(PlacedOrigins().empty());
  EXPECT_EQ(plat::cad::TranscriptTexts(OutputKind::Prompt).back(),
            "Identify the bottom left corner of the second column:");
  EXPECT_DOUBLE_EQ(CommandTable.setup.firstSplitCorner.x, 5);
  EXPECT_EQ(Accept(5, -40), 1);
  EXPECT_EQ(PlacedOrigins(), (std::vector<std::pair<double, double>>{{5, 6}}));
  EXPECT_EQ(ReceiverWindow, nullptr);
}

}  // namespace
