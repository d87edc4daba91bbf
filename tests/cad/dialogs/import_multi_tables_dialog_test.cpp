// "Import Multiple Ranges": the order of the list, what Add, Remove and the
// in-place edits refuse, the saved items in the registry, list files and the
// worksheets a browsed workbook offers.
#include "cad/dialogs/import_multi_tables_dialog.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "cad/excel/excel_utils.h"
#include "cad/excel/excel_wrappers.h"
#include "cad/model/options/options_registry.h"
#include "common/registry.h"
#include "platform/dialogs/scripted_driver.h"
#include "platform/excel/excel_application.h"
#include "platform/win/files.h"
#include "platform/win/msgbox.h"
#include "platform/win/registry.h"
#include "tests/support/excel_fixture.h"

namespace {

using plat::BoxExpectation;
using plat::Call;
using plat::Click;
using plat::ExpectNested;
using plat::Type;
using Texts = std::vector<std::string>;
using Dialog = CImportMultiTablesDialog;
namespace id = excel_dispid;

constexpr char kTemplate[] = "#2001";
constexpr char kSavedItemsKey[] = "Software\\Velmora\\VelmoraQNV8i\\Gridora\\MultiImportList";
constexpr char kDuplicate[] = "There is already an item with the same workbook, worksheet and range in the list.";

class ImportMultiTablesDialogTest : public gridora::testing::ExcelTest {
 protected:
  void SetUp() override {
    ExcelTest::SetUp();
    user_ = std::make_shared<plat::ScriptedUserDriver>();
    plat::SetUserDriver(user_);
    ASSERT_TRUE(CreateDirectory("C:\\Books", nullptr));
    for (const char* name : {"C:\\Books\\A.xls", "C:\\Books\\b.xls", "C:\\Books\\c.xlsx"})
      ASSERT_TRUE(plat::WriteWholeFile(name, "x", 1));
  }
  void TearDown() override {
    ExcelUtils::ReleaseExcel();
    plat::SetUserDriver(nullptr);
    ExcelTest::TearDown();
  }

  // Shows a new dialog: the actions, then Escape unless they closed it.
  void Run(std::vector<plat::UserAction> actions, bool escape = true) {
    if (escape) actions.push_back(plat::Key(VK_ESCAPE));
    user_->ExpectModal(plat::DialogExpectation(kTemplate, std::move(actions)));
    Dialog dialog;
    dialog.DoModal();
    user_->Verify();
  }
  // The rows of a new dialog, "workbook|worksheet|range" each.
  Texts ListedRows() {
    Texts rows;
    Run({Call([&](CDialog& shown) { rows = Rows(shown); })});
    return rows;
  }
  static Texts Rows(CDialog& shown) {
    CEditableListCtrl& list = static_cast<Dialog&>(shown).List();
    Texts rows;
    for (int row = 0; row < list.GetItemCount(); ++row)
      rows.push_back(list.GetItemText(row, 0) + "|" + list.GetItemText(row, 1) + "|" + list.GetItemText(row, 2));
    return rows;
  }
  static std::vector<plat::UserAction> AddItem(const char* workbook, const char* worksheet, const char* range) {
    return {Type(Dialog::IDC_WORKBOOK, workbook), Type(Dialog::IDC_WORKSHEET, worksheet),
            Type(Dialog::IDC_RANGE, range), Click(Dialog::IDC_ADD)};
  }
  static std::vector<plat::UserAction> Then(std::vector<plat::UserAction> first,
                                            const std::vector<plat::UserAction>& more) {
    first.insert(first.end(), more.begin(), more.end());
    return first;
  }
  static Texts SavedItems() {
    Texts names, data;
    CRegistry::EnumValues(HKEY_CURRENT_USER, kSavedItemsKey, FALSE, names, data);
    return names;
  }
  static void SaveItems(const Texts& texts) {
    SetOptionsRegistryRoot();
    CRegistry::SetString("Gridora\\MultiImportList", nullptr, nullptr);
    for (const std::string& text : texts) CRegistry::SetString("Gridora\\MultiImportList", text.c_str(), "");
  }
  static Texts BoxTexts() {
    Texts texts;
    for (const plat::MessageBoxRecord& box : plat::MessageBoxes()) texts.push_back(box.text);
    return texts;
  }

  std::shared_ptr<plat::ScriptedUserDriver> user_;
};

// Rows sort by workbook, letter case ignored; a duplicate in other letters is
// refused; an item without range is saved with a trailing "*" and comes back
// with an empty range.
TEST_F(ImportMultiTablesDialogTest, AddKeepsWorkbookOrderAndSavesEachItem) {
  Run(Then(Then(AddItem("C:\\Books\\b.xls", "Sheet1", "A1:B2"), AddItem("C:\\Books\\A.xls", " Sheet1 ", "A1:B2")),
           Then({ExpectNested(BoxExpectation(IDOK, kDuplicate))},
                Then(AddItem("C:\\Books\\a.XLS", "sheet1", "a1:b2"), AddItem("C:\\Books\\b.xls", "Sheet2", "")))));
  EXPECT_EQ(BoxTexts(), Texts{kDuplicate});
  EXPECT_EQ(SavedItems(), (Texts{"C:\\Books\\b.xls*Sheet1*A1:B2", "C:\\Books\\A.xls*Sheet1*A1:B2",
                                 "C:\\Books\\b.xls*Sheet2*"}));
  EXPECT_EQ(ListedRows(), (Texts{"C:\\Books\\A.xls|Sheet1|A1:B2", "C:\\Books\\b.xls|Sheet1|A1:B2",
                                 "C:\\Books\\b.xls|Sheet2|"}));
}

TEST_F(ImportMultiTablesDialogTest, AddRefusesWhatItCannotFindOrSave) {
  const struct {
    const char* workbook;
    const char* worksheet;
    const char* range;
    const char* box;
  } cases[] = {
      {"C:\\Books\\none.xls", "Sheet1", "", "Cannot find C:\\Books\\none.xls."},
      {"C:\\Books\\*.xls", "Sheet1", "", "Cannot find C:\\Books\\*.xls."},
      {"C:\\Books\\A.xls", "  ", "", "Invalid worksheet."},
      {"C:\\Books\\A.xls", "Sheet*1", "", "Invalid worksheet."},
      {"C:\\Books\\A.xls", "Sheet1", "A1*B2", "Invalid Range."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.box);
    plat::ClearMessageBoxes();
    Run(Then({ExpectNested(BoxExpectation(IDOK, c.box))}, AddItem(c.workbook, c.worksheet, c.range)));
    EXPECT_EQ(BoxTexts(), Texts{c.box});
    EXPECT_TRUE(SavedItems().empty());
  }
}

TEST_F(ImportMultiTablesDialogTest, RemoveAsksAndTakesOnlyTheSelectedRows) {
  SaveItems({"C:\\Books\\A.xls*S*", "C:\\Books\\b.xls*S*", "C:\\Books\\c.xlsx*S*"});
  const Texts all = SavedItems();
  const auto remove = [](int answer) {
    return std::vector<plat::UserAction>{plat::SelectRowsAction(Dialog::IDC_ITEMS, {0, 2}),
                                         ExpectNested(BoxExpectation(answer, "remove the selected")),
                                         Click(Dialog::IDC_REMOVE)};
  };
  Run(remove(IDNO));
  EXPECT_EQ(SavedItems(), all);
  Run(remove(IDYES));
  EXPECT_EQ(SavedItems(), Texts{"C:\\Books\\b.xls*S*"});
  EXPECT_EQ(ListedRows(), Texts{"C:\\Books\\b.xls|S|"});
}

// A cell edited in place: refused texts give their column the old text back
// (a "*" would split the saved item differently); an accepted edit replaces
// the saved item and the row keeps its place.
TEST_F(ImportMultiTablesDialogTest, CellsEditedInPlace) {
  const Texts rowsAB = {"C:\\Books\\A.xls|Sheet1|A1", "C:\\Books\\b.xls|Sheet1|A1"};
  const Texts savedAB = {"C:\\Books\\A.xls*Sheet1*A1", "C:\\Books\\b.xls*Sheet1*A1"};
  const struct {
    int column;
    const char* typed;
    const char* box;
    Texts rows;
    Texts saved;
  } cases[] = {
      {2, "B2", nullptr, {"C:\\Books\\A.xls|Sheet1|B2", rowsAB[1]}, {savedAB[1], "C:\\Books\\A.xls*Sheet1*B2"}},
      {0, "C:\\Books\\z.xls", nullptr, {"C:\\Books\\z.xls|Sheet1|A1", rowsAB[1]}, {savedAB[1], "C:\\Books\\z.xls*Sheet1*A1"}},
      // The same item in other letters: the cell keeps them, nothing is saved.
      {2, "a1", nullptr, {"C:\\Books\\A.xls|Sheet1|a1", rowsAB[1]}, savedAB},
      {0, "", "Invalid workbook.", rowsAB, savedAB},
      {1, "", "Invalid worksheet.", rowsAB, savedAB},
      {0, "C:\\Books\\x*.xls", "Cannot find C:\\Books\\x*.xls.", rowsAB, savedAB},
      {1, "She*et1", "Invalid worksheet.", rowsAB, savedAB},
      {2, "A1*B2", "Invalid Range.", rowsAB, savedAB},
      {0, "c:\\books\\B.XLS", kDuplicate, rowsAB, savedAB},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    SaveItems(savedAB);
    plat::ClearMessageBoxes();
    Texts rows;
    std::vector<plat::UserAction> actions = {plat::DoubleClick(Dialog::IDC_ITEMS, 0, c.column),
                                             Call([&](CDialog& shown) {
                                               static_cast<Dialog&>(shown).List().Editor().SetWindowText(c.typed);
                                             })};
    if (c.box) actions.push_back(ExpectNested(BoxExpectation(IDOK, c.box)));
    actions.push_back(plat::Key(VK_RETURN));
    actions.push_back(Call([&](CDialog& shown) { rows = Rows(shown); }));
    Run(actions);
    EXPECT_EQ(rows, c.rows);
    EXPECT_EQ(BoxTexts(), c.box ? Texts{c.box} : Texts{});
    EXPECT_EQ(SavedItems(), c.saved);
  }
}

// Each line is written with "\r\n" in text mode: CR CR LF on disk. Loading
// replaces the list and the saved items; a file that cannot be opened shows
// its error and leaves the list empty.
TEST_F(ImportMultiTablesDialogTest, ListFilesRoundTrip) {
  SaveItems({"C:\\Books\\A.xls*Sheet1*A1:B2", "C:\\Books\\b.xls*Sheet2*", "C:\\Books\\c.xlsx*Costs*C3"});
  ASSERT_TRUE(CreateDirectory("C:\\Lists", nullptr));
  Run({ExpectNested(plat::FileExpectation("C:\\Lists\\three.zqxls")), Click(Dialog::IDC_SAVE_LIST)});
  const std::vector<BYTE> bytes = plat::LoadFile("C:\\Lists\\three.zqxls");
  EXPECT_EQ(std::string(bytes.begin(), bytes.end()),
            "C:\\Books\\A.xls*Sheet1*A1:B2\r\r\nC:\\Books\\b.xls*Sheet2*\r\r\nC:\\Books\\c.xlsx*Costs*C3\r\r\n");

  const Texts rows = ListedRows();
  SaveItems({"C:\\Books\\old.xls*Old*"});
  Texts loaded;
  Run({ExpectNested(plat::FileExpectation("C:\\Lists\\three.zqxls")), Click(Dialog::IDC_LOAD_LIST),
       Call([&](CDialog& shown) { loaded = Rows(shown); })});
  EXPECT_EQ(loaded, rows);
  EXPECT_EQ(SavedItems().size(), 3u);

  plat::ClearMessageBoxes();
  Run({ExpectNested(plat::FileExpectation("C:\\Lists\\gone.zqxls")), Click(Dialog::IDC_LOAD_LIST),
       Call([&](CDialog& shown) { loaded = Rows(shown); })});
  EXPECT_TRUE(loaded.empty());
  ASSERT_EQ(BoxTexts().size(), 1u);
  EXPECT_NE(BoxTexts()[0].find("gone.zqxls"), std::string::npos);
  EXPECT_EQ(SavedItems().size(), 3u);  // the key goes only once the file is open
}

// A loaded list keeps the order AddItem gives one item at a time: by
// workbook, letter case ignored, each after the rows of its workbook, a
// duplicate in other letters left out; the saved items are the new rows in
// the file's order. A line longer than the 259 characters a saved item can
// hold is no item.
TEST_F(ImportMultiTablesDialogTest, ALoadedListIsSortedAndBounded) {
  ASSERT_TRUE(CreateDirectory("C:\\Lists", nullptr));
  const std::string prefix = "C:\\Books\\c.xlsx*Sheet1*";
  const std::string longest = prefix + std::string(259 - prefix.size(), 'A');
  const std::string text = "C:\\Books\\b.xls*Sheet2*\r\n"
                           "C:\\Books\\A.xls*Sheet1*A1\n"
                           "c:\\books\\B.XLS*sheet2*\r\r\n"
                           "C:\\Books\\a.xls*Sheet0*\n" +
                           longest + "\n" + longest + "A\n"
                           "C:\\Books\\b.xls*Sheet1*";
  ASSERT_EQ(longest.size(), 259u);
  ASSERT_TRUE(plat::WriteWholeFile("C:\\Lists\\mixed.zqxls", text.data(), text.size()));
  Texts loaded;
  Run({ExpectNested(plat::FileExpectation("C:\\Lists\\mixed.zqxls")), Click(Dialog::IDC_LOAD_LIST),
       Call([&](CDialog& shown) { loaded = Rows(shown); })});
  const std::string longestRow = "C:\\Books\\c.xlsx|Sheet1|" + longest.substr(prefix.size());
  EXPECT_EQ(loaded, (Texts{"C:\\Books\\A.xls|Sheet1|A1", "C:\\Books\\a.xls|Sheet0|", "C:\\Books\\b.xls|Sheet2|",
                           "C:\\Books\\b.xls|Sheet1|", longestRow}));
  EXPECT_EQ(SavedItems(), (Texts{"C:\\Books\\b.xls*Sheet2*", "C:\\Books\\A.xls*Sheet1*A1", "C:\\Books\\a.xls*Sheet0*",
                                 longest, "C:\\Books\\b.xls*Sheet1*"}));
  EXPECT_EQ(ListedRows(), loaded);  // opened again from the saved items
}

// A list file that is a device or a pipe has no end, or no writer: it is
// refused before a byte is read, and the saved items stay.
TEST_F(ImportMultiTablesDialogTest, AListThatIsNoRegularFileIsRefused) {
  SaveItems({"C:\\Books\\A.xls*Sheet1*"});
  std::filesystem::create_symlink("/dev/zero", DriveC() / "zero.zqxls");
  ASSERT_EQ(mkfifo((DriveC() / "pipe.zqxls").c_str(), 0600), 0);
  for (const char* path : {"C:\\zero.zqxls", "C:\\pipe.zqxls"}) {
    plat::ClearMessageBoxes();
    Texts loaded = {"not run"};
    Run({ExpectNested(plat::FileExpectation(path)), Click(Dialog::IDC_LOAD_LIST),
         Call([&](CDialog& shown) { loaded = Rows(shown); })});
    EXPECT_TRUE(loaded.empty()) << path;
    EXPECT_EQ(BoxTexts(), Texts{std::string("Access to ") + path + " was denied."}) << path;
    EXPECT_EQ(SavedItems(), Texts{"C:\\Books\\A.xls*Sheet1*"}) << path;
  }
}

// The browsed workbook's worksheets, except the hidden one (a very hidden
// sheet, Visible 2, is listed); the range is cleared and Excel keeps running.
TEST_F(ImportMultiTablesDialogTest, BrowseListsTheWorksheetsThatAreNotHidden) {
  {
    COleDispatchDriver excel;
    ASSERT_TRUE(excel.CreateDispatch(kExcelApplicationProgId));
    COleDispatchDriver books = xl::GetObject(excel, id::kWorkbooks);
    COleDispatchDriver book = xl::CallObject(books, id::kAdd);
    COleDispatchDriver sheets = xl::GetObject(book, id::kWorksheets);
    COleDispatchDriver hidden = xl::CallObject(sheets, id::kItem, {plat::MakeVariantI4(2)});
    hidden.SetProperty(id::kVisible, plat::MakeVariantI4(0));
    COleDispatchDriver veryHidden = xl::CallObject(sheets, id::kItem, {plat::MakeVariantI4(3)});
    veryHidden.SetProperty(id::kVisible, plat::MakeVariantI4(2));
    xl::CallMethod(book, id::kSaveAs, {xl::TextArg("C:\\Books\\sheets.xlsx")});
    xl::CallMethod(excel, id::kQuit);
  }
  Texts worksheets;
  std::string range;
  Run({Type(Dialog::IDC_RANGE, "A1:B2"), ExpectNested(plat::FileExpectation("C:\\Books\\sheets.xlsx")),
       Click(Dialog::IDC_BROWSE), Call([&](CDialog& shown) {
         auto* combo = static_cast<CComboBox*>(shown.GetDlgItem(Dialog::IDC_WORKSHEET));
         for (int i = 0; i < combo->GetCount(); ++i) {
           std::string text;
           combo->GetLBText(i, text);
           worksheets.push_back(text);
         }
         shown.GetDlgItemText(Dialog::IDC_RANGE, range);
       })});
  EXPECT_EQ(worksheets, (Texts{"Sheet1", "Sheet3"}));
  EXPECT_EQ(range, "");
  EXPECT_EQ(plat::RunningExcelProcesses().size(), 1u);
  EXPECT_EQ(ExcelUtils::App.m_lpDispatch, nullptr);
}

}  // namespace
