// The edit command's accept of a located table: a local workbook must exist,
// document-store and web workbooks are not looked for; the table's scale is
// taken without the scale factor the writer applies again.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "cad/app/acad_func.h"
#include "cad/model/options/func_state.h"
#include "cad/model/options/gridora_setup.h"
#include "cad/model/table/xls_link_info.h"
#include "cad/output/zq_uti_mstation.h"
#include "platform/cad/cells.h"
#include "platform/cad/design_file.h"
#include "platform/cad/element_descr.h"
#include "platform/cad/rotmatrix.h"
#include "platform/cad/transcript.h"
#include "tests/support/session_fixture.h"

namespace {

using plat::cad::OutputKind;

class EditAcceptTest : public gridora::testing::SessionTest {
 protected:
  void SetUp() override {
    SessionTest::SetUp();
    RegisterAddinClass();
  }
  // A linked table to the workbook, made the current element as a locate makes it.
  // `scale` and `radians` are the cell's; the options stored are the current setup's.
  static void LocateTableLinkedTo(const std::string& workbook, DPoint3d scale = {1, 1, 1}, double radians = 0) {
    MSElement header;
    ASSERT_EQ(mdlCell_create(&header, u"Cell_Gridora", nullptr, FALSE), SUCCESS);
    header.scale = scale;
    mdlRMatrix_fromAngle(&header.rotation, radians);
    xlslinkinfo link;
    link.workbookPath = workbook;
    link.sheet = "Sheet1";
    link.range = "$A$1:$B$2";
    ASSERT_EQ(CZQUtiMStation::SaveXlsInfoToLinkage(&header, &link, GetCurrentSetup() != nullptr), 1);
    ASSERT_NE(mdlElement_add(&header), 0u);
  }
};

TEST_F(EditAcceptTest, OnlyALocalWorkbookIsLookedForOnDisk) {
  const std::string cannotFind = "Unable to update. Cannot find ";
  struct Case {
    const char* workbook;
    bool reportedMissing;
  };
  const Case cases[] = {
      {"C:\\books\\none.xlsx", true},
      {"pw:\\\\server\\books\\none.xlsx*{42}", false},
      {"https://example.test/books/none.xlsx", false},
  };
  for (const Case& c : cases) {
    FuncState = kFuncStateCreate;
    plat::cad::ClearTranscript();
    LocateTableLinkedTo(c.workbook);
    const DPoint3d point{};
    CAcadFunc::EditGridora_Accept(&point, 1);
    bool missing = false;
    for (const auto& record : plat::cad::Transcript())
      if (record.kind == OutputKind::AdvisoryBox && record.detail.rfind(cannotFind, 0) == 0) {
        missing = true;
        EXPECT_EQ(record.detail, cannotFind + c.workbook + ".\n");
      }
    EXPECT_EQ(missing, c.reportedMissing) << c.workbook;
    // A missing workbook stops the command before its session starts.
    if (c.reportedMissing) {
      EXPECT_EQ(FuncState, kFuncStateCreate) << c.workbook;
    }
    ReleaseEnvironment();
  }
}

// The edited table keeps its rotation; its scale is taken without the factor.
TEST_F(EditAcceptTest, ATableScaledByTheScaleFactorIsEditedAtScaleOneAndItsRotation) {
  MakeBook("C:\\books\\Linked.xlsx");
  GridoraSetup stored;
  stored.cellScaleOpt = kScaledSizes;
  stored.cellDrawingUnits = 2;  // a scale factor of 2
  stored.cellExcelPoints = 1;
  SetCurrentSetup(&stored);
  const double thirty = std::acos(-1.0) / 6;
  LocateTableLinkedTo("C:\\books\\Linked.xlsx", {2, 2, 1}, thirty);
  SetCurrentSetup(nullptr);
  const DPoint3d point{};

  CAcadFunc::EditGridora_Accept(&point, 1);

  ASSERT_EQ(GetCurrentSetup(), &CommandTable.setup);
  EXPECT_DOUBLE_EQ(CommandTable.setup.GetScaleFactor(), 2);
  EXPECT_DOUBLE_EQ(CommandTable.setup.scale.x, 1);
  EXPECT_DOUBLE_EQ(CommandTable.setup.scale.y, 1);
  EXPECT_NEAR(mdlRMatrix_toAngle(&CommandTable.setup.rotation), thirty, 1e-12);
  EXPECT_EQ(FuncState, kFuncStateEdit);
  ReleaseEnvironment();
  CommandTable.setup.Reset();
}

}  // namespace
