// The update commands up to the add-in's import: which tables are tried, what
// each failing table says and that it stays, the session's end, and the
// automatic-update switch.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "cad/app/acad_func.h"
#include "cad/excel/excel_wrappers.h"
#include "cad/model/table/xls_link_info.h"
#include "cad/output/zq_uti_mstation.h"
#include "common/registry.h"
#include "cad/model/options/options_registry.h"
#include "platform/cad/design_file.h"
#include "platform/cad/levels.h"
#include "platform/cad/selection.h"
#include "platform/cad/transcript.h"
#include "platform/win/file_status.h"
#include "platform/win/processes.h"
#include "tests/support/excel_book_files.h"
#include "tests/support/locate_scene.h"
#include "tests/support/session_fixture.h"

namespace {

using gridora::testing::AddSceneCellWithLine;
using gridora::testing::AddSceneLine;
using gridora::testing::SaveNewBook;
using gridora::testing::SceneCall;
using gridora::testing::SessionTest;
using plat::cad::OutputKind;
namespace id = excel_dispid;

// The workbook that the failure texts below and kNoAddin name.
constexpr char kBookPath[] = "C:\\books\\Linked.xlsx";
// The session lists the add-in for Excel, but no add-in connects here.
constexpr char kNoAddin[] = "Cannot initialize qnGridoraV8i object in Excel. C:\\books\\Linked.xlsx[Sheet1].";

// Each test starts with the add-in class registered and a new active design file,
// C:\Drawings\plan.dgn. TearDown frees the selection set before the session fixture tears down.
class UpdateCommandTest : public SessionTest {
 protected:
  void SetUp() override {
    SessionTest::SetUp();
    RegisterAddinClass();
    // The parent of the host path for a file in C:\Drawings is that folder itself. It must exist
    // before NewDesignFile creates plan.dgn in it.
    std::filesystem::create_directories(HostPath("C:\\Drawings\\x").parent_path());
    ASSERT_EQ(plat::cad::NewDesignFile("C:\\Drawings\\plan.dgn"), SUCCESS);
  }
  void TearDown() override {
    mdlSelect_freeAll();
    SessionTest::TearDown();
  }
  // A linked table cell (one line at x) added to the active model.
  static UInt32 AddLinkedTable(const xlslinkinfo& link, double x) {
    // A Cell_Gridora header that carries the link in its linkage. SaveXlsInfoToLinkage reports
    // success as 1, which is turned into SUCCESS or ERROR for SceneCall. The returned value is the
    // cell's file position.
    MSElement header;
    SceneCall(mdlCell_create(&header, u"Cell_Gridora", nullptr, FALSE), "mdlCell_create");
    SceneCall(CZQUtiMStation::SaveXlsInfoToLinkage(&header, &link, false) == 1 ? SUCCESS : ERROR, "link");
    return AddSceneCellWithLine(header, x);
  }
  static xlslinkinfo Link(const char* path, const char* sheet, const char* range) {
    xlslinkinfo link;
    link.workbookPath = path;
    link.sheet = sheet;
    link.range = range;
    return link;
  }
  // Reading at the same file position in the active model succeeds only while the element is still
  // there.
  static bool StillThere(UInt32 filePos) {
    MSElement element;
    return mdlElement_read(&element, mdlModelRef_getActive(), filePos) == SUCCESS;
  }
  static std::vector<std::string> Texts(OutputKind kind) { return plat::cad::TranscriptTexts(kind); }
  // Counts exact matches only, so a text shown twice gives 2 and a longer text containing it gives
  // 0.
  static long Count(const std::vector<std::string>& texts, const std::string& text) {
    return std::count(texts.begin(), texts.end(), text);
  }
  // A finished session leaves no receiver window and no Excel process.
  static void ExpectSessionEnded() {
    EXPECT_EQ(ReceiverWindow, nullptr);
    EXPECT_TRUE(plat::RunningExcelProcesses().empty());
  }
};

TEST_F(UpdateCommandTest, UpdateAllWithoutTablesReplacesNothingAndSaysDoneOnce) {
  // These are plain lines with no linked table, so the update has nothing to replace.
  const UInt32 lines[] = {AddSceneLine(0), AddSceneLine(3), AddSceneLine(6)};
  plat::cad::ClearTranscript();

  EXPECT_EQ(CAcadFunc::UpdateGridora_All(), 1);

  for (UInt32 filePos : lines) EXPECT_TRUE(StillThere(filePos));
  EXPECT_EQ(Count(Texts(OutputKind::Message), "Done!"), 1);
  EXPECT_EQ(Texts(OutputKind::Prompt).front(), "Updating the selected Gridoras...");
  // The command ends the selection set it made for the update.
  EXPECT_FALSE(mdlSelect_isActive());
  ExpectSessionEnded();
}

TEST_F(UpdateCommandTest, SelectAllFailingStopsBeforeAnySession) {
  // The switch is turned off again right after the call, so it cannot affect later selections.
  plat::cad::SetSelectAllFails(true);
  EXPECT_EQ(CAcadFunc::UpdateGridora_All(), 1);
  plat::cad::SetSelectAllFails(false);
  EXPECT_EQ(Texts(OutputKind::MessageBox), std::vector<std::string>{"Failed to select all elements."});
  // No message-field text at all, not even "Done!", so the command stopped before any update
  // began.
  EXPECT_TRUE(Texts(OutputKind::Message).empty());
}

// Each table that cannot be updated says why and stays; the next is tried.
TEST_F(UpdateCommandTest, AFailingTableSaysWhyAndStays) {
  MakeBook(kBookPath);
  struct Case {
    const char* name;
    xlslinkinfo link;
    OutputKind kind;
    std::string text;
  };
  // A missing workbook is reported in the message field. A missing sheet or an unknown range goes
  // to the error field, and the range text has no trailing newline.
  const Case cases[] = {
      {"workbook gone", Link("C:\\books\\Gone.xlsx", "Sheet1", "A1:B2"), OutputKind::Message,
       "Unable to update. Cannot find C:\\books\\Gone.xlsx.\n"},
      {"sheet gone", Link(kBookPath, "Costs", "A1:B2"), OutputKind::Error,
       "Unable to update. Cannot find C:\\books\\Linked.xlsx[Costs].\n"},
      {"range unknown", Link(kBookPath, "Sheet2", "NoSuchName"), OutputKind::Error,
       "Unable to update C:\\books\\Linked.xlsx[Sheet2]: NoSuchName."},
      {"add-in not connected", Link(kBookPath, "Sheet1", "A1:B2"), OutputKind::Message, kNoAddin},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case adds a new table and a new line beside the earlier ones. The line is selected
    // first, so the update must pass over a selected element that is no table.
    const UInt32 table = AddLinkedTable(c.link, 0);
    const UInt32 line = AddSceneLine(3);
    ASSERT_TRUE(plat::cad::SelectElement(line, nullptr));
    ASSERT_TRUE(plat::cad::SelectElement(table, nullptr));
    plat::cad::ClearTranscript();

    CAcadFunc::UpdateGridora_Selected(0);

    EXPECT_EQ(Count(Texts(c.kind), c.text), 1);
    EXPECT_TRUE(StillThere(table));
    // "Done!" is said once even though the only table failed.
    EXPECT_EQ(Count(Texts(OutputKind::Message), "Done!"), 1);
    ExpectSessionEnded();
  }
}

// A table of another model is not the command's: its file position would
// name a table of the active model, which must not be updated for it.
TEST_F(UpdateCommandTest, ASelectedTableOfAnotherModelIsSkippedByUpdateSelected) {
  // The table in the active model links a missing workbook. Updating it would print the "Cannot
  // find" text that the test expects to see 0 times.
  const UInt32 table = AddLinkedTable(Link("C:\\books\\Gone.xlsx", "Sheet1", "A1:B2"), 0);
  MSElement other;
  ASSERT_EQ(mdlCell_create(&other, u"Cell_Gridora", nullptr, FALSE), SUCCESS);
  const xlslinkinfo otherLink = Link("C:\\books\\Other.xlsx", "Sheet1", "A1:B2");
  ASSERT_EQ(CZQUtiMStation::SaveXlsInfoToLinkage(&other, &otherLink, false), 1);
  DgnModelRefP library = mdlLevelLibrary_getModelRefEx(nullptr);
  // The cell added to the level library's model gets the same file position as the active model's
  // table.
  ASSERT_EQ(plat::cad::AddElementToModel(library, &other), table);
  // The selection names that position with the library model, not the active one.
  ASSERT_TRUE(plat::cad::SelectElement(table, library));
  plat::cad::ClearTranscript();

  CAcadFunc::UpdateGridora_Selected(0);

  EXPECT_EQ(Count(Texts(OutputKind::Message), "Unable to update. Cannot find C:\\books\\Gone.xlsx.\n"), 0);
  EXPECT_EQ(Count(Texts(OutputKind::Message), "Done!"), 1);
  EXPECT_TRUE(StillThere(table));
  ExpectSessionEnded();
}

TEST_F(UpdateCommandTest, AnUnchangedWorkbookIsSkippedOnlyWhenAsked) {
  MakeBook(kBookPath);
  // The workbook's modification time, converted to local time, becomes the link's lastSaveTime.
  // The link therefore records the workbook as unchanged.
  CFileStatus status;
  ASSERT_TRUE(CFile::GetStatus(kBookPath, status));
  SYSTEMTIME local{};
  ASSERT_TRUE(status.m_mtime.GetAsSystemTime(local));
  xlslinkinfo link = Link(kBookPath, "Sheet1", "A1:B2");
  link.lastSaveTime = COleDateTime(local);
  const UInt32 table = AddLinkedTable(link, 0);
  const std::string bypass = "This Gridora object is up to date. Bypass file C:\\books\\Linked.xlsx.";

  ASSERT_TRUE(plat::cad::SelectElement(table, nullptr));
  plat::cad::ClearTranscript();
  // With 1 an unchanged workbook is bypassed. Neither a message box nor an Excel session is
  // needed.
  CAcadFunc::UpdateGridora_Selected(1);
  EXPECT_EQ(Count(Texts(OutputKind::Message), bypass), 1);
  EXPECT_TRUE(Texts(OutputKind::MessageBox).empty());

  // Without the skip the workbook is opened and the add-in asked for.
  ASSERT_TRUE(plat::cad::SelectElement(table, nullptr));
  plat::cad::ClearTranscript();
  CAcadFunc::UpdateGridora_Selected(0);
  EXPECT_EQ(Count(Texts(OutputKind::Message), bypass), 0);
  EXPECT_EQ(Count(Texts(OutputKind::Message), kNoAddin), 1);
  EXPECT_TRUE(StillThere(table));
}

// The user cannot touch Excel while a table is updated, and can again before
// the session ends.
TEST_F(UpdateCommandTest, ExcelIgnoresTheUserOnlyWhileTablesAreUpdated) {
  MakeBook(kBookPath);
  const UInt32 table = AddLinkedTable(Link(kBookPath, "Sheet1", "A1:B2"), 0);
  ASSERT_TRUE(plat::cad::SelectElement(table, nullptr));
  plat::cad::ClearTranscript();
  // Message-field texts shown while Excel runs, with its Interactive then.
  std::vector<std::pair<std::string, bool>> seen;
  // Records each message-field text shown while the receiver holds an Excel dispatch, together
  // with Excel's Interactive property at that moment.
  plat::cad::SetTranscriptListener([&seen](const plat::cad::OutputRecord& record) {
    if (record.kind == OutputKind::Message && ReceiverWindow && ReceiverWindow->excelApp.m_lpDispatch)
      seen.emplace_back(record.text, xl::GetBool(ReceiverWindow->excelApp, id::kInteractive));
  });

  CAcadFunc::UpdateGridora_Selected(0);

  // The listener is cleared before the checks, so the lambda holding a reference to `seen` is not
  // called after this test.
  plat::cad::SetTranscriptListener({});
  // Interactive is false for the update's own texts and true again by "Done!", which is still
  // shown while Excel is attached.
  const std::vector<std::pair<std::string, bool>> expected = {
      {"Updating C:\\books\\Linked.xlsx[Sheet1].", false},
      {kNoAddin, false},
      {"Done!", true},
  };
  EXPECT_EQ(seen, expected);
  ExpectSessionEnded();
}

TEST_F(UpdateCommandTest, TurningAutoUpdateFlipsTheStoredSwitch) {
  struct Step {
    int stored;
    const char* box;
  };
  // Missing counts as off: the first turn writes 1, the second brings 0 back.
  const Step steps[] = {{1, "Auto-Update is enabled."}, {0, "Auto-Update is disabled."}};
  for (const Step& step : steps) {
    plat::cad::ClearTranscript();
    CAcadFunc::TurnAutoUpdate();
    // Called after each command, before reading through CRegistry.
    SetOptionsRegistryRoot();
    // The default of -1 tells a missing value apart from a stored 0.
    EXPECT_EQ(CRegistry::GetInt(kProductSection, "AutoUpdateAll", -1), step.stored);
    EXPECT_EQ(Texts(OutputKind::MessageBox), std::vector<std::string>{step.box});
  }
}

}  // namespace
