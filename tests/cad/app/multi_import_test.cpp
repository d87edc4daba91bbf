// The multi-table import's walk over its items and the reading of a saved
// item text.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cad/app/multi_import.h"
#include "cad/dialogs/multi_import_list.h"
#include "cad/model/table/xls_link_info.h"

namespace {

std::vector<xlslinkinfo> Items(const std::vector<const char*>& workbooks) {
  std::vector<xlslinkinfo> items;
  for (const char* workbook : workbooks) {
    xlslinkinfo& item = items.emplace_back();
    item.workbookPath = workbook;
    item.sheet = "Sheet1";
  }
  return items;
}

// A workbook shared by neighbours is opened for the first and closed after
// the last; alternating workbooks are opened and closed every time.
TEST(MultiImportTest, WorkbooksOpenAndCloseAroundTheirNeighbours) {
  const struct {
    const char* name;
    std::vector<const char*> workbooks;
    std::vector<std::pair<int, int>> steps;  // open, close
  } cases[] = {
      {"one item", {"A"}, {{1, 1}}},
      {"three of one workbook", {"A", "a", "A"}, {{1, 0}, {0, 0}, {0, 1}}},
      {"alternating", {"A", "B", "A", "B"}, {{1, 1}, {1, 1}, {1, 1}, {1, 1}}},
      {"two runs", {"A", "A", "B", "B"}, {{1, 0}, {0, 1}, {1, 0}, {0, 1}}},
  };
  for (const auto& c : cases) {
    const std::vector<xlslinkinfo> items = Items(c.workbooks);
    for (std::size_t index = 0; index < items.size(); ++index) {
      const WorkbookSteps steps = WorkbookStepsOf(items, index);
      EXPECT_EQ(std::make_pair(steps.open, steps.close), c.steps[index]) << c.name << " item " << index;
    }
  }
}

TEST(MultiImportTest, SavedItemTexts) {
  const struct {
    const char* text;
    const char* item;  // "workbook|worksheet|range", or null for none
  } cases[] = {
      {"C:\\a.xls*Sheet1*A1:B2", "C:\\a.xls|Sheet1|A1:B2"},
      {"  C:\\a.xls * Sheet 1 *  \r", "C:\\a.xls|Sheet 1|"},
      {"C:\\a.xls*Sheet1*", "C:\\a.xls|Sheet1|"},
      // An empty worksheet field is skipped: the range becomes the worksheet.
      {"C:\\a.xls**A1", "C:\\a.xls|A1|"},
      {"C:\\a.xls*S*A1*more*fields", "C:\\a.xls|S|A1"},
      {"C:\\a.xls* *A1", nullptr},
      {"C:\\a.xls", nullptr},
      {"*Sheet1*A1", "Sheet1|A1|"},
      {"   ", nullptr},
      {"", nullptr},
  };
  for (const auto& c : cases) {
    const std::optional<MultiImportItem> item = ParseItemText(c.text);
    const std::string got = item ? item->workbook + "|" + item->worksheet + "|" + item->range : "<none>";
    EXPECT_EQ(got, c.item ? c.item : "<none>") << c.text;
  }
}

}  // namespace
