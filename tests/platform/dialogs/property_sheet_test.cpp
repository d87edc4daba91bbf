// Property sheets: pages made on first activation, leaving a page, the order
// of OK and Cancel, refusals, titles, tabs and the documented button layout.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/dialogs/property_sheet.h"
#include "platform/dialogs/scripted_driver.h"
#include "tests/support/machine_fixture.h"

namespace {

constexpr UINT kFirstTemplate = 301;
constexpr int kPageCount = 3;
constexpr int kHelpCommand = IDHELP;

using Log = std::vector<std::string>;

// Appends "<callback> <index>" to the shared log for each page callback; the two refuse flags make
// leaving and applying answer FALSE.
class LoggingPage : public CPropertyPage {
 public:
  LoggingPage(int index, Log& log) : CPropertyPage(kFirstTemplate + static_cast<UINT>(index)), index_(index), log_(log) {}
  bool refuseLeaving = false;
  bool refuseApply = false;

  // The comma operator logs first and then answers the base class's result.
  BOOL OnInitDialog() override { return Note("init"), CPropertyPage::OnInitDialog(); }
  BOOL OnSetActive() override { return Note("active"), TRUE; }
  BOOL OnKillActive() override { return Note("kill"), refuseLeaving ? FALSE : TRUE; }
  BOOL OnApply() override { return Note("apply"), refuseApply ? FALSE : TRUE; }
  void OnReset() override { Note("reset"); }

 private:
  void Note(const char* what) { log_.push_back(std::string(what) + " " + std::to_string(index_)); }
  int index_;
  Log& log_;
};

// Builds three pages on templates 301 to 303 and keeps them alive in pages for the sheet's
// lifetime, since AddPage is handed only raw pointers.
class LoggingSheet : public CPropertySheet {
 public:
  explicit LoggingSheet(Log& log) : CPropertySheet("Options"), log_(log) {
    for (int index = 0; index < kPageCount; ++index) {
      pages.push_back(std::make_unique<LoggingPage>(index, log));
      AddPage(pages.back().get());
    }
  }
  std::vector<std::unique_ptr<LoggingPage>> pages;
  // Reached only through the ON_COMMAND entry for IDHELP below, so help lands here and not on a
  // page.
  void OnHelp() { log_.push_back("sheet help"); }

 private:
  Log& log_;
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(LoggingSheet, CPropertySheet)
  ON_COMMAND(kHelpCommand, &LoggingSheet::OnHelp)
END_MESSAGE_MAP()

class PropertySheetTest : public gridora::testing::MachineTest {
 protected:
  void SetUp() override {
    MachineTest::SetUp();
    // A doubled ampersand is a literal one and a single one marks a mnemonic, which the tab texts
    // checked below drop. Widths grow 200, 220, 240 dialog units, so the last page is the largest.
    const char* captions[] = {"Border", "Object && Font", "&Other"};
    for (int index = 0; index < kPageCount; ++index)
      plat::RegisterDialogTemplate({plat::NumberedTemplateName(kFirstTemplate + static_cast<UINT>(index)),
                                    captions[index], false, 200 + 20 * index, 150});
    driver_ = std::make_shared<plat::ScriptedUserDriver>();
    plat::SetUserDriver(driver_);
  }
  Log log_;
  std::shared_ptr<plat::ScriptedUserDriver> driver_;
};

// Page 0 is made on opening; switching to page 2 leaves page 0 and makes page 2; OK leaves page 2
// and then applies only the made pages, 0 and 2, by index. Page 1 is never made and never logged.
TEST_F(PropertySheetTest, PagesAreMadeWhenFirstShownAndOkAppliesTheMadeOnesInOrder) {
  LoggingSheet sheet(log_);
  driver_->ExpectModal(plat::DialogExpectation(
      "Options", {plat::Page("other"), plat::Click(IDOK)}));
  EXPECT_EQ(sheet.DoModal(), IDOK);
  EXPECT_EQ(log_, (Log{"init 0", "active 0", "kill 0", "init 2", "active 2", "kill 2", "apply 0", "apply 2"}));
}

// Activating page 1 makes pages 0 and 1, and the log is cleared so only OK's calls remain. A
// refusal to leave stops OK at once; an apply refusal stops the later applies and activates the
// refusing page; the sheet stays open in every case.
TEST_F(PropertySheetTest, RefusalsKeepTheSheetOpen) {
  struct Case {
    const char* name;
    // -1 matches no index, so no page refuses.
    int refusingToLeave;  // -1: none
    int refusingApply;
    Log log;
    int activeAfterOk;
  };
  const Case cases[] = {
      {"the active page refuses to be left", 1, -1, {"kill 1"}, 1},
      {"an earlier page refuses to apply", -1, 0, {"kill 1", "apply 0"}, 0},
      {"the last page refuses to apply", -1, 1, {"kill 1", "apply 0", "apply 1"}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Log log;
    LoggingSheet sheet(log);
    ASSERT_TRUE(sheet.Create());
    ASSERT_TRUE(sheet.SetActivePage(1));
    for (int index = 0; index < kPageCount; ++index) {
      sheet.pages[static_cast<std::size_t>(index)]->refuseLeaving = index == c.refusingToLeave;
      sheet.pages[static_cast<std::size_t>(index)]->refuseApply = index == c.refusingApply;
    }
    log.clear();
    sheet.PressButton(PSBTN_OK);
    EXPECT_EQ(log, c.log);
    EXPECT_FALSE(sheet.Ended());
    EXPECT_EQ(sheet.GetActiveIndex(), c.activeAfterOk);
    EXPECT_TRUE(sheet.GetActivePage()->IsWindowVisible());
  }
}

// Help is logged by the sheet between the page moves; Escape cancels and resets the made pages 0
// and 1 in order, with no kill or apply first.
TEST_F(PropertySheetTest, CancelResetsTheMadePagesAndHelpGoesToTheSheetsMap) {
  LoggingSheet sheet(log_);
  driver_->ExpectModal(plat::DialogExpectation("Options", {plat::Page("1"), plat::Click(IDHELP), plat::Key(VK_ESCAPE)}));
  EXPECT_EQ(sheet.DoModal(), IDCANCEL);
  EXPECT_EQ(log_, (Log{"init 0", "active 0", "kill 0", "init 1", "active 1", "sheet help", "reset 0", "reset 1"}));
}

// -1, 3 and 99 are all refused without making page 1; a page refusing to be left also blocks an
// otherwise valid switch.
TEST_F(PropertySheetTest, SetActivePageOutOfRangeChangesNothing) {
  LoggingSheet sheet(log_);
  ASSERT_TRUE(sheet.Create());
  for (int index : {-1, kPageCount, 99}) EXPECT_FALSE(sheet.SetActivePage(index)) << index;
  EXPECT_EQ(sheet.GetActiveIndex(), 0);
  EXPECT_FALSE(sheet.GetPage(1)->GetSafeHwnd());
  sheet.pages[0]->refuseLeaving = true;
  EXPECT_FALSE(sheet.SetActivePage(2));
  EXPECT_EQ(sheet.GetActiveIndex(), 0);
}

TEST_F(PropertySheetTest, TitleTabsAndTheDocumentedLayout) {
  LoggingSheet sheet(log_);
  sheet.SetTitle("Options - a.opt");
  ASSERT_TRUE(sheet.Create());
  std::string caption;
  sheet.GetWindowText(caption);
  EXPECT_EQ(caption, "Options - a.opt");
  EXPECT_EQ(sheet.GetPage(0)->TabText(), "Border");
  EXPECT_EQ(sheet.GetPage(1)->TabText(), "Object & Font");
  EXPECT_EQ(sheet.GetPage(2)->TabText(), "Other");
  // The largest page: 240 x 150 dialog units = 360 x 244 pixels.
  RECT client{};
  sheet.GetClientRect(&client);
  // Totals: 374 wide and 309 high, from the 7-pixel margins around a 21-pixel tab strip, the page
  // and a 23-pixel button row.
  EXPECT_EQ(client, (RECT{0, 0, 7 + 360 + 7, 7 + 21 + 244 + 7 + 23 + 7}));
  // Buttons are 75 by 23 and 6 apart; the last ends 7 pixels from the right edge (367 = 374 - 7),
  // and all end 7 above the bottom (279 + 23 = 309 - 7).
  const struct {
    int id;
    RECT rect;
  } buttons[] = {
      {IDOK, {130, 279, 205, 302}},
      {IDCANCEL, {211, 279, 286, 302}},
      {IDHELP, {292, 279, 367, 302}},
  };
  for (const auto& button : buttons) {
    RECT rect{};
    sheet.GetDlgItem(button.id)->GetWindowRect(&rect);
    sheet.ScreenToClient(&rect);
    EXPECT_EQ(rect, button.rect) << button.id;
  }
  RECT page{};
  sheet.GetActivePage()->GetWindowRect(&page);
  sheet.ScreenToClient(&page);
  // The page sits below the margin and tab strip, 7 + 21 = 28, and takes the largest page's 360 x
  // 244.
  EXPECT_EQ(page, (RECT{7, 28, 367, 272}));
}

}  // namespace
