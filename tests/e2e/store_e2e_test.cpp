// A linked table whose workbook is a document of the store, with the real
// libraries and store: the CAD library's Excel connects the add-in and the
// document-management component, the component fetches the document, and the
// store's state is checked after each step.
#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "cad/dialogs/xls_link_man_dlg.h"
#include "common/pw_confirm_dialog.h"
#include "platform/cad/cad_host.h"
#include "platform/cad/cells.h"
#include "platform/cad/design_file.h"
#include "platform/cad/element_descr.h"
#include "platform/cad/input.h"
#include "platform/cad/linkages.h"
#include "platform/cad/selection.h"
#include "platform/cad/transcript.h"
#include "platform/com/guid.h"
#include "platform/core/textconv.h"
#include "platform/dialogs/scripted_driver.h"
#include "platform/excel/ribbon.h"
#include "platform/pw/pw_errors.h"
#include "platform/pw/store_admin.h"
#include "platform/pw/store_dialogs.h"
#include "platform/pw/store_listing.h"
#include "platform/win/drives.h"
#include "platform/win/files.h"
#include "platform/win/messages.h"
#include "platform/win/modules.h"
#include "platform/win/msgbox.h"
#include "platform/win/processes.h"
#include "platform/win/registry.h"
#include "tests/e2e/built_library.h"
#include "tests/support/built_addin.h"
#include "tests/support/excel_fixture.h"
#include "tests/support/linked_table_scene.h"
#include "tests/support/locate_scene.h"
#include "tests/support/machine_fixture.h"
#include "tests/support/temp_folder.h"
#include "tests/support/xlsx_fixture.h"

namespace {

using namespace gridora::testing;
namespace id = excel_dispid;

constexpr char16_t kAlicePassword[] = u"Alice-Secret-7301";
constexpr char16_t kBobPassword[] = u"Bob-Secret-4417";
// Where alice's copies of the document go.
constexpr char kAliceCopy[] = "C:\\users\\user\\AppData\\Local\\GridoraStore\\Bridges\\alice\\Projects\\Book.xlsx";

// The user at the desktop: logs in as alice, answers boxes and the component's
// confirmation dialog from queues, and notes what was shown.
class DeskUser : public plat::pw::ScriptedStoreUser {
 public:
  int AnswerMessageBox(const plat::MessageBoxRecord& box) override {
    boxes.push_back(box.text);
    if (boxAnswers.empty()) return UserDriver::AnswerMessageBox(box);
    const int answer = boxAnswers.front();
    boxAnswers.pop_front();
    return answer;
  }
  std::intptr_t RunModalDialog(const char* templateName, CDialog& dialog) override {
    dialogs.push_back(templateName);
    if (std::string(templateName) == kLinkManagerDialogTemplate) return linkManager.RunModalDialog(templateName, dialog);
    if (buttons.empty()) return UserDriver::RunModalDialog(templateName, dialog);
    const int button = buttons.front();
    buttons.pop_front();
    dialog.SendMessage(WM_COMMAND, static_cast<WPARAM>(button), 0);
    return button == IDCANCEL ? IDCANCEL : IDOK;
  }
  // What the user does in the link manager.
  plat::ScriptedUserDriver linkManager;
  std::deque<int> boxAnswers;
  std::deque<int> buttons;
  std::vector<std::string> boxes;
  std::vector<std::string> dialogs;
};

std::vector<BYTE> BookBytes(const std::string& text, double number) {
  XlsxFixture book;
  lxw_worksheet* sheet = book.AddSheet("Sheet1");
  worksheet_write_string(sheet, 0, 0, text.c_str(), nullptr);
  worksheet_write_number(sheet, 0, 1, number, nullptr);
  // A folder of this process's own: tests run side by side in processes.
  const std::filesystem::path folder = MakeTemporaryFolder("gridora-store-e2e");
  const std::filesystem::path file = folder / "seed.xlsx";
  book.SaveTo(file.string());
  std::vector<BYTE> bytes;
  plat::ReadWholeFile(plat::WindowsPathFromHost(file.string()).c_str(), bytes);
  std::filesystem::remove_all(folder);
  return bytes;
}

bool LocalFileExists(const std::string& windowsPath) {
  std::string host;
  return plat::HostPathFromWindows(windowsPath, host) && std::filesystem::exists(host);
}

class StoreE2eTest : public MachineTest {
 protected:
  void SetUp() override {
    MachineTest::SetUp();
    const LONG bridges = plat::pw::AddDatasource(u"Bridges");
    alice_ = plat::pw::AddUser(u"alice", kAlicePassword);
    bob_ = plat::pw::AddUser(u"bob", kBobPassword);
    const LONG projects = plat::pw::AddFolder(bridges, 0, u"Projects");
    book_ = plat::pw::AddDocument(projects, u"Book.xlsx", BookBytes("Fresh", 42));
    documentString_ = "Bridges*" + plat::GuidToString(book_);
    ASSERT_TRUE(RegisterBuiltAddin());
    ASSERT_TRUE(RegisterBuiltComponent());
    std::filesystem::create_directories(DriveC() / "Drawings");
    ASSERT_EQ(plat::cad::NewDesignFile("C:\\Drawings\\plan.dgn"), SUCCESS);
    module_ = plat::cad::LoadApplication(plat::WindowsPathFromHost(kCadLibrary));
    ASSERT_NE(module_, nullptr) << plat::LastModuleLoadError();
    for (const char* keyin : {"Gridora_Update_All", "Gridora_Edit", "Gridora_ManageLink"})
      ASSERT_TRUE(plat::cad::DefineKeyin(keyin, module_, keyin));
    plat::SetUserDriver(user_);
  }
  void TearDown() override {
    if (module_) plat::cad::UnloadApplication(module_);
    EXPECT_EQ(plat::pw::OutstandingArrays(), 0u);
    MachineTest::TearDown();
  }

  static UInt32 AddTable(const std::string& workbookPath) {
    return AddLinkedTable(plat::Utf8ToUtf16(workbookPath).c_str());
  }
  static std::vector<UInt32> Tables() { return plat::cad::ElementPositions(CELL_HEADER_ELM); }
  static std::vector<std::string> Messages() { return plat::cad::TranscriptTexts(plat::cad::OutputKind::Message); }
  void QueueAliceLogin() { user_->QueueLogin({u"Bridges", u"alice", kAlicePassword}); }
  static std::vector<BYTE> LocalBytes() {
    std::vector<BYTE> bytes;
    return plat::ReadWholeFile(kAliceCopy, bytes) ? bytes : std::vector<BYTE>{};
  }

  // The edit command on the table: located, accepted; Excel opens its workbook.
  static void EditTable() {
    ASSERT_EQ(plat::cad::SendKeyin("gridora_edit"), 1);
    plat::cad::SendDataPoint(Uors(5.5, 0), 1);
    plat::cad::SendDataPoint(Uors(50, 0), 1);
  }
  // The user changes A1 in the edit's Excel and presses Finish; the table comes
  // back to the drawing.
  static void ChangeA1AndFinish(const char* text) {
    IUnknown* running = nullptr;
    ASSERT_EQ(GetActiveObject(CLSID_ExcelApplication, nullptr, &running), S_OK);
    COleDispatchDriver app(static_cast<IDispatch*>(running));
    gridora::testing::SetActiveSheetText(app, "A1", text);
    ASSERT_EQ(plat::PressRibbonButton(app.m_lpDispatch, "Gridora_Finish"), S_OK);
    app.ReleaseDispatch();
    plat::PumpMessages();
  }

  std::shared_ptr<DeskUser> user_ = std::make_shared<DeskUser>();
  HMODULE module_ = nullptr;
  LONG alice_ = 0;
  LONG bob_ = 0;
  GUID book_{};
  std::string documentString_;
};

// Another user's check-in changed the server copy: Update All copies the
// document out, redraws the table with the change and deletes the copy; the
// document stays free.
TEST_F(StoreE2eTest, UpdateAllCopiesOutRedrawsAndDeletesTheCopy) {
  AddTable(documentString_);
  plat::pw::SetServerBytes(book_, BookBytes("Changed by bob", 7));
  QueueAliceLogin();

  plat::cad::SendKeyin("gridora_update_all");

  const std::vector<UInt32> cells = Tables();
  ASSERT_EQ(cells.size(), 1u) << ::testing::PrintToString(Messages()) << ::testing::PrintToString(user_->boxes);
  EXPECT_EQ(CellTexts(cells[0]), (std::vector<std::string>{"Changed by bob", "7"}));
  EXPECT_EQ(StoredWorkbookPath(cells[0]), documentString_);
  const plat::pw::DocumentState state = plat::pw::StateOf(book_);
  EXPECT_EQ(state.holder, 0);
  ASSERT_EQ(state.copyOuts.size(), 1u);
  EXPECT_EQ(state.copyOuts[0].user, alice_);
  EXPECT_EQ(state.copyOuts[0].path, kAliceCopy);
  EXPECT_FALSE(LocalFileExists(kAliceCopy));
  EXPECT_TRUE(plat::RunningExcelProcesses().empty());
  EXPECT_EQ(user_->LoginsSeen().size(), 1u);
}

// The installation names the component's library for the pickers.
void RecordComponentPath() {
  HKEY key = nullptr;
  ASSERT_EQ(RegCreateKeyEx(HKEY_LOCAL_MACHINE, "SOFTWARE\\Velmora\\VelmoraQNV8i\\Gridora", 0, nullptr, 0, KEY_WRITE,
                           nullptr, &key, nullptr),
            ERROR_SUCCESS);
  const std::string path = BuiltFilePath("GridoraPW.so");
  RegSetValueEx(key, "GridoraPWPath", 0, REG_SZ, reinterpret_cast<const BYTE*>(path.c_str()),
                static_cast<DWORD>(path.size() + 1));
  RegCloseKey(key);
}

// A table of a local workbook is re-pointed in the link manager to a document
// picked from the store in the CAD process. Edit checks the document out; a
// change in Excel, Finish and Check In put it back on the server, free, and
// the local copy goes once Excel has quit. Then another user changes it, and
// Update All brings the change.
TEST_F(StoreE2eTest, ARepointedTableIsEditedCheckedInAndUpdated) {
  RecordComponentPath();
  const UInt32 local = AddTable("C:\\Data\\Book.xlsx");
  const std::vector<BYTE> original = plat::pw::ServerBytes(book_);

  // The link manager over the selected table: Browse picks the document from
  // the store (a login of the CAD process), Update re-points the link.
  mdlSelect_allElements();
  QueueAliceLogin();
  user_->QueueSelection({u"Projects\\Book.xlsx"});
  user_->linkManager.ExpectModal(plat::DialogExpectation(
      kLinkManagerDialogTemplate, {plat::SelectRowsAction(kLinkListId, {0}), plat::Click(kLinkBrowseWorkbookId),
                                   plat::Click(kLinkUpdateId), plat::Click(IDOK)}));
  plat::cad::SendKeyin("gridora_managelink");
  EXPECT_NO_THROW(user_->linkManager.Verify());
  EXPECT_EQ(user_->SelectionsSeen().size(), 1u);
  EXPECT_EQ(StoredWorkbookPath(local), documentString_) << ::testing::PrintToString(user_->boxes);
  // Picking changes nothing in the store.
  plat::pw::DocumentState state = plat::pw::StateOf(book_);
  EXPECT_EQ(state.holder, 0);
  EXPECT_TRUE(state.copyOuts.empty());
  EXPECT_EQ(plat::pw::ServerBytes(book_), original);

  // Excel's process logs in on its own.
  QueueAliceLogin();

  EditTable();
  state = plat::pw::StateOf(book_);
  EXPECT_EQ(state.holder, alice_);
  EXPECT_EQ(state.heldPath, kAliceCopy);
  EXPECT_EQ(LocalBytes(), original);
  EXPECT_EQ(user_->LoginsSeen().size(), 2u);
  // The store's listing shows the holder as the host's store list prints it.
  const plat::pw::StoreListing listing = plat::pw::ListStore();
  ASSERT_EQ(listing.datasources.size(), 1u);
  ASSERT_EQ(listing.datasources[0].documents.size(), 1u);
  EXPECT_EQ(listing.datasources[0].documents[0].holder, "alice");
  EXPECT_EQ(listing.datasources[0].documents[0].heldPath, kAliceCopy);

  user_->buttons.push_back(IDOK);  // Check In
  ChangeA1AndFinish("Edited");
  EXPECT_EQ(user_->dialogs, (std::vector<std::string>{kLinkManagerDialogTemplate, "#215"}))
      << ::testing::PrintToString(user_->boxes);
  std::vector<UInt32> cells = Tables();
  ASSERT_EQ(cells.size(), 1u) << ::testing::PrintToString(Messages()) << ::testing::PrintToString(user_->boxes);
  EXPECT_EQ(CellTexts(cells[0]), (std::vector<std::string>{"Edited", "42"}));
  EXPECT_EQ(StoredWorkbookPath(cells[0]), documentString_);
  state = plat::pw::StateOf(book_);
  EXPECT_EQ(state.holder, 0);
  EXPECT_NE(plat::pw::ServerBytes(book_), original);
  EXPECT_TRUE(plat::RunningExcelProcesses().empty());
  EXPECT_FALSE(LocalFileExists(kAliceCopy));
  EXPECT_TRUE(user_->boxes.empty()) << ::testing::PrintToString(user_->boxes);

  const std::vector<BYTE> bobs = BookBytes("Changed by bob", 7);
  plat::pw::SetServerBytes(book_, bobs);
  EXPECT_EQ(plat::pw::ServerBytes(book_), bobs);
  QueueAliceLogin();  // a new Excel, a new session
  plat::cad::SendKeyin("gridora_update_all");
  cells = Tables();
  ASSERT_EQ(cells.size(), 1u) << ::testing::PrintToString(Messages());
  EXPECT_EQ(CellTexts(cells[0]), (std::vector<std::string>{"Changed by bob", "7"})) << ::testing::PrintToString(Messages());
  EXPECT_EQ(plat::pw::StateOf(book_).holder, 0);
  EXPECT_FALSE(LocalFileExists(kAliceCopy));
}

// A check-in that fails is shown, the link gets no done mark, the copy stays
// checked out and Excel's shutdown offers it again.
TEST_F(StoreE2eTest, AFailedCheckInKeepsTheCopyAndOffersItAtExcelsShutdown) {
  AddTable(documentString_);
  const std::vector<BYTE> original = plat::pw::ServerBytes(book_);
  QueueAliceLogin();
  EditTable();
  ASSERT_EQ(plat::pw::StateOf(book_).holder, alice_);

  // Check In keeps a copy-out of the file, which the CAD library deletes.
  plat::pw::FailNext("aaApi_GUIDCheckInDocumentLeaveCopy", plat::pw::kErrorFile);
  user_->buttons = {IDOK, IDCANCEL};  // Check In; at Excel's shutdown, leave it
  ChangeA1AndFinish("Edited");

  std::vector<UInt32> cells = Tables();
  ASSERT_EQ(cells.size(), 1u) << ::testing::PrintToString(Messages());
  EXPECT_EQ(StoredWorkbookPath(cells[0]), documentString_);
  ASSERT_FALSE(user_->boxes.empty()) << ::testing::PrintToString(Messages()) << ::testing::PrintToString(user_->dialogs);
  EXPECT_EQ(user_->boxes[0].rfind("Cannot check in " + documentString_ + ": ", 0), 0u)
      << ::testing::PrintToString(user_->boxes);
  EXPECT_EQ(user_->dialogs, (std::vector<std::string>{"#215", "#215"}));
  const plat::pw::DocumentState state = plat::pw::StateOf(book_);
  EXPECT_EQ(state.holder, alice_);
  EXPECT_EQ(plat::pw::ServerBytes(book_), original);
  EXPECT_TRUE(LocalFileExists(kAliceCopy));
  EXPECT_TRUE(plat::RunningExcelProcesses().empty());
}

}  // namespace
