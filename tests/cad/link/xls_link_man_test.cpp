// The link manager's collection: grouping of links, re-pointing, breaking,
// folder replacement in memory and drawing.
#include "cad/link/xls_link_man.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "cad/link/link_rewrite.h"
#include "platform/cad/element_descr.h"
#include "platform/win/ole_date_time.h"
#include "tests/support/link_manager_fixture.h"

namespace {

using gridora::testing::LinkManagerTest;
using gridora::testing::MakeLink;

std::vector<DWORD> PositionsOf(const CXlsLinkMan& links, int entry) {
  // File positions of the tables that share entry `entry`.
  return links[entry].elementPositions.values;
}

TEST(XlsLinkManCollect, AddLinkGroupsEqualLinksAndKeepsEachPositionOnce) {
  struct Step {
    xlslinkinfo link;
    UInt32 filePos;
  };
  struct Case {
    const char* name;
    std::vector<Step> steps;
    std::vector<std::vector<DWORD>> positions;  // per entry
  };
  const xlslinkinfo book = MakeLink("C:\\Books\\Cost.xlsx", "Sheet1", "$A$1:$B$2");
  // Workbook, sheet and range are compared ignoring letter case; a repeated position for the same
  // link is kept once; an empty workbook or position 0 adds nothing.
  const Case cases[] = {
      {"letter case aside, one entry",
       {{book, 7}, {MakeLink("c:\\books\\COST.XLSX", "SHEET1", "$a$1:$b$2"), 9}},
       {{7, 9}}},
      {"a table picked twice", {{book, 7}, {book, 7}}, {{7}}},
      {"another sheet or range is another entry",
       {{book, 7}, {MakeLink(book.workbookPath, "Sheet2", book.range), 8}, {MakeLink(book.workbookPath, "Sheet1", "A1"), 9}},
       {{7}, {8}, {9}}},
      {"no workbook or no position adds nothing", {{MakeLink("", "Sheet1", "A1"), 7}, {book, 0}}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CXlsLinkMan links;
    for (const Step& step : c.steps) links.AddLink(step.link, step.filePos);
    ASSERT_EQ(links.GetSize(), static_cast<int>(c.positions.size()));
    for (int i = 0; i < links.GetSize(); ++i) EXPECT_EQ(PositionsOf(links, i), c.positions[i]);
  }
}

// The plain search: the first equal entry, its positions scanned.
std::vector<xlslinkinfo> PlainCollect(const std::vector<std::pair<xlslinkinfo, UInt32>>& steps) {
  std::vector<xlslinkinfo> entries;
  for (const auto& [link, filePos] : steps) {
    // The same skip rule as AddLink.
    if (link.workbookPath.empty() || filePos == 0) continue;
    // A linear scan with SameLink, where the first match wins; it is the reference that AddLink's
    // result must equal.
    auto found = std::find_if(entries.begin(), entries.end(),
                              [&wanted = link](const xlslinkinfo& entry) { return CXlsLinkMan::SameLink(entry, wanted); });
    if (found == entries.end()) {
      entries.push_back(link);
      entries.back().elementPositions.Add(filePos);
    } else if (!found->elementPositions.HasElement(filePos)) {
      found->elementPositions.Add(filePos);
    }
  }
  return entries;
}

TEST(XlsLinkManCollect, AddLinkGivesWhatThePlainSearchGives) {
  // The fixed seed makes every round repeatable.
  std::mt19937 random(19);
  // The books include case variants and an empty path, and positions run 0 to 39, so skipped
  // inputs, case-only matches and repeated positions are all frequent.
  const char* books[] = {"C:\\a.xlsx", "c:\\A.XLSX", "C:\\b.xlsx", ""};
  const char* sheets[] = {"S", "s", "T"};
  for (int round = 0; round < 50; ++round) {
    std::vector<std::pair<xlslinkinfo, UInt32>> steps;
    for (int i = 0; i < 200; ++i)
      steps.emplace_back(MakeLink(books[random() % 4], sheets[random() % 3], random() % 2 ? "A1" : "a1"),
                         static_cast<UInt32>(random() % 40));
    CXlsLinkMan links;
    for (const auto& [link, filePos] : steps) links.AddLink(link, filePos);
    const std::vector<xlslinkinfo> expected = PlainCollect(steps);
    ASSERT_EQ(links.GetSize(), static_cast<int>(expected.size())) << round;
    for (int i = 0; i < links.GetSize(); ++i) {
      EXPECT_EQ(links[i].workbookPath + links[i].sheet + links[i].range,
                expected[i].workbookPath + expected[i].sheet + expected[i].range);
      EXPECT_EQ(PositionsOf(links, i), expected[i].elementPositions.values);
      // FindLink must give the same index as the linear scan, so its lookup stays in step with the
      // entries.
      EXPECT_EQ(links.FindLink(expected[i]), i);
    }
  }
}

class XlsLinkManTest : public LinkManagerTest {};

// The XAttribute keeps its date text; linkages get the time of the change.
TEST_F(XlsLinkManTest, ModifyLinkRepointsBothFormsAndTheEntry) {
  const xlslinkinfo oldLink = MakeLink("C:\\Old\\cost.xlsx", "Costs", "A1:B2");
  // The same link is stored once as linkages and once as an XAttribute record, and both are
  // collected into one entry.
  const UInt32 inLinkages = AddLinkageTable(oldLink);
  const UInt32 inRecord = AddRecordTable(oldLink);
  CXlsLinkMan links;
  links.AddLink(oldLink, inLinkages);
  links.AddLink(oldLink, inRecord);
  const xlslinkinfo newLink = MakeLink("D:\\New\\plan.xlsx", "Plan", "C3");

  const COleDateTime before = COleDateTime::GetCurrentTime();
  EXPECT_EQ(links.ModifyLink(newLink, oldLink), 1);

  EXPECT_EQ(Describe(links[0]), Describe(newLink));
  EXPECT_EQ(Describe(LinkAt(inLinkages)), Describe(newLink));
  COleDateTime stamped;
  ASSERT_TRUE(stamped.ParseDateTime(LinkageAt(inLinkages, 3).c_str()));
  // m_dt counts days, so 1.0 / 86400 allows one second for a stamp rounded to the second.
  EXPECT_GE(stamped.m_dt + 1.0 / 86400, before.m_dt);
  const auto record = RecordAt(inRecord);
  ASSERT_TRUE(record);
  // Only the path, sheet and range change in the record; its date text stays kSavedDate.
  EXPECT_EQ(*record, (TableLinkRecord{"D:\\New\\plan.xlsx", "Plan", "C3", kSavedDate}));
  EXPECT_TRUE(HostBoxes().empty());
}

TEST_F(XlsLinkManTest, ModifyLinkRefusalsChangeNothing) {
  const xlslinkinfo oldLink = MakeLink("C:\\Old\\cost.xlsx", "Costs", "A1");
  const UInt32 table = AddLinkageTable(oldLink);
  CXlsLinkMan links;
  links.AddLink(oldLink, table);
  struct Case {
    const char* name;
    xlslinkinfo newLink;
    xlslinkinfo old;
    int result;
  };
  // Empty paths are refused with 0. A new link equal to the old apart from letter case returns 1,
  // yet the entry and the table keep the old texts.
  const Case cases[] = {
      {"empty new workbook", MakeLink("", "Costs", "A1"), oldLink, 0},
      {"empty old workbook", MakeLink("D:\\x.xlsx", "Costs", "A1"), MakeLink("", "Costs", "A1"), 0},
      {"equal but for letter case", MakeLink("c:\\old\\COST.xlsx", "costs", "a1"), oldLink, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(links.ModifyLink(c.newLink, c.old), c.result);
    EXPECT_EQ(Describe(links[0]), Describe(oldLink));
    EXPECT_EQ(Describe(LinkAt(table)), Describe(oldLink));
  }
}

// A text cut to its field would be a broken link: 260 characters fit a
// record field, 259 a linkage.
TEST_F(XlsLinkManTest, ATextLongerThanItsFieldIsNeverStoredCut) {
  const xlslinkinfo oldLink = MakeLink("C:\\Old\\cost.xlsx", "Costs", "A1");
  // "C:\\" + (length − 8) letters + ".xlsx" gives exactly `length` characters: 3 + (length − 8) +
  // 5.
  auto PathOf = [](std::size_t length) { return "C:\\" + std::string(length - 8, 'p') + ".xlsx"; };
  struct Case {
    const char* name;
    bool record;
    std::size_t length;
    int result;
  };
  // A record field takes 260 characters and a linkage 259. One more is refused with 0, and both
  // the table and the entry keep the old path.
  const Case cases[] = {
      {"record, 260", true, 260, 1},
      {"record, 261", true, 261, 0},
      {"linkages, 259", false, 259, 1},
      {"linkages, 260", false, 260, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const UInt32 table = c.record ? AddRecordTable(oldLink) : AddLinkageTable(oldLink);
    CXlsLinkMan links;
    links.AddLink(oldLink, table);
    const xlslinkinfo newLink = MakeLink(PathOf(c.length), "Costs", "A1");
    ASSERT_EQ(newLink.workbookPath.size(), c.length);
    EXPECT_EQ(links.ModifyLink(newLink, oldLink), c.result);
    EXPECT_EQ(LinkAt(table).workbookPath, c.result ? newLink.workbookPath : oldLink.workbookPath);
    EXPECT_EQ(links[0].workbookPath, c.result ? newLink.workbookPath : oldLink.workbookPath);
  }
}

TEST_F(XlsLinkManTest, ADamagedRecordStopsModifyLinkWithItsElementId) {
  const xlslinkinfo oldLink = MakeLink("C:\\Old\\cost.xlsx", "Costs", "A1");
  const UInt32 table = AddRecordTable(oldLink);
  CXlsLinkMan links;
  links.AddLink(oldLink, table);
  // Damaged after it was collected.
  EditElemHandle edit(RefAt(table), mdlModelRef_getActive());
  const std::vector<std::uint8_t> wrongSize(2090, 0);
  ASSERT_EQ(edit.ScheduleWriteXAttribute(Handler(), kTableLinkXAttributeId, 2090, wrongSize.data()), SUCCESS);
  ASSERT_EQ(edit.ReplaceInModel(RefAt(table)), SUCCESS);
  MSElement element;
  ASSERT_EQ(mdlElement_read(&element, mdlModelRef_getActive(), table), SUCCESS);

  // The refusal returns 0 and shows one message with the id of the element at that file position.
  EXPECT_EQ(links.ModifyLink(MakeLink("D:\\x.xlsx", "S", "A1"), oldLink), 0);
  EXPECT_EQ(HostBoxes(), std::vector<std::string>{"The link information corrupted. Element Id: " +
                                                  std::to_string(mdlElement_getID(&element)) + "."});
}

TEST_F(XlsLinkManTest, BreakLinkRemovesTheLinkKeysAndTheEntry) {
  const xlslinkinfo broken = MakeLink("C:\\Old\\cost.xlsx", "Costs", "A1");
  const xlslinkinfo kept = MakeLink("C:\\Old\\plan.xlsx", "Plan", "A1");
  const UInt32 first = AddLinkageTable(broken), second = AddRecordTable(broken), other = AddLinkageTable(kept);
  CXlsLinkMan links;
  for (const UInt32 filePos : {first, second}) links.AddLink(broken, filePos);
  links.AddLink(kept, other);

  // A link with an empty workbook breaks nothing and returns 0.
  EXPECT_EQ(links.BreakLink(MakeLink("", "Costs", "A1")), 0);
  // The match ignores letter case, so this removes the entry for `broken`.
  EXPECT_EQ(links.BreakLink(MakeLink("c:\\old\\COST.xlsx", "costs", "a1")), 1);

  ASSERT_EQ(links.GetSize(), 1);
  EXPECT_EQ(Describe(links[0]), Describe(kept));
  for (const UInt32 filePos : {first, second})
    for (const UInt16 key : {2, 3, 4, 5}) EXPECT_EQ(LinkageAt(filePos, key), "<none>") << filePos << " " << key;
  EXPECT_TRUE(RecordAt(second));  // the record stays
  EXPECT_EQ(Describe(LinkAt(other)), Describe(kept));
  // `kept` is now entry 0; adding it at `first` must join that entry, so the index must have
  // shifted when the broken entry was removed.
  links.AddLink(kept, first);  // the index follows the removal
  EXPECT_EQ(PositionsOf(links, 0), (std::vector<DWORD>{other, first}));
}

TEST_F(XlsLinkManTest, ReplaceFolderComparesTheWholeOldFolder) {
  CXlsLinkMan links;
  links.AddLink(MakeLink("c:\\old\\sub\\book.xlsx", "S", "A1"), 1);
  links.AddLink(MakeLink("C:\\Older\\book.xlsx", "S", "A1"), 2);
  // The whole old folder, trailing backslash included, is compared ignoring case, so C:\Older is
  // left alone.
  EXPECT_EQ(links.ReplaceFolder("C:\\Old\\", "D:\\New\\"), 1);
  EXPECT_EQ(links[0].workbookPath, "D:\\New\\sub\\book.xlsx");
  EXPECT_EQ(links[1].workbookPath, "C:\\Older\\book.xlsx");
  // The index is updated to the new path and found ignoring case.
  EXPECT_EQ(links.FindLink(MakeLink("d:\\new\\sub\\book.xlsx", "s", "a1")), 0);
}

TEST_F(XlsLinkManTest, HighlightRedrawsAllThenLightsTheLinksTables) {
  const xlslinkinfo lit = MakeLink("C:\\a.xlsx", "S", "A1"), other = MakeLink("C:\\b.xlsx", "S", "A1");
  const UInt32 a = AddLinkageTable(lit), b = AddLinkageTable(other);
  CXlsLinkMan links;
  links.AddLink(lit, a);
  links.AddLink(other, b);
  // Only the drawing done after this count is examined.
  const int before = plat::cad::DisplayCount();
  links.Highlight(MakeLink("c:\\A.xlsx", "s", "a1"));
  const std::vector<plat::cad::DisplayRecord> drawn(plat::cad::DisplayLog().begin() + before,
                                                    plat::cad::DisplayLog().end());
  auto idOf = [](UInt32 filePos) {
    MSElement element;
    mdlElement_read(&element, mdlModelRef_getActive(), filePos);
    return mdlElement_getID(&element);
  };
  // Every table is first redrawn normally in entry order, then the tables of the matching link are
  // drawn highlighted.
  EXPECT_EQ(drawn, (std::vector<plat::cad::DisplayRecord>{{idOf(a), NORMALDRAW}, {idOf(b), NORMALDRAW},
                                                         {idOf(a), HILITE}}));
}

}  // namespace
