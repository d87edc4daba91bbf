// Which elements are linked tables: in memory, at a file position, and as the
// table commands' locate filter sees them.
#include "cad/app/linked_table.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cad/app/command_callbacks.h"
#include "cad/excel/excel_environment.h"
#include "platform/cad/transcript.h"
#include "tests/support/locate_scene.h"
#include "tests/support/machine_fixture.h"

namespace {

using namespace gridora::testing;

// The advisory that IsLinkedTable and IsLinkedTableAt write as a transcript message when a cell
// named as a table has no workbook path key.
constexpr const char* kUnsaved = "Unable to update. You did not save the Excel file originally.\n";

// One element to test, checked three ways; `linked` is the result that IsLinkedTable,
// IsLinkedTableAt and the locate filter are all expected to return for it.
struct Case {
  const char* name;
  bool isCell;
  const MSWChar* cellName;
  std::initializer_list<UInt16> keys;
  int linked;
  bool reportsUnsaved;  // by IsLinkedTable and IsLinkedTableAt, never by the filter
};

// The cell name matches without regard to letter case and the path key may follow other keys. A
// longer name is not a table even when it carries the path. A table-named cell without the path is
// rejected and also gets the unsaved message.
const Case kCases[] = {
    {"table", true, u"Cell_Gridora", {kWorkbookPathKey}, 1, false},
    {"other letter case", true, u"CELL_gridora", {kWorkbookPathKey}, 1, false},
    {"path after other keys", true, u"Cell_Gridora", {2, 5, kWorkbookPathKey}, 1, false},
    {"table cell without the path", true, u"Cell_Gridora", {2, 3, 5}, 0, true},
    {"table cell without linkages", true, u"Cell_Gridora", {}, 0, true},
    {"another cell with the path", true, u"Cell_Gridora_Old", {kWorkbookPathKey}, 0, false},
    {"a line", false, nullptr, {}, 0, false},
};

class LinkedTableTest : public MachineTest {
 protected:
  static std::vector<std::string> Messages() { return plat::cad::TranscriptTexts(plat::cad::OutputKind::Message); }
  static std::vector<std::string> Expected(const Case& c) {
    // Either exactly one unsaved message or none, so a repeated message also fails the comparison.
    return c.reportsUnsaved ? std::vector<std::string>{kUnsaved} : std::vector<std::string>{};
  }
  // Each case adds a new element to the active model and returns its file position; cases
  // accumulate within one test.
  static UInt32 Add(const Case& c) { return c.isCell ? AddSceneCell(c.cellName, c.keys, 0) : AddSceneLine(0); }
};

TEST_F(LinkedTableTest, ElementInMemory) {
  for (const Case& c : kCases) {
    plat::cad::ClearTranscript();
    const MSElement element = c.isCell ? SceneCellHeader(c.cellName, c.keys) : SceneLine(0);
    EXPECT_EQ(IsLinkedTable(&element), c.linked) << c.name;
    EXPECT_EQ(Messages(), Expected(c)) << c.name;
  }
}

TEST_F(LinkedTableTest, ElementAtAFilePosition) {
  for (const Case& c : kCases) {
    const UInt32 filePos = Add(c);
    plat::cad::ClearTranscript();
    EXPECT_EQ(IsLinkedTableAt(filePos), c.linked) << c.name;
    EXPECT_EQ(Messages(), Expected(c)) << c.name;
  }
  // A position where nothing was added yields 0.
  EXPECT_EQ(IsLinkedTableAt(9999), 0);
}

TEST_F(LinkedTableTest, LocateFilterAcceptsTablesSilently) {
  for (const Case& c : kCases) {
    const UInt32 filePos = Add(c);
    plat::cad::ClearTranscript();
    EXPECT_EQ(LinkedTableLocateFilter(filePos, mdlModelRef_getActive()), c.linked) << c.name;
    EXPECT_TRUE(Messages().empty()) << c.name;
  }
}

// LocateEnabled is process-wide, so it is restored to 1 here; with 0 even a proper table is
// refused.
TEST_F(LinkedTableTest, LocateFilterRejectsEverythingDuringAnExcelSession) {
  const UInt32 table = AddSceneCell(u"Cell_Gridora", {kWorkbookPathKey}, 0);
  LocateEnabled = 0;
  EXPECT_EQ(LinkedTableLocateFilter(table, mdlModelRef_getActive()), 0);
  LocateEnabled = 1;
  EXPECT_EQ(LinkedTableLocateFilter(table, mdlModelRef_getActive()), 1);
}

}  // namespace
