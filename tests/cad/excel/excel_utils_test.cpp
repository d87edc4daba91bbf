// The Excel connection of the Excel utilities: attach or start, open a
// workbook once, show a sheet and range, document properties, reports.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "cad/excel/excel_utils.h"
#include "cad/excel/excel_wrappers.h"
#include "platform/com/variant.h"
#include "platform/win/format_message.h"
#include "platform/win/msgbox.h"
#include "platform/win/windows.h"
#include "tests/support/excel_book_files.h"
#include "tests/support/session_fixture.h"
#include "tests/support/xlsx_fixture.h"

namespace {

using gridora::testing::OpenBookCount;
using gridora::testing::SaveNewBook;
using gridora::testing::SessionTest;
namespace id = excel_dispid;

// The whole box text is compared, so any change to this wording fails the refused-open test below.
constexpr char kSameName[] =
    "A document with the name 'Book1.xlsx' is already open. You cannot open two documents with the same name, "
    "even if the documents are in different folders.\nTo open the second document, either close the document "
    "that's currently open, or rename one of the documents.";

// Each test gets the folders one and two on the fixture's drive C, so books with the same file
// name can be saved in different folders.
class ExcelUtilsTest : public SessionTest {
 protected:
  void SetUp() override {
    SessionTest::SetUp();
    // create_directories does nothing when a folder already exists, so SetUp does not fail if the
    // folders are still there.
    for (const char* folder : {"one", "two"}) std::filesystem::create_directories(DriveC() / folder);
  }
  // An Excel of the test's own (started by automation, hidden).
  COleDispatchDriver OwnExcel() {
    COleDispatchDriver excel;
    // EXPECT rather than ASSERT, because a fatal gtest assertion cannot be used in a function that
    // returns a value; a failed start returns an empty driver, and later calls on it fail.
    EXPECT_TRUE(excel.CreateDispatch(kExcelApplicationProgId));
    return excel;
  }
  static std::string Text(COleDispatchDriver& object, DISPID member) { return xl::GetText(object, member); }
  static std::string ActiveBookPath(COleDispatchDriver& excel) {
    // The active workbook is asked of the application each time, so the result is what Excel shows
    // now, not what ExcelUtils::Book holds.
    COleDispatchDriver book = xl::GetObject(excel, id::kActiveWorkbook);
    return Text(book, id::kFullName);
  }
  static std::string SelectionAddress(COleDispatchDriver& excel) {
    COleDispatchDriver selection = xl::GetObject(excel, id::kSelection);
    return Text(selection, id::kAddress);
  }
  static std::vector<std::string> BoxTexts() {
    std::vector<std::string> texts;
    // Only the texts of all message boxes recorded so far are kept, in order, so a test can
    // compare them with a whole expected list.
    for (const auto& box : plat::MessageBoxes()) texts.push_back(box.text);
    return texts;
  }
};

TEST_F(ExcelUtilsTest, AttachWithoutExcelFailsQuietly) {
  // With no Excel running, attaching returns 0, leaves App unbound and shows no box.
  EXPECT_EQ(ExcelUtils::AttachExcel(true, nullptr, 0, 0), 0);
  EXPECT_EQ(ExcelUtils::App.m_lpDispatch, nullptr);
  EXPECT_TRUE(plat::MessageBoxes().empty());
}

TEST_F(ExcelUtilsTest, AttachShowsTheRunningExcelAndBindsItsActiveBook) {
  COleDispatchDriver excel = OwnExcel();
  SaveNewBook(excel, "C:\\one\\Book1.xlsx", true);

  // The test's hidden Excel with one saved book is the running instance; attaching makes it
  // visible, reads its version and binds Book and Sheet to its active book and first sheet.
  ASSERT_EQ(ExcelUtils::AttachExcel(true, nullptr, 0, 0), 1);
  EXPECT_TRUE(xl::GetBool(excel, id::kVisible));
  EXPECT_EQ(ExcelUtils::Version, 12);
  EXPECT_EQ(Text(ExcelUtils::Book, id::kFullName), "C:\\one\\Book1.xlsx");
  EXPECT_EQ(Text(ExcelUtils::Sheet, id::kName), "Sheet1");

  // Releasing clears Version and Book, but the Excel process must keep running.
  ExcelUtils::ReleaseExcel();
  EXPECT_EQ(ExcelUtils::Version, 0);
  EXPECT_EQ(ExcelUtils::Book.m_lpDispatch, nullptr);
  EXPECT_EQ(plat::RunningExcelProcesses().size(), 1u);  // released, not closed
}

TEST_F(ExcelUtilsTest, AttachWithAPathOpensThatBook) {
  COleDispatchDriver excel = OwnExcel();
  SaveNewBook(excel, "C:\\one\\Book1.xlsx", false);

  // The saved book is already open, so opening it by path must not add a second copy; with 1 as
  // the last argument the bound book is expected to be read-only.
  ASSERT_EQ(ExcelUtils::AttachExcel(false, "C:\\one\\Book1.xlsx", 0, 1), 1);
  EXPECT_EQ(OpenBookCount(excel), 1);
  EXPECT_TRUE(xl::GetBool(ExcelUtils::Book, id::kReadOnly));
  EXPECT_EQ(ExcelUtils::AttachExcel(false, "C:\\one\\Missing.xlsx", 0, 0), 1);  // whatever the open gave
}

TEST_F(ExcelUtilsTest, GetExcelVersionQuitsOnlyAnExcelItStarted) {
  // With no Excel running, the version is read from a started Excel, which is quit again and App
  // is left unbound.
  plat::SetExcelVersion("16.0");
  EXPECT_EQ(ExcelUtils::GetExcelVersion(), "16.0");
  EXPECT_TRUE(plat::RunningExcelProcesses().empty());
  EXPECT_EQ(ExcelUtils::App.m_lpDispatch, nullptr);

  // When another Excel is already running, the version comes from it, its process stays and App
  // stays bound.
  COleDispatchDriver user(plat::LaunchExcel());
  EXPECT_EQ(ExcelUtils::GetExcelVersion(), "16.0");
  EXPECT_EQ(plat::RunningExcelProcesses().size(), 1u);
  EXPECT_NE(ExcelUtils::App.m_lpDispatch, nullptr);
}

TEST_F(ExcelUtilsTest, AVisibleStartShowsExcelInFront) {
  ASSERT_EQ(ExcelUtils::StartExcel(true), 1);
  EXPECT_TRUE(xl::GetBool(ExcelUtils::App, id::kVisible));
  EXPECT_EQ(ExcelUtils::Version, 12);
  // The window handle is compared as an integer, so the Hwnd read through automation must equal
  // the foreground window.
  EXPECT_EQ(reinterpret_cast<std::intptr_t>(GetForegroundWindow()), xl::GetLong(ExcelUtils::App, id::kHwnd));
}

TEST_F(ExcelUtilsTest, AnOpenBookIsTakenByFullNameAndASameNamedOneIsRefused) {
  ASSERT_EQ(ExcelUtils::StartExcel(false), 1);
  SaveNewBook(ExcelUtils::App, "C:\\one\\Book1.xlsx", false);
  SaveNewBook(ExcelUtils::App, "C:\\two\\book1.xlsx", true);
  SaveNewBook(ExcelUtils::App, "C:\\two\\Other.xlsx", true);  // now the active one

  // The full name is matched without regard to case, so this path finds the open book in folder
  // two; it is bound but not activated, and no copy is opened.
  EXPECT_EQ(ExcelUtils::OpenWorkbook("c:\\TWO\\BOOK1.XLSX", 0, 0), 1);
  EXPECT_EQ(Text(ExcelUtils::Book, id::kFullName), "C:\\two\\book1.xlsx");
  EXPECT_EQ(OpenBookCount(ExcelUtils::App), 2);
  EXPECT_EQ(ActiveBookPath(ExcelUtils::App), "C:\\two\\Other.xlsx");  // found, not activated

  // Book1.xlsx in folder one is not open, but it has the same file name as the open book in folder
  // two; Excel refuses it, so OpenWorkbook returns 0, shows kSameName and opens nothing.
  EXPECT_EQ(ExcelUtils::OpenWorkbook("C:\\one\\Book1.xlsx", 0, 0), 0);
  EXPECT_EQ(BoxTexts(), std::vector<std::string>{kSameName});
  EXPECT_EQ(OpenBookCount(ExcelUtils::App), 2);
  // An empty path fails with 0.
  EXPECT_EQ(ExcelUtils::OpenWorkbook("", 0, 0), 0);
}

// ShowWorkbookRange on C:\one\Left.xlsx while C:\one\Right.xlsx, with the
// same sheet names, is the active book.
struct ShowCase {
  // The instantiation's lambda turns this into the test name suffix, so it must be unique and a
  // valid gtest name.
  const char* name;
  const char* path;
  const char* sheet;
  const char* range;
  // The expected return of ShowWorkbookRange.
  int result;
  const char* activeBook;  // afterwards
  const char* activeSheet;
  // The expected selection address on the active sheet afterwards.
  const char* selection;
};

class ShowWorkbookRangeTest : public ExcelUtilsTest, public ::testing::WithParamInterface<ShowCase> {};

TEST_P(ShowWorkbookRangeTest, ShowsTheSheetAndRangeOfThatBook) {
  const ShowCase& c = GetParam();
  ASSERT_EQ(ExcelUtils::StartExcel(false), 1);
  SaveNewBook(ExcelUtils::App, "C:\\one\\Left.xlsx", true);
  SaveNewBook(ExcelUtils::App, "C:\\one\\Right.xlsx", true);

  EXPECT_EQ(ExcelUtils::ShowWorkbookRange(c.path, c.sheet, c.range, 0, 0), c.result);
  EXPECT_EQ(ActiveBookPath(ExcelUtils::App), c.activeBook);
  COleDispatchDriver sheet = xl::GetObject(ExcelUtils::App, id::kActiveSheet);
  EXPECT_EQ(Text(sheet, id::kName), c.activeSheet);
  EXPECT_EQ(SelectionAddress(ExcelUtils::App), c.selection);
}

// no_path returns 0 and changes nothing. no_sheet returns 1 but activates nothing. missing_sheet
// activates Left, yet returns 0 and stays on Sheet1. no_range finds Sheet2 from "sheet2"
// regardless of case. range also selects the given cells.
INSTANTIATE_TEST_SUITE_P(
    Cases, ShowWorkbookRangeTest,
    ::testing::Values(
        ShowCase{"no_path", "", "Sheet2", "$B$2", 0, "C:\\one\\Right.xlsx", "Sheet1", "$A$1"},
        ShowCase{"no_sheet", "C:\\one\\Left.xlsx", "", "$B$2", 1, "C:\\one\\Right.xlsx", "Sheet1", "$A$1"},
        ShowCase{"missing_sheet", "C:\\one\\Left.xlsx", "Sheet9", "$B$2", 0, "C:\\one\\Left.xlsx", "Sheet1", "$A$1"},
        ShowCase{"no_range", "C:\\one\\Left.xlsx", "sheet2", "", 1, "C:\\one\\Left.xlsx", "Sheet2", "$A$1"},
        ShowCase{"range", "C:\\one\\Left.xlsx", "Sheet2", "$B$2:$C$4", 1, "C:\\one\\Left.xlsx", "Sheet2",
                 "$B$2:$C$4"}),
    [](const auto& param) { return std::string(param.param.name); });

// Saved.xlsx is written outside Excel and then opened, so it has a Last Save Time; Fresh.xlsx is
// expected to give none.
TEST_F(ExcelUtilsTest, LastSaveTimeIsReadAndAnUnsetPropertyLeavesTheValue) {
  gridora::testing::XlsxFixture saved;
  saved.AddSheet("Sheet1");
  saved.SaveTo((DriveC() / "one" / "Saved.xlsx").string());
  ASSERT_EQ(ExcelUtils::StartExcel(false), 1);
  ASSERT_EQ(ExcelUtils::OpenWorkbook("C:\\one\\Saved.xlsx", 0, 0), 1);
  COleDispatchDriver fresh = SaveNewBook(ExcelUtils::App, "C:\\one\\Fresh.xlsx", true);
  // value starts as the integer 7, so the test can see whether a failed read left it alone.
  VARIANT value = plat::MakeVariantI4(7);

  for (const char* name : {"No Such Property", "Last Print Date"})
    EXPECT_EQ(ExcelUtils::GetBuiltinDocumentProperty(ExcelUtils::Book, name, value), 0) << name;
  // A failed read returns 0 and leaves value as the integer 7; it shows no box either.
  EXPECT_EQ(ExcelUtils::GetBuiltinDocumentProperty(fresh, "Last Save Time", value), 0);
  EXPECT_EQ(value.vt, VT_I4);
  EXPECT_EQ(ExcelUtils::GetBuiltinDocumentProperty(ExcelUtils::Book, "Last Save Time", value), 1);
  EXPECT_EQ(value.vt, VT_DATE);
  EXPECT_TRUE(plat::MessageBoxes().empty());
}

TEST_F(ExcelUtilsTest, BindingTheActiveBookNeedsExcelAndAddsABookWhenThereIsNone) {
  // Without Excel, binding shows exactly this one box.
  ExcelUtils::BindActiveWorkbook();
  EXPECT_EQ(BoxTexts(), std::vector<std::string>{"Failed to get an instance of Excel!"});

  ASSERT_EQ(ExcelUtils::StartExcel(false), 1);
  // With no book open, binding adds one book and binds its first sheet.
  ExcelUtils::BindActiveWorkbook();
  EXPECT_EQ(OpenBookCount(ExcelUtils::App), 1);
  EXPECT_EQ(Text(ExcelUtils::Sheet, id::kName), "Sheet1");
  // AddWorkbook adds a book and rebinds Book to the one Excel now reports as active.
  ExcelUtils::AddWorkbook();
  EXPECT_EQ(OpenBookCount(ExcelUtils::App), 2);
  EXPECT_EQ(Text(ExcelUtils::Book, id::kFullName), ActiveBookPath(ExcelUtils::App));
}

TEST_F(ExcelUtilsTest, AClassLibraryErrorIsShownWithTheSystemTextOrItsCode) {
  // A code with a system text is shown as that text plus CRLF, with the information icon.
  ExcelUtils::ReportOleException(E_OUTOFMEMORY);
  // For this code the expected box is the fallback form: source file and line, then the SCODE in
  // lowercase hex.
  ExcelUtils::ReportOleException(static_cast<SCODE>(0x8765ABCD));
  const auto& boxes = plat::MessageBoxes();
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[0].text, plat::SystemMessage(static_cast<DWORD>(E_OUTOFMEMORY)) + "\r\n");
  EXPECT_EQ(boxes[0].type & MB_ICONMASK, MB_ICONINFORMATION);
  EXPECT_TRUE(boxes[1].text.starts_with("\nexcel_utils.cpp(")) << boxes[1].text;
  EXPECT_TRUE(boxes[1].text.ends_with("): OLE Execption caught: SCODE = 8765abcd")) << boxes[1].text;
}

TEST_F(ExcelUtilsTest, OperationsWithoutExcelReportAndFail) {
  // Without Excel, each call fails with 0 and shows its own box, two in all.
  EXPECT_EQ(ExcelUtils::OpenWorkbook("C:\\one\\Book1.xlsx", 0, 0), 0);
  EXPECT_EQ(ExcelUtils::ActivateWorksheet("Sheet1"), 0);
  EXPECT_EQ(plat::MessageBoxes().size(), 2u);
}

}  // namespace
