// Updating a linked table with the real libraries: the CAD library's session
// starts Excel, which connects the registered add-in; the add-in sends the
// linked range and the new table replaces the old one at its origin.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/cad/cad_host.h"
#include "platform/cad/cells.h"
#include "platform/cad/design_file.h"
#include "platform/cad/element_descr.h"
#include "platform/cad/linkages.h"
#include "platform/cad/rasters.h"
#include "platform/cad/rotmatrix.h"
#include "platform/cad/selection.h"
#include "platform/cad/transcript.h"
#include "platform/core/textconv.h"
#include "platform/win/drives.h"
#include "platform/win/modules.h"
#include "platform/win/msgbox.h"
#include "platform/win/processes.h"
#include "tests/e2e/built_library.h"
#include "tests/support/built_addin.h"
#include "tests/support/linked_table_scene.h"
#include "tests/support/locate_scene.h"
#include "tests/support/machine_fixture.h"
#include "tests/support/xlsx_fixture.h"

namespace {

using namespace gridora::testing;


class UpdateE2eTest : public MachineTest {
 protected:
  void SetUp() override {
    MachineTest::SetUp();
    std::filesystem::create_directories(DriveC() / "Drawings");
    XlsxFixture book;
    lxw_worksheet* sheet = book.AddSheet("Sheet1");
    worksheet_write_string(sheet, 0, 0, "Fresh", nullptr);
    worksheet_write_number(sheet, 0, 1, 42, nullptr);
    std::filesystem::create_directories(DriveC() / "Data");
    book.SaveTo((DriveC() / "Data" / "Update.xlsx").string());
    ASSERT_TRUE(RegisterBuiltAddin());
    ASSERT_EQ(plat::cad::NewDesignFile("C:\\Drawings\\plan.dgn"), SUCCESS);
    module_ = plat::cad::LoadApplication(plat::WindowsPathFromHost(kCadLibrary));
    ASSERT_NE(module_, nullptr) << plat::LastModuleLoadError();
    ASSERT_TRUE(plat::cad::DefineKeyin("Gridora_Update_All", module_, "Gridora_Update_All"));
    ASSERT_TRUE(plat::cad::DefineKeyin("Gridora_Update_Selected", module_, "Gridora_Update_Selected"));
  }
  void TearDown() override {
    if (module_) plat::cad::UnloadApplication(module_);
    MachineTest::TearDown();
  }
  static UInt32 AddOldTable(const char16_t* workbookPath = u"C:\\Data\\Update.xlsx") {
    return AddLinkedTable(workbookPath);
  }
  // A picture attached to the drawing, tagged as the table's picture `tag`.
  void AttachPicture(const std::string& tag) {
    const std::string name = "picture " + tag + ".png";
    std::ofstream(DriveC() / "Drawings" / name) << "x";
    RasterHandle raster = 0;
    ASSERT_EQ(mdlRaster_fileOpen(&raster, ("C:\\Drawings\\" + name).c_str(), nullptr, 1, 1), SUCCESS);
    const RasterExtendedInfo info{3, tag};
    ASSERT_EQ(mdlRaster_extendedInfoSet(raster, &info, 1), SUCCESS);
  }
  static std::vector<std::string> PictureTags() {
    std::vector<std::string> tags;
    for (const auto& raster : plat::cad::AttachedRasters()) tags.push_back(raster.extended.text);
    return tags;
  }
  static std::vector<std::string> Messages() { return plat::cad::TranscriptTexts(plat::cad::OutputKind::Message); }

  HMODULE module_ = nullptr;
};

// The old table's pictures are closed with it; another table's stay.
TEST_F(UpdateE2eTest, TheWorkbookRangeReplacesTheTableAtItsOrigin) {
  const UInt32 old = AddOldTable();
  MSElement oldCell;
  ASSERT_EQ(mdlElement_read(&oldCell, mdlModelRef_getActive(), old), SUCCESS);
  char oldTag[32];
  std::snprintf(oldTag, sizeof oldTag, "%llX_0", static_cast<unsigned long long>(mdlElement_getID(&oldCell)));
  AttachPicture(oldTag);
  AttachPicture("FFFFFF_0");

  plat::cad::SendKeyin("gridora_update_all");

  const std::vector<UInt32> cells = plat::cad::ElementPositions(CELL_HEADER_ELM);
  ASSERT_EQ(cells.size(), 1u) << ::testing::PrintToString(plat::cad::TranscriptTexts(plat::cad::OutputKind::Message));
  EXPECT_NE(cells[0], old);
  MSElement fresh;
  ASSERT_EQ(mdlElement_read(&fresh, mdlModelRef_getActive(), cells[0]), SUCCESS);
  EXPECT_EQ(fresh.origin.x, Uors(5, 2).x);
  EXPECT_EQ(fresh.origin.y, Uors(5, 2).y);
  EXPECT_EQ(CellTexts(cells[0]), (std::vector<std::string>{"Fresh", "42"}));
  EXPECT_TRUE(plat::RunningExcelProcesses().empty());
  EXPECT_EQ(PictureTags(), std::vector<std::string>{"FFFFFF_0"});

  // One undo brings the old table back.
  ASSERT_EQ(plat::cad::UndoLastChange(), SUCCESS);
  MSElement restored;
  EXPECT_EQ(mdlElement_read(&restored, mdlModelRef_getActive(), old), SUCCESS);
}

// The table keeps the rotation and scale it was given in the drawing, update
// after update (each update reads them from the cell it replaces).
TEST_F(UpdateE2eTest, UpdatesKeepTheTablesRotationAndScale) {
  const DPoint3d origin = Uors(5, 2);
  MSElement header;
  ASSERT_EQ(mdlCell_create(&header, u"Cell_Gridora", &origin, FALSE), SUCCESS);
  for (const auto& [key, text] : {std::pair<UInt16, const char16_t*>{2, u"$A$1:$B$1"}, {5, u"Sheet1"},
                                  {4, u"C:\\Data\\Update.xlsx"}})
    ASSERT_EQ(mdlLinkage_appendStringLinkage(&header, key, text), SUCCESS);
  const double thirty = std::acos(-1.0) / 6;
  mdlRMatrix_fromAngle(&header.rotation, thirty);
  header.scale = DPoint3d{2, 3, 1};
  AddSceneCellWithLine(header, 5);

  for (int update = 1; update <= 2; ++update) {
    SCOPED_TRACE(update);
    plat::cad::SendKeyin("gridora_update_all");
    const std::vector<UInt32> cells = plat::cad::ElementPositions(CELL_HEADER_ELM);
    ASSERT_EQ(cells.size(), 1u) << ::testing::PrintToString(Messages());
    MSElement fresh;
    ASSERT_EQ(mdlElement_read(&fresh, mdlModelRef_getActive(), cells[0]), SUCCESS);
    RotMatrix rotation;
    DPoint3d scale;
    ASSERT_EQ(mdlCell_extract(nullptr, nullptr, &rotation, &scale, nullptr, 0, &fresh), SUCCESS);
    EXPECT_NEAR(mdlRMatrix_toAngle(&rotation), thirty, 1e-9);
    EXPECT_NEAR(scale.x, 2, 1e-9);
    EXPECT_NEAR(scale.y, 3, 1e-9);
    EXPECT_NEAR(scale.z, 1, 1e-9);
    EXPECT_EQ(CellTexts(cells[0]), (std::vector<std::string>{"Fresh", "42"}));
  }
}

// A drawing received from someone else can link a range no table may hold:
// the add-in refuses it by its size before reading a cell, says why, and the
// old table stays.
TEST_F(UpdateE2eTest, ALinkedRangeBeyondTheTableLimitKeepsTheOldTable) {
  const UInt32 old = AddLinkedTable(u"C:\\Data\\Update.xlsx", u"$A$1:$XFD$1048576");

  plat::cad::SendKeyin("gridora_update_all");

  EXPECT_EQ(plat::cad::ElementPositions(CELL_HEADER_ELM), std::vector<UInt32>{old});
  std::vector<std::string> boxes;
  for (const plat::MessageBoxRecord& box : plat::MessageBoxes()) boxes.push_back(box.text);
  ASSERT_EQ(boxes.size(), 1u) << ::testing::PrintToString(boxes);
  EXPECT_TRUE(boxes[0].starts_with("The range $A$1:$XFD$1048576 has 17179869184 cells")) << boxes[0];
  const std::vector<std::string> messages = Messages();
  EXPECT_TRUE(std::any_of(messages.begin(), messages.end(),
                          [](const std::string& text) { return text.starts_with("Cannot import C:\\Data\\Update.xlsx"); }))
      << ::testing::PrintToString(messages);
  EXPECT_TRUE(plat::RunningExcelProcesses().empty());
}

// A drawing can name a device as its workbook: Excel refuses it before a byte
// is read, and the old table stays.
TEST_F(UpdateE2eTest, ALinkedWorkbookThatIsADeviceKeepsTheOldTable) {
  const UInt32 old = AddOldTable(u"Z:\\dev\\zero");

  plat::cad::SendKeyin("gridora_update_all");

  EXPECT_EQ(plat::cad::ElementPositions(CELL_HEADER_ELM), std::vector<UInt32>{old});
  std::string shown = ::testing::PrintToString(Messages());
  for (const plat::MessageBoxRecord& box : plat::MessageBoxes()) shown += box.text + "\n";
  EXPECT_NE(shown.find("not a regular file"), std::string::npos) << shown;
  EXPECT_TRUE(plat::RunningExcelProcesses().empty());
}

// A workbook can become one made to exhaust the calculation: a formula of
// 20,000 terms, and a conditional format of a number format whose formula
// has 30,000. The update draws the formula's cell as damaged (#VALUE!), the
// rule not holding, and nothing runs off the stack.
TEST_F(UpdateE2eTest, AWorkbookWithFormulasPastTheBoundsUpdatesWithValueErrors) {
  const auto sum = [](int terms) {
    std::string formula = "1";
    for (int i = 1; i < terms; ++i) formula += "+1";
    return formula;
  };
  XlsxFixture book;
  lxw_worksheet* sheet = book.AddSheet("Sheet1");
  worksheet_write_number(sheet, 0, 0, 5, nullptr);
  worksheet_write_formula(sheet, 0, 1, "=1", nullptr);
  lxw_format* percent = book.AddFormat();
  format_set_num_format(percent, "0.0%");
  lxw_conditional_format rule{};
  rule.type = LXW_CONDITIONAL_TYPE_FORMULA;
  rule.value_string = const_cast<char*>("=TRUE");
  rule.format = percent;
  worksheet_conditional_format_range(sheet, 0, 0, 0, 0, &rule);
  book.EditConditionRule(1, 0, [&](pugi::xml_node node) { node.child("formula").text() = (sum(30000) + ">0").c_str(); });
  book.EditPart(XlsxFixture::SheetPart(1), [&](pugi::xml_document& doc) {
    doc.document_element().child("sheetData").find_node([](pugi::xml_node node) {
      return std::string_view(node.name()) == "f";
    }).text() = sum(20000).c_str();
  });
  book.SaveTo((DriveC() / "Data" / "Update.xlsx").string());
  AddOldTable();

  plat::cad::SendKeyin("gridora_update_all");

  const std::vector<UInt32> cells = plat::cad::ElementPositions(CELL_HEADER_ELM);
  ASSERT_EQ(cells.size(), 1u) << ::testing::PrintToString(Messages());
  EXPECT_EQ(CellTexts(cells[0]), (std::vector<std::string>{"5", "#VALUE!"}));
  EXPECT_TRUE(plat::RunningExcelProcesses().empty());
}

// A relative link keeps its stored form, and the save time it keeps is the
// file's: updating the changed tables right after skips it.
TEST_F(UpdateE2eTest, ARelativeLinkStaysAndIsUpToDateRightAfter) {
  AddOldTable(u"..\\Data\\Update.xlsx");
  plat::cad::SendKeyin("gridora_update_all");
  const std::vector<UInt32> cells = plat::cad::ElementPositions(CELL_HEADER_ELM);
  ASSERT_EQ(cells.size(), 1u) << ::testing::PrintToString(Messages());
  EXPECT_EQ(StoredWorkbookPath(cells[0]), "..\\Data\\Update.xlsx");

  plat::cad::ClearTranscript();
  mdlSelect_allElements();
  plat::cad::SendKeyin("gridora_update_selected");
  const std::vector<std::string> messages = Messages();
  EXPECT_EQ(std::count(messages.begin(), messages.end(),
                       "This Gridora object is up to date. Bypass file C:\\Data\\Update.xlsx."),
            1)
      << ::testing::PrintToString(messages);
  EXPECT_EQ(plat::cad::ElementPositions(CELL_HEADER_ELM), cells);
}

}  // namespace
