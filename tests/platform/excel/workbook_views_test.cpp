// Workbooks, Workbook, sheets and the Application members that lead to them.
#include <gtest/gtest.h>

#include <optional>

#include "platform/dialogs/user_driver.h"
#include "platform/excel/excel_errors.h"
#include "platform/win/msgbox.h"
#include "tests/platform/excel/workbook_views_fixture.h"

namespace {

using gridora::testing::TextArg;
namespace id = excel_dispid;

class WorkbooksTest : public gridora::testing::WorkbookViewsTest {};

TEST_F(WorkbooksTest, OpenGivesTheBookAndTheApplicationFollowsIt) {
  // Starts non-null so the check proves the getter wrote null, not that it left the variable
  // alone.
  IDispatch* none = reinterpret_cast<IDispatch*>(1);
  app_.GetProperty(id::kActiveWorkbook, VT_DISPATCH, &none);
  EXPECT_EQ(none, nullptr);
  COleDispatchDriver book = Open("C:\\sample.xlsx");
  EXPECT_EQ(Text(book, id::kName), "sample.xlsx");
  // The path has no trailing separator.
  EXPECT_EQ(Text(book, id::kPath), "C:");
  EXPECT_EQ(Text(book, id::kFullName), "C:\\sample.xlsx");
  EXPECT_TRUE(Bool(book, id::kSaved));
  book.SetProperty(id::kSaved, plat::MakeVariantBool(false));  // as a caller marks it changed
  EXPECT_FALSE(Bool(book, id::kSaved));
  book.SetProperty(id::kSaved, plat::MakeVariantBool(true));
  EXPECT_TRUE(Bool(book, id::kSaved));
  EXPECT_FALSE(Bool(book, id::kReadOnly));
  COleDispatchDriver books = Books();
  EXPECT_EQ(Long(books, id::kCount), 1);
  // Open matches an open book's FullName whatever the case and gives back that book, so the count
  // stays at 1.
  COleDispatchDriver again = Open("C:\\SAMPLE.xlsx");  // an open FullName gives that book
  EXPECT_EQ(Long(books, id::kCount), 1);
  // Item by name also ignores case.
  COleDispatchDriver byName = Item(books, TextArg("Sample.XLSX"));
  EXPECT_EQ(Text(byName, id::kFullName), "C:\\sample.xlsx");
  COleDispatchDriver active = Child(app_, id::kActiveWorkbook);
  EXPECT_EQ(Text(active, id::kName), "sample.xlsx");
  COleDispatchDriver sheet = Child(app_, id::kActiveSheet);
  EXPECT_EQ(Text(sheet, id::kName), gridora::testing::kSampleSheet);
  // Index 2 is past the single open book.
  EXPECT_EQ(Failure([&] { Item(books, plat::MakeVariantI4(2)); }).first, DISP_E_BADINDEX);
}

TEST_F(WorkbooksTest, OpenRefusesASecondBookOfTheSameNameAndBadFiles) {
  // The same file name in another folder, so only the name clashes.
  std::filesystem::create_directory(DriveC() / "other");
  WriteFile("other/sample.xlsx", gridora::testing::SampleWorkbook());
  // Both files hold a few header bytes only, so neither can be read as a workbook.
  WriteFile("damaged.xlsx", {'P', 'K', 3, 4, 0, 0});
  WriteFile("old.xls", {0xD0, 0xCF, 0x11, 0xE0});
  Open("C:\\sample.xlsx");
  const auto same = Failure([&] { Open("C:\\other\\sample.xlsx"); });
  EXPECT_EQ(same.first, XL_E_METHOD_FAILED);
  // rfind from position 0 returns 0 only when the description starts with this text.
  EXPECT_EQ(same.second.rfind("A document with the name 'sample.xlsx' is already open. You cannot open two "
                              "documents with the same name, even if the documents are in different folders.",
                              0),
            0u)
      << same.second;
  // Bad content, a URL and a missing file each fail the same way, and none of them adds a book.
  for (const char* path : {"C:\\damaged.xlsx", "C:\\old.xls", "http://example.com/a.xlsx", "C:\\missing.xlsx"})
    EXPECT_EQ(Failure([&] { Open(path); }).first, XL_E_METHOD_FAILED) << path;
  COleDispatchDriver books = Books();
  EXPECT_EQ(Long(books, id::kCount), 1);
}

TEST_F(WorkbooksTest, AddMakesNumberedBooksThatSaveAsNames) {
  COleDispatchDriver books = Books();
  IDispatch* made = nullptr;
  books.InvokeHelper(id::kAdd, DISPATCH_METHOD, VT_DISPATCH, &made);
  COleDispatchDriver first(made);
  books.InvokeHelper(id::kAdd, DISPATCH_METHOD, VT_DISPATCH, &made);
  COleDispatchDriver second(made);
  EXPECT_EQ(Text(first, id::kName), "Book1");
  EXPECT_EQ(Text(second, id::kFullName), "Book2");
  // A book that was never saved has an empty Path, and its FullName is just its name.
  EXPECT_EQ(Text(second, id::kPath), "");
  COleDispatchDriver sheets = Child(second, id::kSheets);
  EXPECT_EQ(Long(sheets, id::kCount), 3);
  // Save fails on a book that has no file yet; SaveAs gives it one and renames it.
  EXPECT_EQ(Failure([&] { second.InvokeHelper(id::kSave, DISPATCH_METHOD, VT_EMPTY, nullptr); }).first,
            XL_E_METHOD_FAILED);
  second.InvokeHelper(id::kSaveAs, DISPATCH_METHOD, VT_EMPTY, nullptr, {TextArg("C:\\made.xlsx")});
  EXPECT_EQ(Text(second, id::kName), "made.xlsx");
  EXPECT_TRUE(std::filesystem::exists(DriveC() / "made.xlsx"));
  second.InvokeHelper(id::kClose, DISPATCH_METHOD, VT_EMPTY, nullptr);
  // Closing the second book leaves the first one.
  EXPECT_EQ(Long(books, id::kCount), 1);
  // Using the object of a closed book fails.
  EXPECT_EQ(Failure([&] { Text(second, id::kName); }).first, static_cast<SCODE>(0x800A01A8u));
}

TEST_F(WorkbooksTest, SheetsCountAllKindsAndWorksheetsOnlyWorksheets) {
  COleDispatchDriver book = Open("C:\\sample.xlsx");
  COleDispatchDriver sheets = Child(book, id::kSheets);
  COleDispatchDriver worksheets = Child(book, id::kWorksheets);
  // Sheets counts the chart sheet too; Worksheets leaves it out.
  EXPECT_EQ(Long(sheets, id::kCount), 4);
  EXPECT_EQ(Long(worksheets, id::kCount), 3);
  struct Case {
    const char* name;
    LONG visible;
    bool worksheet;
  };
  // Visible is -1 for a visible sheet, 0 for "Hidden" and 2 for the very hidden "Secret".
  for (const Case& c : {Case{gridora::testing::kSampleSheet, -1, true}, Case{"Hidden", 0, true},
                        Case{"Secret", 2, true}, Case{"Chart", -1, false}}) {
    COleDispatchDriver sheet = Item(sheets, TextArg(c.name));
    EXPECT_EQ(Text(sheet, id::kName), c.name);
    EXPECT_EQ(Long(sheet, id::kVisible), c.visible) << c.name;
    void* worksheet = nullptr;
    // Only worksheets answer the worksheet interface; the chart sheet does not.
    EXPECT_EQ(sheet.m_lpDispatch->QueryInterface(IID__Worksheet, &worksheet) == S_OK, c.worksheet) << c.name;
    if (worksheet) static_cast<IUnknown*>(worksheet)->Release();
    const auto activate = Failure([&] { sheet.InvokeHelper(id::kActivate, DISPATCH_METHOD, VT_EMPTY, nullptr); });
    // Activate succeeds only on visible sheets.
    EXPECT_EQ(activate.first, c.visible == -1 ? S_OK : XL_E_METHOD_FAILED) << c.name;
  }
  COleDispatchDriver active = Child(app_, id::kActiveSheet);
  // The chart sheet is active because its Activate, the last in the loop, succeeded.
  EXPECT_EQ(Text(active, id::kName), "Chart");
  EXPECT_EQ(Failure([&] { Item(sheets, TextArg("Nope")); }).first, DISP_E_BADINDEX);
}

TEST_F(WorkbooksTest, DocumentPropertiesAndColors) {
  COleDispatchDriver book = Open("C:\\sample.xlsx");
  const auto property = [&](const char* name) {
    IDispatch* found = nullptr;
    book.InvokeHelper(id::kBuiltinDocumentProperties, DISPATCH_PROPERTYGET, VT_DISPATCH, &found, {TextArg(name)});
    return COleDispatchDriver(found);
  };
  COleDispatchDriver title = property("Title");
  EXPECT_EQ(Text(title, id::document_property::kValue), "Übersicht");
  // The lowercase name still finds the property, so names are matched without regard to case.
  COleDispatchDriver author = property("author");
  EXPECT_EQ(Text(author, id::document_property::kValue), "Gridora");
  COleDispatchDriver printed = property("Last Print Date");
  // The property is found, but reading its Value fails.
  EXPECT_EQ(Failure([&] { Text(printed, id::document_property::kValue); }).first, XL_E_METHOD_FAILED);
  // An unknown name fails at the lookup itself, not when the value is read.
  EXPECT_EQ(Failure([&] { property("No such property"); }).first, DISP_E_BADINDEX);
  LONG color = 0;
  book.InvokeHelper(id::kColors, DISPATCH_PROPERTYGET, VT_I4, &color, {plat::MakeVariantI4(3)});
  // The colour comes from the book's palette, chosen by index.
  EXPECT_EQ(color, 0x0000FF);  // palette 3 is red, as 0x00BBGGRR
}

// Counts each box it is asked about and gives the same scripted answer every time, No unless a
// test changes it.
class ScriptedAnswers : public plat::UserDriver {
 public:
  int boxes = 0;
  int answer = IDNO;
  int AnswerMessageBox(const plat::MessageBoxRecord&) override {
    ++boxes;
    return answer;
  }
};

// A put value makes the book unsaved; Save keeps it across reopening;
// a read-only book refuses to save; Quit asks only with DisplayAlerts.
TEST_F(WorkbooksTest, PutValueSurvivesSaveAndQuitAsksAboutChangedBooks) {
  {
    // Inside a block so these objects are released before the book is opened again below.
    COleDispatchDriver sheet = SampleSheet();
    COleDispatchDriver cell = RangeOf(sheet, "F7");
    cell.SetProperty(id::kValue, plat::MakeVariantR8(12.25));
    COleDispatchDriver book = Child(app_, id::kActiveWorkbook);
    // Putting a value marks the book as unsaved.
    EXPECT_FALSE(Bool(book, id::kSaved));
    book.InvokeHelper(id::kSave, DISPATCH_METHOD, VT_EMPTY, nullptr);
    EXPECT_TRUE(Bool(book, id::kSaved));
    book.InvokeHelper(id::kClose, DISPATCH_METHOD, VT_EMPTY, nullptr);
  }
  COleDispatchDriver sheet = SampleSheet();
  COleDispatchDriver cell = RangeOf(sheet, "F7");
  // Reopened from disk, so the value shows that Save wrote the file.
  EXPECT_EQ(Double(cell, id::kValue), 12.25);
  COleDispatchDriver book = Child(app_, id::kActiveWorkbook);
  book.InvokeHelper(id::kClose, DISPATCH_METHOD, VT_EMPTY, nullptr);

  COleDispatchDriver readOnly = Open("C:\\sample.xlsx", true);
  EXPECT_TRUE(Bool(readOnly, id::kReadOnly));
  EXPECT_EQ(Failure([&] { readOnly.InvokeHelper(id::kSave, DISPATCH_METHOD, VT_EMPTY, nullptr); }).first,
            XL_E_METHOD_FAILED);

  // Installed before Quit so Quit's question gets an answer instead of waiting on a user.
  auto user = std::make_shared<ScriptedAnswers>();
  plat::SetUserDriver(user);
  COleDispatchDriver ws = Child(app_, id::kActiveSheet);
  COleDispatchDriver a1 = RangeOf(ws, "A1");
  // Changing the read-only book gives Quit one changed book to ask about.
  a1.SetProperty(id::kValue, TextArg("changed"));
  app_.InvokeHelper(id::kQuit, DISPATCH_METHOD, VT_EMPTY, nullptr);
  EXPECT_EQ(user->boxes, 1);  // the read-only book, changed; answered No
  // Quit ends the process even though the answer was No.
  EXPECT_TRUE(plat::RunningExcelProcesses().empty());
}

// Close without SaveChanges asks about a changed book when alerts are on, as
// Quit does: Yes saves and closes, No closes, Cancel keeps the book open.
// SaveChanges given, alerts off or nothing changed: no question.
TEST_F(WorkbooksTest, CloseAsksAboutAChangedBookWithDisplayAlerts) {
  struct Case {
    bool changed;
    bool alerts;
    std::optional<bool> saveChanges;
    int answer;
    bool asked;
    bool closed;
    bool savedToFile;
  };
  // Only a changed book with alerts on and no SaveChanges is asked; an explicit SaveChanges
  // decides without asking.
  const Case cases[] = {
      {true, true, std::nullopt, IDYES, true, true, true},
      {true, true, std::nullopt, IDNO, true, true, false},
      {true, true, std::nullopt, IDCANCEL, true, false, false},
      {true, false, std::nullopt, IDYES, false, true, false},
      {true, true, false, IDYES, false, true, false},
      {true, true, true, IDNO, false, true, true},
      {false, true, std::nullopt, IDYES, false, true, false},
  };
  auto user = std::make_shared<ScriptedAnswers>();
  plat::SetUserDriver(user);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "changed " << c.changed << " alerts " << c.alerts << " answer " << c.answer);
    // Each case starts from the original file, so a value saved by an earlier case does not carry
    // over.
    WriteFile("sample.xlsx", gridora::testing::SampleWorkbook());
    // Cleared so the count below covers this case's Close only.
    plat::ClearMessageBoxes();
    user->answer = c.answer;
    app_.SetProperty(id::kDisplayAlerts, plat::MakeVariantBool(c.alerts));
    COleDispatchDriver sheet = SampleSheet();
    COleDispatchDriver cell = RangeOf(sheet, "F7");
    const double before = Double(cell, id::kValue);
    if (c.changed) cell.SetProperty(id::kValue, plat::MakeVariantR8(before + 1));
    COleDispatchDriver book = Child(app_, id::kActiveWorkbook);
    // A missing argument is what lets Close fall back to asking.
    const VARIANT save = c.saveChanges ? plat::MakeVariantBool(*c.saveChanges) : plat::MissingArgument();
    book.InvokeHelper(id::kClose, DISPATCH_METHOD, VT_EMPTY, nullptr, {save});
    // ASSERT, so the text is not read from an empty list.
    ASSERT_EQ(plat::MessageBoxes().size(), c.asked ? 1u : 0u);
    if (c.asked) {
      EXPECT_EQ(plat::MessageBoxes()[0].text, "Do you want to save the changes you made to 'sample.xlsx'?");
    }
    COleDispatchDriver books = Books();
    EXPECT_EQ(Long(books, id::kCount), c.closed ? 0 : 1);
    // After Cancel the book is still open; closing it without saving lets the reopen below load
    // the file fresh.
    if (!c.closed) book.InvokeHelper(id::kClose, DISPATCH_METHOD, VT_EMPTY, nullptr, {plat::MakeVariantBool(false)});
    COleDispatchDriver reopened = SampleSheet();
    COleDispatchDriver again = RangeOf(reopened, "F7");
    EXPECT_EQ(Double(again, id::kValue), c.savedToFile ? before + 1 : before);
    COleDispatchDriver reopenedBook = Child(app_, id::kActiveWorkbook);
    // Closed without saving so the next case can open the rewritten file.
    reopenedBook.InvokeHelper(id::kClose, DISPATCH_METHOD, VT_EMPTY, nullptr, {plat::MakeVariantBool(false)});
  }
}

}  // namespace
