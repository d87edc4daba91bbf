// The edit command's accept of a located table: a local workbook must exist,
// document-store and web workbooks are not looked for.
#include <gtest/gtest.h>

#include <string>

#include "cad/app/acad_func.h"
#include "cad/model/options/func_state.h"
#include "cad/model/table/xls_link_info.h"
#include "cad/output/zq_uti_mstation.h"
#include "platform/cad/cells.h"
#include "platform/cad/design_file.h"
#include "platform/cad/element_descr.h"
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
  static void LocateTableLinkedTo(const std::string& workbook) {
    MSElement header;
    ASSERT_EQ(mdlCell_create(&header, u"Cell_Gridora", nullptr, FALSE), SUCCESS);
    xlslinkinfo link;
    link.workbookPath = workbook;
    link.sheet = "Sheet1";
    link.range = "$A$1:$B$2";
    ASSERT_EQ(CZQUtiMStation::SaveXlsInfoToLinkage(&header, &link, false), 1);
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

}  // namespace
