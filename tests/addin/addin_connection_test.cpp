// The add-in's life cycle in a running Excel and the save prompt before the
// ribbon's imports.
#include <gtest/gtest.h>

#include "tests/addin/addin_excel_fixture.h"
#include "tests/support/xlsx_fixture.h"

namespace {

using gridora::testing::AddinExcelTest;
using gridora::testing::End;

// The test connects once per Excel version, releasing the previous Excel first. It checks the
// major number read from the version string (e.g. "16.0" gives 16), the object published to the
// COM add-in, and a hidden sender window. No box may appear across all three versions.
TEST_F(AddinExcelTest, ConnectionPublishesTheObjectAndReadsTheMajorVersion) {
  for (const auto& [version, major] : {std::pair{"11.0", 11}, std::pair{"12.0", 12}, std::pair{"16.0", 16}}) {
    SCOPED_TRACE(version);
    app_.ReleaseDispatch();
    StartExcel(version);
    ASSERT_EQ(Connect(), S_OK);
    EXPECT_EQ(addin_->ExcelMajorVersion(), major);
    EXPECT_EQ(comAddIn_->published, static_cast<IDispatch*>(addin_));
    ASSERT_NE(addin_->SenderWindow(), nullptr);
    EXPECT_FALSE(IsWindowVisible(addin_->SenderWindow()->GetSafeHwnd()));
    EXPECT_EQ(addin_->OnDisconnection(), S_OK);
  }
  EXPECT_TRUE(TakeBoxes().empty());
}

TEST_F(AddinExcelTest, FailingPublicationShowsTheErrorAndTheStep) {
  StartExcel();
  // The objects are built by hand rather than through Connect, so refusePut is set before
  // OnConnection runs.
  addin_ = new CXZQAddin;
  comAddIn_ = new gridora::testing::FakeComAddIn;
  comAddIn_->refusePut = true;
  // A refused publication answers S_FALSE, shows one box naming the step reached, and leaves no
  // sender window.
  EXPECT_EQ(addin_->OnConnection(app_.m_lpDispatch, comAddIn_), S_FALSE);
  const auto boxes = TakeBoxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0], "Failed to add the toolbar: Object put refused: " + std::to_string(addin_->StepNumber()));
  EXPECT_EQ(addin_->SenderWindow(), nullptr);
}

TEST_F(AddinExcelTest, DisconnectionTellsTheCadLibraryOncePerConnection) {
  StartExcel();
  StartReceiver();
  ASSERT_EQ(Connect(), S_OK);
  EXPECT_EQ(addin_->OnDisconnection(), S_OK);
  // The first disconnection destroyed the window, so the second sends nothing.
  EXPECT_EQ(addin_->OnDisconnection(), S_OK);  // no window left: nothing sent
  EXPECT_EQ(receiver_->Messages(), std::vector{End(kTableEndDisconnecting)});
  // A second connection makes a window of its own.
  ASSERT_EQ(addin_->OnConnection(app_.m_lpDispatch, comAddIn_), S_OK);
  EXPECT_EQ(addin_->OnDisconnection(), S_OK);
  EXPECT_EQ(receiver_->Messages(), (std::vector{End(kTableEndDisconnecting), End(kTableEndDisconnecting)}));
}

// A one-sheet workbook with 12 in A1, as bytes for OpenBook.
std::vector<std::uint8_t> OneCellBook() {
  gridora::testing::XlsxFixture book;
  lxw_worksheet* sheet = book.AddSheet("Sheet1");
  worksheet_write_number(sheet, 0, 0, 12, nullptr);
  return book.Build();
}

constexpr char kSaveQuestion[] =
    "Do you want to save the changes you made to '%s'? If you don't save this workbook, the edit table and "
    "update table functions will not work later.";

std::string Question(const std::string& name) {
  char text[512];
  std::snprintf(text, sizeof text, kSaveQuestion, name.c_str());
  return text;
}

// Finish asks about a book that was never saved or has a temporary name;
// Yes shows the save dialog, and the import runs whatever the answer.
TEST_F(AddinExcelTest, FinishAsksToSaveUnsavedAndTemporaryBooks) {
  StartExcel();
  StartReceiver();
  ASSERT_EQ(Connect(), S_OK);
  struct Case {
    const char* file;  // null: a new book
    int answer;
    const char* asked;  // null: no question
    bool saveDialog;
  };
  // Each new book takes Excel's next default name, so the second case is asked about Book2; a
  // saved .xlsx is not asked about.
  const Case cases[] = {
      {nullptr, IDYES, "Book1", true},
      {nullptr, IDNO, "Book2", false},
      {"Costs.TMP", IDYES, "Costs.TMP", true},
      {"Costs.xlsx", IDYES, nullptr, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file ? c.file : "new book");
    if (c.file) OpenBook(c.file, OneCellBook());
    else NewBook();
    // One scripted answer per case, cleared afterwards so a leftover cannot answer the next case's
    // box.
    user_->answers = {c.answer};
    user_->fileDialogs.clear();
    receiver_->Clear();
    EXPECT_EQ(addin_->OnRibbonFinish(nullptr), S_OK);
    EXPECT_EQ(TakeBoxes(), c.asked ? std::vector{Question(c.asked)} : std::vector<std::string>{});
    // ScriptedUser cancels Save As, yet the finish message must still arrive last.
    EXPECT_EQ(user_->fileDialogs, c.saveDialog ? std::vector<std::string>{"Save As"} : std::vector<std::string>{});
    ASSERT_FALSE(receiver_->Messages().empty());
    EXPECT_EQ(receiver_->Messages().back(), End(kTableEndFinished));
    user_->answers.clear();
  }
}

// The CAD library's direct call: no prompt, and a failed import answers E_FAIL.
TEST_F(AddinExcelTest, ImportWorksheetNeverPromptsAndReportsFailure) {
  StartExcel();
  StartReceiver();
  ASSERT_EQ(Connect(), S_OK);
  NewBook();
  // A new, unsaved book still imports with no question.
  EXPECT_EQ(addin_->ImportWorksheet(0), S_OK);
  EXPECT_TRUE(TakeBoxes().empty());
  EXPECT_EQ(receiver_->Messages().back(), End(kTableEndFinished));
  // Making the used range fail must turn the import into E_FAIL.
  plat::SetExcelMemberFailure("Worksheet.UsedRange", E_FAIL);
  EXPECT_EQ(addin_->ImportWorksheet(0), E_FAIL);
}

}  // namespace
